// PHRASEKIT: hands out the phrases of its language (see phrases.h). Both
// builds carry the module name PHRASEKIT and the same exports.
#include <windows.h>

#include <cstring>

#include "phrases.h"

// Copies the phrase of `kind`, with its NUL, into buffer and returns 1; any
// other kind returns 0 and leaves the buffer as it was. The longest phrase
// of either language has 20 characters, so a 32-byte buffer holds any.
extern "C" int WINAPI GETDDESTRING(SHORT kind, LPSTR buffer)
{
    if (kind < 1 || kind > dde_phrase_count || !buffer)
        return 0;
    const char* phrase = phrase_table[kind - 1];
    std::memcpy(buffer, phrase, std::strlen(phrase) + 1);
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
