// Object records made in code: the properties of each kind, the Data
// Field's value format, the settings of copied objects, names, ids and
// growth, buttons with actions, and removal.
#include "object_records_fixture.h"

#include "controls/controls.h"
#include "controls/input_box.h"
#include "kernel/memory_blocks.h"

#include <cstring>

using records_test::ObjectRecordTest;
using records_test::PrintedObject;

namespace {

// Takes plain ints and narrows them here, since braces reject an implicit narrowing to 16-bit
// coordinates. Arguments have to fit in int16_t: 32768 would arrive as -32768.
POINT pt(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Adds one object with a fixed rectangle, which the tests read back as "10 20 110 40". The record
// goes in by pointer because growth can replace its handle, so callers must go on with the handle
// left in *record. Returns the new object's id, or -1 when the record cannot take it.
int add(HGLOBAL* record, ObjectKind kind, const char* name, DWORD type_flags = 0, WORD width = 0, WORD decimals = 0,
        const char* text = nullptr)
{
    return add_object_record(record, kind_code(kind), name, text, pt(10, 20), pt(110, 40), type_flags, width,
                             decimals);
}

// Number of global memory blocks now allocated. Tests take it before and after an operation and
// compare, so a style or action block left behind shows up as a higher count.
uint32_t live_global_blocks() { return platform::global_blocks().live_count(); }

// The default font as printed: 8 points at 96 dpi (10 pixels) in twips.
const char* const DEFAULT_FONT_HEIGHT = "-150";

} // namespace

// Makes one object per kind in table order, then compares what the saved file prints with the
// table. An empty string in the table means that the field is zero and so has no line in the
// printed source.
TEST_F(ObjectRecordTest, EachKindGetsItsProperties)
{
    // events, flags, style size ("" none), text colour, fill pattern, text
    // format; whether it goes before the trailing controls.
    const struct {
        // Doubles as the object's name: the kind's identifier is passed to add() and looked up
        // again through named(), which is why a kind may stand in the table once.
        ObjectKind kind;
        const char* events;
        const char* flags;
        const char* style_size;
        const char* text_color;
        const char* fill;
        const char* text_format;
        // Compared with the object's index in the saved array, not with its id. MenuItem, for
        // example, is made eleventh and keeps id 11, yet has to lie ahead of the Edit Box that was
        // made first.
        bool before_controls;
    } cases[] = {
        {ObjectKind::EditBox, "0x1", "", "105", "", "42", "0x20", false},
        {ObjectKind::Button, "0x1", "0x2", "105", "", "42", "0x20", false},
        {ObjectKind::InputBox, "0x3", "", "406", "", "42", "0x20", false},
        {ObjectKind::ListBox, "0x1", "", "105", "", "42", "0x20", false},
        {ObjectKind::ComboBox, "0x1", "", "105", "", "42", "0x20", false},
        {ObjectKind::ScrollBar, "0x1", "", "105", "", "42", "0x20", false},
        {ObjectKind::OptionList, "0x1", "", "105", "", "42", "0x20", false},
        {ObjectKind::CustomControl, "0x1", "", "393", "", "42", "0x20", false},
        {ObjectKind::Table, "0x1", "", "722", "", "42", "0x20", false},
        {ObjectKind::DataField, "0x3", "", "242", "0x800000", "41", "0x20", false},
        {ObjectKind::MenuItem, "0x1", "", "", "", "", "", true},
        {ObjectKind::Panel, "", "", "", "", "", "", true},
        {ObjectKind::Rectangle, "", "", "88", "0x800000", "42", "", true},
        {ObjectKind::PictureTextBox, "", "", "88", "0x800000", "42", "", true},
        {ObjectKind::Line, "", "", "88", "0x800000", "42", "", true},
        // Groups stay where they are made, and end the run of controls
        // that later objects are placed before.
        {ObjectKind::Group, "", "", "", "", "", "", false},
        {ObjectKind::LockedGroup, "", "", "", "", "", "", false},
    };
    for (const auto& c : cases)
        ASSERT_GE(add(&record, c.kind, find_object_kind(kind_code(c.kind))->identifier.data()), 1);

    std::vector<PrintedObject> objects = saved_objects(record);
    ASSERT_EQ(objects.size(), std::size(cases));
    // The Edit Box is the first control made, so its index marks where the run of controls begins.
    // Five kinds in the table go before the controls, which puts it at index 5 when their placing
    // works.
    size_t first_control = 0;
    while (first_control < objects.size() && objects[first_control].kind != "EditBox")
        ++first_control;
    for (const auto& c : cases) {
        std::string identifier(find_object_kind(kind_code(c.kind))->identifier);
        SCOPED_TRACE(identifier);
        const PrintedObject& object = *named(objects, identifier);
        EXPECT_EQ(object.kind, identifier);
        EXPECT_EQ(object["rect"], "10 20 110 40");
        EXPECT_EQ(object["events"], c.events);
        EXPECT_EQ(object["flags"], c.flags);
        EXPECT_EQ(object["style"], c.style_size);
        EXPECT_EQ(object["style.text_color"], c.text_color);
        EXPECT_EQ(object["style.fill_pattern"], c.fill);
        EXPECT_EQ(object["style.draw_text_format"], c.text_format);
        // The subtraction gives the array index because named() returns a pointer into this same
        // vector and not a copy. An index below first_control means that the object was placed
        // ahead of the controls.
        bool placed_first = static_cast<size_t>(&object - objects.data()) < first_control;
        EXPECT_EQ(placed_first, c.before_controls);
        // Menu Items, Panels and both groups have no style, so the defaults below would read as ""
        // for them.
        if (object["style"].empty())
            continue;
        EXPECT_EQ(object["style.font.face"], "\"MS Sans Serif\"");
        // 8 points at 96 dpi are 10.67 pixels, cut to 10, and a pixel is 1440 / 96 = 15 twips,
        // hence 150. The minus sign is GDI's way of asking for character height instead of cell
        // height. The value relies on the 96 dpi that the fixture sets.
        EXPECT_EQ(object["style.font.height"], DEFAULT_FONT_HEIGHT);
        EXPECT_EQ(object["style.text_bk_mode"], "1");
        EXPECT_EQ(object["style.text_bk_color"], "0xFFFFFF");
        EXPECT_EQ(object["style.pen_width"], "1");
        EXPECT_EQ(object["style.border_color"], "0x808080");
        EXPECT_EQ(object["style.pattern_bk_color"], "0xFFFFFF");
        EXPECT_EQ(object["style.fill_color"], "0xC0C0C0");
    }
    // The ids follow the order of making, whatever the places in the array.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(named(objects, std::string(find_object_kind(kind_code(cases[i].kind))->identifier))->id,
                  static_cast<int>(i + 1));
}

