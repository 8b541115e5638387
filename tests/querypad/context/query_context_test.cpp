// The query window saved to a context file and read back: a query built
// through the forms comes back whole in a fresh window and runs the same;
// the file's layout; values that the layout cannot tell from section
// letters; a cancelled dialog; damaged files, which stop the reading and
// keep what was restored before.
#include "querypad/query/query_run_fixture.h"

#include "object_text.h"

#include "display/display_control.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

using testing_support::Engine;
using testing_support::QueryRun;
using testing_support::Rows;
using Lines = std::vector<std::string>;
using State = std::map<std::string, std::string>;

// A value as the context file keeps it: each line break one blank.
std::string on_one_line(std::string text)
{
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " ");
    return text;
}

// A statement with its white space runs as single blanks, so that texts
// that differ only in where their lines break compare equal.
std::string single_spaced(const std::string& text)
{
    std::istringstream words(text);
    std::string word, spaced;
    while (words >> word)
        spaced += (spaced.empty() ? "" : " ") + word;
    return spaced;
}

class QueryContext : public QueryRun {
protected:
    std::string context_file(const std::string& name) const { return driver.directory().dos_file(name); }
    void save_context(const std::string& path)
    {
        driver.click("sqlquer", "savecontext").answer_file_dialog(path).run();
    }
    void load_context(const std::string& path)
    {
        driver.click("sqlquer", "loadcontext").answer_file_dialog(path).run();
    }
    Lines file_lines(const std::string& name) const
    {
        std::ifstream file(driver.directory().file(name), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // SAVE writes the list's text with its terminating zero.
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        return testing_support::lines_of(text);
    }
    void write_file(const std::string& name, const Lines& lines) const
    {
        std::ofstream file(driver.directory().file(name), std::ios::binary);
        for (const std::string& line : lines)
            file << line << "\r\n";
    }
    // Queued: the result cell made current and clicked (through the grid's
    // own event: the grid may be too narrow to show the cell), its text
    // replaced in "ediresu" and stored.
    void edit_result_cell(int row, int column, const std::string& text)
    {
        select_result_cell(row, column);
        driver.click("sqlquer", "ediresu").key(VK_HOME).key(VK_END, true).then([text] {
            for (char c : text)
                platform::inject_char(static_cast<BYTE>(c));
        });
        driver.key(VK_RETURN);
    }
    void select_result_cell(int row, int column)
    {
        driver.then([this, row, column] {
            api_set_position(query, "resultable", static_cast<int16_t>(row), static_cast<int16_t>(column));
            api_post_object_event(query, "resultable", 1, 0);
        });
    }
    static bool shown(HWND form, const char* object) { return api_is_hidden(form, object) == 0; }
    static void add_cells(State& state, HWND form, const char* table, int first_row, int last_row)
    {
        for (int row = first_row; row <= last_row; ++row) {
            for (int column = 1; column <= api_get_column_count(form, table); ++column)
                state[std::string(table) + " " + std::to_string(row) + " " + std::to_string(column)] =
                    cell(form, table, row, column);
        }
    }
    // Every object that the context file covers, as the C API reads it.
    static State covered_state(HWND form)
    {
        State state;
        char name[16];
        for (int slot = 1; slot <= 4; ++slot) {
            for (const char* format : {"titre%d", "syn%d"}) {
                std::snprintf(name, sizeof name, format, slot);
                state[name] = object_text(form, name);
            }
            for (const char* format : {"syn%d", "alias%d", "table%d"}) {
                std::snprintf(name, sizeof name, format, slot);
                state[std::string(name) + " shown"] = shown(form, name) ? "yes" : "no";
            }
            std::snprintf(name, sizeof name, "table%d", slot);
            add_cells(state, form, name, 0, 2);
        }
        for (const char* link : {"link12", "link13", "link14", "link23", "link24", "link34"}) {
            state[link] = text_of(form, link);
            state[std::string(link) + " shown"] = shown(form, link) ? "yes" : "no";
        }
        for (const char* target : {"info", "editor"})
            state[std::string(target) + " shown"] = shown(form, target) ? "yes" : "no";
        add_cells(state, form, "resultable", 1, api_get_row_count(form, "resultable"));
        state["current cell"] = std::to_string(api_get_current_row(form, "resultable")) + " " +
                                std::to_string(api_get_current_column(form, "resultable"));
        for (const char* text : {"edcreate", "having", "sqlrequest", "condeditor", "curtable"})
            state[text] = on_one_line(object_text(form, text));
        for (const char* check : {"distinct", "all"})
            state[check] = std::to_string(api_get_check(form, check));
        add_cells(state, form, "ordvarlis", 1, api_get_row_count(form, "ordvarlis"));
        add_cells(state, form, "curjoins", 1, api_get_row_count(form, "curjoins"));
        for (int row = 1; row <= api_get_row_count(form, "sqlsubrequest"); ++row)
            state["sqlsubrequest " + std::to_string(row)] = on_one_line(cell(form, "sqlsubrequest", row, 1));
        return state;
    }
};

TEST_P(QueryContext, AQueryBuiltThroughTheFormsComesBackWholeInAFreshWindowAndRunsTheSame)
{
    choose_tables({"emp", "dept", "orders"});
    driver.click("sqlquer", "synonyms").run();
    driver.type("sqlquer", "syn1", "e").type("sqlquer", "syn2", "d").type("sqlquer", "syn3", "o").run();
    for (const char* link : {"link12", "link13"}) {
        driver.click("sqlquer", link).run();
        ASSERT_NE(driver.form("sqlcjoin"), 0) << link;
        driver.click("sqlcjoin", "ok").run();
    }
    ASSERT_EQ(joins(query).size(), 2u);

    // Conditions in both rows, and in row 1 an in sub-query written in a
    // nested query window.
    type_into_cell("table1", 1, column_of(query, "table1", "sal"), "> 500");
    type_into_cell("table2", 2, column_of(query, "table2", "loc"), "= 'Dallas'");
    driver.run();
    int deptno = column_of(query, "table1", "deptno");
    HWND nested = open_nested_in_query(deptno, "e.deptno");
    ASSERT_NE(nested, query);
    write_departments_query(nested, "<> 'Dallas'");
    driver.click("sqlsquer", "ok").run();
    if (driver.form("sqlbool"))
        driver.click("sqlbool", "close").run();
    ASSERT_EQ(cell(query, "table1", 1, deptno), "subquery1");
    ASSERT_EQ(object_text(query, "condeditor"), "");
    ASSERT_GT(api_get_row_count(query, "sqlsubrequest"), 2);

    // Result columns with a header, an aggregate, a sort mark and a compute
    // row (the sort-order and compute forms are not in this build: their
    // cells are written directly), a view name, distinct, all, a two-line
    // having, a current cell and the generated request.
    int name = column_of(query, "table1", "name");
    api_set_position(query, "table1", 1, static_cast<int16_t>(name)); // scrolled back into view
    driver.drag_cell("sqlquer", "table1", 1, name, "sqlquer", "resultable")
        .drag_cell("sqlquer", "table3", 1, column_of(query, "table3", "orderno"), "sqlquer", "resultable")
        .run();
    edit_result_cell(1, 2, "count(o.orderno)");
    driver.run();
    edit_result_cell(2, 1, "Employee");
    driver.run();
    ASSERT_EQ(cell(query, "resultable", 1, 2), "count(o.orderno)");
    ASSERT_EQ(cell(query, "resultable", 2, 1), "Employee");
    while (api_get_row_count(query, "resultable") < 4)
        api_add_item(query, "resultable", "");
    api_set_value(query, "resultable", "A", 3, 1);
    api_set_value(query, "resultable", "sum", 4, 2);
    api_add_item(query, "ordvarlis", "e.name");
    set_object_text(query, "having", "count(o.orderno) > 0\r\nand count(o.orderno) < 1000");
    driver.type("sqlquer", "edcreate", "ctxview").click("sqlquer", "distinct").click("sqlquer", "all");
    driver.click("sqlquer", "generate").run();
    select_result_cell(2, 2);
    driver.run();
    std::string request = request_of(query);
    ASSERT_NE(request.find("create view ctxview"), std::string::npos) << request;
    ASSERT_NE(request.find("having"), std::string::npos) << request;

    State saved = covered_state(query);
    save_context(context_file("QUERY.ZCX"));
    HWND result = execute();
    ASSERT_NE(result, 0);
    Rows rows = grid_rows(result, "resultable");
    EXPECT_GT(rows.size(), 0u) << request;
    ASSERT_EQ(database->tool("DROP VIEW ctxview;"), "");

    driver.click("sqlresu", "close").click("sqlquer", "close").run();
    ASSERT_EQ(driver.form("sqlquer"), 0);
    driver.click("querypad", "query").run();
    HWND fresh = driver.form("sqlquer");
    ASSERT_NE(fresh, 0);
    ASSERT_EQ(object_text(fresh, "titre1"), "");
    load_context(context_file("QUERY.ZCX"));
    State loaded = covered_state(fresh);
    // The table list form leaves the condition editor's button as it was;
    // a slot read back shows it, as a table chosen for one slot does.
    EXPECT_EQ(loaded["editor shown"], "yes");
    saved.erase("editor shown");
    loaded.erase("editor shown");
    for (const auto& [object, value] : saved)
        EXPECT_EQ(loaded[object], value) << object;
    EXPECT_EQ(loaded.size(), saved.size());
    EXPECT_EQ(loaded["having"], "count(o.orderno) > 0 and count(o.orderno) < 1000");

    // The same statement, generated again, and the same rows.
    api_clear(fresh, "sqlrequest");
    driver.click("sqlquer", "generate").run();
    EXPECT_EQ(single_spaced(request_of(fresh)), single_spaced(request));
    HWND again = execute();
    ASSERT_NE(again, 0);
    EXPECT_EQ(grid_rows(again, "resultable"), rows);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryContext, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

// The layout and the reading do not depend on the engine.
class ContextFile : public QueryContext {
protected:
    // A file of two slots, a stored link, a result column, distinct, a
    // current cell, a request, a join, the condition editor's slot and
    // all.
    static Lines whole_file()
    {
        return {"T",
                "#", "1", "emp", "e", "1 6", "> 1000",
                "#", "2", "dept", "",
                "L", "1 2", "> deptno --> deptno",
                "R", "1 1", "e.name", "2 1", "Name",
                "E", "",
                "D", "Y",
                "H", "",
                "S", "1 1",
                "R", "2", "select e.name", "from emp e",
                "O",
                "C", "1 1", "e.deptno=d.deptno", "1 2", "1", "1 3", "2",
                "S", "0",
                "C", "",
                "C", "1",
                "A", "Y"};
    }
    // What the whole file restores, in the file's order.
    std::vector<std::function<bool()>> restored() const
    {
        HWND q = query;
        return {
            [q] { return object_text(q, "titre1") == "emp"; },
            [q] { return object_text(q, "syn1") == "e" && shown(q, "syn1") && shown(q, "alias1"); },
            [q] { return cell(q, "table1", 0, 6) == "sal" && cell(q, "table1", 1, 6) == "> 1000"; },
            [q] { return object_text(q, "titre2") == "dept"; },
            [q] { return shown(q, "link12") && text_of(q, "link12") == "> deptno --> deptno"; },
            [q] { return cell(q, "resultable", 1, 1) == "e.name"; },
            [q] { return cell(q, "resultable", 2, 1) == "Name"; },
            [q] { return api_get_check(q, "distinct") == 1; },
            [q] { return api_get_current_row(q, "resultable") == 1 && api_get_current_column(q, "resultable") == 1; },
            [q] { return object_text(q, "sqlrequest") == "select e.name\r\nfrom emp e"; },
            [q] { return cell(q, "curjoins", 1, 1) == "e.deptno=d.deptno"; },
            [q] { return cell(q, "curjoins", 1, 3) == "2"; },
            [q] { return object_text(q, "curtable") == "1"; },
            [q] { return api_get_check(q, "all") == 1; },
        };
    }
    // The file loaded into the window, which the whole file filled first:
    // the number of leading parts of restored() that hold; every later
    // part must be as the reset left it.
    size_t load_after_whole_file(const Lines& lines)
    {
        write_file("WHOLE.ZCX", whole_file());
        load_context(context_file("WHOLE.ZCX"));
        write_file("TRIED.ZCX", lines);
        load_context(context_file("TRIED.ZCX"));
        std::vector<std::function<bool()>> parts = restored();
        size_t holding = 0;
        while (holding < parts.size() && parts[holding]())
            ++holding;
        for (size_t later = holding; later < parts.size(); ++later)
            EXPECT_FALSE(parts[later]()) << "part " << later << " is restored after the reading stopped";
        return holding;
    }
    static Lines replaced(Lines lines, size_t line, const std::string& text)
    {
        lines[line] = text;
        return lines;
    }
};

TEST_P(ContextFile, AWindowWithoutTablesWritesTheSectionsAlone)
{
    // A name without an extension gets the context file's.
    save_context(context_file("EMPTY"));
    EXPECT_EQ(file_lines("EMPTY.ZCX"), (Lines{"T", "L", "R", "E", "", "D", "N", "H", "", "S", "0 0", "R", "1", "",
                                              "O", "C", "S", "0", "C", "", "C", "", "A", "N"}));
}

TEST_P(ContextFile, OnlyTheConditionRowsOfASlotAreWritten)
{
    choose_tables({"dept"});
    type_into_cell("table1", 2, 1, "> 10");
    driver.run();
    ASSERT_FALSE(cell(query, "table1", 3, 1).empty()) << "row 3 holds the display width";
    save_context(context_file("SLOT.ZCX"));
    Lines lines = file_lines("SLOT.ZCX");
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7), (Lines{"T", "#", "1", "dept", "", "2 1", "> 10"}));
    EXPECT_EQ(lines[7], "L");
}

