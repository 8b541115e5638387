// The built-ins on the objects and windows of a form, called through the
// dispatcher on a real form window: geometry and its repaints, the form
// colour, the focus name, Edit Box selections, enabling by kind, the
// key-event switch and multiple-selection lists; and the texts of data
// access (separator, SQL quoting, the tab record).
#include "script/builtin_dispatch.h"
#include "script/global_vars.h"
#include "script/object_builtins.h"
#include "script/script_invocation.h"
#include "script/script_module.h"

#include "controls/controls.h"
#include "dispatcher_fixture.h"
#include "script_fixture.h"
#include "report_engine_fixture.h"
#include "platform/gdi/pdf_tools.h"
#include "runtime/shell/form_window_fixture.h"
#include "support/temp_dir.h"
#include "forms/forms.h"
#include "shell/shell.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/printer.h"
#include "win/profile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace script_test;

namespace {

// Positions and sizes travel as one 32-bit value with x or width in the low word and y or height
// in the high word; packed(30, 50) is 50 * 65536 + 30.
DWORD packed(int low, int high)
{
    return MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high));
}

// Builds a form with drawn objects, controls, a hidden rectangle and two menu items, opens it as a
// real window and points the dispatcher at it. The built-ins find the form through d.run.window,
// so it must be set before the first call. The form is 500 by 400 at (10, 20), and the tests work
// out their numbers from the rectangles given here.
class ObjectBuiltins : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        std::string start = write_form("START.ZNL", {10, 20, 510, 420}, [&](HGLOBAL* record) {
            place(record, ObjectKind::Rectangle, "Box", {10, 10, 60, 40});
            place(record, ObjectKind::Line, "Rule", {100, 200, 200, 200});
            place(record, ObjectKind::Rectangle, "Ghost", {300, 300, 340, 340}, OBJECT_HIDDEN);
            place(record, ObjectKind::Button, "Go", {250, 10, 330, 40});
            place(record, ObjectKind::EditBox, "Notes", {10, 60, 200, 160});
            place(record, ObjectKind::InputBox, "Entry", {250, 60, 400, 85});
            place(record, ObjectKind::Table, "Grid", {10, 170, 90, 190});
            place(record, ObjectKind::MenuItem, "Main", {0, 0, 0, 0});
            place(record, ObjectKind::MenuItem, "Other", {0, 0, 0, 0});
            int pick = place(record, ObjectKind::ListBox, "Pick", {250, 100, 400, 200});
            FormObject list = object_at(*record, pick);
            // A list box takes its multiple selection from the style it is created with, so the
            // style must be in the record before the window exists.
            LockedBlock<ControlStyle> style(list.style);
            style->window_style |= LBS_MULTIPLESEL;
        });
        form = create_form_window(main_window, start.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
        d.run.window = form;
    }

    // The rectangle and flags are set after the kind's properties, so the initialisation cannot
    // replace them. object_at gives a copy, which is why the changed object has to be written
    // back.
    int place(HGLOBAL* record, ObjectKind kind, const char* name, RECT rect, WORD flags = 0)
    {
        int index = add_object(record, kind, name);
        init_object_properties(*record, kind_code(kind), static_cast<int16_t>(index));
        FormObject object = object_at(*record, index);
        object.rect = rect;
        object.flags |= flags;
        set_object(*record, index, object);
        return index;
    }

    // Reads the object from the open form's record afresh on each call, so a copy taken before a
    // change goes stale. An unknown name fails the test but still returns a zeroed object, which
    // keeps the caller from indexing with -1.
    FormObject named(const char* name)
    {
        FormObject object{};
        LockedBlock<FormRecord> record(form_window_record(form));
        int index = find_object_by_name(form, name, nullptr, nullptr);
        EXPECT_GE(index, 0) << name;
        if (index >= 0)
            object = form_objects(record.get())[index];
        return object;
    }

    HWND control(const char* name) { return named(name).control; }

    // Pushes the texts first and then the numbers, in the order of the built-in's parameters, so
    // the last number lies on top. A built-in that takes a number before a text cannot be called
    // through it.
    int32_t call(WORD code, std::initializer_list<std::string> texts, std::initializer_list<int32_t> numbers = {})
    {
        for (const std::string& text : texts)
            push_text(&d.stack, text);
        for (int32_t number : numbers)
            vm_push_long(&d.stack, number);
        return value_long(d.call(code));
    }

    std::string call_text(WORD code, std::initializer_list<std::string> texts)
    {
        for (const std::string& text : texts)
            push_text(&d.stack, text);
        return value_string(d.call(code));
    }

    // The area waiting to be painted, after everything pending was painted.
    RECT update_after(const std::function<void()>& change)
    {
        // UpdateWindow paints what is pending and ValidateRect clears what may be left, so the
        // rectangle read afterwards comes from the change alone.
        UpdateWindow(form);
        ValidateRect(form, nullptr);
        change();
        RECT r{};
        GetUpdateRect(form, &r, FALSE);
        return r;
    }

    // Turns a child's screen rectangle into client coordinates of its parent, the system the
    // objects' rectangles use. The top left corner is converted and the whole rectangle shifted by
    // the same amount, which keeps its size.
    static RECT in_parent(HWND child)
    {
        RECT r{};
        GetWindowRect(child, &r);
        POINT corner{r.left, r.top};
        ScreenToClient(GetParent(child), &corner);
        OffsetRect(&r, corner.x - r.left, corner.y - r.top);
        return r;
    }

    Dispatcher d;
    HWND form = 0;
};

