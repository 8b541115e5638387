// The C API of native handlers on real form windows: commands, values and
// properties of objects named by name and by id, forms opened at objects,
// and MDI children.
#include "form_window_fixture.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "native_api.h"
#include "shell/object_actions.h"
#include "user/message_box_answers.h"
#include "win/controls.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The place of Notes, 100 wide and 40 high. The property test expects these numbers packed in
// pairs, and the popup test expects a form opened over it.
constexpr RECT target_rect = {100, 50, 200, 90};

// Opens a fresh form for each test with one object of each kind the calls need. The tests act
// through the C API and check the result through the form record, the control windows or a second
// API call.
class NativeApi : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        std::string file = write_form("ORDERS.ZNL", {0, 0, 500, 400}, [](HGLOBAL* record) {
            // The order matters: Frame must stay at index 0 and Notes must keep id 2, because
            // tests use both numbers directly.
            struct {
                ObjectKind kind;
                const char* name;
                RECT rect;
            } objects[] = {
                {ObjectKind::Rectangle, "Frame", {10, 10, 60, 40}},
                {ObjectKind::EditBox, "Notes", target_rect},
                {ObjectKind::ListBox, "Fruit", {10, 100, 150, 200}},
                {ObjectKind::Button, "Ok", {200, 200, 260, 230}},
                {ObjectKind::DataField, "Amount", {300, 10, 380, 30}},
                {ObjectKind::Table, "Grid", {300, 100, 450, 200}},
                {ObjectKind::ScrollBar, "Level", {300, 250, 450, 270}},
                {ObjectKind::Button, "Agree", {200, 250, 280, 270}},
                {ObjectKind::Rectangle, "2", {10, 300, 40, 330}},  // a name of digits, not the id 2
            };
            for (const auto& entry : objects) {
                int index = add_object(record, entry.kind, entry.name);
                // Runs before the copy is taken; otherwise set_object would write back the fields
                // as they were before this call filled them in.
                init_object_properties(*record, kind_code(entry.kind), static_cast<int16_t>(index));
                FormObject object = object_at(*record, index);
                object.rect = entry.rect;
                set_object(*record, index, object);
                // Agree alone becomes a check box. The style sits in a block of its own that the
                // record refers to by handle, so this change counts although set_object has
                // already run.
                if (std::string(entry.name) == "Agree")
                    LockedBlock<ControlStyle>(object.style)->window_style |= BS_CHECKBOX;
            }
        });
        m_file = file;
        m_popup_file = write_form("POPUP.ZNL", {0, 0, 120, 80});
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
    }
    std::string window_text(HWND window)
    {
        char text[256] = "";
        GetWindowText(window, text, sizeof text);
        return text;
    }
    // Gives a snapshot. A test that changes the form has to call it again to see the new state,
    // and a change to the snapshot reaches the form only through set_object.
    FormObject object_named(const char* name)
    {
        FormObject object{};
        copy_form_object(form, find_object_by_name(form, name, nullptr, nullptr), &object);
        return object;
    }

    // A fresh window of the same form.
    void reopen()
    {
        // Handles and snapshots taken earlier are stale after this. The member is replaced in
        // place, so lambdas that read form go on working with the new window.
        DestroyWindow(form);
        form = create_form_window(main_window, m_file.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
    }

    HWND form = 0;
    std::string m_file;
    std::string m_popup_file;
};

// How a case names an object: by its name, or by its id.
using Naming = std::function<const char*(const char* name)>;

