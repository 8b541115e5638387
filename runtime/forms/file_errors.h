// Telling the user that a form or run file could not be read or written.
#pragma once

#include <string>

// A task-modal message box with the warning icon and no caption of its own.
void report_file_error(const std::string& message);