void expect_rect(const RECT& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

} // namespace

// 1161 moves an object and answers the old position, 1162 reads the position, 1163 sizes an object
// and answers the old size, and 1164 reads the size.
TEST_F(ObjectBuiltins, MovingADrawnObjectRepaintsBothPlaces)
{
    RECT update = update_after([&] { EXPECT_EQ(call(1161, {"Box"}, {30, 50}), static_cast<int32_t>(packed(10, 10))); });
    expect_rect(named("Box").rect, 30, 50, 80, 80);
    // The old place (10, 10, 60, 40) and the new one (30, 50, 80, 80) join to one area from (10,
    // 10) to (80, 80). Repainting the new place alone would leave the old picture standing.
    expect_rect(update, 10, 10, 80, 80);
    // Object names are found whatever their case.
    EXPECT_EQ(call(1162, {"box"}), static_cast<int32_t>(packed(30, 50)));
    EXPECT_EQ(call(1164, {"Box"}), static_cast<int32_t>(packed(50, 30)));
}

TEST_F(ObjectBuiltins, AFormsScriptMovesAndQuotes)
{
    // The script bears the name of the form, START, and runs here as a form's own procedure,
    // through the compiler and the interpreter instead of direct dispatcher calls.
    compile_script(m_dir, "START",
                   "DECLARE SUB Shift()\nSUB Shift()\n old = MoveObject(\"Box\", 30, 50)\n"
                   " x = SetVal(\"Old\", old)\n x = SetVal(\"New\", GetObjectPos(\"Box\"))\n"
                   " x = SetString(\"Quoted\", SqlQuote$(\"O'Neil\", \"'\"))\nEND SUB\n");
    EXPECT_EQ(run_script_procedure(form, -1, 0, "", "", "Shift", 1, nullptr, nullptr), 1);
    // The procedure leaves its results in global variables, from which they are read after the
    // run; numbers come back as doubles, which hold a packed 32-bit position exactly.
    double old_position = 0, new_position = 0;
    get_global_number("Old", &old_position);
    get_global_number("New", &new_position);
    EXPECT_EQ(old_position, packed(10, 10));
    EXPECT_EQ(new_position, packed(30, 50));
    char quoted[256] = "";
    get_global_string("Quoted", quoted);
    EXPECT_STREQ(quoted, "'O''Neil'");
    DestroyWindow(form);
    // Loaded modules and global variables outlive the form, so they are cleared here for the tests
    // that follow.
    free_script_modules();
    free_global_vars();
}

