// Forms generated from SQL tables, read back from the form files with the
// form-source printer: the Data Field that each column's type gives, the
// two layout columns of a wide table, the script built-in and the C API
// with their argument orders, and the failures that write no form.
#include "object_records_fixture.h"
#include "sql_form_fixture.h"

#include "native_api.h"
#include "runtime/script/run_fixture.h"
#include "user/message_box_answers.h"

#include <filesystem>

using records_test::parse_objects;
using records_test::PrintedObject;

namespace {

class SqlTableForms : public sql_test::SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        open_form();
        ASSERT_EQ(connect(), 1);
    }

    std::vector<PrintedObject> printed(const std::string& file)
    {
        HGLOBAL loaded = load_form_file(dir.dos_file(file).c_str());
        EXPECT_NE(loaded, 0) << file;
        if (!loaded)
            return {};
        std::string source = print_form_source(loaded);
        free_form_record(loaded);
        return parse_objects(source);
    }
    bool exists(const std::string& file) const { return std::filesystem::exists(dir.file(file)); }
    int generate(const char* table, const std::string& file, SqlHandle handle = 1)
    {
        return generate_form_from_sql_table(form, handle, table, dir.dos_file(file).c_str());
    }
    // The calling form keeps no hidden description table.
    void expect_no_description_left() const { EXPECT_LT(index_of("_HIDTDESC_"), 0); }
};

} // namespace

TEST_F(SqlTableForms, EachColumnGetsTheDataFieldOfItsType)
{
    tool("CREATE TABLE items(id INTEGER PRIMARY KEY, name VARCHAR(30), note TEXT, price NUMERIC(8,2),"
         " amount DECIMAL(10,3), loose NUMERIC, ratio DOUBLE, qty SMALLINT, born DATE, seen TIMESTAMP, member BOOLEAN,"
         " photo BLOB);");
    ASSERT_EQ(generate("items", "ITEMS"), 1);
    expect_no_description_left();
    std::vector<PrintedObject> objects = printed("ITEMS.ZNL");
    ASSERT_EQ(objects.size(), 1u + 12 + 11);
    EXPECT_EQ(objects[0]["action"], "255 \"SENDCLICK\" \"connect;access;query\" \"\"");
    const struct {
        const char* name;
        const char* value_type;  // "" text, 1 integer, 2 decimal, 3 logical, 4 date
        const char* width;
        const char* decimals;
    } fields[] = {
        {"id", "1", "21", ""},        // a 64-bit key: precision 19 + 2
        {"name", "", "30", ""},       // its length
        {"note", "", "255", ""},      // long text
        {"price", "2", "10", "2"},    // precision 8 + 2, its scale
        {"amount", "2", "12", "3"},
        {"loose", "2", "17", "4"},    // no declared scale: four decimals
        {"ratio", "2", "17", "4"},    // precision 15 + 2; no scale: four decimals
        {"qty", "1", "6", ""},
        {"born", "4", "8", ""},
        {"seen", "", "32", ""},       // a timestamp as its text, time, fractions and zone
        {"member", "3", "1", ""},     // a logical Data Field
        {"photo", "", "10", ""},      // any other type
    };
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].name);
        const PrintedObject& field = objects[1 + i];
        EXPECT_EQ(field.kind, "DataField");
        EXPECT_EQ(field.name, fields[i].name);
        EXPECT_EQ(field["style.value_type"], fields[i].value_type);
        EXPECT_EQ(field["style.max_length"], fields[i].width);
        EXPECT_EQ(field["style.format_parameter"], fields[i].decimals);
    }
    EXPECT_EQ(objects.back().name, "Access");
    EXPECT_EQ(objects.back()["action"], "255 \"SQLACCESS\" \"id\" \"items\"");
}

