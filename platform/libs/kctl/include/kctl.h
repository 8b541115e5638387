// The window classes of KCTL.DLL and KSWITCH.DLL, and their messages.
//
// KCTL.DLL:
//   "KctlPanel"   a three-dimensional panel showing its text centred;
//                 style KPS_SUNKEN draws it pressed in instead of raised.
//   "KctlSlider"  a horizontal slider whose thumb the mouse drags and the
//                 arrow, Page and Home/End keys move. Each move sends the
//                 parent WM_HSCROLL with an SB_ code and MAKELONG(position,
//                 slider): SB_THUMBTRACK while dragging, SB_THUMBPOSITION
//                 when the thumb is let go, SB_PAGEUP/SB_PAGEDOWN for a click
//                 beside the thumb, SB_LINEUP/SB_LINEDOWN, SB_TOP/SB_BOTTOM
//                 for keys; SB_ENDSCROLL ends each move. The range is 0 to
//                 100 until KSM_SETRANGE.
// KSWITCH.DLL:
//   "KctlSwitch"  an on/off switch with its text beside it. A click or Space
//                 toggles it and sends the parent WM_COMMAND with its id and
//                 MAKELONG(switch, 0); BM_GETCHECK and BM_SETCHECK read and
//                 set it (setting sends nothing).
// Every class answers WM_SETFONT and WM_GETFONT, WM_SETTEXT and WM_GETTEXT,
// and draws itself greyed while disabled.
#pragma once

#include <windows.h>

#define KCTL_PANEL_CLASS "KctlPanel"
#define KCTL_SLIDER_CLASS "KctlSlider"
#define KCTL_SWITCH_CLASS "KctlSwitch"

#define KPS_SUNKEN 0x0001L

// lParam MAKELONG(lowest, highest); the position is kept within.
#define KSM_SETRANGE (WM_USER + 0)
// wParam the position, kept within the range; sends nothing.
#define KSM_SETPOS (WM_USER + 1)
#define KSM_GETPOS (WM_USER + 2)
