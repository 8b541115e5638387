// Printing the source. Each page holds VERTRES / line height - 1 lines and
// leaves its first line blank; between pages the abort procedure runs the
// program's messages, so the box's Cancel is seen.
#include "print_source.h"

#include "compiler_strings.h"
#include "compiler_text.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "source_names.h"

#include <cstring>
#include <string>

namespace {

constexpr int device_setting_size = 81;
constexpr char document_name[] = "Vornic text";
// A printed line holds at most this many characters of a source line.
constexpr int printed_line_size = 128;
constexpr UINT line_format = DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS;

bool s_is_cancelled = false;
HWND s_abort_box = 0;

// The next part of a "device,driver,port" setting, blanks after a comma
// skipped; empty when there is none.
std::string next_part(const char*& p)
{
    while (*p == ' ')
        ++p;
    const char* comma = std::strchr(p, ',');
    std::string part = comma ? std::string(p, static_cast<size_t>(comma - p)) : std::string(p);
    p = comma ? comma + 1 : p + std::strlen(p);
    return part;
}

// Prints the lines; false when the printer failed or the user cancelled.
bool print_lines(HDC printer)
{
    TEXTMETRIC metrics{};
    GetTextMetrics(printer, &metrics);
    int line_height = metrics.tmHeight + metrics.tmExternalLeading;
    if (line_height <= 0)
        return false;
    int page_width = GetDeviceCaps(printer, HORZRES), page_height = GetDeviceCaps(printer, VERTRES);
    int lines_per_page = page_height / line_height - 1;
    int counter = 1;
    int count = static_cast<int>(SendMessage(g_editor.source, EM_GETLINECOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        char text[printed_line_size + 1];
        WORD size = printed_line_size;
        std::memcpy(text, &size, sizeof size);
        int length = static_cast<int>(SendMessage(g_editor.source, EM_GETLINE, static_cast<WPARAM>(line),
                                                  pointer_to_lparam(text)));
        RECT area{0, static_cast<int16_t>(counter * line_height), static_cast<int16_t>(page_width),
                  static_cast<int16_t>(page_height)};
        DrawText(printer, text, length, &area, line_format);
        if (++counter >= lines_per_page) {
            counter = 1;
            if (Escape(printer, NEWFRAME, 0, nullptr, nullptr) < 0 || s_is_cancelled)
                return false;
        }
    }
    // The last page goes out when it holds a line.
    return counter == 1 || (Escape(printer, NEWFRAME, 0, nullptr, nullptr) >= 0 && !s_is_cancelled);
}

} // namespace

HDC create_default_printer_dc()
{
    char setting[device_setting_size] = "";
    GetProfileString("windows", "device", "", setting, sizeof setting);
    const char* p = setting;
    std::string device = next_part(p), driver = next_part(p), port = next_part(p);
    if (device.empty() || driver.empty() || port.empty())
        return 0;
    return CreateDC(driver.c_str(), device.c_str(), port.c_str(), nullptr);
}

void print_source(HWND frame)
{
    HDC printer = create_default_printer_dc();
    if (!printer) {
        editor_message(CompilerString::CannotPrint, MB_ICONEXCLAMATION, {text_argument(g_editor.current_name)});
        return;
    }
    Escape(printer, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(static_cast<PrinterAbortProc>(ABORTPROC)), nullptr);
    if (Escape(printer, STARTDOC, static_cast<int>(std::strlen(document_name)), document_name, nullptr) <= 0) {
        editor_message(CompilerString::CannotStartPrintJob, MB_ICONEXCLAMATION);
        DeleteDC(printer);
        return;
    }
    s_is_cancelled = false;
    s_abort_box = CreateDialog(g_editor.instance, "AbortDlg", frame, ABORTDLG);
    EnableWindow(frame, FALSE);
    EnableWindow(g_editor.source, FALSE);
    bool is_printed = print_lines(printer);
    // A job that did not end well leaves no document behind.
    Escape(printer, is_printed ? ENDDOC : ABORTDOC, 0, nullptr, nullptr);
    EnableWindow(frame, TRUE);
    EnableWindow(g_editor.source, TRUE);
    if (s_abort_box)
        DestroyWindow(s_abort_box);
    s_abort_box = 0;
    DeleteDC(printer);
}

BOOL CALLBACK ABORTDLG(HWND dialog, UINT message, WPARAM, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, IDC_PRINT_FILE, file_part(g_editor.current_name));
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        return FALSE;
    case WM_COMMAND: s_is_cancelled = true; return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK ABORTPROC(HDC, int) noexcept
{
    MSG message;
    while (!s_is_cancelled && PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        if (s_abort_box && IsDialogMessage(s_abort_box, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return !s_is_cancelled;
}
