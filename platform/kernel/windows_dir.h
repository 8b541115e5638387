// Where things are on the host: the Windows directory, the program's
// directory and the layer's own directory.
#pragma once

#include <string>
#include <vector>

namespace platform {

// $ZENDREL_WINDIR, else ~/.zendrel. On first use the directory is created
// and each default file of the layer's "windir" folder that it lacks is
// copied in (files already there are never touched).
const std::string& windows_directory_host();
// The Windows directory as the settings name it now: $ZENDREL_WINDIR, else
// .zendrel in $HOME or, without it, in the account's home; with no home at
// all a private directory of this user (a program ends with a message when
// that directory belongs to someone else).
std::string default_windows_directory();
// The directory of the running program file.
const std::string& program_directory_host();
// The absolute host directories of $PATH, in order (relative entries are
// skipped: the current directory is never searched that way).
std::vector<std::string> host_search_path();
// The directory holding the layer's shared library (its data sit beside it).
const std::string& layer_directory_host();

} // namespace platform
