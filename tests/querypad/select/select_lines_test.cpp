// The statement a query window generates, compared line by line (blanks
// included), under a profile of another dialect, which keeps the builder's
// own texts, and under SQLITE, which writes the standard forms.
#include "select_fixture.h"

#include "display/display_control.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::GridColumn;
using testing_support::INTEGER_CODE;
using testing_support::Lines;
using testing_support::SelectLines;
using testing_support::VARCHAR_CODE;

// A query is laid into the window's slots, conditions and result columns, and the statement
// generated from them is compared line by line. Most of this is a table of cases that all_runs()
// doubles, once under ORASQL and once under SQLITE, for one parameterised test that loads the
// profile, lays the case and compares. Two further tests stand apart: one calls the group, order
// and compute step directly for several session kinds, and one compares the painted window after
// Generate with the same text set whole.
constexpr const char* NUMERIC_CODE = "2";

// The order matters: conditions address a column by its position, counted from 1, through the
// constants below. A column inserted in the middle shifts them, as well as the plain 6 used for
// deptno in the sub-query case.
const std::vector<GridColumn> emp_columns = {
    {"empno", INTEGER_CODE}, {"name", VARCHAR_CODE}, {"sal", NUMERIC_CODE}, {"comm", NUMERIC_CODE},
    {"mgr", INTEGER_CODE},   {"deptno", INTEGER_CODE}};
constexpr int EMPNO = 1, NAME = 2, SAL = 3, COMM = 4;

// A case: what it lays into the window, and the lines it gives with the
// builder's own texts and (when they differ) with the standard forms.
struct LinesCase {
    // It becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // It is handed the running fixture, whose helpers are public for this reason: a plain lambda
    // is no member of the class.
    std::function<void(SelectLines&)> lay;
    Lines original;
    // Left empty when both dialects give the same lines; the test then compares with the original
    // ones under SQLITE too.
    Lines standard;
};

std::string long_in_list()
{
    // The list runs from 7000 to 7039 and is 243 characters long: 4 to open it, 40 numbers of 4,
    // 39 separators of 2, and the closing bracket.
    std::string list = "in (";
    for (int n = 0; n < 40; ++n)
        list += (n ? ", " : "") + std::to_string(7000 + n);
    return list + ")";
}

// Result expressions of 30 characters: e.a_rather_long_column_name_00 ...
std::string long_expression(int n)
{
    // The zero in front keeps the length at 30 for numbers below 10, on which the line lengths of
    // the long select list depend. It holds for n from 0 to 99.
    return "e.a_rather_long_column_name_" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}
std::string long_expressions(int first, int last)
{
    std::string text;
    // Both ends are included, and the separator comes before each term but the first, so a
    // continued line adds its own leading comma in the expected text.
    for (int n = first; n <= last; ++n)
        text += (n > first ? ", " : "") + long_expression(n);
    return text;
}
// At 70 characters a name, three tables fit on the from line and a fourth does not.
std::string long_table_name(char letter) { return std::string(70, letter); }

