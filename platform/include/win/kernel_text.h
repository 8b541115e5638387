// Text services: lstr functions, Ansi functions, code pages, wsprintf.
//
// Strings are NUL-terminated Windows-1252 ("ANSI"); OEM text is code page
// 850. lstrcmp and lstrcmpi collate the way Windows sorts words (letters
// alphabetically whatever their case and accents, then accents, then lower
// case before upper case); the Ansi case functions and IsChar* follow the
// Windows-1252 letters.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "win/types.h"

int WINAPI lstrlen(LPCSTR text);
LPSTR WINAPI lstrcpy(LPSTR destination, LPCSTR source);
LPSTR WINAPI lstrcat(LPSTR destination, LPCSTR source);
// Copies at most size - 1 characters and a NUL (nothing for a size of 0).
LPSTR WINAPI lstrcpyn(LPSTR destination, LPCSTR source, int size);
// <0, 0 or >0; 0 only for equal strings (lstrcmpi: equal but for case).
int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);

// A string converted in place and returned, or, when the pointer's value is
// below 0x10000, a single character in its low byte converted and returned
// the same way.
LPSTR WINAPI AnsiUpper(LPSTR text);
LPSTR WINAPI AnsiLower(LPSTR text);
// length bytes converted in place (NULs included); returns length.
UINT WINAPI AnsiUpperBuff(LPSTR text, UINT length);
UINT WINAPI AnsiLowerBuff(LPSTR text, UINT length);
// The next character (the same pointer at the terminating NUL), and the
// previous one (start itself at the start).
LPSTR WINAPI AnsiNext(LPCSTR current);
LPSTR WINAPI AnsiPrev(LPCSTR start, LPCSTR current);

BOOL WINAPI IsCharAlpha(char c);
BOOL WINAPI IsCharAlphaNumeric(char c);
BOOL WINAPI IsCharUpper(char c);
BOOL WINAPI IsCharLower(char c);

// Code page conversion, the terminating NUL included; source and
// destination may be the same buffer. The Buff forms convert length bytes.
void WINAPI AnsiToOem(LPCSTR source, LPSTR destination);
void WINAPI OemToAnsi(LPCSTR source, LPSTR destination);
void WINAPI AnsiToOemBuff(LPCSTR source, LPSTR destination, UINT length);
void WINAPI OemToAnsiBuff(LPCSTR source, LPSTR destination, UINT length);

// wsprintf writes at most 1024 bytes, NUL included, and returns the
// characters written without the NUL. Formats: %[-][#][0][width][.precision]
// [l|h]type with type d, i, u, x, X, s, c; %% is a percent sign. %d, %i,
// %u, %x and %X take a 16-bit int, the l forms a 32-bit LONG or DWORD; %s
// takes a string (a null one prints "(null)"), %c a character. Any other
// type character is copied as it stands.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
#define WSPRINTF_LIMIT 1024

// The host boundary (the layer's own, not Windows API): Windows-1252 to and
// from UTF-8. Every byte round-trips (undefined ones travel as C1
// controls); a character with no Windows-1252 form, or malformed UTF-8,
// becomes '?'.
std::string ansi_to_utf8(std::string_view ansi);
std::string utf8_to_ansi(std::string_view utf8);
// The text as a terminal is told it: UTF-8, with each control character but
// the line feed and the tab (the C1 ones too) written as \xHH, so that bytes
// of a file named or quoted in a message never drive the terminal.
std::string ansi_to_terminal_text(std::string_view ansi);
