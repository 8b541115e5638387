// The operations on DDE conversations: initiate, terminate, unadvise,
// execute, request, poke and advise, each posting to the partner and
// waiting for its answer (dde_waits.cpp).
//
// Blocks follow the protocol's ownership: the client frees an execute
// block after the answer, and a poke or advise block that the server
// refused; a block the server took is the server's. A wait that ends
// without an answer frees such a block only when the partner is gone, since
// a live server may still read it. Each wait takes only the answer that
// names its own item or command block, so the late answer of a message
// whose wait timed out is not taken for the next one's.
#include "script/dde_parts.h"
#include "script/script.h"

#include "forms/forms.h"

#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstring>
#include <string_view>

namespace {

// A shareable block of the protocol: the flags word and the format, then
// the value's bytes.
HGLOBAL make_dde_block(WORD flags, UINT format, std::string_view value, bool with_nul)
{
    DWORD size = static_cast<DWORD>(DDE_BLOCK_HEADER_SIZE + value.size() + (with_nul ? 1 : 0));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    LockedBlock<BYTE> bytes(block);
    if (!bytes) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    DDEADVISE head{flags, static_cast<int16_t>(format)};
    std::memcpy(bytes.get(), &head, sizeof head);
    if (!value.empty())
        std::memcpy(bytes.get() + DDE_BLOCK_HEADER_SIZE, value.data(), value.size());
    return block;
}

// Posts the message with lParam (low word, item atom); the atom is deleted
// when the post fails. False when nothing was posted.
bool post_with_item(HWND conversation, UINT message, WORD low, const char* item)
{
    ATOM atom = item && item[0] ? GlobalAddAtom(item) : 0;
    if (!atom)
        return false;
    if (post_to_partner(conversation, message, dde_lparam(low, atom)))
        return true;
    GlobalDeleteAtom(atom);
    return false;
}

// Waits for the acknowledgement of a message about the item that handed
// the partner a block: 1 for a positive answer. The block is freed after a
// refusal, and after no answer when the partner is gone.
int wait_for_block_ack(HWND conversation, HWND partner, HGLOBAL block, const char* item)
{
    MSG answer{};
    if (wait_for_partner(conversation, DdeAwaited::Ack, &answer, {.item = item})) {
        if (take_ack(answer.lParam))
            return 1;
        GlobalFree(block);
        return 0;
    }
    if (!IsWindow(partner))
        GlobalFree(block);
    return 0;
}

// Posts a request for the item in the format and waits for the answer;
// false when no answer came.
bool request_item(HWND conversation, const char* item, UINT format, MSG* answer)
{
    return post_with_item(conversation, WM_DDE_REQUEST, static_cast<WORD>(format), item) &&
           wait_for_partner(conversation, DdeAwaited::AckOrData, answer, {.item = item});
}

} // namespace

HWND dde_initiate(const char* application, char* topic)
{
    if (!application || !application[0] || !topic)
        return 0;
    if (!topic[0])
        std::strcpy(topic, DDE_SYSTEM_TOPIC);
    HWND window = create_conversation_window(topic);
    if (!window)
        return 0;
    // A name that makes no atom would make an initiate to any server.
    ATOM application_atom = GlobalAddAtom(application);
    ATOM topic_atom = GlobalAddAtom(topic);
    if (application_atom && topic_atom) {
        set_initiating_window(window);
        SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, window, dde_lparam(application_atom, topic_atom));
        set_initiating_window(0);
    }
    for (ATOM atom : {application_atom, topic_atom})
        if (atom)
            GlobalDeleteAtom(atom);
    if (!conversation_record(window)) {
        DestroyWindow(window);
        return 0;
    }
    return window;
}

bool post_unadvise(HWND conversation, DdeAwaitedAnswer* answer, int* result)
{
    *result = 0;
    char item[DDE_ITEM_SIZE] = "";
    bool was_active = false;
    {
        LockedBlock<DdeConversation> record(conversation_record(conversation));
        if (!record)
            return false;
        was_active = record->advise_active != 0;
        record->advise_active = 0;
        std::memcpy(item, record->advised_item, sizeof item);
    }
    *result = 1;
    if (!was_active)
        return false;
    // A server that is gone holds no advise any more: only a live one can
    // refuse to end it.
    HWND partner = conversation_partner(conversation);
    ATOM atom = item[0] ? GlobalAddAtom(item) : 0;
    if (!post_to_partner(conversation, WM_DDE_UNADVISE, dde_lparam(0, atom))) {
        if (atom)
            GlobalDeleteAtom(atom);
        *result = IsWindow(partner) ? 0 : 1;
        return false;
    }
    *answer = {};
    answer->conversation = conversation;
    answer->partner = partner;
    answer->item = item;
    return true;
}

int unadvise_result(const DdeAwaitedAnswer& answer)
{
    if (answer.is_taken)
        return take_ack(answer.taken.lParam) ? 1 : 0;
    return IsWindow(answer.partner) ? 0 : 1;
}

