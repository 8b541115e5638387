// The breakpoints of the current debugged module: a table of 3-byte
// entries (line from 1, source-file index) that starts with room for 30 and
// grows by 30, and the breakpoint bits they set in the module's line table,
// which the runtime reads as it runs. A breakpoint stands only where a
// statement starts on its line of its file; it goes on the first
// instruction that carries that mark.
#pragma once

#include "windows.h"

#include <cstdint>
#include <functional>
#include <string>

#pragma pack(push, 1)
struct BreakpointEntry {
    uint16_t line;
    uint8_t source_file;
};
#pragma pack(pop)
static_assert(sizeof(BreakpointEntry) == 3);

inline constexpr uint8_t no_source_file = 255;

// Calls `visit` with the line and file index of every breakpoint of the
// current module.
void for_each_breakpoint(const std::function<void(int line, int file)>& visit);
// Empties the table: 1, or 0 without a current module.
int clear_breakpoints();
// Adds the breakpoint that a list text names ("12 @C:\DIR\PROG.ZNS"): 1 when
// it was read (a line without a statement there is told with string 177
// and not added), 0 for an empty text, without a table, or when the table
// cannot grow (string 154).
int add_breakpoint_from_text(const char* text);
// Every breakpoint bit of the line table cleared, then set for each
// breakpoint (string 177 for one without a statement): 1, or 0 without a
// current module.
int apply_breakpoints();
// The index of a file name in the current module's file table (exact
// comparison), 255 when absent.
int source_file_index(const char* name);
// The name of a file index: 1, or -1 when the index is not below the count.
int source_file_name(int index, std::string* name);

// The "BreakPoints" dialog.
BOOL CALLBACK SETBREAKPTS(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
// Command 353: the dialog; OK applies the list and refreshes the margin.
void edit_breakpoints(HWND frame);
// The dialog's list filled with the table ("%d @%s"), and the table rebuilt
// from the list (its first 128 entries): 1, or 0 when an add failed.
void list_breakpoints(HWND dialog);
int read_breakpoint_list(HWND dialog);