TEST_F(ObjectBuiltins, ALineRepaintsWithItsMargin)
{
    RECT update = update_after([&] { call(1161, {"Rule"}, {100, 250}); });
    // The line moves from y = 200 to y = 250 and has no height. The area covers both places and 5
    // pixels more on every side: 100 - 5, 200 - 5, 200 + 5 and 250 + 5.
    expect_rect(update, 95, 195, 205, 255);
    update = update_after([&] { EXPECT_EQ(call(1163, {"Rule"}, {50, 0}), static_cast<int32_t>(packed(100, 0))); });
    // The line now ends at x = 150, but the area still reaches to 205 so that the part cut off is
    // painted over.
    expect_rect(update, 95, 245, 205, 255);
}

TEST_F(ObjectBuiltins, AHiddenObjectChangesItsRecordOnly)
{
    RECT update = update_after([&] {
        call(1161, {"Ghost"}, {10, 300});
        call(1163, {"Ghost"}, {5, 6});
    });
    // The object is not on the screen, so neither call may cause painting, while the record takes
    // the new place and the size of 5 by 6.
    EXPECT_TRUE(IsRectEmpty(&update));
    expect_rect(named("Ghost").rect, 10, 300, 15, 306);
}

TEST_F(ObjectBuiltins, ControlsMoveAndSizeTheirWindows)
{
    // Go measures 80 by 30, so moving it to (20, 300) ends it at (100, 330). Window and record
    // must agree after each step, since painting and later calls start from the record.
    EXPECT_EQ(call(1161, {"Go"}, {20, 300}), static_cast<int32_t>(packed(250, 10)));
    expect_rect(in_parent(control("Go")), 20, 300, 100, 330);
    EXPECT_EQ(call(1163, {"Go"}, {120, 25}), static_cast<int32_t>(packed(80, 30)));
    expect_rect(in_parent(control("Go")), 20, 300, 140, 325);
    expect_rect(named("Go").rect, 20, 300, 140, 325);
    // A Table without a window changes only its record.
    call(1163, {"Grid"}, {40, 40});
    expect_rect(named("Grid").rect, 10, 170, 50, 210);
}

TEST_F(ObjectBuiltins, AControlMovesWhereTheScrolledFormShowsIt)
{
    {
        // The inner block ends the lock on the record before the built-ins use it. With a scroll
        // position of 1 and 96 pixels an inch, the form is shown 96 pixels further down.
        LockedBlock<FormRecord> record(form_window_record(form));
        record->vscroll_pos = 1;
        record->resolution_y = 96;
    }
    call(1161, {"Go"}, {20, 300});
    // The window goes to 300 - 96 = 204, where the scrolled form shows the place; the record and
    // the answer of 1162 stay in unscrolled form coordinates.
    expect_rect(in_parent(control("Go")), 20, 204, 100, 234);
    expect_rect(named("Go").rect, 20, 300, 100, 330);
    EXPECT_EQ(call(1162, {"Go"}), static_cast<int32_t>(packed(20, 300)));
}

TEST_F(ObjectBuiltins, UnknownNamesAndCodesGiveZero)
{
    for (WORD code : {1162, 1164})
        EXPECT_EQ(call(code, {"Nobody"}), 0) << code;
    EXPECT_EQ(call(1161, {"Nobody"}, {1, 2}), 0);
    EXPECT_EQ(call(1163, {"Nobody"}, {1, 2}), 0);
    // A code of the other group is refused too: a query does not accept the moving code, a change
    // does not accept the reading code, and Box stays where it was.
    EXPECT_EQ(query_geometry(form, "Box", BuiltinCode::MoveObject), 0u);
    EXPECT_EQ(change_geometry(form, "Box", BuiltinCode::GetObjectPos, 1, 2), 0u);
    expect_rect(named("Box").rect, 10, 10, 60, 40);
}

