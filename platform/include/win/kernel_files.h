// DOS files and the DOS path namespace.
#pragma once

#include "win/types.h"
