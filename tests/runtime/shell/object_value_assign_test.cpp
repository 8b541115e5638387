// Setting and reading object values as text, by kind, with and without the
// objects' controls.
#include "object_values_fixture.h"

#include "controls/controls.h"
#include "runtime_messages.h"
#include "support/temp_dir.h"

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/kernel_files.h"
#include "win/menus.h"

#include <fstream>
#include <iterator>

namespace {

using Values = ValuesForm;

// Without a control the text lives in the data block. Edit, list, combo, custom, panel and picture
// text kinds keep the closing CR-LF, while buttons, rectangles, lines and selections lose it.
TEST_F(Values, TextKindsWithoutControlKeepTheText)
{
    const struct {
        ObjectKind kind;
        std::string stored; // after assigning "one;two\r\n"
    } cases[] = {
        {ObjectKind::EditBox, "one;two\r\n"},   {ObjectKind::InputBox, "one;two\r\n"},
        {ObjectKind::CustomControl, "one;two\r\n"}, {ObjectKind::Panel, "one;two\r\n"},
        {ObjectKind::ListBox, "one;two\r\n"},   {ObjectKind::ComboBox, "one;two\r\n"},
        {ObjectKind::Button, "one;two"},        {ObjectKind::Rectangle, "one;two"},
        {ObjectKind::Line, "one;two"},          {ObjectKind::Selection, "one;two"},
        {ObjectKind::PictureTextBox, "one;two\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(find_object_kind(kind_code(c.kind))->identifier);
        int index = add(c.kind, "old");
        assign(index, "one;two\r\n");
        EXPECT_EQ(data_text(index), c.stored);
        EXPECT_EQ(value(index), c.stored);
        // The semicolon at position 3 becomes the separator asked for, so "one;two" reads as
        // "one|two".
        EXPECT_EQ(value(index, '|'), "one|" + c.stored.substr(4)) << "the data separator replaced";
        // Here the caller also names the character to be replaced: each 'o' it meets becomes '-',
        // and "one;" reads as "-ne;". Only the first four characters are compared.
        HGLOBAL tabbed = get_object_value_text_sep(m_record, index, '-', 'o');
        EXPECT_EQ(stored_text(tabbed).substr(0, 4), "-ne;");
        // The text is a block made for the caller, who has to free it.
        GlobalFree(tabbed);
    }
}

// Once a control is attached, the text goes there and the data block is dropped, so that no
// second, outdated copy can be read. The input box cuts the closing CR-LF; the other two kinds
// keep it.
TEST_F(Values, ControlsHoldTheTextOfEditKinds)
{
    const struct {
        ObjectKind kind;
        const char* shown; // after assigning "text\r\n"
    } cases[] = {
        {ObjectKind::EditBox, "text\r\n"},
        {ObjectKind::InputBox, "text"},
        {ObjectKind::CustomControl, "text\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(find_object_kind(kind_code(c.kind))->identifier);
        int index = add(c.kind, "stored");
        HWND edit = attach(index, "EDIT", ES_MULTILINE);
        assign(index, "text\r\n");
        EXPECT_EQ(window_text(edit), c.shown);
        EXPECT_EQ(object_at(m_record, index).data, 0) << "the control is the authority";
        EXPECT_EQ(value(index), c.shown);
        // A change made in the control alone must show up in the value.
        SetWindowText(edit, "typed");
        EXPECT_EQ(value(index), "typed");
        // A handle of 0 stands for no text and empties the control.
        assign_object_value(m_form, index, 0, VALUE_TEXT, FALSE);
        EXPECT_EQ(window_text(edit), "");
        EXPECT_EQ(value(index), "");
    }
}

TEST_F(Values, AnEditBoxGivenMoreThanItsControlHoldsIsEmptied)
{
    int index = add(ObjectKind::EditBox, "stored");
    HWND edit = attach(index, "EDIT", ES_MULTILINE);
    assign(index, "the text before");
    assign(index, std::string(70000, 'x'));
    EXPECT_EQ(window_text(edit), "") << "the control refuses 70,000 bytes; it must not show the old text as the value";
    EXPECT_EQ(value(index), "");
}

// An object without data still gives a block with an empty text. Only a wrong index or a missing
// record gives the handle 0.
TEST_F(Values, AnEmptyObjectReadsAsAnEmptyTextAndAMissingOneAsNone)
{
    int index = add(ObjectKind::Panel);
    EXPECT_EQ(value(index), "");
    // The form holds a single object, so index + 1 is just past the end.
    EXPECT_EQ(get_object_value_text(m_record, index + 1, 0), 0);
    EXPECT_EQ(get_object_value_text(m_record, -1, 0), 0);
    EXPECT_EQ(get_object_value_text(0, 0, 0), 0);
    assign(index + 1, "nobody takes this"); // freed, not stored anywhere
    assign_object_value(0, 0, text_block("no form"), VALUE_TEXT, FALSE);
}

TEST_F(Values, AStoredTextWithoutItsNulReadsAsTheBytesItHolds)
{
    // The block has exactly the three letters and no NUL, so reading must stop at the size of the
    // block.
    int index = add(ObjectKind::Panel, block_of("abc", 3));
    EXPECT_EQ(value(index), "abc");
}

// A CR-LF or a lone CR ends an item, a lone LF stays inside it, empty lines are left out and an
// item is cut to 255 characters. The text below thus gives four items, "three\nmore" among them.
TEST_F(Values, ListAndComboBoxesFillTheirControls)
{
    int list_index = add(ObjectKind::ListBox);
    int combo_index = add(ObjectKind::ComboBox);
    HWND list = attach(list_index, "LISTBOX");
    HWND combo = attach(combo_index, "COMBOBOX", CBS_DROPDOWNLIST);
    std::string long_line(300, 'x');
    std::string text = "one\r\n\r\ntwo\rthree\nmore\r\n" + long_line;
    assign(list_index, text);
    assign(combo_index, text);
    std::vector<std::string> expected{"one", "two", "three\nmore", long_line.substr(0, 255)};
    EXPECT_EQ(items(list), expected);
    EXPECT_EQ(items(combo, true), expected);
    // Read back, the items are joined with CR-LF and none follows the last one, so the value is
    // not the same text that was assigned.
    std::string joined = "one\r\ntwo\r\nthree\nmore\r\n" + long_line.substr(0, 255);
    EXPECT_EQ(value(list_index), joined);
    EXPECT_EQ(value(combo_index), joined);
    // The stored text follows the control when it is read.
    SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam("added"));
    EXPECT_EQ(value(list_index), joined + "\r\nadded");
    // Reading the value has also renewed the data block, which now holds the item added behind the
    // object's back.
    EXPECT_EQ(data_text(list_index), joined + "\r\nadded");
    // An emptied control gives an empty text, not the stored one from before.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(value(combo_index), "");
}

// Spaces, tabs, a plus sign and leading zeros are accepted, and reading stops at the first
// character that is no digit: " \t12abc" gives 12 and "x5" gives 0.
TEST_F(Values, ScrollBarPositionsComeFromTheLeadingNumber)
{
    int index = add(ObjectKind::ScrollBar);
    EXPECT_EQ(value(index), "(none)") << "no control, no text";
    HWND bar = attach(index, "SCROLLBAR", SBS_HORZ);
    // The range is widened so that the position 300 is not cut to the end of a smaller range.
    SetScrollRange(bar, SB_CTL, 0, 1000, FALSE);
    const struct {
        const char* text;
        int position;
    } cases[] = {
        {"42", 42}, {" \t12abc", 12}, {"+7", 7}, {"0000099", 9}, {"x5", 0}, {"300", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        assign(index, c.text);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.position);
        EXPECT_EQ(value(index), std::to_string(c.position));
    }
    // The last case left the bar at 300. For a scroll bar no text means no change, where an edit
    // control would be emptied.
    assign_object_value(m_form, index, 0, VALUE_TEXT, FALSE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 300) << "a 0 handle leaves the position";
}

// The button is not owner-drawn and cannot show a picture. The handle has been passed on all the
// same, so it must be freed, while text, caption and sub kind stay.
TEST_F(Values, ABitmapForAPlainButtonIsFreedAndChangesNothing)
{
    int index = add(ObjectKind::Button, "Press");
    HWND button = attach(index, "BUTTON", BS_PUSHBUTTON);
    SetWindowText(button, "Press");
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    assign_object_value(m_form, index, bitmap, VALUE_BITMAP, FALSE);
    BITMAP info;
    // GetObject fails with 0 for a handle that has been deleted, which makes the freeing visible.
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0) << "the bitmap was freed";
    EXPECT_EQ(data_text(index), "Press");
    EXPECT_EQ(window_text(button), "Press");
    EXPECT_EQ(picture_kind(object_at(m_record, index).sub_kind), 0);
    assign(index, "Go\r\n");
    EXPECT_EQ(window_text(button), "Go");
    EXPECT_EQ(value(index), "Go");
}

// A picture text box and an owner-drawn button go through the same steps: bitmap, text, nothing.
// Each new value must free the one before and set the picture kind to match, since that kind tells
// how the data handle is to be read.
TEST_F(Values, PictureKindsTakeBitmapsAndTexts)
{
    ControlStyle owner_drawn{};
    // This style bit in the object's record is what lets the button take pictures.
    owner_drawn.window_style = BS_OWNERDRAW;
    int box = add(ObjectKind::PictureTextBox, "old text");
    int button = add(ObjectKind::Button);
    FormObject object = object_at(m_record, button);
    object.style = block_of(&owner_drawn, sizeof owner_drawn);
    // A bit outside the picture kind is set beforehand, to see that changing the kind leaves it
    // alone.
    object.sub_kind = 0x1000;
    set_object(m_record, button, object);
    HWND control = attach(button, "BUTTON", BS_OWNERDRAW);
    SetWindowText(control, "caption");

    for (int index : {box, button}) {
        HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
        assign_object_value(m_form, index, bitmap, VALUE_BITMAP, FALSE);
        FormObject stored = object_at(m_record, index);
        // The object keeps the very handle it was given, so the caller must not delete it.
        EXPECT_EQ(stored.data, bitmap);
        EXPECT_EQ(picture_kind(stored.sub_kind), PICTURE_BITMAP);
        EXPECT_EQ(value(index), "(none)") << "a picture has no text";

        assign(index, "words");
        BITMAP info;
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0) << "the old picture was freed";
        EXPECT_EQ(picture_kind(object_at(m_record, index).sub_kind), VALUE_TEXT);
        EXPECT_EQ(value(index), "words");

        // With no text the kind goes back to 0, and the value is an empty text instead of the
        // "(none)" of a picture.
        assign_object_value(m_form, index, 0, VALUE_TEXT, FALSE);
        EXPECT_EQ(picture_kind(object_at(m_record, index).sub_kind), 0);
        EXPECT_EQ(value(index), "");
    }
    EXPECT_EQ(object_at(m_record, button).sub_kind & 0xF000, 0x1000) << "the checked bit stays";
    EXPECT_EQ(window_text(control), "");
}

