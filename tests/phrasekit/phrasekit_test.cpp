/*
 * Loads the French and English builds of PHRASEKIT.DLL in turn and calls the phrase function each
 * exports, found by name and by ordinal. The function takes a number from 1 to 4 and a buffer, and
 * returns 1 after copying the phrase or 0 with the buffer left alone. Both builds share one module
 * name, so each must be freed before the other is loaded.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using GetDdeString = int(WINAPI*)(SHORT, LPSTR);

std::string dll_path(const char* language)
{
    std::string path = std::string("C:" ZENDREL_BINARY_DIR "/bin/phrasekit/") + language + "/PHRASEKIT.DLL";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace

TEST(Phrasekit, EachBuildHandsOutItsFourPhrases)
{
    // Phrases stand in the order of their numbers: number 3 is phrases[2].
    const struct {
        const char* language;
        const char* phrases[4];
    } builds[] = {
        {"fr", {"L1C1:L100C100", "\\Doc", "[FichierOuvrir \"%s\"]", "[OUVRIR(\"%s\""}},
        {"en", {"r1c1:r100c100", "\\Doc", "[FileOpen \"%s\"]", "[OPEN(\"%s\""}},
    };
    for (const auto& build : builds) {
        SCOPED_TRACE(build.language);
        HINSTANCE dll = LoadLibrary(dll_path(build.language).c_str());
        // LoadLibrary reports failure as a value below 32, not as null.
        ASSERT_GE(dll, 32) << "error " << dll;
        EXPECT_EQ(GetModuleHandle("PHRASEKIT"), dll);
        auto get = proc_cast<GetDdeString>(GetProcAddress(dll, "GETDDESTRING"));
        ASSERT_NE(get, nullptr);
        EXPECT_EQ(proc_cast<GetDdeString>(GetProcAddress(dll, MAKEINTRESOURCE(2))), get);
        EXPECT_NE(GetProcAddress(dll, "WEP"), nullptr);
        EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCE(1)), GetProcAddress(dll, "WEP"));
        for (SHORT kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(kind);
            char buffer[32];
            // The second call shows that the first left the library's own phrase intact.
            for (int twice = 0; twice < 2; ++twice) {
                EXPECT_EQ(get(kind, buffer), 1);
                EXPECT_STREQ(buffer, build.phrases[kind - 1]);
            }
        }
        // The neighbours of the valid range, a negative number and the largest SHORT.
        for (SHORT kind : {SHORT(0), SHORT(5), SHORT(-1), SHORT(0x7FFF)}) {
            SCOPED_TRACE(kind);
            char buffer[32] = "untouched";
            EXPECT_EQ(get(kind, buffer), 0);
            EXPECT_STREQ(buffer, "untouched");
        }
        FreeLibrary(dll);
        EXPECT_EQ(GetModuleHandle("PHRASEKIT"), 0);
    }
}

// A buffer that lies in a global block gets the phrase only when the block
// holds it: the bytes before the block's end bound the copy.
TEST(Phrasekit, ABufferInABlockTakesNoPhraseBeyondTheBlocksEnd)
{
    HINSTANCE dll = LoadLibrary(dll_path("en").c_str());
    ASSERT_GE(dll, 32) << "error " << dll;
    auto get = proc_cast<GetDdeString>(GetProcAddress(dll, "GETDDESTRING"));
    ASSERT_NE(get, nullptr);
    const std::string phrase = "[FileOpen \"%s\"]";
    const DWORD block_bytes = 64;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, block_bytes);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    // GlobalAlloc may round the size up, so the block's end is taken from its real size, not from
    // the 64 bytes asked for.
    const DWORD size = static_cast<DWORD>(GlobalSize(block));
    // The phrase has 15 characters and needs 16 bytes. In a block of 64, this start at offset 49
    // leaves 15, and exact_room at 48 leaves 16.
    char* short_room = bytes + size - phrase.size();  // one byte short of the NUL
    std::memcpy(short_room, "untouched", 9);
    EXPECT_EQ(get(3, short_room), 0);
    EXPECT_EQ(std::string(short_room, 9), "untouched");
    char* exact_room = bytes + size - phrase.size() - 1;
    EXPECT_EQ(get(3, exact_room), 1);
    EXPECT_EQ(std::string(exact_room), phrase);
    GlobalUnlock(block);
    GlobalFree(block);
    FreeLibrary(dll);
}
