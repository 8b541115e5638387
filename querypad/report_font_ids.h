// The controls of the report font dialog "RptFontDlg": the four report font
// slots, the style boxes, the face and size edits and lists, and the
// printer-fonts switch. The resource script and the dialog's procedure read
// the same numbers.
#pragma once

#define RPTFONT_SLOT_1 104
#define RPTFONT_SLOT_2 105
#define RPTFONT_SLOT_3 106
#define RPTFONT_SLOT_4 107
#define RPTFONT_FACE_LIST 109
#define RPTFONT_SIZE_LIST 110
#define RPTFONT_FACE_EDIT 119
#define RPTFONT_SIZE_EDIT 120
#define RPTFONT_NORMAL 121
#define RPTFONT_BOLD 122
#define RPTFONT_ITALIC 123
#define RPTFONT_UNDERLINE 124
#define RPTFONT_STRIKEOUT 125
#define RPTFONT_REPLACE 126
#define RPTFONT_PRINTER_FONTS 128
