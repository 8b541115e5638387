// The variable lists of the watch dialogs: the names of a module's offered
// variables in a combo box or a list box.
#pragma once

#include "debug_tables.h"

enum class VariableListControl { combo_box = 1, list_box = 2 };

// Lists the name of every offered variable (a symbol, or a local) in the
// dialog's control, each name once: a name the control already holds,
// compared without regard to case, is not added again. Redraws the control
// once at the end and gives it the focus.
void fill_variable_list(HWND dialog, int control, VariableListControl kind, const ModuleDebugTables& tables);
