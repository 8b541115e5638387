// The page job that scripts print through (ordinals 9 to 24): its printer
// DC, margins and drawing tools, and the conversions between twips and
// the DC's units.
//
// Invariant: a running job owns an open printer DC inside STARTDOC, a font
// and a pen it made; ending or aborting it deletes all three. The DC's
// logical units are its device units, with the origin at the top-left
// corner inside the margins; each ordinal sets that mapping and its tools
// again before it draws, so whatever drew through the DC meanwhile (and
// left other tools or another mapping) does not change what it draws.
#pragma once

#include "win/gdi.h"

#include <cstdint>

struct PageJob {
    HDC printer = 0;
    int margin_x = 0;        // device units
    int margin_y = 0;
    int width = 0;           // inside the margins, device units
    int height = 0;
    int pages = 0;           // pages ended so far
    HFONT font = 0;
    HPEN pen = 0;
    COLORREF colour = 0;
};

// The running job, nullptr when none runs.
PageJob* running_page_job();

// Sets the job's mapping, tools and text background on its DC.
void prepare_page_dc(const PageJob& job);

// Twips to device units and back, along x or y.
int twips_to_device_x(const PageJob& job, int twips);
int twips_to_device_y(const PageJob& job, int twips);
int device_to_twips_x(const PageJob& job, int device);
int device_to_twips_y(const PageJob& job, int device);

// MAKELONG of two device measures given in twips, each kept to 16 bits.
LONG twips_pair(const PageJob& job, int device_x, int device_y);

// A solid pen of the job's colour, one point wide.
HPEN create_page_pen(const PageJob& job);

// A text argument's length (at most PAGE_JOB_TEXT_MAX); 0 for none.
int page_text_length(LPCSTR text);
