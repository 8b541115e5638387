// FORMLINK's module definition: the window procedures it exports by name.
// Beside the table window's, it exports the subclass procedures of the
// field editor, the drop-down Combo Box's inner edit, Scroll Bars, option
// lists and grids, which QUERYPAD installs without exporting.
#include "controls/controls.h"

#include "win/modules.h"

namespace {

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, TABLEWNDPROC),   ZENDREL_EXPORT(2, TBEDPROC),      ZENDREL_EXPORT(3, DATAFLDNEWPROC),
    ZENDREL_EXPORT(4, COMBOEDNEWPROC), ZENDREL_EXPORT(5, SCROLLNEWPROC), ZENDREL_EXPORT(6, OPTLISTNEWPROC),
    ZENDREL_EXPORT(7, XTABLENEWPROC),
};
ZENDREL_MODULE("FORMLINK", s_exports, nullptr, nullptr);

} // namespace