// For an Input Box the trailing arguments of add() land in the style: the type flags as
// input_type, the width as max_length, then the decimals, and the text as the template. The two
// flags of "Price" combine to 0xC.
TEST_F(ObjectRecordTest, InputBoxTakesTypeWidthDecimalsAndPicture)
{
    add(&record, ObjectKind::InputBox, "Price", INPUT_NUMERIC | INPUT_FORMATTED_NUMBER, 12, 2, "9999.99");
    add(&record, ObjectKind::InputBox, "Plain", INPUT_LOGIC, 1, 0);
    std::vector<PrintedObject> objects = saved_objects(record);
    const PrintedObject& price = *named(objects, "Price");
    EXPECT_EQ(price["style.input_type"], "0xC");
    EXPECT_EQ(price["style.max_length"], "12");
    EXPECT_EQ(price["style.decimals"], "2");
    EXPECT_EQ(price["style.template"], "\"9999.99\"");
    const PrintedObject& plain = *named(objects, "Plain");
    EXPECT_EQ(plain["style.input_type"], "0x20");
    // Without a text the template stays zero and gets no line, unlike an empty string that is
    // printed as a pair of quotes.
    EXPECT_EQ(plain["style.template"], "");
}

// Adds one Data Field per case and reads its style block directly in memory, because the value
// bytes and the label's frame are easier to compare there. The date order is a global that is read
// while the field is being made, so it has to be set before add().
TEST_F(ObjectRecordTest, DataFieldFormatFollowsTypeFlags)
{
    // The values that mark a numeric field as null: four bytes for a number without decimals,
    // eight for one with decimals.
    const BYTE null_integer[] = {0xFF, 0xFF, 0xFF, 0x7F};
    const BYTE null_real[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F};
    const struct {
        const char* name;
        DWORD type_flags;
        // For a plain number this picks the value type: 0 decimals give type 1 and 2 decimals give
        // type 2, with the count kept as format parameter. The decimal type also gets 2 here, but
        // its parameter stays 0.
        WORD decimals;
        // Matters to the date cases alone: orders 0, 1 and 2 give format variants 4, 2 and 6.
        int16_t date_order;
        WORD value_type, format_flags, family, parameter, variant;
        // Left empty for dates, logicals and texts, whose value starts as eight zero bytes.
        std::vector<BYTE> null_value;
    } cases[] = {
        {"number", FIELD_LIST_NUMBER, 0, 0, 1, 0, 0, 0, 0, {null_integer, null_integer + 4}},
        {"number with decimals", FIELD_LIST_NUMBER, 2, 0, 2, 0x2000, 0, 2, 9, {null_real, null_real + 8}},
        {"decimal", FIELD_LIST_DECIMAL, 2, 0, 2, 0x3000, 1, 0, 4, {null_real, null_real + 8}},
        {"date month first", FIELD_LIST_DATE, 0, 0, 4, 0x6000, 0, 0, 4, {}},
        {"date day first", FIELD_LIST_DATE, 0, 1, 4, 0x6000, 0, 0, 2, {}},
        {"date year first", FIELD_LIST_DATE, 0, 2, 4, 0x6000, 0, 0, 6, {}},
        {"logical", FIELD_LIST_LOGICAL, 0, 0, 3, 0, 0, 0, 0, {}},
        {"text", 0, 0, 0, 0, 0x80, 0, 0, 0, {}},
        {"other flags are text", FIELD_LIST_NUMBER | FIELD_LIST_DATE, 3, 0, 0, 0x80, 0, 0, 0, {}},
    };
    // A global that other tests share, so the loop's changes are undone after it.
    int16_t saved_order = date_order;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        date_order = c.date_order;
        int index = -1;
        int id = add(&record, ObjectKind::DataField, c.name, c.type_flags, 17, c.decimals);
        ASSERT_GE(id, 1);
        // Ids and array positions are different things: ids count from 1 in order of making, while
        // the index depends on where the object was placed. The style is reached through the
        // index.
        index = find_object_index(record, static_cast<WORD>(id));
        FormObject object = object_at(record, index);
        LockedBlock<FieldValue> field(object.style);
        ASSERT_TRUE(field);
        // The braces pass a copied value to EXPECT_EQ, which takes its arguments by reference, so
        // no reference into the locked record is formed.
        EXPECT_EQ(WORD{field->value_type}, c.value_type);
        EXPECT_EQ(WORD{field->carried_180}, c.format_flags);
        EXPECT_EQ(WORD{field->format_family}, c.family);
        EXPECT_EQ(WORD{field->format_parameter}, c.parameter);
        EXPECT_EQ(WORD{field->format_variant}, c.variant);
        EXPECT_EQ(WORD{field->max_length}, 17);
        // Compares as many bytes as the expected null value has, 4 for the integer and 8 for the
        // real, or 8 zero bytes when the case names none.
        std::vector<BYTE> value(field->value, field->value + (c.null_value.empty() ? 8 : c.null_value.size()));
        EXPECT_EQ(value, c.null_value.empty() ? std::vector<BYTE>(8, 0) : c.null_value) << "the null value";
        EXPECT_EQ(WORD{field->layout}, FIELD_LAYOUT_VALUE_BELOW);
        DWORD label_frame = 0;
        // Copies four bytes starting at text_effects, so the check covers that word together with
        // the two bytes that follow it in the label's style.
        std::memcpy(&label_frame, &field->label.text_effects, 4);
        EXPECT_EQ(label_frame, 0x0F010004u);
        EXPECT_EQ(WORD{field->value_style.text_effects}, 0);
        EXPECT_EQ(COLORREF{field->label.text_color}, RGB(0, 0, 128));
        EXPECT_EQ(COLORREF{field->value_style.text_color}, RGB(0, 0, 0));
        EXPECT_EQ(WORD{field->value_style.fill_pattern}, 41);
        EXPECT_STREQ(field->value_style.font.lfFaceName, "MS Sans Serif");
    }
    date_order = saved_order;
    // The value format survives the form file.
    std::vector<PrintedObject> objects = saved_objects(record);
    const PrintedObject& decimal = *named(objects, "decimal");
    EXPECT_EQ(decimal["style.carried_180"], "0x3000");
    EXPECT_EQ(decimal["style.format_family"], "1");
    EXPECT_EQ(decimal["style.format_variant"], "4");
}

