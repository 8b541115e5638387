// What programs of one desktop share.
#pragma once

#include "win/types.h"
