// The icons of form windows: one extracted through the C API from a file or
// from a member of the loaded run file (through a temporary copy that goes
// again), and form property 128, which a minimized form paints and whose
// previous icon is destroyed.
#include "form_window_fixture.h"

#include "forms/forms.h"
#include "native_api.h"
#include "runtime/forms/run_file_bytes.h"
#include "support/icon_files.h"
#include "user/cursors.h"

#include "display/display_control.h"
#include "win/shell.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the icon calls of the C API against a form window and compares what the minimized form
// paints with the pictures of an icon file. The fixture writes PICS.ICO and a form file and opens
// the form before a test starts; the tests then extract icons by an index that counts from 0, hand
// one to the form and let shown_pixels and shows_image judge the result. Extraction results of 0
// and 1 are failures, so a real icon is greater than 1. A loaded run file outlives the test body,
// so the teardown releases it.
class FormIcons : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        // Two pictures of 32 x 32: a picture of 2 colours, one of 16.
        ASSERT_TRUE(testing_support::write_icon_file(m_dir.file("PICS.ICO"), {{32, 2}, {32, 16}}));
        std::string file = write_form("ICONS.ZNL", {0, 0, 300, 200});
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
        ShowWindow(form, SW_SHOW);
    }
    void TearDown() override
    {
        // Runs after both tests although only one loads a run file, so it has to cope with having
        // nothing to free.
        free_run_file_directory();
        FormWindowTest::TearDown();
    }

    std::vector<uint8_t> icon_file_bytes()
    {
        std::ifstream in(m_dir.file("PICS.ICO"), std::ios::binary);
        // The empty braces become a default istreambuf_iterator, which stands for the end of the
        // stream, so the vector takes the file up to its last byte.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The pixels the minimized form shows, painted afresh.
    std::vector<uint32_t> shown_pixels()
    {
        // Without a forced repaint the capture could still hold the icon painted before the last
        // change.
        InvalidateRect(form, nullptr, TRUE);
        UpdateWindow(form);
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(platform::capture_window_pixels(form, &pixels, &width, &height));
        // 32 is the width of the icon pictures, so callers must minimize the form first.
        EXPECT_EQ(width, 32);
        return pixels;
    }

    // Whether the captured pixels show the icon file's image where it is
    // opaque.
    bool shows_image(const std::vector<uint32_t>& pixels, int image)
    {
        std::vector<uint32_t> expected = testing_support::icon_pixels_by_imagemagick(m_dir.file("PICS.ICO"), image, 32);
        // An empty expected picture would pass the loop without comparing anything, and a capture
        // that is too short would be read past its end; both count as no match.
        if (expected.empty() || pixels.size() < expected.size())
            return false;
        // The top byte is the opacity. A pixel with 0 there is skipped because the background
        // shows through it; the others are compared by their low 24 bits, so 0xFF0000FF matches
        // 0x000000FF.
        for (size_t i = 0; i < expected.size(); ++i)
            if ((expected[i] >> 24) && (pixels[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF))
                return false;
        return true;
    }

    HWND form = 0;
};

// The names in the directory that begin with "~ZN".
std::vector<std::string> temporary_copies(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "~ZN1" is taken, "A~ZN" is not.
        if (name.rfind("~ZN", 0) == 0)
            names.push_back(name);
    }
    return names;
}

} // namespace

