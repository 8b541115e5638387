// The DDE client's pieces inside the script engine: the conversation
// record, the values the client shares, the waits for a partner's answer
// and the reading of the data blocks a server sends. The operations that
// the rest of the runtime calls are in script.h.
//
// Every conversation is a hidden child window of class "ZnlDDE" under one
// hidden parent titled "System" (itself a "ZnlDDE" window, without a
// record). Window word 0 of a conversation window holds the handle of its
// record, a movable block created when the first server answers the
// initiate and freed with the window. Invariants:
//   - a window is a conversation of this program exactly when its parent is
//     the hidden parent and its word 0 names a record;
//   - `partner` is 0 once the conversation is over (the partner answered
//     or sent WM_DDE_TERMINATE), and then nothing more is posted to it.
#pragma once

#include "win/types.h"
#include "win/user.h"

#include <cstdint>
#include <string>

inline constexpr char DDE_CLASS[] = "ZnlDDE";
inline constexpr char DDE_SYSTEM_TOPIC[] = "System";
// Names in the record: at most 60 characters and the NUL; an advised item
// keeps the 63 characters that a link text may give it.
inline constexpr int DDE_NAME_SIZE = 61;
inline constexpr int DDE_ITEM_SIZE = 64;
// The hidden parent's conversation windows are this wide and high and
// carry this child id.
inline constexpr int DDE_WINDOW_SIZE = 20;
inline constexpr WORD DDE_CONVERSATION_ID = 1;
inline constexpr int DDE_WINDOW_EXTRA_BYTES = 2;
// The object index of a hot link that feeds the whole form's fields.
inline constexpr int16_t DDE_WHOLE_FORM = -1;

#pragma pack(push, 1)
struct DdeConversation {
    WORD advise_active;      // a hot link is in force
    WORD terminate_pending;  // this side posted WM_DDE_TERMINATE and waits
    char application[DDE_NAME_SIZE];  // as the server named it in its answer
    char topic[DDE_NAME_SIZE];
    HWND partner;            // the server's conversation window
    char advised_item[DDE_ITEM_SIZE];
    WORD advised_format;
    HWND owner_form;         // of a hot link
    int16_t object_index;    // of a hot link; DDE_WHOLE_FORM for the form
};
#pragma pack(pop)

// The clipboard formats of DDE data, registered by the first creation of a
// "ZnlDDE" window.
struct DdeFormats {
    UINT rich_text;
    UINT link;
    UINT csv;
    UINT printer_bitmap;
    UINT printer_picture;
};
const DdeFormats& dde_formats();

// ---- Windows (dde_windows.cpp)

LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// The hidden parent, 0 when there is none.
HWND dde_system_window();
// A new conversation window under the hidden parent titled by the topic,
// without a record yet; 0 when there is no hidden parent or no window.
HWND create_conversation_window(const char* topic);
// The record block of a conversation window of this program, 0 for any
// other window.
HGLOBAL conversation_record(HWND window);
// A copy of the record; false (and *record zero-filled) for a window that
// is not a conversation of this program.
bool read_conversation(HWND window, DdeConversation* record);
// Calls visit(window) for every conversation under the hidden parent, in
// the parent's child order; a visit may destroy the window it is given.
template <typename Visit>
void for_each_conversation(Visit visit)
{
    HWND parent = dde_system_window();
    if (!parent)
        return;
    for (HWND window = GetWindow(parent, GW_CHILD); window;) {
        HWND next = GetWindow(window, GW_HWNDNEXT);
        visit(window);
        window = IsWindow(next) && GetParent(next) == parent ? next : 0;
    }
}
// The partner of a live conversation, 0 for a window without a record or
// whose conversation is over.
HWND conversation_partner(HWND window);
// Marks the window as the one being initiated (0: none) and clears its
// count of answers: the first answer makes the record, any further one is
// told "More than one response".
void set_initiating_window(HWND window);
// Makes the conversation a hot link of the form's object (DDE_WHOLE_FORM:
// the form's fields); false for a window without a record.
bool set_hot_link_owner(HWND conversation, HWND form_window, int object_index);
// Hands a value that arrived for a hot link to its owner: the whole form's
// fields from a text, or the object by the advised format ("Csv" as text).
// The value belongs to the owner afterwards, or is freed when the owner is
// gone.
void deliver_to_owner(HWND form_window, int object_index, HGLOBAL data, UINT format);

// ---- Waits (dde_waits.cpp)

// The messages a wait takes.
enum class DdeAwaited : uint8_t {
    Ack,        // WM_DDE_ACK
    AckOrData,  // WM_DDE_ACK or WM_DDE_DATA
    Terminate,  // WM_DDE_TERMINATE
};

// What names the answer to one message: the high word of the partner's
// answer is the item's atom (a request, poke, advise or unadvise), or the
// command block (an execute). An answer that names another item or block
// belongs to another message: a hot link's own values on its
// conversation, or the late answer to a message whose wait timed out.
struct DdeAnswerTo {
    const char* item = nullptr;  // none: any item
    HGLOBAL commands = 0;        // 0: any block
};

