// The report printer and its fonts (see report_printer.h).
#include "report_printer.h"
#include "znreport/znreport.h"

#include "win/printer.h"
#include "win/profile.h"

#include <cstring>

// Looks up the default printer in WIN.INI, opens a device context on it and makes fonts sized for
// that device. The entry is cut in place at its commas, so name, driver and port all point into
// one local buffer. The context comes first: the font code asks it for its resolution.
HDC open_report_printer(bool landscape)
{
    char device[256] = {};
    GetProfileString("windows", "device", "", device, sizeof device);
    char* driver = std::strchr(device, ',');
    if (!driver)
        return 0;
    *driver++ = '\0';
    char* port = std::strchr(driver, ',');
    if (port)
        *port++ = '\0';
    DEVMODE mode{};
    std::strncpy(mode.dmDeviceName, device, sizeof mode.dmDeviceName - 1);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_ORIENTATION;
    mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return CreateDC(driver, device, port ? port : "", &mode);
}

HFONT create_report_font(HDC printer, const char* face, int points, uint8_t style)
{
    // A negative height sets the character height, not the cell height: 10 points at 300 dots per
    // inch give -3000 / 72, cut to -41.
    return CreateFont(-points * GetDeviceCaps(printer, LOGPIXELSY) / POINTS_PER_INCH, 0, 0, 0,
                      style & REPORT_FONT_Bold ? FW_BOLD : FW_NORMAL, (style & REPORT_FONT_Italic) != 0, (style & REPORT_FONT_Underline) != 0,
                      (style & REPORT_FONT_Strikeout) != 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}
