// Data Fields of every type in a form file opened as a form window on the
// headless display: the in-place editor that clicks and Tab bring over a
// field, its keys and notifications, the character filter, help, and the
// values that it and assignments from outside give the field.
#include "data_field_fixture.h"
#include "form_controls_fixture.h"

#include "controls/data_field.h"
#include "controls/input_box.h"
#include "runtime/script/script_fixture.h"
#include "script/global_vars.h"
#include "shell/object_values.h"
#include "support/client_pixels.h"
#include "user/message_box_answers.h"

#include "win/controls.h"
#include "win/dialogs.h"

namespace {

struct FieldDescription {
    const char* name;
    FieldValueType type;
    RECT rect;
    const char* value = "";
    FieldFormat format = {};
    WORD procedure_word = 0;
    const char* help = "";
};

// The form: six fields in a column, two more and a button beside them, in
// this order (the tab order).
class DataFieldForm : public FormControls {
protected:
    void SetUp() override
    {
        FormControls::SetUp();
        use_us_settings();
        m_beeps_before = platform::message_beeps().size();
        platform::clear_message_box_answers();
    }

    int add_field(const FieldDescription& described)
    {
        int index = add(ObjectKind::DataField, described.name, described.rect, described.name);
        set_events(index, 0x1F);
        FieldValue field = field_of_layout(FIELD_LAYOUT_VALUE_BELOW);
        set_field_value_type(field, static_cast<WORD>(described.type));
        field.format_family = described.format.family;
        field.format_parameter = described.format.parameter;
        field.format_variant = described.format.variant;
        field.max_length = 40;
        field.value_style.text_color = RGB(255, 0, 0);
        field.label.fill_pattern = 41;
        if (described.help[0])
            field.help_text = heap_strdup(0, described.help);
        FormObject object = object_at(m_record, index);
        object.style = block_of(&field, sizeof field);
        set_object(m_record, index, object);
        if (described.value[0]) {
            EXPECT_EQ(set_field_value_from_text(object.style, heap_strdup(0, described.value), FALSE), 1) << described.name;
        }
        LockedBlock<FieldValue>(object.style)->procedure_word = described.procedure_word;
        return index;
    }

    static RECT at(int column, int row)
    {
        int x = 10 + column * 210, y = 10 + row * 45;
        return rect_of(x, y, x + 190, y + 40);
    }

    // Every type, a password, a field with input control off, a button with
    // accelerator K; the form has the default edit templates.
    HWND open_every_type()
    {
        add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
        add_field({"Name", FieldValueType::Text, at(0, 0), "Smith"});
        add_field({"Count", FieldValueType::Integer, at(0, 1), "42", {0, 0, 1}, 0, "Whole numbers only"});
        add_field({"Price", FieldValueType::Real, at(0, 2), "2.5"});
        add_field({"Phone", FieldValueType::PictureText, at(0, 3), "5551234567", {0, 0, 1}});
        add_field({"Day", FieldValueType::Date, at(0, 4), "01/07/1993", {0, 0, 3}});
        add_field({"At", FieldValueType::Time, at(0, 5), "9:30"});
        add_field({"Secret", FieldValueType::Text, at(1, 0), "abc", {4, 0, 0}});
        add_field({"Notes", FieldValueType::Integer, at(1, 1), "7", {0, 0, 0}, FIELD_INPUT_CONTROL_OFF});
        int ok = add(ObjectKind::Button, "OK", rect_of(220, 110, 300, 140), "OK");
        set_events(ok, 1);
        FormObject button = object_at(m_record, ok);
        button.accel_key = 'K';
        set_object(m_record, ok, button);
        {
            LockedBlock<FormRecord> form(m_record);
            HGLOBAL templates = 0;
            EXPECT_EQ(add_edit_template(&templates, "(999)999-9999"), 1);
            form->template_handle = templates;
        }
        m_form = open_form();
        EXPECT_NE(m_form, 0);
        pump();
        posted_actions().clear();
        return m_form;
    }

