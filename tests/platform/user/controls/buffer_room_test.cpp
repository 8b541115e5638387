// Messages that fill a buffer given as a far pointer into a global block, as
// a script passes one: they write no byte past the block's end, whatever
// size the message names (Windows stopped such a write with a protection
// fault); and messages that read a text from one read no byte past it,
// though the block holds no NUL.
#include <cstring>

#include "controls_fixture.h"

using namespace controls_tests;

namespace {

class BufferRoom : public ControlTest {
protected:
    // A block of `bytes` filled with '#', locked; its far pointer as an lParam.
    LPARAM block(DWORD bytes)
    {
        free_block();
        m_block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        m_bytes = static_cast<char*>(GlobalLock(m_block));
        m_size = GlobalSize(m_block);
        std::memset(m_bytes, '#', m_size);
        return pointer_to_lparam(m_bytes);
    }
    std::string bytes() const { return std::string(m_bytes, m_size); }
    void free_block()
    {
        if (m_block) {
            GlobalUnlock(m_block);
            GlobalFree(m_block);
        }
        m_block = 0;
    }
    void TearDown() override
    {
        free_block();
        ControlTest::TearDown();
    }

    HGLOBAL m_block = 0;
    char* m_bytes = nullptr;
    DWORD m_size = 0;
};

TEST_F(BufferRoom, TextsAreCutToTheBlock)
{
    const char* text = "abcdefghijklmnopqrstuvwxyz";
    HWND edit = make("EDIT", text, WS_BORDER, 10, 10, 200, 24, 4);
    HWND button = make("BUTTON", text, BS_PUSHBUTTON, 10, 40, 200, 24, 5);
    for (HWND window : {edit, button}) {
        LPARAM buffer = block(8);
        ASSERT_LT(m_size, 26u);
        EXPECT_EQ(SendMessage(window, WM_GETTEXT, 200, buffer), static_cast<LRESULT>(m_size - 1));
        EXPECT_EQ(bytes(), std::string(text, m_size - 1) + '\0');
    }
    LPARAM buffer = block(8);
    WORD asked = 200;
    std::memcpy(m_bytes, &asked, sizeof asked);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 0, buffer), static_cast<LRESULT>(m_size));
    EXPECT_EQ(bytes(), std::string(text, m_size));
}

TEST_F(BufferRoom, AListItemThatDoesNotFitIsRefused)
{
    HWND list = make("LISTBOX", "", WS_BORDER, 10, 10, 200, 100, 4);
    HWND combo = make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 120, 200, 100, 5);
    SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam("abcdefghijklmnopqrstuvwxyz"));
    SendMessage(combo, CB_ADDSTRING, 0, pointer_to_lparam("abcdefghijklmnopqrstuvwxyz"));
    LPARAM small = block(8);
    std::string before = bytes();
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, small), LB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, small), CB_ERR);
    EXPECT_EQ(bytes(), before);
    LPARAM large = block(64);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, large), 26);
    EXPECT_STREQ(m_bytes, "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(BufferRoom, TextsWithoutANulAreReadUpToTheBlocksEnd)
{
    HWND edit = make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, 4);
    HWND button = make("BUTTON", "", BS_PUSHBUTTON, 10, 40, 200, 24, 5);
    HWND list = make("LISTBOX", "", WS_BORDER, 10, 70, 200, 100, 6);
    HWND combo = make("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 180, 200, 100, 7);
    // A block that fills its storage to the end: what lies behind it is
    // another block's, or nobody's.
    LPARAM unended = block(96);
    ASSERT_EQ(m_size, 96u);
    std::string whole = bytes();
    char text[256] = "";
    for (HWND window : {edit, button, combo}) {
        SendMessage(window, WM_SETTEXT, 0, unended);
        GetWindowText(window, text, sizeof text);
        EXPECT_EQ(text, whole);
    }
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SendMessage(edit, EM_REPLACESEL, 0, unended);
    GetWindowText(edit, text, sizeof text);
    EXPECT_EQ(text, whole);
    ASSERT_EQ(SendMessage(list, LB_ADDSTRING, 0, unended), 0);
    SendMessage(list, LB_GETTEXT, 0, pointer_to_lparam(text));
    EXPECT_EQ(text, whole);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), unended), 0);
}

} // namespace
