// The form model's seams (see form_seams.h). Until the form windows, the
// screen, painting and pictures exist there is nothing to reach, so each
// answers as "none"; the record of a form window is read from its word 0
// already, where the form window class keeps it.
#include "shell/form_seams.h"

#include "win/user.h"

HGLOBAL form_window_record(HWND form_window) { return GetWindowWord(form_window, 0); }
void set_form_window_pressed_object(HWND, int) {}
BOOL window_resolution(HWND, WORD*, WORD*) { return FALSE; }
ScreenMetrics screen_metrics() { return ScreenMetrics{}; }

void draw_selection(HWND) {}
RECT form_rect_to_device(HWND, const RECT& r) { return r; }
void invalidate_form_area(HWND, const RECT&, BOOL) {}
void invalidate_object(HWND, int) {}

void destroy_object_control(HWND) {}
void delete_bitmap_value(HBITMAP, HPALETTE) {}
void delete_metafile_value(HMETAFILE) {}
void destroy_form_icon(HICON) {}
