// The native-handler hook (see native_handler.h).
#include "shell/native_handler.h"

#include "shell/file_loaders.h"
#include "forms/forms.h"
#include "shell/form_window.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

NativeHandlerCall* s_dispatcher = nullptr;

// The prefix of the temporary files that hold members of the run file.
constexpr const char* temporary_member_prefix = "~ZN";

constexpr size_t file_name_size = 80;

} // namespace

NativeHandlerCall* set_native_dispatcher(NativeHandlerCall* dispatcher)
{
    // The caller gets the former dispatcher back and can restore it later; passing nullptr turns
    // the hook off.
    NativeHandlerCall* previous = s_dispatcher;
    s_dispatcher = dispatcher;
    return previous;
}

void native_base_name(HWND form_window, char* base_name)
{
    char file_name[file_name_size];
    get_form_file_name(form_window, file_name, sizeof file_name);
    if (std::strstr(file_name, temporary_member_prefix))
        get_current_form_file_name(file_name, sizeof file_name);
    // "C:\APPS\ORDERS.ZNL" gives start "ORDERS.ZNL", length 6 and the result "orders". Without a
    // backslash the whole name is used, without a dot all of it is kept.
    const char* start = std::strrchr(file_name, '\\');
    start = start ? start + 1 : file_name;
    size_t length = std::strcspn(start, ".");
    if (length > NATIVE_BASE_NAME_SIZE - 1)
        length = NATIVE_BASE_NAME_SIZE - 1;
    std::memcpy(base_name, start, length);
    base_name[length] = '\0';
    AnsiLower(base_name);
}

int dispatch_native_handler(HWND form_window, int object_index, WORD event, const char* text1, const char* text2)
{
    char base_name[NATIVE_BASE_NAME_SIZE];
    native_base_name(form_window, base_name);
    // An empty base name would give the dispatcher no form to go by, so the event counts as not
    // handled.
    if (base_name[0] == '\0' || !s_dispatcher)
        return 0;
    // A negative index names no object in the record and is passed on unchanged in place of an id.
    int object_id = object_index >= 0 ? object_id_at(form_window_record(form_window), object_index) : object_index;
    // Missing texts become empty strings, so the dispatcher does not receive a null text.
    return s_dispatcher(form_window, static_cast<int16_t>(object_id), event, base_name, text1 ? text1 : "",
                        text2 ? text2 : "");
}
