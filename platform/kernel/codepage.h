// The layer's character sets, for the layer's own code.
//
// Text inside the system is Windows-1252 ("ANSI"); OEM text is code page
// 850. Every conversion and every character-class or case question goes
// through these functions, so each table exists once. The host-boundary
// conversions (Windows-1252 to and from UTF-8) are public, in
// win/kernel_text.h, because system code that talks to host libraries needs
// them too.
#pragma once

#include <cstdint>
#include <string_view>

#include "win/kernel_text.h"

namespace platform {

// Windows-1252 character classes and case. Letters without a partner of
// the other case (ß, ƒ, µ, ª, º) map to themselves.
bool ansi_is_alpha(uint8_t c);
bool ansi_is_upper(uint8_t c);
bool ansi_is_lower(uint8_t c);
bool ansi_is_digit(uint8_t c);
uint8_t ansi_to_upper(uint8_t c);
uint8_t ansi_to_lower(uint8_t c);

// Single characters between the code pages (see text_code_pages.cpp).
uint8_t ansi_to_oem_char(uint8_t c);
uint8_t oem_to_ansi_char(uint8_t c);
// The Unicode code point of a Windows-1252 byte (undefined bytes give the
// C1 control of the same number).
uint16_t ansi_char_to_unicode(uint8_t c);

// Windows-style collation of Windows-1252 strings (see text_collation.cpp):
// -1, 0 or 1. Equal only for equal strings (ignoring case: equal up to case).
enum class CaseRule { Sensitive, Ignored };
int ansi_collate(std::string_view a, std::string_view b, CaseRule case_rule);

} // namespace platform
