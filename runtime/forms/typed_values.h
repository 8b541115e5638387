// Typed values: an object value moves as a data handle, a palette handle and
// a data type (1 text, 2 bitmap with its palette, 3 metafile picture; the
// numbers equal CF_TEXT, CF_BITMAP and CF_METAFILEPICT).
#pragma once

#include "win/types.h"

inline constexpr WORD VALUE_TEXT = 1;
inline constexpr WORD VALUE_BITMAP = 2;
inline constexpr WORD VALUE_METAFILE = 3;

// Frees any typed value; nothing when both handles are 0. A metafile value
// is an 8-byte block (mapping mode, x extent, y extent, metafile handle).
void free_data_handle(HGLOBAL data, HGLOBAL palette, WORD type);
// Whether free_data_handle of a value of this type is GlobalFree of its data
// alone (the palette left as it is), as it is for every type but pictures.
constexpr bool is_block_value(WORD type) { return type != VALUE_BITMAP && type != VALUE_METAFILE; }

// A copy of a typed value that the caller owns: a text or other block
// duplicated, a bitmap drawn into a new one (with a new palette of the same
// colours in the high word), a metafile picture block holding a copy of its
// metafile. 0 when there is nothing to copy or memory is short.
DWORD duplicate_typed_value(HGLOBAL data, HGLOBAL palette, WORD type);
