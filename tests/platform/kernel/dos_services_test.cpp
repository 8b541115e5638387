/*
 * Runs the DOS calls for scanning, directories, renaming, replacing, creating, disk space and file
 * times, and checks the error codes they return along with what the host's own file calls then
 * show. Except for the disk space test, each test works in a temporary directory, mostly reaching
 * host files through DOS paths spelled in another case, so name matching is tested with the
 * service itself. Two kinds of state outlive a single call: the current directory, and the scan
 * that a find_t carries from _dos_findfirst to _dos_findnext. Races and ownership are staged with
 * real processes and real file owners, the latter needing root.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/dos_directory.h"
#include "support/temp_dir.h"

using testing_support::dos_path_of;
using testing_support::TempDir;

namespace {

// Gives the names in the order the calls return them, without sorting, so the expected lists check
// the order too. A nonzero code ends the loop, which makes a failed first call look the same as no
// match; the codes are therefore checked apart from this helper.
std::vector<std::string> scan(const std::string& pattern, unsigned attributes)
{
    std::vector<std::string> names;
    find_t entry{};
    for (unsigned r = _dos_findfirst(pattern.c_str(), attributes, &entry); r == 0; r = _dos_findnext(&entry))
        names.push_back(entry.name);
    return names;
}

} // namespace

TEST(DirectoryScan, PatternsAndAttributes)
{
    TempDir dir;
    for (const char* name : {"orders.znl", "ABC.TXT", "axc.znl", "abcd.txt", "README", ".hidden.znl"})
        std::ofstream(dir.file(name)) << "12345";
    mkdir(dir.file("Sub").c_str(), 0777);
    std::string base = dos_path_of(dir.path());
    using Names = std::vector<std::string>;
    // Matching ignores case, yet the results come in byte order, where capitals sort before small
    // letters: ABC.TXT, README and Sub precede abcd.txt. A name with a leading dot counts as
    // hidden and appears when _A_HIDDEN is asked for.
    EXPECT_EQ(scan(base + "\\*.ZNL", _A_NORMAL), (Names{"axc.znl", "orders.znl"}));
    EXPECT_EQ(scan(base + "\\A?C.*", _A_NORMAL), (Names{"ABC.TXT", "axc.znl"}));
    // A lone * matches names without an extension, while *.* below also takes README, which has
    // none. Asking for _A_SUBDIR adds directories to the ordinary files and does not replace them.
    EXPECT_EQ(scan(base + "\\*", _A_NORMAL), (Names{"README"}));
    EXPECT_EQ(scan(base + "\\*.*", _A_SUBDIR), (Names{".", "..", "ABC.TXT", "README", "Sub", "abcd.txt",
                                                      "axc.znl", "orders.znl"}));
    EXPECT_EQ(scan(base + "\\*.ZNL", _A_HIDDEN), (Names{".hidden.znl", "axc.znl", "orders.znl"}));

    find_t entry{};
    ASSERT_EQ(_dos_findfirst((base + "\\orders.ZNL").c_str(), _A_NORMAL, &entry), 0u);
    EXPECT_EQ(entry.size, 5);
    EXPECT_EQ(entry.attrib, 0);
    ASSERT_EQ(_dos_findfirst((base + "\\SUB").c_str(), _A_SUBDIR, &entry), 0u);
    EXPECT_EQ(entry.attrib, _A_SUBDIR);
    // Three kinds of failure stay distinct: a wildcard that matches nothing, a plain name that is
    // not there, and a directory that is not there.
    EXPECT_EQ(_dos_findfirst((base + "\\*.XYZ").c_str(), 0, &entry), DOS_ERROR_NO_MORE_FILES);
    EXPECT_EQ(_dos_findfirst((base + "\\NOPE.TXT").c_str(), 0, &entry), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst((base + "\\NODIR\\*.*").c_str(), 0, &entry), DOS_ERROR_PATH_NOT_FOUND);
}

TEST(DirectoryScan, AStaleEntryDoesNotContinueAnotherScan)
{
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt"})
        std::ofstream(dir.file(name)) << "x";
    // With two matching files, this scan still has b.txt to give when it is left. The 16 scans
    // started after it are left unfinished too, so continuing the wrong one would yield a name and
    // not the expected end.
    find_t old_scan{};
    ASSERT_EQ(_dos_findfirst((dos_path_of(dir.path()) + "\\*.TXT").c_str(), 0, &old_scan), 0u);
    for (int i = 0; i < 16; ++i) {
        find_t other{};
        _dos_findfirst((dos_path_of(dir.path()) + "\\*.TXT").c_str(), 0, &other);
    }
    EXPECT_EQ(_dos_findnext(&old_scan), DOS_ERROR_NO_MORE_FILES);
}

TEST(DosServices, DirectoriesRenameAndDelete)
{
    // The current directory set by _dos_chdir outlives the test, hence this guard around it.
    // Declared first, it is destroyed after the temporary directory.
    testing_support::KeptDosDirectory kept;
    TempDir dir;
    std::string base = dos_path_of(dir.path());
    EXPECT_EQ(_dos_mkdir((base + "\\NEW").c_str()), 0u);
    EXPECT_EQ(_dos_mkdir((base + "\\new").c_str()), DOS_ERROR_ACCESS_DENIED) << "exists";
    EXPECT_EQ(_dos_mkdir((base + "\\A\\B").c_str()), DOS_ERROR_PATH_NOT_FOUND);
    struct stat st;
    EXPECT_EQ(stat(dir.file("NEW").c_str(), &st), 0) << "made with the name as written";

    std::ofstream(dir.file("NEW/one.txt")) << "1";
    EXPECT_EQ(_dos_rename((base + "\\new\\ONE.TXT").c_str(), (base + "\\new\\Two.txt").c_str()), 0u);
    EXPECT_EQ(stat(dir.file("NEW/Two.txt").c_str(), &st), 0);
    EXPECT_EQ(_dos_rename((base + "\\new\\ONE.TXT").c_str(), (base + "\\x").c_str()), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_rmdir((base + "\\NEW").c_str()), DOS_ERROR_ACCESS_DENIED) << "not empty";
    EXPECT_EQ(_dos_unlink((base + "\\NEW\\TWO.TXT").c_str()), 0u);
    EXPECT_EQ(_dos_unlink((base + "\\NEW\\TWO.TXT").c_str()), DOS_ERROR_FILE_NOT_FOUND);

    // NEW is empty by now, so the refusal that follows can come only from its being the current
    // directory. Moving back to the base lets the same call succeed.
    ASSERT_EQ(_dos_chdir((base + "\\NEW").c_str()), 0u);
    EXPECT_EQ(_dos_rmdir((base + "\\NEW").c_str()), DOS_ERROR_CURRENT_DIRECTORY);
    ASSERT_EQ(_dos_chdir(base.c_str()), 0u);
    EXPECT_EQ(_dos_rmdir((base + "\\NEW").c_str()), 0u);
    EXPECT_EQ(_dos_chdir((base + "\\NEW").c_str()), DOS_ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(_dos_chdir("Z:\\"), DOS_ERROR_INVALID_DRIVE);
}

// Processes renaming their files onto one free name at the same moment: one
// takes it, every other is refused and keeps its file, so no file is ever
// renamed over another and lost.
TEST(DosServices, RenamesOntoOneNameAtOnceLoseNoFile)
{
    TempDir dir;
    constexpr int movers = 8;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The pipe is a starting gate: each child blocks in read until the parent has forked them
        // all, so that the renames run as close together as possible. One round may miss the race,
        // hence the repeats.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < movers; ++i) {
            std::string name = "F" + std::to_string(i);
            std::ofstream(dir.file(name)) << name;
            pid_t child = fork();
            if (child == 0) {
                char go;
                // Without this close the child would itself keep the write end open, and its read
                // could not see end of file if the parent went away before opening the gate.
                close(start[1]);
                unsigned result = read(start[0], &go, 1) == 1
                                      ? _dos_rename(dir.dos_file(name).c_str(), dir.dos_file("TARGET").c_str())
                                      : 99;
                // Status 0 means renamed and 1 refused as expected; 2 covers any other error and a
                // failed read, and is counted in neither total below. _exit also leaves the
                // destructor of dir to the parent, which still needs the directory.
                _exit(result == 0 ? 0 : result == DOS_ERROR_ACCESS_DENIED ? 1 : 2);
            }
            children.push_back(child);
        }
        close(start[0]);
        // One byte for each child: 8 bytes let 8 reads of one byte return.
        ASSERT_EQ(write(start[1], std::string(movers, 'g').data(), movers), movers);
        close(start[1]);
        int renamed = 0, refused = 0;
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            renamed += WIFEXITED(status) && WEXITSTATUS(status) == 0;
            refused += WIFEXITED(status) && WEXITSTATUS(status) == 1;
        }
        EXPECT_EQ(renamed, 1);
        EXPECT_EQ(refused, movers - 1);
        std::vector<std::string> names = dir.names();
        // One TARGET and 7 refused files make 8 names; a rename over another file would leave
        // fewer. They are then removed so that TARGET is free in the next round.
        EXPECT_EQ(names.size(), size_t{movers}) << "the target and every refused file";
        for (const std::string& name : names)
            std::filesystem::remove(dir.file(name));
    }
}

TEST(DosServices, AFileIsReplacedUnderItsOwnSpellingOnlyByAnotherFile)
{
    TempDir dir;
    std::string base = dos_path_of(dir.path());
    std::ofstream(dir.file("Old.txt")) << "old";
    std::ofstream(dir.file("NEW.TMP")) << "new";
    mkdir(dir.file("Folder").c_str(), 0777);
    // The rows cover a missing file and a directory on either side. A refusal must leave Old.txt
    // and NEW.TMP alone, since the successful replace below uses both.
    const struct {
        const char* file;
        const char* new_contents;
        unsigned error;
    } refused[] = {
        {"\\OLD.TXT", "\\NONE.TMP", DOS_ERROR_FILE_NOT_FOUND},
        {"\\NONE.TXT", "\\NEW.TMP", DOS_ERROR_FILE_NOT_FOUND},
        {"\\FOLDER", "\\NEW.TMP", DOS_ERROR_ACCESS_DENIED},
        {"\\OLD.TXT", "\\FOLDER", DOS_ERROR_ACCESS_DENIED},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(replace_file_with((base + c.file).c_str(), (base + c.new_contents).c_str()), c.error);
    }
    ASSERT_EQ(replace_file_with((base + "\\OLD.TXT").c_str(), (base + "\\new.tmp").c_str()), 0u);
    // Read back under the host spelling Old.txt, though the call said OLD.TXT: the name on disk
    // stays and the contents change. The source name is gone afterwards.
    std::ifstream replaced(dir.file("Old.txt"));
    std::string text;
    replaced >> text;
    EXPECT_EQ(text, "new");
    struct stat st;
    EXPECT_NE(stat(dir.file("NEW.TMP").c_str(), &st), 0);
}

// The new contents take the old file's permissions with its name: a save
// of a file that only its owner may read must not leave it readable by all.
TEST(DosServices, AReplacedFileKeepsItsPermissions)
{
    TempDir dir;
    std::string base = dos_path_of(dir.path());
    // None of these modes equals the 0644 given to the new file, so a match cannot come from the
    // new file's own mode. 0600 and 0640 are tighter than it, 0755 wider. chmod sets them exactly,
    // whatever the umask.
    for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
        SCOPED_TRACE(mode);
        std::ofstream(dir.file("OLD.TXT")) << "old";
        std::ofstream(dir.file("NEW.TMP")) << "new";
        ASSERT_EQ(chmod(dir.file("OLD.TXT").c_str(), mode), 0);
        ASSERT_EQ(chmod(dir.file("NEW.TMP").c_str(), 0644), 0);
        ASSERT_EQ(replace_file_with((base + "\\OLD.TXT").c_str(), (base + "\\NEW.TMP").c_str()), 0u);
        struct stat st;
        ASSERT_EQ(stat(dir.file("OLD.TXT").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

// A file replaced under the name of a symbolic link is the file the link
// leads to; the link stays.
TEST(DosServices, AFileIsReplacedThroughALink)
{
    TempDir dir;
    std::string base = dos_path_of(dir.path());
    std::ofstream(dir.file("REAL.TXT")) << "old";
    std::ofstream(dir.file("NEW.TMP")) << "new";
    std::filesystem::create_symlink("REAL.TXT", dir.file("LINK.TXT"));
    ASSERT_EQ(replace_file_with((base + "\\LINK.TXT").c_str(), (base + "\\NEW.TMP").c_str()), 0u);
    // Renaming over the link itself would fail both checks: LINK.TXT would be a plain file and
    // REAL.TXT would still say old.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.TXT")));
    std::ifstream replaced(dir.file("REAL.TXT"));
    std::string text;
    replaced >> text;
    EXPECT_EQ(text, "new");
}

// In a sticky directory open to every user, a link is followed only when
// it is the user's own or the directory owner's, as the host's guard of
// such directories has it: anyone may put a link there under a name a
// program writes (CODEWELL's error file in the current directory), leading
// to a file of the user's that the replace would then overwrite.
TEST(DosServices, AReplaceFollowsNoLinkOfAnotherUserInASharedDirectory)
{
    constexpr uid_t other_user = 65534;
    // The last row gives link and directory to the same other user, so the link is foreign to the
    // caller but matches the directory's owner. The first row changes no owner and so runs without
    // root, before a skip can end the test.
    const struct {
        const char* name;
        bool is_link_foreign;
        bool is_directory_foreign;
        bool is_followed;
    } cases[] = {
        {"the user's own link", false, false, true},
        {"another user's link", true, false, false},
        {"the directory owner's link", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string shared = dir.file("shared");
        ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
        // mkdir's mode is cut by the umask, so chmod sets the sticky bit and write access for
        // everyone.
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        std::ofstream(dir.file("REAL.TXT")) << "old";
        std::ofstream(shared + "/NEW.TMP") << "new";
        std::filesystem::create_symlink("../REAL.TXT", shared + "/BAS.TMP");
        // lchown changes the link itself; chown would follow it and give away REAL.TXT.
        if ((c.is_link_foreign && lchown((shared + "/BAS.TMP").c_str(), other_user, other_user) != 0) ||
            (c.is_directory_foreign && chown(shared.c_str(), other_user, other_user) != 0))
            GTEST_SKIP() << "giving a file to another user takes root";
        std::string base = dos_path_of(shared);
        // The call succeeds in each case; what differs is where the contents land. A link not
        // followed is itself replaced by a plain file, and REAL.TXT keeps its old text.
        ASSERT_EQ(replace_file_with((base + "\\BAS.TMP").c_str(), (base + "\\NEW.TMP").c_str()), 0u);
        std::string text;
        std::ifstream(dir.file("REAL.TXT")) >> text;
        EXPECT_EQ(text, c.is_followed ? "new" : "old");
        EXPECT_EQ(std::filesystem::is_symlink(shared + "/BAS.TMP"), c.is_followed) << "an unfollowed link is replaced";
    }
}

TEST(DosServices, CreateNewTakesOnlyAFreeName)
{
    TempDir dir;
    std::ofstream(dir.file("Taken.txt")) << "keep";
    // Starts at 0 so that the HFILE_ERROR expected after the refusal must have been written by the
    // call.
    HFILE file = 0;
    EXPECT_EQ(_dos_creatnew(dir.dos_file("TAKEN.TXT").c_str(), 0, &file), DOS_ERROR_FILE_EXISTS) << "any case";
    EXPECT_EQ(file, HFILE_ERROR);
    EXPECT_EQ(_dos_creatnew(dir.dos_file("NONE\\A.TXT").c_str(), 0, &file), DOS_ERROR_PATH_NOT_FOUND);

    ASSERT_EQ(_dos_creatnew(dir.dos_file("NEW.TXT").c_str(), 0, &file), 0u);
    EXPECT_EQ(_lwrite(file, "abc", 3), 3u);
    EXPECT_EQ(_lclose(file), 0);
    HFILE again = 0;
    EXPECT_EQ(_dos_creatnew(dir.dos_file("new.txt").c_str(), 0, &again), DOS_ERROR_FILE_EXISTS);

    // A refused create must not have truncated the file that holds the name.
    std::ifstream kept(dir.file("Taken.txt"));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

TEST(DosServices, FreeSpaceOfAnUnknownDriveLeavesTheOutputs)
{
    // The sevens show whether a failed call wrote anything. Drives count from 1 for A:, so 27 lies
    // past Z: and 3 is C:.
    diskfree_t space{7, 7, 7, 7};
    EXPECT_EQ(_dos_getdiskfree(27, &space), DOS_ERROR_INVALID_DRIVE);
    EXPECT_EQ(space.bytes_per_sector, 7u);
    ASSERT_EQ(_dos_getdiskfree(3, &space), 0u);
    EXPECT_EQ(space.bytes_per_sector, 512u);
    // Disk sizes vary by host, so only the relations are checked: free clusters within the total,
    // and the total within 16 bits.
    EXPECT_LE(space.avail_clusters, space.total_clusters);
    EXPECT_LE(space.total_clusters, 0xFFFFu);
}

TEST(DosServices, FileTimesRoundTripInDosPacking)
{
    TempDir dir;
    HFILE file = _lcreat(dos_path_of(dir.file("t.dat")).c_str(), 0);
    // DOS keeps handles 0 to 4 for its standard devices, so files begin at 5; this also catches
    // HFILE_ERROR, which is negative.
    ASSERT_GE(file, 5);
    // A DOS date packs years since 1980, month and day, so 44 gives 2024 and the value is 0x585D.
    // A time counts seconds in steps of two, so 10 means 20 seconds and the value is 0x6DAA; an
    // odd second would not survive the round trip.
    unsigned date = (44u << 9) | (2u << 5) | 29u; // 29 February 2024
    unsigned time = (13u << 11) | (45u << 5) | 10u; // 13:45:20
    EXPECT_EQ(_dos_setftime(file, date, time), 0u);
    unsigned got_date = 0, got_time = 0;
    EXPECT_EQ(_dos_getftime(file, &got_date, &got_time), 0u);
    EXPECT_EQ(got_date, date);
    EXPECT_EQ(got_time, time);
    _lclose(file);
    // The earlier read left the real date here; setting 1 makes a write by the failing call
    // visible.
    got_date = 1;
    EXPECT_EQ(_dos_getftime(file, &got_date, &got_time), DOS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(got_date, 1u) << "outputs written on success only";

    dosdate_t today{};
    dostime_t now{};
    _dos_getdate(&today);
    _dos_gettime(&now);
    EXPECT_GE(today.year, 2024);
    EXPECT_LE(today.dayofweek, 6);
    EXPECT_LE(now.hour, 23);
}
