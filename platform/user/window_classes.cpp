// Window classes: registration, lookup and class words.
//
// A class belongs to the instance that registered it, unless it has
// CS_GLOBALCLASS; names compare without regard to case. Class atoms are
// numbers of this program from 0xC000 up, like the atoms of registered
// names. Class extra bytes are zero-filled.
#include "user/window_classes.h"

#include <cstring>
#include <deque>
#include <strings.h>

#include "kernel/library_release.h"
#include "user/controls/control_classes.h"
#include "user/desktop_hooks.h"
#include "user/window_words.h"

namespace platform {
namespace {

// A deque: windows point at their class, and registering more must not move it.
std::deque<WindowClass>& classes()
{
    // Built on the first call, so code that registers or looks up a class while other statics are
    // still being set up finds it ready.
    static std::deque<WindowClass> s_classes;
    return s_classes;
}

// Each registration takes a fresh number and none is handed out twice, even after a class is
// unregistered. RegisterClass stops at 0xFFFF, so the atoms run from 0xC000 to 0xFFFE, 16383 in
// all.
ATOM s_next_atom = 0xC000;

// Atom 0 marks a place that is empty or whose class was unregistered while windows still pointed
// at it. Records stay in the deque either way, so every search has to test this first.
bool is_live(const WindowClass& c) { return c.atom != 0; }

bool name_matches(const WindowClass& c, LPCSTR name)
{
    // An atom travels in the pointer itself, so this test must come before anything reads the name
    // as text.
    if (IS_INTRESOURCE(name))
        return c.atom == RESOURCE_ID(name);
    return strcasecmp(c.name.c_str(), name) == 0;
}

// Leaves out global classes even when this instance registered them; those are found by
// find_global.
WindowClass* find_exact(LPCSTR name, HINSTANCE instance)
{
    for (WindowClass& c : classes())
        if (is_live(c) && name_matches(c, name) && !(c.style & CS_GLOBALCLASS) && c.instance == instance)
            return &c;
    return nullptr;
}

WindowClass* find_global(LPCSTR name)
{
    for (WindowClass& c : classes())
        if (is_live(c) && name_matches(c, name) && (c.style & CS_GLOBALCLASS))
            return &c;
    return nullptr;
}

// Resource number 7 becomes "#7", and a null name becomes the empty string that later reads as "no
// menu". The text is copied into the class record.
std::string menu_name_of(LPCSTR name)
{
    if (!name)
        return {};
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(RESOURCE_ID(name));
    return name;
}

} // namespace

bool is_library_class(const WindowClass& c, const LeavingLibrary& library)
{
    // The second test also catches a class registered under another instance whose procedure lies
    // in the library's code.
    return c.instance == library.instance || library.holds(c.proc);
}

void unregister_library_classes(const LeavingLibrary& library)
{
    for (WindowClass& c : classes()) {
        if (!is_live(c) || !is_library_class(c, library))
            continue;
        if (c.window_count == 0) {
            // With no windows pointing here, the whole record is cleared and RegisterClass may
            // fill the place again.
            c = WindowClass{};
            continue;
        }
        // Remaining windows keep a pointer to this record and still count down window_count, so
        // only the atom is cleared, which hides the class from every search. Window::proc, copied
        // when each window was made, is not touched here.
        c.atom = 0;
        c.proc = DefWindowProc;
    }
}

WindowClass* find_window_class(LPCSTR class_name, HINSTANCE instance)
{
    if (!class_name)
        return nullptr;
    // Has to come before the searches, so that a program can name a control class without having
    // registered it.
    register_control_classes();
    if (WindowClass* own = find_exact(class_name, instance))
        return own;
    if (WindowClass* global = find_global(class_name))
        return global;
    // A class of another instance of the same program serves too: every
    // instance of a program shares the first one's classes.
    for (WindowClass& c : classes())
        if (is_live(c) && name_matches(c, class_name))
            return &c;
    return nullptr;
}

} // namespace platform

using namespace platform;

