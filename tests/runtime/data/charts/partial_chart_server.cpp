// A chart server of a test build that lacks every entry after the first:
// programs must find it unusable and free it.
#include "win/types.h"

extern "C" int GSOpenServer(LPCSTR, LPCSTR) { return 0; }
