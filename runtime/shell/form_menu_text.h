// The lines of a form's menu text, from which its menu bar is built.
//
// One menu line per text line; lines end at CR, LF or CR LF and hold at
// most 81 characters (the rest of a longer line is dropped). A line that
// starts with a blank or TAB is an item of the current popup, any other a
// title of the bar. The last comma of a line, unless it is the line's first
// character, separates the text shown from the name of a menu item object.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t max_menu_line = 81;

// The offset of the start of line `line` (counting from 0); the text's size
// when the text has fewer lines.
size_t find_text_line(int line, std::string_view text);

struct MenuLine {
    bool is_item;      // an item of a popup, else a title of the bar
    std::string text;  // trailing blanks removed; "_" is a separator
    std::string name;  // the menu item object's name, empty for none
};

// The menu line that starts at `start`; *next becomes the start of the next
// line (the text's size after the last).
MenuLine read_menu_line(std::string_view text, size_t start, size_t* next);
