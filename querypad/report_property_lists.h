// What the report property forms share: the font list, one item per report
// font slot ("%d- %s %d " and ",B", ",U", ",I", ",S" for the styles), and
// the alignment list, whose items 1, 2 and 3 are the alignment codes 0
// (left), 2 (centre) and 1 (right). Item n of a font list is font slot n.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <string>

// Empties the list and adds the four font items.
void fill_report_font_list(HWND form, const char* list);
// The alignment list's item of an alignment code (another code: item 1),
// and the code of an item (0 when none is selected).
int16_t alignment_list_item(int code);
int16_t alignment_of_list_item(int16_t item);

// Selects the font and the alignment in their two lists.
void show_style(HWND form, const char* fonts, const char* alignments, int font, int alignment);
// The font chosen (the selected item; 1 when none is) and the alignment
// chosen.
int16_t chosen_font(HWND form, const char* fonts);
int16_t chosen_alignment(HWND form, const char* alignments);
// "%d %d" of what the two lists show.
std::string chosen_style(HWND form, const char* fonts, const char* alignments);
