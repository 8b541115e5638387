// Window messages and their numbers, with the codes that travel in their
// parameters.
//
// The numbers are those of Windows 3.x: scripts and files carry them as raw
// numbers. Every message is listed once, in FOR_EACH_WINDOW_MESSAGE; the
// constants and the name table derive from it.
//
// Packing follows Win16: WPARAM is 16 bits, LPARAM 32. WM_COMMAND carries the
// id in wParam and MAKELONG(control window, notification code) in lParam;
// WM_HSCROLL/WM_VSCROLL carry the SB_ code in wParam and MAKELONG(position,
// scroll bar window) in lParam; WM_CTLCOLOR carries the DC in wParam and
// MAKELONG(control window, CTLCOLOR_ type) in lParam; mouse messages carry the
// point in lParam (MAKEPOINT unpacks it).
//
// A message whose lParam is a pointer carries a 32-bit value made by
// pointer_to_lparam: a pointer into a global block travels as its far
// pointer, any other pointer as an alias the layer keeps. lparam_to_pointer
// turns either back into the native address.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

#define FOR_EACH_WINDOW_MESSAGE(X)   \
    X(WM_NULL, 0x0000)               \
    X(WM_CREATE, 0x0001)             \
    X(WM_DESTROY, 0x0002)            \
    X(WM_MOVE, 0x0003)               \
    X(WM_SIZE, 0x0005)               \
    X(WM_ACTIVATE, 0x0006)           \
    X(WM_SETFOCUS, 0x0007)           \
    X(WM_KILLFOCUS, 0x0008)          \
    X(WM_ENABLE, 0x000A)             \
    X(WM_SETREDRAW, 0x000B)          \
    X(WM_SETTEXT, 0x000C)            \
    X(WM_GETTEXT, 0x000D)            \
    X(WM_GETTEXTLENGTH, 0x000E)      \
    X(WM_PAINT, 0x000F)              \
    X(WM_CLOSE, 0x0010)              \
    X(WM_QUERYENDSESSION, 0x0011)    \
    X(WM_QUIT, 0x0012)               \
    X(WM_QUERYOPEN, 0x0013)          \
    X(WM_ERASEBKGND, 0x0014)         \
    X(WM_SYSCOLORCHANGE, 0x0015)     \
    X(WM_ENDSESSION, 0x0016)         \
    X(WM_SYSTEMERROR, 0x0017)        \
    X(WM_SHOWWINDOW, 0x0018)         \
    X(WM_CTLCOLOR, 0x0019)           \
    X(WM_WININICHANGE, 0x001A)       \
    X(WM_DEVMODECHANGE, 0x001B)      \
    X(WM_ACTIVATEAPP, 0x001C)        \
    X(WM_FONTCHANGE, 0x001D)         \
    X(WM_TIMECHANGE, 0x001E)         \
    X(WM_CANCELMODE, 0x001F)         \
    X(WM_SETCURSOR, 0x0020)          \
    X(WM_MOUSEACTIVATE, 0x0021)      \
    X(WM_CHILDACTIVATE, 0x0022)      \
    X(WM_QUEUESYNC, 0x0023)          \
    X(WM_GETMINMAXINFO, 0x0024)      \
    X(WM_PAINTICON, 0x0026)          \
    X(WM_ICONERASEBKGND, 0x0027)     \
    X(WM_NEXTDLGCTL, 0x0028)         \
    X(WM_SPOOLERSTATUS, 0x002A)      \
    X(WM_DRAWITEM, 0x002B)           \
    X(WM_MEASUREITEM, 0x002C)        \
    X(WM_DELETEITEM, 0x002D)         \
    X(WM_VKEYTOITEM, 0x002E)         \
    X(WM_CHARTOITEM, 0x002F)         \
    X(WM_SETFONT, 0x0030)            \
    X(WM_GETFONT, 0x0031)            \
    X(WM_QUERYDRAGICON, 0x0037)      \
    X(WM_COMPAREITEM, 0x0039)        \
    X(WM_COMPACTING, 0x0041)         \
    X(WM_COMMNOTIFY, 0x0044)         \
    X(WM_WINDOWPOSCHANGING, 0x0046)  \
    X(WM_WINDOWPOSCHANGED, 0x0047)   \
    X(WM_POWER, 0x0048)              \
    X(WM_NCCREATE, 0x0081)           \
    X(WM_NCDESTROY, 0x0082)          \
    X(WM_NCCALCSIZE, 0x0083)         \
    X(WM_NCHITTEST, 0x0084)          \
    X(WM_NCPAINT, 0x0085)            \
    X(WM_NCACTIVATE, 0x0086)         \
    X(WM_GETDLGCODE, 0x0087)         \
    X(WM_NCMOUSEMOVE, 0x00A0)        \
    X(WM_NCLBUTTONDOWN, 0x00A1)      \
    X(WM_NCLBUTTONUP, 0x00A2)        \
    X(WM_NCLBUTTONDBLCLK, 0x00A3)    \
    X(WM_NCRBUTTONDOWN, 0x00A4)      \
    X(WM_NCRBUTTONUP, 0x00A5)        \
    X(WM_NCRBUTTONDBLCLK, 0x00A6)    \
    X(WM_NCMBUTTONDOWN, 0x00A7)      \
    X(WM_NCMBUTTONUP, 0x00A8)        \
    X(WM_NCMBUTTONDBLCLK, 0x00A9)    \
    X(WM_KEYDOWN, 0x0100)            \
    X(WM_KEYUP, 0x0101)              \
    X(WM_CHAR, 0x0102)               \
    X(WM_DEADCHAR, 0x0103)           \
    X(WM_SYSKEYDOWN, 0x0104)         \
    X(WM_SYSKEYUP, 0x0105)           \
    X(WM_SYSCHAR, 0x0106)            \
    X(WM_SYSDEADCHAR, 0x0107)        \
    X(WM_INITDIALOG, 0x0110)         \
    X(WM_COMMAND, 0x0111)            \
    X(WM_SYSCOMMAND, 0x0112)         \
    X(WM_TIMER, 0x0113)              \
    X(WM_HSCROLL, 0x0114)            \
    X(WM_VSCROLL, 0x0115)            \
    X(WM_INITMENU, 0x0116)           \
    X(WM_INITMENUPOPUP, 0x0117)      \
    X(WM_MENUSELECT, 0x011F)         \
    X(WM_MENUCHAR, 0x0120)           \
    X(WM_ENTERIDLE, 0x0121)          \
    X(WM_MOUSEMOVE, 0x0200)          \
    X(WM_LBUTTONDOWN, 0x0201)        \
    X(WM_LBUTTONUP, 0x0202)          \
    X(WM_LBUTTONDBLCLK, 0x0203)      \
    X(WM_RBUTTONDOWN, 0x0204)        \
    X(WM_RBUTTONUP, 0x0205)          \
    X(WM_RBUTTONDBLCLK, 0x0206)      \
    X(WM_MBUTTONDOWN, 0x0207)        \
    X(WM_MBUTTONUP, 0x0208)          \
    X(WM_MBUTTONDBLCLK, 0x0209)      \
    X(WM_PARENTNOTIFY, 0x0210)       \
    X(WM_MDICREATE, 0x0220)          \
    X(WM_MDIDESTROY, 0x0221)         \
    X(WM_MDIACTIVATE, 0x0222)        \
    X(WM_MDIRESTORE, 0x0223)         \
    X(WM_MDINEXT, 0x0224)            \
    X(WM_MDIMAXIMIZE, 0x0225)        \
    X(WM_MDITILE, 0x0226)            \
    X(WM_MDICASCADE, 0x0227)         \
    X(WM_MDIICONARRANGE, 0x0228)     \
    X(WM_MDIGETACTIVE, 0x0229)       \
    X(WM_MDISETMENU, 0x0230)         \
    X(WM_DROPFILES, 0x0233)          \
    X(WM_CUT, 0x0300)                \
    X(WM_COPY, 0x0301)               \
    X(WM_PASTE, 0x0302)              \
    X(WM_CLEAR, 0x0303)              \
    X(WM_UNDO, 0x0304)               \
    X(WM_RENDERFORMAT, 0x0305)       \
    X(WM_RENDERALLFORMATS, 0x0306)   \
    X(WM_DESTROYCLIPBOARD, 0x0307)   \
    X(WM_DRAWCLIPBOARD, 0x0308)      \
    X(WM_PAINTCLIPBOARD, 0x0309)     \
    X(WM_VSCROLLCLIPBOARD, 0x030A)   \
    X(WM_SIZECLIPBOARD, 0x030B)      \
    X(WM_ASKCBFORMATNAME, 0x030C)    \
    X(WM_CHANGECBCHAIN, 0x030D)      \
    X(WM_HSCROLLCLIPBOARD, 0x030E)   \
    X(WM_QUERYNEWPALETTE, 0x030F)    \
    X(WM_PALETTEISCHANGING, 0x0310)  \
    X(WM_PALETTECHANGED, 0x0311)     \
    X(WM_DDE_INITIATE, 0x03E0)       \
    X(WM_DDE_TERMINATE, 0x03E1)      \
    X(WM_DDE_ADVISE, 0x03E2)         \
    X(WM_DDE_UNADVISE, 0x03E3)       \
    X(WM_DDE_ACK, 0x03E4)            \
    X(WM_DDE_DATA, 0x03E5)           \
    X(WM_DDE_REQUEST, 0x03E6)        \
    X(WM_DDE_POKE, 0x03E7)           \
    X(WM_DDE_EXECUTE, 0x03E8)        \
    X(WM_USER, 0x0400)

