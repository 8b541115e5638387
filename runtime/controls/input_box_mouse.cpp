// The mouse in an input box: a press puts the caret at the nearest
// character boundary and starts a selection, dragging extends it (and
// scrolls at the edges), a double click selects a word and the blanks after
// it.
#include "controls/input_box_parts.h"

#include <cstring>

namespace {

// A literal of a template is neither word nor blank, even when it is a space, so it ends both
// kinds of run.
bool is_word_character(const InputBoxState& s, int i) { return s.text[i] != ' ' && !is_fixed_position(s, i); }
bool is_blank(const InputBoxState& s, int i) { return s.text[i] == ' ' && !is_fixed_position(s, i); }

bool box_holds_no_input(const InputBoxState& s)
{
    // The test runs on a copy, so nothing it does reaches the box's own state.
    InputBoxState copy = s;
    return holds_no_input(copy);
}

} // namespace

void on_button_down(HWND box, InputBoxState& s, int x)
{
    SetCapture(box);
    input_box_shared.mouse_captured = true;
    int caret = box_holds_no_input(s) ? 0 : index_at_x(box, s, x);
    if (s.selection_active)
        end_selection(box, s, caret);
    // The caret must be past any fixed position before it becomes the anchor that dragging extends
    // from.
    s.caret = static_cast<WORD>(caret);
    skip_fixed_position(s);
    s.selection_start = s.selection_end = s.selection_anchor = s.caret;
    if (GetFocus() != box)
        SetFocus(box);
    else
        place_caret(box, s);
}

void on_mouse_move(HWND box, InputBoxState& s, int x)
{
    if (!input_box_shared.mouse_captured || GetCapture() != box)
        return;
    const int old = s.caret;
    int caret = index_at_x(box, s, x);
    // Outside templates a fixed position is crossed in the direction of the drag.
    if (caret < s.length && is_fixed_position(s, caret) && !is_template_box(s))
        caret += caret >= old ? 1 : -1;
    // At either edge of the visible part the caret goes one character further, so a drag can move
    // on into hidden text.
    if (caret == s.first_visible && caret > 0)
        --caret;
    else if (caret == s.last_visible + 1 && caret < s.length)
        ++caret;
    if (caret != old && caret >= 0 && caret <= s.length)
        extend_selection(box, s, caret);
}

void on_button_up(HWND box, InputBoxState&)
{
    if (!input_box_shared.mouse_captured)
        return;
    input_box_shared.mouse_captured = false;
    if (GetCapture() == box)
        ReleaseCapture();
}

// In "ab  cd" a double click at index 3 goes back over the blanks and the word to 0 and forward to
// 4, selecting "ab" and both blanks.
void on_double_click(HWND box, InputBoxState& s)
{
    const int length = s.length;
    int start = s.caret;
    int end = s.caret;
    if (start < length && is_blank(s, start)) {
        while (start > 0 && is_blank(s, start - 1))
            --start;
    }
    while (start > 0 && is_word_character(s, start - 1))
        --start;
    while (end < length && is_word_character(s, end))
        ++end;
    while (end < length && is_blank(s, end))
        ++end;
    s.selection_anchor = static_cast<WORD>(start);
    s.selection_start = static_cast<WORD>(start);
    // extend_selection takes its anchor from the caret when no selection is active, so the caret
    // has to be at the start first.
    s.caret = static_cast<WORD>(start);
    s.selection_active = 0;
    extend_selection(box, s, end);
}
