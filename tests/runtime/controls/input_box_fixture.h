// Masked input boxes made from descriptions on the test form, with the
// focus, and what the tests read back: the selection, the caret, the beeps
// since the test began and the change notifications.
#pragma once

#include "controls_fixture.h"

#include "controls/input_box.h"
#include "controls/input_box_state.h"
#include "shell/shell.h"
#include "user/message_box_answers.h"

#include <cstring>

struct BoxShape {
    DWORD type = 0;
    int max_length = 255;
    int decimals = 0;
    const char* template_text = "";
    int width = 200;
    int top = 10;
    const char* help_text = "";
    int font_height = -120;
};

class InputBoxTest : public ControlsTest {
protected:
    HWND make_box(const BoxShape& shape)
    {
        InputBoxDescription d{};
        d.id = 77;
        std::strcpy(d.font.lfFaceName, "MS Sans Serif");
        d.font.lfHeight = static_cast<int16_t>(shape.font_height);
        d.left = 10;
        d.top = static_cast<int16_t>(shape.top);
        d.right = static_cast<int16_t>(10 + shape.width);
        d.bottom = static_cast<int16_t>(shape.top + 24);
        d.max_length = static_cast<WORD>(shape.max_length);
        d.decimals = static_cast<WORD>(shape.decimals);
        d.options = INPUT_OPTION_BORDER;
        d.input_type = shape.type;
        d.fill_character = input_box_fill_character(shape.type);
        d.background_color = 0xFF000000;
        d.text_color = 0xFF000000;
        d.visible = 1;
        std::strcpy(d.template_text, shape.template_text);
        std::strcpy(d.help_text, shape.help_text);
        HWND box = create_input_box(m_form, d);
        EXPECT_NE(box, 0);
        SetFocus(box);
        pump();
        form_log().clear();
        return box;
    }
    static DWORD selection(HWND box) { return static_cast<DWORD>(SendMessage(box, EM_GETSEL, 0, 0)); }
    static int caret(HWND box) { return LOWORD(selection(box)); }
    size_t beeps() const { return platform::message_beeps().size() - m_beeps_before; }
    size_t changes() { return commands_with(EN_CHANGE).size(); }
    void SetUp() override
    {
        ControlsTest::SetUp();
        date_separator = '/';
        // Insert and overwrite are one mode for every box of the run: a test
        // that switched to overwrite leaves it for the next.
        input_box_shared.insert_mode = input_box_shared.saved_insert_mode = true;
        m_beeps_before = platform::message_beeps().size();
    }

    size_t m_beeps_before = 0;
};

