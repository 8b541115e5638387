// ZNREPORT's module definition: its functions by ordinal.
#include "znreport/znreport.h"

#include "win/modules.h"

namespace {

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(ZNREPORT_PARSE_ORDINAL, znr_parse_description),
    ZENDREL_EXPORT(ZNREPORT_PRINT_ORDINAL, znr_print_report),
    ZENDREL_EXPORT(ZNREPORT_SEPARATOR_ORDINAL, znr_set_data_separator),
};

} // namespace

ZENDREL_MODULE("ZNREPORT", s_exports, nullptr, nullptr);
