// Metafiles: recorded GDI calls in the standard Windows metafile format.
//
// A metafile handle is the global memory block that holds the metafile's
// bits (METAHEADER, then the records, ended by a record of function 0), so
// GetMetaFileBits hands out the same block and SetMetaFileBits takes it back.
#pragma once

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/types.h"

#pragma pack(push, 1)
struct METAHEADER {
    WORD mtType;       // 1 memory, 2 disk
    WORD mtHeaderSize; // in WORDs: 9
    WORD mtVersion;    // 0x300
    DWORD mtSize;      // whole metafile in WORDs
    WORD mtNoObjects;  // most objects alive at once
    DWORD mtMaxRecord; // largest record in WORDs
    WORD mtNoParameters;
};
static_assert(sizeof(METAHEADER) == 18);

struct METARECORD {
    DWORD rdSize; // in WORDs, with this header
    WORD rdFunction;
    WORD rdParm[1];
};

struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};

// The clipboard's CF_METAFILEPICT block.
struct METAFILEPICT {
    int16_t mm;
    int16_t xExt;
    int16_t yExt;
    HMETAFILE hMF;
};
static_assert(sizeof(METAFILEPICT) == 8);
#pragma pack(pop)
typedef METARECORD* LPMETARECORD;
typedef HANDLETABLE* LPHANDLETABLE;
typedef METAFILEPICT* LPMETAFILEPICT;

typedef int(CALLBACK* MFENUMPROC)(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data);

// The record functions, by their numbers in the files.
#define META_SETBKCOLOR 0x0201
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETRELABS 0x0105
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_SETTEXTCHAREXTRA 0x0108
#define META_SETTEXTCOLOR 0x0209
#define META_SETTEXTJUSTIFICATION 0x020A
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
#define META_OFFSETWINDOWORG 0x020F
#define META_SCALEWINDOWEXT 0x0410
#define META_OFFSETVIEWPORTORG 0x0211
#define META_SCALEVIEWPORTEXT 0x0412
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ARC 0x0817
#define META_ELLIPSE 0x0418
#define META_FLOODFILL 0x0419
#define META_PIE 0x081A
#define META_RECTANGLE 0x041B
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_SAVEDC 0x001E
#define META_SETPIXEL 0x041F
#define META_OFFSETCLIPRGN 0x0220
#define META_TEXTOUT 0x0521
#define META_BITBLT 0x0922
#define META_STRETCHBLT 0x0B23
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_ESCAPE 0x0626
#define META_RESTOREDC 0x0127
#define META_FILLREGION 0x0228
#define META_FRAMEREGION 0x0429
#define META_INVERTREGION 0x012A
#define META_PAINTREGION 0x012B
#define META_SELECTCLIPREGION 0x012C
#define META_SELECTOBJECT 0x012D
#define META_SETTEXTALIGN 0x012E
#define META_CHORD 0x0830
#define META_SETMAPPERFLAGS 0x0231
#define META_EXTTEXTOUT 0x0A32
#define META_SETDIBTODEV 0x0D33
#define META_SELECTPALETTE 0x0234
#define META_REALIZEPALETTE 0x0035
#define META_ANIMATEPALETTE 0x0436
#define META_SETPALENTRIES 0x0037
#define META_POLYPOLYGON 0x0538
#define META_RESIZEPALETTE 0x0139
#define META_DIBBITBLT 0x0940
#define META_DIBSTRETCHBLT 0x0B41
#define META_DIBCREATEPATTERNBRUSH 0x0142
#define META_STRETCHDIB 0x0F43
#define META_EXTFLOODFILL 0x0548
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPALETTE 0x00F7
#define META_CREATEPATTERNBRUSH 0x01F9
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_CREATEREGION 0x06FF

// A metafile DC recording into memory (file 0) or, when closed, into the
// named DOS file. 0 when no DC can be had.
HDC CreateMetaFile(LPCSTR file);
// Ends the recording: the metafile (0 when the DC is not a metafile DC or
// the file cannot be written). The DC is gone afterwards.
HMETAFILE CloseMetaFile(HDC hdc);
// Plays every record on the DC; FALSE for a bad handle or a damaged metafile
// (records before the damage are played).
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
void PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, UINT objects);
// Calls `callback` for each record with the object table of the play;
// the callback returns 0 to stop. FALSE when it stopped or the metafile is bad.
BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC callback, LPARAM data);
// The metafile stored in a DOS file (a placeable header in front is
// skipped); 0 when it cannot be read or is not a metafile.
HMETAFILE GetMetaFile(LPCSTR file);
// A copy in memory (file 0) or in the named DOS file; 0 on failure.
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file);
BOOL DeleteMetaFile(HMETAFILE metafile);
// The block of bits; the metafile handle is not valid afterwards.
HGLOBAL GetMetaFileBits(HMETAFILE metafile);
// A metafile taking over a block of bits; 0 when the block is not a metafile.
HMETAFILE SetMetaFileBits(HGLOBAL bits);
