// The conversation windows of a test DDE server: one hidden top-level
// window per conversation, which takes the client's WM_DDE_ messages.
//
// Ownership follows the protocol: an item atom that arrives with a message
// goes back in the answer (or is deleted); a block the client sends is
// freed here only when it is taken (a positive answer, and for a poke only
// with its release bit); a data block this side sends with the release bit
// belongs to the client, unless the client refuses it.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "server.h"
#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/metafile.h"
#include "win/user.h"

namespace ddeserver {
namespace {

const char conversation_class[] = "ZendrelDdeConversation";

Conversation* conversation_of(HWND window)
{
    for (Conversation& c : server().conversations)
        if (c.window == window)
            return &c;
    return nullptr;
}

std::string topic_of(const Conversation& c)
{
    return c.document < 0 ? "System" : server().documents[c.document].path;
}

void post_ack(const Conversation& c, bool positive, WORD high)
{
    if (server().options.never_acknowledge) {
        if (dde_is_string_atom(high))
            GlobalDeleteAtom(high);
        return;
    }
    if (!PostMessage(c.client, WM_DDE_ACK, c.window, dde_lparam(dde_ack_status(positive), high)) &&
        dde_is_string_atom(high))
        GlobalDeleteAtom(high);
}

// The value bytes of a block the client sent: after its 4-byte header, up
// to the NUL or the end of the block. False for a block that names nothing
// or is shorter than its header.
bool read_block(HGLOBAL block, WORD* flags, UINT* format, std::string* value)
{
    DWORD size = block ? GlobalSize(block) : 0;
    if (size < DDE_BLOCK_HEADER_SIZE)
        return false;
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return false;
    *flags = static_cast<WORD>(bytes[0] | bytes[1] << 8);
    *format = static_cast<WORD>(bytes[2] | bytes[3] << 8);
    if (value) {
        const BYTE* text = bytes + DDE_BLOCK_HEADER_SIZE;
        const void* nul = std::memchr(text, 0, size - DDE_BLOCK_HEADER_SIZE);
        size_t length = nul ? static_cast<const BYTE*>(nul) - text : size - DDE_BLOCK_HEADER_SIZE;
        value->assign(reinterpret_cast<const char*>(text), length);
    }
    GlobalUnlock(block);
    return true;
}

// A DDEDATA block holding value, damaged as the options say; 0 when no
// memory is left.
HGLOBAL make_data_block(WORD flags, UINT format, const std::string& value)
{
    Damage damage = server().options.damage;
    if (damage == Damage::BadHandle) {
        HGLOBAL gone = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DDE_BLOCK_HEADER_SIZE);
        GlobalFree(gone);
        return gone;
    }
    DWORD size = damage == Damage::ShortBlock ? 2
               : damage == Damage::NoNul      ? DDE_BLOCK_HEADER_SIZE + value.size()
                                              : DDE_BLOCK_HEADER_SIZE + value.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    BYTE* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!bytes)
        return block;
    bytes[0] = static_cast<BYTE>(flags);
    bytes[1] = static_cast<BYTE>(flags >> 8);
    if (size >= DDE_BLOCK_HEADER_SIZE) {
        bytes[2] = static_cast<BYTE>(format);
        bytes[3] = static_cast<BYTE>(format >> 8);
        std::memcpy(bytes + DDE_BLOCK_HEADER_SIZE, value.data(), size - DDE_BLOCK_HEADER_SIZE < value.size()
                                                                      ? size - DDE_BLOCK_HEADER_SIZE
                                                                      : value.size());
    }
    GlobalUnlock(block);
    return block;
}

bool is_picture_format(UINT format)
{
    return format == CF_METAFILEPICT || format == server().printer_picture_format;
}

// The format a data block names: the one asked, or the one the options
// label every block with.
UINT label_format(UINT format)
{
    const std::string& name = server().options.data_format_name;
    return name.empty() ? format : RegisterClipboardFormat(name.c_str());
}

