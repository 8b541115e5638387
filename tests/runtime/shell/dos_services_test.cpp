// The DOS services on a drive mapped to a temporary host directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "shell/dos_services.h"
#include "support/drive_setting.h"
#include "support/temp_dir.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"

namespace {

// Runs the DOS file, drive, program and clock services against real host state. The fixture makes
// WORK in a temporary directory, maps D: to that directory and changes to D:\WORK, so the relative
// names given to the services land in m_host. Tests then check an effect from the other side, with
// stat or a file stream on the host, or by asking a second service. Success is 1 for
// change_drive_and_directory and get_dos_timestamp but 0 for the rest, so the expected values
// differ from call to call.
constexpr int drive_d = 4;

// D: stands for a temporary directory of the test's own, through the
// layer's drive setting; each test works in a directory below it.
class DosServices : public testing::Test {
protected:
    // The members are built before this runs, so D: is already mapped. WORK is made through the
    // host first because the change of directory needs it to exist; a failed ASSERT here keeps the
    // test body from running.
    void SetUp() override
    {
        m_name = "WORK";
        m_host = m_root.file(m_name);
        ASSERT_EQ(mkdir(m_host.c_str(), 0700), 0);
        ASSERT_EQ(change_drive_and_directory(("D:\\" + m_name).c_str()), 1);
    }

    void write_host_file(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any service opens or renames it.
        std::ofstream(m_host + "/" + name) << text;
    }
    bool host_exists(const std::string& name)
    {
        struct stat info;
        return stat((m_host + "/" + name).c_str(), &info) == 0;
    }