TEST_F(NativeApi, CommandsDriveTheObjectsAndTheWindowOfAForm)
{
    // The cases run in this order on one form, and some undo the one before: show follows hide,
    // enable follows disable, and the last shows the window that the command by code hid.
    const struct {
        const char* what;
        std::function<int()> call;
        std::function<bool()> shows;
    } cases[] = {
        {"hide", [&] { return api_hide(form, "Notes"); }, [&] { return !IsWindowVisible(object_named("Notes").control); }},
        {"show", [&] { return api_show(form, "Notes"); }, [&] { return IsWindowVisible(object_named("Notes").control) != 0; }},
        {"title", [&] { return api_settitle(form, "Orders of the day"); },
         [&] { return window_text(form) == "Orders of the day"; }},
        {"disable", [&] { return api_windisable(form); }, [&] { return !IsWindowEnabled(form); }},
        {"enable", [&] { return api_winenable(form); }, [&] { return IsWindowEnabled(form) != 0; }},
        {"focus", [&] { return api_setfocus(form, "Notes"); },
         [&] { return GetFocus() == object_named("Notes").control; }},
        {"command by code", [&] { return api_command(form, 2037); }, [&] { return !IsWindowVisible(form); }},
        {"show window", [&] { return api_winshow(form); }, [&] { return IsWindowVisible(form) != 0; }},
    };
    // IsWindowVisible is true for a control only when its parents are visible too, so the form has
    // to be shown before the first case.
    ShowWindow(form, SW_SHOW);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(c.call(), 0);
        EXPECT_TRUE(c.shows());
    }
    EXPECT_EQ(api_setfocus(form, "Nobody"), 0);
    EXPECT_EQ(api_close_if_window(0), 0);
}