// The new value is checked before the old one is given up, so a failed assignment keeps both the
// text and the kind. The handle 0 with the bitmap type is an error here, whereas with the text
// type it empties the object.
TEST_F(Values, AValueThatCannotBeUsedLeavesTheObjectAsItWas)
{
    const struct {
        const char* name;
        HGLOBAL data;
        WORD type;
    } cases[] = {
        {"unknown type", text_block("junk"), 7},
        {"bitmap without a bitmap", 0, VALUE_BITMAP},
        {"metafile picture of 4 bytes", block_of("abc", 4), VALUE_METAFILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int index = add(ObjectKind::PictureTextBox, "kept");
        assign_object_value(m_form, index, c.data, c.type, FALSE);
        EXPECT_EQ(value(index), "kept");
        EXPECT_EQ(picture_kind(object_at(m_record, index).sub_kind), 0);
    }
}

// For these kinds the data is a label and not the value, so an assigned text must not replace it.
TEST_F(Values, KindsWithoutATextValueFreeTheHandleAndKeepTheirValue)
{
    for (ObjectKind kind : {ObjectKind::DataField, ObjectKind::ExtendedTable, ObjectKind::LockedGroup}) {
        SCOPED_TRACE(find_object_kind(kind_code(kind))->identifier);
        int index = add(kind, "label");
        assign(index, "new value");
        EXPECT_EQ(data_text(index), "label");
    }
    EXPECT_EQ(value(add(ObjectKind::DataField, "label")), "(none)") << "a Data Field without its record";
}

// A Data Field reads the text into its value (a trailing CR-LF cut) and
// gives back the value's edit form; its data stays the label. A text that is
// no integer leaves the value, and no text is the null value.
TEST_F(Values, ADataFieldTakesTheTextIntoItsValue)
{
    int index = add(ObjectKind::DataField, "Amount:");
    // The field's value and its type are in the style block, apart from the label in the data.
    FieldValue record{};
    record.value_type = static_cast<WORD>(FieldValueType::Integer);
    FormObject object = object_at(m_record, index);
    object.style = block_of(&record, sizeof record);
    set_object(m_record, index, object);

    assign(index, "1234\r\n");
    EXPECT_EQ(value(index), "1234");
    // The whole text has to be an integer. A scroll bar would take the 12, but the field refuses
    // the text and keeps 1234.
    assign(index, "12 apples");
    EXPECT_EQ(value(index), "1234");
    // The null value has no text at all, so the result is the missing handle and not an empty
    // text.
    assign_object_value(m_form, index, 0, VALUE_TEXT, FALSE);
    EXPECT_EQ(value(index), "(none)");
    EXPECT_EQ(data_text(index), "Amount:");
}

// Two conditions must hold: the caller asks for the notification and the mask contains the bit 64.
// Mask 65 passes, mask 1 does not, and 64 without the request does not either.
TEST_F(Values, NotificationPostsEvent64WhenTheMaskAsksForIt)
{
    const struct {
        WORD mask;
        BOOL notify;
        bool posted;
    } cases[] = {{64, TRUE, true}, {64 | 1, TRUE, true}, {1, TRUE, false}, {64, FALSE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.notify);
        int index = add(ObjectKind::Panel);
        FormObject object = object_at(m_record, index);
        object.event_mask = c.mask;
        set_object(m_record, index, object);
        assign(index, "x", c.notify);
        MSG msg;
        // The message is removed from the queue, so one round cannot be mistaken for the next.
        bool posted = PeekMessage(&msg, m_form, WM_RUN_OBJECT_ACTION, WM_RUN_OBJECT_ACTION, PM_REMOVE);
        EXPECT_EQ(posted, c.posted);
        if (posted) {
            int object_index = msg.wParam;
            LPARAM event = msg.lParam;
            EXPECT_EQ(object_index, index);
            // The event is the single bit 64, also when the mask was 65.
            EXPECT_EQ(event, 64);
        }
    }
}

// The menu entry carries the object's id as its command, and that is how the text finds its way
// from the object to the menu. The popup with another id stands beside it and must not get in the
// way.
TEST_F(Values, AMenuItemGivesItsTextToTheFormMenu)
{
    int index = add(ObjectKind::MenuItem);
    UINT id = object_at(m_record, index).id;
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, id + 1, "Inner");
    AppendMenu(bar, MF_STRING, id, "Old");
    AppendMenu(bar, MF_POPUP, popup, "Popup");
    SetMenu(m_form, bar);
    assign(index, "New");
    char text[32] = {};
    GetMenuString(bar, id, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "New");
    EXPECT_EQ(object_at(m_record, index).data, 0) << "the text is not kept";
}

