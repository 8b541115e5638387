// WinHelp without a help viewer: every request fails, so callers take their
// own path for missing help.
#include "win/dialogs.h"

BOOL WINAPI WinHelp(HWND, LPCSTR, UINT, DWORD) { return FALSE; }
