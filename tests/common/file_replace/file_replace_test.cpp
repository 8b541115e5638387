#include "file_replace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
