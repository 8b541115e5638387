// The EDIT class's state and the pieces its files share.
//
// The text is one string of at most 65535 characters; a multi-line edit
// breaks its lines at CR LF, and also at blanks where a line would pass the
// width of the formatting rectangle unless it has ES_AUTOHSCROLL.
// Positions are character indexes 0..length; the selection runs between
// `anchor` and `caret` (the caret is where the selection was extended to).
//
// Invariants:
//  1. `lines` covers the text in order: each line starts where the one
//     before it ended (after its CR LF when it has one); there is always at
//     least one line.
//  2. 0 <= anchor, caret <= text.size(); never inside a CR LF pair.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "windows.h"

namespace platform {

inline constexpr int edit_capacity = 65535;
inline constexpr int default_edit_limit = 30000;

struct EditLine {
    int start = 0;
    int length = 0;        // without the CR LF
    int break_length = 0;  // 2 after a CR LF, else 0
    bool is_wrapped = false; // broken at the width, not by CR LF
};

struct EditState {
    HWND hwnd = 0;
    std::string text;
    int anchor = 0;
    int caret = 0;
    int limit = default_edit_limit;
    bool is_modified = false;
    bool formats_lines = false; // EM_FMTLINES: soft breaks read as CR CR LF
    char password_char = '*';
    HFONT font = 0;
    std::array<int, 256> widths{};
    int line_height = 16;
    int average_width = 8;
    std::vector<int> tab_stops; // pixels; empty: every 32 dialog units
    std::vector<EditLine> lines;
    // widest_through[i]: the width of the widest of lines 0 to i, measured
    // as far as the horizontal scroll bar needs it after a change of the
    // lines, the font or the tab stops (which empty it).
    std::vector<int> widest_through;
    int first_line = 0;
    int x_offset = 0; // pixels scrolled to the left
    RECT format{};
    bool has_format_rect = false; // EM_SETRECT chose it
    bool has_focus = false;
    bool is_tracking = false;
    // Undo: the text and selection before the last change; a run of typed
    // characters counts as one change.
    std::string undo_text;
    int undo_anchor = 0;
    int undo_caret = 0;
    bool can_undo = false;
    bool is_typing_run = false;

    DWORD style() const { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
    bool is_multiline() const { return (style() & ES_MULTILINE) != 0; }
    bool is_password() const { return !is_multiline() && (style() & ES_PASSWORD) && password_char; }
    int length() const { return static_cast<int>(text.size()); }
    int selection_start() const { return anchor < caret ? anchor : caret; }
    int selection_end() const { return anchor < caret ? caret : anchor; }
};

// Layout (edit_layout.cpp).
void measure_font(EditState& s);
void reset_format_rect(EditState& s);
void break_lines(EditState& s);
int line_of(const EditState& s, int index);
int visible_lines(const EditState& s);
// Pixel x of a position within its line, from the line's left end.
int x_in_line(const EditState& s, int line, int index);
// The position in `line` nearest to pixel x (from the line's left end).
int index_at_x(const EditState& s, int line, int x);
// The position nearest to a client point.
int index_at_point(const EditState& s, POINT at);
// The left end of a line in client coordinates (alignment and scrolling).
int line_left(const EditState& s, int line);
int line_width(const EditState& s, int line);
// What the edit shows for a line: the text, or password characters.
std::string shown_text(const EditState& s, int line);
// Scrolls so the caret is in view, moves the caret there, updates the bars.
void scroll_to_caret(EditState& s);
void place_caret(EditState& s);
void update_edit_scroll_bars(EditState& s);
// Scrolls to a first line and a horizontal offset; notifies nothing.
void scroll_edit_to(EditState& s, int first_line, int x_offset);

// Painting (edit_paint.cpp).
void paint_edit(EditState& s, HDC hdc);

// Changes (edit.cpp).
enum class EditChange { Typed, Replaced };
// Replaces the selection with `inserted` as the user would, within the
// limit (EN_MAXTEXT when it cuts) and the capacity (EN_ERRSPACE when it
// refuses); false when nothing changed.
bool replace_selection(EditState& s, std::string inserted, EditChange kind);
// Sets the selection and shows it; positions are clamped to the text.
void set_selection(EditState& s, int anchor, int caret);

// Input (edit_input.cpp).
LRESULT edit_key_down(EditState& s, WPARAM key);
LRESULT edit_char(EditState& s, WPARAM ch);
LRESULT edit_button_down(EditState& s, POINT at, WPARAM keys);
LRESULT edit_mouse_move(EditState& s, POINT at);
LRESULT edit_button_up(EditState& s);
LRESULT edit_double_click(EditState& s);

// The clipboard (edit_clipboard.cpp): false when it cannot be opened.
bool put_text_on_clipboard(HWND owner, const std::string& text);
bool take_text_from_clipboard(HWND owner, std::string* text);

} // namespace platform
