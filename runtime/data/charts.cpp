// Drawing a chart of a Table's or an Extended Table's cells through the
// chart server, and the paste of the finished chart into a picture object.
//
// Both sources share every step but the reading of cells: a Table's rows
// are lines of its text and its cells TAB fields (legend cells and titles
// through the table store); an Extended Table's cells come from its grid
// window through ZNLDLL's ordinals 3808 (a number) and 3003 (a text), row 0
// of a legend being the grid's header row.
//
// Every block handed to the server (values, label and legend texts, point
// sizes) is shareable, as blocks handed to another library are; all are
// freed before the chart's result is returned.
#include "data/data_access.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/modules.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT shared_block_flags = GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE;
constexpr int chart_cell_size = 256;
constexpr int grid_header_row = 32769;
constexpr int grid_number_ordinal = 3808;
constexpr int grid_text_ordinal = 3003;
// The point size of each value of a Table's point chart.
constexpr double table_point_size = 5.0;
constexpr WORD pie_percent_flags = 0x1800;
constexpr WORD pie_labels_from_legend_flag = 0x0001;
constexpr WORD point_chart_options = 8;

// Where the cells of a chart come from.
struct ChartCells {
    HWND form_window;
    int index;
    // A Table: its text and row index, locked for the chart.
    const char* text = nullptr;
    HGLOBAL row_index = 0;
    char separator = '\t';
    // An Extended Table: its grid window and ZNLDLL's cell readers.
    HWND grid = 0;
    BOOL(WINAPI* grid_number)(HWND, int, int, double*) = nullptr;
    int(WINAPI* grid_text)(HWND, int, int, LPSTR, int) = nullptr;
};

// The text of a body cell into the buffer of chart_cell_size bytes.
void read_cell_text(const ChartCells& cells, int column, int row, char* buffer)
{
    buffer[0] = '\0';
    if (cells.grid) {
        cells.grid_text(cells.grid, column, row, buffer, chart_cell_size);
        return;
    }
    get_tab_field(column - 1, find_text_line(row, cells.text, cells.row_index), buffer, chart_cell_size,
                  cells.separator);
}

// The text of a legend cell: row 0 is the column titles.
void read_legend_text(const ChartCells& cells, int column, int row, char* buffer)
{
    buffer[0] = '\0';
    if (cells.grid) {
        cells.grid_text(cells.grid, column, row == 0 ? grid_header_row : row, buffer, chart_cell_size);
        return;
    }
    get_table_cell_text(cells.form_window, cells.index, MAKELONG(row, column), buffer, chart_cell_size);
}

double read_value(const ChartCells& cells, int column, int row)
{
    if (cells.grid) {
        double value = 0.0;
        cells.grid_number(cells.grid, column, row, &value);
        return value;
    }
    // A cell's decimal number as Val reads it: "inf", "nan" or "0x10" are
    // no numbers of a table and count as 0, as other texts do.
    char text[chart_cell_size];
    read_cell_text(cells, column, row, text);
    return text_to_real(text);
}

// Texts handed to the server: one shareable block of count cells, locked
// while the chart is drawn, and the pointers to each.
struct ChartTexts {
    HGLOBAL block = 0;
    std::vector<LPCSTR> pointers;

