// The command file's entries and the profile's lines, from files of the
// test's own; damaged files give empty lines and never a message.
#include "data_source_profiles.h"
#include "support/temp_dir.h"

#include "user/message_box_answers.h"
#include "win/kernel_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using testing_support::dos_path_of;
using testing_support::TempDir;

// Follows the path from a command file through its numbered '$' entries to a profile and its
// lines. The loaded profile is held outside the fixture and survives a test, so it is forgotten
// both before and after each one. Files are written into a temporary directory of the fixture's
// own, and the tests read either a single entry or, after a load, the profile's lines and dialect.
class DataSourceProfiles : public testing::Test {
protected:
    void SetUp() override { forget_data_source_profile(); }
    void TearDown() override { forget_data_source_profile(); }

    std::string write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the line ends exactly as given, which matters because some texts mix
        // CR LF with a bare LF. The temporary stream closes at the end of the statement, so the
        // file is complete before its path is returned.
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return dir.dos_file(name);
    }
    std::string entry(const std::string& command_file, int kind) const
    {
        char buffer[COMMAND_ENTRY_SIZE] = "untouched";
        int found = read_command_file_entry_from(command_file.c_str(), kind, buffer);
        // A failed read shows the buffer too: "(none: )" means it was emptied, while "(none:
        // untouched)" would mean it was never written.
        return found ? buffer : "(none: " + std::string(buffer) + ")";
    }
    std::string line(int n) const
    {
        char buffer[PROFILE_LINE_SIZE];
        copy_profile_line(n, buffer);
        return buffer;
    }

    TempDir dir;
};

TEST_F(DataSourceProfiles, TheKthDollarSignNamesTheProfileOfKindK)
{
    // Entries are counted by their '$', so the first line counts for nothing. Blanks and tabs
    // after the sign are skipped and the name ends at the next one, as in "$\tTHIRD.PRF\tx". The
    // 100 letters are cut to 79. The bare '$' yields no name but keeps number 5, which makes LAST
    // the sixth.
    std::string file = write("ENTRIES.CMD", "comment without the sign\r\n$FIRST.PRF\r\n$  SECOND.PRF more\r\n"
                                            "$\tTHIRD.PRF\tx\n$" + std::string(100, 'L') + "\r\n$\r\n$LAST");
    const struct {
        int kind;
        std::string expected;
    } cases[] = {
        {1, "FIRST.PRF"},
        {2, "SECOND.PRF"},
        {3, "THIRD.PRF"},
        {4, std::string(79, 'L')},
        {5, "(none: )"},
        {6, "LAST"},
        {7, "(none: )"},
        {0, "(none: )"},
        {9, NO_PROFILE_ENTRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry(file, c.kind), c.expected) << "kind " << c.kind;
    EXPECT_EQ(entry(dir.dos_file("MISSING.CMD"), 1), "(none: )");
    EXPECT_EQ(entry(dir.dos_file("MISSING.CMD"), 9), NO_PROFILE_ENTRY) << "kind 9 reads no file";
    EXPECT_EQ(entry(write("PLAIN.CMD", "no entries at all\r\n"), 1), "(none: )");
}

TEST_F(DataSourceProfiles, KindTwoLoadsTheSecondProfileAndAFailedLoadKeepsThePreviousOne)
{
    std::string one = write("ONE.PRF", "[ONE]1,2, T, V\r\nselect 1\r\n");
    std::string two = write("TWO.PRF", "[TWO]1,2, T, V\r\nselect 2\r\n");
    // The entries are full paths, so the search for a profile without a directory plays no part
    // here. The third names a file that was never written.
    std::string commands = write("QP.CMD", "$" + one + "\r\n$" + two + "\r\n$" + dir.dos_file("NONE.PRF") + "\r\n");
    // Boxes shown earlier may still be in the list, so the test compares counts instead of
    // expecting it empty.
    size_t boxes = platform::shown_message_boxes().size();

    EXPECT_EQ(load_profile_of_kind(commands.c_str(), 2), 1);
    EXPECT_EQ(line(0), "[TWO]1,2, T, V");
    EXPECT_EQ(load_profile_of_kind(commands.c_str(), 3), 0) << "its profile is missing";
    EXPECT_EQ(load_profile_of_kind(commands.c_str(), 4), 0) << "no entry";
    EXPECT_EQ(load_profile_of_kind(dir.dos_file("NO.CMD").c_str(), 1), 0) << "no command file";
    // Three loads have failed by now, each at a different stage, and the lines still come from
    // TWO.PRF.
    EXPECT_EQ(line(1), "select 2") << "the previous profile stays";

    // This kind succeeds and drops the loaded profile. A line then reads as present but empty,
    // result 1, whereas a line past the end of a loaded profile gives 0.
    EXPECT_EQ(load_profile_of_kind(commands.c_str(), CATALOG_SESSION_KIND), 1);
    EXPECT_EQ(read_profile_line(1), 1) << "without a profile a line reads empty";
    EXPECT_STREQ(current_profile_line(), "");
    EXPECT_EQ(builder_dialect(), BuilderDialect::Original);
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes) << "no message";
}

