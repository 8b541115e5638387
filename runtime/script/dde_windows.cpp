// The windows of the DDE client: the class "ZnlDDE", the hidden parent
// titled "System", the conversation windows under it with their records,
// and DDEWNDPROC, which takes what no wait takes: the answers to an
// initiate, stray acknowledgements, hot-link data and the partner's
// terminate.
//
// A conversation window that goes while its partner still holds the
// conversation first posts WM_DDE_TERMINATE, so that a server never keeps a
// conversation whose client is gone (the hidden parent takes every
// conversation with it when its form window is destroyed).
#include "script/dde_parts.h"
#include "script/script.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>

namespace {

constexpr char MORE_THAN_ONE_RESPONSE[] = "More than one response";
constexpr char NO_ACK[] = "No Ack";
constexpr char DDE_FAILURE_CAPTION[] = "DDE failure";

ATOM s_class = 0;
HWND s_system_window = 0;
HWND s_initiating = 0;
int s_answer_count = 0;
bool s_formats_registered = false;
DdeFormats s_formats{};

void register_formats_once()
{
    if (s_formats_registered)
        return;
    s_formats.rich_text = RegisterClipboardFormat("Rich Text Format");
    s_formats.link = RegisterClipboardFormat("Link");
    s_formats.csv = RegisterClipboardFormat("Csv");
    s_formats.printer_bitmap = RegisterClipboardFormat("Printer_Bitmap");
    s_formats.printer_picture = RegisterClipboardFormat("Printer_Picture");
    s_formats_registered = true;
}

HINSTANCE client_instance()
{
    return runtime_instance ? runtime_instance : GetModuleHandle(nullptr);
}

HWND create_dde_window(const char* title, HWND parent, DWORD style, int size, WORD id)
{
    if (!register_dde_class(client_instance()))
        return 0;
    register_formats_once();
    return CreateWindow(DDE_CLASS, title, style, 0, 0, size, size, parent, id, client_instance(), nullptr);
}

void copy_atom_name(ATOM atom, char* name)
{
    name[0] = '\0';
    if (atom)
        GlobalGetAtomName(atom, name, DDE_NAME_SIZE);
}

// The first answer to an initiate: the record, with the names the server
// gave. An answer that finds no memory leaves the window without a record,
// which the initiate takes as no answer.
void create_record(HWND window, HWND partner, ATOM application, ATOM topic)
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DdeConversation));
    LockedBlock<DdeConversation> record(block);
    if (!record) {
        if (block)
            GlobalFree(block);
        return;
    }
    copy_atom_name(application, record->application);
    copy_atom_name(topic, record->topic);
    record->partner = partner;
    record->object_index = DDE_WHOLE_FORM;
    SetWindowWord(window, 0, block);
}

void on_initiate_answer(HWND window, HWND partner, LPARAM lparam)
{
    ATOM application = dde_low(lparam), topic = dde_high(lparam);
    if (++s_answer_count == 1) {
        create_record(window, partner, application, topic);
    } else {
        // The further server keeps no conversation that nobody uses.
        PostMessage(partner, WM_DDE_TERMINATE, window, 0);
    }
    if (application)
        GlobalDeleteAtom(application);
    if (dde_is_string_atom(topic))
        GlobalDeleteAtom(topic);
    if (s_answer_count > 1)
        MessageBox(0, MORE_THAN_ONE_RESPONSE, nullptr, MB_OK | MB_TASKMODAL);
}