// create_object_record is the call with a bare kind code and no type, width or decimals. The test
// checks which kind it settles on, the id it returns, the index it reports and the defaults it
// fills in.
TEST_F(ObjectRecordTest, CopiedObjectsTakeTheirOwnSettings)
{
    int index = -1;
    ASSERT_EQ(add(&record, ObjectKind::Button, "Ok"), 1);
    // 1234 is no known kind and the name is null, yet the object is made, as a nameless rectangle.
    // The TRUE comes back as flags 0x1. "Ok" had index 0 and moves up to make room, but keeps its
    // id 1.
    EXPECT_EQ(create_object_record(&record, 1234, nullptr, pt(1, 2), pt(3, 4), TRUE, &index), 2);
    EXPECT_EQ(index, 0) << "a drawn object goes before the controls";
    // A Selection is stored as a Rectangle as well, although its code is a known kind. The index
    // pointer may be null when the caller does not need the place.
    EXPECT_EQ(create_object_record(&record, kind_code(ObjectKind::Selection), "sel", pt(1, 2), pt(3, 4), FALSE,
                                   nullptr),
              3);
    EXPECT_EQ(create_object_record(&record, kind_code(ObjectKind::Ellipse), "oval", pt(1, 2), pt(3, 4), FALSE,
                                   nullptr),
              4);
    EXPECT_EQ(create_object_record(&record, kind_code(ObjectKind::InputBox), "in", pt(1, 2), pt(3, 4), FALSE,
                                   &index),
              5);
    // The three drawn objects take indexes 0 to 2 and "Ok" index 3, so the Input Box follows at 4
    // while its id is 5.
    EXPECT_EQ(index, 4);
    ASSERT_EQ(create_object_record(&record, kind_code(ObjectKind::DataField), "df", pt(1, 2), pt(3, 4), FALSE,
                                   nullptr),
              6);
    std::vector<PrintedObject> objects = saved_objects(record);
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(objects[0].kind, "Rectangle") << "an unknown kind makes a rectangle";
    EXPECT_EQ(objects[0].name, "");
    EXPECT_EQ(objects[0]["flags"], "0x1");
    EXPECT_EQ(objects[0]["rect"], "1 2 3 4");
    EXPECT_EQ(named(objects, "sel")->kind, "Rectangle");
    EXPECT_EQ(named(objects, "oval")->kind, "Ellipse");
    const PrintedObject& input = *named(objects, "in");
    EXPECT_EQ(input["style.input_type"], "");
    // With no width given, the length limit of an Input Box or a Data Field is 255.
    EXPECT_EQ(input["style.max_length"], "255");
    const PrintedObject& field = *named(objects, "df");
    EXPECT_EQ(field["style.value_type"], "");
    EXPECT_EQ(field["style.carried_180"], "0x80");
    EXPECT_EQ(field["style.max_length"], "255");
}

