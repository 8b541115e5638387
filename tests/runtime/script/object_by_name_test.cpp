// Object values by name on a real form window: texts, items, checks and
// positions read and set kind by kind, directly and from compiled scripts;
// unknown names and kinds without controls.
#include "shell/shell.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "runtime/shell/form_window_fixture.h"
#include "run_fixture.h"
#include "forms/forms.h"
#include "win/controls.h"
#include "win/menus.h"
#include "win/user.h"

#include <gtest/gtest.h>

using namespace script_test;

namespace {

constexpr DWORD UNSORTED_LIST_STYLE = 0x40A10181;
constexpr DWORD CHECK_BOX_STYLE = 0x40010003;
constexpr DWORD DROP_DOWN_COMBO_STYLE = 0x40210002;
// The column count leaves out column 0, so a table has one more column entry than this number.
constexpr int TABLE_COLUMNS = 3;

// A null data pointer leaves the object's data as the defaults set it, while an empty string still
// gives it a text block of its own.
struct ObjectEntry {
    ObjectKind kind;
    const char* name;
    const char* data;
    DWORD window_style;  // 0: the kind's default
};

// The contents are chosen for the tests. Fruit is out of order so that a sort would show, Sorted
// is already in order so that its data text and its control agree from the start, and Padded holds
// the same word with trailing blanks and in capitals for the search test.
const ObjectEntry form_object_entries[] = {
    {ObjectKind::EditBox, "Notes", "first line\r\nsecond line", 0},
    {ObjectKind::EditBox, "Empty", "", 0},
    {ObjectKind::ListBox, "Fruit", "pear\r\napple\r\nplum", UNSORTED_LIST_STYLE},
    {ObjectKind::ListBox, "Sorted", "apple\r\nkiwi\r\nplum", 0},
    {ObjectKind::ListBox, "Padded", "xyz\r\nabc   \r\nABC", UNSORTED_LIST_STYLE},
    {ObjectKind::ComboBox, "Colour", "red\r\ngreen", 0},
    {ObjectKind::ComboBox, "Town", "Paris\r\nRome", DROP_DOWN_COMBO_STYLE},
    {ObjectKind::InputBox, "Code", "ABC123", 0},
    {ObjectKind::Button, "Agree", "I agree", CHECK_BOX_STYLE},
    {ObjectKind::Rectangle, "Box", "one\r\ntwo", 0},
    {ObjectKind::Table, "Grid", nullptr, 0},
    {ObjectKind::ScrollBar, "Level", nullptr, 0},
    {ObjectKind::OptionList, "Options", nullptr, 0},
    {ObjectKind::MenuItem, "Open", nullptr, 0},
    {ObjectKind::CustomControl, "Gauge", "left\r\nright", 0},
    {ObjectKind::DataField, "Amount", "Amount due", 0},
};

// A Table's style record with its column entries, column i of width 10 * i.
HGLOBAL table_style()
{
    // GHND gives zeroed memory, so fields not set below are 0. The extra entry is for column 0:
    // with three columns, four entries follow the record.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(TableStyle) + (TABLE_COLUMNS + 1) * sizeof(TableColumn));
    LockedBlock<TableStyle> table(block);
    table->column_count = TABLE_COLUMNS;
    table->row_count = 7;
    table->row_height = 12;
    // The column entries have no member of their own in the record; they start directly behind it,
    // so their address is computed from its size.
    auto* columns = reinterpret_cast<TableColumn*>(reinterpret_cast<BYTE*>(table.get()) + sizeof(TableStyle));
    // The bound is inclusive, which gives columns 0 to 3 the widths 0, 10, 20 and 30.
    for (int i = 0; i <= TABLE_COLUMNS; ++i)
        columns[i].width = static_cast<WORD>(10 * i);
    // The caller takes over the handle; SetUp stores it in the object's style.
    return block;
}

// Opens the form before each test and offers short readers for an object's value, its items and
// its stored text.
class ObjectByName : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        std::string file = write_form("VALUES.ZNL", {0, 0, 600, 500}, [](HGLOBAL* record) {
            int top = 0;
            for (const ObjectEntry& entry : form_object_entries) {
                int index = add_object(record, entry.kind, entry.name);
                // The defaults must come first: the steps below replace or edit what they set, and
                // the window style override needs a style block that already exists.
                init_object_properties(*record, kind_code(entry.kind), static_cast<int16_t>(index));
                // This is a copy of the entry, so nothing changed in it reaches the record until
                // set_object writes it back.
                FormObject object = object_at(*record, index);
                // Each object is 60 high but the next starts only 35 lower, so neighbours overlap;
                // no test depends on where they lie.
                object.rect = {10, static_cast<int16_t>(top), 200, static_cast<int16_t>(top + 60)};
                top += 35;
                if (entry.data)
                    object.data = text_block(entry.data);
                if (entry.kind == ObjectKind::Table)
                    object.style = table_style();
                // The style block is edited in place as a ControlStyle, so an entry may give a
                // window style only if its kind uses that record.
                if (entry.window_style) {
                    LockedBlock<ControlStyle> style(object.style);
                    style->window_style = entry.window_style;
                }
                set_object(*record, index, object);
            }
        });
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // valid form window.
        ASSERT_NE(form, 0);
        // Scroll bars and option lists get their controls from their own
        // piece; plain controls of their classes stand in for them here.
        attach_control("Level", "SCROLLBAR", SBS_HORZ);
        // The three numbers differ so that a test can tell which one it got back: lowest 5,
        // highest 50, position 20.
        SetScrollRange(get_object_window(form, "Level"), SB_CTL, 5, 50, FALSE);
        SetScrollPos(get_object_window(form, "Level"), SB_CTL, 20, FALSE);
        attach_control("Options", "LISTBOX", 0);
        // Without a sort style the items keep this order. A tab parts an item into fields, and the
        // last item has no tab to cover the case of a single field.
        for (const char* item : {"a\tb", "x\ty", "plain"})
            SendMessage(get_object_window(form, "Options"), LB_ADDSTRING, 0, pointer_to_lparam(item));
    }

    // Creates a child control of the form and records it in the named object, so that later
    // lookups by name find it. The form must be open already, because the control needs it as
    // parent and the object is looked up in its record.
    void attach_control(const char* name, const char* class_name, DWORD style)
    {
        int index = find_object_by_name(form, name, nullptr, nullptr);
        HWND control = CreateWindow(class_name, "", WS_CHILD | WS_VISIBLE | style, 300, 10 * index, 100, 30, form,
                                    0, 0, nullptr);
        update_object(form_window_record(form), index, [&](FormObject& object) { object.control = control; });
    }

    // The buffer starts as "?" so that a call that leaves it untouched can be told from one that
    // writes an empty text. Unknown names are expected to give the latter.
    std::string value(const char* name, int row, int column)
    {
        char out[OBJECT_TEXT_SIZE] = "?";
        get_object_value(form, name, out, row, column);
        return out;
    }

    // Reads column 1 of each row up to the row count the object reports, which takes the rows from
    // the live control for lists and Edit Boxes. An object with a row count of 0 gives an empty
    // vector.
    std::vector<std::string> items(const char* name)
    {
        std::vector<std::string> result;
        for (int row = 1; row <= query_object_position(form, name, BuiltinCode::GetRowCount); ++row)
            result.push_back(value(name, row, 1));
        return result;
    }

    // Reads the text kept in the form record and not the control, so a test can see whether the
    // record followed a change. The name must belong to an object of the form.
    std::string data_text(const char* name)
    {
        FormObject object{};
        read_object(form_window_record(form), find_object_by_name(form, name, nullptr, nullptr), &object);
        return text_of_handle(object.data);
    }

    // Compiles the statements as the SUB Main() of a module and runs them on
    // behalf of the form window.
    Outcome run_in_form(const std::string& statements) { return run_main(m_dir, statements, form); }

    // Set by SetUp; the helpers and tests work on this window.
    HWND form = 0;
};

