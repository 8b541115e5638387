// What an input box shows and how the mouse and F1 work in it: password
// echoes, fonts past the font cache, clicks, drags and double clicks.
#include "input_box_fixture.h"

#include "win/dialogs.h"

#include <vector>

namespace {

class InputBoxViewTest : public InputBoxTest {
protected:
    // The box's pixels, its border left out, from a capture of the form.
    std::vector<uint32_t> pixels_of(HWND box)
    {
        // Paints what is still pending, since the capture would otherwise show the box as it was
        // before the last change.
        UpdateWindow(box);
        std::vector<uint32_t> form;
        int width = 0, height = 0;
        EXPECT_TRUE(platform::capture_window_pixels(m_form, &form, &width, &height));
        RECT r;
        // These are screen coordinates, and the loop uses them unchanged as indexes into the
        // form's capture, so the two must share an origin.
        GetWindowRect(box, &r);
        std::vector<uint32_t> inside;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x)
                inside.push_back(form[y * width + x]);
        return inside;
    }
    // Takes the first pixel as the background and counts those that differ from it. An empty
    // vector gives 0, because front() is only reached inside the loop.
    static size_t inked(const std::vector<uint32_t>& pixels)
    {
        size_t count = 0;
        for (uint32_t p : pixels)
            count += p != pixels.front();
        return count;
    }
    // The x is relative to the box and y is fixed at 5. A button-up message carries no MK_LBUTTON,
    // as the button is no longer down by then.
    static void send_mouse(HWND box, UINT message, int x)
    {
        SendMessage(box, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, 5));
    }
};

TEST_F(InputBoxViewTest, APasswordBoxShowsAFillCharacterForEachOfItsCharacters)
{
    HWND secret = make_box({.type = INPUT_PASSWORD, .top = 10});
    type("abc");
    // Real '#' characters must look the same as the hidden "abc", while four characters must look
    // different from three.
    HWND hashes = make_box({.type = INPUT_PASSWORD, .top = 40});
    type("###");
    HWND longer = make_box({.type = INPUT_PASSWORD, .top = 70});
    type("abcd");
    // Without the focus no box shows a caret, which could make equal boxes differ.
    SetFocus(m_form);
    pump();
    std::vector<uint32_t> shown = pixels_of(secret);
    EXPECT_GT(inked(shown), 0u);
    EXPECT_EQ(shown, pixels_of(hashes));
    EXPECT_NE(shown, pixels_of(longer));
}

TEST_F(InputBoxViewTest, TheSelectionIsShownInvertedAndGoesWithIt)
{
    HWND box = make_box({});
    type("hello");
    SetFocus(m_form);
    pump();
    std::vector<uint32_t> plain = pixels_of(box);
    // Start and end are packed into lParam, the 16-bit form of the message; equal values, as in 5
    // and 5 below, leave nothing selected.
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(0, 5));
    std::vector<uint32_t> selected = pixels_of(box);
    EXPECT_GT(inked(selected), inked(plain));
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(pixels_of(box), plain);
}

TEST_F(InputBoxViewTest, ABoxWhoseFontFindsTheCacheFullDrawsWithAFontOfItsOwn)
{
    // Five different heights, -100 to -180, use up the cache; destroying the boxes does not make
    // room again.
    for (int i = 0; i < 5; ++i)
        DestroyWindow(make_box({.font_height = -100 - 20 * i}));
    HWND uncached = make_box({.top = 10, .font_height = -240});
    SetWindowText(uncached, "Wide text");
    // Empties the cache, so the second box of height -240 gets a cached font. The first must still
    // draw with its own, and both must look alike.
    free_input_box_fonts();
    HWND cached = make_box({.top = 50, .font_height = -240});
    SetWindowText(cached, "Wide text");
    SetFocus(m_form);
    pump();
    std::vector<uint32_t> drawn = pixels_of(uncached);
    EXPECT_GT(inked(drawn), 0u);
    EXPECT_EQ(drawn, pixels_of(cached));
}

TEST_F(InputBoxViewTest, ClicksPlaceTheCaretDragsSelectAndDoubleClicksTakeAWord)
{
    HWND box = make_box({});
    type("hello world");
    send_mouse(box, WM_LBUTTONDOWN, 0);
    EXPECT_EQ(caret(box), 0);
    // The drag ends at the right of the text, so the selection stops at its length, 11.
    send_mouse(box, WM_MOUSEMOVE, 190);
    send_mouse(box, WM_LBUTTONUP, 190);
    EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(0, 11)));
    EXPECT_EQ(GetCapture(), 0);

    // A word takes the blank after it: caret 2 gives 0 to 6. Caret 5 stands before that blank and
    // still belongs to "hello".
    const struct {
        int caret;
        WORD start, end;
    } words[] = {{8, 6, 11}, {2, 0, 6}, {5, 0, 6}};
    for (const auto& w : words) {
        SendMessage(box, EM_SETSEL, 0, MAKELPARAM(w.caret, w.caret));
        // The click is at x 0 each time, yet the words differ: the word is found from the caret
        // set just before, not from the mouse position.
        send_mouse(box, WM_LBUTTONDBLCLK, 0);
        EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(w.start, w.end))) << w.caret;
    }
    DestroyWindow(box);

    HWND phone = make_box({.type = INPUT_TEMPLATE, .max_length = 13, .template_text = "(999)999-9999"});
    // x 0 falls on the "(" at index 0, so the caret goes on to the first input position.
    send_mouse(phone, WM_LBUTTONDOWN, 0);
    EXPECT_EQ(caret(phone), 1) << "off the literal";
    send_mouse(phone, WM_LBUTTONUP, 0);
}

TEST_F(InputBoxViewTest, F1ShowsTheHelpTextAndGivesTheFocusBack)
{
    HWND box = make_box({.help_text = "Type the amount"});
    // The answer is queued before the key is sent, because a modal message box would otherwise
    // wait for a user.
    platform::queue_message_box_answer(IDOK);
    key(VK_F1);
    // Must be an ASSERT: back() on an empty list is undefined.
    ASSERT_FALSE(platform::shown_message_boxes().empty());
    const platform::ShownMessageBox& shown = platform::shown_message_boxes().back();
    EXPECT_EQ(shown.text, "Type the amount");
    EXPECT_EQ(shown.caption, "Help");
    EXPECT_EQ(shown.style & (MB_ICONINFORMATION | MB_TASKMODAL), UINT{MB_ICONINFORMATION | MB_TASKMODAL});
    EXPECT_EQ(GetFocus(), box);
}

} // namespace