#define X(name, number) inline constexpr UINT name = number;
FOR_EACH_WINDOW_MESSAGE(X)
#undef X

struct WindowMessageName {
    UINT number;
    std::string_view name;
};
inline constexpr WindowMessageName window_message_names[] = {
#define X(name, number) {number, #name},
    FOR_EACH_WINDOW_MESSAGE(X)
#undef X
};

// Ranges of the queue's input messages (GetMessage filters use them).
inline constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
inline constexpr UINT WM_MOUSELAST = WM_MBUTTONDBLCLK;
inline constexpr UINT WM_DDE_FIRST = WM_DDE_INITIATE;
inline constexpr UINT WM_DDE_LAST = WM_DDE_EXECUTE;

// WM_SIZE wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

// WM_ACTIVATE wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SHOWWINDOW lParam (0 when ShowWindow caused it).
#define SW_PARENTCLOSING 1
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

// WM_CTLCOLOR types (high word of lParam).
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Key and button state in mouse messages' wParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_NCHITTEST results.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTSIZEFIRST HTLEFT
#define HTSIZELAST HTBOTTOMRIGHT

// WM_MOUSEACTIVATE results.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

// WM_SYSCOMMAND codes (the low four bits are the system's own).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150

// WM_HSCROLL and WM_VSCROLL codes.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Scroll bars of SetScrollPos and its kin.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

