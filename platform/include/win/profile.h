// Profile (INI) strings.
#pragma once

#include "win/types.h"
