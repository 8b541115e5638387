// One object printed onto the report engine's printer DC (see
// object_operations.h), by the per-kind drawing of form printing.
//
// The engine's job does not band: while the object prints, the whole page
// is one band that takes graphics and text. The print state of a form job
// that may be spooling meanwhile is kept aside and put back.
#include "shell/object_operations.h"

#include "form_window_words.h"
#include "forms/forms.h"
#include "script/script.h"
#include "shell/form_printing.h"
#include "shell/shell.h"

#include "win/user.h"

namespace {

constexpr WORD PRINTER_DC_ORDINAL = 11;

// The print state that a form job's bands set, kept for the length of a
// scope and set to one band over everything.
class WholePageBand {
public:
    WholePageBand()
    {
        band_rect = RECT{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
        band_takes_graphics = band_takes_text = 1;
        pictures_seen = 0;
    }
    ~WholePageBand()
    {
        band_rect = m_rect;
        band_takes_graphics = m_graphics;
        band_takes_text = m_text;
        pictures_seen = m_pictures;
    }
    WholePageBand(const WholePageBand&) = delete;
    WholePageBand& operator=(const WholePageBand&) = delete;

private:
    RECT m_rect = band_rect;
    WORD m_graphics = band_takes_graphics;
    WORD m_text = band_takes_text;
    WORD m_pictures = pictures_seen;
};

bool has_printed_face(WORD kind)
{
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup: return false;
    default: return true;
    }
}

} // namespace

int print_form_object(HWND form_window, NameOrId name)
{
    FARPROC entry = report_engine_entry(PRINTER_DC_ORDINAL);
    if (!entry) {
        report_not_available(form_window, "The printing of objects");
        return 0;
    }
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    HGLOBAL record = form_window_record(form_window);
    FormObject object{};
    if (LockedBlock<FormRecord> form(record); form && index >= 0 && index < form->object_count)
        object = form_objects(form.get())[index];
    else
        return 0;
    auto printer = static_cast<HDC>(proc_cast<LONG(WINAPI*)()>(entry)());
    if (!printer || !has_printed_face(kind))
        return 0;

    // The current position, in device units, becomes the twips origin.
    DWORD position = GetCurrentPosition(printer);
    POINT origin{static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position))};
    LPtoDP(printer, &origin, 1);
    RECT rect = rect_to_twips(object.rect, screen_dpi_x, screen_dpi_y);
    OffsetRect(&rect, -rect.left, -rect.top);
    POINT right_top{rect.right, 0};

    int saved = SaveDC(printer);
    set_twips_mapping(printer);
    SetViewportOrg(printer, origin.x, origin.y);
    {
        WholePageBand band;
        print_object(printer, GetWindowWord(form_window, GWW_HINSTANCE), record, index, rect);
    }
    LPtoDP(printer, &right_top, 1);
    RestoreDC(printer, saved);
    DPtoLP(printer, &right_top, 1);
    MoveTo(printer, right_top.x, right_top.y);
    return 1;
}