TEST_F(ObjectBuiltins, TheFormWindowMovesAndSizes)
{
    // These codes work on the form window itself and take no name. As with objects, the calls that
    // change something answer the old value: (10, 20), then 500 by 400.
    EXPECT_EQ(call(1165, {}, {40, 60}), static_cast<int32_t>(packed(10, 20)));
    EXPECT_EQ(call(1166, {}), static_cast<int32_t>(packed(40, 60)));
    EXPECT_EQ(call(1167, {}, {300, 200}), static_cast<int32_t>(packed(500, 400)));
    EXPECT_EQ(call(1168, {}), static_cast<int32_t>(packed(300, 200)));
    RECT window{};
    GetWindowRect(form, &window);
    // The right and bottom edges are 40 + 300 and 60 + 200, so the size counts the whole window;
    // the client area asked for below is read from the system because the frame takes its share.
    expect_rect(window, 40, 60, 340, 260);
    RECT client{};
    GetClientRect(form, &client);
    EXPECT_EQ(call(1169, {}), static_cast<int32_t>(packed(client.right, client.bottom)));
    EXPECT_EQ(call(1170, {}),
              static_cast<int32_t>(packed(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))));
}

TEST_F(ObjectBuiltins, AChildWindowCountsInItsParent)
{
    HWND go = control("Go");
    EXPECT_EQ(is_child_window(go), 1);
    EXPECT_EQ(is_child_window(form), 0);
    // A child's position counts from its parent's client area, so Go is at (250, 10) although the
    // form itself stands at (10, 20) on the screen.
    EXPECT_EQ(get_window_position(go), packed(250, 10));
    EXPECT_EQ(move_window_to(go, 5, 6), packed(250, 10));
    EXPECT_EQ(get_window_position(go), packed(5, 6));
    EXPECT_EQ(resize_window(go, 10, 11), packed(80, 30));
    EXPECT_EQ(get_window_size(go), packed(10, 11));
}

TEST_F(ObjectBuiltins, AnEmptyNameSetsTheFormColour)
{
    // The first call puts a known colour in place, so that the second has an old value to answer.
    call(1141, {""}, {0x00FF00});
    RECT update = update_after([&] { EXPECT_EQ(call(1141, {""}, {0x0000FF}), 0x00FF00); });
    RECT client{};
    GetClientRect(form, &client);
    // The form's colour lies behind everything, so the whole client area is repainted.
    expect_rect(update, 0, 0, client.right, client.bottom);
    // A name that matches nothing is not taken for the empty name: the answer is 0 and the form
    // keeps its colour.
    EXPECT_EQ(call(1141, {"Nobody"}, {0x123456}), 0);
    EXPECT_EQ(get_form_color(form), 0x0000FFu);
    EXPECT_EQ(call(1142, {"Nobody"}, {1}), 0);
    EXPECT_EQ(call(1143, {"Nobody"}, {1}), 0);
}

TEST_F(ObjectBuiltins, TheMainMenuItemStandsForTheForm)
{
    call(1141, {"main"}, {0x00FF00});
    EXPECT_EQ(get_form_color(form), 0x00FF00u);
    // Other menu items have neither colour nor text flags to change, so the call answers 0 and
    // does not fall back to the form.
    for (WORD code : {1141, 1142, 1143})
        EXPECT_EQ(call(code, {"Other"}, {0x123456}), 0) << code;
    EXPECT_EQ(get_form_color(form), 0x00FF00u);
}

TEST_F(ObjectBuiltins, ObjectColoursAndTextFlagsAnswerTheOldValue)
{
    struct Case {
        WORD code;
        int32_t first, second;
    } cases[] = {{1141, 0x0000FF, 0x00FF00}, {1142, 0x112233, 0x445566}, {1143, 0x0025, 0x0001}};
    for (const Case& c : cases) {
        // The answer is ignored here because the object's initial value is not known; the second
        // call must then answer what this one set.
        call(c.code, {"Go"}, {c.first});
        EXPECT_EQ(call(c.code, {"Go"}, {c.second}), c.first) << c.code;
    }
    LockedBlock<ObjectStyle> style(named("Go").style);
    ASSERT_TRUE(style);
    // The braces copy the field into a temporary, so the check binds no reference to a member of
    // the locked record.
    EXPECT_EQ(COLORREF{style->fill_color}, 0x00FF00u);
    EXPECT_EQ(COLORREF{style->text_color}, 0x445566u);
    EXPECT_EQ(WORD{style->draw_text_format}, 0x0001);
}

