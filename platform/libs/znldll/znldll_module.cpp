// ZNLDLL's module definition: its exports by ordinal, and the init hook
// that registers its window classes as global classes (the grid, and
// superclasses of the layer's controls) before the program's WinMain runs. This file must be part of every program that uses the
// library, which the library being a shared object makes sure of.
#include "znldll.h"

#include "znldll_classes.h"

#include "win/modules.h"

namespace znldll {

namespace {

BOOL init_znldll(HINSTANCE instance) noexcept
{
    register_picture_edit_class(instance);
    register_option_list_class(instance);
    register_grid_class(instance);
    return TRUE;
}

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(53, release_task_resources),
    ZENDREL_EXPORT(806, text_to_integer),
    ZENDREL_EXPORT(808, integer_to_text),
    ZENDREL_EXPORT(809, text_to_real),
    ZENDREL_EXPORT(2001, is_valid_date),
    ZENDREL_EXPORT(2051, text_to_time),
    ZENDREL_EXPORT(2054, time_to_text),
    ZENDREL_EXPORT(2171, template_display_text),
    ZENDREL_EXPORT(2715, set_cell_font),
    ZENDREL_EXPORT(2716, set_block_font),
    ZENDREL_EXPORT(2721, set_cell_colors),
    ZENDREL_EXPORT(2722, set_block_colors),
    ZENDREL_EXPORT(2723, get_cell_colors),
    ZENDREL_EXPORT(2800, set_row_height),
    ZENDREL_EXPORT(2801, get_row_height),
    ZENDREL_EXPORT(2804, insert_row),
    ZENDREL_EXPORT(2805, delete_row),
    ZENDREL_EXPORT(2900, set_column_width),
    ZENDREL_EXPORT(2901, get_column_width),
    ZENDREL_EXPORT(2904, delete_column),
    ZENDREL_EXPORT(2905, insert_column),
    ZENDREL_EXPORT(3001, set_cell_text),
    ZENDREL_EXPORT(3002, set_block_text),
    ZENDREL_EXPORT(3003, get_cell_text),
    ZENDREL_EXPORT(3004, get_cell_text_length),
    ZENDREL_EXPORT(3116, get_current_cell),
    ZENDREL_EXPORT(3117, set_current_cell),
    ZENDREL_EXPORT(3118, set_column_count),
    ZENDREL_EXPORT(3119, get_column_count),
    ZENDREL_EXPORT(3120, set_row_count),
    ZENDREL_EXPORT(3121, get_row_count),
    ZENDREL_EXPORT(3126, get_selected_block),
    ZENDREL_EXPORT(3127, select_block),
    ZENDREL_EXPORT(3132, set_grid_colors),
    ZENDREL_EXPORT(3301, save_grid_data),
    ZENDREL_EXPORT(3303, load_grid_data),
    ZENDREL_EXPORT(3511, set_grid_option),
    ZENDREL_EXPORT(3512, get_grid_option),
    ZENDREL_EXPORT(3701, pixels_to_width),
    ZENDREL_EXPORT(3702, pixels_to_height),
    ZENDREL_EXPORT(3703, width_to_pixels),
    ZENDREL_EXPORT(3704, height_to_pixels),
    ZENDREL_EXPORT(3707, cell_at_point),
    ZENDREL_EXPORT(3808, get_cell_number),
    ZENDREL_EXPORT(3810, clear_cells),
    ZENDREL_EXPORT(3811, redraw_block),
    ZENDREL_EXPORT(4351, template_value_text),
};

ZENDREL_MODULE("ZNLDLL", s_exports, init_znldll, nullptr);

} // namespace

BOOL register_superclass(HINSTANCE instance, LPCSTR base_class, LPCSTR class_name, WNDPROC proc, int extra_bytes,
                         WNDCLASS* base)
{
    if (!GetClassInfo(0, base_class, base))
        return FALSE;
    WNDCLASS wc = *base;
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra += extra_bytes;
    wc.hInstance = instance;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = class_name;
    return RegisterClass(&wc) != 0;
}

} // namespace znldll
