// The office commands of object actions: EXCELREQUEST and WORDREQUEST
// bring an item of a spreadsheet or a document into an object or the whole
// form; EXCELPOKE, WORDPOKE and DDEEXECUTE send an object's value, the
// form's fields or the argument's text, DDEEXECUTE as a command to the
// server's System topic. Each runs one transfer of the DDE client.
#include "shell/action_commands.h"
#include "shell/object_values.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "script/script.h"

#include "win/clipboard.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr char SYSTEM_DOCUMENT[] = "system";
// A document's name must be longer than this to be requested.
constexpr size_t SHORTEST_DOCUMENT = 4;

// The data kind a spreadsheet document gives an object of the kind, by its
// last four characters: 0 for none.
UINT spreadsheet_mode(const char* document, WORD kind)
{
    const char* ending = document + std::strlen(document) - SHORTEST_DOCUMENT;
    bool is_picture_box = kind == static_cast<WORD>(ObjectKind::PictureTextBox);
    if (lstrcmpi(ending, ".XLC") == 0)
        return is_picture_box ? CF_METAFILEPICT : 0;
    if (lstrcmpi(ending, ".XLS") == 0)
        return is_picture_box ? CF_METAFILEPICT : CF_TEXT;
    if (lstrcmpi(ending, ".XLM") == 0)
        return CF_TEXT;
    return 0;
}

// The document made a full path (ANSI, as the servers take it); false when
// it cannot be parsed.
bool full_path(const char* document, char* path)
{
    OFSTRUCT of{};
    if (OpenFile(document, &of, OF_PARSE) == HFILE_ERROR)
        return false;
    OemToAnsi(of.szPathName, path);
    return true;
}

struct OfficeTarget {
    char program[ACTION_TEXT_SIZE];
    char document[ACTION_TEXT_SIZE];
    char item[ACTION_TEXT_SIZE];
};

// The text a poke sends: the form's fields, the object's value with its
// fields joined by TAB, or the argument itself when no object has its name.
std::string poke_text(HWND form_window, NameOrId source)
{
    HGLOBAL record = form_window_record(form_window);
    HGLOBAL text = 0;
    if (source.is_empty_text()) {
        text = get_form_fields_text(record);
    } else {
        int index = find_object_by_name(form_window, source, nullptr, nullptr);
        if (index < 0)
            return source.is_id() ? "" : source.text;
        text = get_object_value_text(record, index, '\t');
    }
    std::string value = text ? text_of_handle(text) : "";
    if (text)
        GlobalFree(text);
    return value;
}

} // namespace

void office_request_command(HWND form_window, NameOrId target, const char* dde_target, BOOL is_spreadsheet)
{
    bool is_whole_form = target.is_empty_text();
    WORD kind = static_cast<WORD>(ObjectKind::EditBox);
    int index = is_whole_form ? -1 : find_object_by_name(form_window, target, &kind, nullptr);
    if (!is_whole_form && index < 0)
        return;
    OfficeTarget parts{};
    split_office_target(dde_target, parts.program, parts.document, parts.item);
    if (std::strlen(parts.document) <= SHORTEST_DOCUMENT)
        return;
    UINT mode = is_spreadsheet ? spreadsheet_mode(parts.document, kind) : CF_TEXT;
    char path[ACTION_TEXT_SIZE] = "";
    if (!mode || !full_path(parts.document, path))
        return;
    HCURSOR previous = show_wait_cursor();
    HGLOBAL data = dde_office_transfer(form_window, parts.program, path, parts.item, mode, nullptr, is_spreadsheet);
    restore_cursor(previous);
    if (!data)
        return;
    if (is_whole_form) {
        set_form_fields_from_text(form_window_record(form_window), data);
        return;
    }
    assign_object_value(form_window, index, data, static_cast<WORD>(mode), TRUE);
    // A spreadsheet's text puts TAB between its cells, and a cell may hold
    // the data separator: the table keeps each cell whole.
    if (is_spreadsheet && mode == CF_TEXT && kind == static_cast<WORD>(ObjectKind::Table))
        keep_table_values_whole(form_window_record(form_window), index);
}

void office_poke_command(HWND form_window, NameOrId source, const char* dde_target, BOOL is_spreadsheet,
                         BOOL is_command)
{
    std::string data = poke_text(form_window, source);
    OfficeTarget parts{};
    split_office_target(dde_target, parts.program, parts.document, parts.item);
    if (is_command)
        std::strcpy(parts.document, SYSTEM_DOCUMENT);
    char document[ACTION_TEXT_SIZE] = "";
    if (lstrcmpi(parts.document, SYSTEM_DOCUMENT) == 0)
        std::strcpy(document, parts.document);
    else if (!full_path(parts.document, document))
        return;
    HCURSOR previous = show_wait_cursor();
    dde_office_transfer(form_window, parts.program, document, parts.item, CF_TEXT, data.c_str(), is_spreadsheet);
    restore_cursor(previous);
}