TEST_P(ContextFile, TheWholeFileRestoresEveryPart)
{
    // Its empty lines (a synonym, the view name, the having text, the
    // condition editor) are values of their own.
    EXPECT_EQ(load_after_whole_file(whole_file()), restored().size());
}

TEST_P(ContextFile, AFileCutShortKeepsWhatCameBeforeTheCut)
{
    const struct {
        const char* where;
        size_t lines_kept;
        size_t parts_restored;
    } cuts[] = {
        {"nothing", 0, 0},
        {"a slot before its synonym", 4, 0},
        {"a slot between a key and its value", 6, 2},
        {"the second slot after its number", 9, 3},
        {"the links before a text", 13, 4},
        {"the result grid between its cells", 17, 6},
        {"the view name", 20, 7},
        {"distinct", 22, 7},
        {"the having text before the current cell", 26, 8},
        {"the request lines", 30, 9},
        {"the joins", 36, 11},
        {"the sub-queries before their count", 40, 12},
        {"the editor slot", 44, 12},
        {"all", 46, 13},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.where);
        Lines lines = whole_file();
        lines.resize(cut.lines_kept);
        EXPECT_EQ(load_after_whole_file(lines), cut.parts_restored);
    }
}

TEST_P(ContextFile, AMalformedLineStopsTheReadingAndKeepsWhatCameBefore)
{
    const struct {
        const char* what;
        size_t line;
        const char* text;
        size_t parts_restored;
    } damaged[] = {
        {"a file not beginning with T", 0, "#", 0},
        {"a key that is not two numbers", 5, "1 x", 2},
        {"a key of three numbers", 5, "1 6 2", 2},
        {"a negative key", 5, "-1 6", 2},
        {"slot number 7", 8, "7", 3},
        {"distinct neither Y nor N", 22, "X", 7},
        {"a request count that is no number", 28, "two", 9},
    };
    for (const auto& damage : damaged) {
        SCOPED_TRACE(damage.what);
        EXPECT_EQ(load_after_whole_file(replaced(whole_file(), damage.line, damage.text)), damage.parts_restored);
    }
}

