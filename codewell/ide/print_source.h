// Printing the source text on the default printer of WIN.INI, with the
// modeless box "AbortDlg" that cancels the job.
#pragma once

#include "windows.h"

// The printer of WIN.INI [windows] "device" ("device,driver,port"); 0 when
// there is no setting or no device context.
HDC create_default_printer_dc();
// Command 104: prints every line of the source in the printer's font, the
// first line of each page left blank. A cancelled or failed job is dropped
// whole (no partial document).
void print_source(HWND frame);

BOOL CALLBACK ABORTDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK ABORTPROC(HDC printer, int code) noexcept;
