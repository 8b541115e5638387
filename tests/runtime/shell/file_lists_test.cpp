// FILELIST and DIRLIST over a prepared directory.
#include "object_values_fixture.h"

#include "support/temp_dir.h"

#include <fstream>
#include <sys/stat.h>

namespace {

// Fills list box, edit box and combo box objects from a wildcard pattern and compares the result
// with a directory of known contents. SetUp makes three files and two directories anew for each
// test. The tests read the outcome back through the object's value or the items of its control,
// and children() counts the form's direct child windows, so that a window left behind by a fill
// would show.
class FileLists : public ValuesForm {
protected:
    void SetUp() override
    {
        ValuesForm::SetUp();
        for (const char* name : {"B.TXT", "A.TXT", "C.DAT"})
            std::ofstream(m_dir.file(name)) << "x";
        mkdir(m_dir.file("SUB").c_str(), 0700);
        // A directory whose name matches *.TXT. The file list has to leave it out, so the name
        // alone cannot decide what is listed.
        mkdir(m_dir.file("OTHER.TXT").c_str(), 0700);
    }
    int children()
    {
        int count = 0;
        for (HWND child = GetWindow(m_form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    }

    testing_support::TempDir m_dir;
};

TEST_F(FileLists, AFileListNamesTheMatchingFiles)
{
    int list_index = add(ObjectKind::ListBox);
    HWND list = attach(list_index, "LISTBOX");
    int edit_index = add(ObjectKind::EditBox, "old");
    // Counted once the list box is attached, so only a window left over from the fills below can
    // change the number.
    int before = children();
    std::string pattern = m_dir.dos_file("*.TXT");
    fill_object_with_file_list(m_form, list_index, pattern.c_str(), FILE_LIST_ATTRIBUTES);
    fill_object_with_file_list(m_form, edit_index, pattern.c_str(), FILE_LIST_ATTRIBUTES);
    EXPECT_EQ(items(list), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(value(list_index), "A.TXT\r\nB.TXT");
    EXPECT_EQ(value(edit_index), "A.TXT\r\nB.TXT");
    EXPECT_EQ(children(), before) << "the listing's own list box is gone";

    // A pattern without matches must replace the earlier two names with empty text, not leave them
    // standing.
    std::string nothing = m_dir.dos_file("*.XYZ");
    fill_object_with_file_list(m_form, edit_index, nothing.c_str(), FILE_LIST_ATTRIBUTES);
    EXPECT_EQ(value(edit_index), "");
}

TEST_F(FileLists, ADirectoryListNamesOnlyDirectoriesAndDrives)
{
    int index = add(ObjectKind::ComboBox);
    HWND combo = attach(index, "COMBOBOX", CBS_DROPDOWNLIST);
    std::string pattern = m_dir.dos_file("*.*");
    fill_object_with_file_list(m_form, index, pattern.c_str(), DIRECTORY_LIST_ATTRIBUTES);
    std::vector<std::string> listed = items(combo, true);
    // Guards the reads below: three directory entries and at least one drive must exist before
    // begin() + 3 and listed[3] are used.
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 3),
              (std::vector<std::string>{"[..]", "[OTHER.TXT]", "[SUB]"}));
    EXPECT_EQ(listed[3], "[-c-]");
    for (const std::string& item : listed)
        EXPECT_TRUE(item.front() == '[' && item.back() == ']') << item;
}

} // namespace
