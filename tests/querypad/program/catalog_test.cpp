// The catalog and table lists from profiles of the test's own, with a
// stand-in for session 1 that answers the session messages as the SQL
// library does: kinds, TERA formats, comment lines, letters in lower case,
// owners, kind 9's own table catalog, damaged lines and the 63,000-byte
// limit of a list.
#include "builder_handover.h"
#include "catalog_lists.h"
#include "data_source_profiles.h"
#include "querypad_run.h"
#include "runtime/data/session_stand_in.h"

#include "forms/forms.h"
#include "native_api.h"
#include "user/message_box_answers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::SessionStandIn;
using testing_support::SentMessage;
using Lines = std::vector<std::string>;

class QueryPadCatalog : public testing_support::QueryPadRun {
protected:
    void SetUp() override
    {
        start();
        tables = open_tables_form();
        ASSERT_NE(tables, 0);
        // As when the main menu's handler was entered: the catalog lives on
        // the main menu.
        keep_handler_window(BuilderForm::MainMenu, menu);
        testing_support::place_session_stand_in(1, &session);
        // Kind 1 is the kind load_profile() loads its profile for, so the two have to agree. The
        // text answer is what a TERA format gets in place of its first "%s".
        session.answers[SESSION_GET_KIND] = 1;
        session.text_answer = "SALES";
        forget_data_source_profile();
    }
    void TearDown() override
    {
        forget_data_source_profile();
        QueryPadRun::TearDown();
    }

    // A profile of the two lines, loaded as kind 1's.
    void load_profile(const std::string& line0, const std::string& line1)
    {
        // Binary mode keeps the "\r\n" as written. Each temporary stream closes at the end of its
        // statement, so both files are complete before the load, which is given P.CMD and reaches
        // P.PRF through the path after the "$".
        std::ofstream(driver.directory().file("P.PRF"), std::ios::binary) << line0 << "\r\n" << line1 << "\r\n";
        std::ofstream(driver.directory().file("P.CMD"), std::ios::binary) << "$" << driver.directory().dos_file("P.PRF");
        ASSERT_EQ(load_profile_of_kind(driver.directory().dos_file("P.CMD").c_str(), 1), 1);
    }
    // The session answers its next data request with these rows.
    void answer_rows(UINT message, const std::string& rows)
    {
        // The answer packs two global handles: the rows in the low word, the column headings in
        // the high word.
        session.answers[message] = MAKELONG(new_text_block(rows), new_text_block("A\tB\tC\tD"));
    }
    // What a request the session was not sent still holds, freed.
    void drop_unsent_answer(UINT message)
    {
        // Once the message was sent, its blocks are no longer the test's to free. This looks
        // through the whole record, so session.sent has to be cleared before each new answer.
        for (const SentMessage& sent : session.sent) {
            if (sent.message == message)
                return;
        }
        GlobalFree(LOWORD(session.answers[message]));
        GlobalFree(HIWORD(session.answers[message]));
    }
    // The pointers lead into session.sent and are good only until it is cleared.
    std::vector<const SentMessage*> sent(UINT message) const
    {
        std::vector<const SentMessage*> found;
        for (const SentMessage& m : session.sent) {
            if (m.message == message)
                found.push_back(&m);
        }
        return found;
    }
    Lines list_items() const
    {
        Lines items;
        // Rows and columns count from 1, and column 1 holds the entry as listed.
        for (int item = 1; item <= api_get_row_count(tables, "tables"); ++item) {
            char text[256];
            api_get_value(tables, "tables", text, static_cast<int16_t>(item), 1);
            items.push_back(text);
        }
        return items;
    }

    SessionStandIn session;
    HWND tables = 0;
};

TEST_F(QueryPadCatalog, TheProfilesLinesZeroAndOneListTheCatalog)
{
    const struct {
        const char* name;
        std::string line0, line1, rows;
        const char* statement; // null: none is run
        Lines list;
        size_t beeps;
    } cases[] = {
        {"TERA fills in the database name", "[TERA]3,4, T, V", "select * from %s.objects where name like 'a%'",
         "x\ty\tcustomer\tTABLE\r\nx\ty\tv1\tVIEW\r\nx\ty\tix\tINDEX",
         "select * from SALES.objects where name like 'a%'", {"customer", "v1"}, 1},
        {"a '*' request is not run", "[SQLITE]1,2, T, V", "* none", "", nullptr, {}, 0},
        {"no profile: an empty request, not run", "", "", "a\tT", nullptr, {}, 0},
        {"types in lower case, an owner column", "[PGSQL]1,2, T, V, 3", "select 1",
         "emp\ttable\tsales\r\nloose\tTABLE\t\r\nv\tview\tsales\r\nidx\tindex\tsales", "select 1",
         {"sales.emp", "loose", "sales.v"}, 0},
        {"a line 0 of \"[X]\" only leaves the letters unset", "[X]", "select 2", "a\tT\r\nb\tV", "select 2", {}, 0},
        {"a 300-character line 0", std::string(300, '['), "select 3", "a\tT", "select 3", {}, 0},
        // "SALES%s%n" has no blank: the request names a file, which is
        // missing, and nothing is run.
        {"a TERA format with other '%'s", "[Tera]1,2, T, V", "%s%s%n", "a\tT", nullptr, {}, 1},
        {"a TERA format with '%' signs of its own", "[TERA]1,2, T, V", "select '%d' from %s.t %s", "a\tT",
         "select '%d' from SALES.t %s", {"a"}, 1},
    };
    // Read once before the loop, so the check at the end covers all the cases together.
    size_t boxes = platform::shown_message_boxes().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.line0.empty())
            forget_data_source_profile();
        else
            load_profile(c.line0, c.line1);
        // Rows or messages left from the case before would otherwise count for this one, above all
        // where no request is run and an empty list is expected.
        api_clear(menu, CATALOG_OBJECT);
        session.sent.clear();
        answer_rows(SESSION_EXECUTE, c.rows);
        // Taken after the profile is loaded, so that only beeps from loading the catalog are
        // counted.
        size_t beeps = platform::message_beeps().size();
        load_catalog_profile();
        // Has to come before the next case's answer_rows(), which overwrites the only copy of the
        // handles.
        drop_unsent_answer(SESSION_EXECUTE);
        std::vector<const SentMessage*> requests = sent(SESSION_EXECUTE);
        if (c.statement) {
            ASSERT_EQ(requests.size(), 1u);
            ASSERT_FALSE(requests[0]->texts.empty());
            EXPECT_EQ(requests[0]->texts[0], c.statement);
        } else {
            EXPECT_TRUE(requests.empty());
        }
        EXPECT_EQ(platform::message_beeps().size() - beeps, c.beeps);
        build_table_list(tables, "tables", catalog_table_letter(), catalog_view_letter());
        EXPECT_EQ(list_items(), c.list);
    }
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes) << "no message";
}

