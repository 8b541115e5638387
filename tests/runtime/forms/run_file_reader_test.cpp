// The run-file reader over run files built byte by byte from the layout.
#include "form_fixture.h"

#include "shell/file_loaders.h"
#include "forms/forms.h"
#include "support/temp_dir.h"
#include "win/kernel_files.h"

#include <fstream>

namespace {

// A run file: the header, `slots` entries, then the members.
class RunFileBuilder {
public:
    // The directory gets its full size at once, so offsets returned by append stay right when
    // entries are filled in later. With 2 slots the first member lies at 114 + 50 = 164.
    RunFileBuilder(WORD format, WORD slots)
        : m_bytes(114 + 25 * slots, 0)
    {
        set16(0, 114);
        std::memcpy(&m_bytes[2], "!ZNRT", 6);
        set16(8, format);
        set16(12, slots);
    }
    // Copying bytes allows odd offsets, which the 25-byte entries bring about. The two or four
    // bytes written must lie inside the file built so far.
    void set16(size_t at, WORD v) { std::memcpy(&m_bytes[at], &v, 2); }
    void set32(size_t at, DWORD v) { std::memcpy(&m_bytes[at], &v, 4); }
    // An entry in the next slot; the two longs as given.
    void entry(const char* name, DWORD first, DWORD second)
    {
        // The count of used entries is kept in the file itself, at byte 10. The caller must not
        // add more entries than there are slots, since the next one would land on the members.
        WORD used = 0;
        std::memcpy(&used, &m_bytes[10], 2);
        // Within an entry the in-use word is at 0, the name at 2 and the two longs at 15 and 19;
        // the last two bytes stay zero.
        size_t at = 114 + 25 * used;
        set16(at, 1);
        // The name field has 13 bytes, so a name of 12 characters still ends in a zero.
        std::strncpy(reinterpret_cast<char*>(&m_bytes[at + 2]), name, 13);
        set32(at + 15, first);
        set32(at + 19, second);
        set16(10, static_cast<WORD>(used + 1));
    }
    // Adds the bytes at the end of the file and returns where they start, for use in an entry.
    DWORD append(const std::string& member)
    {
        DWORD offset = static_cast<DWORD>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), member.begin(), member.end());
        return offset;
    }
    // Gives the tests the raw bytes, to save them or to damage them on purpose.
    std::vector<BYTE>& bytes() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Saves built run files in a temporary directory and reads them through DOS paths. A test may