// A stand-in for a table window and an option list: it records the owner
// commands and the option list messages, and keeps the handles it is given.
struct RecordedMessage {
    UINT message;
    LPARAM lparam;
    std::string text;
};
// Kept outside the fixture, as a window procedure is a plain function without access to the test
// object. SetUp empties it for each test.
std::vector<RecordedMessage> recorded;

// Table commands carry the handle in the low word and the command in the high word of lparam; an
// option list gets the handle as the whole lparam. Other messages go to the default procedure.
LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == TABLE_COMMAND) {
        // TABLE_FREE and TABLE_TAKE only: TABLE_TITLES leaves the handle to the sender.
        HGLOBAL handle = LOWORD(lparam);
        recorded.push_back({message, lparam, stored_text(handle)});
        // Only TABLE_TAKE passes the handle on for good, so only then is it freed here, after its
        // text was recorded.
        if (HIWORD(lparam) == TABLE_TAKE)
            GlobalFree(handle);
        return 0;
    }
    if (message == OPTION_LIST_TAKE_ITEMS) {
        recorded.push_back({message, lparam, stored_text(static_cast<HGLOBAL>(lparam))});
        GlobalFree(static_cast<HGLOBAL>(lparam));
        return 0;
    }
    if (message == OPTION_LIST_GET_TEXT)
        return text_block("first\r\nsecond");
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class RecordingControls : public ValuesForm {
protected:
    void SetUp() override
    {
        ValuesForm::SetUp();
        ASSERT_TRUE(register_test_class("RecordingControl", recording_proc));
        recorded.clear();
    }
};

