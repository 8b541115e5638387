// GetDeviceCaps from the DC's device metrics. Physical sizes are those of a
// device whose logical inch is its real inch (the screen's 1024 pixels at 96
// per inch: 271 mm), so the metric and English mapping modes agree with
// LOGPIXELSX/Y.
#include "gdi/dc.h"
#include "gdi/printer_device.h"

using namespace platform;

namespace {

int millimetres(int pixels, int dpi) { return (pixels * 254 + dpi * 5) / (dpi * 10); }

} // namespace

namespace platform {

int drawing_caps(int index)
{
    switch (index) {
    case CURVECAPS:
        return CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED | CC_INTERIORS | CC_ROUNDRECT;
    case LINECAPS: return LC_POLYLINE | LC_WIDE | LC_STYLED | LC_INTERIORS;
    case POLYGONALCAPS: return PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_INTERIORS;
    case TEXTCAPS: return TC_OP_CHARACTER | TC_CP_STROKE | TC_UA_ABLE | TC_SO_ABLE | TC_RA_ABLE;
    case CLIPCAPS: return CP_RECTANGLE | CP_REGION;
    }
    return 0;
}

} // namespace platform

int GetDeviceCaps(HDC hdc, int index)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? device_caps(*dc, index) : 0;
}

int platform::device_caps(Dc& dc, int index)
{
    if (PrinterDevice* printer = printer_of(dc))
        return printer->device_caps(index);
    bool monochrome = draws_monochrome(dc);
    const DeviceMetrics& m = dc.metrics;
    switch (index) {
    case DRIVERVERSION: return 0x0300;
    case TECHNOLOGY: return m.technology;
    case HORZSIZE: return millimetres(m.width, m.dpi_x);
    case VERTSIZE: return millimetres(m.height, m.dpi_y);
    case HORZRES: return m.width;
    case VERTRES: return m.height;
    case BITSPIXEL: return monochrome ? 1 : m.bits_pixel;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return monochrome ? 2 : -1; // more colours than a palette holds
    case PDEVICESIZE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                            RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return m.dpi_x;
    case LOGPIXELSY: return m.dpi_y;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    }
    return drawing_caps(index);
}