    int index_of(const char* name) { return find_object_by_name(m_form, name, nullptr, nullptr); }
    FormObject object_named(const char* name)
    {
        FormObject object{};
        copy_form_object(m_form, index_of(name), &object);
        return object;
    }
    WORD id_of(const char* name) { return object_named(name).id; }
    std::string value_of(const char* name)
    {
        HGLOBAL text = get_object_value_text(form_window_record(m_form), index_of(name), 0);
        std::string value = text ? text_of_handle(text) : "(none)";
        if (text)
            GlobalFree(text);
        return value;
    }
    std::string shown_value_of(const char* name)
    {
        LockedBlock<const FieldValue> field(object_named(name).style);
        HeapBlock text = field_value_to_text(*field, TRUE);
        std::string shown = heap_text(text);
        main_heap_free(text);
        return shown;
    }
    HWND editor() { return field_editor_slot(m_form).editor; }

    // Clicks the middle of the field's value line.
    void click_field(const char* name)
    {
        RECT r = object_named(name).rect;
        POINT p{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>(r.bottom - 8)};
        ClientToScreen(m_form, &p);
        click(p.x, p.y);
    }
    // The value rectangle of the field in the form's client area.
    RECT value_rect_of(const char* name)
    {
        FormObject object = object_named(name);
        LockedBlock<const FieldValue> field(object.style);
        RECT area = object.rect;
        InflateRect(&area, -(field->label.border_pen.lopnWidth.x + 2), -(field->label.border_pen.lopnWidth.x + 2));
        area.right = static_cast<int16_t>(area.right - 1);
        HDC screen = GetDC(m_form);
        layout_field_value_rect(screen, *field, &area, object.data);
        ReleaseDC(m_form, screen);
        return area;
    }
    RECT editor_rect()
    {
        RECT r;
        GetWindowRect(editor(), &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ScreenToClient(m_form, &corners[0]);
        ScreenToClient(m_form, &corners[1]);
        return rect_of(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
    static std::string class_of(HWND window)
    {
        char name[32] = {};
        GetClassName(window, name, sizeof name);
        return name;
    }
    size_t beeps() const { return platform::message_beeps().size() - m_beeps_before; }
    // The events posted since the last call, as (object name index, event).
    std::vector<std::pair<int, WORD>> events()
    {
        std::vector<std::pair<int, WORD>> found;
        for (const PostedAction& a : events_of(m_form))
            found.emplace_back(a.index, a.event);
        return found;
    }

    HWND m_form = 0;
    size_t m_beeps_before = 0;
};

// The editor opens over the field's value rectangle with its edit text
// selected; Tab takes it along the fields, one window while the fields are
// plain text, a "tbpic" for picture text, a password edit for family 4, and
// on to the button.
TEST_F(DataFieldForm, ClicksAndTabBringTheEditorOverTheValue)
{
    open_every_type();
    click_field("Count");
    HWND plain = editor();
    ASSERT_NE(plain, 0);
    EXPECT_EQ(GetFocus(), plain);
    EXPECT_EQ(GetDlgCtrlID(plain), id_of("Count"));
    RECT expected = value_rect_of("Count");
    RECT shown = editor_rect();
    EXPECT_TRUE(EqualRect(&shown, &expected));
    EXPECT_EQ(text_of(plain), "42");
    EXPECT_EQ(SendMessage(plain, EM_GETSEL, 0, 0), MAKELONG(0, 2));

    const struct {
        const char* field;
        const char* edit_text;
        const char* window_class;
        bool is_password;
    } stops[] = {
        {"Price", "2.5", "edit", false},      {"Phone", "5551234567", "tbpic", false},
        {"Day", "01/07/1993", "edit", false}, {"At", "09:30:00", "edit", false},
        {"Secret", "abc", "edit", true},      {"Notes", "7", "edit", false},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.field);
        key(VK_TAB);
        ASSERT_EQ(GetFocus(), editor());
        EXPECT_EQ(GetDlgCtrlID(editor()), id_of(stop.field));
        EXPECT_EQ(text_of(editor()), stop.edit_text);
        EXPECT_EQ(lstrcmpi(class_of(editor()).c_str(), stop.window_class), 0);
        EXPECT_EQ((GetWindowLong(editor(), GWL_STYLE) & ES_PASSWORD) != 0, stop.is_password);
        RECT over = value_rect_of(stop.field), now = editor_rect();
        EXPECT_TRUE(EqualRect(&now, &over));
        if (std::string(stop.field) == "Price") {
            EXPECT_EQ(editor(), plain) << "two plain fields share one editor window";
        }
    }
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), control_named(m_form, "OK"));
    EXPECT_FALSE(IsWindowVisible(editor()));
    with_key_held(VK_SHIFT, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id_of("Notes"));
}

// Focus, Enter and Tab notifications reach the form in order: Enter takes
// the text and reopens the field, Tab takes it and moves on.
TEST_F(DataFieldForm, NotificationsReachTheFormInOrder)
{
    open_every_type();
    int count = index_of("Count"), price = index_of("Price");
    click_field("Count");
    EXPECT_EQ(events(), (std::vector<std::pair<int, WORD>>{{count, 4}}));
    type("7");
    key(VK_RETURN);
    EXPECT_EQ(events(), (std::vector<std::pair<int, WORD>>{{count, 0x80}, {count, 8}, {count, 4}}));
    EXPECT_EQ(value_of("Count"), "7");
    EXPECT_EQ(SendMessage(editor(), EM_GETSEL, 0, 0), MAKELONG(0, 1)) << "reopened with its text selected";
    type("8");
    key(VK_TAB);
    EXPECT_EQ(events(), (std::vector<std::pair<int, WORD>>{{count, 0x81}, {count, 8}, {price, 4}}));
    EXPECT_EQ(value_of("Count"), "8");
    with_key_held(VK_SHIFT, VK_TAB);
    EXPECT_EQ(events(), (std::vector<std::pair<int, WORD>>{{price, 0x82}, {price, 8}, {count, 4}}));
}

// A changed value runs the field's value-changed event at once; an Esc, or a
// commit of the same value, runs nothing.
TEST_F(DataFieldForm, OnlyAChangedValueRaisesValueChanged)
{
    open_every_type();
    {
        LockedBlock<FormRecord> form(form_window_record(m_form));
        FormObject& count = form_objects(form.get())[index_of("Count")];
        count.event_mask = 16;
        GlobalFree(count.action);
        BYTE action[ACTION_ARGUMENT_OFFSET + 8] = {};
        std::strcpy(reinterpret_cast<ActionRecord*>(action)->keyword, "SETTITLE");
        std::strcpy(reinterpret_cast<char*>(action) + ACTION_ARGUMENT_OFFSET, "changed");
        count.action = block_of(action, sizeof action);
    }
    auto title = [&] {
        char text[64] = {};
        GetWindowText(m_form, text, sizeof text);
        return std::string(text);
    };
    click_field("Count");
    type("42");
    key(VK_RETURN);
    EXPECT_EQ(title(), "Orders") << "the same value";
    type("5");
    key(VK_ESCAPE);
    EXPECT_EQ(title(), "Orders");
    EXPECT_EQ(value_of("Count"), "42");
    EXPECT_EQ(text_of(editor()), "42") << "Esc drops the edit";
    type("5");
    key(VK_RETURN);
    EXPECT_EQ(title(), "changed");
    EXPECT_EQ(value_of("Count"), "5");
}

TEST_F(DataFieldForm, CtrlAndALetterClicksTheObjectWithThatAccelerator)
{
    open_every_type();
    click_field("Name");
    events();
    with_key_held(VK_CONTROL, 'K');
    EXPECT_EQ(events(), (std::vector<std::pair<int, WORD>>{{index_of("OK"), 1}}));
    with_key_held(VK_CONTROL, 'Q');
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(text_of(editor()), "Smith") << "no letter went into the text";
}

// F1 shows the field's help in a task-modal box and brings the focus back to
// the field; a field without help shows nothing.
TEST_F(DataFieldForm, F1ShowsTheHelpText)
{
    open_every_type();
    size_t boxes = platform::shown_message_boxes().size();
    click_field("Count");
    platform::queue_message_box_answer(IDOK);
    key(VK_F1);
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
    EXPECT_EQ(box.text, "Whole numbers only");
    EXPECT_EQ(box.caption, "Help");
    EXPECT_EQ(box.style & (MB_ICONINFORMATION | MB_TASKMODAL), UINT{MB_ICONINFORMATION | MB_TASKMODAL});
    EXPECT_EQ(GetFocus(), editor());
    EXPECT_EQ(GetDlgCtrlID(editor()), id_of("Count"));
    click_field("Price");
    key(VK_F1);
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes + 1);
}