TEST_F(ObjectRecordTest, NamesAreCutIdsFollowAndTheArrayGrows)
{
    // 69 times 'n' and then XYZABC, 75 characters in all. A cut at 70 keeps just the X of the
    // tail, so a limit that is off by one in either direction changes the last character.
    std::string long_name(75, 'n');
    long_name.replace(69, 6, "XYZABC");
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(add(&record, ObjectKind::Rectangle, i == 24 ? long_name.c_str() : "r"), i + 1);
    {
        LockedBlock<FormRecord> form(record);
        EXPECT_EQ(WORD{form->object_count}, 25);
        // A new record holds 20 objects; the twenty-first makes it grow by another 20, which
        // leaves room for 15 more after these 25.
        EXPECT_EQ(WORD{form->capacity}, 40);
        EXPECT_EQ(WORD{form->last_id}, 25);
    }
    std::vector<PrintedObject> objects = saved_objects(record);
    ASSERT_EQ(objects.size(), 25u);
    EXPECT_EQ(objects[24].name, long_name.substr(0, 70));
    EXPECT_EQ(objects[24].name.back(), 'X');
}

TEST_F(ObjectRecordTest, ARecordThatCannotGrowTakesNothing)
{
    // Fills the record to its first capacity of 20, so that the next object cannot be added
    // without growing the block.
    for (int i = 0; i < 20; ++i)
        ASSERT_GE(add(&record, ObjectKind::Rectangle, "r"), 1);
    uint32_t blocks = live_global_blocks();
    // A locked block cannot move, so it cannot grow.
    ASSERT_NE(GlobalLock(record), nullptr);
    // A Data Field needs a style block of its own, and the button below an action as well. The
    // unchanged block count at the end shows that a refused object leaves none of them allocated,
    // and last_id shows that it uses up no id.
    EXPECT_EQ(add(&record, ObjectKind::DataField, "full"), -1);
    EXPECT_EQ(add_action_button(&record, "b", "B", "FORMNEXT", nullptr, nullptr, pt(0, 0), pt(1, 1)), -1);
    GlobalUnlock(record);
    LockedBlock<FormRecord> form(record);
    EXPECT_EQ(WORD{form->object_count}, 20);
    EXPECT_EQ(WORD{form->last_id}, 20);
    EXPECT_EQ(live_global_blocks(), blocks);
}

