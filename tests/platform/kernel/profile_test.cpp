/*
 * Reads and writes INI files through the profile functions and checks the written bytes through
 * the host. Tests of a particular file make it in a temporary directory and pass its full DOS
 * path; a bare name, or the functions without a file argument, lead to the Windows directory,
 * which the tests share. Reading is checked for its rules on case, blanks, quotes and cut results,
 * writing for leaving every other line as it was. The last test offers files that must not be
 * taken for INI files.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

using testing_support::dos_path_of;
using testing_support::TempDir;

namespace {

std::string contents(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The length is dropped and the buffer read up to its first zero, so this suits single values of
// up to 63 characters and not lists of keys.
std::string value(const char* section, const char* key, const char* fallback, const std::string& file)
{
    char buffer[64];
    GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, file.c_str());
    return buffer;
}

} // namespace

TEST(Profile, WinIniDefaultsComeWithTheWindowsDirectory)
{
    char buffer[80];
    EXPECT_GT(GetProfileString("windows", "device", "", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "PDF Printer,PDF,PDF:");
    EXPECT_EQ(GetProfileString("INTL", "SLIST", ",", buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), ",");
    // The default 7 differs from the stored 0, so 0 shows that the key was found; the missing key
    // on the next line gives 7.
    EXPECT_EQ(GetProfileInt("intl", "iDate", 7), 0u);
    EXPECT_EQ(GetProfileInt("intl", "no such key", 7), 7u);
}

TEST(Profile, ReadingFollowsWindowsRules)
{
    TempDir dir;
    std::ofstream(dir.file("app.ini"))
        << "; a comment\r\n"
        << "[Options]\r\n"
        << "  Name  =  \"  quoted value  \"  \r\n"
        << "Count=42 apples\r\n"
        << "Negative=-5\r\n"
        << "Word=abc\r\n"
        << "Empty=\r\n"
        << ";Hidden=1\r\n"
        << "garbage line without equals\r\n"
        << "\x01\x02\xff binary\r\n"
        << "[Unterminated\r\n"
        << "Key=inside\r\n"
        << "[options]\r\n"
        << "Name=second section of the same name is not read\r\n";
    std::string file = dos_path_of(dir.file("APP.INI"));
    // Names match in any case and blanks around the value go, but those inside the quotes stay
    // while the quotes are dropped. The first [Options] wins over the later [options].
    EXPECT_EQ(value("OPTIONS", "name", "", file), "  quoted value  ");
    EXPECT_EQ(value("Options", "Hidden", "dflt  ", file), "dflt") << "comment; default trimmed";
    EXPECT_EQ(value("Options", "Empty", "dflt", file), "");
    // A header without its closing bracket still starts a section.
    EXPECT_EQ(value("Unterminated", "Key", "", file), "inside");
    EXPECT_EQ(value("Missing", "Key", nullptr, file), "");
    // The number ends at the first character that is no digit: "42 apples" gives 42. A negative
    // one wraps into the unsigned result. "abc" is there but has no digits, so it gives 0, while
    // an empty value gives the default, unlike the string call above.
    EXPECT_EQ(GetPrivateProfileInt("Options", "Count", 1, file.c_str()), 42u);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Negative", 1, file.c_str()), UINT(-5));
    EXPECT_EQ(GetPrivateProfileInt("Options", "Word", 1, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Empty", 9, file.c_str()), 9u);

    char keys[64];
    // A null key asks for the names of all keys, each with its end mark, and one more zero after
    // the last. That is 5 + 6 + 9 + 5 + 6 = 31 bytes counted, 32 with the final zero. The comment
    // and the line without "=" are not listed.
    int length = GetPrivateProfileString("options", nullptr, "", keys, sizeof keys, file.c_str());
    EXPECT_EQ(std::string(keys, static_cast<size_t>(length) + 1),
              std::string("Name\0Count\0Negative\0Word\0Empty\0", 32));
    char small[8];
    // A list that does not fit is cut so that two zeros still end it: 8 bytes leave 6 for names,
    // "Name", its zero and "C".
    EXPECT_EQ(GetPrivateProfileString("options", nullptr, "", small, sizeof small, file.c_str()), 6);
    EXPECT_EQ(std::string(small, 8), std::string("Name\0C\0\0", 8));
    // A single value needs one zero only, so 5 bytes hold 4 characters: "abc" fits whole, "42
    // apples" becomes "42 a".
    char cut[5];
    EXPECT_EQ(GetPrivateProfileString("options", "word", "", cut, sizeof cut, file.c_str()), 3);
    EXPECT_EQ(GetPrivateProfileString("options", "count", "", cut, sizeof cut, file.c_str()), 4);
    EXPECT_EQ(std::string(cut), "42 a");
}

TEST(Profile, WritingKeepsEverythingElse)
{
    TempDir dir;
    std::string host = dir.file("keep.ini");
    std::ofstream(host, std::ios::binary) << "; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\njunk \x01\r\ny=2\r\n";
    std::string file = dos_path_of(host);
    // The four writes build on each other. The first replaces the line in place and takes the new
    // spelling of the key but leaves [A] as it is; the second adds its key before the blank line
    // that ends the section; a null value removes the key; a missing section goes to the end after
    // a blank line.
    ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("B", "y", nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "new", file.c_str()));
    EXPECT_EQ(contents(host), "; top\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\njunk \x01\r\n\r\n[C]\r\nw=new\r\n");
    // A null key removes the whole section with its blank line. The comment above it belongs to no
    // section and stays.
    ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(contents(host), "; top\r\n[B]\r\njunk \x01\r\n\r\n[C]\r\nw=new\r\n");
}

TEST(Profile, BareNamesLiveInTheWindowsDirectoryAndNewFilesAreMade)
{
    ASSERT_TRUE(WritePrivateProfileString("CustomControl", "Grid", "KGRID.DLL", "NEWFILE.INI"));
    EXPECT_EQ(value("customcontrol", "GRID", "", "newfile.ini"), "KGRID.DLL");
    // The new file starts with the section itself: the blank line before an added section is left
    // out when nothing stands above it.
    EXPECT_EQ(contents(testing_support::test_windows_dir() + "/NEWFILE.INI"),
              "[CustomControl]\r\nGrid=KGRID.DLL\r\n");
    ASSERT_TRUE(WriteProfileString("Extra", "k", "v"));
    char buffer[8];
    GetProfileString("extra", "K", "", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "v");
}

// What is no INI file is neither read nor replaced: a named pipe is not
// waited on, a link to a device not read without end, a file of many
// megabytes not taken in; the defaults are read and writes fail. A
// read-only INI file keeps its contents.
TEST(Profile, FilesThatAreNoIniFilesGiveTheDefaults)
{
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe.ini").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.ini").c_str()), 0);
    // The key stands at the very start, before 5 MB of filling, so getting the default shows that
    // the file was refused whole and not just read in part.
    std::ofstream(dir.file("huge.ini"), std::ios::binary) << "[A]\r\nx=1\r\n" << std::string(5 << 20, ';');
    std::ofstream(dir.file("locked.ini"), std::ios::binary) << "[A]\r\nx=1\r\n";
    chmod(dir.file("locked.ini").c_str(), 0444);
    for (const char* name : {"pipe.ini", "zero.ini", "huge.ini", "locked.ini"}) {
        SCOPED_TRACE(name);
        std::string file = dos_path_of(dir.file(name));
        bool is_ini = std::string(name) == "locked.ini";
        EXPECT_EQ(value("A", "x", "default", file), is_ini ? "1" : "default");
        // Writing fails for all four, but for locked.ini only because it is read-only: its value
        // was still read above.
        EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", file.c_str()));
    }
    EXPECT_EQ(contents(dir.file("locked.ini")), "[A]\r\nx=1\r\n");
}
