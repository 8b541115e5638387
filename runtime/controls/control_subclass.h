// The subclassing of the standard control classes. The first control of a
// class made for an object gives the class's window procedure, which is kept
// for the whole run; that control and every later one of the class get the
// class's subclass procedure. The subclassing is never removed.
#pragma once

#include "win/user.h"

#define FOR_EACH_SUBCLASSED_CLASS(X) \
    X(Edit, NEWPROC)                 \
    X(LineEdit, NEWLINEPROC)         \
    X(ListBox, LISTBNEWPROC)         \
    X(ComboBox, COMBONEWPROC)        \
    X(ComboEdit, COMBOEDNEWPROC)     \
    X(Button, BUTNEWPROC)            \
    X(ScrollBar, SCROLLNEWPROC)      \
    X(OptionList, OPTLISTNEWPROC)    \
    X(Grid, XTABLENEWPROC)

enum class ControlClass {
#define X(name, proc) name,
    FOR_EACH_SUBCLASSED_CLASS(X)
#undef X
};

// Gives the control its class's subclass procedure.
void subclass_control(HWND control, ControlClass control_class);
// The window procedure kept for the class; nullptr before its first control.
WNDPROC class_procedure(ControlClass control_class);
