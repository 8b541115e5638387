// The debugger's margin beside the source: one 3-byte line per source line
// (a mark, CR, LF; the last line a mark and a NUL), whose mark is ' ', '@'
// for a breakpoint or '>' for the line where the script stopped. The margin
// control shows it and scrolls with the source, so its lines stand beside
// the source's.
//
// Scroll positions are the source control's first visible line (its thumb
// position); -1 leaves the scrolling alone.
#pragma once

#include "windows.h"

// Blank marks for every line of the source, with the shown file's
// breakpoints when asked.
void build_margin_marks(bool with_breakpoints);
// The marks rebuilt: the shown file's breakpoints, and the stopped line.
void refresh_margin_marks(int position);
// The stopped line marked '>' (the last mark put back), then scrolled.
void mark_current_line(int position);
// Marks the stopped line, scrolling only when it is not visible from the
// source's first visible line `position`: it is then shown three lines
// below the top.
void show_current_line(int position);
// The source's first visible line.
int source_scroll_position();
// Scrolls the source (and with it the margin) to a first visible line.
void scroll_source_to(int position);
// Scrolls the margin to the source's first visible line: a new margin text
// starts at its top, and the keys and the caret scroll the source alone.
void align_margin_with_source();
// The margin text freed.
void free_margin_marks();
