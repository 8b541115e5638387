// A "TBSpreadSheet" window on the test parent, and short ways to read it.
#pragma once

#include <znldll.h>

#include "platform/user/controls/controls_fixture.h"
#include "win/gdi.h"

#include <cstring>
#include <string>

namespace grid_tests {

using namespace controls_tests;
using namespace znldll;

constexpr WORD GRID_ID = 7;

inline std::string text_at(HWND grid, int column, int row)
{
    std::string text(static_cast<size_t>(get_cell_text_length(grid, column, row)) + 1, '\0');
    get_cell_text(grid, column, row, text.data(), static_cast<int>(text.size()));
    return text.c_str();
}

// A font of the face, `height` pixels high (characters), bold or not; the
// caller deletes it.
inline HFONT make_font(const char* face, int height, bool is_bold = false)
{
    LOGFONT description{};
    description.lfHeight = static_cast<int16_t>(-height);
    description.lfWeight = is_bold ? 700 : 400;
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&description);
}

inline std::pair<COLORREF, COLORREF> colors_at(HWND grid, int column, int row)
{
    COLORREF background = 0, text = 0;
    get_cell_colors(grid, column, row, &background, &text);
    return {background, text};
}

class GridTest : public ControlTest {
protected:
    void SetUp() override
    {
        // A program's first request for a module adopts the libraries linked
        // into it and runs their init hooks, which register the classes.
        GetModuleHandle(nullptr);
        ControlTest::SetUp();
        grid = make(GRID_CLASS, "", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 10, 10, 360, 260, GRID_ID);
        ASSERT_NE(grid, 0);
    }

    // The client rectangle of a cell, found by hit testing along the
    // client area (so that it follows what the grid shows).
    RECT rect_of(int column, int row)
    {
        RECT client;
        GetClientRect(grid, &client);
        RECT r{-1, -1, -1, -1};
        for (int x = 0; x < client.right; ++x) {
            int c = 0, w = 0;
            cell_at_point(grid, &c, &w, x, 0);
            if (c == column && r.left < 0)
                r.left = static_cast<int16_t>(x);
            if (c == column)
                r.right = static_cast<int16_t>(x + 1);
        }
        for (int y = 0; y < client.bottom; ++y) {
            int c = 0, w = 0;
            cell_at_point(grid, &c, &w, 0, y);
            if (w == row && r.top < 0)
                r.top = static_cast<int16_t>(y);
            if (w == row)
                r.bottom = static_cast<int16_t>(y + 1);
        }
        return r;
    }
    POINT middle_of(int column, int row)
    {
        RECT r = rect_of(column, row);
        return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    }
    void click_cell(int column, int row)
    {
        POINT p = middle_of(column, row);
        click(grid, p.x, p.y);
    }

    HWND grid = 0;
};

} // namespace grid_tests
