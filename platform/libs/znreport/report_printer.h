// The printer that reports and page jobs print on, and the fonts they make
// for it.
#pragma once

#include "win/gdi.h"

#include <cstdint>

inline constexpr int POINTS_PER_INCH = 72;
// The title of a job that brings none.
inline constexpr const char* REPORT_JOB_TITLE = "Report";

// A DC of the printer of WIN.INI [windows] "device" ("name,driver,port"),
// in the page orientation asked for; 0 when there is none or it cannot be
// opened.
HDC open_report_printer(bool landscape);

// A font of the face at the size in points on the printer, with the style
// flags of FOR_EACH_REPORT_FONT_STYLE; the caller deletes it.
HFONT create_report_font(HDC printer, const char* face, int points, uint8_t style);
