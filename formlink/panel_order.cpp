// The panel order: the design's table windows with each link's source
// before its destinations, which the form definition lists its panels in.
// Roots come in table order, each followed depth first by its to-one
// destinations before its to-many ones, at every level.
#include "designer_parts.h"

#include <algorithm>

namespace {

HWND s_tables[MAX_TABLE_WINDOWS];
HWND s_order[MAX_TABLE_WINDOWS];
int s_table_count = 0;
int s_order_count = 0;

bool is_ordered(HWND window) { return std::find(s_order, s_order + s_order_count, window) != s_order + s_order_count; }

void append(HWND window)
{
    if (s_order_count < MAX_TABLE_WINDOWS)
        s_order[s_order_count++] = window;
}

void visit(HWND from);

// The destinations of `from` whose relation passes the test, in table order.
template <typename RelationTest>
void visit_destinations(HWND from, RelationTest passes)
{
    for (int i = 0; i < s_table_count; ++i) {
        HWND to = s_tables[i];
        // A window is placed once: every window has at most one source.
        if (join_exists(from, to) && passes(join_relation(from, to)) && !is_ordered(to)) {
            append(to);
            visit(to);
        }
    }
}

void visit(HWND from)
{
    visit_destinations(from, [](int relation) { return relation == TO_ONE; });
    visit_destinations(from, [](int relation) { return relation > TO_ONE; });
}

// The first root from the place after `previous` on (from the start when
// `previous` is not in the table), -1 when there is none.
int next_root(int previous)
{
    for (int i = previous + 1; i < s_table_count; ++i)
        if (is_root_window(s_tables[i]) && !is_ordered(s_tables[i]))
            return i;
    return -1;
}

} // namespace

void order_panels()
{
    std::fill(std::begin(s_tables), std::end(s_tables), HWND{0});
    std::fill(std::begin(s_order), std::end(s_order), HWND{0});
    s_table_count = std::min(table_window_rows(), MAX_TABLE_WINDOWS);
    for (int row = 1; row <= s_table_count; ++row)
        s_tables[row - 1] = table_window_of_row(row);
    s_order_count = 0;
    for (int root = next_root(-1); root >= 0 && s_order_count < s_table_count; root = next_root(root)) {
        append(s_tables[root]);
        visit(s_tables[root]);
    }
    // A window that no root reaches (a definition read back with a link of
    // relation 0, or with links in a circle) still takes its place, after
    // the others in table order: the form definition lists its panels in
    // this order and would leave it out.
    for (int i = 0; i < s_table_count && s_order_count < s_table_count; ++i) {
        if (!is_ordered(s_tables[i])) {
            append(s_tables[i]);
            visit(s_tables[i]);
        }
    }
}

const HWND* panel_order(int* count)
{
    *count = s_order_count;
    return s_order;
}
