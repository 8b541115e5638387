// The controls of the open-file dialog's templates, for the code and the
// programs' resource scripts.
#pragma once

#define IDC_FILE_NAME 101
#define IDC_FILE_LIST 102
#define IDC_DIRECTORY_LIST 103
#define IDC_CURRENT_DIRECTORY 104
// CODEWELL's "options>>" button and the filter choices it shows.
#define IDC_DIALOG_OPTIONS 106
#define IDC_FILTER_SCRIPT 16
#define IDC_FILTER_INCLUDE 32
#define IDC_FILTER_TRACE 64
// Markers: the box starts cut at 108's left edge, widened to 107's.
#define IDC_DIALOG_CUT 108
#define IDC_DIALOG_END 107
