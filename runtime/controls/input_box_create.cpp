// The "LINEDIT" class, the creation of a box from its description, the
// input-box font cache and the input-control switch.
//
// The font cache holds at most five (LOGFONT, font) entries; a box whose font
// is neither cached nor cacheable gets font handle 0 and makes its font for
// each use. Boxes never delete cached fonts; free_input_box_fonts does at
// shutdown.
#include "controls/input_box_parts.h"

#include "forms/forms.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"
#include "win/modules.h"

#include <cstring>

namespace {

constexpr int FONT_CACHE_ENTRIES = 5;

// InputBoxFontCache: a global block of FONT_CACHE_ENTRIES of these; an
// entry with handle 0 is free, and the used entries come first.
#pragma pack(push, 1)
struct FontCacheEntry {
    LOGFONT font;
    HFONT handle;
};
struct InputBoxFontCache {
    FontCacheEntry entries[FONT_CACHE_ENTRIES];
};
#pragma pack(pop)
static_assert(sizeof(FontCacheEntry) == 52 && sizeof(InputBoxFontCache) == 260);

HGLOBAL s_font_cache = 0;
bool s_class_registered = false;

bool same_font(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && lstrcmpi(a.lfFaceName, b.lfFaceName) == 0;
}

// The cached font equal to `font`, a new cached one, or 0 when the cache
// is full or cannot be had.
HFONT cached_font(const LOGFONT& font)
{
    if (!s_font_cache)
        s_font_cache = GlobalAlloc(GHND, sizeof(InputBoxFontCache));
    LockedBlock<InputBoxFontCache> cache(s_font_cache);
    if (!cache)
        return 0;
    for (FontCacheEntry& entry : cache->entries) {
        if (!entry.handle) {
            entry.font = font;
            entry.handle = CreateFontIndirect(&font);
            return entry.handle;
        }
        if (same_font(entry.font, font))
            return entry.handle;
    }
    return 0;
}

int screen_pixels_per_inch_y()
{
    HDC screen = GetDC(0);
    int dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    return dpi_y;
}

// The system's fixed-pitch font, its height converted to twips.
LOGFONT password_font()
{
    LOGFONT font{};
    GetObject(GetStockObject(ANSI_FIXED_FONT), sizeof font, &font);
    font.lfHeight = static_cast<int16_t>(pixels_to_twips(font.lfHeight, screen_pixels_per_inch_y()));
    return font;
}

// One eighth of the dialog base height, in twips.
void recompute_inner_margin()
{
    input_box_shared.inner_margin = pixels_to_twips(HIWORD(GetDialogBaseUnits()) / 8, screen_pixels_per_inch_y());
}

void copy_text(char* to, size_t size, const char* from)
{
    std::memset(to, 0, size);
    std::strncpy(to, from, size - 1);
}

void fill_state(InputBoxState& s, HWND form_window, const InputBoxDescription& d)
{
    s.owner = form_window;
    s.font = d.font;
    s.options = d.options;
    s.background_color = d.background_color;
    s.text_color = d.text_color;
    s.input_type = d.input_type;
    s.input_control_on = 1;
    s.max_length = d.max_length && d.max_length <= INPUT_TEXT_LIMIT ? d.max_length : INPUT_TEXT_LIMIT;
    // The date layout knows its three groups of two and nothing more.
    if (input_kind(s) == InputKind::Date)
        s.max_length = DATE_LENGTH;
    s.decimals = d.decimals < s.max_length ? d.decimals : static_cast<WORD>(s.max_length - 1);
    s.fill_character = d.fill_character;
    s.procedure_kind = d.procedure_kind;
    copy_text(s.procedure_text, sizeof s.procedure_text, d.procedure_text);
    copy_text(s.help_text, sizeof s.help_text, d.help_text);
    char template_text[edit_templates::TEMPLATE_TEXT_LIMIT + 1];
    copy_text(template_text, sizeof template_text, d.template_text);
    if (input_kind(s) == InputKind::Template)
        build_template_pairs(s, template_text);
}

} // namespace

BOOL register_input_box_class()
{
    if (s_class_registered)
        return TRUE;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MYEDITWNDPROC;
    wc.cbWndExtra = INPUT_BOX_EXTRA_BYTES;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "LINEDIT";
    s_class_registered = RegisterClass(&wc) != 0;
    return s_class_registered ? TRUE : FALSE;
}

HGLOBAL input_box_state_handle(HWND box)
{
    char name[16];
    if (!IsWindow(box) || !GetClassName(box, name, sizeof name) || lstrcmpi(name, "LINEDIT") != 0)
        return 0;
    return GetWindowWord(box, INPUT_BOX_WORD_STATE);
}

HWND create_input_box(HWND form_window, const InputBoxDescription& d)
{
    if (!register_input_box_class())
        return 0;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | ((d.options & INPUT_OPTION_BORDER) ? WS_BORDER : 0);
    HWND box = CreateWindow("LINEDIT", nullptr, style, d.left, d.top, d.right - d.left, d.bottom - d.top,
                            form_window, d.id, GetWindowWord(form_window, GWW_HINSTANCE), nullptr);
    if (!box)
        return 0;
    HDC dc = GetDC(box);
    if (!dc) {
        DestroyWindow(box);
        return 0;
    }
    ReleaseDC(box, dc);
    HGLOBAL handle = GlobalAlloc(GHND, sizeof(InputBoxState));
    {
        LockedBlock<InputBoxState> state(handle);
        if (!state) {
            DestroyWindow(box);
            return 0;
        }
        InputBoxState& s = *state;
        fill_state(s, form_window, d);
        if (is_password_box(s) && !input_box_shared.password_echo[0])
            std::memset(input_box_shared.password_echo, s.fill_character, INPUT_TEXT_LIMIT);
        initial_text(s);
        if (is_password_box(s))
            s.font = password_font();
        s.font_handle = cached_font(s.font);
        recompute_inner_margin();
    }
    SetWindowWord(box, INPUT_BOX_WORD_STATE, handle);
    if (d.visible)
        ShowWindow(box, SW_SHOWNORMAL);
    if (d.input_type & INPUT_DISABLED)
        EnableWindow(box, FALSE);
    return box;
}

void free_input_box_fonts()
{
    {
        LockedBlock<InputBoxFontCache> cache(s_font_cache);
        for (int i = 0; cache && i < FONT_CACHE_ENTRIES; ++i)
            if (cache->entries[i].handle)
                DeleteObject(cache->entries[i].handle);
    }
    if (s_font_cache)
        GlobalFree(s_font_cache);
    s_font_cache = 0;
}

BOOL is_input_control_on(HWND box)
{
    LockedBlock<InputBoxState> state(input_box_state_handle(box));
    return state && state.size() >= sizeof(InputBoxState) ? state->input_control_on : FALSE;
}

BOOL set_input_control(HWND box, BOOL on)
{
    LockedBlock<InputBoxState> state(input_box_state_handle(box));
    if (!state || state.size() < sizeof(InputBoxState))
        return FALSE;
    InputBoxState& s = *state;
    BOOL previous = s.input_control_on;
    s.input_control_on = on ? 1 : 0;
    if (!on)
        return previous;
    if (s.length > s.max_length)
        set_text(s, s.text, s.max_length);
    relayout_text(s, 0);
    s.first_visible = 0;
    s.selection_active = 0;
    if (GetFocus() == box)
        place_caret(box, s);
    InvalidateRect(box, nullptr, TRUE);
    return previous;
}
