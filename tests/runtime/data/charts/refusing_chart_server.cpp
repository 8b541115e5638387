// The chart server of a test build that refuses to open: GSOpenServer
// answers -1, so programs can be shown to give up and try again later.
#include "chart_state.h"

using namespace gswdll;

extern "C" {

int GSOpenServer(LPCSTR, LPCSTR) { return GS_FAILED; }

int GSCloseServer()
{
    chart_server() = {};
    return GS_OK;
}

} // extern "C"
