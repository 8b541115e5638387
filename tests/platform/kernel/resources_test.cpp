/*
 * Checks the resources bound into the test program itself, both as raw bytes and through the calls
 * that interpret them. Raw checks go through resource_bytes, which finds, loads, copies and
 * releases one resource; the result is compared with bytes built by append_word and append_text,
 * with a fixture file, or is walked field by field by TemplateReader. The ids come from
 * test_resources.h, shared with the resource script. Loads are counted per resource, so each load
 * made here has to be paired with a free.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_resources.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives an empty vector when the resource is not found, so a missing resource shows up as a
// mismatch or as a failed size check.
Bytes resource_bytes(LPCSTR name, LPCSTR type)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    HRSRC found = FindResource(self, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(self, found);
    auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    // The bytes are copied while the block is loaded, because the pointer may not be used after
    // FreeResource. The size is asked of the HRSRC, not of the loaded block.
    Bytes bytes(data, data + SizeofResource(self, found));
    UnlockResource(loaded);
    FreeResource(loaded);
    return bytes;
}

Bytes file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The + 1 takes the terminating NUL along, as template strings are stored with it.
void append_text(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text) + 1); }
// Stores the low byte first and drops bits above 16: 0x4088 becomes 0x88, 0x40.
void append_word(Bytes& out, unsigned w)
{
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
}

// Reads a dialog template the way a dialog manager walks it.
struct TemplateReader {
    // Only a reference, so the vector must outlive the reader. Reads go through at(), which throws
    // past the end, so a template that is too short fails the test instead of reading stray
    // memory.
    const Bytes& bytes;
    size_t at = 0;
    unsigned byte() { return bytes.at(at++); }
    // The low byte is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated; dword() does the same with its words.
    unsigned word() { unsigned low = byte(); return low | (byte() << 8); }
    unsigned long dword() { unsigned long low = word(); return low | (static_cast<unsigned long>(word()) << 16); }
    std::string text()
    {
        std::string s;
        while (char c = static_cast<char>(byte()))
            s += c;
        return s;
    }
};

} // namespace

TEST(Resources, StringsLoadByIdAndAreCutToTheBuffer)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    char buffer[64];
    // The result counts characters without the NUL: "Hello, world" gives 12.
    EXPECT_EQ(LoadString(self, IDS_HELLO, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "Hello, world");
    EXPECT_EQ(LoadString(self, 2, buffer, sizeof buffer), 17);
    EXPECT_STREQ(buffer, "Tab\there \"quoted\"");
    EXPECT_EQ(LoadString(self, IDS_LAST, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Seventeen");
    // Room for five characters and the NUL, so the string is cut to "Hello" and 5 is returned.
    char small[6];
    EXPECT_EQ(LoadString(self, IDS_HELLO, small, sizeof small), 5);
    EXPECT_STREQ(small, "Hello");
    // String tables hold 16 ids to a block. Ids 0 and 3 are gaps in the block of 1 and 2, 16 is a
    // gap beside 17, and 999 lies in a far block. The buffer must come back empty each time, not
    // with older text.
    for (UINT missing : {0u, 3u, 16u, 999u}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(LoadString(self, missing, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
    EXPECT_EQ(LoadString(0, IDS_HELLO, buffer, sizeof buffer), 0);
}

// A range of string ids, read a block at a time, gives what LoadString gives
// id by id: the non-empty strings, in order, across blocks.
TEST(Resources, StringRangesGiveTheStringsLoadStringGives)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    using Strings = std::vector<std::pair<UINT, std::string>>;
    // The context pointer carries the vector to fill. The text is taken by its length, without
    // relying on a NUL after it.
    auto take = [](void* context, UINT id, const char* text, int length) noexcept {
        static_cast<Strings*>(context)->emplace_back(id, std::string(text, static_cast<size_t>(length)));
    };
    auto one_by_one = [&](UINT first, UINT last) {
        Strings found;
        char buffer[64];
        for (UINT id = first; id <= last; ++id)
            if (LoadString(self, id, buffer, sizeof buffer) > 0)
                found.emplace_back(id, buffer);
        return found;
    };
    // Both ends are inclusive: 2 to 17 gives strings 2 and 17 from two blocks, while 3 to 16
    // crosses the same boundary and gives none. The reversed range 18 to 5 must count as empty, as
    // it does in the loop of one_by_one.
    const struct { UINT first, last; size_t count; } ranges[] = {
        {0, 999, 3}, {2, 17, 2}, {3, 16, 0}, {17, 17, 1}, {18, 5, 0},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.first << " to " << r.last);
        Strings found;
        EXPECT_EQ(load_string_range(self, r.first, r.last, take, &found), static_cast<int>(r.count));
        EXPECT_EQ(found, one_by_one(r.first, r.last));
        EXPECT_EQ(found.size(), r.count);
    }
    Strings none;
    EXPECT_EQ(load_string_range(0, 0, 999, take, &none), 0);
}

TEST(Resources, MenuTemplateHasWin16Layout)
{
    // The header is two zero words. After it a popup is flags and text, with no id, and an
    // ordinary item is flags, id and text. The 0x80 bit in the flags closes a level, first the
    // popup and later the bar.
    Bytes expected = {0, 0, 0, 0};
    append_word(expected, 0x0010);
    append_text(expected, "&File");
    append_word(expected, 0);
    append_word(expected, IDM_OPEN);
    append_text(expected, "&Open...\tCtrl+O");
    // The separator: a zero flags word, a zero id word and an empty string, five bytes in all.
    expected.insert(expected.end(), {0, 0, 0, 0, 0});
    append_word(expected, 0x0081); // MF_GRAYED, last of the popup
    append_word(expected, IDM_EXIT);
    append_text(expected, "E&xit");
    append_word(expected, 0x4088); // MF_HELP | MF_CHECKED, last of the bar
    append_word(expected, IDM_BOLD);
    append_text(expected, "&Bold");
    EXPECT_EQ(resource_bytes("mainmenu", RT_MENU), expected) << "names ignore case";
}

TEST(Resources, AcceleratorsAreFiveByteEntries)
{
    // Each entry is a flags byte, a key word and an id word. Control-O is 'O' (79) less 64, which
    // is 15. The flags of the last entry add up as 0x80 for the end, 0x10 for Alt, 0x08 for
    // Control and 0x01 for a virtual key.
    Bytes expected = {0x00, 15, 0, IDM_OPEN, 0,       // "^O": ASCII control-O
                      0x05, 0x70, 0, IDM_BOLD, 0,     // VK_F1, VIRTKEY | SHIFT
                      0x99, 'X', 0, IDM_EXIT, 0};     // VIRTKEY | CONTROL | ALT, last
    EXPECT_EQ(resource_bytes("MAINKEYS", RT_ACCELERATOR), expected);
    HACCEL table = LoadAccelerators(GetModuleHandle(nullptr), "MainKeys");
    ASSERT_NE(table, 0);
    EXPECT_EQ(GlobalSize(table), 15u);
    // Byte 10 is the flags byte of the third entry, after two entries of five bytes.
    EXPECT_EQ(static_cast<const uint8_t*>(GlobalLock(table))[10], 0x99);
    GlobalUnlock(table);
    FreeResource(table);
}

TEST(Resources, DialogTemplateHasWin16Layout)
{
    Bytes bytes = resource_bytes(MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
    ASSERT_FALSE(bytes.empty());
    TemplateReader r{bytes};
    // The reads below must follow the order of the template, since each one moves the reader on
    // and a wrong width would shift all later fields.
    EXPECT_EQ(r.dword(), 0x80C000C0ul) << "WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT";
    // The number of items, a single byte here; x, y, width and height follow as words.
    EXPECT_EQ(r.byte(), 4u);
    EXPECT_EQ(r.word(), 10u);
    EXPECT_EQ(r.word(), 20u);
    EXPECT_EQ(r.word(), 180u);
    EXPECT_EQ(r.word(), 60u);
    EXPECT_EQ(r.text(), "") << "no menu";
    EXPECT_EQ(r.text(), "") << "the dialog class";
    EXPECT_EQ(r.text(), "About");
    // Point size and face name are there only because the style has DS_SETFONT; without that bit
    // the items would start right after the caption.
    EXPECT_EQ(r.word(), 8u);
    EXPECT_EQ(r.text(), "MS Sans Serif");

    const struct {
        unsigned x, y, cx, cy, id;
        unsigned long style;
        unsigned class_byte;
        const char* class_name;
        const char* text;
    } items[] = {
        {5, 5, 40, 8, 0xFFFF, 0x50020000, 0x82, "", "Name:"},
        {50, 5, 100, 12, IDC_NAME, 0x50010080, 0x81, "", ""},
        {65, 40, 50, 14, 1, 0x50010001, 0x80, "", "OK"},
        {1, 2, 3, 4, 300, 0x50010000, 0, "ZNLOptionList", "List"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(r.word(), item.x);
        EXPECT_EQ(r.word(), item.y);
        EXPECT_EQ(r.word(), item.cx);
        EXPECT_EQ(r.word(), item.cy);
        EXPECT_EQ(r.word(), item.id);
        EXPECT_EQ(r.dword(), item.style);
        // A predefined class is one byte (0x80 button, 0x81 edit, 0x82 static), and other classes
        // are a NUL-terminated name. A zero class_byte in the table selects the second form.
        if (item.class_byte) {
            EXPECT_EQ(r.byte(), item.class_byte);
        } else {
            EXPECT_EQ(r.text(), item.class_name);
        }
        EXPECT_EQ(r.text(), item.text);
        EXPECT_EQ(r.byte(), 0u) << "no extra data";
    }
    // The walk must end on the last byte, which shows that there is no padding between or after
    // the items.
    EXPECT_EQ(r.at, bytes.size());
}

TEST(Resources, ImagesFromFiles)
{
    const std::string fixtures = ZENDREL_SOURCE_DIR "/tests/fixtures/resources/";
    Bytes bmp = file_bytes(fixtures + "tiny.bmp");
    // The first 14 bytes of a .bmp are its file header, which the resource leaves out.
    EXPECT_EQ(resource_bytes("PICTURE", RT_BITMAP), Bytes(bmp.begin() + 14, bmp.end())) << "a packed DIB";

    Bytes ico = file_bytes(fixtures + "tiny.ico");
    Bytes group = resource_bytes("AppIcon", RT_GROUP_ICON);
    // The header takes 6 bytes. Each entry takes 14, against 16 in the .ico file, because the
    // 4-byte file offset at the end gives way to a 2-byte resource number.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(Bytes(group.begin(), group.begin() + 6), (Bytes{0, 0, 1, 0, 2, 0}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* entry = group.data() + 6 + 14 * i;
        const uint8_t* file_entry = ico.data() + 6 + 16 * i;
        EXPECT_EQ(entry[0], file_entry[0]) << "width";
        // Only the low words of size and offset are read, which is enough while the fixture's
        // images lie within the first 64 KB.
        unsigned size = entry[8] | entry[9] << 8;
        unsigned offset = file_entry[12] | file_entry[13] << 8;
        WORD number = static_cast<WORD>(entry[12] | entry[13] << 8);
        EXPECT_EQ(resource_bytes(MAKEINTRESOURCE(number), RT_ICON),
                  Bytes(ico.begin() + offset, ico.begin() + offset + size));
    }

    Bytes cursor_group = resource_bytes("POINTER", RT_GROUP_CURSOR);
    ASSERT_EQ(cursor_group.size(), 6u + 14);
    EXPECT_EQ(cursor_group[6], 32) << "width word";
    EXPECT_EQ(cursor_group[8], 64) << "height word counts both masks";
    // The number is the last word of the single entry: 6 + 12 = 18.
    WORD cursor_number = static_cast<WORD>(cursor_group[18] | cursor_group[19] << 8);
    Bytes cursor = resource_bytes(MAKEINTRESOURCE(cursor_number), RT_CURSOR);
    ASSERT_GT(cursor.size(), 4u);
    // The hot spot, x = 5 and y = 7, is stored as two words ahead of the image.
    EXPECT_EQ(Bytes(cursor.begin(), cursor.begin() + 4), (Bytes{5, 0, 7, 0})) << "hot spot first";
}

TEST(Resources, UserDefinedAndLookupByNumberOrName)
{
    EXPECT_EQ(resource_bytes(MAKEINTRESOURCE(42), RT_RCDATA), (Bytes{1, 0, 0x34, 0x12, 0, 0, 'a', 'b'}));
    // "#42" is the number 42 written as a string, and type 10 is RT_RCDATA, so both lookups must
    // reach the same bytes.
    EXPECT_EQ(resource_bytes("#42", MAKEINTRESOURCE(10)), (Bytes{1, 0, 0x34, 0x12, 0, 0, 'a', 'b'}));
    // The resource is the text of the header itself, so a change to the header needs the resources
    // rebuilt before this holds again.
    EXPECT_EQ(resource_bytes("notes", "TEXT"),
              file_bytes(ZENDREL_SOURCE_DIR "/tests/platform/kernel/test_resources.h"));

    HINSTANCE self = GetModuleHandle(nullptr);
    HRSRC menu = FindResource(self, "MAINMENU", RT_MENU);
    EXPECT_EQ(FindResource(self, "MainMenu", RT_MENU), menu) << "the same handle each time";
    EXPECT_EQ(FindResource(self, "MainMenu", RT_DIALOG), 0);
    EXPECT_EQ(FindResource(self, "#42x", RT_RCDATA), 0);
    EXPECT_EQ(FindResource(0, "MAINMENU", RT_MENU), 0);
    EXPECT_EQ(LoadResource(self, 0), 0);

    // The counting below starts from zero only if earlier loads of this menu were all freed, as
    // resource_bytes does. Two loads then need two frees: the first leaves the block alive and the
    // second releases it.
    HGLOBAL loaded = LoadResource(self, menu);
    ASSERT_NE(loaded, 0);
    EXPECT_EQ(LoadResource(self, menu), loaded) << "loaded once, counted";
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_NE(GlobalSize(loaded), 0u) << "one load still holds it";
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_EQ(GlobalSize(loaded), 0u) << "the last free releases the block";
    // The HRSRC outlives the block, so the menu can be loaded afresh after its last free.
    HGLOBAL again = LoadResource(self, menu);
    EXPECT_NE(GlobalSize(again), 0u);
    FreeResource(again);
    EXPECT_EQ(SizeofResource(self, 0xFFF0), 0u);
}
