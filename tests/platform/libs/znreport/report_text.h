// Report descriptions for the engine's tests, written line by line as the
// report builder writes them, and the global text blocks the engine takes.
#pragma once

#include "win/kernel_memory.h"

#include <cstring>
#include <string>
#include <vector>

// The lines joined with CR LF, as a text file holds them.
inline std::string join_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A new global block holding the text and its NUL; the caller frees it.
inline HGLOBAL text_block(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The head of every description: title, fonts, page (header and footer
// as given).
inline std::vector<std::string> description_head(const std::string& orientation, const std::string& header,
                                                 const std::string& footer)
{
    return {"       REPORT   LAYOUT",
            "FONTS",
            "\t1 \"Arial\" 10 ",
            "\t2 \"Times New Roman\" 12 BOLD ITALIC ",
            "\t3 \"Courier New\" 9 UNDERLINE STRIKEOUT ",
            "\t4 \"Arial\" 8 ",
            "",
            "",
            "PAGE",
            "\t" + orientation,
            "\tMARGINS 0.500 0.750 0.500 0.750",
            "\tINCH",
            "\tHEADER",
            "\t\t\"" + header + "\"",
            "\t\tFONT 2 CENTER",
            "\tFOOTER",
            "\t\t\"" + footer + "\"",
            "\t\tFONT 4 RIGHT",
            ""};
}