ATOM WINAPI RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName))
        return 0;
    // Each count of extra bytes may be 0 to 0x7FFF (32767); a negative one would turn into a huge
    // size in the assign below.
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 0x7FFF || wc->cbWndExtra > 0x7FFF)
        return 0;
    bool is_global = (wc->style & CS_GLOBALCLASS) != 0;
    // Duplicates count only within the same scope: two instances may each register "Main", and a
    // private "Main" may stand beside a global one. find_window_class then prefers the private
    // one.
    if (is_global ? find_global(wc->lpszClassName) : find_exact(wc->lpszClassName, wc->hInstance))
        return 0;
    if (s_next_atom == 0xFFFF)
        return 0;
    WindowClass c;
    c.atom = s_next_atom++;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    c.menu_name = menu_name_of(wc->lpszMenuName);
    c.window_extra = wc->cbWndExtra;
    c.class_extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
    // A place whose class still has windows (being destroyed) stays theirs.
    for (WindowClass& slot : classes())
        if (!is_live(slot) && slot.window_count == 0) {
            // Assigning into the place keeps its address, and no window points at it, so no window
            // changes class by this.
            slot = std::move(c);
            return slot.atom;
        }
    classes().push_back(std::move(c));
    return classes().back().atom;
}

BOOL WINAPI UnregisterClass(LPCSTR class_name, HINSTANCE instance)
{
    // Searches in the order of find_window_class but without its last step, so a private class of
    // another instance is not removed from here. A global class is removed whichever instance
    // asks.
    WindowClass* c = class_name ? find_exact(class_name, instance) : nullptr;
    if (!c)
        c = class_name ? find_global(class_name) : nullptr;
    // Refused while windows exist, since they hold a pointer to the record that would be cleared.
    if (!c || c->window_count > 0)
        return FALSE;
    *c = WindowClass{};
    return TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR class_name, LPWNDCLASS wc)
{
    WindowClass* c = find_window_class(class_name, instance);
    if (!c || !wc)
        return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = static_cast<int>(c->class_extra.size());
    wc->cbWndExtra = c->window_extra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // Both names point into the class record, not into copies, so they last only as long as the
    // record keeps these strings.
    wc->lpszMenuName = c->menu_name.empty() ? nullptr : c->menu_name.c_str();
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int buffer_size)
{
    if (!buffer || buffer_size <= 0)
        return 0;
    Window* w = window_of(hwnd);
    if (!w)
        return desktop_remote_class_name(hwnd, buffer, buffer_size);
    return copy_text_out(w->window_class->name, buffer, buffer_size);
}

WORD WINAPI GetClassWord(HWND hwnd, int index)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    // The record is shared by every window of the class, so the window only serves to find it.
    WindowClass& c = *w->window_class;
    switch (index) {
    case GCW_HBRBACKGROUND: return c.background;
    case GCW_HCURSOR: return c.cursor;
    case GCW_HICON: return c.icon;
    case GCW_HMODULE: return c.instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c.window_extra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c.class_extra.size());
    case GCW_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    }
    // An index that is not one of the named ones is taken as a position in the class extra bytes.
    return extra_value<WORD>(c.class_extra, index);
}

WORD WINAPI SetClassWord(HWND hwnd, int index, WORD value)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->window_class;
    // Read before the switch, because the cases below overwrite the value that has to be returned.
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND: c.background = value; return old;
    case GCW_HCURSOR: c.cursor = value; return old;
    case GCW_HICON: c.icon = value; return old;
    case GCW_STYLE: c.style = value; return old;
    // These four describe how the class was registered and are not changed; the answer is 0, not
    // the current value.
    case GCW_HMODULE:
    case GCW_CBWNDEXTRA:
    case GCW_CBCLSEXTRA:
    case GCW_ATOM: return 0;
    }
    return write_extra(c.class_extra, index, &value, sizeof value) ? old : 0;
}

LONG WINAPI GetClassLong(HWND hwnd, int index)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->window_class;
    switch (index) {
    case GCL_WNDPROC: return wndproc_to_long(c.proc);
    // 0 stands for a class without a menu name; otherwise the pointer is to the record's own text.
    case GCL_MENUNAME: return c.menu_name.empty() ? 0 : pointer_to_lparam(c.menu_name.c_str());
    }
    return extra_value<LONG>(c.class_extra, index);
}

LONG WINAPI SetClassLong(HWND hwnd, int index, LONG value)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->window_class;
    LONG old = GetClassLong(hwnd, index);
    switch (index) {
    case GCL_WNDPROC: {
        WNDPROC proc = wndproc_from_long(value);
        // A value that yields no procedure leaves the class as it was.
        if (!proc)
            return 0;
        // Affects windows made from now on: CreateWindowEx copies the class procedure into the
        // window, and existing windows keep their copy.
        c.proc = proc;
        return old;
    }
    case GCL_MENUNAME: {
        const char* name = static_cast<const char*>(lparam_to_pointer(value));
        c.menu_name = name ? name : "";
        return old;
    }
    }
    return write_extra(c.class_extra, index, &value, sizeof value) ? old : 0;
}
