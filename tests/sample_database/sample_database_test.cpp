// The sample database and the data dictionary: their build step, the two
// engines holding the same rows, the dictionary's id counter as the
// designer uses it, and each test's private copy.
#include "platform/libs/znlsql/session_driver.h"
#include "platform/libs/znlsql/test_databases.h"
#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;

// Runs the CMake database step on a broken and on a sound set of scripts, then checks what the
// finished sample databases hold. Rows from SQLite and PostgreSQL are reduced to comparable values
// before they are matched, since the two tools print the same data differently. The Dictionary
// tests run against the engine given as their parameter and change data, so they depend on each
// TestDatabase being a separate copy.
std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Runs the build's database step on the scripts; what it prints, and its
// exit status in `status`.
std::string run_build_step(const std::string& output, const std::vector<std::string>& scripts, int* status)
{
    // A semicolon separates the items of a CMake list. The single quotes put round the list below
    // keep the shell from ending the command there, so a script path may hold neither character.
    std::string list;
    for (const std::string& script : scripts)
        list += (list.empty() ? "" : ";") + script;
    // The captured output is the only channel back, so error output is merged into it and the
    // shell appends the step's exit status as a last line.
    std::string command = "cmake -DOUTPUT='" + output + "' -DSCRIPTS='" + list + "' -DSQLITE3='" ZENDREL_SQLITE3
                          "' -P '" ZENDREL_SOURCE_DIR "/cmake/build_sqlite_database.cmake' 2>&1; echo \"status=$?\"";
    std::string out = testing_support::command_output(command);
    // The search runs from the end, so a "status=" printed by the step itself is not mistaken for
    // the appended one. The number starts 7 characters further on; without the marker the status
    // is -1.
    size_t at = out.rfind("status=");
    *status = at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7);
    return out;
}

TEST(SampleDatabaseBuild, AFailingStatementNamesItsScriptAndLineAndLeavesNoDatabase)
{
    testing_support::TempDir dir;
    std::string script = file_text(testing_support::sample_script("sample.sql"));
    size_t broken = script.find("INSERT INTO orders");
    ASSERT_NE(broken, std::string::npos);
    // Both texts are 18 characters long and hold no newline, so only the table name changes and
    // every line keeps its number.
    script.replace(broken, 18, "INSERT INTO ordres");
    int line = 1 + static_cast<int>(std::count(script.begin(), script.begin() + static_cast<long>(broken), '\n'));
    std::string copy = dir.file("broken.sql");
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the build step reads it.
    std::ofstream(copy, std::ios::binary) << script;

    int status = 0;
    std::string out = run_build_step(dir.file("SAMPLE.DB"), {copy, testing_support::sample_script("dictionary.sql")},
                                     &status);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find(copy), std::string::npos) << out;
    EXPECT_NE(out.find("line " + std::to_string(line)), std::string::npos) << out;
    EXPECT_NE(out.find("ordres"), std::string::npos) << out;
    // Comparing the full directory listing also catches a leftover under another name, such as
    // SAMPLE.DB.partial.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"broken.sql"}) << "no database, whole or partial";

    // The same step on the scripts as they stand makes the file.
    out = run_build_step(dir.file("SAMPLE.DB"), {testing_support::sample_script("sample.sql"),
                                                 testing_support::sample_script("dictionary.sql")},
                         &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(exists(dir.file("SAMPLE.DB")));
    EXPECT_FALSE(exists(dir.file("SAMPLE.DB.partial")));
}

// Every table and the view, with an order that makes their rows comparable.
const char* const sample_tables[] = {
    "dept ORDER BY deptno",         "emp ORDER BY empno",
    "customer ORDER BY custno",     "orders ORDER BY orderno",
    "emp_dept ORDER BY empno",      "znl_forms",
    "znl_panels",                   "znl_fields",
    "znl_formpanels",               "znl_links",
    "ZnlSeedN ORDER BY Number",     "Znl_Count ORDER BY SQLTable",
};

// A cell as a value: numbers as numbers (SQLite prints 5000 where
// PostgreSQL prints 5000.00), a char(n) column's padding dropped (SQLite
// keeps no padding), NULL apart from the empty text.
std::string value_of(std::string cell)
{
    while (!cell.empty() && cell.back() == ' ')
        cell.pop_back();
    char* end = nullptr;
    double number = std::strtod(cell.c_str(), &end);
    // The cell is a number only if strtod consumed all of it. An empty cell must be ruled out
    // first, because there the end pointer also stands on the terminator and the cell would pass
    // as 0.
    if (!cell.empty() && end && *end == '\0') {
        // Printing the parsed number again drops the engine's own formatting: "5000" and "5000.00"
        // both become "#5000". The "#" and the quotes keep numbers and texts apart.
        std::ostringstream text;
        text << number;
        return "#" + text.str();
    }
    return "'" + cell + "'";
}

