// USER: window classes, windows, the message queue, timers, input, focus,
// painting, system metrics and colours.
//
// Sizes and values are those of Windows 3.x. Structures that programs keep in
// byte-layout records or pass to scripts (MSG, PAINTSTRUCT, WINDOWPOS,
// MINMAXINFO) are packed to their Win16 sizes; the others hold native
// pointers. Window procedures are native function pointers; where the API
// hands one out as a 32-bit number (GWL_WNDPROC, GCL_WNDPROC) the layer gives
// a number that wndproc_from_long turns back into the procedure.
#pragma once

#include "win/messages.h"
#include "win/types.h"

// EnumWindows and EnumChildWindows call this once per window and hand over their own lparam
// unchanged. A nonzero result goes on to the next window and FALSE ends the walk, so a search
// returns FALSE once it has its match.
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);

#pragma pack(push, 1)
// The packing matters here: lParam sits at offset 6, straight after three 16-bit fields. With
// natural alignment it would move to 8 and the record would grow from 18 to 20 bytes.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
// The flags are int16_t because BOOL is a native int in this layer. Three BOOL fields would add 6
// bytes and break the 32-byte image (2 + 2 + 8 + 2 + 2 + 16).
struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero when the background has not been erased yet, which leaves the erasing to the code
    // that paints.
    int16_t fErase;
    RECT rcPaint;
    int16_t fRestore;
    int16_t fIncUpdate;
    BYTE rgbReserved[16];
};
// Seven 16-bit fields make the 14 bytes. SetWindowPos takes its coordinates as native ints, so
// values stored here must fit in 16 bits.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    UINT flags;
};
// Five POINTs of 4 bytes make 20. The track sizes limit what the user can drag the border to,
// while ptMaxSize and ptMaxPosition place the maximized window.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
#pragma pack(pop)
static_assert(sizeof(MSG) == 18 && sizeof(PAINTSTRUCT) == 32);
static_assert(sizeof(WINDOWPOS) == 14 && sizeof(MINMAXINFO) == 20);
typedef MSG* LPMSG;
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// This lies outside the packed group and holds native pointers, so its size and offsets depend on
// the host. Do not copy it into a byte-layout record.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Extra bytes kept for every window of the class, reached by GetWindowWord and GetWindowLong
    // at offsets from 0 up. With 4 bytes there is room for one LONG at 0, or for two WORDs at 0
    // and 2.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // Either a brush handle or a system colour index plus one, as in COLOR_WINDOW + 1 = 6. The
    // added one keeps COLOR_SCROLLBAR, which is 0, apart from 0 for no brush.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

// The size and position fields run cy, cx, y, x, the reverse of CreateWindow's arguments. Fill
// them by name, since all four are ints and the compiler cannot notice a swap.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    // Signed, although CreateWindow takes a DWORD: a style with WS_POPUP reads as negative here.
    // Test bits with a mask, not by comparing sizes.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
// Without this style the second press of a double click arrives as an ordinary button-down
// message.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// Window styles.
#define WS_OVERLAPPED 0x00000000L
// Where long has 64 bits this constant is positive, while a LONG style with the same bit is
// negative and sign-extends. Mask the style, or cast it to DWORD, before comparing for equality.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. A nonzero result of style & WS_CAPTION may mean just a
// border, so compare the masked value with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The box meaning belongs to
// windows with a caption and the other one to controls in a dialog, so the bit alone does not tell
// which is meant.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
// Comes to 0x00CF0000. WS_OVERLAPPED adds nothing because it is 0, so no mask can test for an
// overlapped window; it is one with neither WS_POPUP nor WS_CHILD.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

// CreateWindow's position and size when the system chooses them.
#define CW_USEDEFAULT (static_cast<int>(static_cast<int16_t>(0x8000)))

// Window words and class words.
#define GWL_WNDPROC (-4)
// Negative indexes name the system's own fields, and offsets from 0 up reach the class's extra
// bytes. The prefix gives the width: GWW_ goes with the Word calls and GWL_ with the Long calls.
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// These fields belong to the class, so a change made through one window's handle affects the other
// windows of that class too.
#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// SetWindowPos flags and z-order places.
#define SWP_NOSIZE 0x0001
// The SWP_NO flags say which arguments to ignore. To move a window and keep its size and z-order,
// pass SWP_NOSIZE | SWP_NOZORDER, which is 0x0005.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Makes the frame be worked out again even when the size stays the same, which is needed after
// SetWindowLong changes border or caption styles.
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define HWND_TOP (static_cast<HWND>(0))
#define HWND_BOTTOM (static_cast<HWND>(1))
// HWND is an unsigned 16-bit type, so -1 becomes 0xFFFF, the same number as HWND_BROADCAST. The
// function that receives it decides the meaning: a z-order place for SetWindowPos, all top-level
// windows for SendMessage and PostMessage.
#define HWND_TOPMOST (static_cast<HWND>(-1))
#define HWND_NOTOPMOST (static_cast<HWND>(-2))
#define HWND_BROADCAST (static_cast<HWND>(0xFFFF))

