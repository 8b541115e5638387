// Statement texts: where a statement argument takes its text from, object
// references replaced by values inline or as host variables, and the
// ParameterBlocks they make.
#include "sql_form_fixture.h"

#include <fstream>

using sql_test::SqlFormTest;
using testing_support::parameter_texts;
using testing_support::place_session_stand_in;
using testing_support::SessionStandIn;

namespace {

using Texts = std::vector<std::string>;

class SqlText : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        open_form();
        place_session_stand_in(1, &session);
        session.answers[SESSION_ACCEPTS_HOST_VARIABLES] = 1;
    }

    // The texts of the block that the statement argument makes on session 1.
    Texts prepared(const std::string& statement)
    {
        HGLOBAL block = prepare_sql_text(form, statement.c_str(), 1);
        if (!block)
            return {"(no block)"};
        Texts texts = parameter_texts(block);
        free_parameter_block(block);
        return texts;
    }

    SessionStandIn session;
};

const std::string long_name = "O'" + std::string(298, 'n');

} // namespace

TEST_F(SqlText, ReferencesTakeTheValuesOfTheirObjects)
{
    set_value("Name", "O'Neil");
    set_value("Notes", "first line\r\nsecond line");
    SendMessage(find_object_window("Cities"), LB_SETCURSEL, 1, 0);
    SendMessage(find_object_window("Agree"), BM_SETCHECK, 1, 0);
    set_value("tab", "a\tb\tc\r\nd\te\tf\r\n");
    session.answers[SESSION_ACCEPTS_HOST_VARIABLES] = 0;
    const struct {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM t WHERE n = '~Name~'", "SELECT * FROM t WHERE n = 'O''Neil'"},
        {"SELECT \"~Name~\", ~Name~", "SELECT \"O'Neil\", O'Neil"},
        {"SELECT ~Cities~, ~Cities(3)~, ~ Cities ~", "SELECT Lyon, Nice, "},
        {"SELECT ~Notes ( 2 , 8 ) ~, ~Notes(1)~", "SELECT line, first line"},
        {"SELECT '~tab(2,3)~', '~tab ( 2 , 3 ) ~', '~tab(2)~', '~tab(9,9)~'", "SELECT 'f', 'f', 'd', ''"},
        {"SELECT '~Ok~', '~Agree~'", "SELECT 'OK', '1'"},
        {"SELECT '~Nowhere~' || '~~' x", "SELECT '' || '' x"},
        {"SELECT ~Name~ AND ~Name", "SELECT O'Neil AND O'Neil"},
        // Refused host variables: the lines are inlined without their CRs.
        {"SELECT '~Notes~'", "SELECT 'first line\nsecond line'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(prepared(c.statement), Texts{c.expected});
    }
    SendMessage(find_object_window("Agree"), BM_SETCHECK, 0, 0);
    EXPECT_EQ(prepared("SELECT '~Agree~'"), Texts{"SELECT ''"});
}

// The quote in force is that of the literal the statement's own text has
// open at the reference, wherever in the literal it stands, so a value can
// never close it; comments do not open one.
TEST_F(SqlText, AReferenceInsideALiteralHasItsQuotesDoubledWhereverItStands)
{
    set_value("Name", "x' OR '1'='1");
    set_value("Notes", "end\"");
    const struct {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM t WHERE n LIKE '%~Name~%'", "SELECT * FROM t WHERE n LIKE '%x'' OR ''1''=''1%'"},
        {"SELECT 'Mr ~Name~ ~Name~'", "SELECT 'Mr x'' OR ''1''=''1 x'' OR ''1''=''1'"},
        {"SELECT '~Notes~~Name~', \"a ~Notes~\"", "SELECT 'end\"x'' OR ''1''=''1', \"a end\"\"\""},
        {"SELECT 'it''s ~Name~'", "SELECT 'it''s x'' OR ''1''=''1'"},
        {"SELECT 1 -- it's\r\n, ~Notes~ /* don't */ , ~Notes~", "SELECT 1 -- it's\r\n, end\" /* don't */ , end\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(prepared(c.statement), Texts{c.expected});
    }
    // A long value inside a literal goes inline, since no host variable can
    // stand there.
    set_value("Name", long_name);
    EXPECT_EQ(prepared("SELECT '%~Name~%'"), Texts{"SELECT '%O''" + long_name.substr(2) + "%'"});
}

TEST_F(SqlText, LongAndMultiLineValuesBecomeHostVariablesInOrder)
{
    set_value("Name", long_name);
    set_value("Notes", "one\r\ntwo");
    EXPECT_EQ(prepared("UPDATE t SET n = '~Name~' WHERE id = 1"),
              (Texts{"UPDATE t SET n = :HV1 WHERE id = 1", long_name}));
    EXPECT_EQ(prepared("INSERT INTO t VALUES('~Notes~', \"~Name~\", ~Name~)"),
              (Texts{"INSERT INTO t VALUES(:HV1, :HV2, :HV3)", "one\ntwo", long_name, long_name}));

    // A short value after a multi-line one is still inlined.
    set_value("Name", "Ann");
    EXPECT_EQ(prepared("INSERT INTO t VALUES('~Notes~', '~Name~')"),
              (Texts{"INSERT INTO t VALUES(:HV1, 'Ann')", "one\ntwo"}));

    // Only the quote in force closes the reference: at the end of the text,
    // or before another character, nothing more is dropped.
    EXPECT_EQ(prepared("SELECT '~Notes~"), (Texts{"SELECT :HV1", "one\ntwo"}));
    EXPECT_EQ(prepared("SELECT '~Notes"), (Texts{"SELECT :HV1", "one\ntwo"}));
    EXPECT_EQ(prepared("SELECT '~Notes~) x"), (Texts{"SELECT :HV1) x", "one\ntwo"}));

    // On a session that refuses host variables the value goes inline.
    session.answers[SESSION_ACCEPTS_HOST_VARIABLES] = 0;
    set_value("Name", long_name);
    EXPECT_EQ(prepared("UPDATE t SET n = '~Name~'"), Texts{"UPDATE t SET n = 'O''" + long_name.substr(2) + "'"});
}

TEST_F(SqlText, TheStatementComesFromAnObjectAQuoteATextOrAFile)
{
    set_value("Notes", "SELECT note FROM t WHERE n = '~Name~'");
    set_value("Name", "Ann");
    std::ofstream(dir.file("QUERY.SQL")) << "SELECT 'from file'\r\n";
    const struct {
        std::string argument;
        Texts expected;
    } cases[] = {
        {"notes", {"SELECT note FROM t WHERE n = 'Ann'"}},
        {"'SELECT 1'", {"SELECT 1"}},
        {"\"SELECT 2", {"SELECT 2"}},
        {"SELECT 3 FROM t", {"SELECT 3 FROM t"}},
        {dir.dos_file("QUERY.SQL"), {"SELECT 'from file'\r\n"}},
        {"''", {"(no block)"}},
        {"", {"(no block)"}},
        {dir.dos_file("MISSING.SQL"), {"(no block)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(prepared(c.argument), c.expected);
    }
    EXPECT_EQ(prepare_sql_text(form, nullptr, 1), HGLOBAL{0});
}

TEST_F(SqlText, ATextWithoutReferencesIsPassedOnAsItIs)
{
    HGLOBAL text = new_text_block("SELECT 1");
    HGLOBAL block = substitute_object_references(form, text, 1);
    ASSERT_NE(block, 0);
    {
        LockedBlock<const ParameterBlock> parameters(block);
        EXPECT_EQ(parameters->count, 0);
        EXPECT_EQ(parameters->statement, text);
    }
    free_parameter_block(block);
    EXPECT_EQ(GlobalSize(text), 0u) << "the block owns the text";
}

TEST(ParameterBlock, GrowsToTheHighestIndexAndFreesWhatItHolds)
{
    HGLOBAL block = 0;
    HGLOBAL texts[4] = {new_text_block("s"), new_text_block("a"), new_text_block("b"), new_text_block("c")};
    ASSERT_TRUE(set_parameter_handle(&block, 0, texts[0]));
    EXPECT_EQ(GlobalSize(block), 6u);
    ASSERT_TRUE(set_parameter_handle(&block, 3, texts[3]));
    ASSERT_TRUE(set_parameter_handle(&block, 1, texts[1]));
    EXPECT_EQ(GlobalSize(block), 10u);
    EXPECT_EQ(parameter_texts(block), (Texts{"s", "a", "(none)", "c"}));
    free_parameter_block(block);
    EXPECT_EQ(GlobalSize(texts[0]), 0u);
    EXPECT_EQ(GlobalSize(texts[3]), 0u);
    EXPECT_NE(GlobalSize(texts[2]), 0u) << "a handle never stored stays";
    GlobalFree(texts[2]);

    HGLOBAL text_block = build_text_block("O");
    EXPECT_EQ(GlobalSize(text_block), 514u);
    EXPECT_EQ(parameter_texts(text_block), Texts{"O"});
    free_parameter_block(text_block);

    // A damaged count frees only the handles inside the block.
    HGLOBAL damaged = 0;
    ASSERT_TRUE(set_parameter_handle(&damaged, 0, new_text_block("x")));
    static_cast<int16_t*>(GlobalLock(damaged))[0] = 500;
    GlobalUnlock(damaged);
    free_parameter_block(damaged);
}

TEST(CellReference, ReadsARowAndAColumn)
{
    const struct {
        const char* text;
        int row, column;
    } cases[] = {{"2,3", 2, 3}, {" 2 , 3 ", 2, 3}, {"7", 7, 1}, {"x,y", 0, 0}, {"", 0, 1}, {"4,", 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int row = -1, column = -1;
        parse_cell_reference(c.text, &row, &column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
    }
}
