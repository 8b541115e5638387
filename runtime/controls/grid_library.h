// The spreadsheet grid's functions as the runtime imports them from ZNLDLL,
// one entry per ordinal. Every call of the grid wrappers goes through
// `grid_library`, which holds ZNLDLL's own functions; a test may put
// recording functions in their place to see what reaches the grid.
#pragma once

#include "znldll_grid.h"

#include "win/types.h"

//   X(entry, ordinal, ZNLDLL's function)
#define FOR_EACH_GRID_IMPORT(X)                        \
    X(set_cell_font, 2715, znldll::set_cell_font)      \
    X(set_block_font, 2716, znldll::set_block_font)    \
    X(set_cell_colors, 2721, znldll::set_cell_colors)  \
    X(set_block_colors, 2722, znldll::set_block_colors) \
    X(get_cell_colors, 2723, znldll::get_cell_colors)  \
    X(set_row_height, 2800, znldll::set_row_height)    \
    X(get_row_height, 2801, znldll::get_row_height)    \
    X(insert_row, 2804, znldll::insert_row)            \
    X(delete_row, 2805, znldll::delete_row)            \
    X(set_column_width, 2900, znldll::set_column_width) \
    X(get_column_width, 2901, znldll::get_column_width) \
    X(delete_column, 2904, znldll::delete_column)      \
    X(insert_column, 2905, znldll::insert_column)      \
    X(set_cell_text, 3001, znldll::set_cell_text)      \
    X(set_block_text, 3002, znldll::set_block_text)    \
    X(get_cell_text, 3003, znldll::get_cell_text)      \
    X(get_cell_text_length, 3004, znldll::get_cell_text_length) \
    X(get_current_cell, 3116, znldll::get_current_cell) \
    X(set_current_cell, 3117, znldll::set_current_cell) \
    X(set_column_count, 3118, znldll::set_column_count) \
    X(get_column_count, 3119, znldll::get_column_count) \
    X(set_row_count, 3120, znldll::set_row_count)      \
    X(get_row_count, 3121, znldll::get_row_count)      \
    X(get_selected_block, 3126, znldll::get_selected_block) \
    X(select_block, 3127, znldll::select_block)        \
    X(set_grid_colors, 3132, znldll::set_grid_colors)  \
    X(save_grid_data, 3301, znldll::save_grid_data)    \
    X(load_grid_data, 3303, znldll::load_grid_data)    \
    X(set_grid_option, 3511, znldll::set_grid_option)  \
    X(get_grid_option, 3512, znldll::get_grid_option)  \
    X(pixels_to_width, 3701, znldll::pixels_to_width)  \
    X(pixels_to_height, 3702, znldll::pixels_to_height) \
    X(width_to_pixels, 3703, znldll::width_to_pixels)  \
    X(height_to_pixels, 3704, znldll::height_to_pixels) \
    X(cell_at_point, 3707, znldll::cell_at_point)      \
    X(clear_cells, 3810, znldll::clear_cells)          \
    X(redraw_block, 3811, znldll::redraw_block)

struct GridLibrary {
#define X(entry, ordinal, function) decltype(&function) entry;
    FOR_EACH_GRID_IMPORT(X)
#undef X
};

// The functions the wrappers call; ZNLDLL's at start.
extern GridLibrary grid_library;
// ZNLDLL's own functions, to put back what a test replaced.
extern const GridLibrary znldll_grid_library;