TEST_P(ContextFile, ACellOutsideItsTableIsLeftOutAndTheReadingGoesOn)
{
    const struct {
        const char* what;
        size_t line;
        const char* key;
    } keys[] = {
        {"a column the slot's table does not have", 5, "1 99"},
        {"the display-width row of a slot", 5, "3 6"},
        {"a result column far beyond any window's", 15, "1 9999"},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        Lines lines = replaced(whole_file(), key.line, key.key);
        lines.insert(lines.begin() + static_cast<long>(key.line), {whole_file()[key.line], whole_file()[key.line + 1]});
        EXPECT_EQ(load_after_whole_file(lines), restored().size());
        EXPECT_EQ(api_get_column_count(query, "table1"), 8);
        EXPECT_NE(cell(query, "table1", 3, 6), "> 1000");
        EXPECT_EQ(api_get_column_count(query, "resultable"), 1);
    }
}

TEST_P(ContextFile, ASingleCharacterValueEqualToTheNextLetterIsTakenForIt)
{
    const struct {
        const char* what;
        size_t line;
        const char* text;
        const char* object;
        const char* read_back;
        size_t parts_restored;
    } values[] = {
        {"a view name of another letter", 20, "x", "edcreate", "x", 14},
        {"the view name D", 20, "D", "edcreate", "", 7},
        {"the having text S", 24, "S", "having", "", 8},
        {"the editor slot A", 44, "A", "curtable", "", 12},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.what);
        EXPECT_EQ(load_after_whole_file(replaced(whole_file(), value.line, value.text)), value.parts_restored);
        EXPECT_EQ(object_text(query, value.object), value.read_back);
    }
}

