// The condition editor "sqlbool": it edits the condition cell that is
// current in a table-slot grid of its caller, inserts operators, wildcards
// and like patterns at the caret, and writes the text back into the cell.
// A grid cell ends at a TAB or the data separator and its row at a line
// break, so a written-back condition has its line breaks turned into blanks
// and one holding a TAB or the separator is refused.
#include "builder_handlers.h"
#include "builder_hooks.h"
#include "subquery_form.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_utilities.h"
#include "dialect_rules.h"
#include "list_fields.h"
#include "object_text.h"
#include "select_generator.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/dialogs.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr int16_t FORM_EVENTS_ID = 9;
constexpr WORD OPEN_EVENT = 1;
constexpr int16_t WRITE_BACK_ID = 36;
constexpr int16_t CONDITION_ID = 48;
constexpr int16_t EMPTY_ID = 56;
constexpr int16_t SUB_QUERY_ID = 57;
constexpr int16_t CLOSE_ID = 58;
constexpr int16_t SIZER_ID = 59;
constexpr int16_t LIKE_STARTS_ID = 42;
constexpr int16_t LIKE_CONTAINS_ID = 43;
constexpr int16_t LIKE_ENDS_ID = 44;

// The form-window slot in which a window hands itself to the editor.
constexpr int EDITOR_CALLER_SLOT = 7;

constexpr char CONDITION[] = "condition";
constexpr char TARGET[] = "target";
constexpr char TARGET_ID[] = "targetid";
constexpr char CALLER[] = "caller";
constexpr char SIZER[] = "sizer";
constexpr char CURRENT_TABLE[] = "curtable";
constexpr char SUB_QUERY_CELL[] = "subquery";
constexpr size_t SUB_QUERY_CELL_LENGTH = sizeof SUB_QUERY_CELL - 1;

// The bracket wildcards, hidden where LIKE has no character classes: a
// pattern with them would match nothing.
constexpr const char* bracket_buttons[] = {"op30", "op32"};

constexpr size_t TEXT_SIZE = 256;
constexpr size_t NUMBER_SIZE = 24;

struct InsertButton {
    int16_t id;
    const char* text;
    // How far before the end of the inserted text the caret goes.
    int caret_back;
};
constexpr InsertButton insert_buttons[] = {
    {17, "is null ", 0}, {18, "not ", 0}, {20, "< ", 0},  {21, "> ", 0},  {22, "<= ", 0}, {23, ">= ", 0},
    {24, "= ", 0},       {25, " and ", 0}, {26, " or ", 0}, {27, "@", 0},  {28, "%", 0},   {29, "_", 0},
    {30, "[]", 1},       {32, "[^]", 1},  {33, "-", 0},   {47, "!= ", 0},
};

struct LikePattern {
    int16_t id;
    const char* format;
};
constexpr LikePattern like_patterns[] = {
    {LIKE_STARTS_ID, "like '%s%%'"},
    {LIKE_CONTAINS_ID, "like '%%%s%%'"},
    {LIKE_ENDS_ID, "like '%%%s'"},
};

// The editor's size as measured when it opened or last closed.
struct EditorSize {
    int width = 0;
    int height = 0;
};
EditorSize s_editor;

void measure_size(HWND editor)
{
    RECT rect{};
    GetWindowRect(editor, &rect);
    s_editor.width = rect.right - rect.left;
    s_editor.height = rect.bottom - rect.top;
}

const char* condition_editor_name() { return builder_object_name(BuilderObject::ConditionEditor); }

HWND caller_of(HWND editor) { return static_cast<HWND>(object_number(editor, CALLER)); }

// The caller's "condeditor" emptied: it may open another editor.
void release_caller(HWND editor)
{
    HWND caller = caller_of(editor);
    if (caller)
        set_object_text(caller, condition_editor_name(), "");
}

void close_editor(HWND editor)
{
    release_caller(editor);
    api_close(editor);
}

void open_editor(HWND editor)
{
    measure_size(editor);
    HWND caller = get_form_slot(EDITOR_CALLER_SLOT);
    set_form_slot(0, EDITOR_CALLER_SLOT);
    keep_handler_caller(BuilderForm::ConditionEditor, caller);
    if (!caller) {
        api_close(editor);
        return;
    }
    if (!dialect_rules().has_bracket_wildcards) {
        for (const char* button : bracket_buttons)
            api_hide(editor, button);
    }
    set_object_number(editor, CALLER, caller);
    set_object_number(caller, condition_editor_name(), editor);
    char slot[NUMBER_SIZE] = "";
    api_get_value(caller, CURRENT_TABLE, slot, 1, 1);
    char* end = nullptr;
    long number = std::strtol(slot, &end, 10);
    if (end != slot)
        sync_condition_editor(caller, static_cast<int>(number));
}

void toggle_size(HWND editor)
{
    char caption[TEXT_SIZE] = "";
    api_get_value(editor, SIZER, caption, 1, 1);
    RECT rect{};
    GetWindowRect(editor, &rect);
    bool expand = caption[0] == 'E';
    int height = expand ? 2 * s_editor.height : s_editor.height;
    MoveWindow(editor, rect.left, rect.top, s_editor.width, height, TRUE);
    set_object_text(editor, SIZER, expand ? "Shrink" : "Expand");
    api_setfocus(editor, CONDITION);
}

