// Opening and closing the chart server: the server accepts every caller.
#include "chart_state.h"

using namespace gswdll;

extern "C" {

int GSOpenServer(LPCSTR, LPCSTR)
{
    chart_server().is_server_open = true;
    return GS_OK;
}

int GSCloseServer()
{
    ChartServer& server = chart_server();
    server.is_chart_open = false;
    server.is_server_open = false;
    return GS_OK;
}

} // extern "C"
