// Every dialog of the program whose resources this test carries, as its
// template lays it out: no control stands over another, so that each shows
// whole (a group box holds the controls inside it, and stands over them by
// design). A control counts when its template shows it, whether or not
// the dialog itself is shown. The dialogs are found in the program's resource table, so a
// dialog added later is held to it as well.
#include <windows.h>

#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "kernel/module_table.h"

namespace {

BOOL CALLBACK plain_dialog(HWND, UINT, WPARAM, LPARAM) noexcept { return FALSE; }

bool is_group_box(HWND control)
{
    char class_name[32] = "";
    GetClassName(control, class_name, sizeof class_name);
    return strcasecmp(class_name, "button") == 0 && (GetWindowLong(control, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
}

// The names of the dialog templates of the program's module.
std::vector<std::string> dialog_names()
{
    std::vector<std::string> names;
    const platform::Module* module = platform::find_module(GetModuleHandle(nullptr));
    if (!module)
        return names;
    for (const ResourceTable* table : module->resources)
        for (size_t i = 0; i < table->count; ++i) {
            const ResourceEntry& e = table->entries[i];
            if (!e.type_name && e.type_id == 5)
                names.push_back(e.name ? e.name : "#" + std::to_string(e.name_id));
        }
    return names;
}

std::string label_of(HWND control)
{
    char text[64] = "";
    GetWindowText(control, text, sizeof text);
    return std::to_string(GetDlgCtrlID(control)) + " \"" + text + "\"";
}

} // namespace

TEST(DialogLayout, NoControlOfADialogStandsOverAnother)
{
    std::vector<std::string> names = dialog_names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        HWND dialog = CreateDialog(GetModuleHandle(nullptr), name.c_str(), 0, plain_dialog);
        ASSERT_NE(dialog, 0u);
        std::vector<HWND> controls;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if ((GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) && !is_group_box(c))
                controls.push_back(c);
        RECT client;
        GetClientRect(dialog, &client);
        ClientToScreen(dialog, reinterpret_cast<POINT*>(&client.left));
        ClientToScreen(dialog, reinterpret_cast<POINT*>(&client.right));
        for (size_t i = 0; i < controls.size(); ++i) {
            RECT r, inside;
            GetWindowRect(controls[i], &r);
            IntersectRect(&inside, &r, &client);
            EXPECT_TRUE(EqualRect(&inside, &r)) << "control " << label_of(controls[i]) << " goes past the dialog";
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                RECT a, b, both;
                GetWindowRect(controls[i], &a);
                GetWindowRect(controls[j], &b);
                EXPECT_FALSE(IntersectRect(&both, &a, &b))
                    << "controls " << label_of(controls[i]) << " and " << label_of(controls[j]);
            }
        DestroyWindow(dialog);
    }
}
