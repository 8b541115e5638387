// Searching the source: Find Next and Find Prior on the last search text or
// the selected one, the search that wraps to the start, and replacing.
// Matches never span lines; a line is searched whole, however long.
#pragma once

#include "windows.h"

// The next (forward) or previous occurrence of the search text, selected;
// true when found. With no Find or Replace box open, a selection becomes
// the search text (at most 35 of its characters) and a miss is told in a
// box; a search text that is empty finds nothing and tells nothing.
bool find_text(bool forward);
// find_text forward, then once more from the start of the text; true when
// found. After a miss the selection is as it was before.
bool find_with_wrap();
// The selected text (at most 35 characters) when it is the search text,
// exactly or, with the case switch off, ignoring case.
bool is_search_text_selected();
// Replaces the selection by the replacement text; false, with the selection
// kept, when the text would then no longer fit in the source, where the
// edit control would cut the replacement.
bool replace_selection();
// Replaces every occurrence from the selection on to the end of the text,
// without wrapping; the count. `is_complete` is false when a replacement
// did not fit: it stays selected, unreplaced, and the rest is left.
int replace_all(bool* is_complete);