bool begins_with_sub_query(const char* text)
{
    return strncasecmp(text, SUB_QUERY_CELL, SUB_QUERY_CELL_LENGTH) == 0;
}

// Line breaks become blanks; false when the text holds what would end a
// cell (a TAB or the data separator) or is too long for one.
bool condition_fits_a_cell(std::string& text)
{
    if (!fits_one_cell(text.c_str()))
        return false;
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return true;
}

void write_back(HWND editor)
{
    HWND caller = caller_of(editor);
    char grid[TEXT_SIZE] = "";
    api_get_value(editor, TARGET_ID, grid, 1, 1);
    if (!caller || !grid[0])
        return;
    int16_t row = api_get_current_row(caller, grid);
    int16_t column = api_get_current_column(caller, grid);
    if ((row != 1 && row != 2) || column < 1)
        return;
    char cell[TEXT_SIZE] = "";
    api_get_value(caller, grid, cell, row, column);
    if (std::strncmp(cell, SUB_QUERY_CELL, SUB_QUERY_CELL_LENGTH) == 0)
        return;
    std::string text = object_text(editor, CONDITION);
    if (begins_with_sub_query(text.c_str()))
        return;
    if (!condition_fits_a_cell(text)) {
        MessageBeep(0);
        return;
    }
    api_set_value(caller, grid, text.c_str(), row, column);
    api_setfocus(editor, CONDITION);
}

void insert_at_caret(HWND editor, const InsertButton& button)
{
    DWORD selection = static_cast<DWORD>(api_send_to_object(editor, CONDITION, EM_GETSEL, 0, 0));
    int start = LOWORD(selection);
    api_replace_selection(editor, CONDITION, button.text);
    api_setfocus(editor, CONDITION);
    int caret = start + static_cast<int>(std::strlen(button.text)) - button.caret_back;
    api_send_to_object(editor, CONDITION, EM_SETSEL, 0, static_cast<int32_t>(MAKELONG(caret, caret)));
}

void apply_like_pattern(HWND editor, const LikePattern& pattern)
{
    std::string text = object_text(editor, CONDITION);
    if (text.empty())
        return;
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
    // The pattern is an SQL string: a quote of the text must not end it.
    text = doubled_quotes(text);
    std::string result(text.size() + sizeof "like '%%'", '\0');
    int length = std::snprintf(result.data(), result.size(), pattern.format, text.c_str());
    result.resize(static_cast<size_t>(length > 0 ? length : 0));
    set_object_text(editor, CONDITION, result.c_str());
}

void turn_into_sub_query(HWND editor)
{
    char target[TEXT_SIZE] = "";
    api_get_value(editor, TARGET, target, 1, 1);
    if (!target[0])
        return;
    HWND caller = caller_of(editor);
    char grid[TEXT_SIZE] = "";
    api_get_value(editor, TARGET_ID, grid, 1, 1);
    close_editor(editor);
    if (caller)
        open_subquery_form(caller, grid);
}

} // namespace

void sync_condition_editor(HWND window, int slot)
{
    if (!window)
        return;
    char editor_text[NUMBER_SIZE] = "";
    api_get_value(window, condition_editor_name(), editor_text, 1, 1);
    if (!editor_text[0]) {
        set_object_number(window, CURRENT_TABLE, slot);
        return;
    }
    HWND editor = static_cast<HWND>(std::strtoul(editor_text, nullptr, 10));
    if (!editor)
        return;
    char name[NUMBER_SIZE];
    char text[TEXT_SIZE] = "";
    std::snprintf(name, sizeof name, "syn%d", slot);
    api_get_value(window, name, text, 1, 1);
    if (!text[0]) {
        std::snprintf(name, sizeof name, "titre%d", slot);
        api_get_value(window, name, text, 1, 1);
    }
    set_object_text(editor, TARGET, text);
    std::snprintf(name, sizeof name, "table%d", slot);
    set_object_text(editor, TARGET_ID, name);
    int16_t row = api_get_current_row(window, name);
    int16_t column = api_get_current_column(window, name);
    char cell[TEXT_SIZE] = "";
    if (row > 0 && column > 0)
        api_get_value(window, name, cell, row, column);
    if (cell[0])
        set_object_text(editor, CONDITION, cell);
    api_setfocus(editor, CONDITION);
}

void handle_condition_editor(HWND window, int16_t id, WORD event)
{
    keep_handler_window(BuilderForm::ConditionEditor, window);
    switch (id) {
    case FORM_EVENTS_ID:
        if (event == OPEN_EVENT) {
            open_editor(window);
        } else {
            // The window is closing already.
            measure_size(window);
            release_caller(window);
        }
        return;
    case CLOSE_ID: close_editor(window); return;
    case SIZER_ID: toggle_size(window); return;
    case WRITE_BACK_ID:
    case CONDITION_ID: write_back(window); return;
    case EMPTY_ID: set_object_text(window, CONDITION, ""); return;
    case SUB_QUERY_ID: turn_into_sub_query(window); return;
    default: break;
    }
    for (const InsertButton& button : insert_buttons) {
        if (button.id == id) {
            insert_at_caret(window, button);
            return;
        }
    }
    for (const LikePattern& pattern : like_patterns) {
        if (pattern.id == id) {
            apply_like_pattern(window, pattern);
            return;
        }
    }
}
