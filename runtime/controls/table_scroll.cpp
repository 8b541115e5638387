// Scrolling a table window: vertically by rows, horizontally by columns
// (whose widths give the distances), and the scroll bars that show where.
#include "controls/table_window.h"

#include "win/messages.h"

#include <algorithm>

namespace {

constexpr int PAGE = 8;

// The bar shows when its direction is wanted (the head's word, or the word
// that forces both) and there is something to scroll.
void set_bar(HWND window, int bar, bool is_wanted, int count, int position, BOOL redraw)
{
    if (is_wanted && count > 0) {
        SetScrollRange(window, bar, 1, count, FALSE);
        SetScrollPos(window, bar, position, redraw);
    } else {
        SetScrollRange(window, bar, 0, 0, redraw);
    }
}

// The pixels between the first visible row or column `from` and `to`.
int scroll_distance(const TableColumn* columns, const TableLayout& layout, int bar, int from, int to)
{
    if (bar == SB_VERT)
        return (to - from) * layout.row_height;
    int distance = 0;
    for (int c = std::min(from, to); c < std::max(from, to); ++c)
        distance += columns[c].width;
    return to > from ? distance : -distance;
}

} // namespace

void update_table_scrollbars(HWND window, BOOL redraw)
{
    TableWindow table;
    if (!find_table_window(window, &table))
        return;
    TableProperties style(table);
    if (!style)
        return;
    const ControlStyle& head = style->control;
    set_bar(window, SB_HORZ, head.option_95 || style->scroll_forced, static_cast<int16_t>(style->column_count),
            style->first_visible_column, redraw);
    set_bar(window, SB_VERT, head.option_93 || style->scroll_forced, static_cast<int16_t>(style->row_count),
            style->first_visible_row, redraw);
}

void scroll_table(const TableWindow& table, int bar, WORD code, int thumb)
{
    TableProperties style(table);
    if (!style)
        return;
    bool is_vertical = bar == SB_VERT;
    int count = static_cast<int16_t>(is_vertical ? style->row_count : style->column_count);
    int first = is_vertical ? style->first_visible_row : style->first_visible_column;
    int wanted = first;
    switch (code) {
    case SB_LINEUP: wanted -= 1; break;
    case SB_LINEDOWN: wanted += 1; break;
    case SB_PAGEUP: wanted -= PAGE; break;
    case SB_PAGEDOWN: wanted += PAGE; break;
    case SB_TOP: wanted = 1; break;
    case SB_BOTTOM: wanted = count; break;
    case SB_THUMBPOSITION: wanted = thumb; break;
    default: return;
    }
    if (count <= 0)
        return;
    wanted = std::clamp(wanted, 1, count);
    if (wanted == first)
        return;
    TableLayout layout = table_layout(table.window, *style);
    int distance = scroll_distance(style.columns(), layout, bar, first, wanted);
    if (is_vertical)
        style->first_visible_row = static_cast<WORD>(wanted);
    else
        style->first_visible_column = static_cast<WORD>(wanted);
    RECT area = layout.client;
    if (is_vertical)
        area.top = layout.title_height;
    else
        area.left = layout.number_width;
    ScrollWindow(table.window, is_vertical ? 0 : -distance, is_vertical ? -distance : 0, &area, &area);
    SetScrollPos(table.window, bar, wanted, TRUE);
    UpdateWindow(table.window);
}
