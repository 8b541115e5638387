// GDI: bitmaps, DIBs and palettes.
#pragma once

#include "win/types.h"
