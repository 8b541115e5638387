// The built-in control classes.
#pragma once

#include "win/types.h"
