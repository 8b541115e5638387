// Custom Controls and the control-DLL registry: the DLLs of ZENDREL.INI
// [CustomControl], the classes met so far with their window procedures, the
// creator of kind 599 and its subclass procedure.
#include "controls/custom_control.h"

#include "controls/object_controls.h"
#include "controls/standard_controls.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/kernel_text.h"
#include "win/modules.h"
#include "win/profile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char INI_FILE[] = "ZENDREL.INI";
constexpr char INI_SECTION[] = "CustomControl";
// Holds the whole list of key names that init_custom_controls reads in one call, each name ended
// by a NUL.
constexpr int KEY_BUFFER_SIZE = 3000;
constexpr int DLL_PATH_SIZE = 129;
// LoadLibrary reports failure as a small error code below 32 rather than as null, so a plain zero
// test would miss errors.
constexpr HINSTANCE FIRST_VALID_MODULE = 32;
// Without WS_VISIBLE, so the fallback window too stays hidden until show_control.
constexpr DWORD FALLBACK_STYLE = WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
constexpr char FALLBACK_CLASS[] = "static";
constexpr int WINDOW_CLASS_NAME_SIZE = 41;

std::vector<HINSTANCE> s_control_dlls;
// Entries are appended and stay in place until exit_custom_controls, so an index works as the
// class's number, as in an object's sub_kind.
std::vector<ControlClassEntry> s_classes;
WNDPROC s_fallback_proc = nullptr;
// One procedure instance shared by the controls, made when the first is subclassed.
WNDPROC s_custom_instance = nullptr;

void free_control_dlls()
{
    for (HINSTANCE dll : s_control_dlls)
        FreeLibrary(dll);
    // Emptying the list keeps a second call from freeing the same modules again.
    s_control_dlls.clear();
}

