// A form window for tests of form events: a window whose messages go to the
// form window's event handling, holding an in-memory record, with helpers
// to add objects with actions and to read the events it posted to itself.
#pragma once

#include "action_fixture.h"
#include "shell/form_events.h"

#include <utility>
#include <vector>

// (object index, event) of a posted WM_RUN_OBJECT_ACTION.
using PostedEvent = std::pair<int, WORD>;

class FormEventsTest : public ActionTest {
protected:
    // Adds the Main object (a menu item named "Main") with the mask and a
    // SETTITLE action whose argument becomes the window title when it runs.
    int add_main(WORD event_mask, const char* name = "Main")
    {
        return add_action(ObjectKind::MenuItem, name, "SETTITLE", "", "main ran", event_mask);
    }

    // Removes the WM_RUN_OBJECT_ACTION messages waiting for the form window
    // and returns them in posting order; other messages stay queued.
    std::vector<PostedEvent> take_posted_events()
    {
        std::vector<PostedEvent> events;
        MSG msg;
        while (PeekMessage(&msg, m_form, WM_RUN_OBJECT_ACTION, WM_RUN_OBJECT_ACTION, PM_REMOVE))
            events.emplace_back(static_cast<int16_t>(msg.wParam), LOWORD(msg.lParam));
        return events;
    }
};
