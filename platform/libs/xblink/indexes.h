// What the module's release function needs of the open indexes.
#pragma once

#include <windows.h>

namespace xblink {

// Ordinal 43 on an index: frees its lock, whatever the number.
int release_index_locks(WORD handle);

} // namespace xblink
