// Resources.
#pragma once

#include "win/types.h"
