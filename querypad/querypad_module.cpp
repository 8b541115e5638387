// QUERYPAD's module definition: the window procedures it exports by name.
#include "controls/controls.h"

#include "win/modules.h"

namespace {

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, TABLEWNDPROC),
    ZENDREL_EXPORT(2, TBEDPROC),
};
ZENDREL_MODULE("QUERYPAD", s_exports, nullptr, nullptr);

} // namespace
