/*
 * Saves forms to real files in a temporary directory and loads them again, checking the return
 * values, the bytes left on disk and the messages shown. The fixture queues answers for the
 * message boxes before each test and remembers how many boxes had been shown by then, so a test
 * sees just its own messages. Files are prepared and inspected through the host's paths, while the
 * functions under test get the DOS form of the same names. The failing cases also check that
 * whatever stood under the name before is still there.
 */
#include "sample_form.h"

#include "support/temp_dir.h"
#include "user/message_box_answers.h"
#include "win/dialogs.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Extends the form fixture with a directory of the test's own and a view of the message boxes
// shown since the test began.
class FormFileOnDisk : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        // A failed load or save shows a message box, and nobody is there to press OK, so the
        // answers must be waiting beforehand. Four are provided for a test.
        for (int i = 0; i < 4; ++i)
            platform::queue_message_box_answer(IDOK);
        // The list of shown boxes is not emptied between tests, so the position where this test's
        // part starts has to be kept.
        m_boxes_before = platform::shown_message_boxes().size();
    }
    void TearDown() override
    {
        // Answers a test did not use up would otherwise be given to the boxes of a later test.
        platform::clear_message_box_answers();
        FormFileTest::TearDown();
    }
    // The texts of the message boxes this test has shown.
    std::vector<std::string> messages() const
    {
        // With 3 boxes shown before the test and 5 now, the texts of the last two are returned.
        std::vector<std::string> texts;
        const auto& boxes = platform::shown_message_boxes();
        for (size_t i = m_boxes_before; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        return texts;
    }
    size_t m_boxes_before = 0;

    // The path to hand to the form functions; the standard streams need m_dir.file() instead.
    std::string dos_name(const std::string& name) const { return m_dir.dos_file(name); }

    std::vector<std::string> files() const { return m_dir.names(); }

    std::string contents(const std::string& name) const
    {
        // Binary mode keeps CR, LF and Ctrl+Z bytes as they are, which a comparison with an image
        // relies on.
        std::ifstream in(m_dir.file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void write_file(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be opened at once by the code under test.
        std::ofstream(m_dir.file(name), std::ios::binary) << text;
    }

    testing_support::TempDir m_dir;
};

TEST_F(FormFileOnDisk, SavesAndLoadsAForm)
{
    HGLOBAL record = make_sample_form();
    // A writable buffer, not a literal, because the save hands the full path back in it.
    char name[128];
    std::strcpy(name, dos_name("ORDERS.ZNL").c_str());
    ASSERT_EQ(save_form_file(record, name), 1);
    EXPECT_EQ(std::string(name), dos_name("ORDERS.ZNL")) << "the full path comes back";
    HGLOBAL copy = load_form_file(name);
    ASSERT_NE(copy, 0);
    // The loaded copy is turned into an image again and compared with the file, so a loss in
    // either direction shows up as a byte difference.
    ByteWriter image;
    std::string error;
    ASSERT_TRUE(write_form_image(copy, image, &error)) << error;
    std::string saved = contents("ORDERS.ZNL");
    EXPECT_EQ(std::vector<BYTE>(saved.begin(), saved.end()), image.bytes());
    free_form_record(copy);
    free_form_record(record);
}

TEST_F(FormFileOnDisk, ASaveReplacesTheOldFileAndLeavesNoOtherFile)
{
    write_file("ORDERS.ZNL", "the old form");
    HGLOBAL record = make_sample_form();
    char name[128];
    std::strcpy(name, dos_name("ORDERS.ZNL").c_str());
    ASSERT_EQ(save_form_file(record, name), 1);
    EXPECT_NE(contents("ORDERS.ZNL"), "the old form");
    // The whole listing is compared, so a temporary or backup file left by the save would fail
    // here.
    EXPECT_EQ(files(), std::vector<std::string>{"ORDERS.ZNL"});
    free_form_record(record);
}

TEST_F(FormFileOnDisk, AFailedSaveKeepsTheOldFile)
{
    write_file("ORDERS.ZNL", "the old form");
    HGLOBAL record = new_form_record();
    int index = add_object(&record, ObjectKind::DataField);
    FormObject field = object_at(record, index);
    field.style = block_of("short", 6); // not a data field record: cannot be written
    set_object(record, index, field);
    char name[128];
    std::strcpy(name, dos_name("ORDERS.ZNL").c_str());
    EXPECT_EQ(save_form_file(record, name), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], std::string(name) + ": object 1: its data field record is shorter than 242 bytes");
    EXPECT_EQ(contents("ORDERS.ZNL"), "the old form");
    EXPECT_EQ(files(), std::vector<std::string>{"ORDERS.ZNL"});

    std::filesystem::create_directory(m_dir.file("BUSY.ZNL"));
    std::strcpy(name, dos_name("BUSY.ZNL").c_str());
    HGLOBAL empty = new_form_record();
    EXPECT_EQ(save_form_file(empty, name), 0) << "a directory of that name is in the way";
    free_form_record(empty);
    EXPECT_EQ(files(), (std::vector<std::string>{"BUSY.ZNL", "ORDERS.ZNL"}));
    // Without a record there is nothing to save, whatever the name.
    EXPECT_EQ(save_form_file(0, name), 0);
    // Taken after the earlier failures, so that only a message about the empty name would change
    // the count.
    size_t told = messages().size();
    char no_name[128] = "";
    HGLOBAL unnamed = new_form_record();
    EXPECT_EQ(save_form_file(unnamed, no_name), 0);
    free_form_record(unnamed);
    EXPECT_EQ(messages().size(), told) << "no name, no file to speak of";

    // DOS does not overwrite a file with the read-only attribute.
    write_file("LOCKED.ZNL", "a read-only form");
    // Leaves the file readable but not writable, which the DOS layer reports as access denied,
    // error 5.
    std::filesystem::permissions(m_dir.file("LOCKED.ZNL"), std::filesystem::perms::owner_read);
    std::strcpy(name, dos_name("LOCKED.ZNL").c_str());
    HGLOBAL plain = new_form_record();
    EXPECT_EQ(save_form_file(plain, name), 0);
    free_form_record(plain);
    EXPECT_EQ(messages().back(), std::string(name) + ": the file is read-only (DOS error 5)");
    EXPECT_EQ(contents("LOCKED.ZNL"), "a read-only form");
    // Write access is given back so that no read-only file is left behind.
    std::filesystem::permissions(m_dir.file("LOCKED.ZNL"), std::filesystem::perms::owner_all);
    free_form_record(record);
}

TEST_F(FormFileOnDisk, MissingAndDamagedFilesDoNotLoad)
{
    EXPECT_EQ(load_form_file(dos_name("NONE.ZNL").c_str()), 0);
    // Exactly as long as a header, so the length check passes and the version, read as 0xFFFF, is
    // what gets refused.
    write_file("BAD.ZNL", std::string(184, '\xFF'));
    EXPECT_EQ(load_form_file(dos_name("BAD.ZNL").c_str()), 0);
    // One message in all: the missing file before it failed silently.
    EXPECT_EQ(messages(), std::vector<std::string>{dos_name("BAD.ZNL") + ": .ZNL file Version not supported"});

    // A bare name that the search finds in the Windows directory is named
    // by the path it was found at. (The layer makes the Windows directory
    // at its first use.)
    char windows[DOS_MAX_PATH];
    ASSERT_NE(GetWindowsDirectory(windows, sizeof windows), 0u);
    std::string searched = testing_support::test_windows_dir() + "/SEARCHED.ZNL";
    std::ofstream(searched, std::ios::binary) << std::string(184, '\xFF');
    EXPECT_EQ(load_form_file("SEARCHED.ZNL"), 0);
    // Removed straight after the load, so that no other test's search can find it in the shared
    // Windows directory.
    std::remove(searched.c_str());
    EXPECT_EQ(messages().back(), testing_support::dos_path_of(searched) + ": .ZNL file Version not supported");
}

} // namespace