std::vector<std::vector<std::string>> values_of(const std::string& rows)
{
    std::vector<std::vector<std::string>> table = znlsql_tests::cells_of(rows);
    for (auto& row : table)
        for (std::string& cell : row)
            cell = cell == "(null)" ? "NULL" : value_of(cell);
    return table;
}

TEST(SampleDatabase, TheTwoEnginesHoldTheSameRows)
{
    TestDatabase sqlite(Engine::Sqlite, Content::Sample);
    TestDatabase postgresql(Engine::Postgresql, Content::Sample);
    for (const char* table : sample_tables) {
        SCOPED_TRACE(table);
        std::string select = std::string("SELECT * FROM ") + table + ";";
        // Both tools are told to print NULL as "(null)", the marker values_of looks for; otherwise
        // a NULL could not be told from an empty text.
        std::string on_sqlite = sqlite.tool(".nullvalue (null)\n" + select);
        std::string on_postgresql = postgresql.tool("\\pset null (null)\n" + select);
        auto sqlite_rows = values_of(on_sqlite);
        EXPECT_EQ(sqlite_rows, values_of(on_postgresql)) << on_sqlite << "\n---\n" << on_postgresql;
        // rfind from position 0 is a case-sensitive prefix test. The tables spelled "znl_" may
        // therefore be empty, while ZnlSeedN and Znl_Count must have rows, as must the others;
        // without this, two empty tables would pass as equal.
        if (std::string(table).rfind("znl_", 0) != 0) {
            EXPECT_FALSE(sqlite_rows.empty());
        }
    }
    // The cases the builder's tests rely on are there.
    EXPECT_EQ(sqlite.tool("SELECT name FROM emp WHERE name LIKE 'O%';"), "O'Brien\r\n");
    EXPECT_EQ(sqlite.tool("SELECT count(*) FROM emp WHERE comm IS NULL;"), "11\r\n");
    EXPECT_EQ(sqlite.tool("SELECT count(*) FROM orders, customer WHERE orders.custno = customer.custno"
                          " AND city = 'Lyon';"),
              "4\r\n");
}

class Dictionary : public znlsql_tests::OnEachEngine {
protected:
    Dictionary()
        : OnEachEngine(Content::Sample)
    {
    }
};

TEST_P(Dictionary, AnswersTheDesignersIdCounterAndTableNames)
{
    znlsql_tests::SessionDriver session;
    ASSERT_NE(connect(session), 0);
    // The counter is raised first and read afterwards, so the expected 1 and 2 show that it starts
    // at 0 in a new copy. The later check on znl_panels shows that the WHERE clause leaves its row
    // at 0.
    for (const char* expected : {"1", "2"}) {
        EXPECT_NE(session.run("UPDATE Znl_Count SET CountNum = CountNum + 1 WHERE SQLTable = 'znl_forms'"), 0);
        EXPECT_EQ(session.execute("SELECT CountNum from znl_count WHERE SQLTable = 'znl_forms'").rows,
                  std::string(expected) + "\r\n");
    }
    EXPECT_EQ(session.execute("SELECT CountNum from znl_count WHERE SQLTable = 'znl_panels'").rows, "0\r\n");
    const char* const roles[] = {"znl_panels", "znl_fields", "znl_forms", "znl_formpanels", "znl_links"};
    // The order of roles is the numbering itself: 503 selects roles[2], so it must answer
    // znl_forms.
    for (int number = 501; number <= 505; ++number)
        EXPECT_EQ(session.execute("SELECT SQLTblName from ZnlSeedN WHERE Number = " + std::to_string(number)).rows,
                  std::string(roles[number - 501]) + "\r\n");
}

TEST_P(Dictionary, EachTestChangesItsOwnCopy)
{
    // A second copy on the same engine lives beside the fixture's own. Each side changes a
    // different table and both are read on both sides: the delete leaves 7 orders here but 10
    // there, and the update gives Austin there but Dallas here.
    TestDatabase other(GetParam(), Content::Sample);
    EXPECT_EQ(tool("DELETE FROM orders WHERE custno = 100;"), "");
    EXPECT_EQ(other.tool("UPDATE dept SET loc = 'Austin' WHERE deptno = 20;"), "");
    EXPECT_EQ(tool("SELECT count(*) FROM orders;"), "7\r\n");
    EXPECT_EQ(other.tool("SELECT count(*) FROM orders;"), "10\r\n");
    EXPECT_EQ(tool("SELECT loc FROM dept WHERE deptno = 20;"), "Dallas\r\n");
    EXPECT_EQ(other.tool("SELECT loc FROM dept WHERE deptno = 20;"), "Austin\r\n");
}

ON_EACH_ENGINE(Dictionary);

} // namespace
