// The state of a masked input box and the values all boxes share, and the
// rules of input types and templates that editing applies to them.
//
// Invariants: `text` is NUL-terminated and `length` is its length (at most
// 255); caret, selection and visible indexes lie in 0 .. length; the caret
// never rests on a fixed position except at the end of the text.
#pragma once

#include "controls/input_box.h"

#include "edit_templates.h"
#include "win/kernel_memory.h"

#include <string>

// One movable global block per box, zero-filled at creation, in window
// word 0; freed with the box.
#pragma pack(push, 1)
struct InputBoxState {
    HWND owner;
    LOGFONT font; // height in twips
    HFONT font_handle; // 0: made from `font` for each use
    WORD options;
    COLORREF background_color;
    COLORREF text_color;
    char text[256];
    WORD max_length;
    WORD decimals;
    DWORD input_type;
    char fill_character;
    WORD input_control_on;
    char template_pairs[edit_templates::TEMPLATE_PAIRS_SIZE]; // (character, marker) pairs, NUL-terminated
    WORD procedure_kind;
    char procedure_text[129];
    char help_text[129];
    int16_t caret_x; // device pixels less one, where partial repaints start
    WORD caret;
    WORD length;
    int16_t caret_show_count;
    WORD selection_active;
    WORD selection_start;
    WORD selection_end;
    WORD selection_anchor;
    WORD first_visible;
    WORD last_visible;
    WORD modified;
};
#pragma pack(pop)
static_assert(sizeof(InputBoxState) == 676);

inline constexpr int INPUT_TEXT_LIMIT = 255;
inline constexpr int DATE_LENGTH = 8;

// The values shared by every input box of the run.
struct InputBoxShared {
    bool insert_mode = true;
    bool saved_insert_mode = true;
    bool caret_destroyed = true;
    bool mouse_captured = false;
    char password_echo[256] = {};
    int inner_margin = 0; // twips
};
extern InputBoxShared input_box_shared;

// The window words of a "LINEDIT" window (4 extra bytes, the last 2 unused):
// the first holds the box's InputBoxState block.
inline constexpr int INPUT_BOX_WORD_STATE = 0;
inline constexpr int INPUT_BOX_EXTRA_BYTES = 4;

// The state block of a "LINEDIT" window; 0 for any other window.
HGLOBAL input_box_state_handle(HWND box);

// What decides the characters a position accepts: the first type bit
// present, or Any when input control is off.
enum class InputKind { Any, Alphabetic, Alphanumeric, Numeric, Date, Logic, Template };

InputKind input_kind(const InputBoxState& state);
inline bool is_numeric_or_date(const InputBoxState& s)
{
    InputKind k = input_kind(s);
    return k == InputKind::Numeric || k == InputKind::Date;
}
inline bool is_template_box(const InputBoxState& s) { return input_kind(s) == InputKind::Template; }
inline bool is_password_box(const InputBoxState& s) { return (s.input_type & INPUT_PASSWORD) != 0; }
// The maximum length in force: 255 while input control is off.
int effective_max_length(const InputBoxState& state);

// The template character of a position, with `escaped` set when a backslash
// made it a literal.
char template_character(const InputBoxState& state, int index, bool* escaped);
bool is_input_position(const InputBoxState& state, int index);
// The caret never rests on a fixed position.
bool is_fixed_position(const InputBoxState& state, int index);
// Whether `ch` may stand at `index`; `insertion_point` decides where a
// numeric box takes a sign.
bool accepts_character(const InputBoxState& state, char ch, int index, int insertion_point);
// The first input position of a template box (0 when it has none).
int first_input_position(const InputBoxState& state);

// Reads the template text into (character, marker) pairs.
void build_template_pairs(InputBoxState& state, const char* template_text);
// Replaces what a template position does not accept: a blank at an input
// position, its literal at a literal position.
void normalise_template(InputBoxState& state);
// True when the box holds no input; in numeric and date boxes it blanks what
// stands before the first digit and is neither a sign nor the fill character.
bool holds_no_input(InputBoxState& state);
void numeric_layout(InputBoxState& state);
void date_layout(InputBoxState& state);
// The layout of the box's type on its text, padded to the maximum length;
// the caret goes to 0 (numbers and dates), stays (templates) or goes to
// `wanted_caret` (other boxes, whose text takes the box's case).
void relayout_text(InputBoxState& state, int wanted_caret);
// Blanks of the maximum length laid out by the box's type (the text of a
// new box).
void initial_text(InputBoxState& state);
void set_text(InputBoxState& state, const char* text, int count);
// A date given with a four-digit year (12/10/1815, or 1815/12/10 in the
// [intl] year-month-day order) with the two digits a date box shows: the
// layout takes the first two characters of each group, which would make
// it another year. Any other text as it is. *year, when given, gets the
// four-digit year taken off (0 when none was).
std::string date_without_century(const char* text, int* year = nullptr);
