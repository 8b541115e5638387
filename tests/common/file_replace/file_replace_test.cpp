#include "file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

std::string contents(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// Scratch files that another save still holds are neither reused nor
// touched, and none of ours is left behind.
TEST(FileReplace, PassesOverScratchNamesInUse)
{
    TempDir dir;
    std::ofstream(dir.file("~ZN0000.TMP")) << "other save's new file";
    std::ofstream(dir.file("~ZN0000.BAK")) << "other save's old file";
    std::ofstream(dir.file("FORM.ZNL")) << "old";

    const std::string text = "new contents";
    std::string full_path, error;
    ASSERT_TRUE(replace_file_contents(dir.dos_file("FORM.ZNL").c_str(),
                                      {reinterpret_cast<const BYTE*>(text.data()), text.size()}, &full_path, &error))
        << error;

    EXPECT_EQ(contents(dir.file("FORM.ZNL")), text);
    EXPECT_EQ(contents(dir.file("~ZN0000.TMP")), "other save's new file");
    EXPECT_EQ(contents(dir.file("~ZN0000.BAK")), "other save's old file");
    std::ifstream leftover_tmp(dir.file("~ZN0001.TMP")), leftover_bak(dir.file("~ZN0001.BAK"));
    EXPECT_FALSE(leftover_tmp.good());
    EXPECT_FALSE(leftover_bak.good());
}

// A file that takes a new name while its replacement is written is replaced
// in turn, not refused.
TEST(FileReplace, AFileThatComesMeanwhileIsReplacedToo)
{
    TempDir dir;
    FileReplacement replacement;
    std::string error;
    ASSERT_EQ(begin_file_replacement(dir.dos_file("NEW.ZNX").c_str(), &replacement, &error), 0u) << error;
    ASSERT_EQ(_lwrite(replacement.file, "module", 6), 6u);
    std::ofstream(dir.file("new.znx")) << "another program's";
    ASSERT_EQ(commit_file_replacement(&replacement, &error), 0u) << error;
    EXPECT_EQ(contents(dir.file("new.znx")), "module");
    std::ifstream left(dir.file("~ZN0000.TMP"));
    EXPECT_FALSE(left.good());
}

// A save through a symbolic link writes the file that the link leads to, in
// that file's own directory, and leaves the link a link: renamed over, the
// link was gone and the file it named kept its old contents.
TEST(FileReplace, ASaveThroughALinkWritesTheFileItLeadsTo)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* link_text; // relative to the link's directory, or "" for the absolute path
        bool through_a_second_link;
    } cases[] = {
        {"absolute link", "", false},
        {"relative link", "../real/FORM.ZNL", false},
        {"link to a link", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.file("real"));
        fs::create_directory(dir.file("links"));
        std::ofstream(dir.file("real/FORM.ZNL")) << "old";
        ASSERT_EQ(chmod(dir.file("real/FORM.ZNL").c_str(), 0600), 0);
        fs::path leads_to = *c.link_text ? fs::path(c.link_text) : fs::path(dir.file("real/FORM.ZNL"));
        if (c.through_a_second_link) {
            fs::create_symlink(leads_to, dir.file("links/MIDDLE.ZNL"));
            leads_to = dir.file("links/MIDDLE.ZNL");
        }
        fs::create_symlink(leads_to, dir.file("links/FORM.ZNL"));

        FileReplacement replacement;
        std::string error;
        ASSERT_EQ(begin_file_replacement(dir.dos_file("links/FORM.ZNL").c_str(), &replacement, &error), 0u) << error;
        EXPECT_EQ(replacement.directory, dir.dos_file("real\\")) << "the new file is written beside the old one";
        ASSERT_EQ(_lwrite(replacement.file, "new", 3), 3u);
        ASSERT_EQ(commit_file_replacement(&replacement, &error), 0u) << error;

        EXPECT_TRUE(fs::is_symlink(dir.file("links/FORM.ZNL")));
        EXPECT_EQ(contents(dir.file("real/FORM.ZNL")), "new");
        EXPECT_EQ(fs::status(dir.file("real/FORM.ZNL")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"links", "real"}));
        EXPECT_FALSE(fs::exists(dir.file("real/~ZN0000.TMP")) || fs::exists(dir.file("links/~ZN0000.TMP")));
    }
}
