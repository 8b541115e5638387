// Generating and running the designed form: the main form's "Generate
// form..." runs FORMLINK's own script, which has the form and its script
// generated from a saved definition and starts the generic runtime on the
// form; the same form, opened here, shows the sample's rows.
#include "three_panel_design.h"

#include "desktop/window_registry.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace formlink_testing;

// The empty subclass gives the test its own suite name; the driver, the database and the window
// handles all come from ThreePanelDesign.
class GeneratedForm : public ThreePanelDesign {};

// The visible form window of another program of the desktop; its pid 0
// when there is none.
platform::desktop::TopLevelWindow other_program_form()
{
    // The pid comparison passes over this process's own windows, and the visibility test a form
    // that exists but is not shown yet. The first match wins, so another program's form of the
    // same class would be taken just as well.
    for (const auto& w : platform::desktop::top_level_windows())
        if (w.pid != getpid() && w.class_name == "ZneTst" && w.is_visible)
            return w;
    return {};
}

// Counts hidden windows and windows of other classes too, so it turns false only when the last
// window of the process has left the list.
bool has_window(int pid)
{
    for (const auto& w : platform::desktop::top_level_windows())
        if (w.pid == pid)
            return true;
    return false;
}

TEST_F(GeneratedForm, TheSavedDefinitionBecomesAFormThatTheGenericRuntimeRuns)
{
    open_tables(2);
    // The drag starts at dept, which makes dept the link's source and emp its destination: one
    // department, many employees.
    drag_field(driver, dept, DEPT_DEPTNO, emp, EMP_DEPTNO);
    double_click_field(driver, dept, DEPT_DEPTNO);
    double_click_field(driver, emp, EMP_EMPNO).run();
    // The join exists only after the run() above has worked through the queued drag, so the
    // relation is set here and not earlier.
    join_at(designer().current_join)->relation = TO_MANY;
    // dept with its name; emp with the names, three rows at a time.
    define_form();
    add_columns({"dname"});
    choose_table("emp");
    add_columns({"name"});
    // The row count belongs to the table chosen last, so it is typed after choose_table("emp");
    // before it, dept would get the three rows.
    retype("REPEATED_ROWS", "3");
    driver.click("genform", "ID_OK").run();
    std::string definition = driver.directory().dos_file("DESIGN.ZFD");
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(definition).run();
    // The generator starts from this saved file, so the test stops here when nothing was written.
    ASSERT_FALSE(read_file_bytes(driver.directory().file("DESIGN.ZFD")).empty());

    command(driver, "IDM_GENERATE_FORM").answer_file_dialog(definition);
    // An empty step with a condition only waits: the run goes on once a form of another process is
    // visible.
    driver.then([] {}, [] { return other_program_form().pid != 0; }).run(30000);
    for (const char* file : {"DESIGN.ZNL", "DESIGN.ZNS", "DESIGN.ZNX"}) {
        struct stat written {};
        EXPECT_EQ(stat(driver.directory().file(file).c_str(), &written), 0) << file;
    }
    platform::desktop::TopLevelWindow generated = other_program_form();
    // Stopping here also keeps pid 0 away from kill() below, which would signal the whole process
    // group of the test.
    ASSERT_NE(generated.pid, 0) << "the generic runtime shows the generated form";
    PostMessage(generated.hwnd, WM_CLOSE, 0, 0);
    driver.then([] {}, [&] { return !has_window(generated.pid); }).run();
    // The runtime is first asked to close and is killed only if a window of it remains, because a
    // leftover form would be found by a later other_program_form().
    if (has_window(generated.pid))
        kill(generated.pid, SIGTERM);

    // Opened here, the form connects through its script and shows the first
    // department and its employees, three rows of them.
    driver.then([&] { api_popup(main, 0, driver.directory().dos_file("DESIGN.ZNL").c_str()); });
    // The form can be open before its data has arrived, so the values are read only when the
    // department's name is filled in.
    driver.then([] {}, [&] { return driver.value("design", "dept.dname") != ""; }).run();
    std::vector<std::string> shown = {driver.value("design", "dept.deptno"), driver.value("design", "dept.dname")};
    for (const char* column : {"empno", "name"})
        for (int row = 1; row <= 3; ++row)
            shown.push_back(driver.value("design", std::string("emp.") + column + "." + std::to_string(row)));
    std::vector<std::string> listed =
        first_cells(database.tool("SELECT deptno FROM dept ORDER BY deptno LIMIT 1;"));
    std::vector<std::string> names = first_cells(database.tool("SELECT dname FROM dept ORDER BY deptno LIMIT 1;"));
    listed.insert(listed.end(), names.begin(), names.end());
    // The expected values follow the order of the shown ones: deptno, dname, three empno, three
    // names. The employee query has no LIMIT, so the comparison holds only if the first department
    // has exactly three employees.
    for (const char* column : {"empno", "name"}) {
        std::vector<std::string> employees = first_cells(database.tool(
            std::string("SELECT ") + column + " FROM emp WHERE deptno = " + listed.at(0) + " ORDER BY empno;"));
        listed.insert(listed.end(), employees.begin(), employees.end());
    }
    EXPECT_EQ(shown, listed);
}