TEST_F(ObjectBuiltins, TheFocusObjectsName)
{
    SetFocus(control("Notes"));
    EXPECT_EQ(call_text(1191, {}), "Notes");
    // The main window has the focus but is no object of the form, so the name comes back empty.
    SetFocus(main_window);
    EXPECT_EQ(call_text(1191, {}), "");
    // The buffer starts with a mark to show that it is emptied even when the answer is 0.
    char out[256] = "?";
    EXPECT_EQ(get_focus_object_name(form, out), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(ObjectBuiltins, SelectionsInEditBoxes)
{
    HWND notes = control("Notes");
    SetWindowText(notes, "one\r\ntwo\r\nthree");
    // Line 9 is past the last line, so the selection falls in line 3.
    EXPECT_EQ(call(1192, {"Notes"}, {9, 2, 3}), 1);
    // EM_LINEINDEX counts from 0, so 2 is the third line, which starts at 10. Column 2 is one
    // character into it, and three characters from there are "hre", 11 to 14.
    LRESULT third = SendMessage(notes, EM_LINEINDEX, 2, 0);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(notes, EM_GETSEL, 0, 0)),
              MAKELONG(static_cast<WORD>(third + 1), static_cast<WORD>(third + 4)));
    // 1193 replaces the selection made above, so the order of the two calls matters: t, REE and
    // the last e remain.
    EXPECT_EQ(call(1193, {"Notes", "REE"}), 1);
    char text[64] = "";
    GetWindowText(notes, text, sizeof text);
    EXPECT_STREQ(text, "one\r\ntwo\r\ntREEe");
    EXPECT_EQ(call(1192, {"Notes"}, {0, 0, 2}), 1);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(notes, EM_GETSEL, 0, 0)), MAKELONG(0, 2));
    // An Input Box counts the column only.
    HWND entry = control("Entry");
    SetWindowText(entry, "abcdef");
    EXPECT_EQ(call(1192, {"Entry"}, {5, 3, 2}), 1);
    // The line number 5 is ignored; column 3 starts at offset 2 and two characters end at 4.
    EXPECT_EQ(static_cast<DWORD>(SendMessage(entry, EM_GETSEL, 0, 0)), MAKELONG(2, 4));
    EXPECT_EQ(call(1192, {"Go"}, {1, 1, 1}), 0);
    EXPECT_EQ(call(1193, {"Box", "x"}), 0);
}

TEST_F(ObjectBuiltins, EnablingByKind)
{
    HWND go = control("Go");
    // 1222 disables and 1221 enables. For a button the answer tells whether it was disabled
    // before: 0 on the first call, not 0 on the second.
    EXPECT_EQ(call(1222, {"Go"}), 0);
    EXPECT_FALSE(IsWindowEnabled(go));
    EXPECT_NE(call(1221, {"Go"}), 0);
    EXPECT_TRUE(IsWindowEnabled(go));

    EXPECT_EQ(call(1222, {"Pick"}), 0);
    // A list box is not disabled by this built-in and stays usable.
    EXPECT_TRUE(IsWindowEnabled(control("Pick")));
    EXPECT_EQ(call(1222, {"Box"}), 0);

    // The Table has no window here, so its state is a flag in the record.
    call(1221, {"Grid"});
    EXPECT_NE(named("Grid").flags & OBJECT_EDITABLE, 0);
    call(1222, {"Grid"});
    EXPECT_EQ(named("Grid").flags & OBJECT_EDITABLE, 0);

    call(1222, {"Entry"});
    // An Input Box changes in two places, the flag in its record and the enabled state of its
    // window, and the two must go together.
    EXPECT_NE(named("Entry").flags & OBJECT_REFUSES_FOCUS, 0);
    EXPECT_FALSE(IsWindowEnabled(control("Entry")));
    call(1221, {"Entry"});
    EXPECT_EQ(named("Entry").flags & OBJECT_REFUSES_FOCUS, 0);
    EXPECT_TRUE(IsWindowEnabled(control("Entry")));
}

