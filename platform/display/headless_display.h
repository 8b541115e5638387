// The headless display backend (see display/display.h).
#pragma once

#include "display/display.h"

namespace platform {

// The fallback when no host display opens: drawing calls do nothing, and pump_host_events returns
// false at once, without waiting out timeout_ms. bring_to_front and the icon title calls keep the
// base class's empty bodies.
class HeadlessDisplay final : public DisplayBackend {
public:
    const char* name() const override;
    void show_window(HWND hwnd, const Rect& screen_rect, Surface* surface) override;
    void hide_window(HWND hwnd) override;
    void retitle_window(HWND hwnd) override;
    void present(HWND hwnd, const Rect& dirty) override;
    void set_cursor(const uint32_t* pixels, int hot_x, int hot_y) override;
    void set_cursor_pos(int x, int y) override;
    bool has_host_events() const override;
    int host_event_descriptor() const override;
    bool pump_host_events(int timeout_ms) override;
};

} // namespace platform
