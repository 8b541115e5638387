// The report font dialog "RptFontDlg": four radio buttons name the report
// font slots ("&1. Helv 10"); the checked one is shown in the style boxes,
// the face and size edits and the two lists, and "&Replace" or OK store
// what is shown into it. Cancel puts back the slots as they were when the
// dialog opened, so that it stores nothing.
//
// The face list holds the faces of the font list's current range, the
// size list the sizes of the face in the face edit; "&Printer Fonts"
// switches the range when both the printer's and the screen's faces are
// offered.
#include "printer_fonts.h"
#include "report_font_ids.h"
#include "report_layout.h"

#include "win/controls.h"
#include "win/dialogs.h"
#include "win/messages.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int slot_buttons[] = {RPTFONT_SLOT_1, RPTFONT_SLOT_2, RPTFONT_SLOT_3, RPTFONT_SLOT_4};

struct StyleBox {
    int id;
    uint8_t flag;
};
constexpr StyleBox style_boxes[] = {
    {RPTFONT_BOLD, REPORT_FONT_Bold},
    {RPTFONT_ITALIC, REPORT_FONT_Italic},
    {RPTFONT_UNDERLINE, REPORT_FONT_Underline},
    {RPTFONT_STRIKEOUT, REPORT_FONT_Strikeout},
};

constexpr int FACE_EDIT_LIMIT = FONT_FACE_SIZE;
constexpr int SIZE_EDIT_LIMIT = 3;
constexpr size_t LABEL_SIZE = 64;

// The slots as the dialog found them, for Cancel.
ReportFontEntry s_slots_at_open[REPORT_FONT_MAX];