// One read and the text it must give; -1 for both row and column asks for the current position.
struct ReadCase {
    const char* name;
    int row;
    int column;
    const char* expected;
};

// The column means a character position in edit text, list items and Input Boxes: column 3 of
// "second line" gives "cond line". In an option list it picks a tab field, so row 2, column 2 of
// "x\ty" gives "y". For "plain", which has no tab, column 2 is empty but column 5 gives the whole
// item. The lookup ignores case, and row 0, column 0 gives the name as stored, so "notes" yields
// "Notes".
TEST_F(ObjectByName, ValuesReadByKindRowAndColumn)
{
    const ReadCase cases[] = {
        {"Notes", 1, 1, "first line"},   {"Notes", 2, 3, "cond line"}, {"Notes", 2, 0, ""},
        {"Notes", 3, 1, ""},             {"Notes", 1, 40, ""},         {"notes", 0, 0, "Notes"},
        {"Fruit", 2, 1, "apple"},        {"Fruit", 2, 3, "ple"},       {"Fruit", 4, 1, ""},
        {"Sorted", 1, 1, "apple"},       {"Colour", 2, 1, "green"},    {"Code", 1, 4, "123"},
        {"Code", -1, -1, "ABC123"},      {"Code", 1, 7, ""},           {"Agree", 1, 1, "I agree"},
        {"Box", 2, 1, "two"},            {"Box", -1, -1, "one"},       {"Box", 3, 1, ""},
        {"Level", 1, 1, "20"},           {"Options", 1, 1, "a"},       {"Options", 2, 2, "y"},
        {"Options", 3, 2, ""},           {"Options", 3, 5, "plain"},   {"Missing", 1, 1, ""},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(value(c.name, c.row, c.column), c.expected) << c.name << " " << c.row << "," << c.column;
}

// Each kind gives the position its own meaning: the caret for edit controls, the selected item for
// lists, the thumb position for a scroll bar. Setting a position and reading at -1, -1 must
// therefore agree.
TEST_F(ObjectByName, TheCurrentPositionReadsFromTheCaretOrSelection)
{
    ASSERT_EQ(set_object_position(form, "Notes", 2, 4), 1);
    EXPECT_EQ(value("Notes", -1, -1), "ond line");
    EXPECT_EQ(query_object_position(form, "Notes", BuiltinCode::GetCurRow), 2);
    EXPECT_EQ(query_object_position(form, "Notes", BuiltinCode::GetCurCol), 4);
    EXPECT_EQ(query_object_position(form, "Notes", BuiltinCode::GetRowCount), 2);
    // The column count of an Edit Box is the length of the current line: 11 for "second line",
    // where "first line" would give 10.
    EXPECT_EQ(query_object_position(form, "Notes", BuiltinCode::GetColCount), 11);
    // Beyond the lines the last one is taken.
    ASSERT_EQ(set_object_position(form, "Notes", 9, 1), 1);
    EXPECT_EQ(query_object_position(form, "Notes", BuiltinCode::GetCurRow), 2);

    // A list without a selection reports row 0, and setting row 0 further down clears the
    // selection again.
    EXPECT_EQ(query_object_position(form, "Fruit", BuiltinCode::GetCurRow), 0);
    EXPECT_EQ(query_object_position(form, "Fruit", BuiltinCode::GetCurCol), 0);
    // Row 9 of a three-item list is taken as the last row, so "plum" becomes the selection.
    ASSERT_EQ(set_object_position(form, "Fruit", 9, 0), 1);
    EXPECT_EQ(query_object_position(form, "Fruit", BuiltinCode::GetCurRow), 3);
    EXPECT_EQ(value("Fruit", -1, -1), "plum");
    ASSERT_EQ(set_object_position(form, "Fruit", 0, 0), 1);
    EXPECT_EQ(query_object_position(form, "Fruit", BuiltinCode::GetCurRow), 0);

    ASSERT_EQ(set_object_position(form, "Colour", 2, 0), 1);
    EXPECT_EQ(value("Colour", -1, -1), "green");
    // The fields of an option list count as its columns, here two from "a\tb"; a plain list box
    // has one.
    EXPECT_EQ(query_object_position(form, "Options", BuiltinCode::GetColCount), 2);
    EXPECT_EQ(query_object_position(form, "Fruit", BuiltinCode::GetColCount), 1);

    // An Input Box has a single line, so the row given here is 0 and the column alone places the
    // caret.
    ASSERT_EQ(set_object_position(form, "Code", 0, 3), 1);
    EXPECT_EQ(query_object_position(form, "Code", BuiltinCode::GetCurCol), 3);
    EXPECT_EQ(query_object_position(form, "Code", BuiltinCode::GetColCount), 6);

    // A scroll bar has no rows or columns; the two counts give the upper and lower end of its
    // range, set to 5 and 50 in SetUp.
    EXPECT_EQ(query_object_position(form, "Level", BuiltinCode::GetRowCount), 50);
    EXPECT_EQ(query_object_position(form, "Level", BuiltinCode::GetColCount), 5);
    ASSERT_EQ(set_object_position(form, "Level", 33, 0), 1);
    EXPECT_EQ(query_object_position(form, "Level", BuiltinCode::GetCurRow), 33);

    // A table answers from its record, without a window; other kinds without
    // a control and unknown names give 0.
    EXPECT_EQ(query_object_position(form, "Grid", BuiltinCode::GetRowCount), 7);
    EXPECT_EQ(query_object_position(form, "Grid", BuiltinCode::GetColCount), TABLE_COLUMNS);
    EXPECT_EQ(query_object_position(form, "Box", BuiltinCode::GetRowCount), 0);
    EXPECT_EQ(set_object_position(form, "Box", 1, 1), 0);
    EXPECT_EQ(query_object_position(form, "Missing", BuiltinCode::GetRowCount), 0);
}

// Setting text in an Edit Box inserts and does not replace. Column 6 of "first line" lies just
// behind the five letters of "first", so "X" there gives "firstX line".
TEST_F(ObjectByName, SettingAnEditBoxInsertsAtTheCaretOrAtThePosition)
{
    ASSERT_EQ(set_object_position(form, "Notes", 1, 6), 1);
    EXPECT_EQ(set_object_value(form, "Notes", -1, -1, "X"), 1);
    EXPECT_EQ(value("Notes", 1, 1), "firstX line");
    EXPECT_EQ(set_object_value(form, "Notes", 2, 1, "Y"), 1);
    EXPECT_EQ(value("Notes", 2, 1), "Ysecond line");
}

// Replacing an item must update the control and the data text together, so both are checked after
// a change.
TEST_F(ObjectByName, SettingListItemsReplacesThemInPlaceOrBySorting)
{
    EXPECT_EQ(set_object_value(form, "Fruit", 2, 1, "fig"), 1);
    EXPECT_EQ(items("Fruit"), (std::vector<std::string>{"pear", "fig", "plum"}));
    EXPECT_EQ(data_text("Fruit"), "pear\r\nfig\r\nplum");
    // Row 5 does not exist, and the next call finds no selected row to stand for -1; both are
    // refused with 0 rather than added.
    EXPECT_EQ(set_object_value(form, "Fruit", 5, 1, "lost"), 0);
    EXPECT_EQ(set_object_value(form, "Fruit", -1, -1, "lost"), 0);

    // A sorted list: the new text moves to its place.
    EXPECT_EQ(set_object_value(form, "Sorted", 1, 1, "zebra"), 1);
    EXPECT_EQ(items("Sorted"), (std::vector<std::string>{"kiwi", "plum", "zebra"}));

    // The fields of an option-list item.
    EXPECT_EQ(set_object_value(form, "Options", 1, 2, "c"), 1);
    EXPECT_EQ(value("Options", 1, 0), "a\tc");
    // A negative column other than -1 is accepted and lands in the first field: "a\tc" becomes
    // "z\tc".
    EXPECT_EQ(set_object_value(form, "Options", 1, -3, "z"), 1);
    EXPECT_EQ(value("Options", 1, 0), "z\tc");

    ASSERT_EQ(set_object_position(form, "Colour", 1, 0), 1);
    EXPECT_EQ(set_object_value(form, "Colour", -1, -1, "blue"), 1);
    EXPECT_EQ(items("Colour"), (std::vector<std::string>{"blue", "green"}));
    EXPECT_EQ(data_text("Colour"), "blue\r\ngreen");

    // A combo with an edit part: row 0 and the current row are its edit text.
    EXPECT_EQ(set_object_value(form, "Town", 0, 1, "Lyon"), 1);
    EXPECT_EQ(value("Town", 0, 2), "yon");
    EXPECT_EQ(value("Town", -1, -1), "Lyon");
    // Setting the edit text leaves the items of the list part as they were.
    EXPECT_EQ(value("Town", 2, 1), "Rome");
}

TEST_F(ObjectByName, SettingOtherKinds)
{
    EXPECT_EQ(set_object_value(form, "Code", -1, -1, "XYZ"), 1);
    EXPECT_EQ(value("Code", -1, -1), "XYZ");
    // A Rectangle takes the new text as a whole: although row 2 is named, "one" is gone
    // afterwards.
    EXPECT_EQ(set_object_value(form, "Box", 2, 1, "three\r\nfour"), 1);
    EXPECT_EQ(data_text("Box"), "three\r\nfour");
    EXPECT_EQ(set_object_value(form, "Level", -1, -1, "0000429"), 1);
    EXPECT_EQ(value("Level", 1, 1), "42");  // six digits read
    EXPECT_EQ(set_object_value(form, "Missing", -1, -1, "x"), 0);
}

// Adding to an empty Edit Box must not leave a blank line in front, so the row count is 1 after
// the first add.
TEST_F(ObjectByName, EditBoxLinesAddedInsertedAndDeleted)
{
    EXPECT_EQ(edit_object_items(form, "Empty", -1, -1, "only", BuiltinCode::AddLine), 1);
    EXPECT_EQ(value("Empty", 1, 1), "only");
    EXPECT_EQ(query_object_position(form, "Empty", BuiltinCode::GetRowCount), 1);

    EXPECT_EQ(edit_object_items(form, "Notes", -1, -1, "third", BuiltinCode::AddLine), 1);
    EXPECT_EQ(edit_object_items(form, "Notes", 1, -1, "zeroth", BuiltinCode::InsertLine), 1);
    EXPECT_EQ(items("Notes"), (std::vector<std::string>{"zeroth", "first line", "second line", "third"}));
    // The last line goes first, so row 2 still means "first line" in the next call. Deleting a
    // last line and one in the middle are separate cases, since the line break to remove lies on
    // different sides.
    EXPECT_EQ(edit_object_items(form, "Notes", 4, -1, "", BuiltinCode::DeleteLine), 1);
    EXPECT_EQ(edit_object_items(form, "Notes", 2, -1, "", BuiltinCode::DeleteLine), 1);
    EXPECT_EQ(items("Notes"), (std::vector<std::string>{"zeroth", "second line"}));
    // Two lines are left, so row 3 is refused, and so is an insert at row 0.
    EXPECT_EQ(edit_object_items(form, "Notes", 3, -1, "", BuiltinCode::DeleteLine), 0);
    EXPECT_EQ(edit_object_items(form, "Notes", 0, -1, "x", BuiltinCode::InsertLine), 0);
}

// A line the Edit Box has no room for is not added in part.
TEST_F(ObjectByName, ALineAFullEditBoxHasNoRoomForIsNotAdded)
{
    HWND edit = get_object_window(form, "Notes");
    // The text is 23 characters with its line break, so the limit becomes 28. The 15-character
    // line cannot fit, while "ok" and its line break need only 4 of the 5 left.
    SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(GetWindowTextLength(edit) + 5), 0);
    EXPECT_EQ(edit_object_items(form, "Notes", -1, -1, "a line too long", BuiltinCode::AddLine), 0);
    EXPECT_EQ(edit_object_items(form, "Notes", 2, 1, "a line too long", BuiltinCode::InsertLine), 0);
    EXPECT_EQ(items("Notes"), (std::vector<std::string>{"first line", "second line"}));
    EXPECT_EQ(edit_object_items(form, "Notes", -1, -1, "ok", BuiltinCode::AddLine), 1);
    EXPECT_EQ(items("Notes"), (std::vector<std::string>{"first line", "second line", "ok"}));
}