TEST_F(SqlTableForms, FortyFiveColumnsStandInTwoLayoutColumns)
{
    std::string columns;
    for (int c = 1; c <= 45; ++c)
        columns += (c > 1 ? ", c" : "c") + std::to_string(c) + " INTEGER";
    tool("CREATE TABLE wide(" + columns + ");");
    ASSERT_EQ(generate("wide", "WIDE.ZNL"), 1);
    std::vector<PrintedObject> objects = printed("WIDE.ZNL");
    ASSERT_EQ(objects.size(), 1u + 45 + 11);
    auto left_top = [&](int n) {
        int left = 0, top = 0;
        std::sscanf(objects[static_cast<size_t>(n)]["rect"].c_str(), "%d %d", &left, &top);
        return std::pair{left, top};
    };
    std::vector<int> per_left;
    int previous_left = -1;
    for (int n = 1; n <= 45; ++n) {
        EXPECT_EQ(objects[static_cast<size_t>(n)].name, "c" + std::to_string(n));
        int left = left_top(n).first;
        if (left != previous_left)
            per_left.push_back(0);
        ++per_left.back();
        previous_left = left;
    }
    EXPECT_EQ(per_left, (std::vector<int>{40, 5}));
    EXPECT_EQ(left_top(41).second, left_top(1).second) << "the second column starts at the top";
    EXPECT_GT(left_top(41).first, left_top(1).first);
}

// A column name as long as PostgreSQL keeps one names its Data Field whole,
// so the form's panel binds the field and shows the column.
TEST_F(SqlTableForms, ALongColumnNameNamesItsDataFieldWhole)
{
    const std::string name = "number_of_items_that_were_shipped_to_this_customer_in_last_year";
    tool("CREATE TABLE shipped(id INTEGER PRIMARY KEY, " + name + " INTEGER);"
         "INSERT INTO shipped VALUES (1, 42);");
    ASSERT_EQ(generate("shipped", "SHIPPED.ZNL"), 1);
    std::vector<PrintedObject> objects = printed("SHIPPED.ZNL");
    ASSERT_GE(objects.size(), 3u);
    EXPECT_EQ(objects[2].name, name);

    HWND generated = create_form_window(form, dir.dos_file("SHIPPED.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(generated, 0);
    ASSERT_EQ(execute_system_action(generated, 0, code_of(ActionCode::SqlAccess), 0, "id", "shipped"), 1);
    execute_system_action(generated, 0, code_of(ActionCode::FormRequest), 0, "", "");
    char shown[32] = "";
    get_object_value(generated, name.c_str(), shown, -1, -1);
    EXPECT_STREQ(shown, "42");
    DestroyWindow(generated);
}

TEST_F(SqlTableForms, TheBuiltInAndTheCApiTakeTheFormFileFirst)
{
    tool("CREATE TABLE t(id INTEGER, name TEXT);");
    script_test::Outcome out =
        script_test::run_main(dir, " g = SqlGenerateForm(\"" + dir.dos_file("BYSCRIPT") + "\", 1, \"t\")\n", form);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("G"), 1);
    EXPECT_TRUE(exists("BYSCRIPT.ZNL"));
    EXPECT_EQ(api_generate_form_from_sql_table(form, dir.dos_file("BYAPI.ZNL").c_str(), 1, "t"), 1);
    EXPECT_EQ(printed("BYAPI.ZNL").size(), 1u + 2 + 11);
}

TEST_F(SqlTableForms, NoSessionNoColumnsOrNoFileGiveZeroAndNoForm)
{
    tool("CREATE TABLE t(id INTEGER);");
    const struct {
        const char* what;
        SqlHandle handle;
        const char* table;
        std::string file;
    } cases[] = {
        {"a free session", 5, "t", "FREE.ZNL"},
        {"an invalid handle", 100, "t", "INVALID.ZNL"},
        {"no such table", 1, "missing", "MISSING.ZNL"},
        {"a form that cannot be written", 1, "t", "NODIR/T.ZNL"},
    };
    // The form file's writer says why it could not write.
    platform::queue_message_box_answer(IDOK);
    size_t shown = platform::shown_message_boxes().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(generate(c.table, c.file, c.handle), 0);
        EXPECT_FALSE(exists(c.file));
        expect_no_description_left();
    }
    ASSERT_EQ(platform::shown_message_boxes().size(), shown + 1);
    EXPECT_NE(platform::shown_message_boxes().back().text.find("T.ZNL"), std::string::npos);
    EXPECT_EQ(generate("t", "T.ZNL"), 1) << "the same table, where the form can be written";
}
