// The files of SAVE and LOAD: the field-line file of a form and the object
// file of one object, the table file among them, compared byte for byte
// with files built here from their rules, then loaded back.
#include "object_values_fixture.h"

#include "controls/controls.h"
#include "runtime_messages.h"
#include "shell/file_loaders.h"
#include "shell/action_commands.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "win/dialogs.h"
#include "win/kernel_files.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A stand-in table window: owner command TABLE_TAKE hands it the new content.
std::string table_content;
LRESULT CALLBACK table_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message != TABLE_COMMAND)
        return DefWindowProc(hwnd, message, wparam, lparam);
    if (HIWORD(lparam) == TABLE_TAKE) {
        table_content = stored_text(LOWORD(lparam));
        GlobalFree(LOWORD(lparam));
    }
    return 0;
}

class ValueFiles : public ValuesForm {
protected:
    void SetUp() override
    {
        ValuesForm::SetUp();
        ASSERT_TRUE(register_test_class("TableStandIn", table_window_proc));
    }

    std::string bytes_of(const std::string& name)
    {
        std::ifstream file(m_dir.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Saves the object (or the whole form, for index -1) into a new file and
    // returns the file's bytes.
    std::string save(const std::string& name, int index)
    {
        std::string error;
        std::string file = m_dir.dos_file(name);
        BOOL saved = index < 0 ? save_form_fields(m_record, file.c_str(), &error)
                               : save_object_value(m_record, index, file.c_str(), &error);
        EXPECT_TRUE(saved) << error;
        return bytes_of(name);
    }

    // What LOAD assigns: the file read as text.
    void load(const std::string& name, int index)
    {
        HGLOBAL text = load_text_file(m_dir.dos_file(name).c_str());
        if (index < 0)
            set_form_fields_from_text(m_record, text);
        else
            assign_object_value(m_form, index, text, VALUE_TEXT, FALSE);
    }

    testing_support::TempDir m_dir;
};

using namespace std::string_literals;

TEST_F(ValueFiles, TheFieldLineFileHoldsTheFieldsAndNothingElse)
{
    add(ObjectKind::EditBox, "alpha");
    HWND second = attach(add(ObjectKind::InputBox), "EDIT");
    SetWindowText(second, "beta");
    add(ObjectKind::ListBox, "skipped");
    add(ObjectKind::EditBox);
    int last = add(ObjectKind::EditBox, "delta");
    EXPECT_EQ(save("FIELDS.TXT", -1), "alpha\tbeta\t\tdelta");

    std::ofstream(m_dir.file("LINE.TXT"), std::ios::binary) << "one;two\tthree\r\n";
    load("LINE.TXT", -1);
    EXPECT_EQ(value(0), "one");
    EXPECT_EQ(window_text(second), "two");
    EXPECT_EQ(value(3), "three");
    EXPECT_EQ(value(last), "delta");
}

TEST_F(ValueFiles, ObjectFilesHoldTheValueAndOneNul)
{
    FieldValue field{};
    int edit = add(ObjectKind::EditBox);
    HWND control = attach(edit, "EDIT");
    SetWindowText(control, "typed text");
    int empty_edit = add(ObjectKind::EditBox);
    attach(empty_edit, "EDIT");
    int list = add(ObjectKind::ListBox, "one\r\ntwo");
    int data_field = add(ObjectKind::DataField, "Label:");
    FormObject object = object_at(m_record, data_field);
    object.style = block_of(&field, sizeof field);
    set_object(m_record, data_field, object);
    // A Data Field's file holds its label, not its value.
    ASSERT_EQ(set_field_value_from_text(object.style, heap_strdup(0, "the value"), FALSE), 1);
    int panel = add(ObjectKind::Panel);
    int group = add(ObjectKind::Group, member_list({7, 9}));

    const struct {
        int index;
        std::string file;
    } cases[] = {
        {edit, "typed text\0"s},
        {empty_edit, ""},
        {list, "one\r\ntwo\0"s},
        {data_field, "Label:\0"s},
        {panel, ""},
        {group, "\x02\0\x07\0\x09\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(save("OBJECT.TXT", c.index), c.file);
    }

    save("EDIT.TXT", edit);
    SetWindowText(control, "changed");
    load("EDIT.TXT", edit);
    EXPECT_EQ(window_text(control), "typed text");
    save("LIST.TXT", list);
    int other_list = add(ObjectKind::ListBox);
    HWND list_control = attach(other_list, "LISTBOX");
    load("LIST.TXT", other_list);
    EXPECT_EQ(items(list_control), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ValueFiles, ATableFileHoldsTheContentAsStored)
{
    std::string content = "Name\tCity\r\nAnn\tOslo\rBob\t;Rome\r\n";
    int table = add(ObjectKind::Table, content);
    EXPECT_EQ(save("TABLE.TXT", table), content + '\0');

    int other = add(ObjectKind::Table);
    attach(other, "TableStandIn");
    table_content.clear();
    load("TABLE.TXT", other);
    EXPECT_EQ(table_content, content) << "the whole content, rows and cells unchanged";
}

// SAVE replaces its file only when the new one is complete: a disk that
// fills up half way, or a file with the read-only attribute, leaves the
// old file byte for byte and nothing beside it, and the command reports the
// failure in a message box.
TEST_F(ValueFiles, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
    const std::string old_contents = "the old file\r\n" + std::string(5000, 'o');
    const struct {
        const char* name;
        bool is_whole_form;
        bool is_read_only;
        const char* reason;
    } cases[] = {
        {"object, full disk", false, false, "bytes"},
        {"field line, full disk", true, false, "bytes"},
        {"object, read-only file", false, true, "DOS error 5"},
        {"field line, read-only file", true, true, "DOS error 5"},
    };
    int edit = add(ObjectKind::EditBox, std::string(20000, 'n'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir.file("KEPT.TXT"));
        std::ofstream(m_dir.file("KEPT.TXT"), std::ios::binary) << old_contents;
        if (c.is_read_only)
            std::filesystem::permissions(m_dir.file("KEPT.TXT"), std::filesystem::perms::owner_read);
        size_t boxes = platform::shown_message_boxes().size();
        platform::queue_message_box_answer(IDOK);
        {
            testing_support::FullDisk full(c.is_read_only ? 1 << 20 : 8192);
            save_command(m_form, c.is_whole_form ? NameOrId("") : NameOrId::object_id(object_at(m_record, edit).id),
                         m_dir.dos_file("KEPT.TXT").c_str());
        }
        EXPECT_EQ(bytes_of("KEPT.TXT"), old_contents);
        EXPECT_EQ(m_dir.names(), std::vector<std::string>{"KEPT.TXT"});
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        EXPECT_THAT(platform::shown_message_boxes().back().text, testing::HasSubstr(c.reason));
        std::filesystem::permissions(m_dir.file("KEPT.TXT"), std::filesystem::perms::owner_all);
    }
    platform::clear_message_box_answers();
    std::string error;
    EXPECT_FALSE(save_object_value(m_record, edit + 1, m_dir.dos_file("NONE.TXT").c_str(), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