TEST_F(ObjectBuiltins, TheKeyEventSwitch)
{
    // Any value but 0 switches the events on and is kept as 1; the answer is the state before. The
    // second call also leaves the global switch off for the tests that follow.
    EXPECT_EQ(call(1195, {}, {7}), 0);
    EXPECT_EQ(key_events_enabled, 1);
    EXPECT_EQ(call(1195, {}, {0}), 1);
    EXPECT_EQ(key_events_enabled, 0);
}

TEST_F(ObjectBuiltins, MultipleSelectionLists)
{
    HWND pick = control("Pick");
    for (const char* item : {"a", "b", "c"})
        SendMessage(pick, LB_ADDSTRING, 0, pointer_to_lparam(item));
    // Items count from 1, so 2 is "b". 1245 selects, 1246 takes a selection back, 1247 asks about
    // one item and 1248 counts the selected ones.
    EXPECT_EQ(call(1245, {"Pick"}, {2}), 1);
    EXPECT_EQ(call(1247, {"Pick"}, {2}), 1);
    EXPECT_EQ(call(1247, {"Pick"}, {1}), 0);
    // Only the low 16 bits of the item count.
    EXPECT_EQ(call(1247, {"Pick"}, {0x10002}), 1);
    EXPECT_EQ(call(1248, {"Pick"}), 1);
    // Item 0 stands for the whole list, so the count goes from 1 to 3. A negative item does the
    // same when deselecting, as -4 shows below.
    EXPECT_EQ(call(1245, {"Pick"}, {0}), 1);
    EXPECT_EQ(call(1248, {"Pick"}), 3);
    EXPECT_EQ(call(1246, {"Pick"}, {3}), 1);
    EXPECT_EQ(call(1248, {"Pick"}), 2);
    EXPECT_EQ(call(1246, {"Pick"}, {-4}), 1);
    EXPECT_EQ(call(1248, {"Pick"}), 0);

    // 0 is a valid count, so an object that is not such a list, or does not exist, answers -1
    // instead.
    EXPECT_EQ(call(1248, {"Go"}), -1);
    EXPECT_EQ(call(1248, {"Nobody"}), -1);
    EXPECT_EQ(call(1245, {"Go"}, {1}), 0);
}

TEST(ObjectBuiltinTexts, TheDataSeparator)
{
    RecordingEngine engine;
    // last is a function pointer that is called below, so the test ends here if the engine did not
    // provide it.
    ASSERT_NE(engine.last, nullptr);
    Dispatcher d;
    data_separator = ';';
    // Only the first character of the text becomes the separator; the answer is the one in force
    // before.
    push_text(&d.stack, "|x");
    EXPECT_EQ(value_string(d.call(1171)), ";");
    EXPECT_EQ(data_separator, '|');
    // The report engine keeps it for its data rows.
    EXPECT_EQ(engine.last()->ordinal, 6);
    ASSERT_EQ(engine.last()->number_count, 1);
    EXPECT_EQ(engine.last()->numbers[0], '|');
    push_text(&d.stack, "");
    EXPECT_EQ(value_string(d.call(1171)), "|");
    // An empty text sets no separator, kept as the character 0, and asking for the old value then
    // gives an empty string.
    EXPECT_EQ(data_separator, '\0');
    char out[2] = "?";
    // The buffer of two holds one separator and the terminator. This call also puts a separator
    // back into the global.
    set_data_separator(";", out);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(data_separator, ';');
}

