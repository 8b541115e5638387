// QUERYPAD's main menu, started from QUERYPAD.ZNR with the builder
// registered: its Query, Modify, Create and Drop buttons open their forms
// as popups from their anchors, each handed the main menu as its caller,
// and the drop menu's buttons open the forms that drop tables and views.
#include "builder_handover.h"
#include "querypad_run.h"

#include "native_api.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Buttons are addressed by object id in these tests. The fixture looks up the name or the
// rectangle on the open main menu, so start() must have set menu before either helper is called.
class QueryPadMainMenu : public testing_support::QueryPadRun {
protected:
    void SetUp() override { start(); }

    // The driver clicks objects by name, so the id is resolved here first. The buffer starts
    // empty, which lets a caller detect that no name was written.
    std::string name_of(int16_t id) const
    {
        char name[100] = "";
        get_object_name(menu, find_object_by_name(menu, NameOrId::object_id(static_cast<WORD>(id)), nullptr, nullptr),
                        name, sizeof name);
        return name;
    }
    RECT device_rect_of(int16_t id) const
    {
        RECT rect{};
        get_object_device_rect(menu, find_object_by_name(menu, NameOrId::object_id(static_cast<WORD>(id)), nullptr,
                                                         nullptr),
                               &rect);
        return rect;
    }
};

// RECT has no equality operator of its own, so the four edges are compared, exactly and without
// tolerance.
bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(QueryPadMainMenu, TheBuilderButtonsOpenTheirFormsAtTheirAnchors)
{
    // The anchor is the object whose rectangle the popup opens from. It is the clicked button
    // itself except for 31, whose form opens from the rectangle of 16.
    const struct {
        int16_t id;
        const char* form;
        int16_t anchor;
    } buttons[] = {
        {5, "sqlquer", 5},
        {12, "sqlmodif", 12},
        {16, "sqlcreat", 16},
        {31, "sqldropm", 16},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.form);
        std::string name = name_of(button.id);
        // Stops here rather than sending the driver a click on an object with an empty name.
        ASSERT_FALSE(name.empty());
        driver.click("querypad", name).run();
        HWND popup = driver.form(button.form);
        ASSERT_NE(popup, 0);
        EXPECT_TRUE(same_rect(origin_rect, device_rect_of(button.anchor)));
        EXPECT_EQ(handler_window(BuilderForm::MainMenu), menu);
        // Each popup is closed, and the driver run, before the next pass clicks the main menu
        // again.
        api_close(popup);
        driver.run();
        EXPECT_EQ(driver.form(button.form), 0);
    }
}

TEST_F(QueryPadMainMenu, TheDropMenuOpensTheFormsThatDropTablesAndViews)
{
    driver.click("querypad", name_of(31)).run();
    ASSERT_NE(driver.form("sqldropm"), 0);
    EXPECT_EQ(get_form_slot(CALLER_SLOT), menu) << "the drop forms find the main menu as their caller";
    const struct {
        const char* button;
        const char* form;
    } drops[] = {{"droptables", "sqldtabl"}, {"dropviews", "sqldview"}};
    // Both buttons are on "sqldropm", which the test leaves open throughout; only the form each
    // one opens is closed between passes.
    for (const auto& [button, form] : drops) {
        SCOPED_TRACE(form);
        driver.click("sqldropm", button).run();
        HWND drop = driver.form(form);
        ASSERT_NE(drop, 0);
        api_close(drop);
        driver.run();
    }
}

} // namespace
