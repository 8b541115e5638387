// The sample database as a fresh installation reaches it: a form whose
// Connect button runs SQLCONNECT and whose Fetch button runs SQLREQUEST into
// a list, with no data source configured, so that the session library's
// default names SAMPLE.DB beside the program.
#include "sql_form_fixture.h"
#include "support/dialog_input.h"
#include "support/test_databases.h"

#include "display/display_control.h"

namespace {

const char* const connect_and_fetch_form = R"(caption "Employees"
position 10 10
size 400 300

object MenuItem 1 "Main"

object Button 2 "Connect"
rect 10 10 110 40
events 1
style 105
style.window_style 0x40010000
action "SQLCONNECT" "" ""
data "Connect"

object Button 3 "Fetch"
rect 120 10 220 40
events 1
style 105
style.window_style 0x40010000
action "SQLREQUEST" "Names" "select name from emp order by name"
data "Fetch"

object ListBox 4 "Names"
rect 10 50 300 280
style 105
style.window_style 0x40A10001
)";

class SampleDatabaseForm : public sql_test::SqlFormTest {
protected:
    void click(const char* name)
    {
        RECT r;
        GetWindowRect(find_object_window(name), &r);
        platform::inject_mouse_move(r.left + 5, r.top + 5);
        platform::inject_mouse_button(platform::MouseButton::Left, true);
        platform::inject_mouse_button(platform::MouseButton::Left, false);
        testing_support::paint_waiting_windows();
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
};

TEST_F(SampleDatabaseForm, ConnectThenFetchListsTheNamesOfTheDefaultDataSource)
{
    open_form(connect_and_fetch_form, "EMPNAMES.ZNL");
    ShowWindow(form, SW_SHOW);
    click("Connect");
    click("Fetch");
    std::string names = testing_support::sqlite3_output(testing_support::sample_database_file(),
                                                        "select name from emp order by name;");
    std::vector<std::string> expected;
    for (const auto& row : znlsql_tests::cells_of(names))
        expected.push_back(row.at(0));
    ASSERT_GT(expected.size(), 10u) << names;
    HWND list = find_object_window("Names");
    EXPECT_EQ(testing_support::list_box_items(GetParent(list), GetDlgCtrlID(list)), expected);
}

} // namespace