// The runs keep pointers into this array, which is valid because it lives as long as the program.
const LinesCase cases[] = {
    {"TheExampleOfTwoJoinsAndAConditionInEachRow",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "e", emp_columns);
         t.fill_slot(2, "dept", "d", {{"deptno", INTEGER_CODE}, {"dname", VARCHAR_CODE}});
         t.fill_slot(3, "emp", "m", emp_columns);
         // The join rows come first in the where clause, each and-ed on its own line, and the
         // conditions follow in one bracketed group.
         add_join_row(t.query, "e.deptno=d.deptno", 1, 2);
         add_join_row(t.query, "e.mgr=m.empno", 1, 3);
         // Conditions in different rows are alternatives, hence the "or" between them. The type
         // codes decide the quoting: sal is numeric and keeps a bare 10, name is a text and gives
         // 'Smith'.
         t.condition(1, 1, SAL, "> 10");
         t.condition(1, 2, NAME, "Smith");
         t.result_column("e.name");
     },
     {"select   e.name", "from  emp e,dept d,emp m", "where e.deptno=d.deptno", " and e.mgr=m.empno", " and  (",
      "        e.sal > 10", "       or", "        e.name = 'Smith'", "      )"},
     {}},
    {"NoResultColumns",
     [](SelectLines& t) { t.fill_slot(1, "emp", "", emp_columns); },
     {"select * ", "from  emp"},
     {}},
    {"NoResultColumnsDistinct",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "", emp_columns);
         api_setcheck(t.query, "distinct", "");
     },
     {"select distinct * ", "from  emp"},
     {}},
    {"AHeader",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "", emp_columns);
         t.result_column("sum(sal)", "total");
     },
     {"select   total = sum(sal)", "from  emp"},
     {"select   sum(sal) AS \"total\"", "from  emp"}},
    {"HeadersWithDoubleQuotes",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "", emp_columns);
         t.result_column("name", "\"Full name\"");
         // Quotes inside a header are doubled when it becomes a quoted identifier, while a header
         // already in double quotes, like the one before, is taken as it is and not quoted again.
         t.result_column("sal", "say \"pay\"");
     },
     {"select   \"Full name\" = name, say \"pay\" = sal", "from  emp"},
     {"select   name AS \"Full name\", sal AS \"say \"\"pay\"\"\"", "from  emp"}},
    // Each further term adds 32 characters: the first line holds 7 terms
    // (231 characters), the second 7 more (224), the last one.
    {"ALongSelectListGoesOnAfterAComma",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "e", emp_columns);
         // An eighth term would bring the first line to 263 characters and the second to 256, just
         // one past the 255 a line may hold. So the break falls after seven terms on both.
         for (int n = 0; n < 15; ++n)
             t.result_column(long_expression(n));
     },
     {"select   " + long_expressions(0, 6), ", " + long_expressions(7, 13), ", " + long_expression(14),
      "from  emp e"},
     {}},
    {"ALongFromLineGoesOnAtATable",
     [](SelectLines& t) {
         // "from  ", three names and two commas make 218 characters; a comma and a fourth name
         // would make 289, so the table goes to a new line with its comma in front.
         for (int slot = 1; slot <= 4; ++slot)
             t.fill_slot(slot, long_table_name(static_cast<char>('a' + slot - 1)).c_str(), "",
                         {{"id", INTEGER_CODE}});
     },
     {"select * ", "from  " + long_table_name('a') + "," + long_table_name('b') + "," + long_table_name('c'),
      "," + long_table_name('d')},
     {}},
    {"ConditionsOnlyInRowTwo",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "e", emp_columns);
         // Row 1 is empty, so no empty group and no "or" is written for it. Cells of the same row
         // are joined by "and".
         t.condition(1, 2, EMPNO, ">= 7900");
         t.condition(1, 2, NAME, "O'Brien");
         t.result_column("e.name");
     },
     {"select   e.name", "from  emp e", "where (", "        e.empno >= 7900", "        and",
      "        e.name = 'O''Brien'", "      )"},
     {}},
    {"IsNotNullNullAndBlankCells",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "e", emp_columns);
         t.condition(1, 1, COMM, "is not null");
         // A bare NULL gets an equals sign in the builder's own text but "is" in the standard
         // form, since a comparison with NULL by "=" is never true in standard SQL.
         t.condition(1, 2, COMM, "NULL");
         t.condition(1, 2, NAME, "   ");
         t.result_column("e.name");
     },
     // A grid cell loses its trailing blanks, so a blank-only one is empty
     // and writes no condition.
     {"select   e.name", "from  emp e", "where (", "        e.comm is not null", "       or",
      "        e.comm = NULL", "      )"},
     {"select   e.name", "from  emp e", "where (", "        e.comm is not null", "       or",
      "        e.comm is NULL", "      )"}},
    {"AnEmptyExpressionIsInNeitherList",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "", emp_columns);
         t.result_column("deptno");
         // The empty column leaves no stray comma in the select list. The count(*) after it is
         // listed there but kept out of "group by", which takes only the expressions that are not
         // aggregates.
         t.result_column("");
         t.result_column("count(*)", "", "");
         t.result_column("job");
     },
     {"select   deptno, count(*), job", "from  emp", "group by deptno, job"},
     {}},
    {"GroupHavingAndOrder",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "", emp_columns);
         t.result_column("deptno", "", "ASC");
         t.result_column("avg(sal)", "", "DESC");
         // The empty sort text ends the sort columns, so the ASC of the next column is not used.
         // That next column also shows that "max (sal)" counts as an aggregate despite the blank
         // before its bracket.
         t.result_column("job", "", "");
         t.result_column("max (sal)", "", "ASC");
         set_object_text(t.query, "having", "count(*) > 2");
     },
     {"select   deptno, avg(sal), job, max (sal)", "from  emp", "group by deptno, job", "having count(*) > 2",
      "order by deptno, avg(sal) desc"},
     {}},
    {"ACreateViewLine",
     [](SelectLines& t) {
         t.fill_slot(1, "dept", "", {{"deptno", INTEGER_CODE}});
         set_object_text(t.query, "edcreate", "v_dept");
     },
     {"create view v_dept as ", "select * ", "from  dept"},
     {}},
    {"ASubQueryCondition",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "e", emp_columns);
         // Between its markers the sub-query holds a complete condition with its own column and
         // operator, so the cell's "subquery1" is replaced by these lines with no "e.deptno ="
         // before them.
         for (const char* line : {"~1", "e.deptno in", "(", "select deptno from dept", ")", "~1"})
             api_add_item(t.query, "sqlsubrequest", line);
         t.condition(1, 1, NAME, "like 'S%'");
         t.condition(1, 1, 6, "subquery1");
     },
     {"select * ", "from  emp e", "where (", "        e.name like 'S%'", "        and", "e.deptno in", "(",
      "select deptno from dept", ")", "      )"},
     {}},
    // Names from the catalog that are no plain lower-case identifiers (a
    // blank, a quote, upper case, a word of SQL, a digit first, a letter of
    // the code page) are quoted identifiers under the standard dialect; a
    // synonym stays as typed.
    {"NamesThatAreNoPlainIdentifiers",
     [](SelectLines& t) {
         t.fill_slot(1, "Order Lines", "", {{"it's", VARCHAR_CODE}, {"Qty", INTEGER_CODE}, {"order", INTEGER_CODE}});
         // A hex escape takes in every hex digit that follows, so \xe9 has to stand at the end of
         // the literal or before a character that is none; a letter from a to f right after it
         // would change the character.
         t.fill_slot(2, "say \"hi\"", "s", {{"1st", INTEGER_CODE}, {"caf\xe9", VARCHAR_CODE}, {"ok_2", INTEGER_CODE}});
         t.condition(1, 1, 1, "O'Hara");
         t.condition(1, 1, 2, ">= 5");
         t.condition(1, 1, 3, "> 1");
         // This belongs to row 1 like the three conditions of the first slot, so it is and-ed with
         // them across tables. The two in row 2 form the alternative after the "or".
         t.condition(2, 1, 1, "2");
         t.condition(2, 2, 2, "x");
         t.condition(2, 2, 3, "3");
     },
     {"select * ", "from  Order Lines,say \"hi\" s", "where (", "        Order Lines.it's = 'O''Hara'",
      "        and", "        Order Lines.Qty >= 5", "        and", "        Order Lines.order > 1", "        and",
      "        s.1st = 2", "       or", "        s.caf\xe9 = 'x'", "        and", "        s.ok_2 = 3", "      )"},
     {"select * ", "from  \"Order Lines\",\"say \"\"hi\"\"\" s", "where (",
      "        \"Order Lines\".\"it's\" = 'O''Hara'", "        and", "        \"Order Lines\".\"Qty\" >= 5",
      "        and", "        \"Order Lines\".\"order\" > 1", "        and", "        s.\"1st\" = 2", "       or",
      "        s.\"caf\xe9\" = 'x'", "        and", "        s.ok_2 = 3", "      )"}},
    {"ALongWhereLineGoesOnAtABlank",
     [](SelectLines& t) {
         t.fill_slot(1, "emp", "e", emp_columns);
         // With 16 characters before the list the term is 259 long, so only the last number and
         // the bracket go over. The blank at the break is dropped: the first line ends with its
         // comma and the second starts with "7039)".
         t.condition(1, 1, EMPNO, long_in_list().c_str());
     },
     // The term's blanks follow the commas at 25, 31 ... 253, 259: the line
     // goes on after the last blank within 255 characters.
     {"select * ", "from  emp e", "where (", ("        e.empno " + long_in_list()).substr(0, 253), "7039)",
      "      )"},
     {}},
};

