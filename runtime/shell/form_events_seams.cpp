// The form window events' seams (see form_events_seams.h); the native
// hook lives in native_handler.cpp.
#include "shell/form_events_seams.h"

int note_bound_object_changed(WORD, HWND, WORD, int) { return 0; }
void session_date_to_display(int, int, char*) {}

int commit_field_editor(HWND, DWORD, int, WORD) { return 0; }
void hide_field_editor(HWND) {}
