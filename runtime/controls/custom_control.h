// Custom Control objects and the control-DLL registry. A Custom Control is
// shown by a window of a class that another module registers: a control DLL
// named in ZENDREL.INI [CustomControl] and loaded at start-up, or any other
// module. The registry keeps the classes met so far, with each class's
// window procedure for the subclassing. An unknown class, or a control that
// cannot be created, is shown as a bordered "static" window.
#pragma once

#include "controls/controls.h"

#include "form_record.h"

#include "win/user.h"

#include <cstdint>

// The style of a Custom Control whose class was added on the fly or is not
// known: WS_CHILD and WS_BORDER.
inline constexpr DWORD DEFAULT_CUSTOM_STYLE = 0x40800000;
inline constexpr int MAX_CONTROL_DLLS = 100;
inline constexpr int CONTROL_CLASS_NAME_SIZE = 20;

#pragma pack(push, 1)
struct ControlClassEntry {
    char class_name[CONTROL_CLASS_NAME_SIZE];
    DWORD default_style;
    HINSTANCE library;
    WNDPROC class_proc;
    FARPROC style_function;
};
#pragma pack(pop)


// The index of the class in the registry, compared without regard to case;
// a window class of that name that the program can use is added on the fly.
// -1 when neither.
int find_control_class(const char* name);
// Copies the entry at the index; 0 for an index outside the registry.
int get_control_class_entry(int index, ControlClassEntry* entry);
// Stores the class's window procedure; index -1 stores the fallback
// ("static") procedure.
void set_class_window_proc(int index, WNDPROC procedure);
// The stored procedure of the named class; the fallback procedure when the
// class is not registered.
WNDPROC get_class_window_proc(const char* class_name);

// The style record of a new Custom Control (init_object_properties): the
// default style, or, when the object's sub-kind is a registered class's
// index, that class's default style with WS_CHILD and its name.
void init_custom_control_style(HGLOBAL record, int16_t index);
// The window style of the object's record; the default without one.
DWORD get_custom_control_style(HGLOBAL record, WORD object_id);

// Creates the object's control at the rectangle (hidden unless `show`),
// takes the object's data text as the window text and frees the data block.
// 0 only when even the fallback window could not be made.
HWND create_custom_control(FormObject& object, HWND form_window, int left, int top, int right, int bottom,
                           BOOL show);

// The subclass procedure of Custom Controls.
LRESULT CALLBACK CUSTOMNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
