// Text blocks: NUL-terminated texts in movable global blocks, the form in
// which object values move. Reading is bounded by the block's size, so a
// block without its NUL still reads as the bytes it holds.
#pragma once

#include "win/types.h"

#include <string>
#include <string_view>

// The text of the block up to its first NUL or its end; empty for 0 or a
// handle that is no live block.
std::string text_of_handle(HGLOBAL text);
// A new movable block holding the text and its NUL; 0 when memory is short.
// Extra allocation flags (GMEM_DDESHARE for a block other programs read) go
// with GMEM_MOVEABLE.
HGLOBAL new_text_block(std::string_view text, UINT extra_flags = 0);
