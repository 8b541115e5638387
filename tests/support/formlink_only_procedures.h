// The control procedures that FORMLINK exports by name and QUERYPAD does
// not.
#pragma once

inline constexpr const char* formlink_only_procedures[] = {
    "COMBOEDNEWPROC", "SCROLLNEWPROC", "OPTLISTNEWPROC", "XTABLENEWPROC", "DATAFLDNEWPROC",
};