// Rows outside the list are accepted with 1 here, unlike in an Edit Box. With "fig" in front, row
// 3 is "apple", and row 9 puts "lime" at the end. The calls for row 0 and for deleting row 9 are
// checked only through the final list, which holds neither "none" nor "apple".
TEST_F(ObjectByName, ListItemsAddedInsertedAndDeleted)
{
    EXPECT_EQ(edit_object_items(form, "Fruit", 1, -1, "fig", BuiltinCode::InsertLine), 1);
    EXPECT_EQ(edit_object_items(form, "Fruit", 9, -1, "lime", BuiltinCode::InsertLine), 1);
    EXPECT_EQ(edit_object_items(form, "Fruit", 0, -1, "none", BuiltinCode::InsertLine), 1);
    EXPECT_EQ(edit_object_items(form, "Fruit", 3, -1, "", BuiltinCode::DeleteLine), 1);
    EXPECT_EQ(edit_object_items(form, "Fruit", 9, -1, "", BuiltinCode::DeleteLine), 1);
    EXPECT_EQ(items("Fruit"), (std::vector<std::string>{"fig", "pear", "plum", "lime"}));
    EXPECT_EQ(data_text("Fruit"), "fig\r\npear\r\nplum\r\nlime");

    // A sorted list adds wherever the insert asks for.
    EXPECT_EQ(edit_object_items(form, "Sorted", 1, -1, "orange", BuiltinCode::InsertLine), 1);
    EXPECT_EQ(items("Sorted"), (std::vector<std::string>{"apple", "kiwi", "orange", "plum"}));

    EXPECT_EQ(edit_object_items(form, "Colour", -1, -1, "blue", BuiltinCode::AddLine), 1);
    EXPECT_EQ(items("Colour"), (std::vector<std::string>{"red", "green", "blue"}));
    // Kinds without items set their value.
    EXPECT_EQ(edit_object_items(form, "Box", 1, 1, "", BuiltinCode::DeleteLine), 1);
    EXPECT_EQ(data_text("Box"), "");
}

