/*
 * Reads and writes integer settings in WIN.INI under one section name and applies the font and tab
 * stops to the edit controls. The font flag set here is shared state: the visible line count
 * measures with it, so the font setting has to be applied before lines are counted.
 */
#include "editor_settings.h"

#include "compiler_strings.h"
#include "editor_state.h"

#include <cstdio>

namespace {

constexpr char fixed_font_key[] = "FixedFont";
constexpr char tab_stops_key[] = "TabStops";
// EM_SETTABSTOPS counts in dialog units, four to an average character.
constexpr int dialog_units_per_character = 4;

} // namespace

const char* application_name()
{
    static char s_name[256];
    load_string_resource(s_name, CompilerString::CodewellName);
    return s_name;
}

int codewell_setting(const char* key, int fallback)
{
    // The narrowing restores the sign: a stored -1 arrives as 65535 and becomes -1 again.
    return static_cast<int16_t>(GetProfileInt(application_name(), key, fallback));
}

void write_codewell_setting(const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WriteProfileString(application_name(), key, text);
}

void apply_fixed_font_setting()
{
    g_editor.is_fixed_font = codewell_setting(fixed_font_key) != 0;
    // A zero font handle makes a control draw in the system font, which is why visible_line_count
    // falls back to SYSTEM_FONT.
    WPARAM font = g_editor.is_fixed_font ? static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)) : 0;
    for (HWND control : {g_editor.source, g_editor.status, g_editor.margin})
        if (control)
            SendMessage(control, WM_SETFONT, font, TRUE);
}

void apply_tab_stops_setting()
{
    // A setting of 8 gives 32 dialog units; 0 leaves the control's tab stops alone.
    auto stop = static_cast<int16_t>(dialog_units_per_character * codewell_setting(tab_stops_key));
    if (stop != 0 && g_editor.source) {
        int16_t stops[1] = {stop};
        SendMessage(g_editor.source, EM_SETTABSTOPS, 1, pointer_to_lparam(stops));
    }
}

int visible_line_count(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, GetStockObject(g_editor.is_fixed_font ? SYSTEM_FIXED_FONT : SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    int line_height = metrics.tmHeight + metrics.tmExternalLeading;
    // Division drops a partly visible line: 100 pixels at 16 per line give 6.
    return line_height > 0 ? (client.bottom - client.top) / line_height : 0;
}
