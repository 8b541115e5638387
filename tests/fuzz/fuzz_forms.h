// The form windows of the fuzz targets that run the runtime's commands on a
// form: the runtime's heaps and a stand-in main window, made once for the
// run, one form of objects, and a form window opened from a record, or from
// a form source, saved under a DOS name, its objects painted; and the input
// written as a file through the layer.
#pragma once

#include "form_source.h"
#include "forms/forms.h"
#include "forms/screen_resolution.h"
#include "native_api.h"
#include "shell/runtime_state.h"
#include "shell/shell.h"

#include "win/kernel_files.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// The form of the targets that fill objects: an object of each kind that
// takes a text or a picture from outside, named by its kind. The Table is
// the first object after "Main" (index 1).
inline constexpr const char* fuzz_objects_form = R"(caption "Objects"
position 10 10
size 200 140

object MenuItem 1 "Main"

object Table 2 "table"
rect 3 3 100 50
style 722
style.row_count 0
style.column_count 3

object ListBox 3 "list"
rect 103 3 196 50
style 105
style.window_style 0x40A10001

object EditBox 4 "edit"
rect 103 53 196 100
style 105
style.window_style 0x40B100C4

object PictureTextBox 5 "picture"
rect 3 53 100 100

object ExtendedTable 6 "grid"
rect 3 103 100 130
style 105
style.window_style 0x40B10080

object Button 7 "button"
rect 103 103 133 113
style 105
style.window_style 0x40010000
data "Ok"
)";

// The runtime's heaps and its main window, made at the first call; false
// when they cannot be.
inline bool start_fuzz_runtime()
{
    static bool s_is_started = [] {
        create_runtime_heaps();
        if (!read_screen_resolution())
            return false;
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "FuzzMainWindow";
        RegisterClass(&wc);
        main_window = CreateWindow("FuzzMainWindow", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                                   GetModuleHandle(nullptr), nullptr);
        leave_action_guard();
        return main_window != 0;
    }();
    return s_is_started;
}

// A form window over the record, saved first as the DOS file named (the
// record stays the caller's); 0 when it cannot be opened.
inline HWND open_fuzz_form(HGLOBAL record, const char* dos_name)
{
    std::string name = dos_name;
    if (!start_fuzz_runtime() || !record || !save_form_file(record, name.data()))
        return 0;
    return create_form_window(main_window, name.c_str(), FORM_OPEN_START);
}

// A form window over the form that the source describes.
inline HWND open_fuzz_form(const char* source, const char* dos_name)
{
    if (!start_fuzz_runtime())
        return 0;
    FormSourceResult compiled = compile_form_source(source);
    HWND form = open_fuzz_form(compiled.record, dos_name);
    free_form_record(compiled.record);
    return form;
}

// Paints the windows of the objects named, as an exposed form paints them.
inline void paint_objects(HWND form, std::initializer_list<const char*> objects)
{
    for (const char* name : objects)
        if (HWND window = static_cast<HWND>(api_get_object_hwnd(form, name))) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
}

// Writes the bytes as the DOS file named; false when it cannot.
inline bool write_dos_file(const char* name, const uint8_t* data, size_t size)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(name, &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR)
        return false;
    bool is_written = _hwrite(file, data, static_cast<LONG>(size)) == static_cast<LONG>(size);
    return _lclose(file) == 0 && is_written;
}
