// Messages that fill a buffer given as a far pointer into a global block, as
// a script passes one: they write no byte past the block's end, whatever
// size the message names (Windows stopped such a write with a protection
// fault).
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

} // namespace
