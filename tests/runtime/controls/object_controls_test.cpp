// New objects' style records, and controls made from objects by kind.
#include "controls_fixture.h"

namespace {

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// The list and combo boxes show their scroll bar only when it is needed.
constexpr DWORD CHANGING_STYLE = WS_VISIBLE | WS_VSCROLL;

DWORD style_of(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }

TEST_F(ControlsTest, NewObjectsGetTheStyleRecordOfTheirKind)
{
    // Sizes are in bytes. Six kinds share a record of 105 bytes; input boxes and custom controls
    // have longer ones. The last four columns are the values expected in the option fields of the
    // same numbers.
    const struct {
        ObjectKind kind;
        DWORD size;
        DWORD window_style;
        WORD o91, o93, o95, o99;
    } kinds[] = {
        {ObjectKind::EditBox, 105, 0x40B100C4, 1, 1, 1, 0},
        {ObjectKind::Button, 105, 0x40010000, 0, 0, 0, 0},
        {ObjectKind::ListBox, 105, 0x40A10183, 0, 0, 0, 1},
        {ObjectKind::ComboBox, 105, 0x40210003, 1, 1, 0, 0},
        {ObjectKind::ScrollBar, 105, 0x40010000, 0, 0, 0, 0},
        {ObjectKind::OptionList, 105, 0x40810000, 0, 0, 0, 0},
        {ObjectKind::InputBox, 406, 0, 1, 0, 0, 255},
        {ObjectKind::CustomControl, 393, 0x40800000, 0, 0, 0, 0},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(kind_code(k.kind));
        int index = add(k.kind, rect_of(0, 0, 10, 10));
        HGLOBAL style = object_at(m_record, index).style;
        ASSERT_NE(style, 0);
        EXPECT_EQ(GlobalSize(style), k.size);
        // Keeps the global block locked until the end of the turn, so the pointer stays valid for
        // all the checks below.
        LockedBlock<ControlStyle> record(style);
        // The braces copy the field into a temporary, because EXPECT_EQ takes its arguments by
        // reference.
        EXPECT_EQ(DWORD{record->window_style}, k.window_style);
        EXPECT_EQ(WORD{record->option_91}, k.o91);
        EXPECT_EQ(WORD{record->option_93}, k.o93);
        EXPECT_EQ(WORD{record->option_95}, k.o95);
        EXPECT_EQ(WORD{record->option_99}, k.o99);
        EXPECT_EQ(record->button_type, 0);
        EXPECT_EQ(int{record->head.font.lfHeight}, 0);
        EXPECT_EQ(COLORREF{record->head.text_color}, 0u);
        if (k.kind == ObjectKind::InputBox) {
            // Reads the same locked bytes through the longer record type. This is valid only for
            // this kind, whose block is large enough.
            EXPECT_EQ(WORD{reinterpret_cast<InputBoxStyle*>(record.get())->max_length}, 255);
        }
    }
}

TEST_F(ControlsTest, ObjectsWithoutARecordOfTheirOwnGetNone)
{
    for (ObjectKind kind : {ObjectKind::Rectangle, ObjectKind::Group, ObjectKind::MenuItem, ObjectKind::DataField}) {
        int index = add(kind, rect_of(0, 0, 10, 10));
        EXPECT_EQ(object_at(m_record, index).style, 0) << kind_code(kind);
    }
    // The last argument leaves the object without a style record, so a record made by either call
    // below would show.
    int edit = add(ObjectKind::EditBox, rect_of(0, 0, 10, 10), {}, true);
    // Neither -1 nor 99 is an index in this record. Both calls must return without touching the
    // one object that exists.
    init_object_properties(m_record, kind_code(ObjectKind::EditBox), -1);
    init_object_properties(m_record, kind_code(ObjectKind::EditBox), 99);
    EXPECT_EQ(object_at(m_record, edit).style, 0);
}

TEST_F(ControlsTest, ControlsAreMadeByKindWithTheirObjectsIdAndStyle)
{
    int edit = add(ObjectKind::EditBox, rect_of(10, 10, 110, 40));
    int list = add(ObjectKind::ListBox, rect_of(10, 50, 110, 150));
    int combo = add(ObjectKind::ComboBox, rect_of(120, 10, 220, 120));
    int button = add(ObjectKind::Button, rect_of(120, 150, 200, 175));
    // The styles are those the new objects' records hold, so this checks that a record's style
    // reaches the window.
    const struct {
        int index;
        const char* class_name;
        DWORD style;
    } made[] = {
        {edit, "EDIT", 0x40B100C4},
        {list, "LISTBOX", 0x40A10183},
        {combo, "COMBOBOX", 0x40210003},
        {button, "BUTTON", 0x40010000},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.class_name);
        HWND control = make_control(m.index);
        ASSERT_NE(control, 0);
        char class_name[16];
        GetClassName(control, class_name, sizeof class_name);
        EXPECT_STREQ(class_name, m.class_name);
        EXPECT_EQ(GetDlgCtrlID(control), id_of(m.index));
        EXPECT_EQ(GetParent(control), m_form);
        // The window also gets WS_CLIPSIBLINGS. The changing bits are cut from both sides because
        // 0x40A10183 and 0x40210003 contain WS_VSCROLL, which the window may drop while its items
        // fit; visibility is checked by itself below.
        EXPECT_EQ(style_of(control) & ~CHANGING_STYLE, (m.style | WS_CLIPSIBLINGS) & ~CHANGING_STYLE);
        EXPECT_TRUE(IsWindowVisible(control));
        WORD kind = 0;
        // Leads back from the window to its object, and so proves that the two are linked.
        EXPECT_EQ(find_object_by_control(m_form, control, &kind), m.index);
        EXPECT_EQ(kind, object_at(m_record, m.index).kind);
    }
    // Starts at 1 so that the 0 below shows that a failed search writes the kind too. The form is
    // no control of its own, hence -1.
    WORD kind = 1;
    EXPECT_EQ(find_object_by_control(m_form, m_form, &kind), -1);
    EXPECT_EQ(kind, 0);
}