bool post_terminate(HWND conversation, DdeAwaitedAnswer* answer)
{
    HWND partner = 0;
    if (LockedBlock<DdeConversation> record(conversation_record(conversation)); record) {
        partner = record->partner;
        if (partner)
            record->terminate_pending = 1;
    }
    if (!partner || !post_to_partner(conversation, WM_DDE_TERMINATE, 0))
        return false;
    *answer = {};
    answer->conversation = conversation;
    answer->partner = partner;
    answer->awaited = DdeAwaited::Terminate;
    return true;
}

void end_terminate(HWND conversation)
{
    // The conversation is over: nothing more goes to the partner, and its
    // late answer is not taken for a terminate of its own.
    if (LockedBlock<DdeConversation> record(conversation_record(conversation)); record)
        record->partner = 0;
}

int dde_terminate(HWND conversation, BOOL wait)
{
    if (!conversation_record(conversation))
        return 0;
    if (wait && !dde_unadvise(conversation))
        return 0;
    DdeAwaitedAnswer answer;
    if (post_terminate(conversation, &answer) && wait)
        wait_for_answers(&answer, 1, dde_wait_timeout_ms());
    end_terminate(conversation);
    return 1;
}

int dde_terminate_and_destroy(HWND conversation)
{
    int result = dde_terminate(conversation, TRUE);
    if (result && IsWindow(conversation))
        DestroyWindow(conversation);
    return result;
}

int dde_unadvise(HWND conversation)
{
    DdeAwaitedAnswer answer;
    int result = 0;
    if (!post_unadvise(conversation, &answer, &result))
        return result;
    wait_for_answers(&answer, 1, dde_wait_timeout_ms());
    return unadvise_result(answer);
}

int dde_execute(HWND conversation, const char* command)
{
    HWND partner = conversation_partner(conversation);
    if (!partner)
        return 0;
    HGLOBAL block = new_text_block(command ? command : "", GMEM_DDESHARE);
    if (!block)
        return 0;
    MSG answer{};
    bool is_posted = post_to_partner(conversation, WM_DDE_EXECUTE, dde_lparam(0, block));
    bool is_answered = is_posted && wait_for_partner(conversation, DdeAwaited::Ack, &answer, {.commands = block});
    // The block is the client's to free once answered; a live partner that
    // has not answered in time may still read it.
    if (!is_posted || is_answered || !IsWindow(partner))
        GlobalFree(block);
    return is_answered && dde_is_positive(dde_low(answer.lParam)) ? 1 : 0;  // the high word is the block
}

int dde_request_text(HWND conversation, const char* item, char* buffer, int32_t buffer_size)
{
    if (!buffer || buffer_size < 1)
        return 0;
    buffer[0] = '\0';
    MSG answer{};
    if (!request_item(conversation, item, CF_TEXT, &answer))
        return 0;
    if (answer.message == WM_DDE_ACK)
        return take_ack(answer.lParam) ? 1 : 0;
    HGLOBAL block = dde_low(answer.lParam);
    DdeDataHead head{};
    bool is_readable = read_data_head(conversation_partner(conversation), block, &head);
    acknowledge_data(conversation, head, is_readable, dde_high(answer.lParam));
    bool is_copied = is_readable && copy_data_text(head, buffer, static_cast<DWORD>(buffer_size));
    release_data(block, head, is_readable);
    return is_copied ? 1 : 0;
}

int dde_poke_text(HWND conversation, const char* item, const char* text)
{
    HWND partner = conversation_partner(conversation);
    if (!partner)
        return 0;
    HGLOBAL block = make_dde_block(DDE_FRELEASE, CF_TEXT, text ? text : "", true);
    if (!block)
        return 0;
    if (!post_with_item(conversation, WM_DDE_POKE, block, item)) {
        GlobalFree(block);
        return 0;
    }
    return wait_for_block_ack(conversation, partner, block, item);
}

HGLOBAL dde_request_data(HWND conversation, const char* item, UINT format)
{
    MSG answer{};
    if (!request_item(conversation, item, format, &answer))
        return 0;
    if (answer.message == WM_DDE_ACK) {
        take_ack(answer.lParam);
        return 0;
    }
    return take_received_data(conversation, answer.lParam, format);
}

int dde_advise(HWND conversation, const char* item, UINT format)
{
    HWND partner = conversation_partner(conversation);
    if (!partner)
        return 0;
    HGLOBAL block = make_dde_block(0, format, {}, false);
    if (!block)
        return 0;
    if (!post_with_item(conversation, WM_DDE_ADVISE, block, item)) {
        GlobalFree(block);
        return 0;
    }
    if (!wait_for_block_ack(conversation, partner, block, item))
        return 0;
    LockedBlock<DdeConversation> record(conversation_record(conversation));
    if (!record)
        return 0;
    record->advise_active = 1;
    record->advised_format = static_cast<WORD>(format);
    std::strncpy(record->advised_item, item, DDE_ITEM_SIZE - 1);
    record->advised_item[DDE_ITEM_SIZE - 1] = '\0';
    return 1;
}