// Printable characters by the field's type, format family and variant: what
// reaches the text, and a beep for each refused one.
TEST_F(DataFieldForm, TheCharacterFilterFollowsTypeFamilyAndVariant)
{
    open_every_type();
    using enum FieldValueType;
    const struct {
        FieldValueType type;
        WORD family;
        WORD variant;
        char typed;
        const char* text;
    } cases[] = {
        {Text, 0, 0, '!', "!"},   {Text, 0, 2, 'a', "A"},    {Text, 0, 1, 'Q', "q"},    {Text, 1, 0, 'x', "x"},
        {Text, 1, 0, ' ', " "},   {Text, 1, 0, '1', ""},     {Text, 2, 0, '9', "9"},    {Text, 2, 0, ',', ","},
        {Text, 2, 0, '!', ""},    {Text, 3, 0, '.', "."},    {Text, 3, 0, 'a', ""},     {Text, 2, 2, 'b', "B"},
        {Integer, 0, 0, '-', "-"}, {Integer, 0, 0, '.', ""}, {Real, 0, 0, '.', "."},    {Real, 0, 0, 'e', ""},
        {Date, 0, 0, '/', "/"},   {Date, 0, 0, '-', "-"},    {Date, 0, 0, '.', ""},     {Time, 0, 0, 'x', "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << "/" << c.family << "/" << c.variant << " '"
                                        << c.typed << "'");
        {
            LockedBlock<FieldValue> field(object_named("Name").style);
            set_field_value_type(*field, static_cast<WORD>(c.type));
            field->format_family = c.family;
            field->format_variant = c.variant;
        }
        set_focus_to_object(m_form, NameOrId::object_id(id_of("Name")));
        pump();
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), id_of("Name"));
        size_t before = beeps();
        type(std::string(1, c.typed));
        EXPECT_EQ(text_of(editor()), c.text);
        EXPECT_EQ(beeps() - before, c.text[0] ? 0u : 1u);
        key(VK_ESCAPE);
    }
    // With input control off every character passes.
    click_field("Notes");
    type("x");
    EXPECT_EQ(text_of(editor()), "x");
}

