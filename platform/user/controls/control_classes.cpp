// Registration of the built-in control classes, one table for all.
#include "user/controls/control_classes.h"

#include "user/controls/mdi_client.h"

namespace platform {
namespace {

struct ControlClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
    int background; // a system colour index plus one, or 0
};

// Every control takes double clicks: buttons report them, edits select
// words, lists and combo boxes report them.
const ControlClass control_classes[] = {
    {"BUTTON", ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, 0},
    {"STATIC", StaticWndProc, 0, IDC_ARROW, 0},
    {"SCROLLBAR", ScrollBarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, 0},
    {"LISTBOX", ListBoxWndProc, CS_DBLCLKS, IDC_ARROW, 0},
    {"EDIT", EditWndProc, CS_DBLCLKS, IDC_IBEAM, 0},
    {"COMBOBOX", ComboBoxWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, 0},
    {"MDIClient", MDIClientWndProc, 0, IDC_ARROW, COLOR_APPWORKSPACE + 1},
};

} // namespace

void register_control_classes()
{
    static bool s_registered = false;
    if (s_registered)
        return;
    s_registered = true;
    for (const ControlClass& c : control_classes) {
        WNDCLASS wc{};
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.hCursor = LoadCursor(0, c.cursor);
        wc.hbrBackground = static_cast<HBRUSH>(c.background);
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
}

} // namespace platform
