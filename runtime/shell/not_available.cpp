// The shell's answers for the pieces this build does not have (see
// not_available.h).
#include "shell/not_available.h"

int ensure_dde_system_window(HWND) { return 0; }
void end_form_dde_links(HWND) {}
void terminate_all_dde_conversations() {}

void open_field_editor(HWND, int) {}
int commit_field_editor(HWND, DWORD, int, WORD) { return 0; }
void hide_field_editor(HWND) {}
HFONT layout_field_value(HDC, FieldValue&, HGLOBAL, RECT*, RECT*) { return 0; }
HeapBlock field_display_text(const FieldValue&) { return 0; }

void unload_graphics_server() {}