TEST(ObjectBuiltinTexts, SqlQuoting)
{
    const std::string x252(252, 'x');
    const std::string x253(253, 'x');
    struct Case {
        std::string text, quote, quoted;
    };
    // Of the quote text only the first character counts. A pair already doubled stays as it is and
    // a single one is doubled, so three in a row become four: the pair, and the third one doubled.
    const Case cases[] = {
        {"O'Neil", "'", "'O''Neil'"},
        {"a''b", "'", "'a''b'"},
        {"a'''b", "'", "'a''''b'"},
        {"O'Neil", "\"", "\"O'Neil\""},
        {"say \"hi\"", "\"x", "\"say \"\"hi\"\"\""},
        {"", "'", "''"},
        {x253 + "yz", "'", "'" + x253 + "'"},
        // A doubled quote that would pass 255 characters is left out whole.
        {x252 + "'z", "'", "'" + x252 + "'"},
        {x252 + "''", "'", "'" + x252 + "'"},
    };
    Dispatcher d;
    for (const Case& c : cases) {
        push_text(&d.stack, c.text);
        push_text(&d.stack, c.quote);
        std::string quoted = value_string(d.call(1172));
        EXPECT_EQ(quoted, c.quoted) << c.text;
        EXPECT_LE(quoted.size(), 255u);
    }
}

TEST(ObjectBuiltinTexts, TabRecords)
{
    struct Case {
        const char* text;
        int result;
        TabRecord record;
    };
    // Each of the first three fields counts only when a tab ends it, so "1\t2" fills the first
    // alone. The fourth takes the rest of the text, tabs included, and must not be empty for the
    // answer 1. Blanks before a number are skipped, what follows it is ignored, and a field
    // without digits gives 0.
    const Case cases[] = {
        {"1\t2\t3\t70000", 1, {1, 2, 3, 70000}},
        {"1\t2", 0, {1, 0, 0, 0}},
        {"1\t2\t3\t", 0, {1, 2, 3, 0}},
        {"-5\t 7\t+8\t \t -12x", 1, {-5, 7, 8, -12}},
        {"70000\t\tx\t9", 1, {static_cast<int16_t>(70000), 0, 0, 9}},
        {"", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The nines show that fields the text does not reach are set to 0 and not left alone.
        TabRecord record{9, 9, 9, 9};
        EXPECT_EQ(parse_tab_record(c.text, &record), c.result) << c.text;
        EXPECT_EQ(record.first, c.record.first) << c.text;
        EXPECT_EQ(record.second, c.record.second) << c.text;
        EXPECT_EQ(record.third, c.record.third) << c.text;
        EXPECT_EQ(static_cast<int32_t>(record.fourth), static_cast<int32_t>(c.record.fourth)) << c.text;
    }
    EXPECT_EQ(parse_tab_record("1\t2\t3\t4", nullptr), 0);
}

TEST(ObjectBuiltinTexts, TabRecordsInScriptMemory)
{
    Dispatcher d;
    vm_push_long(&d.stack, sizeof(TabRecord));
    // 1225 allocates script memory and answers its far address as a long, which goes back in below
    // as the target of 1283.
    auto memory = static_cast<FarPtr>(value_long(d.call(1225)));
    ASSERT_NE(memory, 0u);
    push_text(&d.stack, "4\t5\t6\t123456");
    vm_push_long(&d.stack, static_cast<int32_t>(memory));
    EXPECT_EQ(value_long(d.call(1283)), 1);
    auto* record = static_cast<TabRecord*>(far_to_native(memory, sizeof(TabRecord)));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->third, 6);
    EXPECT_EQ(static_cast<int32_t>(record->fourth), 123456);
    push_text(&d.stack, "4\t5\t6\t7");
    // A null address must be refused with 0, as the direct call with a null record is.
    vm_push_long(&d.stack, 0);
    EXPECT_EQ(value_long(d.call(1283)), 0);
}

