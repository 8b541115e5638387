// System services: tick count, version, environment, MulDiv.
#pragma once

#include "win/types.h"
