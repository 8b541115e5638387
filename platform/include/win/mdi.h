// MDI.
#pragma once

#include "win/types.h"
