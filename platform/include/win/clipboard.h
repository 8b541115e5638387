// The clipboard.
#pragma once

#include "win/types.h"
