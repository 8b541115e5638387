// The state of a test DDE server: its application, its options, its open
// documents and its conversations.
//
// Invariants: every conversation window in `conversations` is alive and
// owned by this program; a conversation's document index is -1 for the
// System topic, else an index into `documents` (documents are never
// removed, so indexes stay valid: a close marks the document closed and
// terminates its conversations).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace ddeserver {

enum class Application { Excel, Winword };

// How a sent data block is damaged, for the client's tests.
enum class Damage { None, NoNul, ShortBlock, BadHandle };

struct Options {
    bool answer_twice = false;       // two conversation windows per initiate
    bool never_acknowledge = false;  // no WM_DDE_ACK to anything but initiates
    bool refuse_everything = false;  // every execute, request, poke, advise negative
    bool ask_data_ack = false;       // data blocks sent with the ack-requested bit
    bool ack_requests = false;       // requests answered by a positive WM_DDE_ACK, no data
    std::string data_format_name;    // when set, every data block is labelled with this format
    int end_after_messages = 0;      // a conversation terminates itself after this many
    int exit_after_messages = 0;     // the program dies after this many messages in all
    int silent_from_message = 0;     // from this message on, nothing is answered (a hung partner)
    int delay_ms = 0;                // each conversation message is handled this late
    Damage damage = Damage::None;
    int value_handle = 0;            // when set, every data block's value is this handle
    int named_block = 0;             // when set, every data message names this block of another program
    std::string record_path;         // host file the received messages are written to
};

enum class DocumentKind { Sheet, Chart, Text };

struct Document {
    std::string path; // as the open command gave it: the document's topic
    bool is_open = true;
    DocumentKind kind = DocumentKind::Sheet;
    std::vector<std::vector<std::string>> cells; // sheets and charts: rows of cells
    std::string text;                            // word-processor documents
};

struct Advise {
    std::string item;
    UINT format = 0;
    bool defer_update = false;
    bool ack_requested = false;
    std::string last_value; // what the client was last sent, to see changes
};

struct Conversation {
    HWND window = 0;
    HWND client = 0;
    int document = -1; // -1: the System topic
    int messages = 0;
    bool terminate_sent = false;
    std::vector<Advise> advises;
    std::vector<HGLOBAL> unacknowledged_data; // sent with the ack bit, oldest first
};

struct Server {
    Application application = Application::Excel;
    Options options;
    HWND main_window = 0;
    std::vector<Document> documents;
    std::vector<Conversation> conversations;
    int messages = 0;
    UINT csv_format = 0, rtf_format = 0, printer_picture_format = 0, printer_bitmap_format = 0;
};

Server& server();
const char* application_name(Application application);
// The name of a global atom, empty for 0 or an unknown atom.
std::string atom_text(ATOM atom);

// Reads the options from the command-line arguments; false with a message
// on standard error for an unknown or malformed one.
bool parse_options(int argc, char** argv, Options* options);

// Conversations (conversation_window.cpp).
bool register_conversation_class(HINSTANCE instance);
// Creates a conversation window for client on the topic and answers the
// initiate with a sent WM_DDE_ACK; false when no window could be made.
bool answer_initiate(HWND client, int document);
// Forgets the conversations whose client window is gone without ending
// them (its program ended or died): their windows would otherwise stay for
// good, and each broadcast initiate of any client goes to every one.
void forget_conversations_of_gone_clients();
// Sends the changed values of every advised item of the document.
void notify_advises(int document);
// Ends every conversation on the document (the document is being closed).
void terminate_document_conversations(int document);

// System topic commands (system_commands.cpp): true when every command of
// the text was carried out.
bool execute_commands(const std::string& commands);

// Documents (spreadsheet.cpp, word_document.cpp).
// Opens the file at the DOS path as a document; its index, -1 when the
// file cannot be read.
int open_document(const std::string& path);
int find_document(const std::string& topic);
void close_document(int index);
bool read_sheet(const std::string& bytes, Document* document);

// Items (item_formats.cpp): the item's value in the format, false when the
// document has no such item or cannot render it so.
bool render_item(const Document& document, const std::string& item, UINT format, std::string* value);
// Changes the item to the value; false when the item or format is refused.
bool poke_item(Document& document, const std::string& item, UINT format, const std::string& value);

// Sheet ranges and formats (spreadsheet.cpp).
struct CellRange {
    int first_row = 0, first_column = 0, last_row = 0, last_column = 0; // 1-based, inclusive
};
bool parse_range(const std::string& item, CellRange* range);
bool render_sheet(const Document& document, const CellRange& range, UINT format, std::string* value);
bool poke_sheet(Document& document, const CellRange& range, const std::string& value);

// Word-processor documents (word_document.cpp).
bool render_text_document(const Document& document, const std::string& item, UINT format, std::string* value);
bool poke_text_document(Document& document, const std::string& item, const std::string& value);

// Chart pictures (chart_picture.cpp): a shareable DDEDATA block with the
// flags and format whose value is the handle of a shareable METAFILEPICT
// block of the chart drawn with GDI; 0 when no memory is left.
HGLOBAL make_chart_data_block(const Document& document, WORD flags, UINT format);

// The record of received messages (record_file.cpp): one line each.
void record_line(const std::string& line);

} // namespace ddeserver
