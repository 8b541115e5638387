// PACKSMITH's command line and entry point.
#pragma once

#include "win/types.h"

#include <string>

// The commands a command line asks for (the main window's command ids).
inline constexpr int PACKER_INTERACTIVE = 0;
inline constexpr int PACKER_MERGE_FILES = 1;
inline constexpr int PACKER_SKELETON = 4;
inline constexpr int PACKER_MERGE_LIST = 5;

// Upper-cases the text; a "/" after the last '\' or ':' cuts it and the
// letter after the "/" (blanks skipped) decides: C the skeleton generator,
// R Merge Files, anything else interactive. Without an option a non-empty
// text (leading blanks skipped) is a list file to pack. *name gets the text
// before the option, at most 127 characters.
int parse_packer_command_line(const char* text, std::string* name);

int WINAPI PacksmithMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
