// Basic types of the 16-bit Windows API as the system's code sees them.
//
// Sizes follow Win16, because records, window words, scripts and files carry
// these values as numbers: UINT, WPARAM and every handle are 16 bits, LONG,
// LPARAM and DWORD are 32 bits, and the coordinates inside RECT and POINT are
// 16-bit, so the structures keep their Win16 byte sizes (RECT 8, POINT 4,
// MSG 18) and embed unchanged in byte-layout records. Functions take and
// return plain C++ int where the API says int; callers narrow on storing.
//
// Handles are plain 16-bit numbers (0 = none). Each kind of object lives in a
// table of its own in the layer; a handle of the wrong kind is refused by the
// function that receives it, the way Windows refuses a bad handle.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "records and shared blocks are read as little-endian images");

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define CONST const

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;
typedef int32_t LONG;
typedef int BOOL;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t WPARAM;
typedef int32_t LPARAM;
typedef int32_t LRESULT;
typedef uint32_t COLORREF;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;

typedef uint16_t HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HRSRC;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HMETAFILE;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HDRVR;
typedef uint16_t ATOM;
typedef int HFILE;

#define FALSE 0
#define TRUE 1
#ifndef NULL
#define NULL 0
#endif
#define HFILE_ERROR (-1)

constexpr WORD LOWORD(DWORD l) { return static_cast<WORD>(l & 0xFFFF); }
constexpr WORD HIWORD(DWORD l) { return static_cast<WORD>((l >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(WORD w) { return static_cast<BYTE>((w >> 8) & 0xFF); }
constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }
constexpr LONG MAKELONG(WORD low, WORD high)
{
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return MAKELONG(low, high); }

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r | (g << 8) | (static_cast<DWORD>(b) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

// Resource names: an integer id travels in a string pointer whose value is
// below 0x10000, as in the API.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }
inline WORD RESOURCE_ID(LPCSTR name) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(name)); }
inline LPCSTR MAKEINTATOM(WORD atom) { return MAKEINTRESOURCE(atom); }

#pragma pack(push, 1)
struct POINT {
    int16_t x;
    int16_t y;
};
struct SIZE {
    int16_t cx;
    int16_t cy;
};
struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};
#pragma pack(pop)
static_assert(sizeof(POINT) == 4 && sizeof(SIZE) == 4 && sizeof(RECT) == 8);

typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef SIZE* LPSIZE;

// MAKEPOINT unpacks the point that mouse messages carry in lParam.
constexpr POINT MAKEPOINT(LPARAM l)
{
    return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(l))),
                 static_cast<int16_t>(HIWORD(static_cast<DWORD>(l)))};
}

// A window procedure, and the other callbacks the layer calls back. None of
// them may throw.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef int(CALLBACK* FARPROC)();