TEST_F(ObjectRecordTest, ButtonsAndTheMainObjectCarryTheirActions)
{
    // The text lists the buttons to click, separated by semicolons; it becomes the first parameter
    // of a SENDCLICK action. The rectangle from -5 -5 to 0 0 keeps the object out of the form's
    // visible area.
    EXPECT_EQ(add_connect_main_object(&record, "connect;access;query"), 1);
    EXPECT_EQ(add_action_button(&record, "Access", "Open", "SQLACCESS", "NAME", "CUSTOMER", pt(5, 6), pt(50, 26)),
              2);
    EXPECT_EQ(add_action_button(&record, "Next", nullptr, "FORMNEXT", nullptr, nullptr, pt(0, 0), pt(9, 9)), 3);
    std::vector<PrintedObject> objects = saved_objects(record);
    const PrintedObject& main = *named(objects, "Main");
    EXPECT_EQ(main.kind, "MenuItem");
    EXPECT_EQ(main["rect"], "-5 -5 0 0");
    EXPECT_EQ(main["flags"], "") << "not hidden: a hidden Main object keeps its form hidden";
    EXPECT_EQ(main["events"], "0x1");
    EXPECT_EQ(main["action"], "255 \"SENDCLICK\" \"connect;access;query\" \"\"");
    const PrintedObject& access = *named(objects, "Access");
    EXPECT_EQ(access.kind, "Button");
    EXPECT_EQ(access["flags"], "0x2");
    EXPECT_EQ(access["data"], "\"Open\"");
    EXPECT_EQ(access["rect"], "5 6 50 26");
    EXPECT_EQ(access["action"], "255 \"SQLACCESS\" \"NAME\" \"CUSTOMER\"");
    const PrintedObject& next = *named(objects, "Next");
    // A null caption is stored as an empty text, so the line is printed with empty quotes, and
    // null action parameters print the same way.
    EXPECT_EQ(next["data"], "\"\"");
    EXPECT_EQ(next["action"], "255 \"FORMNEXT\" \"\" \"\"");
}

// A shown form window whose objects are added after it opened.
class RemoveObjectRecordTest : public ObjectRecordTest {
protected:
    // The base class comes first, since it creates the heaps, the main window and the empty record
    // that is saved here. The window loads that file into a record of its own, so the tests change
    // the window's record and not the fixture's.
    void SetUp() override
    {
        ObjectRecordTest::SetUp();
        std::string file = dir.dos_file("EMPTY.ZNL");
        // save_form_file takes a writable buffer. Copying at most 127 characters into a zeroed
        // array of 128 leaves the terminating zero in place.
        char name[128] = {};
        file.copy(name, sizeof name - 1);
        ASSERT_EQ(save_form_file(record, name), 1);
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
    }
    // The form goes before the base class destroys the main window and the heaps, because closing
    // it still needs them.
    void TearDown() override
    {
        if (form && IsWindow(form))
            DestroyWindow(form);
        ObjectRecordTest::TearDown();
    }