// Counts the item texts a list control is asked for, passing every message
// on to the procedure it had.
WNDPROC s_list_proc = nullptr;
// A window procedure gets no test object, so the count and the saved procedure are kept at file
// level.
int s_item_reads = 0;
LRESULT CALLBACK counting_item_reads(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == LB_GETTEXT || message == CB_GETLBTEXT)
        ++s_item_reads;
    // The saved value must go through CallWindowProc, as what GetWindowLong returns may be a
    // handle and not a directly callable address.
    return CallWindowProc(s_list_proc, window, message, wparam, lparam);
}

// Puts a line break between the lines and none after the last, the form the data text has; no
// lines give an empty text.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// The data text follows every change of the items, and a change does not
// read every item back: filling a list item by item takes time in step
// with its items, not with their square.
TEST_F(ObjectByName, TheDataTextFollowsEachItemChangeWithoutReadingTheItemsBack)
{
    // The entries run in order on the same form and build on each other, so moving one changes
    // which item a later row number means. The item with a line break in it checks that the data
    // text stays right when its lines and the list's items need not match one to one.
    const struct {
        const char* name;
        int position;
        const char* text;
        BuiltinCode operation;
    } changes[] = {
        {"Fruit", -1, "lime", BuiltinCode::AddLine},
        {"Fruit", 1, "fig", BuiltinCode::InsertLine},
        {"Fruit", 3, "kiwi", BuiltinCode::InsertLine},
        {"Fruit", 9, "date", BuiltinCode::InsertLine},
        {"Fruit", 1, "", BuiltinCode::DeleteLine},
        {"Fruit", 2, "", BuiltinCode::DeleteLine},
        {"Fruit", 5, "", BuiltinCode::DeleteLine},
        {"Sorted", -1, "banana", BuiltinCode::AddLine},
        {"Sorted", -1, "zucchini", BuiltinCode::AddLine},
        {"Sorted", 2, "cherry", BuiltinCode::InsertLine},
        {"Sorted", 1, "", BuiltinCode::DeleteLine},
        {"Colour", -1, "blue", BuiltinCode::AddLine},
        {"Colour", 1, "", BuiltinCode::DeleteLine},
        {"Town", 2, "Oslo", BuiltinCode::InsertLine},
        {"Padded", -1, "two\r\nlines", BuiltinCode::AddLine},
        {"Padded", 2, "", BuiltinCode::DeleteLine},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.position) + " " + c.text);
        EXPECT_EQ(edit_object_items(form, c.name, c.position, -1, c.text, c.operation), 1);
        // This compares the record with the control after each single step, so a slip that a later
        // change would cover up still shows.
        EXPECT_EQ(data_text(c.name), joined(items(c.name)));
    }
    // The loop only shows that record and control agree; these literal texts also catch both being
    // wrong in the same way.
    EXPECT_EQ(data_text("Fruit"), "pear\r\napple\r\nplum\r\nlime");
    EXPECT_EQ(data_text("Sorted"), "banana\r\ncherry\r\nkiwi\r\nplum\r\nzucchini");
    // A text with a line the list skipped when it was filled is made anew.
    int town = find_object_by_name(form, "Town", nullptr, nullptr);
    // The old block is freed because the object's handle is overwritten. The new text ends in a
    // line break, giving an empty fourth line for three items; adding to it as it stands would
    // leave a blank line before "Bern".
    update_object(form_window_record(form), town, [](FormObject& o) {
        GlobalFree(o.data);
        o.data = text_block("Paris\r\nOslo\r\nRome\r\n");
    });
    EXPECT_EQ(edit_object_items(form, "Town", -1, -1, "Bern", BuiltinCode::AddLine), 1);
    EXPECT_EQ(data_text("Town"), "Paris\r\nOslo\r\nRome\r\nBern");

    HWND list = get_object_window(form, "Fruit");
    // The old procedure must be saved before the new one is installed, since the new one passes
    // each message on to it.
    s_list_proc = wndproc_from_long(GetWindowLong(list, GWL_WNDPROC));
    SetWindowLong(list, GWL_WNDPROC, wndproc_to_long(counting_item_reads));
    s_item_reads = 0;
    for (int i = 0; i < 300; ++i)
        edit_object_items(form, "Fruit", -1, -1, ("item " + std::to_string(i)).c_str(), BuiltinCode::AddLine);
    // Restoring the procedure before items() runs keeps that helper's own reads out of the count.
    SetWindowLong(list, GWL_WNDPROC, wndproc_to_long(s_list_proc));
    // Fewer than one read per add is allowed. Reading the whole list back after each add would
    // take 5 + 6 + ... + 304, or 46350 reads.
    EXPECT_LT(s_item_reads, 300) << "the items were read back after each add";
    std::vector<std::string> all = items("Fruit");
    // Four items were left by the changes above, and 300 were added.
    ASSERT_EQ(all.size(), 304u);
    EXPECT_EQ(data_text("Fruit"), joined(all));
}