TEST_P(ContextFile, AnEmptyValueLineReadsBackAsAnEmptyValue)
{
    Lines lines = whole_file();
    lines[28] = "3";
    lines.insert(lines.begin() + 30, "");
    write_file("EMPTY.ZCX", lines);
    load_context(context_file("EMPTY.ZCX"));
    EXPECT_EQ(object_text(query, "sqlrequest"), "select e.name\r\n\r\nfrom emp e");
    EXPECT_TRUE(api_get_check(query, "all")) << "the reading went on to the end";
}

TEST_P(ContextFile, ARequestWiderThanItsBoxShowsFromItsStart)
{
    // The first and the last line run past the box's right edge: the caret
    // that the last line leaves at its end would scroll the box sideways.
    const std::string wide = "select e.empno, e.name, e.job, e.mgr, e.hiredate, e.sal, e.comm, e.deptno, "
                             "d.deptno, d.dname, d.loc";
    const std::string last = "where e.deptno = d.deptno and e.sal > 1000 and e.comm is null and e.job <> 'CLERK' "
                             "and e.mgr is not null";
    Lines lines = whole_file();
    lines[28] = "3";
    lines[29] = wide;
    lines.insert(lines.begin() + 31, last);
    write_file("WIDE.ZCX", lines);
    load_context(context_file("WIDE.ZCX"));
    const std::string request = wide + "\r\nfrom emp e\r\n" + last;
    ASSERT_EQ(object_text(query, "sqlrequest"), request);

    HWND box = GetDlgItem(query, 5);
    ASSERT_NE(box, 0);
    std::vector<uint32_t> loaded, set_whole;
    int width = 0, height = 0;
    UpdateWindow(query);
    ASSERT_TRUE(platform::capture_window_pixels(query, &loaded, &width, &height));
    // A text set whole is shown from its start.
    SetWindowText(box, request.c_str());
    UpdateWindow(query);
    ASSERT_TRUE(platform::capture_window_pixels(query, &set_whole, &width, &height));
    EXPECT_TRUE(loaded == set_whole) << "the loaded request is shown scrolled";
}