void on_stray_ack(LPARAM lparam)
{
    if (dde_is_string_atom(dde_high(lparam)))
        GlobalDeleteAtom(dde_high(lparam));
    if (dde_is_positive(dde_low(lparam)))
        return;
    MessageBeep(MB_ICONSTOP);
    MessageBox(0, NO_ACK, DDE_FAILURE_CAPTION, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// An answer that no wait took: only the partner's counts, so that another
// program's window can neither raise "No Ack" here nor have this side
// delete an atom of its message.
void on_ack(HWND window, HWND sender, LPARAM lparam)
{
    if (window == s_initiating)
        on_initiate_answer(window, sender, lparam);
    else if (sender && sender == conversation_partner(window))
        on_stray_ack(lparam);
}

void on_data(HWND window, HWND sender, LPARAM lparam)
{
    DdeConversation record{};
    if (!read_conversation(window, &record) || !record.partner || sender != record.partner)
        return;
    UINT wanted = record.advise_active ? record.advised_format : 0;
    HGLOBAL data = take_received_data(window, lparam, wanted);
    if (data)
        deliver_to_owner(record.owner_form, record.object_index, data, wanted);
}

void end_conversation(HWND window)
{
    if (LockedBlock<DdeConversation> record(conversation_record(window)); record)
        record->partner = 0;
}

// The partner's terminate: the answer that a waiting terminate takes (sent
// again so that the waiting loop finds it when a nested loop dispatched
// it), or the partner ending the conversation, which this side answers and
// then destroys its window.
void on_terminate(HWND window, HWND sender, LPARAM lparam)
{
    HWND partner = 0;
    bool is_pending = false;
    if (LockedBlock<DdeConversation> record(conversation_record(window)); record) {
        partner = record->partner;
        is_pending = record->terminate_pending != 0;
        if (is_pending && partner == sender)
            record->terminate_pending = 0;
    }
    if (!partner || sender != partner)
        return;
    if (is_pending) {
        PostMessage(window, WM_DDE_TERMINATE, sender, lparam);
        return;
    }
    PostMessage(partner, WM_DDE_TERMINATE, window, 0);
    end_conversation(window);
    DestroyWindow(window);
}

void on_destroy(HWND window)
{
    if (window == s_system_window) {
        s_system_window = 0;
        return;
    }
    HGLOBAL block = static_cast<HGLOBAL>(GetWindowWord(window, 0));
    if (!block)
        return;
    SetWindowWord(window, 0, 0);
    if (LockedBlock<DdeConversation> record(block); record && record->partner && !record->terminate_pending)
        PostMessage(record->partner, WM_DDE_TERMINATE, window, 0);
    GlobalFree(block);
    if (window == s_initiating)
        s_initiating = 0;
}

} // namespace

LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DDE_ACK: on_ack(hwnd, static_cast<HWND>(wparam), lparam); return 0;
    case WM_DDE_DATA: on_data(hwnd, static_cast<HWND>(wparam), lparam); return 0;
    case WM_DDE_TERMINATE: on_terminate(hwnd, static_cast<HWND>(wparam), lparam); return 0;
    case WM_DDE_UNADVISE: return 0;
    case WM_DESTROY: on_destroy(hwnd); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

ATOM register_dde_class(HINSTANCE instance)
{
    if (s_class)
        return s_class;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DDEWNDPROC;
    wc.cbWndExtra = DDE_WINDOW_EXTRA_BYTES;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = DDE_CLASS;
    s_class = RegisterClass(&wc);
    return s_class;
}

const DdeFormats& dde_formats()
{
    register_formats_once();
    return s_formats;
}

HWND dde_system_window() { return IsWindow(s_system_window) ? s_system_window : 0; }

int ensure_dde_system_window(HWND form_window)
{
    if (dde_system_window())
        return 1;
    s_system_window = create_dde_window(DDE_SYSTEM_TOPIC, form_window, WS_CHILD, 0, 0);
    return s_system_window ? 1 : 0;
}

HWND create_conversation_window(const char* topic)
{
    HWND parent = dde_system_window();
    if (!parent)
        return 0;
    return create_dde_window(topic, parent, WS_CHILD, DDE_WINDOW_SIZE, DDE_CONVERSATION_ID);
}

HGLOBAL conversation_record(HWND window)
{
    HWND parent = dde_system_window();
    if (!window || !parent || window == parent || !IsWindow(window) || GetParent(window) != parent)
        return 0;
    return static_cast<HGLOBAL>(GetWindowWord(window, 0));
}

bool read_conversation(HWND window, DdeConversation* record)
{
    *record = {};
    LockedBlock<DdeConversation> block(conversation_record(window));
    if (!block)
        return false;
    *record = *block;
    return true;
}

HWND conversation_partner(HWND window)
{
    DdeConversation record{};
    return read_conversation(window, &record) ? record.partner : 0;
}

void set_initiating_window(HWND window)
{
    s_initiating = window;
    s_answer_count = 0;
}

bool set_hot_link_owner(HWND conversation, HWND form_window, int object_index)
{
    LockedBlock<DdeConversation> record(conversation_record(conversation));
    if (!record)
        return false;
    record->owner_form = form_window;
    record->object_index = static_cast<int16_t>(object_index);
    return true;
}

void deliver_to_owner(HWND form_window, int object_index, HGLOBAL data, UINT format)
{
    WORD type = value_type_of_format(format);
    HGLOBAL record = form_window && IsWindow(form_window) ? form_window_record(form_window) : 0;
    int objects = 0;
    if (LockedBlock<FormRecord> form(record); form)
        objects = form->object_count;
    bool is_whole_form = object_index == DDE_WHOLE_FORM;
    bool is_object = object_index >= 0 && object_index < objects;
    if (!objects || !type || (is_whole_form && type != VALUE_TEXT) || (!is_whole_form && !is_object)) {
        free_data_handle(data, 0, type);
        return;
    }
    if (is_whole_form)
        set_form_fields_from_text(record, data);
    else
        assign_object_value(form_window, object_index, data, type, FALSE);
}

