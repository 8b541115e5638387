// The editor's settings in WIN.INI section "Codewell" (CODEWELL's
// application name): the fixed font and the tab stops of the three edit
// controls, and the debug-build switch.
#pragma once

#include "windows.h"

// CODEWELL's application name "Codewell": its window class, the name of its
// menu, icon and accelerators, and its WIN.INI section.
const char* application_name();
// An integer of the section; `fallback` when the key is absent.
int codewell_setting(const char* key, int fallback = 0);
// Writes an integer to the section as decimal text.
void write_codewell_setting(const char* key, int value);

// "FixedFont" non-zero: the system fixed font in the source, the status
// line and the margin; 0: the system font.
void apply_fixed_font_setting();
// "TabStops" n: a tab every n average characters in the source; 0 keeps
// the stops it has.
void apply_tab_stops_setting();
// How many whole lines of the font in use fit into the control.
int visible_line_count(HWND control);