// leave a run file loaded: TearDown frees the directory before the base fixture is torn down.
class RunFileReader : public FormFileTest {
protected:
    void TearDown() override
    {
        free_run_file_directory();
        FormFileTest::TearDown();
    }
    std::string dos_name(const std::string& name) const { return m_dir.dos_file(name); }
    // Writes through the host's path and returns the DOS path, ready to hand to the code being
    // tested.
    std::string save(const std::string& name, const std::vector<BYTE>& bytes) const
    {
        std::ofstream(m_dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dos_name(name);
    }
    HGLOBAL read(const std::string& name, std::string* error)
    {
        // The reader takes a writable buffer and its size, so the name is copied; it must be
        // shorter than 128 characters.
        char buffer[128];
        std::strcpy(buffer, name.c_str());
        return read_run_file_directory(buffer, sizeof buffer, error);
    }
    testing_support::TempDir m_dir;
};

TEST_F(RunFileReader, AnOldFormatFileFindsFormsAndModulesByBaseName)
{
    // In format 0 the two longs of an entry are the offsets of its form and of its module, here
    // 164 and 168.
    RunFileBuilder file(0, 2);
    DWORD form = file.append("FORM");
    DWORD module = file.append("MODULE");
    file.entry("orders", form, module);
    file.entry("other", 0xFFFFFFFF, 0xFFFFFFFF);
    std::string error;
    current_run_file = read(save("APP.ZNR", file.bytes()), &error);
    ASSERT_NE(current_run_file, 0) << error;

    // The entry is plain "orders", so the lookup has to drop the directory and the extension and
    // ignore case.
    char name[128] = "C:\\APP\\ORDERS.ZNL";
    LONG offset = 0, length = 0;
    HFILE f = open_form_source(name, sizeof name, &offset, &length);
    ASSERT_NE(f, 0);
    EXPECT_EQ(offset, static_cast<LONG>(form));
    EXPECT_EQ(length, -1) << "the old format records no lengths";
    _lclose(f);
    f = open_script_source("Orders", &offset, &length);
    ASSERT_NE(f, 0);
    EXPECT_EQ(offset, static_cast<LONG>(module));
    _lclose(f);
    EXPECT_EQ(open_script_source("OTHER", &offset, &length), 0) << "absent (-1): from disk, where it is missing";
    EXPECT_EQ(find_run_file_member(current_run_file, "ORDERS", &length), -1) << "no member lookups in this format";
    EXPECT_EQ(length, 0);
}

TEST_F(RunFileReader, MembersAreFoundByNameWithoutRegardToCaseInTheLoadedFileAsInAnyOther)
{
    // In format 1 an entry names one member by offset and length. With five slots the members
    // start at 114 + 125 = 239, so the two entries named ORDERS.ZNL differ by offset, 239 against
    // 244.
    RunFileBuilder file(1, 5);
    DWORD first = file.append("first"), second = file.append("second"), hidden = file.append("hidden");
    DWORD summer = file.append("summer"), twelve = file.append("twelve");
    file.entry("ORDERS.ZNL", first, 5);
    file.entry("orders.znl", second, 6);
    file.entry("HIDDEN.TXT", hidden, 6);
    // This has to follow the call of entry, which marks the slot as used; slot 2 starts at byte
    // 164.
    file.set16(114 + 25 * 2, 0); // a slot not in use is never matched
    // Bytes C9 and E9 are the capital and small e with acute accent in the Windows character set,
    // so the lookup must fold case beyond the ASCII letters.
    file.entry("\xc9T\xc9.TXT", summer, 6);
    file.entry("ABCDEFGHIJKL", twelve, 6);
    // The misses hold the match to whole names: 13 letters do not match the 12 stored, and neither
    // a shorter nor a longer form of ORDERS.ZNL is found.
    const struct {
        const char* name;
        LONG offset;
    } cases[] = {
        {"orders.ZNL", static_cast<LONG>(first)}, // the first of two slots of one name
        {"HIDDEN.TXT", -1},
        {"\xe9t\xe9.txt", static_cast<LONG>(summer)},
        {"abcdefghijkl", static_cast<LONG>(twelve)},
        {"ABCDEFGHIJKLM", -1},
        {"ORDERS", -1},
        {"ORDERS.ZNLX", -1},
        {"", -1},
    };
    std::string error;
    // The same file is read twice, once as a separate directory and once as the loaded run file,
    // and both must give the same answers.
    HGLOBAL other = read(save("APP.ZNR", file.bytes()), &error);
    ASSERT_NE(other, 0) << error;
    char name[128];
    std::strcpy(name, dos_name("APP.ZNR").c_str());
    ASSERT_NE(load_run_file(name, sizeof name), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LONG length = 0;
        EXPECT_EQ(find_run_file_member(current_run_file, c.name, &length), c.offset);
        EXPECT_EQ(find_run_file_member(other, c.name, &length), c.offset);
    }
    GlobalFree(other);

    // The same member name lies at 114 + 25 = 139 here instead of 239, so an answer left over from
    // the first file would show.
    RunFileBuilder next(1, 1);
    DWORD moved = next.append("elsewhere");
    next.entry("ORDERS.ZNL", moved, 9);
    std::strcpy(name, save("NEXT.ZNR", next.bytes()).c_str());
    ASSERT_NE(load_run_file(name, sizeof name), 0);
    LONG length = 0;
    EXPECT_EQ(find_run_file_member(current_run_file, "ORDERS.ZNL", &length), static_cast<LONG>(moved))
        << "the run file loaded next is looked up, not the first one";
    EXPECT_EQ(find_run_file_member(current_run_file, "HIDDEN.TXT", &length), -1);
}

TEST_F(RunFileReader, DamagedRunFilesAreRefused)
{
    // Builds a sound file, applies one change and returns the bytes. The member lies at 114 + 75 =
    // 189 and the file ends at 195.
    auto with = [](auto change) {
        RunFileBuilder file(1, 3);
        DWORD offset = file.append("member");
        file.entry("A.TXT", offset, 6);
        change(file);
        return file.bytes();
    };
    // A directory of 900 slots would end at 22614, far beyond byte 195. One of 2617 slots would
    // end at 65539, which no longer fits 16 bits and would wrap to 3. A length of 7 ends the
    // member at 196, one byte too far, and 0xFFFFFFF0 is -16 as a signed offset.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        const char* error; // empty: silently no run file
    } cases[] = {
        {"not a run file", with([](RunFileBuilder& f) { f.set16(0, 113); }), ""},
        {"other signature", with([](RunFileBuilder& f) { f.bytes()[3] = 'X'; }), ""},
        {"cut header", with([](RunFileBuilder& f) { f.bytes().resize(50); }), ""},
        {"more entries than slots", with([](RunFileBuilder& f) { f.set16(10, 4); }), "4 entries in use exceed the 3 slots"},
        {"directory past the end", with([](RunFileBuilder& f) { f.set16(12, 900); }), "the directory of 900 slots"},
        {"too many slots", with([](RunFileBuilder& f) { f.set16(12, 2617); }), "the directory of 2617 slots"},
        {"member past the end", with([](RunFileBuilder& f) { f.set32(114 + 19, 7); }), "entry 1 names bytes outside"},
        {"negative offset", with([](RunFileBuilder& f) { f.set32(114 + 15, 0xFFFFFFF0); }), "entry 1 names bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(read(save("BAD.ZNR", c.bytes), &error), 0);
        // This checks that the message starts with the expected text. An empty text is a prefix of
        // anything, so the next line separately requires silence in just those cases.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.empty(), *c.error == '\0') << error;
    }
    // Five bytes are replaced, which leaves the zero after the signature in place.
    std::vector<BYTE> lower = with([](RunFileBuilder& f) { std::memcpy(&f.bytes()[2], "!znrt", 5); });
    std::string error;
    HGLOBAL directory = read(save("LOWER.ZNR", lower), &error);
    EXPECT_NE(directory, 0) << "the signature is compared without regard to case";
    GlobalFree(directory);
}

TEST_F(RunFileReader, AFormFromDiskTakesTheFullPathOfItsFile)
{
    save("ORDERS.ZNL", {1, 2, 3});
    std::string full = dos_name("ORDERS.ZNL");
    char windows[DOS_MAX_PATH];
    ASSERT_NE(GetWindowsDirectory(windows, sizeof windows), 0u) << "the layer makes it at its first use";
    std::string in_windows = testing_support::test_windows_dir() + "/SEARCHED.ZNL";
    std::ofstream(in_windows, std::ios::binary) << "abc";
    // Drive 3 is C. _dos_getcurdir gives the path without drive and leading backslash, so both are
    // put in front, making a full path to return to at the end.
    char current[DOS_MAX_PATH] = "C:\\";
    _dos_getcurdir(3, current + 3);
    ASSERT_EQ(_dos_chdir(testing_support::dos_path_of(m_dir.path()).c_str()), 0u);
    struct Case {
        std::string name;
        std::string expected; // the name after the open
    } cases[] = {
        {full, full},
        {dos_name("orders.znl"), full},
        {"orders.znl", full}, // a bare name, found in the current directory
        {"SEARCHED.ZNL", testing_support::dos_path_of(in_windows)}, // found in the Windows directory
        {dos_name("MISSING.ZNL"), dos_name("MISSING.ZNL")},
    };
    for (const Case& c : cases) {
        char name[128];
        std::strcpy(name, c.name.c_str());
        // The offset starts at -1 so that the 0 expected for a file from disk proves it was set.
        LONG offset = -1, length = 0;
        HFILE f = open_form_source(name, sizeof name, &offset, &length);
        EXPECT_EQ(f != 0, c.name != dos_name("MISSING.ZNL")) << c.name;
        if (f) {
            EXPECT_EQ(offset, 0) << c.name;
            _lclose(f);
        }
        EXPECT_EQ(std::string(name), c.expected) << c.name;
    }
    // The loop has no ASSERT, so the current directory is restored even when a case fails.
    _dos_chdir(current);
    std::remove(in_windows.c_str());
}

TEST_F(RunFileReader, ChoosingARunFileOpensTheFormOfItsName)
{
    HGLOBAL form = new_form_record();
    add_object(&form, ObjectKind::Ellipse, "Inside");
    std::vector<BYTE> image = write(form);
    free_form_record(form);
    RunFileBuilder file(1, 2);
    // The form image becomes a member of the run file, and no APP.ZNL is saved on disk; the form
    // loaded below has to come out of APP.ZNR.
    DWORD offset = file.append(std::string(image.begin(), image.end()));
    file.entry("app.znl", offset, static_cast<DWORD>(image.size()));
    std::string name = save("APP.ZNR", file.bytes());

    ASSERT_EQ(open_application_file(name.c_str()), 1);
    // The application name is the chosen name with its last letter changed, APP.ZNR to APP.ZNL,
    // while the current form file name stays that of the run file.
    EXPECT_EQ(std::string(application_file_name), name.substr(0, name.size() - 1) + "L");
    EXPECT_EQ(std::string(current_form_file_name), name);
    HGLOBAL loaded = load_form_file(application_file_name);
    ASSERT_NE(loaded, 0);
    EXPECT_STREQ(heap_text(object_at(loaded, 0).name), "Inside");
    free_form_record(loaded);

    EXPECT_EQ(open_application_file(save("NOT.ZNR", {1, 2, 3}).c_str()), 0);
    // The name has 3 + 80 + 4 = 87 characters.
    EXPECT_EQ(open_application_file(("C:\\" + std::string(80, 'A') + ".ZNL").c_str()), 0) << "longer than 79";
}

TEST_F(RunFileReader, TextFilesLoseTheirEndOfFileMarks)
{
    // The first string gets its length, 10, because the zeros after the mark would otherwise end
    // it. The mark and the zeros behind it are cut off there, but a mark that is the whole file or
    // stands inside the text stays.
    const struct {
        std::string bytes;
        const char* text; // nullptr: no block
    } cases[] = {
        {std::string("lines\r\n\x1a\0\0", 10), "lines\r\n"},
        {"\x1a", "\x1a"},
        {"a\x1a b", "a\x1a b"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string name = save("TEXT.TXT", std::vector<BYTE>(c.bytes.begin(), c.bytes.end()));
        HGLOBAL text = load_text_file(name.c_str());
        if (!c.text) {
            EXPECT_EQ(text, 0);
            continue;
        }
        ASSERT_NE(text, 0);
        // The comparison as a string also requires the block to end its text with a zero.
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), c.text);
        GlobalUnlock(text);
        GlobalFree(text);
    }
}

} // namespace
