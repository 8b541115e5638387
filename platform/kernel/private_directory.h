// A directory of this user alone: where a program keeps what no other user
// may read or prepare for it.
#pragma once

#include <string>

namespace platform {

// Creates the directory (mode 0700) when missing; false, with the reason in
// *why, when it is not a real directory (a link is not) owned by this user
// and closed to everybody else, or when a directory above it lets another
// user replace it (owned by that user, or open to every user without being
// sticky). One that is not is refused, never repaired, because someone else
// may have prepared it. The directories above are those the path passes
// once its symbolic links are followed; *real gets that path of the
// directory, the one to reach it by from then on, since a link on the way
// may be led elsewhere later.
bool make_private_directory(const std::string& path, std::string* real, std::string* why);

} // namespace platform