// The SCROLLBAR control's own messages, through which SetScrollPos,
// GetScrollPos, SetScrollRange and GetScrollRange reach it (SB_CTL):
// SBM_SETPOS (wParam position, lParam redraw; the old position back),
// SBM_GETPOS, SBM_SETRANGE (wParam redraw, lParam MAKELONG(min, max)),
// SBM_GETRANGE (MAKELONG(min, max) back).
#define SBM_SETPOS (WM_USER + 0)
#define SBM_GETPOS (WM_USER + 1)
#define SBM_SETRANGE (WM_USER + 2)
#define SBM_GETRANGE (WM_USER + 3)

// WM_GETDLGCODE results.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Pointers in lParam (see the top of this file). pointer_to_lparam(nullptr)
// is 0; lparam_to_pointer gives nullptr for 0 and for a value that names
// nothing. An alias for a pointer outside global memory stays valid while
// fewer than 65000 other such pointers have been passed since.
LPARAM pointer_to_lparam(const void* pointer);
void* lparam_to_pointer(LPARAM value);
// A buffer that a message fills: how many of the `wanted` bytes at lParam
// may be written. A far pointer into a global block (what a script passes)
// has the bytes up to its block's end, so a message never writes past the
// block, where Windows stopped the writer with a protection fault; an
// alias (a program's own memory, whose size the layer cannot see) has all
// it wants; 0 for a value that names nothing.
DWORD lparam_buffer_room(LPARAM value, DWORD wanted);
// The buffer at lParam when `bytes` bytes may be written there, else nullptr.
void* lparam_to_buffer(LPARAM value, DWORD bytes);
// The text at lParam, read up to its NUL and never past the end of the
// global block a far pointer lies in (a script's block need not hold a
// NUL); empty for a value that names nothing.
std::string lparam_to_text(LPARAM value);