// A text that is no value of the field beeps when it is taken: the value
// stays, and the editor keeps the text and the focus for correction.
TEST_F(DataFieldForm, UnreadableTextsBeepAndKeepTheOldValue)
{
    open_every_type();
    const struct {
        const char* field;
        const char* typed;
        BYTE leaving_key;
        const char* kept_value;
    } cases[] = {
        {"At", "9:75", VK_TAB, "09:30:00"},
        {"Count", "1-2", VK_TAB, "42"},
        {"Day", "99/99/99", VK_RETURN, "01/07/1993"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        click_field(c.field);
        type(c.typed);
        size_t before = beeps();
        key(c.leaving_key);
        EXPECT_EQ(beeps() - before, 1u);
        EXPECT_EQ(value_of(c.field), c.kept_value);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id_of(c.field));
        EXPECT_EQ(text_of(editor()), c.typed);
        key(VK_ESCAPE);
        EXPECT_EQ(value_of(c.field), c.kept_value);
    }
    // Leaving by a click on another object beeps once and drops the text
    // with the hidden editor: a later commit takes nothing and is silent.
    click_field("Count");
    type("1-2");
    size_t before = beeps();
    HWND ok = control_named(m_form, "OK");
    RECT button;
    GetWindowRect(ok, &button);
    click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(beeps() - before, 1u);
    EXPECT_EQ(commit_field_editor(m_form, 0, index_of("Count"), id_of("Count")), 0);
    EXPECT_EQ(beeps() - before, 1u);
    EXPECT_EQ(value_of("Count"), "42");
}