    bool make(int count)
    {
        block = GlobalAlloc(shared_block_flags, static_cast<DWORD>(count) * chart_cell_size);
        char* texts = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
        if (!texts)
            return false;
        for (int i = 0; i < count; ++i)
            pointers.push_back(texts + i * chart_cell_size);
        return true;
    }
    char* cell(int i) { return const_cast<char*>(pointers[i]); }
    int count() const { return static_cast<int>(pointers.size()); }
    ~ChartTexts()
    {
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
};

// A shareable block of count doubles, each from `value_of`; 0 when memory
// is short.
template <typename ValueOf>
HGLOBAL make_doubles(size_t count, ValueOf value_of)
{
    HGLOBAL block = GlobalAlloc(shared_block_flags, static_cast<DWORD>(count * sizeof(double)));
    double* values = block ? static_cast<double*>(GlobalLock(block)) : nullptr;
    if (!values) {
        GlobalFree(block);
        return 0;
    }
    for (size_t i = 0; i < count; ++i)
        values[i] = value_of(i);
    GlobalUnlock(block);
    return block;
}

struct FreeOnExit {
    HGLOBAL block;
    ~FreeOnExit()
    {
        if (block)
            GlobalFree(block);
    }
};

bool is_pie(WORD kind) { return LOBYTE(kind) == gswdll::AG_KIND_PIE || LOBYTE(kind) == gswdll::AG_KIND_EXPLODED_PIE; }

// What the labels and legend texts ask for, after the pies' rules.
struct LabelPlan {
    int label_column = 0;        // row labels from this column
    int label_row = -1;          // pies: labels from the cells of this row
    int legend_row = -1;         // legends from the cells of this row
    bool is_percent = false;
    bool labels_from_legend = false;
};

// False when the labels text does not fit the kind. For the pies, labels
// taken over from the legend name a row, whose cells (one per column)
// give the labels.
bool plan_labels(const ChartRequest& request, LabelPlan* plan)
{
    std::string labels = request.labels ? request.labels : "";
    std::string legend = request.legend ? request.legend : "";
    if (!legend.empty())
        plan->legend_row = std::atoi(legend.c_str());
    if (labels == "%") {
        if (!is_pie(request.kind))
            return false;
        plan->is_percent = true;
        if (!legend.empty())
            plan->label_row = plan->legend_row;
        return true;
    }
    if (labels.empty()) {
        if (is_pie(request.kind) && !legend.empty()) {
            plan->labels_from_legend = true;
            plan->label_row = plan->legend_row;
        }
        return true;
    }
    if (labels == "0")
        return true;
    plan->label_column = chart_column_of(labels.c_str());
    return plan->label_column != 0;
}

// The steps after the texts are read: open the chart window, hand over the
// data, draw, copy to the clipboard, paste, and close. 1 when pasted.
int show_chart(const ChartRequest& request, const ChartCells& cells, const ChartRange& range, const LabelPlan& plan,
               HGLOBAL values, ChartTexts& labels, ChartTexts& legend)
{
    const GraphicsServerLink& server = graphics_server_link();
    int rows = range.last_row - range.first_row + 1;
    int columns = range.last_column - range.first_column + 1;
    WORD kind = LOBYTE(request.kind);
    HWND window = server.GSOpenWin(0.25, 0.06, 0.5, 0.4, 1000.0, 128, 4, "");
    bool has_labels = labels.count() > 0;
    if (has_labels && !plan.is_percent && !plan.labels_from_legend)
        server.AGLabels(labels.count(), labels.pointers.data());
    if (is_pie(kind)) {
        if (has_labels && plan.legend_row >= 0)
            server.AGLegend(labels.count(), labels.pointers.data());
    } else if (plan.legend_row >= 0) {
        server.AGLegend(legend.count(), legend.pointers.data());
    }
    server.AGAmp(rows, columns, values);
    if (!cells.grid && kind == 9) {
        size_t count = static_cast<size_t>(rows) * columns;
        FreeOnExit sizes{make_doubles(count, [](size_t) { return table_point_size; })};
        if (sizes.block)
            server.AGDist(rows, sizes.block);
    }
    WORD flags = chart_style_flags(request.kind);
    if (is_pie(kind) && plan.is_percent)
        flags |= pie_percent_flags;
    if (is_pie(kind) && plan.labels_from_legend)
        flags |= pie_labels_from_legend_flag;
    WORD options = (kind == 9 || kind == 11) ? point_chart_options : 0;
    int result = 0;
    if (server.AGShow(kind, flags, options) != gswdll::GS_FAILED &&
        server.GSClipWrite(0.0, 0.0, 1.0, 1.0, gswdll::GS_CLIP_BITMAP, gswdll::GS_CLIP_REPLACE) != gswdll::GS_FAILED &&
        paste_into_named_object(request.form_window, request.picture)) {
        if (OpenClipboard(request.form_window)) {
            EmptyClipboard();
            CloseClipboard();
        }
        result = 1;
    }
    server.AGReset();
    if (window)
        server.GSCloseWin(window);
    return result;
}

// The steps that both sources share (see the file's head).
int chart_from_cells(const ChartRequest& request, const ChartCells& cells)
{
    LabelPlan plan;
    ChartRange range;
    if (!plan_labels(request, &plan) || !parse_chart_range(request.range, &range))
        return 0;
    int rows = range.last_row - range.first_row + 1;
    int columns = range.last_column - range.first_column + 1;
    FreeOnExit values{make_doubles(static_cast<size_t>(rows) * columns, [&](size_t i) {
        return read_value(cells, range.first_column + static_cast<int>(i % columns),
                          range.first_row + static_cast<int>(i / columns));
    })};
    if (!values.block)
        return 0;
    ChartTexts labels;
    if (plan.label_column) {
        if (!labels.make(rows))
            return 0;
        for (int r = 0; r < rows; ++r)
            read_cell_text(cells, plan.label_column, range.first_row + r, labels.cell(r));
    } else if (plan.label_row >= 0) {
        if (!labels.make(columns))
            return 0;
        for (int c = 0; c < columns; ++c)
            read_legend_text(cells, range.first_column + c, plan.label_row, labels.cell(c));
    }
    ChartTexts legend;
    if (plan.legend_row >= 0) {
        if (!legend.make(columns))
            return 0;
        for (int c = 0; c < columns; ++c)
            read_legend_text(cells, range.first_column + c, plan.legend_row, legend.cell(c));
    }
    return show_chart(request, cells, range, plan, values.block, labels, legend);
}

} // namespace

