// The printer device: printer DCs come from CreateDC with the driver, device
// and port of WIN.INI [windows] "device" ("PDF Printer,PDF,PDF:" writes one
// PDF file per job). A job runs through Escape.
//
// Pages are 8.5 x 11 inches at 300 dpi, portrait. CreateDC's fourth
// argument may be a DEVMODE (or null): with DM_ORIENTATION in dmFields and
// dmOrientation DMORIENT_LANDSCAPE the DC's pages are 11 x 8.5 inches
// (HORZRES 3300, VERTRES 2550); the printer reads no other field.
#pragma once

#include "win/types.h"

#include <cstddef>

#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define BANDINFO 24
#define DRAWPATTERNRECT 25

// Escape failures.
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

// Called between bands and pages with the printer DC; FALSE stops the job.
// (The type has its own name: the programs call their abort procedures
// ABORTPROC.)
typedef BOOL(CALLBACK* PrinterAbortProc)(HDC hdc, int code);

#define DM_ORIENTATION 0x00000001L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#pragma pack(push, 1)
struct DEVMODE {
    char dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
};
static_assert(sizeof(DEVMODE) == 64 && offsetof(DEVMODE, dmOrientation) == 44);

struct BANDINFOSTRUCT {
    int16_t fGraphics;
    int16_t fText;
    RECT rcGraphics;
};
static_assert(sizeof(BANDINFOSTRUCT) == 12);

struct DRAWPATRECT {
    POINT prPosition; // device units
    POINT prSize;
    WORD prStyle;   // 0 black, 1 white, 2 gray of prPattern percent
    WORD prPattern;
};
static_assert(sizeof(DRAWPATRECT) == 12);
#pragma pack(pop)

// Escapes of a printer DC:
//   STARTDOC     in: the job title (count bytes)     > 0, or SP_ERROR when a job runs
//   NEXTBAND     out: RECT, the page's bands in device units (a text band
//                first when the device has one, then the graphics bands
//                from the top; one band, the whole page, unless WIN.INI
//                [<device>] "Bands" and "TextBand" say otherwise), then an
//                empty band that ends the page; drawing is clipped to the band
//   NEWFRAME     ends the page                         > 0, SP_APPABORT when the abort procedure stops
//   ENDDOC, ABORTDOC     end the job / drop it and its file
//   SETABORTPROC in: the ABORTPROC
//   QUERYESCSUPPORT in: the escape number (a 16-bit value); 1 when supported
//   BANDINFO     out: BANDINFOSTRUCT, whether the current band takes graphics
//                and text (a band that does not drops them), and its rectangle
//   DRAWPATTERNRECT in: DRAWPATRECT; drawn in every band; 0 and nothing drawn
//                when [<device>] "DrawPatternRect" is 0
//   GETPHYSPAGESIZE, GETPRINTINGOFFSET   out: POINT in device units
// Other DCs answer 0 (a metafile DC records the escape).
int Escape(HDC hdc, int escape, int count, LPCSTR in, void* out);
int SetAbortProc(HDC hdc, PrinterAbortProc proc);