// A DDEDATA block whose value is the handle of /value: the handle itself,
// or for a picture format a shareable METAFILEPICT block that names it as
// its metafile; 0 when no memory is left.
HGLOBAL make_handle_block(WORD flags, UINT format)
{
    auto named = static_cast<HANDLE>(server().options.value_handle);
    HANDLE value = named;
    if (is_picture_format(format)) {
        value = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, sizeof(METAFILEPICT));
        void* bytes = value ? GlobalLock(value) : nullptr;
        if (!bytes)
            return 0;
        METAFILEPICT picture {MM_ANISOTROPIC, 0, 0, named};
        std::memcpy(bytes, &picture, sizeof picture);
        GlobalUnlock(value);
    }
    return make_data_block(flags, format, std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

// Posts WM_DDE_DATA with the item's value; a response to a request or an
// advise's update. False when nothing could be sent.
bool send_data(Conversation& c, const std::string& item, UINT format, const std::string& value, WORD flags)
{
    bool wants_ack = (flags & DDE_FACKREQ) != 0;
    if (int named = server().options.named_block) {
        ATOM atom = GlobalAddAtom(item.c_str());
        if (!PostMessage(c.client, WM_DDE_DATA, c.window, dde_lparam(static_cast<HGLOBAL>(named), atom)))
            GlobalDeleteAtom(atom);
        return true;
    }
    HGLOBAL block = server().options.value_handle ? make_handle_block(flags, label_format(format))
                    : is_picture_format(format) && server().options.damage == Damage::None
                        ? make_chart_data_block(server().documents[c.document], flags, label_format(format))
                        : make_data_block(flags, label_format(format), value);
    if (!block)
        return false;
    ATOM atom = GlobalAddAtom(item.c_str());
    if (!PostMessage(c.client, WM_DDE_DATA, c.window, dde_lparam(block, atom))) {
        GlobalDeleteAtom(atom);
        GlobalFree(block);
        return false;
    }
    if (wants_ack)
        c.unacknowledged_data.push_back(block);
    return true;
}

WORD data_flags(bool is_response, bool ack_requested)
{
    return static_cast<WORD>(DDE_FRELEASE | (is_response ? DDE_FRESPONSE : 0) |
                             (ack_requested || server().options.ask_data_ack ? DDE_FACKREQ : 0));
}

const Document* document_of(const Conversation& c)
{
    return c.document < 0 ? nullptr : &server().documents[c.document];
}

void on_execute(Conversation& c, HGLOBAL commands)
{
    std::string text;
    DWORD size = commands ? GlobalSize(commands) : 0;
    if (const char* bytes = size ? static_cast<const char*>(GlobalLock(commands)) : nullptr) {
        const void* nul = std::memchr(bytes, 0, size);
        text.assign(bytes, nul ? static_cast<const char*>(nul) - bytes : size);
        GlobalUnlock(commands);
    }
    record_line("EXECUTE " + topic_of(c) + " " + text);
    bool done = !server().options.refuse_everything && size && execute_commands(text);
    post_ack(c, done, commands);
}

void on_request(Conversation& c, UINT format, ATOM item_atom)
{
    std::string item = atom_text(item_atom);
    record_line("REQUEST " + topic_of(c) + " " + item + " " + std::to_string(format));
    std::string value;
    const Document* d = document_of(c);
    UINT rendered = server().options.value_handle ? CF_TEXT : format;
    if (server().options.refuse_everything || !d || !render_item(*d, item, rendered, &value)) {
        post_ack(c, false, item_atom);
        return;
    }
    if (server().options.ack_requests) {
        post_ack(c, true, item_atom);
        return;
    }
    GlobalDeleteAtom(item_atom); // the data carries an atom of its own
    if (!send_data(c, item, format, value, data_flags(true, false)))
        record_line("DATA NOT SENT " + item);
}

void on_poke(Conversation& c, HGLOBAL block, ATOM item_atom)
{
    std::string item = atom_text(item_atom), value;
    WORD flags = 0;
    UINT format = 0;
    bool is_readable = read_block(block, &flags, &format, &value);
    record_line("POKE " + topic_of(c) + " " + item + " " + std::to_string(format) + " " + value);
    int document = c.document;
    bool done = is_readable && !server().options.refuse_everything && document >= 0 &&
                poke_item(server().documents[document], item, format, value);
    if (done && (flags & DDE_FRELEASE))
        GlobalFree(block);
    post_ack(c, done, item_atom);
    if (done)
        notify_advises(document);
}

void on_advise(Conversation& c, HGLOBAL options, ATOM item_atom)
{
    std::string item = atom_text(item_atom), value;
    WORD flags = 0;
    UINT format = 0;
    bool is_readable = read_block(options, &flags, &format, nullptr);
    record_line("ADVISE " + topic_of(c) + " " + item + " " + std::to_string(format));
    const Document* d = document_of(c);
    bool done = is_readable && !server().options.refuse_everything && d && render_item(*d, item, format, &value);
    if (done) {
        GlobalFree(options);
        c.advises.push_back({item, format, (flags & DDE_FDEFERUPD) != 0, (flags & DDE_FACKREQ) != 0, value});
    }
    post_ack(c, done, item_atom);
}

void on_unadvise(Conversation& c, UINT format, ATOM item_atom)
{
    std::string item = atom_text(item_atom);
    record_line("UNADVISE " + topic_of(c) + " " + item + " " + std::to_string(format));
    size_t before = c.advises.size();
    if (!server().options.refuse_everything)
        std::erase_if(c.advises, [&](const Advise& a) {
            return (!item_atom || lstrcmpi(a.item.c_str(), item.c_str()) == 0) && (!format || a.format == format);
        });
    post_ack(c, c.advises.size() < before, item_atom);
}

void on_client_ack(Conversation& c, WORD status, ATOM item_atom)
{
    record_line("ACK " + topic_of(c) + " " + atom_text(item_atom) + (dde_is_positive(status) ? " positive" : " negative"));
    if (dde_is_string_atom(item_atom))
        GlobalDeleteAtom(item_atom);
    if (c.unacknowledged_data.empty())
        return;
    HGLOBAL block = c.unacknowledged_data.front();
    c.unacknowledged_data.erase(c.unacknowledged_data.begin());
    if (!dde_is_positive(status))
        GlobalFree(block); // refused data stays the sender's to free
}

void forget_conversation(HWND window)
{
    std::erase_if(server().conversations, [&](const Conversation& c) { return c.window == window; });
    DestroyWindow(window);
}

void on_terminate(Conversation& c)
{
    record_line("TERMINATE " + topic_of(c));
    if (!c.terminate_sent)
        PostMessage(c.client, WM_DDE_TERMINATE, c.window, 0);
    forget_conversation(c.window);
}

void terminate_by_itself(Conversation& c)
{
    record_line("ENDED " + topic_of(c));
    c.terminate_sent = true;
    PostMessage(c.client, WM_DDE_TERMINATE, c.window, 0);
}

// Counts a message for the options that end a conversation or the program,
// or silence it. False when the conversation is gone or silent and the
// message must be dropped.
bool count_message(Conversation& c, UINT msg)
{
    Server& s = server();
    ++s.messages;
    ++c.messages;
    if (s.options.exit_after_messages && s.messages >= s.options.exit_after_messages) {
        record_line("EXIT");
        std::_Exit(3);
    }
    if (s.options.silent_from_message && s.messages >= s.options.silent_from_message) {
        record_line("UNANSWERED " + topic_of(c) + " " + std::to_string(msg));
        return false;
    }
    return !(c.terminate_sent && msg != WM_DDE_TERMINATE && msg != WM_DDE_ACK);
}

// A message that came after this side ended the conversation: nothing is
// answered, and the item atom it brought is dropped.
void drop_message(UINT msg, LPARAM lparam)
{
    if (msg != WM_DDE_EXECUTE && dde_is_string_atom(dde_high(lparam)))
        GlobalDeleteAtom(dde_high(lparam));
}

void after_message(HWND window)
{
    Conversation* c = conversation_of(window);
    int limit = server().options.end_after_messages;
    if (c && limit && c->messages >= limit && !c->terminate_sent)
        terminate_by_itself(*c);
}

LRESULT CALLBACK DdeConversationWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    // A broadcast initiate reaches these top-level windows too: only the
    // main window answers it.
    bool is_conversation_message = msg > WM_DDE_INITIATE && msg <= WM_DDE_LAST;
    Conversation* c = is_conversation_message ? conversation_of(hwnd) : nullptr;
    if (!c || static_cast<HWND>(wparam) != c->client)
        return DefWindowProc(hwnd, msg, wparam, lparam);
    if (!count_message(*c, msg)) {
        drop_message(msg, lparam);
        return 0;
    }
    if (server().options.delay_ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(server().options.delay_ms));
    switch (msg) {
    case WM_DDE_EXECUTE: on_execute(*c, dde_high(lparam)); break;
    case WM_DDE_REQUEST: on_request(*c, dde_low(lparam), dde_high(lparam)); break;
    case WM_DDE_POKE: on_poke(*c, dde_low(lparam), dde_high(lparam)); break;
    case WM_DDE_ADVISE: on_advise(*c, dde_low(lparam), dde_high(lparam)); break;
    case WM_DDE_UNADVISE: on_unadvise(*c, dde_low(lparam), dde_high(lparam)); break;
    case WM_DDE_ACK: on_client_ack(*c, dde_low(lparam), dde_high(lparam)); break;
    case WM_DDE_TERMINATE: on_terminate(*c); return 0;
    }
    after_message(hwnd);
    return 0;
}

} // namespace