int chart_from_table(const ChartRequest& request, int index)
{
    FormObject object;
    if (!copy_form_object(request.form_window, index, &object) || !object.data)
        return 0;
    LockedBlock<char> text(object.data);
    if (!text.get() || !std::memchr(text.get(), '\0', text.size()))
        return 0;  // no content, or a damaged one without its NUL
    ChartCells cells{request.form_window, index};
    cells.text = text.get();
    cells.row_index = object.auxiliary;
    cells.separator = table_cell_separator(object);
    return chart_from_cells(request, cells);
}

int chart_from_grid(const ChartRequest& request, int index)
{
    FormObject object;
    if (!copy_form_object(request.form_window, index, &object) || !object.control)
        return 0;
    HMODULE library = GetModuleHandle("ZNLDLL");
    ChartCells cells{request.form_window, index};
    cells.grid = object.control;
    if (library) {
        cells.grid_number = proc_cast<decltype(cells.grid_number)>(
            GetProcAddress(library, MAKEINTRESOURCE(grid_number_ordinal)));
        cells.grid_text = proc_cast<decltype(cells.grid_text)>(
            GetProcAddress(library, MAKEINTRESOURCE(grid_text_ordinal)));
    }
    if (!cells.grid_number || !cells.grid_text)
        return 0;
    return chart_from_cells(request, cells);
}

int draw_chart(const ChartRequest& request)
{
    if (!load_graphics_server(GetWindowWord(request.form_window, GWW_HINSTANCE)))
        return 0;
    WORD kind = 0;
    int index = find_object_by_name(request.form_window, request.source, &kind, nullptr);
    if (index < 0)
        return 0;
    if (kind == static_cast<WORD>(ObjectKind::Table))
        return chart_from_table(request, index);
    if (kind == static_cast<WORD>(ObjectKind::ExtendedTable))
        return chart_from_grid(request, index);
    return 0;
}