TEST_F(ObjectByName, AnItemTheListRefusesIsNotAdded)
{
    HWND list = get_object_window(form, "Fruit");
    // LB_ADDSTRING returns a negative value once the list takes no more, which ends the loop.
    // These messages go straight to the control, so the data text does not follow them.
    while (SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam("x")) >= 0) {
    }
    LRESULT full = SendMessage(list, LB_GETCOUNT, 0, 0);
    EXPECT_EQ(edit_object_items(form, "Fruit", -1, -1, "one more", BuiltinCode::AddLine), 0);
    EXPECT_EQ(edit_object_items(form, "Fruit", 2, -1, "one more", BuiltinCode::InsertLine), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), full);
}

// The expected value is the row found, counted from 1, or 0 for no match.
struct FindCase {
    const char* name;
    int start_row;
    int column;
    const char* text;
    int expected;
};

// The search starts at the given row and includes it: "abc" from row 1 finds the padded item in
// row 2, and from row 3 the one in capitals. The whole text must match, so "ab" finds nothing, and
// a start row of 0 or past the end gives 0. In the option list, "Y" matches the second field of
// "x\ty", but "x" in column 1 does not match that item.
TEST_F(ObjectByName, FindingItemsIgnoresCaseAndTrailingBlanks)
{
    const FindCase cases[] = {
        {"Padded", 1, 1, "abc", 2}, {"Padded", 3, 1, "abc", 3}, {"Padded", 1, 1, "ab", 0},
        {"Padded", 4, 1, "abc", 0}, {"Padded", 0, 1, "xyz", 0}, {"Options", 1, 2, "Y", 2},
        {"Options", 1, 1, "x", 0},  {"Options", 1, 1, "plain", 3}, {"Colour", 1, 1, "GREEN", 2},
        {"Box", 1, 1, "one", 0},    {"Missing", 1, 1, "a", 0},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(find_in_column(form, c.name, c.start_row, c.column, c.text), c.expected) << c.name << " " << c.text;
}

// A width is held to 0 to 3000 and the value stored is returned. Columns 0 to 3 exist, so 4, 300
// and -1 are refused; a result of 0 can thus mean either a refusal or a width held to 0.
TEST_F(ObjectByName, TableColumnWidthsAndRowHeightsAreHeldToTheirLimits)
{
    struct WidthCase {
        int column;
        int width;
        int result;
        int stored;
    };
    const WidthCase cases[] = {{1, 5000, 3000, 3000}, {0, 45, 45, 45}, {2, -7, 0, 0},
                               {3, 80, 80, 80},       {4, 80, 0, 0},   {300, 80, 0, 0}, {-1, 80, 0, 0}};
    for (const WidthCase& c : cases) {
        EXPECT_EQ(set_column_width(form, "Grid", c.column, c.width), c.result) << c.column;
        EXPECT_EQ(get_column_width(form, "Grid", c.column), c.stored) << c.column;
    }
    EXPECT_EQ(get_row_height(form, "Grid", 1), 12);
    EXPECT_EQ(set_row_height(form, "Grid", 1, -5), 1);
    EXPECT_EQ(set_row_height(form, "Grid", 1, 2500), 2000);
    // The table record has one row height for all rows, so what was set through row 1 is read back
    // through row 9.
    EXPECT_EQ(get_row_height(form, "Grid", 9), 2000);
    EXPECT_EQ(set_column_width(form, "Fruit", 1, 50), 0);
    EXPECT_EQ(set_row_height(form, "Missing", 1, 50), 0);
}

TEST_F(ObjectByName, ColumnsAreTablesOnlyAndADataFieldsLabelIsRowZero)
{
    EXPECT_EQ(value("Grid", 0, 0), "Grid");
    // Column edits are refused for a list box, although it has rows to edit.
    EXPECT_EQ(edit_object_columns(form, "Fruit", 0, "Title", BuiltinCode::AddColumn), 0);

    // A Data Field's label is its data text, beside its value.
    EXPECT_EQ(value("Amount", 0, 1), "Amount due");
    EXPECT_EQ(set_object_value(form, "Amount", 0, 1, "Total"), 1);
    EXPECT_EQ(data_text("Amount"), "Total");
}

TEST_F(ObjectByName, ChecksHiddenBitsWindowsAndEvents)
{
    // The check is set in the control itself, so the read that follows must ask the control.
    SendMessage(get_object_window(form, "Agree"), BM_SETCHECK, 1, 0);
    EXPECT_EQ(get_object_check(form, "Agree"), 1);
    EXPECT_EQ(get_object_check(form, "Box"), 0);
    EXPECT_EQ(get_object_check(form, "Missing"), 0);

    // The lowest bit of the flags marks an object as hidden; setting it in the record is enough
    // for the query.
    update_object(form_window_record(form), find_object_by_name(form, "Box", nullptr, nullptr),
                  [](FormObject& object) { object.flags |= 1; });
    EXPECT_EQ(is_object_hidden(form, "Box"), 1);
    EXPECT_EQ(is_object_hidden(form, "Fruit"), 0);

    // An empty or null name stands for the form window itself, while an unknown name gives 0.
    EXPECT_EQ(get_object_window(form, ""), form);
    EXPECT_EQ(get_object_window(form, nullptr), form);
    EXPECT_EQ(GetParent(get_object_window(form, "Fruit")), form);
    EXPECT_EQ(get_object_window(form, "Box"), 0);
    EXPECT_EQ(get_object_window(form, "Missing"), 0);

    int fruit = find_object_by_name(form, "Fruit", nullptr, nullptr);
    MSG msg;
    // Removes any such messages already waiting, so that the one read below comes from the post
    // being tested.
    while (PeekMessage(&msg, form, WM_RUN_OBJECT_ACTION, WM_RUN_OBJECT_ACTION, PM_REMOVE)) {
    }
    EXPECT_EQ(post_object_event(form, "Fruit", 2, 1), 1);
    ASSERT_TRUE(PeekMessage(&msg, form, WM_RUN_OBJECT_ACTION, WM_RUN_OBJECT_ACTION, PM_REMOVE));
    // The message carries the object's index in wParam and the event number in the low word of
    // lParam.
    EXPECT_EQ(static_cast<int>(msg.wParam), fruit);
    EXPECT_EQ(LOWORD(msg.lParam), 2);
    EXPECT_EQ(post_object_event(form, "Missing", 2, 1), 0);
    // The window must be the form itself: neither the main window nor a control inside the form is
    // accepted.
    EXPECT_EQ(post_object_event(main_window, "Fruit", 2, 1), 0);
    EXPECT_EQ(post_object_event(get_object_window(form, "Fruit"), "Fruit", 2, 1), 0);
}

// A menu item has no control; it is tied to the form's menu by the command id in its record, so
// the menu here is built with that id. The item sits in a popup, so the lookup must go below the
// menu bar. The text comes back with its ampersand.
TEST_F(ObjectByName, MenuItemsReadTheirMenuStringAndCheck)
{
    int open = find_object_by_name(form, "Open", nullptr, nullptr);
    WORD id = object_at(form_window_record(form), open).id;
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, id, "&Open");
    AppendMenu(bar, MF_POPUP, popup, "&File");
    SetMenu(form, bar);
    EXPECT_EQ(value("Open", 1, 1), "&Open");
    EXPECT_EQ(get_object_check(form, "Open"), 0);
    CheckMenuItem(bar, id, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_EQ(get_object_check(form, "Open"), 1);
}

TEST_F(ObjectByName, ACustomControlOfAClassNoLibraryRegistersKeepsItsTextInItsWindow)
{
    // The control libraries that would register its class are not loaded:
    // a bordered static window stands in and holds the text.
    HWND gauge = get_object_window(form, "Gauge");
    ASSERT_NE(gauge, 0);
    EXPECT_EQ(value("Gauge", -1, -1), "left\r\nright");
    // The call returns 0 for this kind even though the new text reaches the window, as the next
    // read shows.
    EXPECT_EQ(set_object_value(form, "Gauge", -1, -1, "up"), 0);
    EXPECT_EQ(value("Gauge", -1, -1), "up");
    EXPECT_EQ(data_text("Gauge"), "") << "the text lives in the window";
}

// Runs the same functions through the script compiler, checking names, argument order and result
// types. The statements share one form: "kiwi" becomes the fourth Fruit row, which is why the
// count and the search both give 4.
TEST_F(ObjectByName, CompiledScriptsReachObjectsByName)
{
    Outcome out = run_in_form(" a = SetText(\"Code\", \"Q42\")\n"
                              " c$ = GetCurText$(\"Code\")\n"
                              " b = AddLine(\"Fruit\", \"kiwi\")\n"
                              " n = GetRowCount(\"Fruit\")\n"
                              " f = FindInColumn(\"Fruit\", \"KIWI\", 1, 1)\n"
                              " s = SetCurPos(\"Fruit\", 2, 1)\n"
                              " r = GetCurRow(\"Fruit\")\n"
                              " i$ = GetText$(\"Fruit\", -1, -1)\n"
                              " e = SetCellText(\"Notes\", \"new \", 2, 1)\n"
                              " l$ = GetText$(\"Notes\", 2, 1)\n"
                              " w = SetColWidth(\"Grid\", 2, 5000)\n"
                              " h = IsHidden(\"Fruit\")\n"
                              " g = GetCheck(\"Missing\")\n"
                              " m$ = GetText$(\"Missing\", 1, 1)\n"
                              " k = WinGetHandle(\"\")\n");
    // If the script stopped early, its variables would say nothing, so the test ends here and
    // shows the fault.
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("A"), 1);
    EXPECT_EQ(out.string_of("C$"), "Q42");
    EXPECT_EQ(out.long_of("B"), 1);
    EXPECT_EQ(out.long_of("N"), 4);
    EXPECT_EQ(out.long_of("F"), 4);
    EXPECT_EQ(out.long_of("S"), 1);
    EXPECT_EQ(out.long_of("R"), 2);
    EXPECT_EQ(out.string_of("I$"), "apple");
    EXPECT_EQ(out.long_of("E"), 1);
    EXPECT_EQ(out.string_of("L$"), "new second line");
    EXPECT_EQ(out.long_of("W"), 3000);
    EXPECT_EQ(out.long_of("H"), 0);
    EXPECT_EQ(out.long_of("G"), 0);
    EXPECT_EQ(out.string_of("M$"), "");
    // The script receives the window handle as a 16-bit value, so the form's handle is cut to a
    // WORD before comparing.
    EXPECT_EQ(out.long_of("K"), static_cast<WORD>(form));
}

} // namespace
