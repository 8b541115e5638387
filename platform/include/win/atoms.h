// Local and global atoms.
#pragma once

#include "win/types.h"
