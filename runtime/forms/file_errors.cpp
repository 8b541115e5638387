// File errors as message boxes, or through the program's reporter.
#include "forms/file_errors.h"

#include "win/dialogs.h"

namespace {

FileErrorReporter s_reporter = nullptr;

} // namespace

void report_file_error(const std::string& message)
{
    report_file_message(message, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

void report_file_message(const std::string& message, UINT style)
{
    if (s_reporter)
        s_reporter(message);
    else
        MessageBox(0, message.c_str(), nullptr, style);
}

void set_file_error_reporter(FileErrorReporter reporter) { s_reporter = reporter; }
