// Modules, instances and program launch.
#pragma once

#include "win/types.h"
