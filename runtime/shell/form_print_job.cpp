// The print job of a form (see form_printing.h): the printer of WIN.INI, the
// cancel dialog and the abort procedure, and the banding of the one page.
//
// A job once started with STARTDOC ends with ENDDOC only when every escape
// succeeded and the user did not cancel; otherwise with ABORTDOC, so that
// neither a partial page nor an open job is left behind.
#include "shell/form_printing.h"

#include "forms/forms.h"
#include "shell/print_messages.h"
#include "shell/shell_resources.h"

#include "win/dialogs.h"
#include "win/modules.h"
#include "win/printer.h"
#include "win/profile.h"
#include "win/user.h"

#include <cstring>
#include <string>

WORD print_cancelled = 0;
WORD print_failed = 0;
HWND print_dialog = 0;
WORD band_takes_graphics = 1;
WORD band_takes_text = 1;
WORD pattern_rect_escape = 0;
WORD pictures_seen = 0;
RECT band_rect{};

namespace {

// WIN.INI [windows] "device" is read into this many bytes.
constexpr int DEVICE_ENTRY_SIZE = 64;

// Cuts the token that starts at `text` at the first of the delimiters (or
// the end) and returns what follows it; nullptr when the token is empty.
char* cut_token(char* text, const char* delimiters)
{
    size_t length = std::strcspn(text, delimiters);
    if (length == 0)
        return nullptr;
    char* rest = text + length;
    if (*rest) {
        *rest = '\0';
        ++rest;
    }
    return rest;
}

// Converts the band from device units to twips.
void band_to_logical(HDC hdc)
{
    POINT corners[2] = {{band_rect.left, band_rect.top}, {band_rect.right, band_rect.bottom}};
    DPtoLP(hdc, corners, 2);
    SetRect(&band_rect, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void ask_band_info(HDC hdc)
{
    BANDINFOSTRUCT asked{1, 1, {}};
    BANDINFOSTRUCT answer{};
    if (Escape(hdc, BANDINFO, sizeof asked, reinterpret_cast<LPCSTR>(&asked), &answer) > 0) {
        band_takes_graphics = answer.fGraphics ? 1 : 0;
        band_takes_text = answer.fText ? 1 : 0;
    } else {
        band_takes_graphics = band_takes_text = 1;
    }
}

// The bands of the page, each drawn with the form's objects, until the
// empty band that ends the page, a failure or a cancel.
void print_bands(HDC hdc, HINSTANCE instance, HGLOBAL record)
{
    set_twips_mapping(hdc);
    while (!IsRectEmpty(&band_rect) && !print_cancelled) {
        band_to_logical(hdc);
        ask_band_info(hdc);
        draw_form_objects(hdc, instance, record);
        if (Escape(hdc, NEXTBAND, 0, nullptr, &band_rect) < 0) {
            print_failed = 1;
            return;
        }
    }
}

} // namespace

HDC create_default_printer_dc()
{
    char device[DEVICE_ENTRY_SIZE] = "";
    GetProfileString("windows", "device", "", device, sizeof device);
    // The printer's name ends at the first comma; the driver and the port
    // each end at a comma or a blank.
    char* name = device;
    char* driver = std::strchr(device, ',');
    if (!driver || driver == name)
        return 0;
    *driver++ = '\0';
    char* port = cut_token(driver, ", ");
    if (!port || !cut_token(port, ", "))
        return 0;
    return CreateDC(driver, name, port, nullptr);
}

void set_twips_mapping(HDC hdc)
{
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, TWIPS_PER_INCH, TWIPS_PER_INCH);
    SetViewportExt(hdc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY));
    SetWindowOrg(hdc, 0, 0);
    SetViewportOrg(hdc, 0, 0);
}

BOOL CALLBACK PRINTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        print_cancelled = 1;
        EnableWindow(GetParent(dialog), TRUE);
        DestroyWindow(dialog);
        print_dialog = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK ABORTPROC(HDC, int) noexcept
{
    return pump_print_messages(print_dialog, print_cancelled);
}

int print_form(HINSTANCE instance, HWND form_window, HGLOBAL record, const char* document_name)
{
    HDC hdc = create_default_printer_dc();
    if (!hdc)
        return 1;
    std::string name = document_name ? document_name : "";
    print_failed = 0;
    print_cancelled = 0;
    pictures_seen = 0;
    EnableWindow(form_window, FALSE);
    FARPROC dialog_proc = MakeProcInstance(to_farproc(&PRINTDLGPROC), instance);
    print_dialog = CreateDialog(instance, "PRINTDLGBOX", form_window, proc_cast<DLGPROC>(dialog_proc));
    SetDlgItemText(print_dialog, IDC_PRINT_DOCUMENT, name.c_str());
    FARPROC abort_proc = MakeProcInstance(to_farproc(&ABORTPROC), instance);
    Escape(hdc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(proc_cast<PrinterAbortProc>(abort_proc)), nullptr);

    std::string title = "PRINT " + name;
    int16_t asked = DRAWPATTERNRECT;
    pattern_rect_escape = Escape(hdc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr) > 0;
    bool is_started = Escape(hdc, STARTDOC, static_cast<int>(title.size()), title.c_str(), nullptr) > 0;
    if (!is_started || Escape(hdc, NEXTBAND, 0, nullptr, &band_rect) <= 0)
        print_failed = 1;
    else
        print_bands(hdc, instance, record);
    if (is_started && !print_failed && !print_cancelled) {
        if (Escape(hdc, ENDDOC, 0, nullptr, nullptr) <= 0)
            print_failed = 1;
    } else if (is_started) {
        Escape(hdc, ABORTDOC, 0, nullptr, nullptr);
    }

    EnableWindow(form_window, TRUE);
    if (print_dialog)
        DestroyWindow(print_dialog);
    print_dialog = 0;
    FreeProcInstance(dialog_proc);
    FreeProcInstance(abort_proc);
    DeleteDC(hdc);
    return print_failed || print_cancelled ? 1 : 0;
}
