// Opening a design: a saved definition rebuilt into the same windows,
// joins, link buttons, key marks and chosen fields, and saved again to the
// same bytes; hand-built definitions that are refused, cut short, name a
// table, column or field the design lacks, hold damaged places or outgrow
// the join array; and deleting design files.
#include "three_panel_design.h"

#include "win/messages.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace formlink_testing;

// Drives the designer through its menu commands and compares what a definition file gives back
// with what went in. The first test reduces the whole design to rows of text, saves it, empties
// the designer, opens the file and compares the rows, then the bytes of a second save. The second
// writes small definitions by hand with field(), join_row() and the separator rows, opens each and
// checks windows, joins, key marks, caption and message boxes. The third deletes files. All share
// the fixture's running designer, so a test that opens several designs issues New in between.
class DesignRestore : public ThreePanelDesign {
protected:
    FormDriver& open_design_file(const std::string& name)
    {
        // Only queues the command and the answer to its file dialog; nothing opens until the
        // caller calls run(). An answer for a message box has to be queued before that run().
        return command(driver, "IDM_F_OPEN").answer_file_dialog(driver.directory().dos_file(name));
    }
};

std::string joined(const std::vector<std::string>& texts)
{
    // Each text is closed by a bar, so item boundaries count in a comparison: "a" and "b" give
    // "a|b|", an empty list gives an empty string, and a list of one empty text gives "|".
    std::string all;
    for (const std::string& text : texts)
        all += text + "|";
    return all;
}

// What a design is, as the user and the definition see it: per table-list
// row its table, panel, registered flag, repeated rows, rectangle, field
// list and chosen items; per join in use its tables, items, button,
// relation, label and the place the painter gave its button; the scroll
// position.
Rows design_state(HWND main)
{
    HWND area = designer().design_area;
    Rows state;
    int rows = api_get_row_count(main, "HIDDEN_TABLE_FORM");
    for (int row = 1; row <= rows; ++row) {
        // Column 2 holds the window handle as decimal text. The handle itself stays out of the
        // state, because a reopened design has new windows and the comparison would fail on it.
        HWND window = static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", row, 2)));
        RECT r = client_rect_of(window);
        std::vector<std::string> chosen;
        // This table is laid out by column: column n holds the chosen items of table-list row n.
        // Columns differ in length, so empty cells are skipped instead of ending the loop.
        for (int c = 1; c <= api_get_row_count(area, "FORM_SELFIELDS_TEMP"); ++c)
            if (std::string item = cell(area, "FORM_SELFIELDS_TEMP", c, row); !item.empty())
                chosen.push_back(item);
        state.push_back({"window", cell(main, "HIDDEN_TABLE_FORM", row, 1), cell(main, "HIDDEN_TABLE_FORM", row, 4), cell(main, "HIDDEN_TABLE_FORM", row, 8),
                         cell(main, "HIDDEN_TABLE_FORM", row, 9), std::to_string(r.left), std::to_string(r.top),
                         std::to_string(r.right), std::to_string(r.bottom), joined(list_items(field_list(window))),
                         joined(chosen)});
    }
    // Names a join's window by its table, which survives a save and reopen where a handle does
    // not. Two windows on one table would look alike here, so the state suits designs with
    // distinct tables.
    auto table_of = [&](HWND window) { return cell(main, "HIDDEN_TABLE_FORM", find_table_window_row(window), 1); };
    // Walks every place of the array, since unused places may lie between used ones. Neither the
    // index nor the capacity goes into the state; only the order of the joins in use counts.
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (!join->in_use)
            continue;
        // A join without a button window yields an all-zero rectangle, so it still gets a row of
        // the same width.
        RECT button = join->button_window ? client_rect_of(join->button_window) : RECT{};
        state.push_back({"join", table_of(join->source_window), std::to_string(join->source_item),
                         table_of(join->destination_window), std::to_string(join->destination_item),
                         std::to_string(join->has_button), std::to_string(join->relation), join->label,
                         std::to_string(button.left), std::to_string(button.top),
                         std::to_string(join->button_left), std::to_string(join->button_bottom)});
    }
    // Vertical position first, then horizontal; the round-trip test reads this last row by that
    // order.
    state.push_back({"scroll", std::to_string(GetScrollPos(area, SB_VERT)), std::to_string(GetScrollPos(area, SB_HORZ))});
    return state;
}

