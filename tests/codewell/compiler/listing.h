// Instruction listings of the last compilation, one line per instruction:
// the mnemonic, the operand, and ":aux" when the aux byte is not 0.
#pragma once

#include "emitter.h"

#include <string>
#include <vector>

inline std::string listing_line(const Instruction& in)
{
    std::string line = opcode_names[in.opcode];
    line += " " + std::to_string(static_cast<int16_t>(in.operand));
    if (in.aux)
        line += ":" + std::to_string(in.aux);
    return line;
}

inline std::vector<std::string> listing(int from = 0)
{
    std::vector<std::string> out;
    for (size_t i = from; i < g_emitter.code.size(); ++i)
        out.push_back(listing_line(g_emitter.code[i]));
    return out;
}

using Listing = std::vector<std::string>;
