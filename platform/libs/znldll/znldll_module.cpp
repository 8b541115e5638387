// ZNLDLL's module definition: its exports by ordinal, and the init hook
// that registers its window classes as global classes (superclasses of the
// layer's controls) before the program's WinMain runs. This file must be part of every program that uses the
// library, which the library being a shared object makes sure of.
#include "znldll.h"

#include "znldll_classes.h"

#include "win/modules.h"

namespace znldll {

namespace {

BOOL init_znldll(HINSTANCE instance) noexcept
{
    register_picture_edit_class(instance);
    register_option_list_class(instance);
    return TRUE;
}

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(53, release_task_resources),
    ZENDREL_EXPORT(806, text_to_integer),
    ZENDREL_EXPORT(808, integer_to_text),
    ZENDREL_EXPORT(809, text_to_real),
    ZENDREL_EXPORT(2001, is_valid_date),
    ZENDREL_EXPORT(2051, text_to_time),
    ZENDREL_EXPORT(2054, time_to_text),
    ZENDREL_EXPORT(2171, template_display_text),
    ZENDREL_EXPORT(4351, template_value_text),
};

ZENDREL_MODULE("ZNLDLL", s_exports, init_znldll, nullptr);

} // namespace

BOOL register_superclass(HINSTANCE instance, LPCSTR base_class, LPCSTR class_name, WNDPROC proc, int extra_bytes,
                         WNDCLASS* base)
{
    if (!GetClassInfo(0, base_class, base))
        return FALSE;
    WNDCLASS wc = *base;
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra += extra_bytes;
    wc.hInstance = instance;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = class_name;
    return RegisterClass(&wc) != 0;
}

} // namespace znldll
