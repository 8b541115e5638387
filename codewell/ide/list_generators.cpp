// The two generators that gather a list first: the record type's elements
// and the event handler's select cases.
#include "declaration_dialogs.h"

#include "compiler_strings.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "generator_fields.h"
#include "source_insertion.h"

#include <string>

namespace {

constexpr const char* event_include_file = "EVENTS.INC";

// Each piece passes through a buffer of generated_text_size bytes; the generators join the pieces
// in a std::string, so the whole text may be longer.
std::string formatted(CompilerString id, std::initializer_list<MessageArgument> arguments)
{
    char text[generated_text_size];
    format_editor_text(text, sizeof text, id, arguments);
    return text;
}

// The state at the start: no name typed, no entry listed, nothing selected. The notifications
// handled below turn each button on when its condition is met.
void disable_list_buttons(HWND dialog)
{
    for (int id : {IDC_GEN_ADD, IDC_GEN_DELETE, IDC_GEN_CLEAR_ALL, IDC_GEN_GENERATE})
        enable_control(dialog, id, false);
}

// Delete follows a selection in the list; the other notifications of the
// lists are the caller's.
bool on_list_command(HWND dialog, int list, UINT id, WORD code)
{
    // Only a change of selection is taken here; a double click in the same list falls through to
    // the caller as false.
    if (id == static_cast<UINT>(list) && code == LBN_SELCHANGE) {
        enable_control(dialog, IDC_GEN_DELETE, true);
        return true;
    }
    if (id == IDC_GEN_DELETE) {
        delete_list_entry(dialog, list);
        return true;
    }
    if (id == IDC_GEN_CLEAR_ALL) {
        clear_list(dialog, list);
        return true;
    }
    return false;
}

// The record type.

void init_record(HWND dialog)
{
    disable_list_buttons(dialog);
    limit_field(dialog, IDC_RECORD_TYPE_NAME, generator_name_limit);
    limit_field(dialog, IDC_RECORD_ELEMENT_NAME, generator_name_limit);
    // The combo box starts on LONG, which has no detail; show_type_detail_field takes over once
    // another type is chosen.
    enable_control(dialog, IDC_GEN_LENGTH_LABEL, false);
    enable_control(dialog, IDC_GEN_LENGTH, false);
    fill_type_combo(dialog, IDC_GEN_TYPE, generator_type_count, type_long);
}

void add_record_element(HWND dialog)
{
    // Holds 21 characters and the zero, so the last of 22 typed characters is cut off.
    char name[generator_name_limit];
    GetDlgItemText(dialog, IDC_RECORD_ELEMENT_NAME, name, sizeof name);
    if (!name[0])
        return;
    char type[generated_text_size];
    // On a missing length or record name read_type_text has already beeped and moved the focus;
    // nothing is added.
    if (!read_type_text(dialog, selected_combo_index(dialog, IDC_GEN_TYPE), type, sizeof type))
        return;
    // The name "id" with STRING * ? and length 5 is listed as "id as STRING * 5", which
    // generate_record later copies unchanged.
    std::string element = std::string(name) + " as " + type;
    // A refused entry leaves the name in its field to be corrected. After an addition only the
    // name is emptied; the type and its detail stay for the next element.
    if (!add_list_entry(dialog, IDC_RECORD_ELEMENTS, element.c_str(), false))
        return;
    SetDlgItemText(dialog, IDC_RECORD_ELEMENT_NAME, "");
    SetFocus(GetDlgItem(dialog, IDC_RECORD_ELEMENT_NAME));
}

void generate_record(HWND dialog)
{
    char name[generator_name_limit];
    if (!read_required_field(dialog, IDC_RECORD_TYPE_NAME, name, sizeof name))
        return;
    std::string text = formatted(CompilerString::TypeHead, {text_argument(name)});
    for (int i = 0; i < list_count(dialog, IDC_RECORD_ELEMENTS); ++i) {
        // list_entry checks no size, but an entry fits: at most 21 characters of name, 4 of " as "
        // and 264 of type, 289 in all.
        char element[generated_text_size];
        list_entry(dialog, IDC_RECORD_ELEMENTS, i, element);
        // The line break comes before each element, so the head joins directly to the end text
        // when the list is empty.
        text += "\r\n  ";
        text += element;
    }
    text += formatted(CompilerString::TypeEnd, {});
    insert_and_end(dialog, text.c_str());
}

// The event handler.

struct EventKind {
    // A kind's events are the run of string ids from first_event to last_event, both included.
    CompilerString name;
    CompilerString first_event;
    CompilerString last_event;
};

// The row number is the index in the kind combo box, as init_method adds the names in this order.
// Each row relies on its ids being consecutive in CompilerString: an id put between the two ends
// would be listed as an event.
constexpr EventKind s_event_kinds[] = {
    {CompilerString::KindGeneral, CompilerString::EvnClick, CompilerString::EvnDrop},
    {CompilerString::KindWindow, CompilerString::EvnOpen, CompilerString::EvnUserevent},
    {CompilerString::KindTable, CompilerString::EvnTableinput, CompilerString::EvnStartedit},
    {CompilerString::KindMenu, CompilerString::MenuEvnClick, CompilerString::EvnMenuselection},
    {CompilerString::KindPanel, CompilerString::EvnBeforeupdate, CompilerString::EvnRemoverow},
};

void fill_event_list(HWND dialog)
{
    int kind = selected_combo_index(dialog, IDC_METHOD_KIND);
    if (kind >= static_cast<int>(std::size(s_event_kinds)))
        return;
    // Only the offered events are replaced. The cases already gathered stay, so one handler can
    // mix events of several kinds.
    SendDlgItemMessage(dialog, IDC_METHOD_EVENTS, LB_RESETCONTENT, 0, 0);
    // The refilled list has no selection, so there is nothing to add until an event is chosen.
    enable_control(dialog, IDC_GEN_ADD, false);
    const EventKind& k = s_event_kinds[kind];
    for (int id = static_cast<int>(k.first_event); id <= static_cast<int>(k.last_event); ++id) {
        char name[256];
        load_string_resource(name, static_cast<CompilerString>(id));
        SendDlgItemMessage(dialog, IDC_METHOD_EVENTS, LB_ADDSTRING, 0, pointer_to_lparam(name));
    }
}

void init_method(HWND dialog)
{
    disable_list_buttons(dialog);
    limit_field(dialog, IDC_GEN_NAME, generator_name_limit);
    for (const EventKind& k : s_event_kinds) {
        char name[256];
        load_string_resource(name, k.name);
        SendDlgItemMessage(dialog, IDC_METHOD_KIND, CB_ADDSTRING, 0, pointer_to_lparam(name));
    }
    SendDlgItemMessage(dialog, IDC_METHOD_KIND, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog, IDC_METHOD_INCLUDE, g_editor.is_event_include_on ? 1 : 0);
    // Setting the selection with CB_SETCURSEL sends no CBN_SELCHANGE, so the first kind's events
    // are listed by hand.
    fill_event_list(dialog);
}

// A select case is added once: the exact event name, so that EVN_TAB is
// not taken for EVN_TABLEINPUT.
void add_select_case(HWND dialog)
{
    auto selected = SendDlgItemMessage(dialog, IDC_METHOD_EVENTS, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    char event[256];
    list_entry(dialog, IDC_METHOD_EVENTS, static_cast<int>(selected), event);
    // The result is not needed: an event already among the cases is left as it is, without a beep.
    add_list_entry(dialog, IDC_METHOD_CASES, event, true);
}

// Builds the include line and the handler as separate texts, because they go to different places:
// the first to the top of the source, the second to the caret. Room for both is checked before
// either is inserted.
void generate_method(HWND dialog)
{
    char name[generator_name_limit];
    if (!read_required_field(dialog, IDC_GEN_NAME, name, sizeof name))
        return;
    bool is_include_on = IsDlgButtonChecked(dialog, IDC_METHOD_INCLUDE) != 0;
    // Without the include the string is empty and its length 0, so the position sums below hold in
    // both cases.
    std::string include =
        is_include_on ? formatted(CompilerString::IncludeLine, {text_argument(event_include_file)}) : std::string();
    // Kept apart from the rest of the text because its length later places the caret.
    std::string head = formatted(CompilerString::EventSubTemplateHead, {text_argument(name), text_argument(name)});
    std::string text = head;
    // Without cases no select block is written, and the head is followed directly by the end of
    // the SUB.
    if (list_count(dialog, IDC_METHOD_CASES) > 0) {
        text += "\r\n" + formatted(CompilerString::SelectCaseSnippet, {text_argument("Event")});
        for (int i = 0; i < list_count(dialog, IDC_METHOD_CASES); ++i) {
            char event[256];
            list_entry(dialog, IDC_METHOD_CASES, i, event);
            text += formatted(CompilerString::CaseLine, {text_argument(event)}) + "\r\n";
        }
        text += formatted(CompilerString::CaseElseSnippet, {text_argument("  ")}) + "\r\n";
        text += formatted(CompilerString::EndSelectSnippet, {text_argument("")});
    }
    text += formatted(CompilerString::SubTemplateEnd, {text_argument("")});
    // The include line and the handler go in together or not at all.
    if (!source_has_room_for(include.size() + text.size())) {
        tell_source_full(dialog);
        return;
    }
    // Read before the selection is moved to the top for the include line; afterwards the user's
    // position could not be recovered.
    DWORD start = LOWORD(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
    auto include_length = static_cast<DWORD>(include.size());
    if (is_include_on) {
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 0));
        insert_into_source(include.c_str(), dialog);
        // The include line pushed the text down by its own length, so the old position moves with
        // it. With start 100 and an include line of 20 characters the handler goes in at 120; a
        // head of 40 then puts the caret at 160.
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(start + include_length, start + include_length));
    }
    insert_into_source(text.c_str(), dialog);
    // The caret goes to the start of the line after the SUB line.
    DWORD caret = start + include_length + static_cast<DWORD>(head.size());
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(caret, caret));
    // The next dialog starts with the include box unchecked. Cancel and a full source do not come
    // here and leave the flag as it was.
    g_editor.is_event_include_on = false;
    EndDialog(dialog, 1);
}

} // namespace

