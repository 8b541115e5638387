// ZNREPORT's module definition: its functions by ordinal.
#include "znreport/znreport.h"

#include "win/modules.h"

namespace {

const ModuleExport s_exports[] = {
#define X(ordinal, function) ZENDREL_EXPORT(ordinal, function),
    FOR_EACH_ZNREPORT_ORDINAL(X)
#undef X
};

} // namespace

ZENDREL_MODULE("ZNREPORT", s_exports, nullptr, nullptr);