// PeekMessage flags.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// GetSystemMetrics indexes.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_RESERVED1 24
#define SM_RESERVED2 25
#define SM_RESERVED3 26
#define SM_RESERVED4 27
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
// A count, not a metric: the indexes run from 0 to 42.
#define SM_CMETRICS 43

// GetSysColor indexes.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
// The last index, not a count. A table of all the colours needs COLOR_ENDCOLORS + 1 = 21 entries,
// unlike SM_CMETRICS, which is already the count.
#define COLOR_ENDCOLORS COLOR_BTNHIGHLIGHT

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// The keypad digits are consecutive, so digit n is VK_NUMPAD0 + n. The main digit and letter keys
// have no names here; their codes are the ASCII values of '0' to '9' and 'A' to 'Z'.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function keys are consecutive: key n is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

// Classes.
ATOM WINAPI RegisterClass(const WNDCLASS* wc);
BOOL WINAPI UnregisterClass(LPCSTR class_name, HINSTANCE instance);
BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR class_name, LPWNDCLASS wc);
int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int buffer_size);
WORD WINAPI GetClassWord(HWND hwnd, int index);
WORD WINAPI SetClassWord(HWND hwnd, int index, WORD value);
LONG WINAPI GetClassLong(HWND hwnd, int index);
LONG WINAPI SetClassLong(HWND hwnd, int index, LONG value);

// Window procedures as 32-bit numbers: each procedure gets one stable
// nonzero number. wndproc_from_long gives nullptr for a number that names no
// procedure.
LONG wndproc_to_long(WNDPROC proc);
// Subclassing needs both directions. Pass wndproc_to_long(new procedure) to SetWindowLong with
// GWL_WNDPROC, turn the number it returns back into a procedure here, and give that to
// CallWindowProc for messages the new procedure does not handle. Casting the number to a pointer
// would not work.
WNDPROC wndproc_from_long(LONG value);

// Windows.
HWND WINAPI CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// With WS_CHILD in the style, the menu argument carries the child's id instead of a menu handle;
// GetDlgCtrlID reads it back.
HWND WINAPI CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                           int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                           LPVOID param);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsChild(HWND parent, HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
BOOL WINAPI IsIconic(HWND hwnd);
BOOL WINAPI IsZoomed(HWND hwnd);
HWND WINAPI GetParent(HWND hwnd);
HWND WINAPI SetParent(HWND child, HWND new_parent);
HWND WINAPI GetWindow(HWND hwnd, UINT relation);
HWND WINAPI GetDesktopWindow();
int WINAPI GetDlgCtrlID(HWND hwnd);
HWND WINAPI FindWindow(LPCSTR class_name, LPCSTR window_name);
BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lparam);
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam);

// Tasks: one to each program of the desktop. GetWindowTask gives the task
// of the program that has the window, this program's or another's, and 0
// for a number that names no window.
HTASK WINAPI GetCurrentTask();
HTASK WINAPI GetWindowTask(HWND hwnd);

WORD WINAPI GetWindowWord(HWND hwnd, int index);
WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value);
// A result of 0 can be a stored zero as well as a failure, so it does not prove that the handle or
// index was bad.
LONG WINAPI GetWindowLong(HWND hwnd, int index);
LONG WINAPI SetWindowLong(HWND hwnd, int index, LONG value);
void WINAPI SetWindowText(HWND hwnd, LPCSTR text);
// The buffer size counts the final NUL, but GetWindowTextLength does not. A title of 5 characters
// needs a size of 6.
int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int buffer_size);
int WINAPI GetWindowTextLength(HWND hwnd);

// Position, size and z-order.
BOOL WINAPI ShowWindow(HWND hwnd, int command);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
void WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
void WINAPI BringWindowToTop(HWND hwnd);
BOOL WINAPI OpenIcon(HWND hwnd);
void WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
void WINAPI GetClientRect(HWND hwnd, LPRECT rect);
void WINAPI ClientToScreen(HWND hwnd, LPPOINT point);
void WINAPI ScreenToClient(HWND hwnd, LPPOINT point);
HWND WINAPI WindowFromPoint(POINT point);
// Takes the point in the parent's client coordinates, whereas WindowFromPoint takes screen
// coordinates. Convert with ScreenToClient when going from one to the other.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point);
// Turns a wanted client rectangle into the window rectangle around it. Starting from 0, 0 the left
// and top can come out negative, so take the window's size as right - left and bottom - top.
void WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL has_menu);
void WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL has_menu, DWORD ex_style);