// The old content has to go before the new one arrives, so the order of the two commands counts.
// The second half shows that a 0 handle sends the first command only.
TEST_F(RecordingControls, ATableWindowGetsItsContentReplacedByOwnerCommands)
{
    int index = add(ObjectKind::Table);
    attach(index, "RecordingControl");
    assign(index, "a\tb\r\nc\td\r\n");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].lparam, MAKELONG(0, TABLE_FREE)) << "clear and free first";
    EXPECT_EQ(HIWORD(recorded[1].lparam), TABLE_TAKE) << "then take the new content";
    EXPECT_EQ(recorded[1].text, "a\tb\r\nc\td\r\n");
    recorded.clear();
    assign_object_value(m_form, index, 0, VALUE_TEXT, FALSE);
    ASSERT_EQ(recorded.size(), 1u) << "a 0 handle only clears";
    EXPECT_EQ(recorded[0].lparam, MAKELONG(0, TABLE_FREE));
}

TEST_F(RecordingControls, ATableWindowGetsColumnTitlesAndTheLineStaysTheCallers)
{
    int index = add(ObjectKind::Table);
    attach(index, "RecordingControl");
    HGLOBAL titles = text_block("Name\tCity");
    set_table_column_headers(m_form, index, titles);
    ASSERT_EQ(recorded.size(), 1u);
    // The line is sent as the same handle and not as a copy, so it must still be readable after
    // the call, and the test frees it at the end.
    EXPECT_EQ(recorded[0].lparam, MAKELONG(titles, TABLE_TITLES));
    EXPECT_EQ(stored_text(titles), "Name\tCity");
    set_table_column_headers(m_form, add(ObjectKind::ListBox), titles);
    EXPECT_EQ(recorded.size(), 1u) << "other kinds have no titles";
    GlobalFree(titles);
}

