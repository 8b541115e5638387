#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include "kernel/windows_dir.h"
#include "support/dos_directory.h"
#include "support/drive_setting.h"
#include "support/temp_dir.h"

using testing_support::dos_path_of;
using testing_support::DriveSetting;
using testing_support::TempDir;

namespace {

void make_file(const std::string& host, const std::string& text = "x")
{
    std::ofstream(host) << text;
}

std::string parsed(const std::string& name)
{
    OFSTRUCT of{};
    if (OpenFile(name.c_str(), &of, OF_PARSE) != 0)
        return "error " + std::to_string(of.nErrCode);
    return of.szPathName;
}

} // namespace

TEST(DosPath, ExistingPartsMatchWithoutRegardToCaseNewPartsKeepTheirSpelling)
{
    TempDir dir;
    mkdir(dir.file("Data").c_str(), 0777);
    make_file(dir.file("Data/Orders.znl"));
    std::string base = dos_path_of(dir.path());
    EXPECT_EQ(parsed(base + "\\DATA\\ORDERS.ZNL"), base + "\\Data\\Orders.znl");
    EXPECT_EQ(parsed(base + "/data/orders.ZNL"), base + "\\Data\\Orders.znl") << "/ taken as \\";
    EXPECT_EQ(parsed(base + "\\DATA\\New File.txt"), base + "\\Data\\New File.txt");
    EXPECT_EQ(parsed(base + "\\DATA\\.\\SUB\\..\\..\\Data\\ORDERS.ZNL"), base + "\\Data\\Orders.znl");
    make_file(dir.file("Data/Notes.txt"));
    make_file(dir.file("Data/notes.txt"));
    EXPECT_EQ(parsed(base + "\\DATA\\NOTES.TXT"), base + "\\Data\\notes.txt") << "lower case before other spellings";

    OFSTRUCT of{};
    EXPECT_NE(OpenFile((base + "\\dAtA\\oRdErS.zNl").c_str(), &of, OF_READ | OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 0);

    mkdir(dir.file("data").c_str(), 0777);
    make_file(dir.file("data/Orders.znl"));
    EXPECT_EQ(parsed(base + "\\Data\\ORDERS.ZNL"), base + "\\Data\\Orders.znl") << "a directory as written first";
    EXPECT_EQ(parsed(base + "\\DATA\\ORDERS.ZNL"), base + "\\data\\Orders.znl") << "then in lower case";
}

// In a directory every user may write (as /tmp), a name in another case
// that another user put there is not taken for the user's own file of that
// name; a name only they have is still found.
TEST(DosPath, ANameInASharedDirectoryFindsTheUsersOwnFileFirst)
{
    TempDir dir;
    std::string shared = dir.file("shared");
    mkdir(shared.c_str(), 0777);
    chmod(shared.c_str(), 01777);
    const struct { const char* theirs; const char* own; const char* looked_for; const char* found; } cases[] = {
        {"report.txt", "Report.txt", "REPORT.TXT", "Report.txt"},
        {"NOTES.txt", "Notes.txt", "notes.TXT", "Notes.txt"},
        {"alone.txt", nullptr, "ALONE.TXT", "alone.txt"},
    };
    for (const auto& c : cases) {
        make_file(shared + "/" + c.theirs);
        if (chown((shared + "/" + c.theirs).c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "giving a file to another user takes root";
        if (c.own)
            make_file(shared + "/" + c.own);
    }
    std::string base = dos_path_of(shared);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.looked_for);
        EXPECT_EQ(parsed(base + "\\" + c.looked_for), base + "\\" + c.found);
    }
}

TEST(DosPath, RelativeNamesStartInTheCurrentDirectoryOfTheirDrive)
{
    testing_support::KeptDosDirectory kept;
    TempDir dir;
    mkdir(dir.file("sub").c_str(), 0777);
    make_file(dir.file("sub/a.txt"));
    std::string base = dos_path_of(dir.path());
    ASSERT_EQ(_dos_chdir((base + "\\SUB").c_str()), 0u);
    EXPECT_EQ(parsed("A.TXT"), base + "\\sub\\a.txt");
    EXPECT_EQ(parsed("C:A.TXT"), base + "\\sub\\a.txt");
    EXPECT_EQ(parsed("..\\SUB\\A.TXT"), base + "\\sub\\a.txt");
    EXPECT_EQ(parsed("\\"), "C:\\");
    EXPECT_EQ(parsed("C:\\..\\.."), "C:\\") << "a drive's root is its floor";

    char current[64];
    ASSERT_EQ(_dos_getcurdir(3, current), 0u);
    EXPECT_EQ("C:\\" + std::string(current), base + "\\sub");
}

TEST(DosPath, DrivesComeFromTheLayerSetting)
{
    TempDir d_root, e_root;
    make_file(d_root.file("Report.txt"));
    testing::internal::CaptureStderr();
    DriveSetting setting("D:=" + d_root.path() + "/;bad entry;F:=relative;;E:=" + e_root.path() +
                         ";G:=" + d_root.path() + "/gone");
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(parsed("d:\\REPORT.TXT"), "D:\\Report.txt");
    EXPECT_NE(told.find("\"bad entry\" is not of the form X:=/host/directory"), std::string::npos) << told;
    EXPECT_NE(told.find("\"F:=relative\""), std::string::npos) << told;
    EXPECT_EQ(GetDriveType(5), 0u) << "a relative root makes no drive";
    EXPECT_EQ(parsed("D:\\..\\..\\REPORT.TXT"), "D:\\Report.txt");
    EXPECT_EQ(GetDriveType(4), UINT(DRIVE_FIXED));
    EXPECT_EQ(GetDriveType(25), 0u);

    unsigned count = 0, drive = 0;
    _dos_setdrive(5, &count);
    _dos_getdrive(&drive);
    EXPECT_EQ(drive, 5u);
    EXPECT_EQ(count, 26u);
    _dos_setdrive(26, &count);
    _dos_getdrive(&drive);
    EXPECT_EQ(drive, 5u) << "an unknown drive leaves the current one";
    EXPECT_EQ(parsed("NEW.TXT"), "E:\\NEW.TXT");

    // A drive whose directory is not there has no current directory either:
    // it cannot be made current.
    char current[64] = "unchanged";
    EXPECT_NE(_dos_chdir("G:\\"), 0u);
    EXPECT_EQ(_dos_getcurdir(7, current), unsigned(DOS_ERROR_INVALID_DRIVE));
    ASSERT_EQ(_dos_getcurdir(4, current), 0u);
    EXPECT_STREQ(current, "");
}

TEST(DosPath, ParseRefusesWhatNoDosNameCanBe)
{
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Z:\\FILE.TXT", "error 15"},
        {"C:\\*.ZNL", "error 2"},
        {"C:\\DIR?\\FILE", "error 3"},
        {"C:\\A<B", "error 2"},
        {"", "error 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsed(c.name), c.expected);
    }
}

TEST(DosPath, WindowsDirectoryIsTheTestRunsAndHoldsTheDefaults)
{
    char buffer[DOS_MAX_PATH];
    UINT length = GetWindowsDirectory(buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::string(buffer), dos_path_of(testing_support::test_windows_dir()));
    char tiny[4];
    EXPECT_EQ(GetWindowsDirectory(tiny, sizeof tiny), length + 1) << "too small: the size it needs";
    struct stat st;
    EXPECT_EQ(stat((testing_support::test_windows_dir() + "/WIN.INI").c_str(), &st), 0);
}

// Without ZENDREL_WINDIR the Windows directory is .zendrel in the user's
// home, found in the account when HOME is not set: never a fixed name in a
// directory every user can write, where someone else could have made it
// first, with the settings and DLLs the programs would take.
TEST(DosPath, WindowsDirectoryOfTheSettingsIsTheUsersOwn)
{
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"ZENDREL_WINDIR", {}}, {"HOME", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name))
            s.value = v;
    passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const struct {
        const char* windir;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/srv/zendrel/windows", "/home/ann", "/srv/zendrel/windows"},
        {nullptr, "/home/ann", "/home/ann/.zendrel"},
        {nullptr, nullptr, std::string(account->pw_dir) + "/.zendrel"},
        {nullptr, "", std::string(account->pw_dir) + "/.zendrel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.windir ? c.windir : "(no ZENDREL_WINDIR)") + ", HOME " + (c.home ? c.home : "unset"));
        c.windir ? setenv("ZENDREL_WINDIR", c.windir, 1) : unsetenv("ZENDREL_WINDIR");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(platform::default_windows_directory(), c.expected);
    }
    for (const Saved& s : saved)
        s.value ? setenv(s.name, s.value->c_str(), 1) : unsetenv(s.name);
}

