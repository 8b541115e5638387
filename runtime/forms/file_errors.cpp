// File errors as message boxes.
#include "forms/file_errors.h"

#include "win/dialogs.h"

void report_file_error(const std::string& message)
{
    MessageBox(0, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
