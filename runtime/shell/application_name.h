// Which application the runtime opens: the debug option of the command
// line, the program's own names, and the name of the application file as
// the command line gives it and as the disk resolves it.
#pragma once

#include <string>

#include "win/types.h"

// Upper-cases the command line in place and cuts its option off: walking
// back from the end, a '/' cuts the text at the blanks before it; the walk
// goes on past an option that is not the debug option and stops at a '\'
// or ':', so slashes inside a path never count. It stops as well at a '/'
// of a host path (/HOME/ANN/APP.ZNR, FORMS/APP.ZNR): one whose word holds
// another '/', or that a '.' follows before the next blank. Returns 1 when
// an option cut off begins with 'D' (blanks after the '/' skipped), else 0.
int parse_debug_switch(LPSTR command_line);

// True when the module's program file (the part of its path after the
// last backslash) is QUERYPAD.EXE or FORMLINK.EXE, without regard to case.
BOOL is_builder_program(HINSTANCE instance);

// The application name before the disk is asked: the default name for the
// programs under their own names or an empty command line; the default
// name for a command line beginning with '-'; else the command line. The
// name is cut at its first blank and gets ".ZNR" when its last part has
// no extension. FALSE, with an empty name, when the name would not fit in
// APPLICATION_NAME_SIZE.
BOOL compose_application_name(BOOL is_builder, LPCSTR default_name, LPCSTR command_line,
                              LPSTR name);

enum class ApplicationFile {
    RunFile,  // a run file, loaded; the name now ends in 'L': its start form
    FormFile, // a form file; the name is now its full path
    Missing,  // nothing to open; the name is empty
    PathTooLong, // the form file's full path does not fit; the name is empty
    Refused,  // a file that is no run file, or a damaged one; the name is empty
};

// Resolves the composed name on the disk (upper-cased first): a missing
// run file ("...R") is looked for as a form file ("...L"); a name ending in
// 'L' is a form file, whatever its extension; any other name is loaded as a
// run file. A file refused as a run file gives *why (when given) the file's
// full path and what is wrong with it.
ApplicationFile resolve_application_file(LPSTR name, std::string* why = nullptr);

// Tells that the application could not be opened (the text names the file
// and what is wrong): a task-modal message box, or, with no screen to show
// it on, a line on standard error; the program then ends with status 1.
void report_unopened_application(const std::string& text);

// Whether the program runs without a screen (the headless display), where
// no one answers a message box.
bool runs_without_screen();