    // Adding may grow the record under a new handle, so the handle is written back to the window's
    // word; without that the window would go on with the old one. Returns the object's id.
    int add_to_form(ObjectKind kind, const char* name, DWORD type_flags = FIELD_LIST_NUMBER)
    {
        HGLOBAL shown = form_window_record(form);
        int id = add(&shown, kind, name, type_flags, 8, 0);
        SetWindowWord(form, FORM_WORD_RECORD, shown);
        return id;
    }

    // Returns a copy of the object, so writing to it does not change the form. The record's handle
    // is fetched anew on each call because an addition may have replaced it. The id must be on the
    // form.
    FormObject object_of(int id)
    {
        HGLOBAL shown = form_window_record(form);
        return object_at(shown, find_object_index(shown, static_cast<WORD>(id)));
    }

    int count() { return WORD{LockedBlock<FormRecord>(form_window_record(form))->object_count}; }

    HWND form = 0;
};

// Gives four objects everything an object can own here: styles, heap texts, names, an action and a
// control window. It notes the handles, removes the objects and checks that each noted thing is
// gone.
TEST_F(RemoveObjectRecordTest, FreesWhatTheObjectHeld)
{
    // The heap's segment is a global block that stays once made.
    main_heap_free(heap_strdup(0, "warm"));
    uint32_t blocks = live_global_blocks();
    int field = add_to_form(ObjectKind::DataField, "amount");
    int edit = add_to_form(ObjectKind::EditBox, "notes");
    int note = add_to_form(ObjectKind::DataField, "note", 0);
    HGLOBAL shown = form_window_record(form);
    int button = add_action_button(&shown, "go", "Go", "FORMNEXT", "x", "y", pt(0, 0), pt(9, 9));
    SetWindowWord(form, FORM_WORD_RECORD, shown);
    ASSERT_GE(field, 1);
    ASSERT_GE(edit, 1);
    ASSERT_GE(button, 1);
    ASSERT_GE(note, 1);

    // The Data Fields' heap texts, and a control window for the Edit Box.
    std::vector<HeapBlock> texts;
    ASSERT_EQ(set_field_value_from_text(object_of(note).style, heap_strdup(0, "typed"), FALSE), 1);
    {
        LockedBlock<FieldValue> text_field(object_of(note).style);
        // The value bytes of a text field hold the handle of a heap block and not the characters,
        // so the handle is copied out for the check after removal.
        HeapBlock value = 0;
        std::memcpy(&value, text_field->value, sizeof value);
        ASSERT_NE(value, 0u);
        texts.push_back(value);
    }
    {
        FormObject object = object_of(field);
        LockedBlock<BYTE> record_of_field(object.style);
        for (size_t offset : {offsetof(FieldValue, raw_text), offsetof(FieldValue, procedure_text),
                              offsetof(FieldValue, further_text), offsetof(FieldValue, help_text)}) {
            // Plants a live block in each of the four text members. The record holds the handle
            // from here on; the copy in texts serves only to ask later whether the block was
            // freed.
            HeapBlock text = heap_strdup(0, "held");
            std::memcpy(record_of_field.get() + offset, &text, sizeof text);
            texts.push_back(text);
        }
    }
    HWND control = 0;
    {
        LockedBlock<FormRecord> locked(form_window_record(form));
        // A reference into the locked record, unlike the copy from object_of(), so that the
        // control stored below reaches the form and removal can find the window.
        FormObject& object = form_objects(locked.get())[find_object_index(locked.get(), static_cast<WORD>(edit))];
        control = create_object_control(object, form, object.rect, TRUE);
        object.control = control;
    }
    ASSERT_NE(control, 0);
    texts.push_back(object_of(field).name);
    texts.push_back(object_of(button).name);

    remove_object_record(form, 999);
    EXPECT_EQ(count(), 4) << "an id that is not on the form removes nothing";

    for (int id : {field, edit, button, note})
        remove_object_record(form, static_cast<WORD>(id));
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(IsWindow(control));
    // Freeing is used as the probe: it reports false for a handle that is no longer live. There
    // are seven: the typed value, four planted texts and two names.
    for (HeapBlock text : texts)
        EXPECT_FALSE(main_heap_free(text)) << "a live block";
    EXPECT_EQ(live_global_blocks(), blocks);
}
