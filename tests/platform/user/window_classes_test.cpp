// Class registration, class and window words.
#include <gtest/gtest.h>

#include "message_log.h"

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The class belongs to instance 7, so tests pass 7 again to look it up, create its windows or
// unregister it. The name pointer is stored as given, and a null one makes the class without a
// name that RefusesBadClasses needs.
WNDCLASS plain_class(const char* name, UINT style = 0, int class_extra = 0, int window_extra = 0)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = PlainProc;
    wc.cbClsExtra = class_extra;
    wc.cbWndExtra = window_extra;
    wc.hInstance = 7;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszMenuName = MAKEINTRESOURCE(12);
    wc.lpszClassName = name;
    return wc;
}

TEST(WindowClasses, RegisterFindAndUnregister)
{
    WNDCLASS wc = plain_class("Sample", CS_HREDRAW | CS_VREDRAW, 6, 8);
    ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "the same name twice for one instance";

    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(7, "SAMPLE", &info)) << "names compare without regard to case";
    EXPECT_EQ(info.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(info.cbClsExtra, 6);
    EXPECT_EQ(info.cbWndExtra, 8);
    // An integer resource name comes back in its text form, a number sign and the number.
    EXPECT_STREQ(info.lpszMenuName, "#12");
    EXPECT_FALSE(GetClassInfo(7, "Missing", &info));

    HWND w = CreateWindow("sample", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 7, nullptr);
    ASSERT_NE(w, 0);
    char name[4];
    // Four bytes hold three characters and the terminator, and the result counts the characters
    // alone.
    EXPECT_EQ(GetClassName(w, name, sizeof name), 3) << "cut to the buffer";
    EXPECT_STREQ(name, "Sam");
    EXPECT_EQ(GetClassWord(w, GCW_ATOM), atom);
    EXPECT_FALSE(UnregisterClass("Sample", 7)) << "a class with windows stays";
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Sample", 7));
    EXPECT_EQ(CreateWindow("Sample", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 7, nullptr), 0);
}

TEST(WindowClasses, RefusesBadClasses)
{
    // These classes differ from a valid one in one field, so a refusal can be put down to that
    // field.
    WNDCLASS no_proc = plain_class("NoProc");
    no_proc.lpfnWndProc = nullptr;
    WNDCLASS no_name = plain_class(nullptr);
    WNDCLASS negative = plain_class("Negative", 0, -1);
    for (const WNDCLASS* wc : {&no_proc, &no_name, &negative})
        EXPECT_EQ(RegisterClass(wc), 0);
}

TEST(WindowClasses, GlobalClassServesEveryInstance)
{
    WNDCLASS wc = plain_class("Shared", CS_GLOBALCLASS);
    ASSERT_NE(RegisterClass(&wc), 0);
    // Instance 99 did not register the class; it is found because of CS_GLOBALCLASS.
    HWND w = CreateWindow("Shared", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 99, nullptr);
    EXPECT_NE(w, 0);
    DestroyWindow(w);
}

TEST(WindowWords, ExtraBytesAreZeroedAndBounded)
{
    // Four class bytes and six window bytes, so the last valid window offset is 4 for a word and 2
    // for a long.
    WNDCLASS wc = plain_class("Words", 0, 4, 6);
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindow("Words", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 7, nullptr);
    ASSERT_NE(w, 0);
    EXPECT_EQ(GetWindowLong(w, 2), 0);
    EXPECT_EQ(SetWindowWord(w, 4, 0x1234), 0);
    EXPECT_EQ(SetWindowWord(w, 4, 0x5678), 0x1234) << "the old value comes back";
    // The long at 2 spans bytes 2 to 5, and the word at 4 is its high half, so 0x5678 shows up as
    // 0x56780000.
    EXPECT_EQ(GetWindowLong(w, 2), 0x56780000);
    EXPECT_EQ(SetWindowWord(w, 5, 1), 0) << "a word past the end is refused";
    // A long here would need bytes 4 to 7 and just two of them exist, so it reads as 0 although
    // the word at 4 is set.
    EXPECT_EQ(GetWindowLong(w, 4), 0);
    EXPECT_EQ(GetWindowWord(w, 4), 0x5678) << "and changes nothing";

    SetClassWord(w, 2, 0xBEEF);
    EXPECT_EQ(GetClassWord(w, 2), 0xBEEF);
    // The same bound holds for class bytes: a word at 3 would need byte 4, one past the end.
    EXPECT_EQ(GetClassWord(w, 3), 0);
    EXPECT_EQ(GetClassWord(w, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
    EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), 7);

    SetWindowLong(w, GWL_STYLE, WS_POPUP | WS_BORDER);
    // WS_POPUP is the top bit, so the LONG is negative and is cast before it is compared with the
    // unsigned styles.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)), WS_POPUP | WS_BORDER);
    DestroyWindow(w);
}

TEST(WindowWords, WindowText)
{
    HWND w = user_tests::create_logged(WS_POPUP, 0, 0, 50, 50);
    SetWindowText(w, "Hello, world");
    EXPECT_EQ(GetWindowTextLength(w), 12);
    char text[6];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "Hello");
    DestroyWindow(w);
    // The buffer still holds "Hello" from the call above, so the next check shows that a failed
    // call empties it.
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

} // namespace
