// The print job of a text file (see text_file_printing.h): the printer of
// WIN.INI, the dialog and the abort procedure, and the pages.
//
// A page carries lines per page - 1 lines, from one line below the top of
// the printable area; a line that starts with a form feed ends the page
// instead of printing. A job once started ends with ENDDOC when every page
// went out whole, else with ABORTDOC, so that no job is left open.
#include "shell/text_file_printing.h"

#include "script/script.h"
#include "shell/print_messages.h"
#include "shell/shell.h"
#include "shell/shell_resources.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/modules.h"
#include "win/printer.h"
#include "win/profile.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>

char text_print_file[TEXT_PRINT_NAME_SIZE] = "";
OFSTRUCT text_print_ofstruct{};
HGLOBAL text_print_buffer = 0;
WORD text_print_cancelled = 0;
HWND text_print_dialog = 0;

namespace {

// WIN.INI [windows] "Device" is read into this many bytes.
constexpr int DEVICE_ENTRY_SIZE = 80;
constexpr char FORM_FEED = '\x0C';
// Strings: "Not enough memory", "Unable to start print job".
constexpr UINT MESSAGE_NOT_ENOUGH_MEMORY = 518;
constexpr UINT MESSAGE_CANNOT_START_JOB = 520;

struct PageLayout {
    int line_height;
    int page_width;
    int page_height;
    int lines_per_page;
};

// The lines of the printer's default font. A line is at least one unit
// high, and a page holds at least one printed line.
PageLayout page_layout(HDC hdc)
{
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    PageLayout layout;
    layout.line_height = std::max(1, metrics.tmHeight + metrics.tmExternalLeading);
    layout.page_width = GetDeviceCaps(hdc, HORZRES);
    layout.page_height = GetDeviceCaps(hdc, VERTRES);
    layout.lines_per_page = std::max(2, layout.page_height / layout.line_height - 1);
    return layout;
}

// Prints the file's lines; false when a page could not be ended (the
// spooler failed, or the user cancelled in its abort procedure).
bool print_lines(HWND window, HDC hdc, const PageLayout& layout)
{
    char line[TEXT_PRINT_LINE_LENGTH + 1];
    int counter = 1; // the line at 0, at the very top, stays empty
    for (int length; (length = read_print_line(window, line)) >= 0;) {
        bool ends_page = length > 0 && line[0] == FORM_FEED;
        if (!ends_page) {
            RECT rect;
            SetRect(&rect, 0, counter * layout.line_height, layout.page_width, layout.page_height);
            DrawText(hdc, line, length, &rect, DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS);
            ends_page = ++counter >= layout.lines_per_page;
        }
        if (ends_page) {
            counter = 1;
            if (Escape(hdc, NEWFRAME, 0, nullptr, nullptr) < 0)
                return false;
        }
        if (text_print_cancelled)
            return false;
    }
    return true;
}

void release_job(HDC hdc, FARPROC dialog_proc, FARPROC abort_proc)
{
    FreeProcInstance(dialog_proc);
    FreeProcInstance(abort_proc);
    DeleteDC(hdc);
}

} // namespace

HDC create_text_printer_dc()
{
    char device[DEVICE_ENTRY_SIZE] = "";
    GetProfileString("windows", "Device", "", device, sizeof device);
    if (!device[0])
        return 0;
    // The printer's name, the driver and the port, separated by commas.
    char* fields[3] = {device, nullptr, nullptr};
    int field = 0;
    for (char* c = device; *c && field < 2;) {
        if (*c != ',') {
            c = AnsiNext(c);
            continue;
        }
        *c++ = '\0';
        while (*c == ' ')
            ++c;
        fields[++field] = c;
    }
    if (field < 2)
        return 0;
    return CreateDC(fields[1], fields[0], fields[2], nullptr);
}

BOOL CALLBACK ABORTDLG1(HWND dialog, UINT message, WPARAM, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        SetDlgItemText(dialog, IDC_PRINT_FILE_NAME, text_print_file);
        return FALSE; // the focus is set
    case WM_COMMAND: text_print_cancelled = 1; return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK ABORTPROC1(HDC, int) noexcept
{
    return pump_print_messages(text_print_dialog, text_print_cancelled);
}

int print_text_file(HWND window, const char* name)
{
    reset_text_print_reader();
    // A name longer than a path holds is not cut: what is left of it could
    // name another file.
    if (!name || std::strlen(name) >= sizeof text_print_file)
        return 0;
    std::strcpy(text_print_file, name);
    if (OpenFile(text_print_file, &text_print_ofstruct, OF_EXIST) == HFILE_ERROR)
        return 0;
    HDC hdc = create_text_printer_dc();
    if (!hdc)
        return 0;
    HINSTANCE instance =
        window ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : GetModuleHandle(nullptr);
    FARPROC dialog_proc = MakeProcInstance(to_farproc(&ABORTDLG1), instance);
    FARPROC abort_proc = MakeProcInstance(to_farproc(&ABORTPROC1), instance);
    Escape(hdc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(proc_cast<PrinterAbortProc>(abort_proc)), nullptr);

    if (Escape(hdc, STARTDOC, static_cast<int>(std::strlen(text_print_file)), text_print_file, nullptr) <= 0) {
        message_box_by_id(window, MESSAGE_CANNOT_START_JOB);
        release_job(hdc, dialog_proc, abort_proc);
        return 0;
    }
    text_print_buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TEXT_PRINT_CHUNK + 1);
    if (!text_print_buffer) {
        message_box_by_id(window, MESSAGE_NOT_ENOUGH_MEMORY);
        Escape(hdc, ABORTDOC, 0, nullptr, nullptr);
        release_job(hdc, dialog_proc, abort_proc);
        return 0;
    }
    text_print_cancelled = 0;
    text_print_dialog = CreateDialog(instance, "ABORTDLG1", window, proc_cast<DLGPROC>(dialog_proc));

    bool is_whole = print_lines(window, hdc, page_layout(hdc)) &&
                    Escape(hdc, NEWFRAME, 0, nullptr, nullptr) >= 0 && !text_print_cancelled;
    if (is_whole)
        is_whole = Escape(hdc, ENDDOC, 0, nullptr, nullptr) > 0;
    else
        Escape(hdc, ABORTDOC, 0, nullptr, nullptr);

    if (text_print_dialog)
        DestroyWindow(text_print_dialog);
    text_print_dialog = 0;
    release_job(hdc, dialog_proc, abort_proc);
    GlobalFree(text_print_buffer);
    text_print_buffer = 0;
    return is_whole && !text_print_read_failed ? 1 : 0;
}