    testing_support::TempDir m_root;
    // Must stay below m_root: its initialiser reads the path of m_root, and members are destroyed
    // in reverse, so the setting goes before the directory object does.
    testing_support::DriveSetting m_drive_d{"D:=" + m_root.path()};
    std::string m_name;
    std::string m_host;
};

TEST_F(DosServices, ChangesDriveAndDirectory)
{
    ASSERT_EQ(make_directory("SUB"), 0);
    EXPECT_EQ(change_drive_and_directory("sub"), 1);
    char directory[64];
    // Drive 0 means the current drive; other numbers count from 1 for A:. The answer has no drive
    // letter and no leading backslash.
    ASSERT_EQ(get_current_directory(0, directory), 0);
    EXPECT_EQ(std::string(directory), m_name + "\\SUB");
    // get_current_drive counts from 0 for A:, so D: is 3 here but 4 for get_current_directory.
    EXPECT_EQ(get_current_drive(), drive_d - 1);

    // The drive letter in either case; the drive alone keeps its directory.
    EXPECT_EQ(change_drive_and_directory("c:\\"), 1);
    EXPECT_EQ(get_current_drive(), 2);
    ASSERT_EQ(get_current_directory(drive_d, directory), 0);
    EXPECT_EQ(std::string(directory), m_name + "\\SUB");
    EXPECT_EQ(change_drive_and_directory("d:"), 1);
    EXPECT_EQ(get_current_drive(), drive_d - 1);
    ASSERT_EQ(get_current_directory(0, directory), 0);
    EXPECT_EQ(std::string(directory), m_name + "\\SUB");

    EXPECT_EQ(change_drive_and_directory("D:\\"), 1);
    ASSERT_EQ(get_current_directory(drive_d, directory), 0);
    EXPECT_STREQ(directory, "");
}

TEST_F(DosServices, RefusesMissingDrivesAndDirectories)
{
    EXPECT_EQ(change_drive_and_directory("Z:"), 0);
    EXPECT_EQ(change_drive_and_directory("Z:\\"), 0);
    EXPECT_EQ(change_drive_and_directory("1:"), 0);
    EXPECT_EQ(get_current_drive(), drive_d - 1);
    // A failed change must leave both the drive and the directory as they were, which the next
    // lines check.
    EXPECT_EQ(change_drive_and_directory("NOWHERE"), 0);
    char directory[64];
    ASSERT_EQ(get_current_directory(0, directory), 0);
    EXPECT_EQ(std::string(directory), m_name);
    EXPECT_NE(get_current_directory(26, directory), 0);
}

TEST_F(DosServices, MakesRenamesAndRemoves)
{
    write_host_file("old.txt", "data");
    EXPECT_EQ(rename_file("OLD.TXT", "NEW.TXT"), 0);
    EXPECT_TRUE(host_exists("NEW.TXT"));
    EXPECT_FALSE(host_exists("old.txt"));
    EXPECT_EQ(rename_file("OLD.TXT", "OTHER.TXT"), DOS_ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(make_directory("DIR"), 0);
    EXPECT_NE(make_directory("DIR"), 0);
    // A rename with a path in the new name moves the file, which also fills DIR for the refusal
    // two lines down.
    EXPECT_EQ(rename_file("NEW.TXT", "DIR\\MOVED.TXT"), 0);
    EXPECT_TRUE(host_exists("DIR/MOVED.TXT"));
    EXPECT_NE(remove_directory("DIR"), 0);

    // The file has to go first: only then is DIR empty and its removal accepted.
    EXPECT_EQ(delete_file("dir\\moved.txt"), 0);
    EXPECT_EQ(delete_file("DIR\\MOVED.TXT"), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(remove_directory("DIR"), 0);
    EXPECT_FALSE(host_exists("DIR"));
    EXPECT_NE(remove_directory("DIR"), 0);
}

TEST_F(DosServices, DiskFreeSpace)
{
    WORD bytes_per_cluster = 77;
    DWORD free_clusters = 77;
    ASSERT_EQ(get_disk_free_space(drive_d, &bytes_per_cluster, &free_clusters), 0);
    EXPECT_GT(bytes_per_cluster, 0);
    EXPECT_GT(free_clusters, 0u);
    diskfree_t space{};
    ASSERT_EQ(_dos_getdiskfree(drive_d, &space), 0);
    // Compares free bytes, not cluster counts, as the two services may divide the space into
    // clusters of different sizes. The products are taken in 64 bits because a large disk
    // overflows 32.
    EXPECT_EQ(uint64_t{bytes_per_cluster} * free_clusters,
              uint64_t{space.sectors_per_cluster} * space.bytes_per_sector * space.avail_clusters);
    ASSERT_EQ(get_disk_free_space(0, &bytes_per_cluster, &free_clusters), 0);

    // Sets marker values again, so that the checks below prove a failed call leaves both outputs
    // untouched. Drive 26 is Z:, which has no mapping, and 27 lies beyond the last letter.
    bytes_per_cluster = 77;
    free_clusters = 77;
    EXPECT_EQ(get_disk_free_space(27, &bytes_per_cluster, &free_clusters), -1);
    EXPECT_EQ(get_disk_free_space(26, &bytes_per_cluster, &free_clusters), -1);
    EXPECT_EQ(bytes_per_cluster, 77);
    EXPECT_EQ(free_clusters, 77u);
}

TEST_F(DosServices, FileDateAndTime)
{
    OFSTRUCT of{};
    HFILE file = OpenFile("STAMP.DAT", &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // 7 January 1993, 13:45:30.
    const WORD date = static_cast<WORD>((1993 - 1980) << 9 | 1 << 5 | 7);
    // Seconds are stored halved, so only even ones survive the round trip: 13 * 2048 + 45 * 32 +
    // 15 = 28079.
    const WORD time = static_cast<WORD>(13 << 11 | 45 << 5 | 30 / 2);
    EXPECT_EQ(set_file_time(file, date, time), 0);
    WORD read_date = 0;
    WORD read_time = 0;
    EXPECT_EQ(get_file_time(file, &read_date, &read_time), 0);
    EXPECT_EQ(read_date, date);
    EXPECT_EQ(read_time, time);
    _lclose(file);

    read_date = 1;
    read_time = 2;
    EXPECT_EQ(get_file_time(file, &read_date, &read_time), DOS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(read_date, 1);
    EXPECT_EQ(read_time, 2);
}

// The probe program writes its arguments to the report file named first.
TEST_F(DosServices, StartsAProgramWithItsCommandTail)
{
    std::string report = m_host + "/report";
    std::string tail_text = " " + report + " exit \"two words\"\r";
    HGLOBAL tail_block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(tail_text.size() + 1));
    auto* tail = static_cast<char*>(GlobalLock(tail_block));
    // A DOS command tail is a count byte, the text and a carriage return that is not counted,
    // hence the size minus 1. The block has one byte more than the text for the count, and the
    // report path must be short enough for the total to fit in one byte.
    tail[0] = static_cast<char>(tail_text.size() - 1);
    std::memcpy(tail + 1, tail_text.data(), tail_text.size());
    DosExecParameters parameters{0, native_to_far(tail), 0, 0};

    EXPECT_EQ(exec_program_service("LAUNCH_PROBE.EXE", &parameters), 0);
    // Read straight after the call, so the test relies on the program having written its report by
    // the time the service returns.
    std::ifstream written(report);
    std::string line;
    ASSERT_TRUE(std::getline(written, line));
    EXPECT_EQ(line, "two words");

    EXPECT_EQ(exec_program_service("NOSUCHPROGRAM.EXE", &parameters), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(exec_program_service("C:\\NO\\SUCH\\DIR\\PROG.EXE", nullptr), DOS_ERROR_PATH_NOT_FOUND);
    GlobalUnlock(tail_block);
    GlobalFree(tail_block);
}

TEST(DosTimestamp, GivesTheSystemTimeAndDate)
{
    std::time_t before = std::time(nullptr);
    DosTimestamp stamp{};
    EXPECT_EQ(get_dos_timestamp(&stamp), 1);
    std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    int seconds_of_day = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // The date fields are compared exactly, so a run close to midnight is skipped. At most 86397
    // seconds plus a gap of 2 gives 86399, still the same day; the same gap stays within the
    // tolerance of 3 below.
    if (std::difftime(after, before) > 2 || seconds_of_day > 86400 - 3)
        GTEST_SKIP() << "the clock moved too far to compare";
    EXPECT_EQ(stamp.year, local.tm_year + 1900);
    EXPECT_EQ(stamp.month, local.tm_mon + 1);
    EXPECT_EQ(stamp.day, local.tm_mday);
    EXPECT_EQ(stamp.weekday, local.tm_wday);
    EXPECT_NEAR(stamp.hour * 3600 + stamp.minute * 60 + stamp.second, seconds_of_day, 3);
}

} // namespace
