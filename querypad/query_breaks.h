// The query's sort texts and break rows as the report forms take them over
// from the query window's "resultable": row 3 holds each result column's
// sort text ("ASC", "DESC" or empty) and rows 4 on one row per break, each
// cell the aggregate word of its column ("sum " ...).
#pragma once

#include "result_grid.h"

#include "win/types.h"

// Keeps the first unbroken run of sort texts of row 3, scanning from the
// left, and empties every cell from the start of a second run to the last
// column: the sorted columns are that run. Nothing for window 0.
void normalise_sort_texts(HWND query);

// The number of non-empty sort texts of row 3: once they are normalised,
// the number of sorted columns.
int16_t count_sort_texts(HWND query);

// The sort texts normalised, then every break row r (4 on) of the query's
// "resultable" into row r - 2 of the target's "table", its columns fitted
// to their texts when `fit_columns` is set; then, as sorted columns stand
// leftmost, cell (j + 1, j) for j = 1 to the number of sort texts gets the
// break marker ">> " before the query's cell (j + 3, j). Nothing when a
// window is 0.
void copy_query_breaks(HWND query, HWND target, bool fit_columns);