TEST_F(NativeApi, ValuesAreReadAndSetByName)
{
    char buffer[256] = "?";
    EXPECT_EQ(api_set_whole_value(form, "Notes", "first order"), 1);
    // Row 1, column 1. The answer counts the characters without the terminator, 11 for this text.
    EXPECT_EQ(api_get_value(form, "Notes", buffer, 1, 1), 11);
    EXPECT_STREQ(buffer, "first order");
    EXPECT_EQ(api_get_whole_value(form, "Notes", buffer), 0) << "an Edit Box reads from its caret, at the end";
    EXPECT_EQ(api_get_value(form, "Nobody", buffer, 1, 1), 0);

    EXPECT_EQ(api_add_item(form, "Fruit", "pear"), 1);
    EXPECT_EQ(api_add_item(form, "Fruit", "plum"), 1);
    // Rows count from 1, so the list becomes apple, pear, plum.
    EXPECT_EQ(api_insert_item(form, "Fruit", "apple", 1), 1);
    EXPECT_EQ(api_get_row_count(form, "Fruit"), 3);
    EXPECT_EQ(api_get_value(form, "Fruit", buffer, 1, 1), 5);
    EXPECT_STREQ(buffer, "apple");
    EXPECT_EQ(api_delete_item(form, "Fruit", 1), 1);
    // With apple deleted the list is pear, plum, so the answer is row 2. The search ignores case.
    EXPECT_EQ(api_find_in_column(form, "Fruit", "PLUM", 1, 1), 2);

    const char bytes[] = "HelloWorld";
    // The count decides, not a terminator: 5 takes "Hello" out of "HelloWorld".
    EXPECT_EQ(api_set_value_from_buffer(form, "Notes", bytes, 5), 1);
    EXPECT_EQ(api_get_value(form, "Notes", buffer, 1, 1), 5);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_EQ(api_set_value_from_buffer(form, "Notes", bytes, 0), 1);
    EXPECT_EQ(api_get_value(form, "Notes", buffer, 1, 1), 0) << "an empty value answers like an unknown name";
    EXPECT_EQ(api_set_value_from_buffer(0, "Notes", bytes, 5), 0);
    EXPECT_EQ(api_set_value_from_buffer(form, "Nobody", bytes, 5), 0);

    EXPECT_EQ(api_get_object_hwnd(form, "Notes"), static_cast<int16_t>(object_named("Notes").control));
    EXPECT_EQ(api_set_whole_value(form, "Notes", "Hello"), 1);
    // The message reaches the edit control, which answers with the length of "Hello".
    EXPECT_EQ(api_send_to_object(form, "Notes", WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(api_send_to_object(form, "Frame", WM_GETTEXTLENGTH, 0, 0), 0) << "no control window";
    EXPECT_EQ(api_send_to_window(0, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(api_set_value_from_buffer(form, "Notes", "copied", 6), 1);
    EXPECT_EQ(api_copy_value(form, "Notes", "Frame"), 1);
    // Unlike api_get_value, the length calls count the terminator: 6 characters answer 7.
    EXPECT_EQ(api_get_value_length(form, "Frame"), 7);
    EXPECT_EQ(api_get_value_text(form, "Frame", buffer), 7);
    EXPECT_STREQ(buffer, "copied");
    EXPECT_EQ(api_get_value_text(0, "Frame", buffer), 0);
    // Lengths past 16 bits come whole, so a caller's buffer holds the text.
    for (size_t size : {size_t{40000}, size_t{70000}}) {
        // 40000 does not fit a signed 16-bit number and 70000 does not fit an unsigned one, so a
        // length narrowed on the way would show in either round.
        std::string long_text(size, 'x');
        EXPECT_EQ(api_set_value_from_buffer(form, "Frame", long_text.data(), static_cast<int32_t>(size)), 1);
        EXPECT_EQ(api_get_value_length(form, "Frame"), static_cast<int32_t>(size + 1));
        // One byte more than the text for the terminator. The filler makes a byte that was not
        // written show up in the comparison.
        std::string read(size + 1, '?');
        EXPECT_EQ(api_get_value_text(form, "Frame", read.data()), static_cast<int32_t>(size + 1));
        // Appending the zero checks the terminator as well as the text.
        EXPECT_EQ(read, long_text + '\0');
    }
    EXPECT_EQ(api_set_value_from_buffer(form, "Notes", "clipped", 7), 1);
    EXPECT_EQ(api_copy_to_clipboard(form, "Notes"), 1);
    // Frame still holds the long text from the loop, so "clipped" can only come from the
    // clipboard.
    EXPECT_EQ(api_paste(form, "Frame"), 1);
    EXPECT_EQ(api_get_value_text(form, "Frame", buffer), 8);
    EXPECT_STREQ(buffer, "clipped");
    EXPECT_EQ(api_delete_object(form, "Frame"), 1);
    // The first call removed the object, so its name is no longer found.
    EXPECT_EQ(api_delete_object(form, "Frame"), 0);
    EXPECT_EQ(api_trim("  a b  ", buffer), 'b') << "the last character kept";
    EXPECT_STREQ(buffer, "a b");
}

TEST_F(NativeApi, ATableCellComesAsABlockTheCallerFrees)
{
    // The index is needed to write the changed object back further down.
    int index = find_object_by_name(form, "Grid", nullptr, nullptr);
    ASSERT_GE(index, 0);
    // A tab separates the columns, so the text after it is row 1, column 2. The bare line feed
    // belongs to the cell and does not start a new row. The text block is handed over and not
    // freed here.
    table_set_content(form_window_record(form), index, text_block("a\tline\nbreak"), TABLE_TAKE);
    FormObject grid = object_named("Grid");
    ASSERT_NE(grid.control, 0) << "the table's window";
    auto cell = static_cast<HGLOBAL>(api_get_table_cell(form, "Grid", 1, 2));
    ASSERT_NE(cell, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(cell)), "line\nbreak") << "line feeds stay as they are";
    // The cell is a block of its own that belongs to the caller, who unlocks and then frees it.
    GlobalUnlock(cell);
    GlobalFree(cell);
    HWND window = grid.control;
    // Takes the window handle out of the record for a moment while the window itself and the
    // content stay, so the 0 below can only come from the missing handle.
    grid.control = 0;
    set_object(form_window_record(form), index, grid);
    EXPECT_EQ(api_get_table_cell(form, "Grid", 1, 2), 0) << "no cell without the table's window";
    // Puts the handle back, so the form knows its table window again.
    grid.control = window;
    set_object(form_window_record(form), index, grid);
    EXPECT_EQ(api_get_table_cell(form, "Notes", 1, 1), 0) << "Tables only";
}

TEST_F(NativeApi, TheRangeOfAScrollBar)
{
    FormObject level = object_named("Level");
    // The range is kept by a control window. If the form has made none yet, one is created here
    // and its handle stored in the record, where the API calls look for it.
    if (!IsWindow(level.control)) {
        level.control = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 20, form, level.id, 0, nullptr);
        set_object(form_window_record(form), find_object_by_name(form, "Level", nullptr, nullptr), level);
    }
    EXPECT_EQ(api_set_scroll_range(form, "Level", 5, 50), 1);
    // The minimum is in the low word and the maximum in the high word: 50 * 65536 + 5 = 3276805.
    EXPECT_EQ(api_get_scroll_range(form, "Level"), MAKELONG(5, 50));
    EXPECT_EQ(api_set_scroll_range(form, "Notes", 5, 50), 0) << "Scroll Bars only";
    EXPECT_EQ(api_get_scroll_range(form, "Nobody"), 0);
}

TEST_F(NativeApi, PropertiesByNumberOfObjectsAndOfTheForm)
{
    FormObject notes = object_named("Notes");
    EXPECT_EQ(api_get_property(form, "Notes", 2), notes.id);
    EXPECT_EQ(api_get_property(form, "Notes", 3), 55);
    // Property 7 packs left and top, property 8 width and height. For Notes the size is 200 - 100
    // = 100 by 90 - 50 = 40.
    EXPECT_EQ(api_get_property(form, "Notes", 7), MAKELONG(100, 50));
    EXPECT_EQ(api_get_property(form, "Notes", 8), MAKELONG(100, 40));
    EXPECT_EQ(api_get_property(form, "Notes", 0x10002), 0) << "a number with a high word is unknown";
    EXPECT_EQ(api_get_property(form, "Nobody", 2), 0);

    // Each row writes a value, expects 1 or 0 for applied or refused, and then reads the property
    // again. The rows build on each other: after the refused width 60, the 5 of the row before
    // must still be there.
    const struct {
        const char* name;
        int32_t property, value, applied, read_back;
    } writes[] = {
        {"Notes", 5, 0x13, 1, 0x13},
        {"Notes", 9, MAKELONG('K', 0x11), 1, MAKELONG('K', 0x11)},
        {"Ok", 20, 5, 1, 5},
        {"Ok", 20, 60, 0, 5},     // border widths run from 0 to 49
        {"Ok", 21, 42, 1, 42},
        {"Ok", 21, 500, 0, 42},   // fill patterns run from 0 to 499
        {"Ok", 22, 0x25, 1, 0x25},
        {"Frame", 19, 0x123456, 0, 0},  // the second colour is a Data Field's only
        {"Notes", 7, MAKELONG(120, 70), 1, MAKELONG(120, 70)},
        {"", 17, 0x00FF00, 1, 0x00FF00},  // the form's colour
        {"Notes", 2, 99, 0, notes.id},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(testing::Message() << w.name << " " << w.property << " " << w.value);
        EXPECT_EQ(api_set_property(form, w.name, w.property, w.value), w.applied);
        // A read_back of 0 means there is nothing to compare, as for the refused colour of Frame.
        if (w.read_back) {
            EXPECT_EQ(api_get_property(form, w.name, w.property), w.read_back);
        }
    }
    // Property 5 is the event mask; this checks the record itself and not only what the API reads
    // back.
    EXPECT_EQ(object_named("Notes").event_mask, 0x13);
    RECT moved{};
    GetWindowRect(object_named("Notes").control, &moved);
    // GetWindowRect answers in screen coordinates, so the new corner from the table is converted
    // before comparing.
    POINT corner{120, 70};
    ClientToScreen(form, &corner);
    EXPECT_EQ(moved.left, corner.x) << "moving by property moves the control";
}

TEST_F(NativeApi, TextPropertiesCutTheCallersTextAndMakeTheActionRecord)
{
    char buffer[256] = "?";
    // Has to be a writable array, since the call shortens the text it is given.
    char long_name[101];
    std::memset(long_name, 'N', 100);
    long_name[100] = '\0';
    EXPECT_EQ(api_set_text_property(form, "Frame", 1, long_name), 1);
    EXPECT_EQ(std::strlen(long_name), 70u) << "the caller's text is cut in place";
    // Read by index, because the object no longer answers to the name Frame.
    EXPECT_EQ(std::string(heap_text(object_at(form_window_record(form), 0).name)), std::string(70, 'N'));

    // A button starts without an action record; writing the keyword below creates it.
    EXPECT_EQ(object_named("Ok").action, 0);
    EXPECT_EQ(api_get_text_property(form, "Ok", 11, buffer), 0) << "no keyword to read";
    char keyword[] = "SETTITLE";
    char argument[] = "Clicked";
    EXPECT_EQ(api_set_text_property(form, "Ok", 11, keyword), 1);
    // Property 11 is the keyword of the action and 13 its argument, so the two together make
    // SETTITLE with "Clicked".
    EXPECT_EQ(api_set_text_property(form, "Ok", 13, argument), 1);
    EXPECT_EQ(api_get_text_property(form, "Ok", 11, buffer), 1);
    EXPECT_STREQ(buffer, "SETTITLE");
    EXPECT_EQ(api_get_text_property(form, "Ok", 13, buffer), 1);
    EXPECT_STREQ(buffer, "Clicked");
    // Sets the event mask, so that the click that follows runs the action.
    EXPECT_EQ(api_set_property(form, "Ok", 5, 1), 1);
    EXPECT_NE(api_click(form, "Ok"), 0);
    // The title is checked only after the queue is drained, because the action may still be
    // waiting there as a message.
    for (MSG msg; PeekMessage(&msg, 0, 0, 0, PM_REMOVE);)
        DispatchMessage(&msg);
    EXPECT_EQ(window_text(form), "Clicked") << "the action written by property runs";

    char title[] = "A form title that is longer than forty characters";
    // The empty name means the form itself. Of the 49 characters 40 stay, so the title ends in
    // "forty c" and the comparisons below use the cut text.
    EXPECT_EQ(api_set_text_property(form, "", 129, title), 1);
    EXPECT_EQ(std::strlen(title), 40u);
    EXPECT_EQ(window_text(form), title);
    EXPECT_EQ(api_get_text_property(form, "", 129, buffer), 1);
    EXPECT_STREQ(buffer, title);
    // Property 1 is the name of an object; the form does not answer to it.
    EXPECT_EQ(api_get_text_property(form, "", 1, buffer), 0);
}

TEST_F(NativeApi, FormsOpenAtObjects)
{
    ShowWindow(form, SW_SHOW);
    // An unknown name does not stop the form from opening. With no object to start from, its zoom
    // rectangle is the single pixel at the origin.
    HWND popup = static_cast<HWND>(api_open_form_at_named_object(form, "Nobody", m_popup_file.c_str()));
    ASSERT_NE(popup, 0);
    RECT zoom{};
    get_zoom_rect(popup, &zoom);
    RECT origin_pixel{0, 0, 1, 1};
    EXPECT_TRUE(EqualRect(&zoom, &origin_pixel));
    EXPECT_EQ(get_caller_window(popup), form);
    DestroyWindow(popup);

    HWND over = static_cast<HWND>(api_open_form_at_named_object(form, "Notes", m_popup_file.c_str()));
    ASSERT_NE(over, 0);
    expect_over_object(form, over, target_rect);
    DestroyWindow(over);

    // An id that no object has opens the popup for object index 0.
    SetRectEmpty(&origin_rect);
    EXPECT_NE(api_popup(form, 999, m_popup_file.c_str()), 0);
    // The place of Frame, the object at index 0. The global origin_rect was emptied just before,
    // so this value must come from the popup call.
    RECT first_object{10, 10, 60, 40};
    EXPECT_TRUE(EqualRect(&origin_rect, &first_object));

    EXPECT_EQ(api_cancel_close(form), 1);
    // The cancel is kept with the form as a flag, which is read back here.
    EXPECT_EQ(get_close_refused(form), 1);
    EXPECT_EQ(api_cancel_close(0), 0);
    // The argument is not the flag itself: 0 is accepted and zoom_enabled is 1 at the end, while 7
    // is refused.
    EXPECT_EQ(api_set_zoom_switch(0), 1);
    EXPECT_EQ(api_set_zoom_switch(7), 0);
    EXPECT_EQ(zoom_enabled, 1);
}

TEST_F(NativeApi, MdiShowModes)
{
    // A plain window will do, since the call shows whatever window it is handed and does not need
    // a true MDI child.
    HWND child = CreateWindow("STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 0, nullptr);
    ASSERT_NE(child, 0);
    EXPECT_EQ(api_mdi_show(form, static_cast<int16_t>(child), 2), 1);
    EXPECT_TRUE(IsIconic(child)) << "mode 2 shows it minimized";
    EXPECT_EQ(api_mdi_show(form, static_cast<int16_t>(child), 3), 1);
    EXPECT_TRUE(IsZoomed(child));
    // Modes 2 and 3 work and 4 is refused; a child handle of 0 is refused even with a valid mode.
    EXPECT_EQ(api_mdi_show(form, static_cast<int16_t>(child), 4), 0);
    EXPECT_EQ(api_mdi_show(form, 0, 1), 0);
    EXPECT_EQ(api_mdi_cascade(form), 0) << "the form is no MDI frame";
    DestroyWindow(child);
}

// Runs each case twice, first with names and then with ids, on equally fresh forms, and compares
// the two lists of answers. The expected values are therefore whatever the calls by name gave; the
// other tests pin those down.
TEST_F(NativeApi, ObjectsNamedByIdAnswerAsByName)
{
    // Numbers become text so that one list can hold both answers and buffer contents.
    auto number = [](int32_t value) { return std::to_string(value); };
    char buffer[256] = "";
    auto text = [&] { return std::string(buffer); };
    auto visible = [&](const char* name) { return number(IsWindowVisible(object_named(name).control) != 0); };
    // Each case answers what its calls returned and what the form showed.
    const struct {
        const char* what;
        std::function<std::vector<std::string>(const Naming&)> run;
    } cases[] = {
        {"values", [&](const Naming& n) {
             // The elements of a braced list are evaluated from left to right, so each text()
             // reads the buffer just after the call written before it. As function arguments they
             // would have no such order.
             return std::vector{number(api_set_value(form, n("Frame"), "first order", 1, 1)),
                                number(api_get_value(form, n("Frame"), buffer, 1, 1)), text(),
                                number(api_get_value(form, n("Frame"), buffer, 0, 0)), text(),
                                number(api_get_value_length(form, n("Frame")))};
         }},
        {"items and positions", [&](const Naming& n) {
             api_add_item(form, n("Fruit"), "pear");
             api_add_item(form, n("Fruit"), "plum");
             api_insert_item(form, n("Fruit"), "apple", 1);
             // The list is apple, pear, plum here, so PLUM is found in row 3 and deleting row 1
             // takes the count from 3 to 2. A case that adds a step must keep this order.
             return std::vector{number(api_set_position(form, n("Fruit"), 2, 1)),
                                number(api_get_current_row(form, n("Fruit"))),
                                number(api_get_row_count(form, n("Fruit"))),
                                number(api_find_in_column(form, n("Fruit"), "PLUM", 1, 1)),
                                number(api_delete_item(form, n("Fruit"), 1)),
                                number(api_get_row_count(form, n("Fruit")))};
         }},
        {"checks", [&](const Naming& n) {
             std::vector<std::string> seen{number(api_setcheck(form, n("Agree"), n("Ok")) != 0),
                                           number(api_get_check(form, n("Agree")))};
             api_uncheck(form, n("Agree"));
             seen.push_back(number(api_get_check(form, n("Agree"))));
             return seen;
         }},
        {"geometry", [&](const Naming& n) {
             return std::vector{number(api_set_object_size(form, n("Frame"), 70, 20)),
                                number(api_get_object_size(form, n("Frame"))),
                                number(api_move_object(form, n("Frame"), 15, 25)),
                                number(api_get_object_position(form, n("Frame")))};
         }},
        {"colours", [&](const Naming& n) {
             // Known colours go in first, so the answers collected below do not depend on how the
             // form started.
             api_set_back_color(form, n("Frame"), RGB(1, 2, 3));
             api_set_text_color(form, n("Frame"), RGB(4, 5, 6));
             return std::vector{number(api_set_back_color(form, n("Frame"), RGB(7, 8, 9))),
                                number(api_set_text_color(form, n("Frame"), RGB(9, 8, 7))),
                                number(api_get_property(form, n("Frame"), 16))};
         }},
        {"properties by number", [&](const Naming& n) {
             std::vector<std::string> seen{number(api_get_property(form, n("Notes"), 3)),
                                           number(api_set_property(form, n("Ok"), 20, 7)),
                                           number(api_get_property(form, n("Ok"), 20)),
                                           number(api_get_text_property(form, n("Notes"), 1, buffer)), text()};
             // Writable, because setting a text property may cut the caller's text.
             char keyword[] = "SETTITLE";
             seen.push_back(number(api_set_text_property(form, n("Ok"), 11, keyword)));
             seen.push_back(number(api_get_text_property(form, n("Ok"), 11, buffer)));
             seen.push_back(text());
             return seen;
         }},
        {"hide and show", [&](const Naming& n) {
             // Each run gets a reopened form, and visibility of a control can be seen only once
             // that form is shown.
             ShowWindow(form, SW_SHOW);
             // Commands are compared only as zero or not zero; the exact number is not part of the
             // check.
             std::vector<std::string> seen{number(api_hide(form, n("Notes")) != 0), visible("Notes"),
                                           number(api_is_hidden(form, n("Notes")))};
             seen.push_back(number(api_show(form, n("Notes")) != 0));
             seen.push_back(visible("Notes"));
             return seen;
         }},
        {"clipboard", [&](const Naming& n) {
             return std::vector{number(api_set_value_from_buffer(form, n("Notes"), "clipped", 7)),
                                number(api_copy_to_clipboard(form, n("Notes"))),
                                number(api_paste(form, n("Frame"))),
                                number(api_get_value_text(form, n("Frame"), buffer)), text()};
         }},
        {"focus", [&](const Naming& n) {
             ShowWindow(form, SW_SHOW);
             return std::vector{number(api_setfocus(form, n("Notes"))),
                                number(GetFocus() == object_named("Notes").control),
                                number(api_get_focus_object(form, buffer)), text()};
         }},
    };
    const Naming by_name = [](const char* name) { return name; };
    // Looks the id up at the moment of use, in whichever form is open then, so it also works after
    // reopen().
    const Naming by_id = [&](const char* name) { return API_OBJECT_ID(object_named(name).id); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> named = c.run(by_name);
        // Undoes what the first run changed. Without it the run by id would start from other
        // values, rows and checks, and the lists could differ for that reason alone.
        reopen();
        EXPECT_EQ(c.run(by_id), named);
        reopen();
    }

    // CLICK by name toggles a Button; by id it sets it checked.
    const struct {
        const Naming& naming;
        std::vector<int> checks;
    } clicks[] = {{by_name, {1, 0}}, {by_id, {1, 1}}};
    // Two clicks are enough to tell them apart: toggling gives 1 then 0, while setting gives 1 and
    // stays 1.
    for (const auto& click : clicks) {
        std::vector<int> checks;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NE(api_click(form, click.naming("Agree")), 0);
            checks.push_back(api_get_check(form, "Agree"));
        }
        EXPECT_EQ(checks, click.checks);
        // Clears the check for the next round, so that each naming starts unchecked.
        api_uncheck(form, "Agree");
    }

    // An id that no object has names nothing; a text of digits is a name.
    const char* nobody = API_OBJECT_ID(999);
    EXPECT_EQ(api_get_value(form, nobody, buffer, 0, 0), 0);
    EXPECT_EQ(api_set_whole_value(form, nobody, "x"), 0);
    EXPECT_EQ(api_get_property(form, nobody, 2), 0);
    EXPECT_EQ(api_set_property(form, nobody, 17, 0), 0) << "an id is never the form's empty name";
    EXPECT_EQ(api_get_object_hwnd(form, nobody), 0);
    // Finds the rectangle that is named "2", while the id 2 on the next line is Notes.
    EXPECT_EQ(api_get_property(form, "2", 2), object_named("2").id);
    EXPECT_EQ(api_get_text_property(form, API_OBJECT_ID(2), 1, buffer), 1);
    EXPECT_STREQ(buffer, "Notes");
    EXPECT_EQ(api_get_object_hwnd(form, nullptr), static_cast<int16_t>(form)) << "null is the empty name";
}

TEST_F(NativeApi, LoadRefusesAFileNameLongerThanEightyCharacters)
{
    // The 80 characters of the long name would name this file.
    std::string directory = m_dir.dos_file("");
    // Keeps the subtraction below from wrapping around: with at most 69 characters, 80 - 69 - 4
    // still leaves 7 for the name.
    ASSERT_LT(directory.size(), 70u);
    // Fills the path up to exactly 80 characters. A directory of 30 gets 46 letters and the 4 of
    // the extension.
    std::string cut = std::string(80 - directory.size() - 4, 'B') + ".TXT";
    std::ofstream(m_dir.file(cut)) << "the wrong file";
    // Five more characters make 85. A load that cut the name to 80 would open the file just
    // written, and Frame would show its text.
    std::string name = directory + cut + "XXXXX";
    ASSERT_EQ(name.size(), 85u);

    char buffer[256] = "";
    EXPECT_EQ(api_set_value_from_buffer(form, "Frame", "kept", 4), 1);
    EXPECT_EQ(api_load(form, "Frame", name.c_str()), 0);
    // The 4 characters of "kept" and the terminator.
    EXPECT_EQ(api_get_value_text(form, "Frame", buffer), 5);
    EXPECT_STREQ(buffer, "kept") << "nothing was loaded";
    EXPECT_NE(api_load(form, "Frame", (directory + cut).c_str()), 0);
    // The 14 characters of the file and the terminator, so exactly 80 is still accepted.
    EXPECT_EQ(api_get_value_text(form, "Frame", buffer), 15);
    EXPECT_STREQ(buffer, "the wrong file") << "an 80-character name loads";
}

// A caller learns whether its file was written: a read-only file is told
// by SAVE itself and answers 0, the old file kept.
TEST_F(NativeApi, SaveAnswersWhetherTheFileWasWritten)
{
    ASSERT_EQ(api_set_whole_value(form, "Notes", "new notes"), 1);
    std::ofstream(m_dir.file("KEPT.TXT"), std::ios::binary) << "old";
    // Takes away the write permission after the old content is in place, so that saving to this
    // file fails.
    chmod(m_dir.file("KEPT.TXT").c_str(), 0444);
    // The last column is how many message boxes the save may show: one for the file that cannot be
    // written, none for an unknown object.
    const struct {
        const char* name;
        const char* object;
        std::string file;
        int16_t answer;
        size_t boxes;
    } cases[] = {
        {"written", "Notes", m_dir.dos_file("NOTES.TXT"), 1, 0},
        {"a read-only file", "Notes", m_dir.dos_file("KEPT.TXT"), 0, 1},
        {"no such object", "Nobody", m_dir.dos_file("NOBODY.TXT"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of shown boxes keeps growing, so the case compares the difference.
        size_t shown = platform::shown_message_boxes().size();
        // The box opens inside api_save, so its answer has to be waiting before the call.
        if (c.boxes)
            platform::queue_message_box_answer(IDOK);
        EXPECT_EQ(api_save(form, c.object, c.file.c_str()), c.answer);
        EXPECT_EQ(platform::shown_message_boxes().size() - shown, c.boxes);
    }
    std::ifstream written(m_dir.file("NOTES.TXT"), std::ios::binary);
    // rfind from position 0 tests only the beginning, so whatever follows the text in the file
    // does not matter.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}).rfind("new notes", 0), 0u);
    std::ifstream kept(m_dir.file("KEPT.TXT"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

TEST_F(NativeApi, ServicesCopyFilesAndReadTheEnvironment)
{
    std::ofstream(m_dir.file("FROM.TXT"), std::ios::binary) << "copied";
    EXPECT_EQ(api_copy_file(form, m_dir.dos_file("FROM.TXT").c_str(), m_dir.dos_file("TO.TXT").c_str()), 1);
    std::ifstream copied(m_dir.file("TO.TXT"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "copied");
    // A source that does not exist answers 0, unlike the copy above.
    EXPECT_EQ(api_copy_file(form, m_dir.dos_file("NONE.TXT").c_str(), m_dir.dos_file("TO.TXT").c_str()), 0);

    setenv("ZAPI_PLACE", "here", 1);
    char buffer[256] = "";
    // The name is given in small letters and still finds the variable set in capitals.
    EXPECT_EQ(api_get_environment("zapi_place", buffer), 1);
    EXPECT_STREQ(buffer, "here");
    EXPECT_EQ(api_get_environment("ZAPI_NOWHERE", buffer), 0);
}

} // namespace
