// The class "TBSpreadSheet": its window procedure, the state of each grid
// window, repainting, fonts and the focus notifications to the parent.
#include "grid_state.h"
#include "znldll_classes.h"

#include "win/gdi.h"
#include "win/user.h"

#include <map>
#include <memory>

namespace znldll {

namespace {

// Keeps one GridState for each grid window in a map keyed by the window handle, and routes the
// window's messages to the layout, painting, input and editor functions. The state appears at
// WM_NCCREATE and goes at WM_NCDESTROY; messages outside that span get default handling. Changes
// only invalidate areas, and the drawing itself happens in WM_PAINT. Fonts are made from the
// content when first needed and kept by index until forget_fonts.
std::map<HWND, std::unique_ptr<GridState>>& grids()
{
    static std::map<HWND, std::unique_ptr<GridState>> s_grids;
    return s_grids;
}

// GridState has no destructor that frees its fonts, so they are deleted before the entry is
// erased. Pointers from find_grid dangle afterwards.
void destroy_grid(HWND hwnd)
{
    auto at = grids().find(hwnd);
    if (at == grids().end())
        return;
    forget_fonts(*at->second);
    grids().erase(at);
}

void paint(GridState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    paint_grid(s, dc, ps.rcPaint);
    EndPaint(s.hwnd, &ps);
}

void set_window_font(GridState& s, HFONT font, bool is_redrawn)
{
    s.window_font = font;
    // The measures come from the standard font, which may be this one, so they are dropped before
    // the scroll bars are worked out again.
    forget_measures(s);
    update_scroll_bars(s);
    if (is_redrawn)
        repaint(s);
}

// The focus moving to or from the grid's own editor stays inside the grid.
void focus_gained(GridState& s, HWND from)
{
    if (!s.editor || from != s.editor)
        notify_parent(s, GRID_NOTIFY_SETFOCUS);
    repaint_cell(s, s.current_column, s.current_row);
}

void focus_lost(GridState& s, HWND to)
{
    // The test for an open editor matters when `to` is 0: without it, 0 would equal the absent
    // editor and the parent would miss the notification.
    if (s.editor && to == s.editor)
        return;
    notify_parent(s, GRID_NOTIFY_KILLFOCUS);
    repaint_cell(s, s.current_column, s.current_row);
}

BOOL set_cursor(GridState& s)
{
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(s.hwnd, &at);
    // While a border is being dragged, the sizing cursor stays even when the mouse is no longer
    // over a border.
    if (s.tracking == Tracking::ColumnBorder || column_border_at(s, at.x, at.y)) {
        SetCursor(LoadCursor(0, IDC_SIZEWE));
        return TRUE;
    }
    if (s.tracking == Tracking::RowBorder || row_border_at(s, at.x, at.y)) {
        SetCursor(LoadCursor(0, IDC_SIZENS));
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK grid_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        auto state = std::make_unique<GridState>();
        state->hwnd = hwnd;
        grids()[hwnd] = std::move(state);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    GridState* s = find_grid(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wparam, lparam);
    // The signed casts keep points left of or above the client area negative: 0xFFFB becomes -5,
    // not 65531.
    int16_t x = static_cast<int16_t>(LOWORD(lparam));
    int16_t y = static_cast<int16_t>(HIWORD(lparam));
    switch (message) {
    case WM_CREATE: update_scroll_bars(*s); return 0;
    case WM_DESTROY: s->editor = 0; break; // the editor goes with its parent, its text with it
    // The state is gone after destroy_grid, so this returns at once without touching `s` again.
    case WM_NCDESTROY: destroy_grid(hwnd); return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_PAINT: paint(*s); return 0;
    case WM_ERASEBKGND: return 1; // painting covers the whole client area
    case WM_SIZE: update_scroll_bars(*s); return 0;
    case WM_SETFONT: set_window_font(*s, static_cast<HFONT>(wparam), LOWORD(lparam) != 0); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(s->window_font);
    // Inside a dialog, this keeps the arrows, Tab and Enter coming to the grid instead of moving
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_SETFOCUS: focus_gained(*s, static_cast<HWND>(wparam)); return 0;
    case WM_KILLFOCUS: focus_lost(*s, static_cast<HWND>(wparam)); return 0;
    case WM_LBUTTONDOWN: mouse_down(*s, x, y, false); return 0;
    case WM_LBUTTONDBLCLK: mouse_down(*s, x, y, true); return 0;
    case WM_MOUSEMOVE: mouse_move(*s, x, y); return 0;
    case WM_LBUTTONUP: mouse_up(*s); return 0;
    case WM_SETCURSOR:
        if (set_cursor(*s))
            return TRUE;
        break;
    case WM_KEYDOWN:
        if (key_down(*s, wparam))
            return 0;
        break;
    case WM_CHAR:
        // Control characters such as Tab (9) and Enter (13) lie below the blank and open no
        // editor; column 0 means there is no current cell.
        if (wparam >= ' ' && s->is_editing_allowed && s->current_column > 0)
            begin_edit(*s, static_cast<char>(wparam));
        return 0;
    // The whole wParam is the scroll code, and `x`, the low word of lParam, is the thumb position.
    case WM_VSCROLL: scroll_by(*s, true, static_cast<int>(wparam), x); return 0;
    case WM_HSCROLL: scroll_by(*s, false, static_cast<int>(wparam), x); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

GridState* find_grid(HWND hwnd)
{
    auto at = grids().find(hwnd);
    return at == grids().end() ? nullptr : at->second.get();
}

void repaint(GridState& s)
{
    // A request made while redrawing is off is dropped, not kept for later.
    if (s.is_redrawing)
        InvalidateRect(s.hwnd, nullptr, FALSE);
}

void repaint_cell(GridState& s, int column, int row)
{
    RECT rect;
    if (s.is_redrawing && cell_rect(s, column, row, &rect)) {
        InflateRect(&rect, 1, 1);
        InvalidateRect(s.hwnd, &rect, FALSE);
    }
}

void repaint_range(GridState& s, const CellRange& range)
{
    if (range.column1 == range.column2 && range.row1 == range.row2)
        repaint_cell(s, range.column1, range.row1);
    else
        repaint(s);
}

void notify_parent(GridState& s, int code)
{
    // SendMessage returns only after the parent has handled the notification, so its handler runs
    // in the middle of the focus change.
    if (HWND parent = GetParent(s.hwnd))
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(s.hwnd)),
                    MAKELONG(static_cast<WORD>(s.hwnd), static_cast<WORD>(code)));
}

HFONT cell_font(GridState& s, const GridCell* cell)
{
    // Font numbers count from 1, and 0 means none: a cell with 0 in a grid whose default is 2 uses
    // fonts[1]. A number past the table falls back to the window's font.
    uint16_t number = cell && cell->font ? cell->font : s.content.font;
    if (number == 0 || number > s.content.fonts.size())
        return s.window_font ? s.window_font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (s.font_handles.size() < s.content.fonts.size())
        s.font_handles.resize(s.content.fonts.size(), 0);
    HFONT& handle = s.font_handles[number - 1u];
    // A failed creation leaves the handle 0, so the next call tries again and the system font
    // serves meanwhile.
    if (!handle)
        handle = CreateFontIndirect(&s.content.fonts[number - 1u]);
    return handle ? handle : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT standard_font(GridState& s) { return cell_font(s, nullptr); }

// Handles are cached by index alone, so a replaced entry in content.fonts would go on drawing with
// its old font unless this is called. The window font is the caller's and is left alone.
void forget_fonts(GridState& s)
{
    for (HFONT font : s.font_handles)
        if (font)
            DeleteObject(font);
    s.font_handles.clear();
    forget_measures(s);
}

void forget_measures(GridState& s)
{
    s.digit_width = 0;
    s.text_height = 0;
}

BOOL register_grid_class(HINSTANCE instance)
{
    WNDCLASS wc{};
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = grid_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = GRID_CLASS;
    return RegisterClass(&wc) != 0 && register_grid_editor(instance);
}

} // namespace znldll
