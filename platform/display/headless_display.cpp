// The headless backend: no host windows. Windows live only in their
// surfaces, which screen_capture.cpp can save as PNG; input comes from the
// injection calls of display/headless.h.
#include "display/headless_display.h"

namespace platform {

const char* HeadlessDisplay::name() const { return "headless"; }

void HeadlessDisplay::show_window(HWND, const Rect&, Surface*) {}

void HeadlessDisplay::hide_window(HWND) {}
void HeadlessDisplay::retitle_window(HWND) {}

void HeadlessDisplay::present(HWND, const Rect&) {}

void HeadlessDisplay::set_cursor(const uint32_t*, int, int) {}

void HeadlessDisplay::set_cursor_pos(int, int) {}

bool HeadlessDisplay::has_host_events() const { return false; }

int HeadlessDisplay::host_event_descriptor() const { return -1; }

bool HeadlessDisplay::pump_host_events(int) { return false; }

} // namespace platform
