// The bounded little-endian reader of menu and dialog templates: each read
// returns false, and leaves the position alone, when the bytes end first.
#pragma once

#include <span>
#include <string>

#include "win/types.h"

namespace platform {

struct TemplateReader {
    std::span<const BYTE> bytes;
    size_t at = 0;

    bool byte(BYTE* out)
    {
        if (at >= bytes.size())
            return false;
        *out = bytes[at++];
        return true;
    }
    bool word(WORD* out)
    {
        if (bytes.size() - at < 2)
            return false;
        *out = static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return true;
    }
    bool dword(DWORD* out)
    {
        WORD lo = 0, hi = 0;
        if (bytes.size() - at < 4 || !word(&lo) || !word(&hi))
            return false;
        *out = MAKELONG(lo, hi);
        return true;
    }
    // A NUL-terminated string; the position moves past the NUL.
    bool text(std::string* out)
    {
        for (size_t i = at; i < bytes.size(); ++i)
            if (bytes[i] == 0) {
                out->assign(reinterpret_cast<const char*>(bytes.data() + at), i - at);
                at = i + 1;
                return true;
            }
        return false;
    }
};

} // namespace platform
