// What the writer and the reader of the context file share: the section
// letters in the file's order, the window's objects that have no shared
// name, and the file dialog of both.
#pragma once

#include "win/types.h"

#include <cstddef>

enum ContextSection : char {
    SECTION_START = 'T',
    SECTION_SLOT = '#',
    SECTION_LINKS = 'L',
    SECTION_RESULTS = 'R',
    SECTION_VIEW = 'E',
    SECTION_DISTINCT = 'D',
    SECTION_HAVING = 'H',
    SECTION_CURRENT_CELL = 'S',
    SECTION_REQUEST = 'R',
    SECTION_ORDER = 'O',
    SECTION_JOINS = 'C',
    SECTION_SUBQUERIES = 'S',
    SECTION_CONDITION_EDITOR = 'C',
    SECTION_EDITOR_SLOT = 'C',
    SECTION_ALL = 'A',
};

// The values of the two check boxes.
inline constexpr char CONTEXT_YES[] = "Y";
inline constexpr char CONTEXT_NO[] = "N";

inline constexpr char CONTEXT_LIST[] = "saver";
inline constexpr char VIEW_NAME[] = "edcreate";
inline constexpr char ORDER_LIST[] = "ordvarlis";
inline constexpr char ALL_CHECK[] = "all";
// The slot the condition editor works on.
inline constexpr char EDITOR_SLOT[] = "curtable";

// A line of the file (an item of "saver") holds this many characters at
// most.
inline constexpr size_t MAX_CONTEXT_LINE = 255;
// A file name chosen in the dialog holds this many bytes.
inline constexpr size_t CONTEXT_NAME_SIZE = 128;
// The file dialog titled "Context File..." over "*.ZCX" in the mode (of
// api_file_dialog): true when a name was chosen, which is then in `name`
// (CONTEXT_NAME_SIZE bytes), with ".ZCX" added when it has no extension.
bool choose_context_file(HWND window, char* name, int mode);
