// KCTL.DLL's module definition: its init hook registers the global classes
// "KctlPanel" and "KctlSlider", its exit hook removes them.
#include "kctl.h"
#include "kctl_classes.h"

#include "win/modules.h"

namespace {

HINSTANCE s_instance = 0;

struct ClassOfDll {
    const char* name;
    WNDPROC procedure;
    int extra_bytes;
    UINT style;
};

const ClassOfDll s_classes[] = {
    {KCTL_PANEL_CLASS, PanelWndProc, 2, 0},
    {KCTL_SLIDER_CLASS, SliderWndProc, 10, CS_DBLCLKS},
};

void exit_kctl(int) noexcept
{
    for (const ClassOfDll& c : s_classes)
        UnregisterClass(c.name, s_instance);
}

BOOL init_kctl(HINSTANCE instance) noexcept
{
    s_instance = instance;
    for (const ClassOfDll& c : s_classes) {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW | c.style;
        wc.lpfnWndProc = c.procedure;
        wc.cbWndExtra = c.extra_bytes;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = c.name;
        if (!RegisterClass(&wc)) {
            exit_kctl(0);
            return FALSE;
        }
    }
    return TRUE;
}

// The library's version, its one export.
extern "C" int KctlVersion() { return 1; }

const ModuleExport s_exports[] = {ZENDREL_EXPORT(1, KctlVersion)};

} // namespace

ZENDREL_MODULE("KCTL", s_exports, init_kctl, exit_kctl);