// With input control off the editor shows the display form and keeps what
// was typed as the raw text, which the field shows until a value is set.
TEST_F(DataFieldForm, WithInputControlOffTheTypedTextIsKeptRaw)
{
    open_every_type();
    click_field("Notes");
    type("seven or so");
    key(VK_TAB);
    EXPECT_EQ(shown_value_of("Notes"), "seven or so");
    EXPECT_EQ(value_of("Notes"), "7") << "the value itself stays";
    click_field("Notes");
    EXPECT_EQ(text_of(editor()), "seven or so");
    key(VK_ESCAPE);
    assign_object_value(m_form, index_of("Notes"), text_block("7"), VALUE_TEXT, FALSE);
    EXPECT_EQ(shown_value_of("Notes"), "7") << "setting a value clears the raw text";
}

// Template 1 of the default list is "(999)999-9999": letters are refused at
// its digit positions and it takes ten digits.
TEST_F(DataFieldForm, PictureTextIsEditedUnderItsTemplate)
{
    open_every_type();
    click_field("Phone");
    ASSERT_EQ(lstrcmpi(class_of(editor()).c_str(), "tbpic"), 0);
    size_t before = beeps();
    type("a");
    EXPECT_EQ(beeps() - before, 1u);
    EXPECT_EQ(text_of(editor()), "5551234567");
    SetWindowText(editor(), "");
    SendMessage(editor(), EM_SETSEL, 0, MAKELONG(0, 0));
    type("98765432101");
    EXPECT_EQ(text_of(editor()), "9876543210");
    key(VK_RETURN);
    EXPECT_EQ(value_of("Phone"), "9876543210");
}

// A value set from outside (a LOAD or DISPLAY gives the text to the object)
// shows in the painted field, reads back in edit form and reloads an editor
// open on the field.
TEST_F(DataFieldForm, AssignedValuesShowInThePaintedField)
{
    open_every_type();
    int count = index_of("Count");
    RECT value = value_rect_of("Count");
    auto red_pixels = [&] { return count_client_pixels(m_form, value, 0xFF0000u); };
    assign_object_value(m_form, count, 0, VALUE_TEXT, FALSE);
    EXPECT_EQ(red_pixels(), 0) << "a null value shows nothing";
    assign_object_value(m_form, count, text_block("1234567\r\n"), VALUE_TEXT, FALSE);
    EXPECT_GT(red_pixels(), 0);
    EXPECT_EQ(shown_value_of("Count"), "1,234,567");
    EXPECT_EQ(value_of("Count"), "1234567");

    click_field("Count");
    assign_object_value(m_form, count, text_block("99"), VALUE_TEXT, FALSE);
    EXPECT_EQ(text_of(editor()), "99");
    EXPECT_EQ(GetFocus(), editor());
}

// Deleting a field that the editor shows hides the editor and leaves it no
// record to filter by.
TEST_F(DataFieldForm, DeletingTheEditedFieldLetsTheEditorGo)
{
    open_every_type();
    click_field("Count");
    HWND edit = editor();
    delete_object(m_form, index_of("Count"));
    pump();
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(field_editor_slot(m_form).record, 0);
    click_field("Price");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id_of("Price"));
}

// While key events are on, the editor's keys reach the form's "KeyBEvent"
// procedure: keys without a character as key code + 1024, characters by
// their code.
TEST_F(DataFieldForm, KeysReachKeyBEventWhileKeyEventsAreOn)
{
    script_test::compile_script(m_dir, "ORDERS",
                                "DECLARE SUB KeyBEvent(e)\nSUB KeyBEvent(e)\n x = SetVal(\"Key\", e)\nEND SUB\n");
    open_every_type();
    click_field("Name");
    auto last_key = [] {
        double value = -1;
        get_global_number("Key", &value);
        return value;
    };
    key_events_enabled = 1;
    key(VK_F2);
    EXPECT_EQ(last_key(), VK_F2 + 1024);
    type("a");
    EXPECT_EQ(last_key(), 'a');
    key_events_enabled = 0;
    type("b");
    EXPECT_EQ(last_key(), 'a');
}

} // namespace
