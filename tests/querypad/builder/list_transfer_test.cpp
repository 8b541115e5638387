// The list and table transfers on a test form: a three-column table edited
// as an editable list with an editor and a bin (a rectangle that rows and
// columns are dragged onto, and a one-column bin table that is dragged back
// onto the table), and two lists. Events come from injected clicks, double
// clicks and drags; the form's handler calls the routines as a builder form
// does.
#include "list_fields.h"
#include "list_transfer.h"
#include "querypad/test_forms.h"
#include "support/form_driver.h"

#include "native_api.h"

#include "win/gdi.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using testing_support::FormDriver;

// The grid is taller than its rows: its centre lies below the last row, so
// a drag from there starts with no cell current.
const char* const lists_form = R"(caption "Lists"
position 10 10
size 640 400
window-style 0x80CC0000

object MenuItem 1 "Main"

object Table 2 "grid"
rect 10 10 330 250
events 0x23
flags 0x4
style 722
style.default_column_width 100
style.row_height 20
style.first_visible_row 1
style.first_visible_column 1
style.row_count 3
style.column_count 3
style.title_row_shown 1
action "CSCRIPT" "" ""
column 0 30 "" 0
column 1 90 "A" 0
column 2 90 "B" 0
column 3 90 "C" 0
data "a1\ta2\ta3\r\nb1\tb2\tb3\r\nc1\tc2\tc3"

object EditBox 3 "editor"
rect 10 270 330 295
style 105
style.window_style 0x40810080

object Rectangle 4 "bin"
rect 350 10 450 80

object Table 5 "bintable"
rect 350 100 450 250
events 0x20
flags 0x4
style 722
style.default_column_width 80
style.row_height 20
style.first_visible_row 1
style.first_visible_column 1
style.row_count 0
style.column_count 1
style.title_row_shown 1
action "CSCRIPT" "" ""
column 0 20 "" 0
column 1 80 "Bin" 0

object ListBox 6 "names"
rect 470 10 620 120
style 105
style.window_style 0x40A10001
data "alpha;1\r\nbeta\t2\r\ngamma"

object ListBox 7 "copy"
rect 470 140 620 250
style 105
style.window_style 0x40A10001
data "old"
)";

// Stands in for a builder form's handler and passes events on unfiltered. Those of the grid,
// object 2, go to edit_list_event, which covers clicks, double clicks and drops; those of the bin
// table, object 5, go to restore_from_bin, which puts its contents back into the grid. The tests
// inject input and then read the form's tables, lists and editor to see what the routines did.
int lists_dispatcher(HWND window, int16_t id, WORD event, const char* base_name, const char* first, const char*)
{
    // The ids are meaningful only on this form, so events from any other are left unhandled.
    if (std::string(base_name) != "lists")
        return 0;
    if (id == 2)
        edit_list_event(window, "grid", event, first, "editor", "bintable", "bin");
    else if (id == 5) {
        restore_from_bin(window, event, first, "bintable");
    }
    return 1;
}

// Each test gets a freshly loaded form, so the grid starts as grid_at_start and the bin table with
// just its title. The helpers read whole tables and lists, which lets a test notice changes
// outside the cell it aimed at.
class ListTransfer : public testing::Test {
protected:
    void SetUp() override
    {
        save_test_form(driver.directory(), "LISTS.ZNL", lists_form);
        // Registered before the form starts, so that its events find the handler from the
        // beginning.
        set_native_dispatcher(lists_dispatcher);
        form = start_on_form(driver, "LISTS.ZNL", "lists");
        ASSERT_NE(form, 0);
        api_set_zoom_switch(0);
    }
    void TearDown() override { set_native_dispatcher(nullptr); }

