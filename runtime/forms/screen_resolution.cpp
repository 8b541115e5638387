// The screen's resolution, read once at start-up, and the system font in the
// units of form files.
#include "forms/screen_resolution.h"

#include "forms/twips.h"

WORD screen_dpi_x = 0;
WORD screen_dpi_y = 0;

BOOL read_screen_resolution()
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen)
        return FALSE;
    screen_dpi_x = static_cast<WORD>(GetDeviceCaps(screen, LOGPIXELSX));
    screen_dpi_y = static_cast<WORD>(GetDeviceCaps(screen, LOGPIXELSY));
    DeleteDC(screen);
    return TRUE;
}

LOGFONT system_font_in_twips()
{
    LOGFONT font{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfHeight = static_cast<int16_t>(pixels_to_twips(font.lfHeight, screen_dpi_y));
    font.lfWidth = 0;
    return font;
}
