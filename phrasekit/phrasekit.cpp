// PHRASEKIT: hands out the phrases of its language (see phrases.h). Both
// builds carry the module name PHRASEKIT and the same exports.
#include <windows.h>

#include <cstring>

#include "phrases.h"

// Copies the phrase of `kind`, with its NUL, into buffer and returns 1; any
// other kind returns 0 and leaves the buffer as it was. The longest phrase
// of either language has 20 characters, so a 32-byte buffer holds any.
//
// The call carries no buffer length. A buffer inside a global block (every
// buffer a script passes lies in one) must hold the phrase before the end of
// its block: a shorter room returns 0 and the buffer is left as it was,
// where a copy would write past the block. A buffer of the caller's own
// (no block holds it) is taken to be as large as the phrase needs.
extern "C" int WINAPI GETDDESTRING(SHORT kind, LPSTR buffer)
{
    if (kind < 1 || kind > dde_phrase_count || !buffer)
        return 0;
    const char* phrase = phrase_table[kind - 1];
    DWORD bytes = static_cast<DWORD>(std::strlen(phrase) + 1);
    FarPtr in_block = native_to_far(buffer);
    if (in_block && !far_to_native(in_block, bytes))
        return 0;
    std::memcpy(buffer, phrase, bytes);
    return 1;
}

// The exit procedure: the library holds nothing to release.
extern "C" int WINAPI WEP(int) { return 1; }

namespace {

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, WEP),
    ZENDREL_EXPORT(2, GETDDESTRING),
};

} // namespace

ZENDREL_MODULE("PHRASEKIT", s_exports, nullptr, nullptr);