// A profile named without a directory is the one beside the command file,
// not a file of that name in the current directory; one found only there
// is still read.
TEST_F(DataSourceProfiles, ABareProfileNameIsTheOneBesideTheCommandFile)
{
    std::string installed = write("SAME.PRF", "[INSTALLED]1,2, T, V\r\nselect 1\r\n");
    std::string commands = write("QP.CMD", "$SAME.PRF\r\n$ELSEWHERE.PRF\r\n");
    TempDir current;
    std::ofstream(current.file("SAME.PRF"), std::ios::binary) << "[PLANTED]1,2, T, V\r\ndelete from t\r\n";
    std::ofstream(current.file("ELSEWHERE.PRF"), std::ios::binary) << "[ELSEWHERE]1,2, T, V\r\nselect 2\r\n";
    unsigned drive = 0;
    _dos_getdrive(&drive);
    char directory[64] = "";
    ASSERT_EQ(_dos_getcurdir(0, directory), 0u);
    // _dos_getcurdir gives the path without drive and leading backslash, so both are added to get
    // one that can be changed back to. Drives count from 1: drive 3 becomes 'A' + 2, which is
    // "C:\".
    std::string was = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" + directory;
    ASSERT_EQ(_dos_chdir(dos_path_of(current.path()).c_str()), 0u);

    EXPECT_EQ(load_profile_of_kind(commands.c_str(), 1), 1);
    EXPECT_EQ(line(0), "[INSTALLED]1,2, T, V");
    EXPECT_EQ(load_profile_of_kind(commands.c_str(), 2), 1);
    EXPECT_EQ(line(0), "[ELSEWHERE]1,2, T, V") << "found through the file search";
    // The current directory belongs to the process, so it is put back for later tests. The checks
    // since the change are EXPECTs, which do not leave the test early, so a failed one still gets
    // here.
    _dos_chdir(was.c_str());
}

TEST_F(DataSourceProfiles, LinesAreCutAtTheirBoundAndCommentsReadEmpty)
{
    std::string long_line(300, 'x');
    std::string profile = write("P.PRF", "[SQLITE]1,2, T, V\r\nselect name from t\r\n*skipped\n* line 3\r\n"
                                         "rollback\r\n" + long_line + "\r\n$ types\r\nchar maxlength 10\r\n"
                                         "double precision\r\ninteger");
    std::string commands = write("QP.CMD", "$" + profile);
    ASSERT_EQ(load_profile_of_kind(commands.c_str(), 1), 1);
    const struct {
        int n;
        int result;
        std::string text;
    } cases[] = {
        {0, 1, "[SQLITE]1,2, T, V"},
        {1, 1, "select name from t"},
        {2, 0, ""},
        {3, 0, ""},
        {4, 1, "rollback"},
        {5, 1, std::string(255, 'x')},
        {100, 1, "char maxlength 10"},
        {101, 1, "double precision"},
        {102, 1, "integer"},
        {103, 0, ""},
        {40, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(read_profile_line(c.n), c.result);
        // The text is checked even where the result is 0, so a missing line or a comment must also
        // clear what the previous read left behind.
        EXPECT_EQ(std::string(current_profile_line()), c.text);
    }
    EXPECT_EQ(builder_dialect(), BuilderDialect::Standard);

    // Loading a second profile replaces the first one's data types and dialect as well: number 100
    // was "char maxlength 10" a moment ago and now gives 0.
    ASSERT_EQ(load_profile_of_kind(write("Q.CMD", "$" + write("T.PRF", "[tera]3,4, T, V\r\nselect\r\n")).c_str(), 1), 1);
    EXPECT_EQ(read_profile_line(100), 0) << "a profile without '$' has no data types";
    EXPECT_EQ(builder_dialect(), BuilderDialect::Original);
}

} // namespace