TEST_F(FormIcons, ARunFileMemberIsExtractedThroughATemporaryCopyThatGoes)
{
    // Declared before kept_tmpdir and therefore destroyed after it: TMPDIR is put back first, then
    // the directory goes.
    testing_support::TempDir temporary;
    // TMPDIR goes back however the test ends: a removed one would fail
    // every temporary directory the tests after it make.
    struct KeptTmpdir {
        const char* kept = std::getenv("TMPDIR");
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        std::string previous = kept ? kept : "";
        ~KeptTmpdir()
        {
            if (previous.empty())
                unsetenv("TMPDIR");
            else
                setenv("TMPDIR", previous.c_str(), 1);
        }
    } kept_tmpdir;
    setenv("TMPDIR", temporary.path().c_str(), 1);

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before load_run_file opens it.
    std::ofstream(m_dir.file("APP.ZNR"), std::ios::binary) << [&] {
        std::vector<uint8_t> bytes =
            run_file_bytes({{"README.TXT", std::vector<uint8_t>(40, 'r')}, {"APP.ICO", icon_file_bytes()}});
        return std::string(bytes.begin(), bytes.end());
    }();
    char name[260];
    std::strcpy(name, m_dir.dos_file("APP.ZNR").c_str());
    ASSERT_NE(load_run_file(name, sizeof name), 0);

    HICON member = static_cast<HICON>(api_extract_icon(form, "APP.ICO", 1));
    EXPECT_GT(member, 1);
    EXPECT_TRUE(temporary_copies(temporary.path()).empty()) << "the copy is deleted";
    // A copy wrongly made in the current directory would not show in the check before, so that
    // directory is searched too.
    EXPECT_TRUE(temporary_copies(std::filesystem::current_path().string()).empty()) << "nor made here";
    EXPECT_EQ(api_extract_icon(form, "APP.ICO", 2), 0) << "past the last icon";
    EXPECT_EQ(api_extract_icon(form, "README.TXT", 0), 1) << "a member that is no icon file";
    EXPECT_TRUE(temporary_copies(temporary.path()).empty());
    HICON direct = static_cast<HICON>(api_extract_icon(form, m_dir.dos_file("PICS.ICO").c_str(), 1));
    EXPECT_GT(direct, 1) << "a file outside the run file is read where it lies";
    EXPECT_EQ(api_extract_icon(form, "NOSUCH.ICO", 0), 0);

    ShowWindow(form, SW_MINIMIZE);
    ASSERT_EQ(api_set_form_icon(form, static_cast<int16_t>(member)), 1);
    EXPECT_TRUE(shows_image(shown_pixels(), 1)) << "the member's icon is the file's second image";
    // Only the icon read directly is destroyed here; the member's icon was handed to the form,
    // which destroys it along with its record.
    DestroyIcon(direct);
}

TEST_F(FormIcons, AMinimizedFormPaintsTheIconOfProperty128AndDestroysTheOneBefore)
{
    // Later counts are taken relative to this one, so icons left from elsewhere do not disturb
    // them.
    int before = platform::extracted_icon_count();
    std::string file = m_dir.dos_file("PICS.ICO");
    auto first = api_extract_icon(form, file.c_str(), 0);
    auto second = api_extract_icon(form, file.c_str(), 1);
    ASSERT_GT(first, 1);
    ASSERT_GT(second, 1);
    EXPECT_EQ(platform::extracted_icon_count(), before + 2);

    ShowWindow(form, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(form));
    // Taken before property 128 is set, as the picture the first icon must differ from.
    std::vector<uint32_t> program_icon = shown_pixels();
    EXPECT_EQ(api_set_property(form, "", 128, first), 1);
    EXPECT_EQ(api_get_property(form, "", 128), first);
    std::vector<uint32_t> with_first = shown_pixels();
    EXPECT_NE(with_first, program_icon);
    EXPECT_TRUE(shows_image(with_first, 0));

    EXPECT_EQ(api_set_form_icon(form, second), 1);
    EXPECT_EQ(platform::extracted_icon_count(), before + 1) << "the first icon was destroyed";
    std::vector<uint32_t> with_second = shown_pixels();
    EXPECT_NE(with_second, with_first);
    EXPECT_TRUE(shows_image(with_second, 1));
    // A refused value must leave the current icon in place, which the next check confirms by
    // reading the second icon back.
    EXPECT_EQ(api_set_form_icon(form, 1), 0) << "1 is no icon";
    EXPECT_EQ(api_get_property(form, "", 128), second);

    // Destroyed here and not left to the teardown, so that the count can be seen falling from
    // before + 1 to before.
    DestroyWindow(form);
    EXPECT_EQ(platform::extracted_icon_count(), before) << "the form's icon goes with its record";
}
