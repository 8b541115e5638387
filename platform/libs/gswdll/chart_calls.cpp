// The chart server's entry points other than opening and closing the
// server: the chart's data, its hidden window, drawing and the clipboard
// (see gswdll.h for what each call means), and the module definition that
// exports all sixteen.
#include "chart_state.h"

#include "win/clipboard.h"
#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/kernel_memory.h"
#include "win/modules.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace gswdll;

namespace {

const char chart_class[] = "GSChartWindow";
HINSTANCE s_instance = 0;

// The calls that set or draw chart data need both the server and a chart open.
bool is_chart_open()
{
    const ChartServer& server = chart_server();
    return server.is_server_open && server.is_chart_open;
}

// The handle is cleared after deletion, so a second call does nothing and GSClipWrite sees that
// there is no drawing.
void drop_drawing(ChartServer& server)
{
    if (server.drawing)
        DeleteObject(server.drawing);
    server.drawing = 0;
}

// Copies `count` doubles out of the block; false when the block is smaller.
bool copy_doubles(HGLOBAL block, size_t count, std::vector<double>* out)
{
    // Dividing the block's size avoids an overflow in count times 8. A block of 80 bytes holds 10
    // doubles, so a count of 11 is refused. Both early returns leave `out` as it was.
    if (count > GlobalSize(block) / sizeof(double))
        return false;
    const void* values = GlobalLock(block);
    if (!values)
        return false;
    out->resize(count);
    if (count)
        std::memcpy(out->data(), values, count * sizeof(double));
    GlobalUnlock(block);
    return true;
}

// Replaces the whole list; a count of 0 empties it. A null entry becomes an empty text, so the
// texts after it keep their positions.
int copy_texts(int count, const LPCSTR* texts, std::vector<std::string>* out)
{
    if (!is_chart_open() || count < 0 || (count > 0 && !texts))
        return GS_FAILED;
    out->clear();
    for (int i = 0; i < count; ++i)
        out->emplace_back(texts[i] ? texts[i] : "");
    return GS_OK;
}

// A null text clears the title, and paint_frame then gives it no room.
int set_title(LPCSTR text, std::string* title)
{
    if (!is_chart_open())
        return GS_FAILED;
    *title = text ? text : "";
    return GS_OK;
}

int screen_part(double fraction, int metric)
{
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * GetSystemMetrics(metric)));
}

// The part of the drawing between the fractions as a new bitmap; 0 when the
// part is empty or no bitmap can be made.
HBITMAP copy_drawing_part(const ChartServer& server, double left, double top, double right, double bottom)
{
    auto at = [](double fraction, LONG extent) {
        return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * extent));
    };
    // Both edges are rounded by the same rule: in a drawing 200 wide, 0.25 to 0.75 gives 50 to
    // 150, a part 100 wide. Edges in reverse order count as empty.
    int x0 = at(left, server.size.cx), y0 = at(top, server.size.cy);
    int x1 = at(right, server.size.cx), y1 = at(bottom, server.size.cy);
    if (x1 <= x0 || y1 <= y0)
        return 0;
    HDC screen = GetDC(0);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP part = CreateCompatibleBitmap(screen, x1 - x0, y1 - y0);
    ReleaseDC(0, screen);
    if (part) {
        // A bitmap can be selected into only one device context at a time. Both are taken out
        // again below, so the drawing can be used next time and the part can go to the clipboard.
        HGDIOBJ old_source = SelectObject(source, server.drawing);
        HGDIOBJ old_target = SelectObject(target, part);
        BitBlt(target, 0, 0, x1 - x0, y1 - y0, source, x0, y0, SRCCOPY);
        SelectObject(source, old_source);
        SelectObject(target, old_target);
    }
    DeleteDC(source);
    DeleteDC(target);
    return part;
}

LRESULT CALLBACK chart_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(window, message, wparam, lparam);
}

} // namespace

namespace gswdll {

// The one state all entry points share, built at the first call.
ChartServer& chart_server()
{
    static ChartServer server;
    return server;
}

} // namespace gswdll

