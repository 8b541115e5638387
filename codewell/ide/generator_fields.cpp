/*
 * Fills, reads and enables the controls that the generator dialogs have in common. The chosen
 * combo index serves as a GeneratorType: it decides whether the detail field is on, and later how
 * that field becomes part of a declared type. The list helpers switch Delete and Clear All as
 * entries come and go. No state is kept here between calls; it lives in the controls, and finished
 * text leaves for the source through insert_and_end.
 */
#include "generator_fields.h"

#include "compiler_strings.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "source_insertion.h"

#include <cstdio>

namespace {

// Indexed by GeneratorType, so the order must match that enum; the same index is the position in
// the combo box.
constexpr const char* s_type_names[generator_type_count] = {
    "LONG", "INTEGER", "REAL", "STRING", "BYTE", "STRING * ?", "RECORD",
};

// The length field is read whole.
constexpr int length_text_size = 256;

} // namespace

const char* generator_type_name(int type)
{
    return type >= 0 && type < generator_type_count ? s_type_names[type] : "";
}

// Adds the first `count` names, at most generator_type_count; with constant_type_count, which is
// 4, the list ends at STRING.
void fill_type_combo(HWND dialog, int combo, int count, int selected)
{
    for (int i = 0; i < count; ++i)
        SendDlgItemMessage(dialog, combo, CB_ADDSTRING, 0, pointer_to_lparam(const_cast<char*>(s_type_names[i])));
    SendDlgItemMessage(dialog, combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int selected_combo_index(HWND dialog, int combo)
{
    auto index = static_cast<int>(SendDlgItemMessage(dialog, combo, CB_GETCURSEL, 0, 0));
    // CB_ERR, meaning no selection, is negative and counts as the first entry.
    return index < 0 ? 0 : index;
}

void show_type_detail_field(HWND dialog, int type, int next_control)
{
    bool is_detailed = type == type_fixed_string || type == type_record;
    enable_control(dialog, IDC_GEN_LENGTH_LABEL, is_detailed);
    enable_control(dialog, IDC_GEN_LENGTH, is_detailed);
    if (!is_detailed) {
        SetFocus(GetDlgItem(dialog, next_control));
        return;
    }
    char label[256];
    load_string_resource(label, type == type_record ? CompilerString::RecordNameLabel : CompilerString::LengthLabel);
    SetDlgItemText(dialog, IDC_GEN_LENGTH_LABEL, label);
    // EM_LIMITTEXT does not shorten text already in the field, so the field is emptied as well: a
    // ten-letter record name would otherwise survive a change to the three-character length.
    limit_field(dialog, IDC_GEN_LENGTH, type == type_record ? generator_name_limit : fixed_string_length_limit);
    SetDlgItemText(dialog, IDC_GEN_LENGTH, "");
    SetFocus(GetDlgItem(dialog, IDC_GEN_LENGTH));
}

bool read_type_text(HWND dialog, int type, char* out, int size)
{
    if (type != type_fixed_string && type != type_record) {
        std::snprintf(out, static_cast<size_t>(size), "%s", generator_type_name(type));
        return true;
    }
    char detail[length_text_size];
    if (!read_required_field(dialog, IDC_GEN_LENGTH, detail, sizeof detail))
        return false;
    // A length of 12 gives "STRING * 12"; a record name is the whole type by itself.
    std::snprintf(out, static_cast<size_t>(size), type == type_record ? "%s" : "STRING * %s", detail);
    return true;
}

bool read_required_field(HWND dialog, int field, char* out, int size)
{
    GetDlgItemText(dialog, field, out, size);
    if (out[0])
        return true;
    beep_at_field(dialog, field);
    return false;
}

void beep_at_field(HWND dialog, int field)
{
    MessageBeep(0);
    SetFocus(GetDlgItem(dialog, field));
}

void limit_field(HWND dialog, int field, int limit)
{
    SendDlgItemMessage(dialog, field, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void enable_control(HWND dialog, int control, bool on) { EnableWindow(GetDlgItem(dialog, control), on); }

void follow_name_field(HWND dialog, int name_field)
{
    enable_control(dialog, IDC_GEN_GENERATE, GetWindowTextLength(GetDlgItem(dialog, name_field)) > 0);
}

bool add_list_entry(HWND dialog, int list, const char* text, bool exact, ListButtons buttons)
{
    // The -1 makes the search cover the list from its top. LB_FINDSTRING matches the beginning of
    // an entry, so "id as STRING" is found in "id as STRING * 5"; the exact search needs the whole
    // entry. Both ignore case.
    auto found = SendDlgItemMessage(dialog, list, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING,
                                    static_cast<WPARAM>(-1), pointer_to_lparam(const_cast<char*>(text)));
    if (found != LB_ERR)
        return false;
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, pointer_to_lparam(const_cast<char*>(text)));
    enable_control(dialog, buttons.clear_all_button, true);
    return true;
}

void delete_list_entry(HWND dialog, int list, ListButtons buttons)
{
    auto selected = SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR)
        SendDlgItemMessage(dialog, list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    // The deletion leaves nothing selected, so Delete stays off until the next selection.
    enable_control(dialog, buttons.delete_button, false);
    if (list_count(dialog, list) == 0)
        enable_control(dialog, buttons.clear_all_button, false);
}

void clear_list(HWND dialog, int list, ListButtons buttons)
{
    SendDlgItemMessage(dialog, list, LB_RESETCONTENT, 0, 0);
    enable_control(dialog, buttons.delete_button, false);
    enable_control(dialog, buttons.clear_all_button, false);
}

bool field_has_text(HWND dialog, int field) { return GetWindowTextLength(GetDlgItem(dialog, field)) > 0; }

void focus_whole_field(HWND dialog, int field)
{
    SetFocus(GetDlgItem(dialog, field));
    SendDlgItemMessage(dialog, field, EM_SETSEL, 0, MAKELONG(0, -1));
}

int list_count(HWND dialog, int list) { return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0)); }

void list_entry(HWND dialog, int list, int index, char* out)
{
    // LB_GETTEXT is told no size, so `out` must have room for the longest entry; emptied first, it
    // reads as "" when the index is bad.
    out[0] = 0;
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(index), pointer_to_lparam(out));
}

void insert_and_end(HWND dialog, const char* text)
{
    if (insert_into_source(text, dialog))
        EndDialog(dialog, 1);
}