TEST(DosPath, TheHostFileOfADosPath)
{
    TempDir dir;
    mkdir(dir.file("Data").c_str(), 0777);
    make_file(dir.file("Data/Orders.db"));
    std::string base = dos_path_of(dir.path());
    const struct {
        std::string name;
        unsigned error;
        std::string host;
        bool exists, is_directory;
    } cases[] = {
        {base + "\\DATA\\ORDERS.DB", 0, dir.file("Data/Orders.db"), true, false},
        {base + "\\data\\new.db", 0, dir.file("Data/new.db"), false, false},
        {base + "\\DATA", 0, dir.file("Data"), true, true},
        {base + "\\NONE\\new.db", DOS_ERROR_PATH_NOT_FOUND, "", false, false},
        {base + "\\DATA\\a|b.db", DOS_ERROR_FILE_NOT_FOUND, "", false, false},
        {"", DOS_ERROR_FILE_NOT_FOUND, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostFile file;
        EXPECT_EQ(host_file_of_dos_path(c.name.c_str(), &file), c.error);
        EXPECT_EQ(file.host, c.host);
        EXPECT_EQ(file.exists, c.exists);
        EXPECT_EQ(file.is_directory, c.is_directory);
    }
}

// Directories are resolved from what earlier paths found, but only where the
// disk still shows the same: a directory replaced under its name, and a
// directory of the exact spelling appearing beside one found without regard
// to case, are seen at once.
TEST(DosPath, DirectoriesFoundBeforeFollowChangesOnDisk)
{
    TempDir dir;
    std::string base = dos_path_of(dir.path());
    mkdir(dir.file("Data").c_str(), 0777);
    make_file(dir.file("Data/a.txt"));
    mkdir(dir.file("Keep").c_str(), 0777);
    mkdir(dir.file("Keep/lower").c_str(), 0777);
    make_file(dir.file("Keep/lower/f.txt"));
    // Directories changed within the file system's time step are not relied
    // on: let the test directory's times age past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    OFSTRUCT of{};
    EXPECT_NE(OpenFile((base + "\\Data\\a.txt").c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(parsed(base + "\\Keep\\LOWER\\F.TXT"), base + "\\Keep\\lower\\f.txt");

    ASSERT_EQ(rename(dir.file("Data").c_str(), dir.file("Old").c_str()), 0);
    mkdir(dir.file("Data").c_str(), 0777);
    make_file(dir.file("Data/b.txt"));
    EXPECT_EQ(OpenFile((base + "\\Data\\a.txt").c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_NE(OpenFile((base + "\\Data\\b.txt").c_str(), &of, OF_EXIST), HFILE_ERROR);

    mkdir(dir.file("Keep/LOWER").c_str(), 0777);
    make_file(dir.file("Keep/LOWER/F.TXT"));
    EXPECT_EQ(parsed(base + "\\Keep\\LOWER\\F.TXT"), base + "\\Keep\\LOWER\\F.TXT")
        << "the exact spelling comes first";
}

// A directory read through for a name in another case is not read again
// while it stays as it was; a name made, renamed or removed in it since,
// in any spelling, is seen at once. Each change has a directory of its own,
// listed before the change.
TEST(DosPath, DirectoriesReadBeforeFollowTheirNamesOnDisk)
{
    const struct {
        const char* change;
        const char* before;  // the file the directory holds at first
        void (*apply)(const std::string& dir);
        const char* looked_for;
        const char* found;  // empty: not there
    } changes[] = {
        {"made", "Mixed.Txt", [](const std::string& d) { make_file(d + "/Picture.Bmp"); }, "PICTURE.BMP",
         "Picture.Bmp"},
        {"renamed", "Mixed.Txt", [](const std::string& d) { rename((d + "/Mixed.Txt").c_str(), (d + "/Other.Txt").c_str()); },
         "MIXED.TXT", ""},
        {"beside", "Other.Txt", [](const std::string& d) { make_file(d + "/OTHER.txt"); }, "other.TXT",
         "OTHER.txt"},
        {"removed", "Picture.Bmp", [](const std::string& d) { std::remove((d + "/Picture.Bmp").c_str()); },
         "PICTURE.BMP", ""},
    };
    TempDir dir;
    for (const auto& c : changes) {
        mkdir(dir.file(c.change).c_str(), 0777);
        make_file(dir.file(c.change) + "/" + c.before);
    }
    // Directories changed within the file system's time step are not listed:
    // let the test directories' times age past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        std::string base = dos_path_of(dir.file(c.change));
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile((base + "\\MISSING.BMP").c_str(), &of, OF_EXIST), HFILE_ERROR);
        c.apply(dir.file(c.change));
        std::string name = base + "\\" + c.looked_for;
        if (*c.found) {
            EXPECT_EQ(parsed(name), base + "\\" + c.found);
        } else {
            EXPECT_EQ(OpenFile(name.c_str(), &of, OF_EXIST), HFILE_ERROR);
        }
    }
}
