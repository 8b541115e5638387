// What the files of the native handlers' C API share (see api_parts.h).
#include "shell/api_parts.h"

#include "shell/object_actions.h"

#include <string>

int32_t api_not_available(HWND form, const char* function)
{
    report_not_available(form, (std::string("The function ") + function).c_str());
    return 0;
}