// The slot (1 to 4) whose button is checked; 0 for none.
int checked_slot(HWND dialog)
{
    for (size_t i = 0; i < std::size(slot_buttons); ++i) {
        if (IsDlgButtonChecked(dialog, slot_buttons[i]))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void label_slot(HWND dialog, int slot)
{
    const ReportFontEntry& font = report_font_slot(slot);
    char label[LABEL_SIZE];
    std::snprintf(label, sizeof label, "&%d. %s %d", slot, font.face, font.size);
    SetDlgItemText(dialog, slot_buttons[slot - 1], label);
}

void fill_face_list(HWND dialog)
{
    HWND list = GetDlgItem(dialog, RPTFONT_FACE_LIST);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    FontListEntry entry{};
    for (int i = 0; get_font_range_face(i, entry); ++i)
        SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(entry.face));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The face of the face edit selected in the face list; its index in the
// range, -1 when the range lacks it (nothing is selected then).
int select_shown_face(HWND dialog)
{
    char face[FONT_FACE_SIZE + 1] = "";
    GetDlgItemText(dialog, RPTFONT_FACE_EDIT, face, sizeof face);
    int index = find_font_range_face(face);
    SendDlgItemMessage(dialog, RPTFONT_FACE_LIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return index;
}

// The size list refilled with the sizes of the face (an index of the
// range; -1 empties it), the size of the size edit selected in it. An empty
// size edit takes the face's first size.
void fill_size_list(HWND dialog, int face_index)
{
    SendDlgItemMessage(dialog, RPTFONT_SIZE_LIST, LB_RESETCONTENT, 0, 0);
    FontListEntry entry{};
    if (!get_font_range_face(face_index, entry) || entry.size_count < 1)
        return;
    char shown[SIZE_EDIT_LIMIT + 2] = "";
    GetDlgItemText(dialog, RPTFONT_SIZE_EDIT, shown, sizeof shown);
    if (!shown[0])
        SetDlgItemInt(dialog, RPTFONT_SIZE_EDIT, static_cast<UINT>(entry.sizes[0].points), FALSE);
    BOOL is_number = FALSE;
    int points = static_cast<int>(GetDlgItemInt(dialog, RPTFONT_SIZE_EDIT, &is_number, FALSE));
    for (int i = 0; i < entry.size_count && i < FONT_SIZES_MAX; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%2d", entry.sizes[i].points);
        SendDlgItemMessage(dialog, RPTFONT_SIZE_LIST, LB_ADDSTRING, 0, pointer_to_lparam(text));
        if (is_number && entry.sizes[i].points == points)
            SendDlgItemMessage(dialog, RPTFONT_SIZE_LIST, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void show_styles(HWND dialog, uint8_t style)
{
    CheckDlgButton(dialog, RPTFONT_NORMAL, style == 0);
    for (const StyleBox& box : style_boxes)
        CheckDlgButton(dialog, box.id, (style & box.flag) != 0);
}

void show_slot(HWND dialog, int slot)
{
    const ReportFontEntry& font = report_font_slot(slot);
    show_styles(dialog, font.style);
    SetDlgItemText(dialog, RPTFONT_FACE_EDIT, font.face);
    int face_index = select_shown_face(dialog);
    SetDlgItemInt(dialog, RPTFONT_SIZE_EDIT, static_cast<UINT>(font.size), FALSE);
    fill_size_list(dialog, face_index);
}

void check_slot(HWND dialog, int slot)
{
    CheckRadioButton(dialog, RPTFONT_SLOT_1, RPTFONT_SLOT_4, slot_buttons[slot - 1]);
    show_slot(dialog, slot);
}

// The checked slot takes the face, the size and the style shown; nothing
// changes while the face edit is empty or no slot is checked. A size edit
// that holds no size from 1 up keeps the slot's size.
void replace_slot(HWND dialog)
{
    int slot = checked_slot(dialog);
    ReportFontEntry font = report_font_slot(slot);
    char face[FONT_FACE_SIZE + 1] = "";
    GetDlgItemText(dialog, RPTFONT_FACE_EDIT, face, sizeof face);
    if (!face[0] || slot == 0)
        return;
    std::memset(font.face, 0, sizeof font.face);
    std::strncpy(font.face, face, sizeof font.face - 1);
    BOOL is_number = FALSE;
    UINT points = GetDlgItemInt(dialog, RPTFONT_SIZE_EDIT, &is_number, FALSE);
    if (is_number && points >= 1)
        font.size = static_cast<int16_t>(points);
    font.style = 0;
    for (const StyleBox& box : style_boxes) {
        if (IsDlgButtonChecked(dialog, box.id))
            font.style |= box.flag;
    }
    set_report_font_slot(slot, font);
    label_slot(dialog, slot);
}

void on_style_box(HWND dialog, int id)
{
    bool is_checked = !IsDlgButtonChecked(dialog, id);
    CheckDlgButton(dialog, id, is_checked);
    if (is_checked)
        CheckDlgButton(dialog, RPTFONT_NORMAL, FALSE);
}

void on_normal(HWND dialog)
{
    CheckDlgButton(dialog, RPTFONT_NORMAL, TRUE);
    for (const StyleBox& box : style_boxes)
        CheckDlgButton(dialog, box.id, FALSE);
}

void on_face_chosen(HWND dialog)
{
    int index = static_cast<int>(SendDlgItemMessage(dialog, RPTFONT_FACE_LIST, LB_GETCURSEL, 0, 0));
    FontListEntry entry{};
    if (!get_font_range_face(index, entry))
        return;
    SetDlgItemText(dialog, RPTFONT_FACE_EDIT, entry.face);
    fill_size_list(dialog, index);
}

void on_size_chosen(HWND dialog)
{
    char text[8] = "";
    int index = static_cast<int>(SendDlgItemMessage(dialog, RPTFONT_SIZE_LIST, LB_GETCURSEL, 0, 0));
    if (index < 0 || SendDlgItemMessage(dialog, RPTFONT_SIZE_LIST, LB_GETTEXT, static_cast<WPARAM>(index),
                                        pointer_to_lparam(text)) <= 0)
        return;
    SetDlgItemInt(dialog, RPTFONT_SIZE_EDIT, static_cast<UINT>(std::atoi(text)), FALSE);
}

void on_printer_fonts(HWND dialog)
{
    select_font_range(IsDlgButtonChecked(dialog, RPTFONT_PRINTER_FONTS) != 0);
    fill_face_list(dialog);
    fill_size_list(dialog, select_shown_face(dialog));
}

BOOL on_init_dialog(HWND dialog)
{
    if (!font_list_exists()) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    fill_face_list(dialog);
    SendDlgItemMessage(dialog, RPTFONT_SIZE_EDIT, EM_LIMITTEXT, SIZE_EDIT_LIMIT, 0);
    SendDlgItemMessage(dialog, RPTFONT_FACE_EDIT, EM_LIMITTEXT, FACE_EDIT_LIMIT, 0);
    SetDlgItemText(dialog, RPTFONT_SIZE_EDIT, "");
    SetDlgItemText(dialog, RPTFONT_FACE_EDIT, "");
    for (int slot = 1; slot <= REPORT_FONT_MAX; ++slot) {
        s_slots_at_open[slot - 1] = report_font_slot(slot);
        label_slot(dialog, slot);
    }
    bool offers_both = font_list_printer_flag() && font_list_screen_flag() && printer_faces_listed() &&
                       screen_faces_listed();
    CheckDlgButton(dialog, RPTFONT_PRINTER_FONTS, !font_list_screen_flag());
    ShowWindow(GetDlgItem(dialog, RPTFONT_PRINTER_FONTS), offers_both ? SW_SHOW : SW_HIDE);
    check_slot(dialog, 1);
    SetFocus(GetDlgItem(dialog, RPTFONT_SLOT_1));
    return FALSE; // the focus is set
}

BOOL on_command(HWND dialog, int id, WORD notification)
{
    switch (id) {
    case RPTFONT_SLOT_1:
    case RPTFONT_SLOT_2:
    case RPTFONT_SLOT_3:
    case RPTFONT_SLOT_4: check_slot(dialog, id - RPTFONT_SLOT_1 + 1); return TRUE;
    case RPTFONT_NORMAL: on_normal(dialog); return TRUE;
    case RPTFONT_BOLD:
    case RPTFONT_ITALIC:
    case RPTFONT_UNDERLINE:
    case RPTFONT_STRIKEOUT: on_style_box(dialog, id); return TRUE;
    case RPTFONT_FACE_LIST:
        if (notification == LBN_SELCHANGE)
            on_face_chosen(dialog);
        return TRUE;
    case RPTFONT_SIZE_LIST:
        if (notification == LBN_SELCHANGE)
            on_size_chosen(dialog);
        return TRUE;
    case RPTFONT_PRINTER_FONTS: on_printer_fonts(dialog); return TRUE;
    case RPTFONT_REPLACE: replace_slot(dialog); return TRUE;
    case IDOK:
        replace_slot(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        for (int slot = 1; slot <= REPORT_FONT_MAX; ++slot)
            set_report_font_slot(slot, s_slots_at_open[slot - 1]);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK RPTFONTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_dialog(dialog);
    case WM_COMMAND: return on_command(dialog, static_cast<int>(wparam), HIWORD(lparam));
    }
    return FALSE;
}

int run_report_font_dialog(HWND window, int printer_flag, int screen_flag)
{
    if (!font_list_exists())
        return 0;
    set_font_list_flags(printer_flag != 0, screen_flag != 0);
    select_font_range(screen_flag == 0);
    HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
    return DialogBox(instance, "RptFontDlg", window, RPTFONTDLGPROC);
}
