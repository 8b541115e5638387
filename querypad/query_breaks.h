// The query's sort texts and break rows as the report forms take them over
// from the query window's "resultable": row 3 holds each result column's
// sort text ("ASC", "DESC" or empty) and rows 4 on one row per break, each
// cell the aggregate word of its column ("sum " ...). The sort texts are
// normalised by normalise_sort_texts (select_generator.h): sorted columns
// are the first run of them.
#pragma once

#include "win/types.h"

#include <cstdint>

// The rows of "resultable" that the report forms read.
inline constexpr int16_t RESULT_EXPRESSION_ROW = 1;
inline constexpr int16_t RESULT_HEADER_ROW = 2;
inline constexpr int16_t RESULT_SORT_ROW = 3;
inline constexpr int16_t RESULT_FIRST_BREAK_ROW = 4;

// The sort texts normalised, then every break row r (4 on) of the query's
// "resultable" into row r - 2 of the target's "table", its columns fitted
// to their texts when `fit_columns` is set; then, as sorted columns stand
// leftmost, cell (j + 1, j) for j = 1 to the number of sort texts gets the
// break marker ">> " before the query's cell (j + 3, j). Nothing when a
// window is 0.
void copy_query_breaks(HWND query, HWND target, bool fit_columns);