// Tables and columns whose names hold blanks and capitals, designed as
// master and detail: the generated form shows, pages and updates their
// rows on both engines.
class GeneratedFormOfOddNames : public ThreePanelDesign, public testing::WithParamInterface<testing_support::Engine> {
protected:
    GeneratedFormOfOddNames()
        : ThreePanelDesign(GetParam())
    {
        database.tool("CREATE TABLE \"Order Lines\"(\"Line No\" INTEGER PRIMARY KEY, \"Qty\" INTEGER);"
                      "INSERT INTO \"Order Lines\" VALUES (1, 5);"
                      "INSERT INTO \"Order Lines\" VALUES (2, 6);"
                      "CREATE TABLE \"Line Notes\"(\"Note No\" INTEGER PRIMARY KEY, \"Line No\" INTEGER,"
                      " \"Text\" VARCHAR(20));"
                      "INSERT INTO \"Line Notes\" VALUES (1, 1, 'one a');"
                      "INSERT INTO \"Line Notes\" VALUES (2, 1, 'one b');"
                      "INSERT INTO \"Line Notes\" VALUES (3, 2, 'two a');");
    }
    // Finds the table by name instead of relying on a list position, and returns the handle in the
    // last row of HIDDEN_TABLE_FORM, where the window just opened is listed. An ASSERT cannot be
    // used in a function that returns a value, hence the EXPECT.
    HWND open_table(const std::string& name)
    {
        std::vector<std::string> tables = list_items(control_of(main, "SQLLIST"));
        auto at = std::find(tables.begin(), tables.end(), name);
        EXPECT_NE(at, tables.end()) << name;
        double_click_item(driver, "formlink", "SQLLIST", static_cast<int>(at - tables.begin())).run();
        return window_of_row(api_get_row_count(main, "HIDDEN_TABLE_FORM"));
    }
    // Joins the master's values and two detail rows into one text, such as "1 5 | 1 one a | 2 one
    // b". An empty detail row leaves its bar and two blanks.
    std::string shown()
    {
        std::string text = driver.value("odd", "Order Lines.Line No") + " " + driver.value("odd", "Order Lines.Qty");
        for (const char* row : {"1", "2"})
            text += " | " + driver.value("odd", std::string("Line Notes.Note No.") + row) + " " +
                    driver.value("odd", std::string("Line Notes.Text.") + row);
        return text;
    }
};

TEST_P(GeneratedFormOfOddNames, ShowsPagesAndUpdatesTheirRows)
{
    // The first initialiser is finished before the second starts, so each call finds its own
    // window in the last row.
    HWND lines = open_table("Order Lines"), notes = open_table("Line Notes");
    // Fields count from 1: "Line No" is field 1 of Order Lines but field 2 of Line Notes.
    drag_field(driver, lines, 1, notes, 2);
    double_click_field(driver, lines, 1);
    double_click_field(driver, notes, 1).run();
    join_at(designer().current_join)->relation = TO_MANY;
    define_form();
    add_columns({"Qty"});
    choose_table("Line Notes");
    add_columns({"Text"});
    retype("REPEATED_ROWS", "2");
    driver.click("genform", "ID_OK").run();
    std::string definition = driver.directory().dos_file("ODD.ZFD");
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(definition).run();

    // Calls the generator directly, so no file dialog has to be answered; the result 1 is expected
    // for success.
    driver.then([&] {
        char definition_name[256], form_name[256] = "";
        std::snprintf(definition_name, sizeof definition_name, "%s", definition.c_str());
        EXPECT_EQ(api_generate_form_from_definition(main, definition_name, form_name), 1);
    });
    // The form is opened only once ODD.ZNX exists, so the return value alone is not taken as the
    // end of the work.
    driver.then([] {}, [&] {
        struct stat compiled {};
        return stat(driver.directory().file("ODD.ZNX").c_str(), &compiled) == 0;
    });
    driver.then([&] { api_popup(main, 0, driver.directory().dos_file("ODD.ZNL").c_str()); });
    driver.then([] {}, [&] { return driver.value("odd", "Order Lines.Qty") != ""; }).run(30000);
    EXPECT_EQ(shown(), "1 5 | 1 one a | 2 one b");
    driver.click("odd", "PNext").run();
    EXPECT_EQ(shown(), "2 6 | 3 two a |  ");

    // The apostrophe would end an SQL string literal unless it is escaped or passed apart from the
    // statement, so the update has to handle it.
    driver.type("odd", "Line Notes.Text.1", "it's new").click("odd", "Order Lines.Qty").run();
    // Apart from the last click, so that it is no double click.
    driver.then([] { usleep(600000); });
    driver.click("odd", "PFirst").run();
    // No save command is given: the edit must reach the table through leaving the field and paging
    // alone, and notes 1 and 2 must stay as they were.
    EXPECT_EQ(database.tool("SELECT \"Text\" FROM \"Line Notes\" ORDER BY \"Note No\";"),
              "one a\r\none b\r\nit's new\r\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, GeneratedFormOfOddNames,
                         testing::Values(testing_support::Engine::Sqlite, testing_support::Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
