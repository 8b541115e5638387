// The variable lists (see variable_list.h).
#include "variable_list.h"

#include "symbols.h"

#include "win/controls.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The names of the offered variables, in the order they are offered.
std::vector<std::string> offered_names(const ModuleDebugTables& tables)
{
    std::vector<std::string> names;
    // Both tables lie in global memory and can be read only while locked. A failed lock gives
    // null: without `offered` the loop does not run, and without `locals` just the local entries
    // are passed over.
    const auto* offered = static_cast<const WORD*>(GlobalLock(tables.offered));
    const auto* locals = static_cast<const ParameterEntry*>(GlobalLock(tables.locals));
    for (int i = 0; offered && i < tables.offered_count; ++i) {
        int index = offered[i];
        // One number range holds both kinds: below first_local_offer the index is a symbol slot,
        // from there on a local. first_local_offer + 2 therefore means locals[2]. An index outside
        // its table is skipped.
        if (index < first_local_offer) {
            if (tables.symbols && index < static_cast<int>(tables.symbols->slots.size())) {
                const SymbolEntry& symbol = tables.symbols->slots[index];
                // A name that fills its whole field has no NUL, so its length is bounded by the
                // field. The string is a copy and stays valid after the unlock.
                names.emplace_back(symbol.name, strnlen(symbol.name, sizeof symbol.name));
            }
        } else if (locals && index - first_local_offer < tables.local_count) {
            const ParameterEntry& local = locals[index - first_local_offer];
            names.emplace_back(local.name, strnlen(local.name, sizeof local.name));
        }
    }
    GlobalUnlock(tables.locals);
    GlobalUnlock(tables.offered);
    return names;
}

} // namespace

void fill_variable_list(HWND dialog, int control, VariableListControl kind, const ModuleDebugTables& tables)
{
    HWND list = GetDlgItem(dialog, control);
    bool is_combo = kind == VariableListControl::combo_box;
    UINT find = is_combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    UINT add = is_combo ? CB_ADDSTRING : LB_ADDSTRING;
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (const std::string& name : offered_names(tables)) {
        LPARAM text = pointer_to_lparam(name.c_str());
        // Starting at -1 searches the list from its first entry, including names added earlier in
        // this loop. A local "total" offered after a symbol "TOTAL" is thus left out, and the
        // spelling offered first stays.
        if (SendMessage(list, find, static_cast<WPARAM>(-1), text) < 0)
            SendMessage(list, add, 0, text);
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // A caller that wants the focus elsewhere must move it after this call, as init_watch_dialog
    // does.
    SetFocus(list);
}