TEST_F(ObjectBuiltins, PrintedObjectsFollowEachOtherOnTheReportPrinter)
{
    // The printer writes its file into one directory and the page image is made in the other, so
    // the file count at the end sees just the printed output.
    testing_support::TempDir prints, scratch;
    WriteProfileString("PDF Printer", "Directory", prints.path().c_str());
    HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
    ASSERT_NE(printer, 0);
    ASSERT_GT(Escape(printer, STARTDOC, 7, "Objects", nullptr), 0);
    RecordingEngine engine;
    ASSERT_NE(engine.set_printer, nullptr);
    // The built-in takes no printer of its own but asks the report engine for it, so the engine
    // must hold the device context before the first call.
    engine.set_printer(printer);
    assign_object_value(form, find_object_by_name(form, "Go", nullptr, nullptr), new_text_block("Go"), VALUE_TEXT,
                        FALSE);
    SetWindowText(control("Notes"), "Hello");
    // Outline fonts print as text that pdftotext reads.
    for (const char* name : {"Go", "Notes"}) {
        LockedBlock<ObjectStyle> style(named(name).style);
        std::strcpy(style->font.lfFaceName, "Arial");
        style->font.lfHeight = 240;
    }

    // The printer counts 300 units an inch, the screen 96 pixels: Go is 80
    // pixels wide, Notes 190.
    MoveTo(printer, 300, 600);
    // The object is drawn at the printer's current position, which then moves right by its width:
    // 80 * 300 / 96 = 250 units, from 300 to 550. The height stays at 600, so the next object
    // continues on the same line.
    EXPECT_EQ(call(1220, {"Go"}), 1);
    EXPECT_EQ(engine.last()->ordinal, 11);
    EXPECT_EQ(GetCurrentPosition(printer), MAKELONG(550, 600));
    EXPECT_EQ(call(1220, {"Notes"}), 1);
    DWORD after = GetCurrentPosition(printer);
    // 190 * 300 / 96 is 593.75, and the tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(LOWORD(after), 550 + 594, 1);
    EXPECT_EQ(HIWORD(after), 600);
    // A menu item has nothing to print and an unknown name is not found; both answer 0, and the
    // word count below shows that they left nothing on the page.
    for (const char* nothing : {"Main", "Nowhere"})
        EXPECT_EQ(call(1220, {nothing}), 0) << nothing;
    engine.set_printer(0);
    engine.set_answer(0);
    EXPECT_EQ(call(1220, {"Go"}), 0) << "no printer DC";
    // The page must be ended before the document, and the document before the file is looked for.
    // Clearing the engine's printer above does not close this device context, which the test
    // deletes itself.
    ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(printer);

    std::vector<std::string> files = pdf_files(prints.path());
    ASSERT_EQ(files.size(), 1u);
    std::vector<PdfWord> words = pdf_words(files[0]);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Go");
    EXPECT_EQ(words[1].text, "Hello");
    // The position is in printer units of 1/300 inch and the PDF counts 72 points an inch, so 550
    // becomes 132 points.
    EXPECT_GT(words[1].x_min, 550 * 72 / 300.0) << "Notes starts where Go ends";
    EXPECT_LT(words[1].y_min, words[0].y_min) << "Notes' text at its top, Go's centred lower in the same height";
    // At 300 dots an inch a pixel of the image is one printer unit, so the places below can be
    // given in the units used for printing.
    PageImage page = render_pdf_page(files[0], 1, 300, scratch.path());
    // Go's frame: its top at the line the two share, its right side where Notes begins.
    EXPECT_LT(page.darkest_near(425, 600) & 0xFF, 0x80);
    EXPECT_TRUE(page.is_paper(425, 594));
    EXPECT_LT(page.darkest_near(549, 615) & 0xFF, 0x80);
    EXPECT_TRUE(page.is_paper(556, 615));
}

TEST(ObjectPrinting, WithoutTheReportEngineItIsNotAvailable)
{
    // There is no window and no such object either, yet the missing engine is what gets reported.
    EXPECT_EQ(print_form_object(0, "Anything"), 0);
    EXPECT_EQ(last_not_available_report(), "The printing of objects is not available.");
}