TEST_F(DesignRestore, ASavedDesignOpensAsItWasAndSavesAgainToTheSameBytes)
{
    open_three_panels();
    // Gives the design a chosen column and a panel name typed by hand, so the reopened design has
    // more to match than its windows and joins.
    define_form();
    add_columns({"dname"});
    retype("FORM_PANEL", "depts");
    driver.click("genform", "ID_OK");
    driver.then([&] {
        // Scrolled first: the windows move with the scroll.
        SendMessage(area, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(2, 0));
        // In the 16-bit message layout wParam carries the scroll code and the low word of lParam
        // the position: 2 vertically above, 1 horizontally here. The different values would expose
        // swapped scroll bars.
        SendMessage(area, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(1, 0));
        // Puts emp to the right of dept at the same height and orders straight below emp, so one
        // link runs across and the other down. The pixel checks at the end rely on this
        // arrangement.
        SetWindowPos(dept, 0, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetWindowPos(emp, 0, 320, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetWindowPos(orders, 0, 320, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        lstrcpyn(join_at(designer().current_join)->label, "places", sizeof JoinRecord::label);
        // Only the current join gets a label and this relation, so the two joins differ and a
        // restore that mixed them up would not match.
        join_at(designer().current_join)->relation = TO_ONE;
        for (int row : {1, 2, 3})
            api_set_value(main, "HIDDEN_TABLE_FORM", row == 2 ? "3" : "1", static_cast<int16_t>(row), 9);
        // The painter places the link buttons, and only when the area paints. Without this repaint
        // the state taken below would hold button places from before the windows moved.
        InvalidateRect(area, nullptr, TRUE);
        UpdateWindow(area);
    });
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("DESIGN.ZFD")).run();
    Rows saved = design_state(main);
    ASSERT_EQ(saved.size(), 6u) << "three windows, two joins and the scroll position";
    ASSERT_EQ(saved.back(), (Row{"scroll", "2", "1"}));

    command(driver, "IDM_F_NEW").run();
    ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 0);
    // Scrolls back to the origin before opening, so the positions 2 and 1 expected afterwards have
    // to come from the file and not from the scroll bars' earlier state.
    driver.then([&] {
        SendMessage(area, WM_VSCROLL, SB_TOP, 0);
        SendMessage(area, WM_HSCROLL, SB_THUMBPOSITION, 0);
    });
    size_t boxes = platform::shown_message_boxes().size();
    open_design_file("DESIGN.ZFD").run();
    EXPECT_EQ(design_state(main), saved);
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{});
    EXPECT_EQ(designer().is_dirty, 0);
    EXPECT_EQ(driver.caption("formlink"), driver.directory().dos_file("DESIGN.ZFD"));

    // Saved under a second name so that both files exist for the byte comparison. It catches
    // values that design_state() does not look at.
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("AGAIN.ZFD")).run();
    EXPECT_EQ(read_file_bytes(driver.directory().file("AGAIN.ZFD")),
              read_file_bytes(driver.directory().file("DESIGN.ZFD")));

    // The restored links are drawn: dept -> emp across at the windows'
    // middle height, emp -> orders down at emp's middle.
    AreaPixels pixels = capture_design_area(main);
    RECT d = client_rect_of(window_of_row(1)), e = client_rect_of(window_of_row(2)),
         o = client_rect_of(window_of_row(3));
    // Halves the height and subtracts it from the bottom, so an odd height rounds downwards on the
    // screen: top 0 and bottom 7 give 7 - 3 = 4, where (0 + 7) / 2 would give 3. The line is one
    // pixel wide, so the rounding has to match the painter's.
    int across = d.bottom - (d.bottom - d.top) / 2;
    for (int x : {d.right + 20, e.left - 30})
        EXPECT_EQ(pixels.at(x, across), BLACK) << "across at " << x;
    int down = e.right - (e.right - e.left) / 2;
    for (int y : {e.bottom + 4, o.top - 18})
        EXPECT_EQ(pixels.at(down, y), BLACK) << "down at " << y;
    // Three pixels above the line must not be black; otherwise an area filled with black would
    // pass the checks above.
    EXPECT_NE(pixels.at(d.right + 20, across - 3), BLACK);
}

