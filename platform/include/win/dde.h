// The DDE message protocol: the blocks that travel with the WM_DDE_
// messages and the packing of their lParam.
//
// Every block is a GMEM_DDESHARE global block, so the partner locks it by
// the handle in lParam. The layouts (flags word first, then the clipboard
// format, then the value):
//   DDEDATA    0  2  flags: bit 12 response, 13 release, 15 ack requested
//              2  2  clipboard format
//              4  .  the value (NUL-terminated for the text formats)
//   DDEPOKE    0  2  flags: bit 13 release
//              2  2  clipboard format
//              4  .  the value
//   DDEADVISE  0  2  flags: bit 14 defer update, 15 ack requested
//              2  2  clipboard format
//   DDEACK     0  2  the status word of WM_DDE_ACK: bits 0-7 the
//                    application's return code, 14 busy, 15 positive
//
// lParam of each message (low word, high word); the atoms and blocks belong
// to the sender until the receiver takes them as the protocol says:
//   WM_DDE_INITIATE   application atom, topic atom (0: any)
//   WM_DDE_ACK        to INITIATE: application atom, topic atom
//                     to EXECUTE:  status, command block
//                     otherwise:   status, item atom
//   WM_DDE_DATA       DDEDATA block (0: a deferred advise), item atom
//   WM_DDE_REQUEST    clipboard format, item atom
//   WM_DDE_POKE       DDEPOKE block, item atom
//   WM_DDE_ADVISE     DDEADVISE block, item atom
//   WM_DDE_UNADVISE   clipboard format (0: all), item atom (0: all)
//   WM_DDE_EXECUTE    0, command block (the NUL-terminated command text)
//   WM_DDE_TERMINATE  0, 0
// wParam is always the sender's conversation window.
#pragma once

#include <bit>
#include <cstddef>

#include "win/messages.h"
#include "win/types.h"

static_assert(std::endian::native == std::endian::little, "the DDE blocks are little-endian images");

// Flag bits of the blocks' first word and of the acknowledgement status.
#define DDE_FRESPONSE 0x1000
#define DDE_FRELEASE 0x2000
#define DDE_FDEFERUPD 0x4000
#define DDE_FACKREQ 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FACK 0x8000
#define DDE_APPSTATUS 0x00FF

// Size of the flags word and the format before a block's value.
#define DDE_BLOCK_HEADER_SIZE 4

#pragma pack(push, 1)
struct DDEDATA {
    WORD flags;
    int16_t cfFormat;
    BYTE Value[1];
};
struct DDEPOKE {
    WORD flags;
    int16_t cfFormat;
    BYTE Value[1];
};
struct DDEADVISE {
    WORD flags;
    int16_t cfFormat;
};
struct DDEACK {
    WORD status;
};
#pragma pack(pop)
static_assert(sizeof(DDEDATA) == 5 && offsetof(DDEDATA, Value) == DDE_BLOCK_HEADER_SIZE);
static_assert(sizeof(DDEPOKE) == 5 && offsetof(DDEPOKE, Value) == DDE_BLOCK_HEADER_SIZE);
static_assert(sizeof(DDEADVISE) == 4 && offsetof(DDEADVISE, cfFormat) == 2);
static_assert(sizeof(DDEACK) == 2);

// The lParam of a DDE message from its low and high words, and back.
constexpr LPARAM dde_lparam(WORD low, WORD high) { return MAKELPARAM(low, high); }
constexpr WORD dde_low(LPARAM lparam) { return LOWORD(static_cast<DWORD>(lparam)); }
constexpr WORD dde_high(LPARAM lparam) { return HIWORD(static_cast<DWORD>(lparam)); }

// The status word of an acknowledgement.
constexpr WORD dde_ack_status(bool positive, BYTE app_code = 0)
{
    return static_cast<WORD>((positive ? DDE_FACK : 0) | app_code);
}
constexpr bool dde_is_positive(WORD status) { return (status & DDE_FACK) != 0; }

// String atoms are 0xC000 and above; a smaller high word of an ACK is a
// handle or a number, not an atom to delete.
constexpr bool dde_is_string_atom(WORD atom) { return atom >= 0xC000; }
