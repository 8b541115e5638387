// Driving FORMLINK's designer through the form driver: its start with the
// logon form answered, double clicks on list items, commands posted as
// their menu items' events, and what lists and boxes show.
#pragma once

#include "designer.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "user/message_box_answers.h"

#include "display/display_control.h"
#include "win/controls.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace formlink_testing {

using testing_support::ConnectTexts;
using testing_support::DriverStart;
using testing_support::FormDriver;

inline DriverStart designer_start()
{
    DriverStart start;
    start.build = RuntimeBuild{"FORMLINK", 0};
    start.command_line = testing_support::dos_path_of(PROGRAM_DIRECTORY "/FORMLINK.ZNR");
    start.program_start = start_formlink_designer;
    return start;
}

// Queues the logon form's answer: the non-empty texts typed, then OK.
inline FormDriver& answer_logon(FormDriver& driver, const ConnectTexts& texts)
{
    const std::pair<const char*, const std::string*> fields[] = {
        {"ID_LOGON_SERVERNAME", &texts.server},
        {"ID_LOGON_USERNAME", &texts.user},
        {"ID_LOGON_PASSWORD", &texts.password},
        {"ID_LOGON_DATABASE", &texts.database},
    };
    for (const auto& [field, text] : fields)
        if (!text->empty())
            driver.type("logon", field, *text);
    return driver.click("logon", "ID_OK");
}

inline HWND control_of(HWND form, const char* name)
{
    return form ? static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(form, name))) : 0;
}

// Double-clicks a list's item (from 0), scrolled into view first.
inline FormDriver& double_click_item(FormDriver& driver, const std::string& form, const char* list, int item)
{
    return driver.then(
        [&driver, form, list, item] {
            HWND control = control_of(driver.form(form), list);
            SendMessage(control, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0);
            RECT r{};
            SendMessage(control, LB_GETITEMRECT, static_cast<WPARAM>(item), pointer_to_lparam(&r));
            POINT p{static_cast<int16_t>(r.left + 4), static_cast<int16_t>((r.top + r.bottom) / 2)};
            ClientToScreen(control, &p);
            platform::inject_mouse_move(p.x, p.y);
            for (int click = 0; click < 2; ++click) {
                platform::inject_mouse_button(platform::MouseButton::Left, true);
                platform::inject_mouse_button(platform::MouseButton::Left, false);
            }
        },
        [&driver, form, list] { return control_of(driver.form(form), list) != 0; });
}

// The point of a list control's item (from 0), on the screen.
inline POINT item_point(HWND list, int index)
{
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), pointer_to_lparam(&r));
    POINT p{static_cast<int16_t>(r.left + 6), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(list, &p);
    return p;
}

inline HWND field_list(HWND window) { return control_of(window, "ID_LIST"); }

// A double click on field `item` (from 1) of a table window, as the mouse
// does: it marks or unmarks the field as a key.
inline FormDriver& double_click_field(FormDriver& driver, HWND window, int item)
{
    return driver.then([=] {
        POINT p = item_point(field_list(window), item - 1);
        platform::inject_mouse_move(p.x, p.y);
        for (int click = 0; click < 2; ++click) {
            platform::inject_mouse_button(platform::MouseButton::Left, true);
            platform::inject_mouse_button(platform::MouseButton::Left, false);
        }
    });
}

// Drags field `from_item` (from 1) of one table window onto field
// `to_item` of another, as the mouse does.
inline FormDriver& drag_field(FormDriver& driver, HWND from, int from_item, HWND to, int to_item)
{
    driver.then([=] {
        POINT p = item_point(field_list(from), from_item - 1);
        platform::inject_mouse_move(p.x, p.y);
        platform::inject_mouse_button(platform::MouseButton::Left, true);
    });
    constexpr int moves = 6;
    for (int i = 1; i <= moves; ++i) {
        driver.then([=] {
            POINT a = item_point(field_list(from), from_item - 1), b = item_point(field_list(to), to_item - 1);
            platform::inject_mouse_move(a.x + (b.x - a.x) * i / moves, a.y + (b.y - a.y) * i / moves);
        });
    }
    return driver.then([] { platform::inject_mouse_button(platform::MouseButton::Left, false); });
}

// A command of the main form, run as its menu item's click.
inline FormDriver& command(FormDriver& driver, const char* item)
{
    return driver.then([&driver, item] { api_post_object_event(driver.form("formlink"), item, 1, 1); });
}

inline std::vector<std::string> list_items(HWND list)
{
    std::vector<std::string> items;
    LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(text));
        items.push_back(text);
    }
    return items;
}

// The first cell of each row the tool prints.
inline std::vector<std::string> first_cells(const std::string& rows)
{
    std::vector<std::string> cells;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            cells.push_back(line.substr(0, line.find('\t')));
    }
    return cells;
}

// The texts of the boxes shown since the count was `from`.
inline std::vector<std::string> boxes_since(size_t from)
{
    std::vector<std::string> texts;
    const auto& shown = platform::shown_message_boxes();
    for (size_t i = from; i < shown.size(); ++i)
        texts.push_back(shown[i].text);
    return texts;
}

// A window's place in its parent's client coordinates.
inline POINT place_of(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    POINT p{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top)};
    ScreenToClient(GetParent(window), &p);
    return p;
}

// A window's rectangle in the design area's client coordinates.
inline RECT client_rect_of(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    POINT top_left{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top)};
    POINT bottom_right{static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
    ScreenToClient(designer().design_area, &top_left);
    ScreenToClient(designer().design_area, &bottom_right);
    return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

constexpr uint32_t BLACK = 0x000000;

// The design area's client pixels, read from the main form's capture.
struct AreaPixels {
    std::vector<uint32_t> pixels;
    int width = 0;
    POINT origin{};
    // A point outside the capture reads as no colour at all.
    uint32_t at(int x, int y) const
    {
        size_t index = static_cast<size_t>((origin.y + y) * width + origin.x + x);
        return origin.x + x >= 0 && x + origin.x < width && origin.y + y >= 0 && index < pixels.size()
                   ? pixels[index]
                   : 0xFFFFFFFF;
    }
};

inline AreaPixels capture_design_area(HWND main)
{
    AreaPixels area;
    int height = 0;
    EXPECT_TRUE(platform::capture_window_pixels(main, &area.pixels, &area.width, &height));
    RECT frame{};
    GetWindowRect(main, &frame);
    POINT origin{0, 0};
    ClientToScreen(designer().design_area, &origin);
    area.origin = POINT{static_cast<int16_t>(origin.x - frame.left), static_cast<int16_t>(origin.y - frame.top)};
    return area;
}

inline std::string cell(HWND form, const char* table, int row, int column)
{
    char text[256] = "";
    api_get_value(form, table, text, static_cast<int16_t>(row), static_cast<int16_t>(column));
    return text;
}

} // namespace formlink_testing
