// Telling the user that a form or run file could not be read or written.
#pragma once

#include "win/types.h"

#include <string>

// A task-modal message box with the warning icon and no caption of its own,
// or, once a program without a user to answer boxes has set a reporter, the
// reporter's way (a build tool writes the message to standard error).
void report_file_error(const std::string& message);
// The same with a box of the given style (buttons, icon, modality) when no
// reporter is set.
void report_file_message(const std::string& message, UINT style);

using FileErrorReporter = void (*)(const std::string& message);
// Sends file errors to the reporter from now on; nullptr brings the boxes
// back.
void set_file_error_reporter(FileErrorReporter reporter);
