// MDI: a frame window whose "MDIClient" child holds document windows (MDI
// children) that it creates, activates, maximizes, arranges and lists in
// the frame's window menu.
//
// The client is created with CLIENTCREATESTRUCT as its creation parameter:
// the window menu (0 for none) and the id of the first child; child n gets
// the id idFirstChild + n, and the ids stay contiguous as children go. The
// frame passes its unhandled messages to DefFrameProc, each child to
// DefMDIChildProc; the message loop gives key messages to
// TranslateMDISysAccel first.
//
// Messages to the client, packed as in Win16:
//   WM_MDICREATE      lParam: MDICREATESTRUCT*. The new child, 0 on failure.
//                     The child's creation parameter is the MDICREATESTRUCT.
//   WM_MDIDESTROY     wParam: the child.
//   WM_MDIACTIVATE    wParam: the child to activate. The child deactivated
//                     and the one activated each get WM_MDIACTIVATE with
//                     wParam TRUE for the one activated (FALSE for the
//                     other) and lParam MAKELONG(activated, deactivated).
//   WM_MDIGETACTIVE   MAKELONG(active child, TRUE when it is maximized).
//   WM_MDIMAXIMIZE    wParam: the child.
//   WM_MDIRESTORE     wParam: the child.
//   WM_MDINEXT        wParam: the child to start from (0: the active one);
//                     lParam 0 activates the next child, else the previous.
//   WM_MDICASCADE     wParam: MDITILE_SKIPDISABLED or 0.
//   WM_MDITILE        wParam: MDITILE_VERTICAL or MDITILE_HORIZONTAL, with
//                     MDITILE_SKIPDISABLED.
//   WM_MDIICONARRANGE arranges the minimized children.
//   WM_MDISETMENU     wParam TRUE refreshes the window menu; FALSE sets
//                     lParam MAKELONG(frame menu, window menu) (0 keeps
//                     either). Returns the frame's previous menu.
#pragma once

#include "win/types.h"
#include "win/user.h"

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

// x, y, cx and cy may be CW_USEDEFAULT: the child goes to the next
// cascade position, with the cascade size.
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    LONG style;
    LPARAM lParam;
};
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

// Client style: children keep every style given in MDICREATESTRUCT (else
// only WS_MINIMIZE, WS_MAXIMIZE, WS_HSCROLL and WS_VSCROLL, and they are
// always visible).
#define MDIS_ALLCHILDSTYLES 0x0001

// WM_MDITILE and WM_MDICASCADE wParam.
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

LRESULT WINAPI DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT WINAPI DefMDIChildProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Ctrl+F4 (close), Ctrl+F6 and Ctrl+Tab (next child), Ctrl+Shift+F6 and
// Ctrl+Shift+Tab (previous child) become WM_SYSCOMMAND for the active child
// of `client`; TRUE when the message was one of them.
BOOL WINAPI TranslateMDISysAccel(HWND client, LPMSG msg);
// Puts the minimized children of hwnd in rows along the bottom of its
// client area; returns the height of one row of icons (0 when none).
UINT WINAPI ArrangeIconicWindows(HWND hwnd);