// Messages.
LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Returns before the message is handled, so whatever lparam refers to must still exist when the
// receiver gets to it. SendMessage waits for the result instead.
BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void WINAPI PostQuitMessage(int exit_code);
// Gives 0 when it takes the quit message that PostQuitMessage asked for, which is what ends a
// message loop. Passing 0 for both first and last turns the message filter off.
BOOL WINAPI GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL WINAPI PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags);
void WINAPI WaitMessage();
// Call this before DispatchMessage: it leaves msg as it is and posts a separate character message
// for a key press, which a later GetMessage picks up.
BOOL WINAPI TranslateMessage(const MSG* msg);
LONG WINAPI DispatchMessage(const MSG* msg);
LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
BOOL WINAPI InSendMessage();
void WINAPI ReplyMessage(LRESULT result);
BOOL WINAPI SetMessageQueue(int size);
// Packs x in the low word and y in the high word. Unpack it with MAKEPOINT, which keeps the sign;
// LOWORD alone would turn an x of -1 into 65535.
DWORD WINAPI GetMessagePos();
LONG WINAPI GetMessageTime();

// Timers.
UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc);
// Takes the same window and id that were given to SetTimer. For a timer set without a window, the
// id is the one SetTimer returned.
BOOL WINAPI KillTimer(HWND hwnd, UINT id);

// System metrics and colours.
int WINAPI GetSystemMetrics(int index);
COLORREF WINAPI GetSysColor(int index);
// The two arrays run in parallel: colors[i] is the new value for the index in indexes[i], and both
// need count entries.
void WINAPI SetSysColors(int count, const int* indexes, const COLORREF* colors);

// Focus, activation and capture.
HWND WINAPI SetFocus(HWND hwnd);
HWND WINAPI GetFocus();
HWND WINAPI SetActiveWindow(HWND hwnd);
HWND WINAPI GetActiveWindow();
HWND WINAPI SetCapture(HWND hwnd);
void WINAPI ReleaseCapture();
HWND WINAPI GetCapture();

// Keyboard and mouse state. GetKeyState follows the messages taken so far
// (negative while the key is down, bit 0 its toggle); GetAsyncKeyState the
// input as it arrives.
int WINAPI GetKeyState(int virtual_key);
int WINAPI GetAsyncKeyState(int virtual_key);
void WINAPI GetCursorPos(LPPOINT point);
void WINAPI SetCursorPos(int x, int y);

// Painting.
BOOL WINAPI InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND hwnd, LPCRECT rect);
// Ask before BeginPaint, which empties the update region; afterwards the rectangle comes back
// empty.
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends the paint message straight to the window procedure, ahead of what waits in the queue, and
// does so only when the update region is not empty.
void WINAPI UpdateWindow(HWND hwnd);
BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region);
HDC WINAPI GetDC(HWND hwnd);
HDC WINAPI GetWindowDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC hdc);
// Pair with EndPaint, and use both only while handling a paint message. BeginPaint validates the
// update region; a handler that skips it without validating otherwise keeps getting paint
// messages.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll_rect, const RECT* clip_rect);

// Scroll bars of windows (SB_VERT, SB_HORZ) and SCROLLBAR controls (SB_CTL).
int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int WINAPI GetScrollPos(HWND hwnd, int bar);
void WINAPI SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
// Writes through native int pointers, so the address of an int16_t field in a packed record will
// not do. Read into ints and narrow them afterwards.
void WINAPI GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
void WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show);

// The caret.
void WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void WINAPI DestroyCaret();
void WINAPI ShowCaret(HWND hwnd);
// Hiding adds up: two calls of HideCaret need two of ShowCaret before the caret is seen again.
void WINAPI HideCaret(HWND hwnd);
void WINAPI SetCaretPos(int x, int y);
void WINAPI GetCaretPos(LPPOINT point);
void WINAPI SetCaretBlinkTime(UINT ms);
UINT WINAPI GetCaretBlinkTime();
// The longest time between the presses of a double click, in milliseconds.
UINT WINAPI GetDoubleClickTime();

// Cursors and icons. The system's own are loaded with instance 0.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
// Has the same number as IDC_ARROW, 32512. Nothing in the value tells an icon from a cursor, so
// the choice of LoadIcon or LoadCursor decides which is looked up.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name);
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor();
// Moves a display counter up or down instead of setting a state, and the cursor shows while the
// counter is 0 or more. Balance each hide with one show.
int WINAPI ShowCursor(BOOL show);
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon);
// Frees an icon that ExtractIcon made; FALSE, and the icon stays, for one
// that LoadIcon gave (it belongs to its module) and for any other handle.
BOOL WINAPI DestroyIcon(HICON icon);