bool register_conversation_class(HINSTANCE instance)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = DdeConversationWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = conversation_class;
    return RegisterClass(&wc) != 0;
}

bool answer_initiate(HWND client, int document)
{
    Server& s = server();
    int answers = s.options.answer_twice ? 2 : 1;
    for (int i = 0; i < answers; ++i) {
        HWND window = CreateWindow(conversation_class, "", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr);
        if (!window)
            return false;
        Conversation& c = s.conversations.emplace_back();
        c.window = window;
        c.client = client;
        c.document = document;
        SetWindowText(window, topic_of(c).c_str());
        ATOM application = GlobalAddAtom(application_name(s.application));
        ATOM topic = GlobalAddAtom(topic_of(c).c_str());
        SendMessage(client, WM_DDE_ACK, window, dde_lparam(application, topic));
    }
    return true;
}

void forget_conversations_of_gone_clients()
{
    std::vector<HWND> orphans;
    for (const Conversation& c : server().conversations)
        if (!IsWindow(c.client))
            orphans.push_back(c.window);
    for (HWND window : orphans)
        forget_conversation(window);
}

void notify_advises(int document)
{
    const Document& d = server().documents[document];
    for (Conversation& c : server().conversations) {
        if (c.document != document || c.terminate_sent)
            continue;
        for (Advise& a : c.advises) {
            std::string value;
            if (!render_item(d, a.item, a.format, &value) || value == a.last_value)
                continue;
            a.last_value = value;
            if (a.defer_update) {
                ATOM atom = GlobalAddAtom(a.item.c_str());
                if (!PostMessage(c.client, WM_DDE_DATA, c.window, dde_lparam(0, atom)))
                    GlobalDeleteAtom(atom);
            } else {
                send_data(c, a.item, a.format, value, data_flags(false, a.ack_requested));
            }
        }
    }
}

void terminate_document_conversations(int document)
{
    for (Conversation& c : server().conversations)
        if (c.document == document && !c.terminate_sent)
            terminate_by_itself(c);
}

} // namespace ddeserver
