// Window messages and their numbers.
#pragma once

#include "win/types.h"