BOOL CALLBACK RECORDGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_record(dialog); return TRUE;
    case WM_COMMAND: {
        // In the 16-bit WM_COMMAND, wParam is the control id and the high word of lParam the
        // notification code.
        WORD code = HIWORD(lparam);
        // Selection in the element list, Delete and Clear All are settled here first, so the
        // switch has no cases for them.
        if (on_list_command(dialog, IDC_RECORD_ELEMENTS, wparam, code))
            return TRUE;
        switch (wparam) {
        case IDC_RECORD_TYPE_NAME:
            if (code == EN_CHANGE)
                follow_name_field(dialog, IDC_RECORD_TYPE_NAME);
            return TRUE;
        case IDC_RECORD_ELEMENT_NAME:
            if (code == EN_CHANGE)
                enable_control(dialog, IDC_GEN_ADD, GetWindowTextLength(GetDlgItem(dialog, IDC_RECORD_ELEMENT_NAME)) > 0);
            return TRUE;
        case IDC_GEN_TYPE:
            // A type without a detail sends the focus on to Add.
            if (code == CBN_SELCHANGE)
                show_type_detail_field(dialog, selected_combo_index(dialog, IDC_GEN_TYPE), IDC_GEN_ADD);
            return TRUE;
        case IDC_GEN_ADD: add_record_element(dialog); return TRUE;
        case IDC_GEN_GENERATE: generate_record(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

BOOL CALLBACK METHODGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_method(dialog); return TRUE;
    case WM_COMMAND: {
        WORD code = HIWORD(lparam);
        // Passes the list of cases, not of events: Delete works on the gathered cases, while the
        // event list's notifications go on to the switch.
        if (on_list_command(dialog, IDC_METHOD_CASES, wparam, code))
            return TRUE;
        switch (wparam) {
        case IDC_GEN_NAME:
            if (code == EN_CHANGE)
                follow_name_field(dialog, IDC_GEN_NAME);
            return TRUE;
        case IDC_METHOD_KIND:
            if (code == CBN_SELCHANGE)
                fill_event_list(dialog);
            return TRUE;
        case IDC_METHOD_EVENTS:
            // Selecting an event only allows Add; a double click adds it at once, through the same
            // function as the button.
            if (code == LBN_SELCHANGE)
                enable_control(dialog, IDC_GEN_ADD, true);
            else if (code == LBN_DBLCLK)
                add_select_case(dialog);
            return TRUE;
        case IDC_GEN_ADD: add_select_case(dialog); return TRUE;
        case IDC_GEN_GENERATE: generate_method(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}