// Without a window there is nobody to send commands to, so the text becomes the object's data at
// once, closing CR-LF included, and an index of it goes into auxiliary. Both must change together:
// an index left from older content would not fit the new text.
TEST_F(RecordingControls, ATableWithoutAWindowTakesItsContentDirectly)
{
    int index = add(ObjectKind::Table, "row\r\n");
    assign(index, "other\r\nrows\r\n");
    EXPECT_EQ(data_text(index), "other\r\nrows\r\n");
    EXPECT_NE(object_at(m_record, index).auxiliary, 0) << "the new content is indexed";
    assign_object_value(m_form, index, 0, VALUE_TEXT, FALSE);
    EXPECT_EQ(object_at(m_record, index).data, 0);
    EXPECT_EQ(object_at(m_record, index).auxiliary, 0);
}

// The control gets the items separated by tabs, and the stale data block is dropped, since reading
// goes to the control from then on.
TEST_F(RecordingControls, AnOptionListTakesItsItemsWithTabsForSemicolons)
{
    int index = add(ObjectKind::OptionList, "stale");
    attach(index, "RecordingControl");
    assign(index, "a;b;c");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].message, OPTION_LIST_TAKE_ITEMS);
    EXPECT_EQ(recorded[0].text, "a\tb\tc");
    EXPECT_EQ(object_at(m_record, index).data, 0);
    EXPECT_EQ(value(index), "first\r\nsecond");

    testing_support::TempDir dir;
    std::string error;
    EXPECT_TRUE(save_object_value(m_record, index, dir.dos_file("OPTIONS.TXT").c_str(), &error)) << error;
    // Opened in binary mode, so that CR-LF and the closing NUL are compared as they were written.
    std::ifstream saved(dir.file("OPTIONS.TXT"), std::ios::binary);
    // The 14 bytes are 5 for "first", 2 for CR-LF, 6 for "second" and 1 for the NUL, which is
    // saved too.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), std::string("first\r\nsecond", 14))
        << "the whole block the control gives";
}

} // namespace