// Hand-built definitions on the sample's dept and emp.
Row field(const char* panel, const char* table, const char* column, const char* key)
{
    // One row of the fields section, twelve cells wide. A key of "1" makes the restored field list
    // show the column with "(PK)"; an empty text leaves it unmarked.
    return {panel, table, column, "4", "19", "8", "0", key, "1", "1", "", "0"};
}
// A definition is laid out as field rows, FIELDS_END, END, one layout row per table window, END,
// then join rows. A section may be empty, but its separator has to stay: a file without separators
// is refused.
const Row FIELDS_END = {"~~", "1"};
const Row END = {"~~"};
// Left, top, right and bottom of each window, in the order in which the windows open. The first
// row carries two cells more than the others. The three places do not overlap: 2 stands right of
// 1, and 3 below it.
const Row LAYOUT_1 = {"20", "20", "180", "200", "0", "0"};
const Row LAYOUT_2 = {"320", "20", "480", "200"};
const Row LAYOUT_3 = {"20", "240", "180", "420"};
Row join_row(const char* source, const char* destination, const char* items_and_flags)
{
    Row row{source, destination};
    std::string rest = items_and_flags;
    // Splits at each blank, and the condition uses <= so that a trailing blank yields a last,
    // empty cell. "1 8 1 2 " gives 1, 8, 1, 2 and "": source item, destination item, button flag,
    // relation and an empty cell. When no blank is left, min() turns npos into the length, and the
    // next start lies past the end.
    for (size_t start = 0; start <= rest.size();) {
        size_t end = std::min(rest.find(' ', start), rest.size());
        row.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return row;
}

TEST_F(DesignRestore, HandBuiltDefinitions)
{
    const Row dept_key = field("dept", "dept", "deptno", "1");
    const Row emp_key = field("emp", "emp", "empno", "1");
    const Row emp_link = field("emp", "emp", "deptno", "");
    // The order of the cases matters. New does not shrink the join array, so a capacity carries
    // over: five joins outgrow the 4 places left by earlier cases and make it 9, and later cases
    // expect 9 although they need fewer. The code after the loop also picks a case by its index.
    const struct {
        const char* name;
        Rows definition;
        // HIDDEN_TABLE_FORM's column 1, and the joins in use: source and
        // destination table-list rows, items, whether a button window
        // opened, whether the painter placed it.
        std::vector<std::string> tables;
        Rows joins;
        // The array grows on each Open that needs it, case after case.
        int capacity;
        // Checked on the first field of the first window. It is false where a join row without a
        // source table stops the opening early, which leaves the keys unmarked too; the refused
        // definition opens no window to check.
        bool are_keys_marked;
        // What the warning lists; none: the definition opened whole and
        // keeps its name.
        std::vector<std::string> findings;
    } cases[] = {
        {"without separators", {dept_key, emp_key}, {}, {}, 2, false, {}},
        {"a join onto an unknown table",
         {dept_key, emp_key, emp_link, FIELDS_END, END, LAYOUT_1, LAYOUT_2, END, join_row("dept", "emp", "1 8 1 2 "),
          join_row("dept", "nosuch", "2 1 1 1 ")},
         {"dept", "emp"},
         {{"1", "2", "1", "8", "1", "1"}, {"1", "0", "2", "1", "0", "0"}},
         4,
         true,
         {"a join names the table 'nosuch', which has no table window"}},
        {"two windows on one table",
         {dept_key, emp_key, emp_link, field("dept2", "dept", "deptno", "1"), FIELDS_END, END, LAYOUT_1, LAYOUT_2,
          LAYOUT_3, END, join_row("emp", "dept", "8 1 1 1 ")},
         {"dept", "emp", "dept"},
         {{"2", "1", "8", "1", "1", "1"}},
         4,
         true,
         {}},
        {"a join row without its source table",
         {dept_key, emp_key, emp_link, FIELDS_END, END, LAYOUT_1, LAYOUT_2, END, join_row("dept", "emp", "1 8 1 2 "),
          join_row("", "emp", "1 1 0 2 "), join_row("dept", "emp", "2 2 0 2 ")},
         {"dept", "emp"},
         {{"1", "2", "1", "8", "0", "1"}},
         4,
         false,
         {"a join names no source table: it and the joins after it are not opened"}},
        {"more joins than the array holds",
         {dept_key, emp_key, emp_link, FIELDS_END, END, LAYOUT_1, LAYOUT_2, END, join_row("dept", "emp", "1 8 1 2 "),
          join_row("dept", "emp", "2 2 0 2 "), join_row("dept", "emp", "3 3 0 2 "), join_row("dept", "emp", "4 4 0 2 "),
          join_row("dept", "emp", "1 1 0 2 ")},
         {"dept", "emp"},
         {{"1", "2", "1", "8", "1", "1"},
          {"1", "2", "2", "2", "0", "0"},
          {"1", "2", "3", "3", "0", "0"},
          {"1", "2", "4", "4", "0", "0"},
          {"1", "2", "1", "1", "0", "0"}},
         9,
         true,
         {}},
        {"a table the data server lacks",
         {dept_key, field("gone", "nosuch", "id", "1"), FIELDS_END, END, LAYOUT_1, LAYOUT_2, END,
          join_row("dept", "nosuch", "1 1 1 2 ")},
         {"dept", "nosuch"},
         {},
         9,
         true,
         {"the data server has no table 'nosuch'"}},
        {"a column its table lacks and joins onto no field",
         {dept_key, field("dept", "dept", "budget", ""), emp_key, FIELDS_END, END, LAYOUT_1, LAYOUT_2, END,
          join_row("dept", "emp", "1 99 1 2 "), join_row("dept", "emp", "-1 1 0 2 "),
          join_row("dept", "emp", "2 8 0 2 ")},
         {"dept", "emp"},
         {{"1", "2", "2", "8", "0", "0"}},
         9,
         true,
         {"the table 'dept' has no column 'budget'", "a join names field '99' of 'emp', which has 8 fields",
          "a join names field '-1' of 'dept', which has 4 fields"}},
        {"places that are no 16-bit coordinates",
         {dept_key, emp_key, FIELDS_END, END, {"70000", "20", "70160", "200", "0", "0"}, {"320", "20", "480", "x"},
          END},
         {"dept", "emp"},
         {},
         9,
         true,
         {"the place of the table window of 'dept' is damaged", "the place of the table window of 'emp' is damaged"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        command(driver, "IDM_F_NEW").run();
        write_file_bytes(driver.directory().file("CASE.ZFD"), table_file(c.definition));
        size_t boxes = platform::shown_message_boxes().size();
        // A refused definition and one opened in part each show one message box. Its answer has to
        // be waiting before the open runs; a whole definition gets none, and boxes_since() below
        // proves that no box came.
        if (c.tables.empty() || !c.findings.empty())
            driver.answer_message_box(IDOK);
        open_design_file("CASE.ZFD").run();

        std::vector<std::string> tables;
        for (int row = 1; row <= api_get_row_count(main, "HIDDEN_TABLE_FORM"); ++row)
            tables.push_back(cell(main, "HIDDEN_TABLE_FORM", row, 1));
        EXPECT_EQ(tables, c.tables);
        Rows joins;
        for (int i = 0; i < designer().join_capacity; ++i) {
            const JoinRecord* join = join_at(i);
            // A window that could not be found has table-list row 0. A join onto the unknown table
            // is thus kept as {1, 0, 2, 1, 0, 0}: in use, with no destination, no button window
            // and no place from the painter.
            if (join->in_use)
                joins.push_back({std::to_string(find_table_window_row(join->source_window)),
                                 std::to_string(find_table_window_row(join->destination_window)),
                                 std::to_string(join->source_item), std::to_string(join->destination_item),
                                 join->button_window ? "1" : "0", join->button_right ? "1" : "0"});
        }
        EXPECT_EQ(joins, c.joins);
        EXPECT_EQ(designer().join_capacity, c.capacity);
        EXPECT_EQ(designer().is_dirty, 0);
        std::string path = driver.directory().dos_file("CASE.ZFD");
        // Refused, partly opened and whole are the three outcomes. Only the last takes over the
        // file's name as caption; the other two show the untitled name.
        bool is_whole = !c.tables.empty() && c.findings.empty();
        EXPECT_EQ(driver.caption("formlink"), is_whole ? path : "Untitled.ZFD") << "a part is not saved over it";
        if (!c.tables.empty()) {
            // Row 1 is dept in each case that opens anything, and deptno is the first item of its
            // field list. A new case has to keep dept as its first table.
            HWND dept = static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", 1, 2)));
            EXPECT_EQ(list_items(field_list(dept)).at(0), c.are_keys_marked ? "deptno   (PK)" : "deptno");
        }
        // Every window stands where the user sees it.
        for (int row = 1; row <= api_get_row_count(main, "HIDDEN_TABLE_FORM"); ++row) {
            // Matters most for the damaged places: 70000 does not fit 16 bits, and cut down to
            // them it would be 70000 - 65536 = 4464, far outside the 1024 by 768 checked here.
            RECT r = client_rect_of(static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", row, 2))));
            EXPECT_TRUE(r.left >= 0 && r.left < 1024 && r.top >= 0 && r.top < 768) << "window " << row;
        }
        std::vector<std::string> expected_boxes;
        if (c.tables.empty())
            expected_boxes.push_back("'" + path + "' is not a form definition: its section separators are missing!");
        if (!c.findings.empty()) {
            std::string warning = "'" + path + "' could not be opened whole:\r";
            for (const std::string& finding : c.findings)
                warning += "\r- " + finding;
            expected_boxes.push_back(warning + "\r\rSave asks for a new name, which keeps the definition as it is.");
        }
        EXPECT_EQ(boxes_since(boxes), expected_boxes);
    }

    // A join without one of its windows is not written into a definition,
    // whose restore it would cut short.
    command(driver, "IDM_F_NEW").run();
    // Case 1 is the one with a join onto an unknown table, so inserting a case before it would
    // change what is tested here. It has a finding, hence the queued answer.
    write_file_bytes(driver.directory().file("CASE.ZFD"), table_file(cases[1].definition));
    driver.answer_message_box(IDOK);
    open_design_file("CASE.ZFD").run();
    ASSERT_EQ(build_form_definition(), 1);
    // The file's last join row is the one onto the missing table. With the good join now last in
    // the built definition, the other has been left out.
    Rows rows = table_rows(area, "PANEL_TABLE");
    EXPECT_EQ(rows.back(), (Row{"dept", "emp", "1", "8", "1", "2"}));

    // A definition of more tables than a design holds opens the first 80,
    // each counted as open.
    command(driver, "IDM_F_NEW").run();
    Rows many;
    // 82 panels, each with a name of its own but all on dept; separate panels get separate windows
    // even on one table. No layout rows follow, so the windows have no saved places.
    for (int panel = 1; panel <= MAX_TABLE_WINDOWS + 2; ++panel)
        many.push_back(field(("p" + std::to_string(panel)).c_str(), "dept", "deptno", "1"));
    many.insert(many.end(), {FIELDS_END, END, END});
    write_file_bytes(driver.directory().file("CASE.ZFD"), table_file(many));
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    open_design_file("CASE.ZFD").run();
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), MAX_TABLE_WINDOWS);
    EXPECT_EQ(designer().table_window_count, MAX_TABLE_WINDOWS) << "each window's opening is counted";
    // The 80 and 'p81' are written out here, while the loop above uses MAX_TABLE_WINDOWS; a change
    // of that constant has to be carried into this text.
    const std::string warning = "'" + driver.directory().dos_file("CASE.ZFD") +
                                "' could not be opened whole:\r\r- a design holds at most 80 tables: the panels from "
                                "'p81' on are not opened\r\rSave asks for a new name, which keeps the definition as "
                                "it is.";
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{warning});
    command(driver, "IDM_F_NEW").run();
    EXPECT_EQ(designer().table_window_count, 0) << "each window's close is counted";

    // A link read back without a relation keeps both its panels in the
    // definition built from it.
    command(driver, "IDM_F_NEW").run();
    write_file_bytes(driver.directory().file("CASE.ZFD"),
                     table_file({dept_key, emp_key, emp_link, FIELDS_END, END, LAYOUT_1, LAYOUT_2, END,
                                 join_row("dept", "emp", "1 8 1 0 ")}));
    open_design_file("CASE.ZFD").run();
    ASSERT_EQ(build_form_definition(), 1);
    std::vector<std::string> panels;
    // The fields section ends at the first row that starts with "~~". Before it stand three rows:
    // dept's key, emp's key and emp's deptno, which the link uses, hence emp twice.
    for (const Row& row : table_rows(area, "PANEL_TABLE")) {
        if (row.at(0) == "~~")
            break;
        panels.push_back(row.at(0));
    }
    EXPECT_EQ(panels, (std::vector<std::string>{"dept", "emp", "emp"}));
}

TEST_F(DesignRestore, DeleteRemovesTheChosenFileAndWarnsWhenItCannot)
{
    write_file_bytes(driver.directory().file("DOOMED.ZFD"), table_file({{"~~", "1"}, {"~~"}, {"~~"}}));
    write_file_bytes(driver.directory().file("LOCKED.ZFD"), "kept");
    // On POSIX systems the right to remove a file comes from its directory, not from the file's
    // own mode, so a bare unlink could succeed here. The test expects the read-only mode itself to
    // prevent the deletion.
    chmod(driver.directory().file("LOCKED.ZFD").c_str(), 0444);
    size_t boxes = platform::shown_message_boxes().size();
    command(driver, "IDM_F_DELETE").answer_file_dialog(driver.directory().dos_file("DOOMED.ZFD")).run();
    struct stat file {};
    EXPECT_NE(stat(driver.directory().file("DOOMED.ZFD").c_str(), &file), 0);
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{});

    // Queued only for the second deletion; the first must show no box at all.
    driver.answer_message_box(IDOK);
    command(driver, "IDM_F_DELETE").answer_file_dialog(driver.directory().dos_file("LOCKED.ZFD")).run();
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"The file '" + driver.directory().dos_file("LOCKED.ZFD") +
                                                           "' could not be deleted!"});
    // The warning alone would not show that the file survived, so its content is read back as
    // well.
    EXPECT_EQ(read_file_bytes(driver.directory().file("LOCKED.ZFD")), "kept");
}

} // namespace
