// "ZNLOptionList": items taken from a block, given back as one text, and the
// list box's notifications.
#include <znldll.h>

#include "platform/user/controls/controls_fixture.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <string>
#include <vector>

using namespace controls_tests;
using namespace znldll;

namespace {

HGLOBAL block_of(const char* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size));
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

std::vector<std::string> items_of(HWND list)
{
    std::vector<std::string> items;
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        SendMessage(list, LB_GETTEXT, i, pointer_to_lparam(text));
        items.push_back(text);
    }
    return items;
}

std::string text_of(HWND list)
{
    HGLOBAL block = static_cast<HGLOBAL>(SendMessage(list, OPTION_LIST_GET_TEXT, 0, 0));
    EXPECT_NE(block, 0);
    std::string text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return text;
}

class OptionList : public ControlTest {
protected:
    void SetUp() override
    {
        // A program's first request for a module adopts the libraries linked
        // into it and runs their init hooks, which register the classes.
        GetModuleHandle(nullptr);
        ControlTest::SetUp();
    }
};

TEST_F(OptionList, TakesItsItemsFromABlockAndGivesThemBackAsOneText)
{
    HWND list = make(OPTION_LIST_CLASS, "", WS_BORDER, 10, 10, 200, 100, 3);
    ASSERT_NE(list, 0);
    SendMessage(list, OPTION_LIST_TAKE_ITEMS, 0, block_of("red\0green\tG\0\0ignored", 21));
    EXPECT_EQ(items_of(list), (std::vector<std::string>{"red", "green\tG"})) << "an empty text ends the block";
    EXPECT_EQ(text_of(list), "red\r\ngreen\tG");

    // The text it gives back (as a form file keeps it) gives the same items,
    // in place of the ones it had.
    std::string saved = text_of(list);
    SendMessage(list, OPTION_LIST_TAKE_ITEMS, 0, block_of(saved.c_str(), saved.size() + 1));
    EXPECT_EQ(items_of(list), (std::vector<std::string>{"red", "green\tG"}));
    SendMessage(list, OPTION_LIST_TAKE_ITEMS, 0, block_of("a\rb\r\n\r\nc\r\n", 11));
    EXPECT_EQ(items_of(list), (std::vector<std::string>{"a", "b", "", "c"}));
    SendMessage(list, OPTION_LIST_TAKE_ITEMS, 0, 0);
    EXPECT_TRUE(items_of(list).empty());
    EXPECT_EQ(text_of(list), "");
}

TEST_F(OptionList, NotifiesItsParentAsAListBox)
{
    HWND list = make(OPTION_LIST_CLASS, "", WS_BORDER, 10, 10, 200, 100, 3);
    SendMessage(list, OPTION_LIST_TAKE_ITEMS, 0, block_of("one\0two\0", 9));
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & LBS_NOTIFY);
    notifications().clear();
    click(list, 5, 3);
    std::vector<int> codes = codes_from(list);
    EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_SELCHANGE), codes.end());
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
}

} // namespace
