/*
 * Opens, creates, searches for, shares and deletes files by DOS path with OpenFile and the
 * low-level _l functions, then compares the outcome with what the host sees through streams and
 * stat. The OFSTRUCT carries state from call to call: a success leaves the path found in
 * szPathName, a failure leaves the DOS error in nErrCode, and OF_REOPEN takes its path from there.
 * Files are made under host names in a temporary directory and named to the calls through
 * dos_path_of, often in another case. The last tests cover temporary names, which are made outside
 * such a directory and so are deleted by hand.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "support/dos_directory.h"
#include "support/temp_dir.h"

using testing_support::dos_path_of;
using testing_support::TempDir;

namespace {

// Reads through the host, not through the functions under test. A file that does not open gives an
// empty string, so an empty result does not prove that the file is there.
std::string contents(const std::string& host)
{
    std::ifstream in(host);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(OpenFile, CreateWriteReopenReadAndDelete)
{
    TempDir dir;
    std::string name = dos_path_of(dir.file("Out.dat"));
    OFSTRUCT of{};
    HFILE file = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_GE(file, 5) << "0 to 4 are the DOS devices";
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(std::string(of.szPathName), name);
    EXPECT_EQ(_lwrite(file, "hello world", 11), 11u);
    // Origin 0 counts from the start, and the result is the new position.
    EXPECT_EQ(_llseek(file, 5, 0), 5);
    // DOS ends the file at the current position when nothing is written: with the position at 5,
    // the 11 bytes of "hello world" become "hello".
    EXPECT_EQ(_lwrite(file, "", 0), 0u) << "a write of nothing cuts the file";
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(contents(dir.file("Out.dat")), "hello");
    // The handle was given back by the first close, so a second one must fail and not reach
    // whatever is opened next.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);

    // OF_REOPEN uses the path in the OFSTRUCT, whatever the name says.
    HFILE again = OpenFile("ignored", &of, OF_REOPEN | OF_READ);
    ASSERT_NE(again, HFILE_ERROR);
    // _lread adds no end mark. The zeros let the 5 bytes read be taken as a string.
    char buffer[16] = {};
    EXPECT_EQ(_lread(again, buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer), "hello");
    // Origin 2 counts from the end, so the result is the file's length. Reading there gives 0,
    // which means the end and not an error.
    EXPECT_EQ(_llseek(again, 0, 2), 5);
    EXPECT_EQ(_lread(again, buffer, sizeof buffer), 0u);
    _lclose(again);

    // OF_DELETE answers 1 for success. That is no handle, and there is nothing to close.
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_DELETE), 1);
    struct stat st;
    EXPECT_NE(stat(dir.file("Out.dat").c_str(), &st), 0);
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOS_ERROR_FILE_NOT_FOUND);
}

TEST(OpenFile, AReopenFindsWhatResolvingTheKeptPathFinds)
{
    TempDir dir;
    // The two texts differ in length as well, 5 bytes against 6, so the count read already tells
    // which file was opened.
    std::ofstream(dir.file("Data.txt")) << "plain";
    std::ofstream(dir.file("Data.txt.")) << "dotted"; // a host name that no DOS name spells
    std::string folder = dos_path_of(dir.path());
    // The kept path is resolved like any other: case is ignored, a dot at the end is dropped and a
    // "." part is skipped. The reopen then writes the host's spelling back, so \DATA.TXT becomes
    // \Data.txt.
    const struct {
        const char* kept;
        const char* found; // szPathName after the reopen
    } cases[] = {
        {"\\Data.txt", "\\Data.txt"},
        {"\\DATA.TXT", "\\Data.txt"},
        {"\\Data.txt.", "\\Data.txt"},
        {"\\.\\Data.txt", "\\Data.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        OFSTRUCT of{};
        // Only the path is filled in and no earlier OpenFile made this record, so the reopen must
        // manage with szPathName alone.
        std::strcpy(of.szPathName, (folder + c.kept).c_str());
        HFILE file = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
        ASSERT_NE(file, HFILE_ERROR);
        char buffer[16] = {};
        EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
        EXPECT_STREQ(buffer, "plain");
        EXPECT_EQ(std::string(of.szPathName), folder + c.found);
        _lclose(file);
    }
    OFSTRUCT of{};
    std::strcpy(of.szPathName, (folder + "\\Data.txt").c_str());
    // Only the case of the name changes, so the kept path no longer matches the host's name letter
    // by letter.
    ASSERT_EQ(std::rename(dir.file("Data.txt").c_str(), dir.file("data.TXT").c_str()), 0);
    HFILE file = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    ASSERT_NE(file, HFILE_ERROR) << "a file renamed in another case is found again";
    EXPECT_EQ(std::string(of.szPathName), folder + "\\data.TXT");
    _lclose(file);
    std::remove(dir.file("data.TXT").c_str());
    EXPECT_EQ(OpenFile(nullptr, &of, OF_REOPEN | OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOS_ERROR_FILE_NOT_FOUND);
}

TEST(OpenFile, FailuresGiveTheirDosErrorCodes)
{
    TempDir dir;
    std::ofstream(dir.file("file.txt")) << "x";
    mkdir(dir.file("folder").c_str(), 0777);
    std::string base = dos_path_of(dir.path());
    // A missing last part gives "file not found"; a missing directory, or a file standing where a
    // directory should be, gives "path not found". The host names are in lower case, so the cases
    // for existing files also need the lookup to ignore case: if it did not, they would report a
    // missing file instead.
    const struct {
        std::string name;
        UINT style;
        unsigned error;
    } cases[] = {
        {base + "\\MISSING.TXT", OF_READ, DOS_ERROR_FILE_NOT_FOUND},
        {base + "\\MISSING.TXT", OF_EXIST, DOS_ERROR_FILE_NOT_FOUND},
        {base + "\\NODIR\\A.TXT", OF_READ, DOS_ERROR_PATH_NOT_FOUND},
        {base + "\\NODIR\\A.TXT", OF_CREATE | OF_WRITE, DOS_ERROR_PATH_NOT_FOUND},
        {base + "\\FILE.TXT\\A.TXT", OF_READ, DOS_ERROR_PATH_NOT_FOUND},
        {base + "\\FOLDER", OF_READ, DOS_ERROR_ACCESS_DENIED},
        {"Q:\\A.TXT", OF_READ, DOS_ERROR_INVALID_DRIVE},
        // Only regular files open: a device would read without end, a named
        // pipe would wait for a writer.
        {"C:\\DEV\\ZERO", OF_READ, DOS_ERROR_ACCESS_DENIED},
        {"C:\\DEV\\NULL", OF_WRITE, DOS_ERROR_ACCESS_DENIED},
        {base + "\\PIPE", OF_READ, DOS_ERROR_ACCESS_DENIED},
        {base + "\\PIPE", OF_EXIST, DOS_ERROR_ACCESS_DENIED},
        // A file without write permission has the read-only attribute: it is
        // not opened for writing or created anew, whoever runs the program.
        {base + "\\LOCKED.TXT", OF_WRITE, DOS_ERROR_ACCESS_DENIED},
        {base + "\\LOCKED.TXT", OF_CREATE | OF_WRITE, DOS_ERROR_ACCESS_DENIED},
        {base + "\\LOCKED.TXT", OF_DELETE, DOS_ERROR_ACCESS_DENIED},
    };
    // The table holds names only, so the pipe and the locked file may be made after it, but they
    // must exist before the loop.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::ofstream(dir.file("locked.txt")) << "kept";
    // The text has to be written first: without write permission an ordinary user could not put it
    // there.
    chmod(dir.file("locked.txt").c_str(), 0444);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record each time, so that no error code is left over from the case before.
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(c.name.c_str(), &of, c.style), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, c.error);
    }
    // The refused create and delete must not have touched the file.
    EXPECT_EQ(contents(dir.file("locked.txt")), "kept");
    unsigned attributes = 0;
    EXPECT_EQ(_dos_getfileattr((base + "\\LOCKED.TXT").c_str(), &attributes), 0u);
    // Compared whole, not by one bit: no other attribute may be set.
    EXPECT_EQ(attributes, static_cast<unsigned>(_A_RDONLY));
    OFSTRUCT of{};
    HFILE readable = OpenFile((base + "\\LOCKED.TXT").c_str(), &of, OF_READ);
    EXPECT_NE(readable, HFILE_ERROR) << "it still opens for reading";
    // A handle opened for reading has nothing to write out, and committing it still succeeds.
    EXPECT_EQ(_dos_commit(readable), 0u);
    _lclose(readable);
}

TEST(OpenFile, ReadWriteAndCreateWithPromptAndCancel)
{
    TempDir dir;
    std::string name = dos_path_of(dir.file("both.txt"));
    OFSTRUCT of{};
    // The disk is fixed: OF_PROMPT | OF_CANCEL never asks, the file is made.
    HFILE made = OpenFile(name.c_str(), &of, OF_CREATE | OF_PROMPT | OF_CANCEL);
    ASSERT_NE(made, HFILE_ERROR);
    EXPECT_EQ(_lwrite(made, "abc", 3), 3u);
    _lclose(made);
    // Without OF_CREATE the file keeps its contents.
    HFILE both = OpenFile(name.c_str(), &of, OF_READWRITE);
    ASSERT_NE(both, HFILE_ERROR);
    char buffer[4] = {};
    EXPECT_EQ(_lread(both, buffer, 3), 3u);
    // Reading and writing share one position: after 3 bytes read, the write lands at offset 3 and
    // "abc" becomes "abcd".
    EXPECT_EQ(_lwrite(both, "d", 1), 1u);
    _lclose(both);
    EXPECT_EQ(contents(dir.file("both.txt")), "abcd");
}

TEST(OpenFile, ExistTestsAndCloses)
{
    TempDir dir;
    std::ofstream(dir.file("here.txt")) << "x";
    OFSTRUCT of{};
    HFILE result = OpenFile(dos_path_of(dir.file("HERE.TXT")).c_str(), &of, OF_EXIST);
    EXPECT_GE(result, 1);
    EXPECT_EQ(_lclose(result), HFILE_ERROR) << "OF_EXIST leaves nothing open";
    // The path comes back in the host's spelling, here.txt, not as it was asked for.
    EXPECT_EQ(std::string(of.szPathName), dos_path_of(dir.file("here.txt")));
}

TEST(OpenFile, ExclusiveSharingKeepsOthersOut)
{
    TempDir dir;
    std::string name = dos_path_of(dir.file("locked.dat"));
    // Two records, so that the refused opens leave their error codes apart from the owner's.
    OFSTRUCT first{}, second{};
    HFILE owner = OpenFile(name.c_str(), &first, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(owner, HFILE_ERROR);
    // The second open denies nothing to others and is still refused: the owner's mode decides.
    EXPECT_EQ(OpenFile(name.c_str(), &second, OF_READ | OF_SHARE_DENY_NONE), HFILE_ERROR);
    EXPECT_EQ(second.nErrCode, DOS_ERROR_SHARING_VIOLATION);
    EXPECT_EQ(_lwrite(owner, "kept", 4), 4u);
    // Sharing must be checked before the file is cut, or a create that fails would already have
    // emptied it.
    EXPECT_EQ(OpenFile(name.c_str(), &second, OF_CREATE | OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(second.nErrCode, DOS_ERROR_SHARING_VIOLATION);
    // The owner is still open here, so this also shows that _lwrite hands its bytes to the host at
    // once.
    EXPECT_EQ(contents(dir.file("locked.dat")), "kept") << "a refused create cuts nothing";
    _lclose(owner);
    HFILE reader = OpenFile(name.c_str(), &second, OF_READ | OF_SHARE_DENY_NONE);
    EXPECT_NE(reader, HFILE_ERROR);
    _lclose(reader);
}

TEST(OpenFile, BareNamesAreSearchedForCurrentDirectoryFirstThenWindowsDirectory)
{
    // The change of the DOS current directory below would otherwise outlast this test. Declared
    // first, this object is destroyed last, after the temporary directory.
    testing_support::KeptDosDirectory kept;
    TempDir dir;
    ASSERT_EQ(_dos_chdir(dos_path_of(dir.path()).c_str()), 0u);
    OFSTRUCT of{};
    // This has to come while the temporary directory is empty: once it holds a WIN.INI of its own,
    // that one is found first.
    ASSERT_NE(OpenFile("win.ini", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(std::string(of.szPathName), dos_path_of(testing_support::test_windows_dir() + "/WIN.INI"));

    std::ofstream(dir.file("WIN.INI")) << "[here]\r\n";
    ASSERT_NE(OpenFile("WIN.INI", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(std::string(of.szPathName), dos_path_of(dir.file("WIN.INI")));

    // Creating a bare name never searches: the file goes in the current directory.
    HFILE made = OpenFile("NOTES.TXT", &of, OF_CREATE);
    ASSERT_NE(made, HFILE_ERROR);
    _lclose(made);
    EXPECT_EQ(std::string(of.szPathName), dos_path_of(dir.file("NOTES.TXT")));
}

TEST(OpenFile, LowLevelFunctionsAndBigTransfers)
{
    TempDir dir;
    std::string name = dos_path_of(dir.file("big.bin"));
    HFILE file = _lcreat(name.c_str(), 0);
    ASSERT_GE(file, 5);
    // The size is beyond the 65535 bytes that a 16-bit count can hold; cut to 16 bits, 200000
    // would become 3392. The one odd byte lies past the first 64 KB, so a transfer that repeats or
    // misplaces a piece does not compare equal.
    std::string block(200000, 'z');
    block[123456] = 'A';
    EXPECT_EQ(_hwrite(file, block.data(), static_cast<LONG>(block.size())), 200000);
    _lclose(file);
    file = _lopen(name.c_str(), OF_READ);
    ASSERT_GE(file, 5);
    std::string back(200000, '\0');
    EXPECT_EQ(_hread(file, back.data(), 200000), 200000);
    EXPECT_EQ(back, block);
    // _lread and _lwrite return an unsigned count, so the error value has to be cast before
    // comparing.
    EXPECT_EQ(_lwrite(file, "x", 1), UINT(HFILE_ERROR)) << "opened for reading";
    // Origins are 0, 1 and 2; another one fails.
    EXPECT_EQ(_llseek(file, 0, 7), HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(_lopen(dos_path_of(dir.file("none")).c_str(), OF_READ), HFILE_ERROR);
    // Handles 0 to 4 belong to the DOS devices and are no files to these functions.
    EXPECT_EQ(_lread(3, back.data(), 1), UINT(HFILE_ERROR)) << "not a file handle";
}

TEST(OpenFile, TempFileNamesAreFreshFiles)
{
    char first[144], second[144];
    // The number 0 asks for a free name and for the file to be made at once. That file is what
    // keeps the second call from choosing the same name.
    int a = GetTempFileName(0, "ZND", 0, first);
    int b = GetTempFileName(0, "ZND", 0, second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_STRNE(first, second);
    OFSTRUCT of{};
    EXPECT_NE(OpenFile(first, &of, OF_EXIST), HFILE_ERROR);
    EXPECT_NE(std::strstr(first, "~ZND"), nullptr);
    // These files lie outside any TempDir, so nothing else removes them.
    OpenFile(first, &of, OF_DELETE);
    OpenFile(second, &of, OF_DELETE);
}

// A temporary directory is new, this user's alone, and under a name of its
// own each time.
TEST(OpenFile, TemporaryDirectoriesAreFreshAndPrivate)
{
    char first[144], second[144];
    ASSERT_EQ(make_temporary_directory("ZND", first), 0u);
    ASSERT_EQ(make_temporary_directory("ZND", second), 0u);
    EXPECT_STRNE(first, second);
    for (const char* made : {first, second}) {
        SCOPED_TRACE(made);
        HostFile host;
        ASSERT_EQ(host_file_of_dos_path(made, &host), 0u);
        EXPECT_TRUE(host.is_directory);
        EXPECT_NE(host.host.find("/~ZND"), std::string::npos);
        struct stat st {};
        // lstat does not follow a link, so a link put in the directory's place would not pass for
        // it.
        ASSERT_EQ(lstat(host.host.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Removing works only on an empty directory, so this checks that it was made empty and
        // also clears it away.
        EXPECT_EQ(_dos_rmdir(made), 0u);
    }
}

// A temporary directory whose names would not fit the caller's 144 bytes
// gives way to the Windows directory: a name cut short would name another
// file, which the caller would then write and delete.
TEST(OpenFile, ATempFileNameIsNeverCutShort)
{
    TempDir base;
    std::string deep = base.path();
    // Each round adds 16 characters and makes one level, since mkdir makes no parents. The path
    // ends at 150 characters or more, too long for 144 bytes even before a file name is added.
    while (deep.size() < 150) {
        deep += "/temporary-files";
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    const char* before = std::getenv("TMPDIR");
    // Copied because setenv may overwrite the text that getenv pointed to. Afterwards "before"
    // only tells whether the variable was set at all.
    std::string saved = before ? before : "";
    setenv("TMPDIR", deep.c_str(), 1);
    char name[144];
    // Without this fill, a zero already in the buffer could pass for the end mark looked for
    // below.
    std::memset(name, 'x', sizeof name);
    int number = GetTempFileName(0, "ZND", 0, name);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would inherit the deep directory. A variable that was not set is removed, not set to
    // empty.
    before ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_NE(number, 0);
    ASSERT_NE(std::memchr(name, '\0', sizeof name), nullptr);
    // rfind from position 0 can match only at the start, so this asks whether the name begins with
    // the Windows directory.
    EXPECT_EQ(std::string(name).rfind(dos_path_of(testing_support::test_windows_dir()), 0), 0u) << name;
    OFSTRUCT of{};
    EXPECT_NE(OpenFile(name, &of, OF_DELETE), HFILE_ERROR) << "the file made is the one named";
}
