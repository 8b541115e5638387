// The printer device.
#pragma once

#include "win/types.h"
