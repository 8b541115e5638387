// The tools of printed faces (see print_face_tools.h).
#include "shell/print_face_tools.h"

#include "forms/forms.h"

#include "win/user.h"


// Supplies the drawing steps of printed faces, with screen pixel lengths turned into twips.
// SelectedPen and SelectedFont create a GDI object and select it for a scope, and their
// destructors undo both. print_caption combines the parts: caption_font scales the stock font,
// SelectedFont holds it, and print_face_text draws the name.
int print_twips_x(int pixels) { return pixels_to_twips(pixels, screen_dpi_x); }
int print_twips_y(int pixels) { return pixels_to_twips(pixels, screen_dpi_y); }

void print_white_box(HDC hdc, const RECT& rect, FacePen pen)
{
    SelectedPen outline(hdc, pen == FacePen::Black ? PS_SOLID : PS_NULL, RGB(0, 0, 0));
    HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(hdc, old_brush);
}

// Members initialise in declaration order, so m_pen exists before m_old selects it; keep that
// order in the class.
SelectedPen::SelectedPen(HDC hdc, int style, COLORREF colour)
    : m_hdc(hdc), m_pen(CreatePen(style, 0, colour)), m_old(SelectObject(hdc, m_pen))
{
}

SelectedPen::~SelectedPen()
{
    // The old pen goes back first, because a GDI object must not be deleted while a DC holds it.
    SelectObject(m_hdc, m_old);
    DeleteObject(m_pen);
}

void print_line(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
}

SelectedFont::SelectedFont(HDC hdc, const LOGFONT& font)
    : m_hdc(hdc), m_font(CreateFontIndirect(&font)), m_old(SelectObject(hdc, m_font))
{
}

SelectedFont::~SelectedFont()
{
    SelectObject(m_hdc, m_old);
    DeleteObject(m_font);
}

// Measures whatever font the DC holds now, so call it while no other font is selected over this
// one.
int SelectedFont::height() const
{
    TEXTMETRIC metrics{};
    GetTextMetrics(m_hdc, &metrics);
    return metrics.tmHeight;
}

LOGFONT stock_face_font(int height)
{
    LOGFONT font{};
    GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    font.lfHeight = static_cast<int16_t>(height);
    // Width 0 lets the font mapper choose a width that suits the new height.
    font.lfWidth = 0;
    return font;
}

LOGFONT caption_font()
{
    LOGFONT font{};
    GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    return stock_face_font(font.lfHeight * 20);
}

int caption_bar_height() { return print_twips_y(GetSystemMetrics(SM_CYCAPTION) + 1); }

void print_caption(HDC hdc, const RECT& bar, const FormObject& object)
{
    const char* name = heap_text(object.name);
    int mode = SetBkMode(hdc, TRANSPARENT);
    {
        SelectedFont font(hdc, caption_font());
        print_face_text(hdc, name ? name : "", bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SetBkMode(hdc, mode);
}

std::string object_data_text(const FormObject& object) { return object.data ? text_of_handle(object.data) : ""; }

void print_face_text(HDC hdc, const std::string& text, RECT rect, UINT format)
{
    if (!text.empty())
        DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}