TEST_F(ControlsTest, WithoutAStyleRecordAControlHasItsKindsDefaultStyleAndNoFont)
{
    // Only the edit box differs from its record's style: 0x40810004 lacks the two scroll bars and
    // the automatic scrolling bits of 0x40B100C4. The other three are the same with or without a
    // record.
    const struct {
        ObjectKind kind;
        DWORD style;
    } kinds[] = {
        {ObjectKind::EditBox, 0x40810004},
        {ObjectKind::ListBox, 0x40A10183},
        {ObjectKind::ComboBox, 0x40210003},
        {ObjectKind::Button, 0x40010000},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(kind_code(k.kind));
        int index = add(k.kind, rect_of(10, 10, 100, 100), {}, true);
        HWND control = make_control(index);
        ASSERT_NE(control, 0);
        EXPECT_EQ(style_of(control) & ~CHANGING_STYLE, (k.style | WS_CLIPSIBLINGS) & ~CHANGING_STYLE);
        // A result of 0 means that no font was set and the control draws with the system font.
        EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), 0);
    }
}

// A style record whose window style lacks WS_CHILD (0, or a popup's) still
// makes a child of the form: never a window of its own on the desktop.
TEST_F(ControlsTest, AStyleWithoutTheChildBitStillMakesAChildOfTheForm)
{
    for (ObjectKind kind : {ObjectKind::EditBox, ObjectKind::ListBox, ObjectKind::ComboBox, ObjectKind::Button,
                            ObjectKind::ScrollBar, ObjectKind::OptionList}) {
        // Neither value has WS_CHILD. The second also carries WS_POPUP, which must be taken out,
        // and WS_BORDER, which must survive.
        for (DWORD stored : {DWORD{0}, DWORD{WS_POPUP | WS_BORDER}}) {
            SCOPED_TRACE(std::to_string(kind_code(kind)) + " " + std::to_string(stored));
            int index = add(kind, rect_of(10, 10, 100, 100));
            {
                // The inner block ends the lock before make_control reads the record.
                LockedBlock<ControlStyle> record(object_at(m_record, index).style);
                ASSERT_TRUE(record);
                record->window_style = stored;
            }
            HWND control = make_control(index);
            ASSERT_NE(control, 0);
            // Both bits are tested together, since setting WS_CHILD is not enough while WS_POPUP
            // remains.
            EXPECT_EQ(style_of(control) & (WS_CHILD | WS_POPUP), static_cast<DWORD>(WS_CHILD));
            EXPECT_EQ(GetParent(control), m_form);
            EXPECT_EQ(style_of(control) & WS_BORDER, stored & WS_BORDER) << "the rest of the style stays";
        }
    }
}

