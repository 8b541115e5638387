// Table objects shown by their table windows on real form windows of the
// headless display: tables built with their creation style, changed before
// or after the form opens, and the pixels of a table window read in its
// client coordinates. The geometry of a table with the creation style at
// 96 dpi: rows 17 pixels high (13 points), the row-number column 40 pixels
// wide, data columns 80.
#pragma once

#include "controls/table_store.h"
#include "gdi/surface_png.h"
#include "support/temp_dir.h"
#include "controls/table_window.h"
#include "runtime/shell/form_events_fixture.h"

#include "object_styles.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline constexpr int ROW = 17;
inline constexpr int NUMBERS = 40;
inline constexpr int COLUMN = 80;

inline constexpr COLORREF BLACK = RGB(0, 0, 0);
inline constexpr COLORREF WHITE = RGB(255, 255, 255);
inline constexpr COLORREF GRID = RGB(128, 128, 128);
inline COLORREF button_face() { return GetSysColor(COLOR_BTNFACE); }

inline RECT rect_of(int left, int top, int right, int bottom)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}

class TableWindowTest : public FormEventsTest {
protected:
    // A Table named `name` at the rectangle of the form's client area with
    // its creation style; `content`, when given, becomes its content (the
    // row count follows it). `title` gives it a SETTITLE action.
    int table(const char* name, RECT rect, const std::string& content = {}, WORD mask = 0,
              const char* title = nullptr, HGLOBAL* record = nullptr)
    {
        HGLOBAL* target = record ? record : &m_record;
        int index = add(ObjectKind::Table, name, mask, rect, title, target);
        EXPECT_TRUE(init_table_style(*target, index));
        // As a designer gives it: the window colour behind an 8-point font.
        edit_style(index, [](TableStyle& s, TableColumn*) {
            s.control.head.fill_color = SYSTEM_COLOR;
            s.control.head.font.lfHeight = -160;
            std::strcpy(s.control.head.font.lfFaceName, "MS Sans Serif");
        }, *target);
        if (!content.empty())
            table_set_content(*target, index, text_block(content), TABLE_TAKE);
        return index;
    }
    void edit_style(int index, const std::function<void(TableStyle&, TableColumn*)>& edit, HGLOBAL record = 0)
    {
        LockedBlock<TableStyle> style(object_at(record ? record : m_record, index).style);
        edit(*style, reinterpret_cast<TableColumn*>(style.get() + 1));
    }
    TableStyle style_of(int index, HGLOBAL record = 0)
    {
        LockedBlock<const TableStyle> style(object_at(record ? record : m_record, index).style);
        return *style;
    }
    int column_width(int index, int column)
    {
        LockedBlock<const TableStyle> style(object_at(m_record, index).style);
        return reinterpret_cast<const TableColumn*>(style.get() + 1)[column].width;
    }
    void set_flags(int index, WORD flags)
    {
        FormObject o = object(index);
        o.flags = flags;
        set_object(m_record, index, o);
    }
    HWND window_of(int index, HGLOBAL record = 0) { return object_at(record ? record : m_record, index).control; }

    // A point of a table window's client area on the screen, and in the
    // form window's client area.
    static POINT on_screen(HWND table, int x, int y)
    {
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(table, &p);
        return p;
    }
    POINT in_form(HWND table, int x, int y)
    {
        POINT p = on_screen(table, x, y);
        ScreenToClient(m_form, &p);
        return p;
    }

    // Pixels of a table window's client area, from a capture of its form
    // window taken now.
    void capture()
    {
        m_pixels.clear();
        ASSERT_TRUE(platform::capture_window_pixels(m_form, &m_pixels, &m_width, &m_height));
        GetWindowRect(m_form, &m_form_rect);
    }
    COLORREF pixel(HWND table, int x, int y) const
    {
        POINT p = on_screen(table, x, y);
        int fx = p.x - m_form_rect.left;
        int fy = p.y - m_form_rect.top;
        if (fx < 0 || fy < 0 || fx >= m_width || fy >= m_height)
            return CLR_INVALID;
        uint32_t v = m_pixels[static_cast<size_t>(fy) * m_width + fx];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // How many pixels of the colour lie in the rectangle of the client area.
    int count(HWND table, COLORREF color, RECT r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += pixel(table, x, y) == color;
        return n;
    }
    // The bounding box of the pixels of a colour inside the rectangle; empty
    // when there are none.
    RECT bounds(HWND table, COLORREF color, RECT r) const
    {
        RECT found{};
        bool any = false;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (pixel(table, x, y) != color)
                    continue;
                if (!any)
                    SetRect(&found, x, y, x + 1, y + 1);
                found.left = std::min<int>(found.left, x);
                found.right = std::max<int>(found.right, x + 1);
                found.top = std::min<int>(found.top, y);
                found.bottom = std::max<int>(found.bottom, y + 1);
                any = true;
            }
        return found;
    }
    void repaint(HWND table)
    {
        InvalidateRect(table, nullptr, TRUE);
        UpdateWindow(table);
        capture();
    }

    // Compares the table window, frame and scroll bars included, with the
    // reference image screenshots/<name>.png (read back with netpbm's
    // pngtopnm). With ZENDREL_UPDATE_SCREENSHOTS set the image is written
    // anew instead.
    void expect_reference_image(HWND table, const std::string& name)
    {
        capture();
        RECT r;
        GetWindowRect(table, &r);
        int width = r.right - r.left;
        int height = r.bottom - r.top;
        std::vector<uint32_t> shown;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shown.push_back(m_pixels[static_cast<size_t>(r.top - m_form_rect.top + y) * m_width +
                                         (r.left - m_form_rect.left + x)]);
        std::string reference = std::string(ZENDREL_SOURCE_DIR) + "/tests/runtime/controls/screenshots/" + name + ".png";
        if (std::getenv("ZENDREL_UPDATE_SCREENSHOTS")) {
            platform::Surface surface{shown.data(), width, height, width};
            EXPECT_TRUE(platform::write_surface_png(surface, reference.c_str()));
            return;
        }
        testing_support::TempDir dir;
        std::string ppm = dir.file("reference.ppm");
        ASSERT_EQ(std::system(("pngtopnm '" + reference + "' > '" + ppm + "' 2>/dev/null").c_str()), 0) << reference;
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        int w = 0;
        int h = 0;
        int max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        ASSERT_EQ(magic, "P6");
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        int differing = 0;
        for (uint32_t pixel : shown) {
            unsigned char rgb[3];
            in.read(reinterpret_cast<char*>(rgb), 3);
            differing += pixel != ((uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]);
        }
        EXPECT_EQ(differing, 0) << "pixels differ from " << reference;
    }

    // The rectangle of data cell (row, column) while the first row and
    // column are visible, with the title row and row numbers shown.
    static RECT cell(int row, int column)
    {
        RECT r;
        SetRect(&r, NUMBERS + (column - 1) * COLUMN, row * ROW, NUMBERS + column * COLUMN, (row + 1) * ROW);
        return r;
    }

    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    RECT m_form_rect{};
};
