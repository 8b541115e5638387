// Printing of forms: one page on the default printer, produced by banding,
// with every object drawn in twips so that the page shows the form at its
// size in inches. The print job (print_form) keeps the state below for its
// length; the drawing functions read it, and serve as well whoever prints
// single objects into a banding job of its own.
//
// The drawing functions expect a DC in the twips mapping (set_twips_mapping)
// and read the current band from the state: text, metafiles, shapes and
// their fills are drawn in every band (the device keeps what the band
// takes), bitmaps, 3-D edges and plain frame sides (unless the printer has
// DRAWPATTERNRECT) only in bands that take graphics.
#pragma once

#include "object_styles.h"
#include "shell/shell.h"

#include "win/gdi.h"

// ---- The state of the one print job that runs at a time

// Set by the dialog's Cancel; read by the abort procedure and the drawing
// loops, which stop at their next test.
extern WORD print_cancelled;
// A printer escape failed.
extern WORD print_failed;
// The modeless "PRINTDLGBOX" dialog, 0 when closed.
extern HWND print_dialog;
// The current band takes graphics, and text (from BANDINFO; 1 when the
// driver does not answer it).
extern WORD band_takes_graphics;
extern WORD band_takes_text;
// The printer has the DRAWPATTERNRECT escape.
extern WORD pattern_rect_escape;
// A table cell named a picture file during this job.
extern WORD pictures_seen;
// The current band in logical units (twips).
extern RECT band_rect;

// ---- The job

// Prints the form of the record on one page of the default printer, with
// the dialog that lets the user cancel; the form window is disabled
// meanwhile. The job is titled "PRINT " and the document name. Returns 0
// when the page was printed; 1 when there is no printer, an escape failed or
// the user cancelled (a job once started is then dropped: nothing prints).
int print_form(HINSTANCE instance, HWND form_window, HGLOBAL record, const char* document_name);

// The dialog procedure of "PRINTDLGBOX": any command cancels the job.
BOOL CALLBACK PRINTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
// The abort procedure: dispatches waiting messages while the job spools;
// FALSE once the user has cancelled.
BOOL CALLBACK ABORTPROC(HDC hdc, int code) noexcept;

// ---- Drawing in twips

// Draws, in array order, every shown object of the record that meets
// band_rect (and every Line, whatever its rectangle), stopping when the
// user cancels. Fill patterns come from the instance's resources.
void draw_form_objects(HDC hdc, HINSTANCE instance, HGLOBAL record);

// Draws the object at the index by its kind into the rectangle (twips),
// whether or not it meets the band or is hidden.
void print_object(HDC hdc, HINSTANCE instance, HGLOBAL record, int index, const RECT& rect);

// A Picture/Text Box's (or a picture Button's) bitmap (in graphics bands
// only), metafile or text.
void print_picture_object(HDC hdc, HGLOBAL record, int index, const RECT& rect);

// An object's text in its style, the font height taken as it is (twips)
// and the effects offset by 4 twips. 0 when the text or style handle is 0.
int print_object_text(HDC hdc, HGLOBAL text, const RECT& rect, HGLOBAL style, BOOL no_prefix);

// The fill, and the border by the frame style with the border width
// converted to twips.
void print_framed_rect(HDC hdc, const RECT& rect, HBRUSH fill, const ObjectStyle& style);

// A bitmap onto a printer at x, y, width, height (twips), through a DIB when
// the printer takes DIBs, else through a copy compatible with it. Fit: the
// bitmap's size in twips at the screen's resolution, never enlarged,
// shrunk keeping its aspect ratio and centred. A bitmap of 0 draws nothing;
// a palette of 0 is the default palette.
void print_bitmap(HDC hdc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height, BOOL fit,
                  DWORD rop);

// A Data Field: its framed background, its value laid out for the printer
// and its label.
void print_field(HDC hdc, HINSTANCE instance, const FormObject& object, const RECT& rect);

// ---- Printed faces of controls
//
// The faces of the control kinds, drawn from the object's style and value,
// and from its control where that holds the current value. A margin of 2
// screen pixels (in twips) separates frames from texts. Frames are drawn
// only in bands that take graphics (except the check and radio boxes),
// texts in every band.

void print_button(HDC hdc, HGLOBAL record, int index, const RECT& rect, const FormObject& object);
void print_option_list(HDC hdc, const RECT& rect, const FormObject& object);
// A List Box whose option word asks for it first reads its items back from
// its control into the object's data.
void print_list_box(HDC hdc, HGLOBAL record, int index, const RECT& rect, const FormObject& object);
// Only with a control: the box is the control's own height.
void print_combo_box(HDC hdc, const RECT& rect, const FormObject& object);
void print_custom_control(HDC hdc, const RECT& rect, const FormObject& object);
// Edit Box and Input Box.
void print_edit_box(HDC hdc, const RECT& rect, const FormObject& object);
// A Table's caption, grid, row numbers, titles and the cells that lie
// wholly inside the band, then, in bands that take graphics once a cell
// named a picture file, the cells' pictures.
void print_table(HDC hdc, const RECT& rect, const FormObject& object);

// The ".TXT", ".WMF", ".BMP" or ".PCX" file named (chosen as
// draw_picture_file chooses) printed into the rectangle: a text only in
// bands that take text, a picture only in bands that take graphics; a
// picture's name sets pictures_seen.
void print_picture_file(HDC hdc, const char* name, const RECT& rect, COLORREF text_colour);
