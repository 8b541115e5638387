// Raster operations on 0x00RRGGBB pixels: the 16 binary operations of pen and
// destination (ROP2) and the 256 ternary operations of pattern, source and
// destination (the high byte's index of a ROP3 code).
//
// A ternary operation's index holds its truth table: bit (P*4 + S*2 + D) is the
// result for pattern bit P, source bit S and destination bit D, so PATCOPY is
// 0xF0, SRCCOPY 0xCC and DSTINVERT 0x55. A binary mode holds its table in
// (mode - 1): bit (P*2 + D).
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint32_t PIXEL_MASK = 0x00FFFFFFu;

// Any truth table of up to three operands, applied bit by bit.
constexpr uint32_t apply_truth_table(uint8_t table, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t result = 0;
    for (int index = 0; index < 8; ++index) {
        if (!(table & (1u << index)))
            continue;
        uint32_t term = (index & 4) ? p : ~p;
        term &= (index & 2) ? s : ~s;
        term &= (index & 1) ? d : ~d;
        result |= term;
    }
    return result & PIXEL_MASK;
}

// The ROP2 mode (R2_BLACK .. R2_WHITE) as a three-operand truth table whose
// source bit does not matter.
constexpr uint8_t rop3_index_of_rop2(int mode)
{
    unsigned n = static_cast<unsigned>(mode - 1) & 15u;
    uint8_t table = 0;
    for (int p = 0; p < 2; ++p)
        for (int d = 0; d < 2; ++d)
            if (n & (1u << (p * 2 + d)))
                table |= static_cast<uint8_t>((1u << (p * 4 + d)) | (1u << (p * 4 + 2 + d)));
    return table;
}

// The ROP2 mode equal to a ternary index that ignores its source.
constexpr int rop2_of_rop3_index(uint8_t index)
{
    int n = (index & 0x03) | ((index >> 2) & 0x0C);
    return n + 1;
}

// True when the ternary index's result depends on the source (resp. pattern).
constexpr bool rop3_uses_source(uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }
constexpr bool rop3_uses_pattern(uint8_t index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }
constexpr bool rop3_uses_destination(uint8_t index) { return ((index >> 1) & 0x55) != (index & 0x55); }

// Written out case by case so that a loop calling it with a constant mode
// keeps no switch inside.
constexpr uint32_t apply_rop2(int mode, uint32_t p, uint32_t d)
{
    uint32_t r = d;
    switch (mode) {
    case 1: r = 0; break;          // R2_BLACK
    case 2: r = ~(p | d); break;   // R2_NOTMERGEPEN
    case 3: r = ~p & d; break;     // R2_MASKNOTPEN
    case 4: r = ~p; break;         // R2_NOTCOPYPEN
    case 5: r = p & ~d; break;     // R2_MASKPENNOT
    case 6: r = ~d; break;         // R2_NOT
    case 7: r = p ^ d; break;      // R2_XORPEN
    case 8: r = ~(p & d); break;   // R2_NOTMASKPEN
    case 9: r = p & d; break;      // R2_MASKPEN
    case 10: r = ~(p ^ d); break;  // R2_NOTXORPEN
    case 11: r = d; break;         // R2_NOP
    case 12: r = ~p | d; break;    // R2_MERGENOTPEN
    case 13: r = p; break;         // R2_COPYPEN
    case 14: r = p | ~d; break;    // R2_MERGEPENNOT
    case 15: r = p | d; break;     // R2_MERGEPEN
    case 16: r = PIXEL_MASK; break; // R2_WHITE
    }
    return r & PIXEL_MASK;
}

} // namespace platform