extern "C" {

// Starts with empty data, also when a chart was already open. The window and the last drawing
// belong to the server and stay.
int AGOpen()
{
    ChartServer& server = chart_server();
    if (!server.is_server_open)
        return GS_FAILED;
    server.is_chart_open = true;
    server.data = {};
    return GS_OK;
}

int AGClose()
{
    ChartServer& server = chart_server();
    if (!server.is_chart_open)
        return GS_FAILED;
    server.is_chart_open = false;
    server.data = {};
    return GS_OK;
}

int AGReset()
{
    if (!is_chart_open())
        return GS_FAILED;
    chart_server().data = {};
    return GS_OK;
}

// Takes rows x columns doubles, row by row. The product is formed in size_t, since 50000 by 50000
// would overflow an int.
int AGAmp(int rows, int columns, HGLOBAL values)
{
    if (!is_chart_open() || rows < 1 || columns < 1)
        return GS_FAILED;
    ChartData& data = chart_server().data;
    if (!copy_doubles(values, static_cast<size_t>(rows) * static_cast<size_t>(columns), &data.values))
        return GS_FAILED;
    // An infinity or a NaN has no place on a scale: it would leave every
    // other value of the chart undrawn.
    for (double& value : data.values)
        if (!std::isfinite(value))
            value = 0.0;
    // Set only after the copy succeeded, so that rows x columns keeps matching the number of
    // values, which paint_chart checks. A refused block leaves the earlier data whole.
    data.rows = rows;
    data.columns = columns;
    return GS_OK;
}

int AGLabels(int count, const LPCSTR* texts) { return copy_texts(count, texts, &chart_server().data.labels); }
int AGLegend(int count, const LPCSTR* texts) { return copy_texts(count, texts, &chart_server().data.legend); }

int AGDist(int count, HGLOBAL values)
{
    if (!is_chart_open() || count < 0)
        return GS_FAILED;
    ChartData& data = chart_server().data;
    // One size per value of the block, which holds R x C doubles for R rows.
    size_t available = GlobalSize(values) / sizeof(double);
    // The count is in rows once the columns are known: 3 rows of 2 columns want 6 sizes. A block
    // with only 4 doubles gives 4, and the remaining points are drawn at the default size.
    size_t wanted = data.columns > 0 ? static_cast<size_t>(count) * static_cast<size_t>(data.columns)
                                     : static_cast<size_t>(count);
    return copy_doubles(values, std::min(available, wanted), &data.point_sizes) ? GS_OK : GS_FAILED;
}

int AGTitleG(LPCSTR text) { return set_title(text, &chart_server().data.title); }
int AGTitleX(LPCSTR text) { return set_title(text, &chart_server().data.x_title); }
int AGTitleY(LPCSTR text) { return set_title(text, &chart_server().data.y_title); }

// Needs an open window, whose size the drawing takes, and data from AGAmp. The old drawing is
// dropped only after the new one exists, so a failed call keeps it.
int AGShow(int kind, WORD style, WORD options)
{
    ChartServer& server = chart_server();
    if (!is_chart_open() || !server.window || server.data.rows < 1)
        return GS_FAILED;
    HBITMAP drawing = paint_chart(server.data, server.size, kind, style, options);
    if (!drawing)
        return GS_FAILED;
    drop_drawing(server);
    server.drawing = drawing;
    return GS_OK;
}

// Position and size are fractions of the screen. The unnamed parameters are accepted and not used.
HWND GSOpenWin(double x, double y, double width, double height, double, int, int, LPCSTR)
{
    ChartServer& server = chart_server();
    if (!server.is_server_open)
        return 0;
    SIZE size = {static_cast<int16_t>(screen_part(width, SM_CXSCREEN)), static_cast<int16_t>(screen_part(height, SM_CYSCREEN))};
    if (size.cx < 1 || size.cy < 1)
        return 0;
    // The new window is made before the old one is closed, so a failure here leaves the old window
    // and its drawing in place.
    HWND window = CreateWindow(chart_class, "", WS_POPUP, screen_part(x, SM_CXSCREEN), screen_part(y, SM_CYSCREEN),
                               size.cx, size.cy, 0, 0, s_instance, nullptr);
    if (!window)
        return 0;
    // GSCloseWin clears the window, size and drawing in the shared state, so the new values must
    // be stored after it.
    if (server.window)
        GSCloseWin(server.window);
    server.window = window;
    server.size = size;
    return window;
}

// Accepts only the window GSOpenWin returned last. Null is refused separately, because it would
// equal server.window when none is open.
int GSCloseWin(HWND window)
{
    ChartServer& server = chart_server();
    if (!window || window != server.window)
        return GS_FAILED;
    drop_drawing(server);
    DestroyWindow(window);
    server.window = 0;
    server.size = {};
    return GS_OK;
}

// Works from the last drawing and not from the chart's data, so it also succeeds after AGClose.
int GSClipWrite(double left, double top, double right, double bottom, int format, int mode)
{
    ChartServer& server = chart_server();
    if (!server.is_server_open || !server.drawing || format != GS_CLIP_BITMAP)
        return GS_FAILED;
    HBITMAP part = copy_drawing_part(server, left, top, right, bottom);
    if (!part)
        return GS_FAILED;
    if (!OpenClipboard(server.window)) {
        DeleteObject(part);
        return GS_FAILED;
    }
    if (mode == GS_CLIP_REPLACE)
        EmptyClipboard();
    // Once stored, the bitmap belongs to the clipboard and must not be deleted here; on failure it
    // is still ours.
    bool is_stored = SetClipboardData(CF_BITMAP, part) != 0;
    CloseClipboard();
    if (!is_stored)
        DeleteObject(part);
    return is_stored ? GS_OK : GS_FAILED;
}

} // extern "C"

namespace {

// Keeps the instance and registers the class that GSOpenWin needs; the module's start succeeds
// only if the registration does.
BOOL init_gswdll(HINSTANCE instance) noexcept
{
    s_instance = instance;
    WNDCLASS window_class = {};
    window_class.lpfnWndProc = chart_window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = chart_class;
    return RegisterClass(&window_class) != 0;
}

void exit_gswdll(int) noexcept
{
    ChartServer& server = chart_server();
    // Must come before the reset, which would lose the bitmap's handle.
    drop_drawing(server);
    server = {};
}

const ModuleExport s_exports[] = {
#define X(ordinal, name, result, parameters) ZENDREL_EXPORT(ordinal, name),
    FOR_EACH_GSWDLL_ENTRY(X)
#undef X
};

ZENDREL_MODULE("GSWDLL", s_exports, init_gswdll, exit_gswdll);

} // namespace
