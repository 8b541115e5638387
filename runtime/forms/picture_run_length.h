// Run-length coded BMP bits (BI_RLE8 and BI_RLE4), which Paintbrush and
// many other programs write, expanded to the plain rows every other part of
// the runtime and the layer reads.
#pragma once

#include "win/gdi_bitmaps.h"
#include "win/types.h"

#include <cstddef>
#include <span>

// TRUE when the header's compression is run-length coding that fits its bit
// count (BI_RLE8 with 8 bits, BI_RLE4 with 4) and its rows run bottom-up, as
// run-length bitmaps always do.
bool is_run_length_dib(const BITMAPINFOHEADER& header);

// Expands the codes into `rows` (height rows of row_bytes, bottom row first,
// zero-filled by the caller): pixels that the codes skip or never reach keep
// colour 0, and codes that would write past a row or the last row are
// dropped, so a damaged picture never writes outside the rows.
void expand_run_length_rows(std::span<const BYTE> codes, int bit_count, int width, int height, BYTE* rows,
                            size_t row_bytes);