int registered_index(const char* name)
{
    for (size_t i = 0; i < s_classes.size(); ++i)
        if (lstrcmpi(s_classes[i].class_name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

// The class name of the object's style record, empty without one.
std::string style_class_name(const FormObject& object)
{
    LockedBlock<const CustomControlStyle> style(object.style);
    if (!style || style.size() < sizeof(CustomControlStyle))
        return {};
    // The length stops at 19 characters, so a name that fills its field without a terminator is
    // not read past its end.
    return std::string(style->class_name, strnlen(style->class_name, CONTROL_CLASS_NAME_SIZE - 1));
}

// The object's data text, empty without a data block.
std::string data_text(const FormObject& object)
{
    LockedBlock<const char> data(object.data);
    if (!data)
        return {};
    return std::string(data.get(), strnlen(data.get(), data.size()));
}

// Records the procedure of the class's first control and gives the control
// CUSTOMNEWPROC.
void subclass_custom_control(HWND control, int class_index, HINSTANCE instance)
{
    if (!s_custom_instance)
        s_custom_instance = proc_cast<WNDPROC>(MakeProcInstance(to_farproc(&CUSTOMNEWPROC), instance));
    // The control still has its class's own procedure here. Reading it after SetWindowLong would
    // record CUSTOMNEWPROC itself, which would then pass messages back to itself.
    WNDPROC recorded = class_index < 0 ? s_fallback_proc : s_classes[static_cast<size_t>(class_index)].class_proc;
    if (!recorded)
        set_class_window_proc(class_index, wndproc_from_long(GetWindowLong(control, GWL_WNDPROC)));
    SetWindowLong(control, GWL_WNDPROC, wndproc_to_long(s_custom_instance));
}

} // namespace

int init_custom_controls()
{
    free_control_dlls();
    std::vector<char> keys(KEY_BUFFER_SIZE);
    // A null key name asks for the list of keys instead of a value. With keys A and BC the buffer
    // holds A, NUL, B, C, NUL and the length is 5; the loop moves from 0 to 2 to 5 and stops.
    int length = GetPrivateProfileString(INI_SECTION, nullptr, "", keys.data(), KEY_BUFFER_SIZE, INI_FILE);
    for (int at = 0; at < length && keys[static_cast<size_t>(at)];) {
        const char* key = keys.data() + at;
        at += static_cast<int>(std::strlen(key)) + 1;
        char path[DLL_PATH_SIZE] = "";
        if (GetPrivateProfileString(INI_SECTION, key, "", path, sizeof path, INI_FILE) <= 0)
            continue;
        HINSTANCE dll = LoadLibrary(path);
        if (dll < FIRST_VALID_MODULE)
            continue;
        // With 100 DLLs kept, the next one that loads ends the start-up with 0; the first 100 stay
        // loaded.
        if (s_control_dlls.size() >= MAX_CONTROL_DLLS) {
            // Kept nowhere, it could never be freed.
            FreeLibrary(dll);
            return 0;
        }
        s_control_dlls.push_back(dll);
    }
    return 1;
}

int exit_custom_controls()
{
    free_control_dlls();
    s_classes.clear();
    s_classes.shrink_to_fit();
    return 1;
}

int find_control_class(const char* name)
{
    if (!name || !*name)
        return -1;
    int index = registered_index(name);
    if (index >= 0)
        return index;
    WNDCLASS wc{};
    // The name must be at most 19 characters to leave room for its terminator in the entry. Longer
    // names are turned down before Windows is asked.
    if (std::strlen(name) >= CONTROL_CLASS_NAME_SIZE || !GetClassInfo(runtime_instance, name, &wc))
        return -1;
    // Zero-filled, so the copied name is terminated and class_proc stays null until the first
    // control of the class is subclassed.
    ControlClassEntry entry{};
    std::memcpy(entry.class_name, name, std::strlen(name));
    entry.default_style = DEFAULT_CUSTOM_STYLE;
    s_classes.push_back(entry);
    return static_cast<int>(s_classes.size()) - 1;
}

int get_control_class_entry(int index, ControlClassEntry* entry)
{
    if (index < 0 || static_cast<size_t>(index) >= s_classes.size())
        return 0;
    *entry = s_classes[static_cast<size_t>(index)];
    return 1;
}

void set_class_window_proc(int index, WNDPROC procedure)
{
    // Other indexes outside the registry are ignored.
    if (index == -1)
        s_fallback_proc = procedure;
    else if (index >= 0 && static_cast<size_t>(index) < s_classes.size())
        s_classes[static_cast<size_t>(index)].class_proc = procedure;
}

WNDPROC get_class_window_proc(const char* class_name)
{
    int index = class_name ? registered_index(class_name) : -1;
    // Null when the class is registered but no procedure has been recorded yet; CUSTOMNEWPROC
    // allows for that.
    return index < 0 ? s_fallback_proc : s_classes[static_cast<size_t>(index)].class_proc;
}

void init_custom_control_style(HGLOBAL record, int16_t index)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return;
    FormObject& object = form_objects(form.get())[index];
    // GHND zero-fills the block, which terminates the class name copied below and leaves it empty
    // for an unregistered sub-kind.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(CustomControlStyle));
    LockedBlock<CustomControlStyle> style(block);
    if (!style)
        return;
    style->control.window_style = DEFAULT_CUSTOM_STYLE;
    if (object.sub_kind < s_classes.size()) {
        const ControlClassEntry& entry = s_classes[object.sub_kind];
        style->control.window_style = entry.default_style | WS_CHILD;
        std::memcpy(style->class_name, entry.class_name, strnlen(entry.class_name, CONTROL_CLASS_NAME_SIZE - 1));
    }
    object.style = block;
}

DWORD get_custom_control_style(HGLOBAL record, WORD object_id)
{
    LockedBlock<FormRecord> form(record);
    if (!form)
        return DEFAULT_CUSTOM_STYLE;
    const FormObject* objects = form_objects(form.get());
    for (int i = 0; i < form->object_count; ++i)
        if (objects[i].id == object_id)
            return control_window_style(objects[i]);
    return DEFAULT_CUSTOM_STYLE;
}

HWND create_custom_control(FormObject& object, HWND form_window, int left, int top, int right, int bottom,
                           BOOL show)
{
    HINSTANCE instance = GetWindowWord(form_window, GWW_HINSTANCE);
    std::string class_name = style_class_name(object);
    int class_index = find_control_class(class_name.c_str());
    DWORD style = DEFAULT_CUSTOM_STYLE;
    if (class_index < 0)
        class_name = FALLBACK_CLASS;
    else
        style = control_window_style(object);
    WNDCLASS wc{};
    if (GetClassInfo(runtime_instance, class_name.c_str(), &wc) && wc.hbrBackground)
        style |= WS_CLIPSIBLINGS;
    // The window must not appear before it is subclassed; show_control decides at the end.
    style &= ~static_cast<DWORD>(WS_VISIBLE);

    // A copy, because the data block is freed before the function returns.
    std::string text = data_text(object);
    int width = right - left;
    int height = bottom - top;
    HWND control = CreateWindow(class_name.c_str(), text.c_str(), style, left, top, width, height, form_window,
                                object.id, instance, nullptr);
    if (!control) {
        // The window is now a "static", so its procedure must be recorded as the fallback and not
        // under the class that failed.
        class_index = -1;
        control = CreateWindow(FALLBACK_CLASS, text.c_str(), FALLBACK_STYLE, left, top, width, height, form_window,
                               object.id, instance, nullptr);
        if (!control)
            return 0;
    }
    // Reached only once a window exists; if both attempts fail, the object keeps its text.
    // Clearing the handle prevents a second free.
    if (object.data) {
        GlobalFree(object.data);
        object.data = 0;
    }
    subclass_custom_control(control, class_index, instance);
    show_control(control, show);
    return control;
}

LRESULT CALLBACK CUSTOMNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    char class_name[WINDOW_CLASS_NAME_SIZE] = "";
    GetClassName(control, class_name, sizeof class_name);
    // Looked up by class name on each message, since one procedure serves controls of different
    // classes. A "static" that is not registered gets the fallback procedure.
    WNDPROC class_proc = get_class_window_proc(class_name);
    return object_control_proc(control, message, wparam, lparam, class_proc ? class_proc : DefWindowProc);
}