TEST_P(ContextFile, ACancelledDialogChangesNothing)
{
    write_file("WHOLE.ZCX", whole_file());
    load_context(context_file("WHOLE.ZCX"));
    load_context("");
    for (const auto& part : restored())
        EXPECT_TRUE(part());
    save_context("");
    std::error_code error;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(driver.directory().file(""), error))
        files += entry.path().extension() == ".ZCX";
    EXPECT_EQ(files, 1u) << "only the file the test wrote";
}

TEST_P(ContextFile, ANewFileGoesIntoTheDirectoryTypedBesideOneNamedInOtherCase)
{
    std::filesystem::create_directory(driver.directory().file("Ctx"));
    std::filesystem::create_directory(driver.directory().file("CTX"));
    save_context(driver.directory().dos_file("Ctx") + "\\SAVED.ZCX");
    EXPECT_TRUE(std::filesystem::exists(driver.directory().file("Ctx/SAVED.ZCX")));
    EXPECT_TRUE(std::filesystem::is_empty(driver.directory().file("CTX")));
}

TEST_P(ContextFile, AConditionEditorOfAnotherWindowIsNotTakenForThisWindowsOwn)
{
    // The number of a live window that is no condition editor of this one.
    load_after_whole_file(replaced(whole_file(), 42, std::to_string(menu)));
    EXPECT_EQ(object_text(query, "condeditor"), "");
    EXPECT_TRUE(api_get_check(query, "all"));
    driver.click("sqlquer", "editor").run();
    EXPECT_NE(driver.form("sqlbool"), 0) << "the window opens its own editor";
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ContextFile, testing::Values(Engine::Sqlite), testing_support::engine_name);

} // namespace
