// Text services: lstr functions, Ansi functions, code pages, wsprintf.
#pragma once

#include "win/types.h"
