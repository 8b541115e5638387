// Column widths from the texts a column shows, measured on the window's
// display context. Fitting takes a context for each cell it measures and
// gives it back at once: the common display contexts are few and shared by
// every window, and a long column must not hold one while it reads cells.
#include "list_transfer.h"

#include "native_api.h"

#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t CELL_SIZE = 256;
// Only this many characters of a cell count for its column's width.
constexpr int MEASURED_CHARACTERS = 50;
constexpr int FIT_MARGIN = 5;

int text_width(HWND window, const char* text, int length)
{
    HDC dc = GetDC(window);
    if (!dc)
        return 0;
    int width = LOWORD(GetTextExtent(dc, text, length));
    ReleaseDC(window, dc);
    return width;
}

} // namespace

int16_t fit_column_width(HWND window, const char* table, int16_t column)
{
    if (!window)
        return 0;
    int16_t rows = api_get_row_count(window, table);
    char cell[CELL_SIZE];
    int widest = 0;
    for (int16_t row = 0; row <= rows; ++row) {
        int length = std::min<int>(api_get_value(window, table, cell, row, column), MEASURED_CHARACTERS);
        widest = std::max(widest, text_width(window, cell, length));
    }
    return api_set_column_width(window, table, column, static_cast<int16_t>(widest + FIT_MARGIN));
}

int16_t size_column_to_text(HWND window, const char* table, int16_t column, const char* text)
{
    if (!window || !text || !text[0])
        return 0;
    int width = text_width(window, text, static_cast<int>(std::strlen(text)));
    return api_set_column_width(window, table, column, static_cast<int16_t>(width));
}
