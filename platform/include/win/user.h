// USER: classes, windows, the message queue, input, painting.
#pragma once

#include "win/types.h"
