// PACKSMITH's dialogs as their templates lay them out: no control stands
// over another, so that each shows whole (a group box holds the controls
// inside it, and stands over them by design).
#include <windows.h>

#include <gtest/gtest.h>

#include <strings.h>

#include <vector>

namespace {

BOOL CALLBACK plain_dialog(HWND, UINT, WPARAM, LPARAM) noexcept { return FALSE; }

bool is_group_box(HWND control)
{
    char class_name[32] = "";
    GetClassName(control, class_name, sizeof class_name);
    return strcasecmp(class_name, "button") == 0 && (GetWindowLong(control, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
}

} // namespace

TEST(DialogLayout, NoControlOfADialogStandsOverAnother)
{
    for (const char* name : {"PackSmith", "ScriptGen", "About", "AbortCompil", "DIALOG_VIEW", "DLGOPENBOX"}) {
        SCOPED_TRACE(name);
        HWND dialog = CreateDialog(GetModuleHandle(nullptr), name, 0, plain_dialog);
        ASSERT_NE(dialog, 0u);
        std::vector<HWND> controls;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c) && !is_group_box(c))
                controls.push_back(c);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                RECT a, b, both;
                GetWindowRect(controls[i], &a);
                GetWindowRect(controls[j], &b);
                EXPECT_FALSE(IntersectRect(&both, &a, &b))
                    << "controls " << GetDlgCtrlID(controls[i]) << " and " << GetDlgCtrlID(controls[j]);
            }
        DestroyWindow(dialog);
    }
}