TEST_F(QueryPadCatalog, KindNineListsTheSessionsOwnCatalogWithoutAProfile)
{
    session.answers[SESSION_GET_KIND] = 9;
    answer_rows(SESSION_CATALOG, "q\tsales\temp\tTABLE\r\nq\t\tloose\tTABLE\r\nq\tsales\tv1\tVIEW\r\nq\tsales\tix\tINDEX");
    EXPECT_EQ(load_data_source_profile(menu), 1);
    char line[PROFILE_LINE_SIZE];
    EXPECT_EQ(copy_profile_line(CATALOG_REQUEST_LINE, line), 0) << "no profile";
    EXPECT_EQ(builder_dialect(), BuilderDialect::Original);
    load_catalog_profile();
    std::vector<const SentMessage*> requests = sent(SESSION_CATALOG);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->texts, (Lines{"O"}));
    EXPECT_EQ(HIWORD(requests[0]->lparam), 1) << "the table catalog";
    EXPECT_TRUE(sent(SESSION_EXECUTE).empty());
    build_table_list(tables, "tables", catalog_table_letter(), catalog_view_letter());
    EXPECT_EQ(list_items(), (Lines{"sales.emp", "loose", "sales.v1"}));
    // ONE_KIND_ONLY in place of the second letter leaves just the entries of the first, here the
    // one view.
    build_table_list(tables, "tables", catalog_view_letter(), ONE_KIND_ONLY);
    EXPECT_EQ(list_items(), (Lines{"sales.v1"}));
    // The lookup ignores case and needs no owner: "EMP" finds the row "emp" of "sales". An unknown
    // name gives a blank.
    EXPECT_EQ(catalog_type_letter("EMP"), 'T');
    EXPECT_EQ(catalog_type_letter("nothing"), ' ');
}

TEST_F(QueryPadCatalog, RefreshShowsThatItWorksWhileTheRequestRuns)
{
    load_profile("[SQLITE]1,2, T, V", "select name, type from catalog");
    answer_rows(SESSION_EXECUTE, "t\ttable");
    std::string shown_meanwhile;
    // The hook runs while the request is being answered, the one moment at which the working text
    // can be seen. It refers to the local string, so it serves this test body only.
    session.on_message = [&](const SentMessage& message) {
        if (message.message == SESSION_EXECUTE)
            shown_meanwhile = driver.value("querypad", "wk");
    };
    driver.click("querypad", "Refresh").run();
    EXPECT_EQ(shown_meanwhile, "Working ... ");
    // The field goes back to a single blank, not to an empty text.
    EXPECT_EQ(driver.value("querypad", "wk"), " ");
    EXPECT_EQ(api_get_row_count(menu, CATALOG_OBJECT), 1);
}

TEST_F(QueryPadCatalog, AListStopsAtTheLastWholeEntryBefore63000Bytes)
{
    load_profile("[SQLITE]1,2, T, V", "select name, type from t");
    std::string rows;
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        // Starting at 10000 keeps the number at five digits, so each name has 6 + 5 + 29 = 40
        // characters.
        std::string name = "table_" + std::to_string(10000 + i) + std::string(29, 'x'); // 40 characters
        rows += name + "\ttable\r\n";
    }
    answer_rows(SESSION_EXECUTE, rows);
    load_catalog_profile();
    // The catalog itself takes all 2000 rows; the limit applies only to the list built from it.
    ASSERT_EQ(api_get_row_count(menu, CATALOG_OBJECT), count);
    build_table_list(tables, "tables", catalog_table_letter(), catalog_view_letter());
    Lines items = list_items();
    // Each entry takes 40 bytes and every one after the first 2 more.
    size_t fitting = (63000 - 1 + 2) / 42;
    // 63001 / 42 gives 1500 entries: they take 1500 * 42 - 2 = 62998 bytes, while one more would
    // make 63040. The last one listed is therefore number 11499.
    ASSERT_EQ(items.size(), fitting);
    EXPECT_EQ(items.back(), "table_" + std::to_string(10000 + fitting - 1) + std::string(29, 'x'));
}

} // namespace
