// What programs of one desktop share.
#pragma once

#include "win/types.h"

// Copies count bytes of the previous instance `instance` of this program,
// from the place of this program's own variable at data, into that
// variable. Returns the count copied, 0 when there is no such instance or
// it does not answer.
int WINAPI GetInstanceData(HINSTANCE instance, BYTE NEAR* data, int count);
