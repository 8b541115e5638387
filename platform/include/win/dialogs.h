// The dialog manager.
#pragma once

#include "win/types.h"
