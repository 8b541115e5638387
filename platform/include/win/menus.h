// Menus and accelerators.
#pragma once

#include "win/types.h"
