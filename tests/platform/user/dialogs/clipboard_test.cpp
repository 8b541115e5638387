// Text, a bitmap, a metafile picture and registered formats through the
// clipboard; who may open it; what the clipboard owns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "user/clipboard_objects.h"
#include "windows.h"

namespace {

// Checks the clipboard through its public calls and through the platform functions that turn
// objects into shared blocks and back. Tests open the clipboard, empty it, set data, and read it
// again, often after closing and reopening. The clipboard is shared by all of them, so each has to
// close it, and a test that sets data empties it first to drop what an earlier one left. Ownership
// is checked by asking about a handle after it was handed over or after emptying.
HGLOBAL text_block(const char* text)
{
    // The extra byte is for the terminating zero, which strcpy writes too.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    return h;
}

std::string text_of(HGLOBAL h)
{
    const char* p = static_cast<const char*>(GlobalLock(h));
    // A handle that can't be locked gives an empty string, so a bad handle shows up as a failed
    // comparison and not as a crash.
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

TEST(Clipboard, TextMovesThroughAndBelongsToTheClipboard)
{
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL mine = text_block("hello, clipboard");
    // The returned handle is the one to keep using: the checks below find the program's own block
    // gone, while a later read returns this one.
    HANDLE kept = SetClipboardData(CF_TEXT, mine);
    ASSERT_NE(kept, 0);
    EXPECT_EQ(GlobalFlags(mine) & GMEM_DISCARDED, 0u);
    EXPECT_EQ(GlobalSize(mine), 0u) << "the program's block was handed over and is gone";
    EXPECT_TRUE(CloseClipboard());

    EXPECT_FALSE(CloseClipboard()) << "not open";
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << "reading needs the clipboard open";
    // Asking which formats are there works with the clipboard closed, unlike reading the data.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));

    // The data outlives the close, and a second opening gives the same handle for it.
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE got = GetClipboardData(CF_TEXT);
    EXPECT_EQ(got, kept);
    EXPECT_EQ(text_of(got), "hello, clipboard");
    EXPECT_FALSE(SetClipboardData(0, text_block("x"))) << "format 0";
    CloseClipboard();
}

TEST(Clipboard, FormatsAreEnumeratedInOrderAndCounted)
{
    UINT rich = RegisterClipboardFormat("Rich Text Format");
    // Registered formats are numbered from 0xC000 up, which keeps them apart from the small
    // predefined CF_ numbers.
    ASSERT_GE(rich, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("rich text format"), rich) << "names compare without case";
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat("#12"), 0u) << "no number names";
    char name[64] = {};
    // The result counts the 16 characters without the terminating zero. The spelling is that of
    // the first registration, although the name was registered again in lower case.
    EXPECT_EQ(GetClipboardFormatName(rich, name, sizeof name), 16);
    EXPECT_STREQ(name, "Rich Text Format");
    // Predefined formats have no registered name to return.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);

    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // The formats are set out of numeric order, with the registered one second, so an enumeration
    // sorted by number would fail the check below.
    for (UINT format : {static_cast<UINT>(CF_SYLK), rich, static_cast<UINT>(CF_DIF), static_cast<UINT>(CF_DIB)})
        ASSERT_TRUE(SetClipboardData(format, text_block("data")));
    SetClipboardData(CF_SYLK, text_block("newer")); // replaces, keeps its place
    std::vector<UINT> order;
    // Passing 0 asks for the first format, passing a format asks for the one after it, and a
    // result of 0 ends the loop.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        order.push_back(f);
    EXPECT_EQ(order, (std::vector<UINT>{CF_SYLK, rich, CF_DIF, CF_DIB}));
    // Five calls set data, but the second CF_SYLK replaced the first, so four formats remain.
    EXPECT_EQ(CountClipboardFormats(), 4);
    EXPECT_EQ(text_of(GetClipboardData(CF_SYLK)), "newer");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
    EXPECT_EQ(EnumClipboardFormats(0), 0u) << "closed";
}

TEST(Clipboard, OneWindowHasItOpen)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ClipOwner";
    RegisterClass(&wc);
    HWND a = CreateWindow("ClipOwner", "a", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    HWND b = CreateWindow("ClipOwner", "b", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    // Emptying makes the window that opened the clipboard its owner; opening it is not enough for
    // that.
    EmptyClipboard();
    EXPECT_EQ(GetClipboardOwner(), a);
    CloseClipboard();
    EXPECT_FALSE(EmptyClipboard()) << "not open";
    EXPECT_FALSE(SetClipboardData(CF_TEXT, text_block("closed")));
    // The window refused above gets the clipboard once the first one has closed it.
    EXPECT_TRUE(OpenClipboard(b));
    CloseClipboard();
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Clipboard, BitmapComesBackAsTheSamePixels)
{
    // The bits 1010 and 0101 make two rows that are opposites, so swapped rows or shifted columns
    // would show. The second byte of each row is padding.
    const uint8_t rows[4] = {0xA0, 0, 0x50, 0}; // 4x2 monochrome, rows of 2 bytes
    HBITMAP bitmap = CreateBitmap(4, 2, 1, 1, rows);
    ASSERT_TRUE(bitmap);
    HDC screen = GetDC(0);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ original = SelectObject(source, bitmap);
    std::vector<COLORREF> before;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            before.push_back(GetPixel(source, x, y));
    // The bitmap must be out of the device context before the clipboard takes it, as a bitmap
    // selected there can't be deleted.
    SelectObject(source, original);

    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap) << "the program that set it gets its own handle back";
    // Another program makes its own bitmap from the shared block.
    HGLOBAL block = platform::object_to_shared_block(CF_BITMAP, bitmap);
    HBITMAP got = static_cast<HBITMAP>(platform::object_from_shared_block(CF_BITMAP, block));
    // The block can go at once, because the new bitmap holds its own pixels.
    GlobalFree(block);
    ASSERT_TRUE(got);
    BITMAP info{};
    GetObject(got, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    SelectObject(source, got);
    std::vector<COLORREF> after;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            after.push_back(GetPixel(source, x, y));
    // Taking the copy out of the device context first lets DeleteObject succeed.
    SelectObject(source, original);
    DeleteObject(got);
    EXPECT_EQ(after, before);
    // Without this check two uniform pictures would also compare equal and prove nothing.
    EXPECT_NE(before[0], before[1]);
    EmptyClipboard();
    // GetObject returns 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0) << "emptying deletes the bitmap the clipboard owned";
    CloseClipboard();
    DeleteDC(source);
    ReleaseDC(0, screen);
}

TEST(Clipboard, MetafilePictureComesBackWithItsBits)
{
    // A memory metafile of a header and the end record; its handle is the
    // block of its bits.
    const WORD bits[] = {1, 9, 0x300, 12, 0, 0, 0, 3, 0, 0, 3, 0};
    // The bits are 12 words, nine of header and three of end record, so 24 bytes.
    HMETAFILE metafile = GlobalAlloc(GMEM_MOVEABLE, sizeof bits);
    std::memcpy(GlobalLock(metafile), bits, sizeof bits);
    GlobalUnlock(metafile);
    HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(picture));
    *mfp = METAFILEPICT{MM_ANISOTROPIC, 100, 200, metafile};
    GlobalUnlock(picture);
    // Taken from the block and not from sizeof, since an allocation may be rounded up, and read
    // while the program still owns the metafile.
    DWORD bits_size = GlobalSize(metafile);

    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardData(CF_METAFILEPICT, picture));
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), picture);
    // The picture holds only a handle to its metafile, so the shared block has to carry the bits
    // as well; the checks below compare those bits.
    HGLOBAL block = platform::object_to_shared_block(CF_METAFILEPICT, picture);
    HGLOBAL got = platform::object_from_shared_block(CF_METAFILEPICT, block);
    GlobalFree(block);
    ASSERT_TRUE(got);
    auto* back = static_cast<METAFILEPICT*>(GlobalLock(got));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mm, MM_ANISOTROPIC);
    EXPECT_EQ(back->xExt, 100);
    EXPECT_EQ(back->yExt, 200);
    ASSERT_EQ(GlobalSize(back->hMF), bits_size);
    EXPECT_EQ(std::memcmp(GlobalLock(back->hMF), bits, sizeof bits), 0);
    GlobalUnlock(back->hMF);
    GlobalUnlock(got);
    // The copy belongs to the test. Freeing only its outer block would leave the metafile inside
    // it behind.
    platform::delete_clipboard_object(CF_METAFILEPICT, got);
    EmptyClipboard();
    EXPECT_EQ(GlobalSize(metafile), 0u) << "emptying frees the picture and its metafile";
    CloseClipboard();
}

TEST(Clipboard, DamagedObjectBlocksAreRefused)
{
    // Even at one bit per pixel, 100 by 100 pixels need 1250 bytes, far more than these 8, so a
    // reader that believed the size would run past the block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
    auto* bytes = static_cast<int16_t*>(GlobalLock(block));
    bytes[0] = 100; // 100 x 100 pixels claimed, two bytes of them present
    bytes[1] = 100;
    GlobalUnlock(block);
    EXPECT_EQ(platform::object_from_shared_block(CF_BITMAP, block), 0);
    EXPECT_EQ(platform::object_from_shared_block(CF_METAFILEPICT, block), 0);
    GlobalFree(block);
    // The number was not returned by any call here that makes a bitmap; the conversion must answer
    // 0 for it.
    EXPECT_EQ(platform::object_to_shared_block(CF_BITMAP, 0x1234), 0);
}

} // namespace