struct LinesRun {
    const LinesCase* lines_case;
    bool is_standard;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GeneratedLines : public SelectLines, public testing::WithParamInterface<LinesRun> {};

TEST_P(GeneratedLines, AreTheCaseLines)
{
    const LinesCase& c = *GetParam().lines_case;
    // The profile is loaded before the lines are generated, as the names, headers and NULL tests
    // in them are written by its dialect.
    use_dialect(GetParam().is_standard ? "SQLITE" : "ORASQL");
    c.lay(*this);
    const Lines& expected = GetParam().is_standard && !c.standard.empty() ? c.standard : c.original;
    EXPECT_EQ(generated(), expected);
}

std::vector<LinesRun> all_runs()
{
    std::vector<LinesRun> runs;
    for (const LinesCase& c : cases) {
        runs.push_back({&c, false});
        // Both runs of a case share its lay function, and each gets a fresh fixture, so nothing
        // laid by one is seen by the other.
        runs.push_back({&c, true});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedLines, testing::ValuesIn(all_runs()),
                         [](const testing::TestParamInfo<LinesRun>& info) {
                             // Each case runs twice, so the suffix is needed to keep the two test
                             // names apart.
                             return std::string(info.param.lines_case->name) +
                                    (info.param.is_standard ? "Standard" : "Original");
                         });

// Sum and avg of sal at the first break (deptno, sorted), count at the
// second, whose column is not sorted: no "by" line follows it.
TEST_F(SelectLines, ComputeLinesAreWrittenOnlyForTheSessionKindsThatHaveThem)
{
    fill_slot(1, "emp", "", emp_columns);
    result_column("deptno", "", "ASC", {"", ""});
    result_column("job", "", "", {"", "count"});
    // The sum stands in the first break row and the avg in the second, where the marker is removed
    // before the aggregate is written. The lone marker of comm below adds no term.
    result_column("sal", "", "", {"sum", ">> avg"});
    result_column("comm", "", "", {">> ", ""});
    const Lines order = {"order by deptno"};
    const Lines computed = {"order by deptno",   "compute sum(sal)", "by deptno",
                            "compute count(job), avg(sal)"};
    // The kinds differ only in the compute lines: 2 and 9 write them, the others stop after "order
    // by".
    const struct {
        int kind;
        const Lines& lines;
    } kinds[] = {{0, order}, {1, order}, {2, computed}, {3, order}, {9, computed}};
    for (const auto& [kind, lines] : kinds) {
        SCOPED_TRACE(kind);
        // The step adds its lines to the request, so what the kind before wrote has to be cleared
        // first.
        api_clear(query, "sqlrequest");
        build_group_order_compute(query, kind);
        EXPECT_EQ(request(), lines);
    }
}

// The request box after Generate shows the statement from its first
// column, as a text set whole shows, however wide its last line.
TEST_F(SelectLines, AGeneratedRequestShowsFromItsStartAfterAWideLastLine)
{
    fill_slot(1, "emp", "e", emp_columns);
    result_column("e.name");
    // Being sorted, this long expression is repeated in the "order by" line, which makes the last
    // line of the statement the wide one.
    result_column("e.name || ' earns ' || e.sal || ' and a commission of ' || e.comm || ' under manager ' || e.mgr",
                  "", "ASC");
    driver.click("sqlquer", "generate").run();
    std::string request = object_text(query, "sqlrequest");
    ASSERT_NE(request.find("order by e.name || "), std::string::npos) << request;

    HWND box = GetDlgItem(query, 5);
    ASSERT_NE(box, 0);
    std::vector<uint32_t> generated_pixels, set_whole;
    int width = 0, height = 0;
    // Painting still pending is done now; otherwise the capture could show the window as it was
    // before the new text.
    UpdateWindow(query);
    ASSERT_TRUE(platform::capture_window_pixels(query, &generated_pixels, &width, &height));
    // The same text is set again, so the content cannot differ and unequal pixels point to the
    // scroll position.
    SetWindowText(box, request.c_str());
    UpdateWindow(query);
    ASSERT_TRUE(platform::capture_window_pixels(query, &set_whole, &width, &height));
    // The vectors are compared inside EXPECT_TRUE so that a failure prints the message and not
    // thousands of pixel values.
    EXPECT_TRUE(generated_pixels == set_whole) << "the generated request is shown scrolled";
}

} // namespace