TEST_F(ControlsTest, KindsWithoutAWindowGetNoControl)
{
    for (ObjectKind kind : {ObjectKind::Rectangle, ObjectKind::Group}) {
        int index = add(kind, rect_of(10, 10, 100, 100));
        // A result of 0 is the expected answer here, so callers must be ready for objects that
        // have no window.
        EXPECT_EQ(make_control(index), 0) << kind_code(kind);
    }
}

TEST_F(ControlsTest, TheStyleRecordsFontComesFromTheCacheAndGoesBackWithTheControl)
{
    int edit = add(ObjectKind::EditBox, rect_of(10, 10, 110, 40));
    int button = add(ObjectKind::Button, rect_of(10, 50, 110, 80));
    // The description is written into both records before the controls are made, because a control
    // gets its font when it is created. Each lock ends with its turn of the loop.
    for (int index : {edit, button}) {
        LockedBlock<ObjectStyle> style(object_at(m_record, index).style);
        style->font.lfHeight = -240; // 12 points, in twips
        std::strcpy(style->font.lfFaceName, "MS Sans Serif");
    }
    HWND edit_control = make_control(edit);
    HWND button_control = make_control(button);
    HFONT font = static_cast<HFONT>(SendMessage(edit_control, WM_GETFONT, 0, 0));
    ASSERT_NE(font, 0);
    // Equal descriptions lead to one shared handle, counted once for each control, hence 2.
    // Destroying the edit box gives back one use, and the button's keeps the font alive.
    EXPECT_EQ(SendMessage(button_control, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(cached_gdi_object_uses(font, GdiTable::Fonts), 2u);
    DestroyWindow(edit_control);
    EXPECT_EQ(cached_gdi_object_uses(font, GdiTable::Fonts), 1u);
}

TEST_F(ControlsTest, AnEditBoxsTextMovesFromItsObjectIntoTheControl)
{
    int edit = add(ObjectKind::EditBox, rect_of(10, 10, 200, 60), "first line\r\nsecond");
    HWND control = make_control(edit);
    EXPECT_EQ(text_of(control), "first line\r\nsecond");
    // The object gives up its data once the control holds the text, unlike list boxes, combo boxes
    // and buttons, whose data stays.
    EXPECT_EQ(object_at(m_record, edit).data, 0);
}

TEST_F(ControlsTest, ListAndComboItemsComeFromTheLinesOfTheData)
{
    std::string long_item(300, 'x');
    // Lines end with "\r\n" or a lone "\r", and the last needs no end. Empty lines make no item,
    // so these six lines give four items; the 300 characters of the long one are cut to 255.
    std::string data = "pear\r\n\r\napple\r" + long_item + "\r\n\rfig";
    int list = add(ObjectKind::ListBox, rect_of(10, 10, 200, 150), data);
    int combo = add(ObjectKind::ComboBox, rect_of(210, 10, 390, 150), data);
    // Without LBS_SORT the items keep the order of the data; sorted, "apple" would come before
    // "pear". The combo box's style has no sort bit to remove.
    set_window_style(list, 0x40A10183 & ~LBS_SORT);
    HWND list_control = make_control(list);
    HWND combo_control = make_control(combo);

    const std::vector<std::string> expected = {"pear", "apple", std::string(255, 'x'), "fig"};
    // The messages are parameters because list and combo boxes use different ones for the same two
    // questions.
    auto items = [](HWND control, UINT count_message, UINT text_message) {
        std::vector<std::string> result;
        LRESULT count = SendMessage(control, count_message, 0, 0);
        for (int i = 0; i < count; ++i) {
            // Has room for the longest item, 255 characters and the terminating zero. LB_GETTEXT
            // and CB_GETLBTEXT are given no buffer size, so the buffer must be large enough.
            char buffer[300] = {};
            SendMessage(control, text_message, static_cast<WPARAM>(i), pointer_to_lparam(buffer));
            result.push_back(buffer);
        }
        return result;
    };
    EXPECT_EQ(items(list_control, LB_GETCOUNT, LB_GETTEXT), expected);
    EXPECT_EQ(items(combo_control, CB_GETCOUNT, CB_GETLBTEXT), expected);
    // The data stays with the objects.
    EXPECT_NE(object_at(m_record, list).data, 0);
    EXPECT_NE(object_at(m_record, combo).data, 0);
}

TEST_F(ControlsTest, AListBoxWithACaptionShowsItsObjectsNameAndIsNoTabStop)
{
    int list = add(ObjectKind::ListBox, rect_of(10, 10, 200, 150));
    // The stored style includes WS_TABSTOP, 0x00010000, so its absence below shows that making the
    // control removed it.
    set_window_style(list, 0x40A10183 | WS_CAPTION);
    HWND control = make_control(list);
    // The object was added without data; the caption is its name, which is "FID" followed by its
    // id.
    EXPECT_EQ(text_of(control), "FID" + std::to_string(id_of(list)));
    EXPECT_EQ(style_of(control) & WS_TABSTOP, 0u);
}

TEST_F(ControlsTest, AButtonsCaptionIsItsDataUnlessItIsAPictureButton)
{
    int text_button = add(ObjectKind::Button, rect_of(10, 10, 100, 40), "OK");
    int picture_button = add(ObjectKind::Button, rect_of(10, 50, 100, 80), "not a caption");
    // A copy: the changed sub-kind counts only after set_object has written it back, which must
    // happen before the control is made.
    FormObject picture = object_at(m_record, picture_button);
    picture.sub_kind = PICTURE_BITMAP;
    set_object(m_record, picture_button, picture);
    EXPECT_EQ(text_of(make_control(text_button)), "OK");
    // The data is there, but a picture button must not show it as text.
    EXPECT_EQ(text_of(make_control(picture_button)), "");
    EXPECT_NE(object_at(m_record, text_button).data, 0);
}

TEST_F(ControlsTest, TheDragMarkIsBit15OfTheEventMask)
{
    int edit = add(ObjectKind::EditBox, rect_of(10, 10, 100, 40));
    FormObject object = object_at(m_record, edit);
    object.event_mask = 0x0011;
    set_object(m_record, edit, object);
    // Sets bit 15 and keeps the others: 0x0011 becomes 0x8011.
    set_drag_mark(m_record, edit, TRUE);
    EXPECT_EQ(object_at(m_record, edit).event_mask, 0x8011);
    // Indexes outside the record must change nothing. FALSE would clear the mark, so a call that
    // reached this object would show as 0x0011.
    set_drag_mark(m_record, -1, FALSE);
    set_drag_mark(m_record, 99, FALSE);
    EXPECT_EQ(object_at(m_record, edit).event_mask, 0x8011);
    // Focus, keys and presses in the control clear it.
    HWND control = make_control(edit);
    // Gives the control the focus, which clears the mark alone; the bits 0x0011 remain.
    SetFocus(control);
    EXPECT_EQ(object_at(m_record, edit).event_mask, 0x0011);
}

TEST_F(ControlsTest, AListBoxMovedByAScriptKeepsItsObjectInStep)
{
    int list = add(ObjectKind::ListBox, rect_of(10, 10, 110, 110));
    int edit = add(ObjectKind::EditBox, rect_of(10, 120, 110, 150));
    // Only the position is taken over. The object was 100 by 100 and stays so, from 50, 60 to 150,
    // 160, although the window is now 80 by 40.
    MoveWindow(make_control(list), 50, 60, 80, 40, TRUE);
    MoveWindow(make_control(edit), 50, 160, 80, 40, TRUE);
    EXPECT_TRUE(same_rect(object_at(m_record, list).rect, rect_of(50, 60, 150, 160)));
    // Other kinds keep their rectangles.
    EXPECT_TRUE(same_rect(object_at(m_record, edit).rect, rect_of(10, 120, 110, 150)));
}

TEST_F(ControlsTest, AFontWithAHighWordIsTheControlsOwnUnlessItIsAGrid)
{
    int edit = add(ObjectKind::EditBox, rect_of(10, 10, 100, 40));
    HWND control = make_control(edit);
    // Zeroed first, so the fields not set below hold no stray values in the description given to
    // the cache.
    LOGFONT description{};
    description.lfHeight = -240;
    std::strcpy(description.lfFaceName, "Courier");
    HFONT font = static_cast<HFONT>(get_cached_gdi_object(&description, GdiTable::Fonts));
    // The low word of lParam asks for a redraw, as usual; the 1 in the high word is the extra
    // mark. The control must still report the font through WM_GETFONT.
    SendMessage(control, WM_SETFONT, font, MAKELPARAM(TRUE, 1));
    EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), font);
}

} // namespace
