// GDI: device contexts, objects, drawing, regions and fonts.
#pragma once

#include "win/types.h"