// One answer that a wait awaits on one conversation, and what became of it.
struct DdeAwaitedAnswer {
    HWND conversation = 0;
    HWND partner = 0;          // the partner when the wait began
    DdeAwaited awaited = DdeAwaited::Ack;
    std::string item;          // the item the answer names; empty: any
    HGLOBAL commands = 0;      // the command block it names; 0: any
    bool is_taken = false;     // the answer came, in `taken`
    bool is_given_up = false;  // a window of the conversation went first
    MSG taken{};
};

// Runs the runtime's messages until the partner's awaited message, naming
// what `answer_to` names, reaches the conversation window: true with it in
// *taken. Every other message is translated and dispatched (an answer
// that names something else goes on to the window procedure). An answer
// that names nothing (high word 0, or an atom without a name) is taken.
// False, without a message, when the conversation window or the partner's
// window no longer exists (checked twice a second), when the time-out of
// ZENDREL.INI passed, or when WM_QUIT came (it is posted again for the
// loop that owns it).
bool wait_for_partner(HWND conversation, DdeAwaited awaited, MSG* taken, DdeAnswerTo answer_to = {});
// The same wait for the answers of several conversations at once, so that
// partners that keep silent cost one time-out between them: it ends when
// each answer is taken or given up, when `timeout_ms` (0: none) passed, or
// when WM_QUIT came.
void wait_for_answers(DdeAwaitedAnswer* answers, size_t count, DWORD timeout_ms);
// The time-out of a wait in milliseconds, 0 for none (ZENDREL.INI [DDE]
// Timeout, in seconds).
DWORD dde_wait_timeout_ms();

// Posts a message to the partner with the conversation window as wParam;
// false when there is no partner or the post failed.
bool post_to_partner(HWND conversation, UINT message, LPARAM lparam);

// The answer of a WM_DDE_ACK: its positive bit. The atom in its high word
// is deleted.
bool take_ack(LPARAM lparam);

// ---- The steps of ending a conversation (dde_operations.cpp), for the
// operations that wait for one partner and for the ends of many
// conversations that wait for all partners at once

// Ends the conversation's advise: clears advise active and posts
// WM_DDE_UNADVISE. True with the answer to await in *answer; false when
// nothing is to be awaited, *result then telling the outcome: 1 when no
// advise was active or the partner is gone, 0 for a window without a
// record or a post that a live partner did not get.
bool post_unadvise(HWND conversation, DdeAwaitedAnswer* answer, int* result);
// The outcome of an unadvise's awaited answer: 1 for a positive one, or
// for none when the partner is gone (the atom of the answer is deleted).
int unadvise_result(const DdeAwaitedAnswer& answer);
// Sets terminate pending and posts WM_DDE_TERMINATE: true with the answer
// to await; false when the conversation has no partner or the post failed.
bool post_terminate(HWND conversation, DdeAwaitedAnswer* answer);
// Ends the conversation on this side after its terminate: nothing more
// goes to the partner.
void end_terminate(HWND conversation);

// ---- Received data (dde_received_data.cpp)

// What a WM_DDE_DATA block from the partner holds, read within the block's
// size in one lock: its flags, its format, the size of its value, the
// value as a text (up to its NUL or the block's end) and as a handle (0
// when the value is too short for one). False for a handle that names no
// shareable block of the partner's program (its flags read as 0, so it is
// neither acknowledged nor freed) and for a block shorter than its header
// (the flags are still read when the block has them).
struct DdeDataHead {
    WORD flags;
    WORD format;
    DWORD value_size;
    std::string text;
    HANDLE handle;
};
bool read_data_head(HWND partner, HGLOBAL block, DdeDataHead* head);

// Answers a WM_DDE_DATA as the protocol asks: a positive WM_DDE_ACK with
// the item atom when the data wants one, else the atom deleted.
void acknowledge_data(HWND conversation, const DdeDataHead& head, bool is_readable, ATOM item);

// Frees a data block that has the release bit, unless the client refused
// it (the server then frees it).
void release_data(HGLOBAL block, const DdeDataHead& head, bool is_readable);

// The text of a data block of a text format (text, SYLK, DIF) copied into
// the buffer, cut to its size and NUL-terminated; false for other formats
// (the buffer is then empty).
bool copy_data_text(const DdeDataHead& head, char* buffer, DWORD buffer_size);

// Converts the data of a WM_DDE_DATA (its lParam) for the wanted format,
// answering and releasing it as the protocol asks: the data handle that
// the caller owns (a text block, a bitmap or a metafile picture block of
// value_type_of_format(wanted)), or 0.
HGLOBAL take_received_data(HWND conversation, LPARAM lparam, UINT wanted);
// The value type (VALUE_TEXT, VALUE_BITMAP, VALUE_METAFILE) that a wanted
// DDE format gives, 0 for any other.
WORD value_type_of_format(UINT format);