    // The table's rows as "cell|cell|cell" lines, the title row first.
    std::vector<std::string> rows(const char* table) const
    {
        std::vector<std::string> lines;
        int columns = api_get_column_count(form, table);
        // Row 0 is the title row and the count leaves it out, hence the "<=". The grid's 3 rows
        // give 4 lines, so the index into the result equals the row number, and an empty table
        // still gives its title line.
        for (int row = 0; row <= api_get_row_count(form, table); ++row) {
            std::string line;
            for (int column = 1; column <= columns; ++column) {
                char cell[256];
                api_get_value(form, table, cell, static_cast<int16_t>(row), static_cast<int16_t>(column));
                line += (column > 1 ? "|" : "") + std::string(cell);
            }
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> items(const char* list) const
    {
        std::vector<std::string> lines;
        // A list has no title row, so items start at 1 and item n ends up at index n - 1, unlike
        // in rows().
        for (int item = 1; item <= api_get_row_count(form, list); ++item) {
            char text[256];
            api_get_value(form, list, text, static_cast<int16_t>(item), 1);
            lines.push_back(text);
        }
        return lines;
    }
    std::pair<int, int> current(const char* table) const
    {
        // Row 0 with a column above 0 means that a column's title is current; 0 and 0 together
        // mean that nothing is.
        return {api_get_current_row(form, table), api_get_current_column(form, table)};
    }
    // Gives the table exactly these rows ("cell|cell" lines, the titles
    // first).
    void set_table(const char* table, const Lines& lines)
    {
        // Clearing the rows and then removing the columns takes away the old shape, so no old row
        // or column is left over when the new contents are smaller. The cell writes below build
        // the table up again.
        api_clear(form, table);
        delete_all_columns(form, table);
        for (size_t row = 0; row < lines.size(); ++row) {
            size_t start = 0;
            for (int16_t column = 1;; ++column) {
                size_t end = lines[row].find('|', start);
                // At the last cell find() gives npos, which substr takes as "to the end". For
                // "A|B" the first pass takes 1 character from 0, the second starts at 2, takes "B"
                // and leaves the loop. An empty cell, as in "||", is written as an empty text.
                std::string cell = lines[row].substr(start, end == std::string::npos ? end : end - start);
                api_set_value(form, table, cell.c_str(), static_cast<int16_t>(row), column);
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
    }
    std::string editor() const
    {
        char text[256];
        api_get_value(form, "editor", text, 1, 1);
        return text;
    }

    FormDriver driver;
    HWND form = 0;
};

// Must match the titles and data of the grid in lists_form, as tests compare against it without
// setting the table first.
const Lines grid_at_start{"A|B|C", "a1|a2|a3", "b1|b2|b3", "c1|c2|c3"};

TEST_F(ListTransfer, ListFieldsArePickedFromWholeEntriesAndCopyListLinesCopiesThemWhole)
{
    char field[256];
    // Either ';' or TAB ends a field: "alpha;1" and "beta\t2" both have a second one. A missing
    // field, such as the second of "gamma", and a missing row 4 read as empty, not as an error.
    const struct {
        int16_t row, field;
        const char* expected;
    } fields[] = {{1, 1, "alpha"}, {1, 2, "1"}, {2, 1, "beta"}, {2, 2, "2"}, {3, 2, ""}, {1, 3, ""}, {4, 1, ""}};
    for (const auto& c : fields) {
        read_list_field(form, "names", c.row, c.field, field);
        EXPECT_STREQ(field, c.expected) << "row " << c.row << " field " << c.field;
    }
    read_list_field(form, "grid", 0, 2, field);
    EXPECT_STREQ(field, "B") << "a table gives its cells, titles included";

    // The lines copied are SQL: a ';' or TAB in them is no end of a field.
    EXPECT_EQ(copy_list_lines(form, "names", form, "copy", 0), 3);
    EXPECT_EQ(items("copy"), (Lines{"old", "alpha;1", "beta\t2", "gamma"}));
    EXPECT_EQ(copy_list_lines(form, "names", form, "copy", REPLACE_LIST), 3);
    EXPECT_EQ(items("copy"), (Lines{"alpha;1", "beta\t2", "gamma"}));
}

TEST_F(ListTransfer, ACellGoesToTheEditorAndBackAndOnToTheNextColumnAfterTheLast)
{
    driver.click_cell("lists", "grid", 2, 3).run();
    EXPECT_EQ(editor(), "b3") << "a click shows the cell";
    driver.type("lists", "editor", "X").run();
    ASSERT_EQ(editor(), "b3X");
    // Column 3 is the last, so the step onward wraps to column 1 of the same row instead of going
    // down to row 3, and the editor is loaded with that cell, "b1".
    EXPECT_EQ(editor_to_cell_and_next(form, "editor", "grid"), 1);
    EXPECT_EQ(rows("grid")[2], "b1|b2|b3X");
    EXPECT_EQ(current("grid"), std::make_pair(2, 1)) << "column 1 after the last";
    EXPECT_EQ(editor(), "b1");

    // Position 0, 0 leaves no cell current. The editor gets a text that is in no cell, so a copy
    // in either direction would show up.
    api_set_position(form, "grid", 0, 0);
    api_display(form, "editor", "kept");
    EXPECT_EQ(editor_to_cell(form, "editor", "grid"), 0) << "no current column";
    EXPECT_EQ(cell_to_editor(form, "grid", "editor"), 0);
    EXPECT_EQ(editor(), "kept");
    EXPECT_EQ(rows("grid")[2], "b1|b2|b3X");
}

TEST_F(ListTransfer, ADoubleClickInsertsAnEmptyRowBeforeTheCurrentOneOrAnEmptyColumn)
{
    // The new row takes number 2 and "b1" moves down to 3. The current cell is the new row's first
    // column, not the column 2 that was clicked.
    driver.double_click_cell("lists", "grid", 2, 2).run();
    EXPECT_EQ(rows("grid"), (Lines{"A|B|C", "a1|a2|a3", "||", "b1|b2|b3", "c1|c2|c3"}));
    EXPECT_EQ(current("grid"), std::make_pair(2, 1));

    // A double click in the title row adds a column instead. It takes number 2 and moves B to 3;
    // the row inserted above is still there and now has four empty cells.
    driver.double_click_cell("lists", "grid", 0, 2).run();
    EXPECT_EQ(rows("grid"), (Lines{"A||B|C", "a1||a2|a3", "|||", "b1||b2|b3", "c1||c2|c3"}));
    EXPECT_EQ(current("grid"), std::make_pair(0, 2)) << "the new column's title";
}

TEST_F(ListTransfer, ADropOntoTheBinMovesTheCurrentRowOrColumnThereAndNothingWithoutOne)
{
    driver.drag("lists", "grid", "lists", "bin").run();
    EXPECT_EQ(rows("grid"), grid_at_start) << "dragged from below the rows: nothing current";
    EXPECT_EQ(rows("bintable"), (Lines{"Bin"}));

    // The bin table has one column, so the row is turned on its side: b1, b2 and b3 become three
    // rows, under a title that stays "Bin".
    driver.drag_cell("lists", "grid", 2, 1, "lists", "bin").run();
    EXPECT_EQ(rows("grid"), (Lines{"A|B|C", "a1|a2|a3", "c1|c2|c3"}));
    EXPECT_EQ(rows("bintable"), (Lines{"Bin", "b1", "b2", "b3"}));

    driver.click("lists", "bin").drag("lists", "grid", "lists", "bin").run();
    EXPECT_EQ(rows("bintable"), (Lines{"Bin", "b1", "b2", "b3"})) << "the bin keeps what it holds";

    // A column takes its title along, so "Bin" becomes "B". It has 2 cells, since row b is already
    // gone, and the bin shrinks from 3 rows to 2; nothing of the earlier row may remain.
    driver.drag_cell("lists", "grid", 0, 2, "lists", "bin").run();
    EXPECT_EQ(rows("grid"), (Lines{"A|C", "a1|a3", "c1|c3"}));
    EXPECT_EQ(rows("bintable"), (Lines{"B", "a2", "c2"}));
}

TEST_F(ListTransfer, ADropOntoTheEditorShowsTheCellAndOntoAnythingElseClearsTheSelection)
{
    // Dropping on the editor only shows the cell; the grid keeps its contents, which the
    // comparison at the end confirms for both drops.
    driver.drag_cell("lists", "grid", 3, 2, "lists", "editor").run();
    EXPECT_EQ(editor(), "c2");
    driver.drag_cell("lists", "grid", 1, 1, "lists", "names").run();
    EXPECT_EQ(current("grid"), std::make_pair(0, 0));
    EXPECT_EQ(rows("grid"), grid_at_start);
}

TEST_F(ListTransfer, TheBinGoesBackAsARowAtTheCurrentRowAColumnAtTheCurrentColumnOrANewLastRow)
{
    // Filled once for all the cases below, so they also depend on the bin keeping its contents
    // after it has been given back.
    set_table("bintable", {"Bin", "x", "y", "z"});
    // A current row decides first: at 2, 3 the column is ignored. With row 0 the column counts,
    // and the title "Bin" goes in with it. At 0, 0 the contents become row 4. In the two row cases
    // the bin's title is left out.
    const struct {
        const char* name;
        int16_t row, column;
        Lines grid;
    } cases[] = {
        {"current row 2", 2, 3, {"A|B|C", "a1|a2|a3", "x|y|z", "b1|b2|b3", "c1|c2|c3"}},
        {"current column 2", 0, 2, {"A|Bin|B|C", "a1|x|a2|a3", "b1|y|b2|b3", "c1|z|c2|c3"}},
        {"nothing current", 0, 0, {"A|B|C", "a1|a2|a3", "b1|b2|b3", "c1|c2|c3", "x|y|z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case has changed the grid's size and contents, so it is rebuilt, and the
        // position is set afterwards because rebuilding removes the cells it refers to.
        set_table("grid", grid_at_start);
        api_set_position(form, "grid", c.row, c.column);
        // A click elsewhere first: two presses at one point in quick
        // succession make a double click, not a drag.
        driver.click("lists", "bin").drag("lists", "bintable", "lists", "grid").run();
        EXPECT_EQ(rows("grid"), c.grid);
    }

    set_table("grid", grid_at_start);
    api_clear(form, "bintable");
    driver.click("lists", "bin").drag("lists", "bintable", "lists", "grid").run();
    EXPECT_EQ(rows("grid"), grid_at_start) << "an empty bin gives nothing back";
}

TEST_F(ListTransfer, TablesAndRowsAreCopiedWithTheirTitlesAndColumnsDeleted)
{
    // The target starts with more rows and fewer columns than the source. Equality with
    // grid_at_start then proves that row o4 is gone and that columns 2 and 3 were added, titles
    // included.
    set_table("bintable", {"Old", "o1", "o2", "o3", "o4"});
    EXPECT_EQ(copy_table(form, "grid", form, "bintable", false), 3);
    EXPECT_EQ(rows("bintable"), grid_at_start);

    EXPECT_EQ(copy_row(form, "grid", form, "bintable", 1, 3, false), 3);
    EXPECT_EQ(rows("bintable")[3], "a1|a2|a3");
    // The result is 7 although nothing was copied, so it does not tell whether a copy took place;
    // only reading the target row does.
    EXPECT_EQ(copy_row(form, "grid", form, "bintable", 7, 1, false), 7) << "no row 7: nothing copied";
    EXPECT_EQ(rows("bintable")[1], "a1|a2|a3");

    // The source is a list, so the column number picks a field: entry 2 is "beta\t2" and its field
    // 2 is "2". In the target table the same number means a real column.
    EXPECT_EQ(copy_cell(form, "names", 2, 2, form, "bintable", 1, 2), 1);
    EXPECT_EQ(rows("bintable")[1], "a1|2|a3") << "field 2 of a list entry";
    // What arrives in the editor is "a1", the first cell below the titles, and not the column
    // title "A".
    EXPECT_EQ(copy_title(form, "grid", form, "editor"), 1);
    EXPECT_EQ(editor(), "a1");

    EXPECT_EQ(delete_all_columns(form, "bintable"), 3);
    EXPECT_EQ(api_get_column_count(form, "bintable"), 0);
}

// The text width of a string on the form's display context.
int width_on(HWND window, const std::string& text)
{
    HDC dc = GetDC(window);
    // GetTextExtent packs the width into the low word and the height into the high word. The
    // context comes from the form's own window so that the expected widths are measured the way
    // the columns are, and it is released after use.
    int width = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
    ReleaseDC(window, dc);
    return width;
}

TEST_F(ListTransfer, ColumnsFitTheirFirst50CharactersAndTitlesSizeThem)
{
    std::string longest;
    // Narrow and wide letters alternate, so the first 50 characters hold 25 of each, and a routine
    // that measured all 80 or used an average width would miss the expected value.
    for (int i = 0; i < 80; ++i)
        longest += static_cast<char>(i % 2 ? 'W' : 'i');
    api_set_value(form, "grid", longest.c_str(), 2, 2);
    // Fitting leaves 5 units beyond the text. Sizing a column to its title, checked further down
    // with "C", adds nothing.
    int fitted = width_on(form, longest.substr(0, 50)) + 5;
    EXPECT_EQ(fit_column_width(form, "grid", 2), fitted);
    EXPECT_EQ(api_get_column_width(form, "grid", 2), fitted);
    EXPECT_LT(width_on(form, longest.substr(0, 50)), width_on(form, longest));

    EXPECT_EQ(fit_column_width(form, "grid", 1), width_on(form, "a1") + 5) << "the widest of title and cells";

    // The last argument asks for the columns to be sized to their titles, so column 3 ends up as
    // wide as "C" alone, although its cells, such as "a3", are longer.
    EXPECT_EQ(copy_table(form, "grid", form, "bintable", true), 3);
    EXPECT_EQ(api_get_column_width(form, "bintable", 3), width_on(form, "C"));
    EXPECT_EQ(size_column_to_text(form, "bintable", 3, ""), 0) << "an empty text leaves the width";
    EXPECT_EQ(api_get_column_width(form, "bintable", 3), width_on(form, "C"));
}

TEST_F(ListTransfer, EditorsTakeTheCaretAndListsEmptyEntries)
{
    api_display(form, "editor", "abc");
    EXPECT_EQ(set_caret(form, "editor", CARET_AFTER_TEXT), 1);
    driver.key('Z', true).run();
    EXPECT_EQ(editor(), "abcZ");
    // Caret positions count from 1: position 2 in "abcZ" lies before the 'b', so the next key
    // gives "aYbcZ".
    set_caret(form, "editor", 2);
    driver.key('Y', true).run();
    EXPECT_EQ(editor(), "aYbcZ");

    // The new entry takes number 2 and moves "beta" to 3; nothing is overwritten.
    EXPECT_EQ(insert_empty_item(form, "names", 2), 1);
    EXPECT_EQ(items("names"), (Lines{"alpha;1", "", "beta\t2", "gamma"}));
}

TEST_F(ListTransfer, NoRoutineActsOnWindowZero)
{
    char text[256] = "";
    // Window 0 stands for the source in some calls and for the target in others, with the real
    // form on the other side, so a routine that checked just one of its two windows would be
    // caught.
    const std::function<int()> routines[] = {
        [&] { return copy_cell(0, "grid", 1, 1, form, "grid", 2, 2); },
        [&] { return copy_cell(form, "grid", 1, 1, 0, "grid", 2, 2); },
        [&] { return copy_value_to_display(form, "grid", 1, 1, 0, "editor"); },
        [&] { return copy_title(0, "grid", form, "editor"); },
        [&] { return copy_list_lines(form, "names", 0, "copy", REPLACE_LIST); },
        [&] { return copy_row(0, "grid", form, "grid", 1, 2, true); },
        [&] { return copy_table(form, "grid", 0, "grid", true); },
        [&] { return delete_all_columns(0, "grid"); },
        [&] { return fit_column_width(0, "grid", 1); },
        [&] { return size_column_to_text(0, "grid", 1, "wide text"); },
        [&] { return set_caret(0, "editor", 1); },
        [&] { return insert_empty_item(0, "names", 1); },
        [&] { return cell_to_editor(0, "grid", "editor"); },
        [&] { return editor_to_cell(0, "editor", "grid"); },
        [&] { return editor_to_cell_and_next(0, "editor", "grid"); },
        [&] { return edit_list_event(0, "grid", 2, "", "editor", "bintable", "bin"); },
        [&] { return restore_from_bin(0, 32, "grid", "bintable"); },
        [&] { return read_list_field(0, "names", 1, 1, text); },
    };
    // A current cell is set so that the routines working on it cannot return 0 merely for want of
    // one.
    api_set_position(form, "grid", 1, 1);
    for (size_t i = 0; i < std::size(routines); ++i)
        EXPECT_EQ(routines[i](), 0) << "routine " << i;
    // Several calls name the real grid as target or source, and one asks to replace a list.
    // Unchanged contents show that no routine cleared or wrote anything before it gave up.
    EXPECT_EQ(rows("grid"), grid_at_start);
    EXPECT_EQ(items("copy"), (Lines{"old"}));
}

} // namespace
