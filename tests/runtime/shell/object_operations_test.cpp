// Operations on whole objects in real form windows on the headless display:
// the object list, deleting, creating from a definition and copying objects
// within and between windows, also through the scripts' built-in functions.
#include "form_events_fixture.h"

#include "object_styles.h"
#include "script/builtin_dispatch.h"
#include "shell/drag_records.h"
#include "forms/forms.h"
#include "shell/object_operations.h"
#include "shell/object_values.h"
#include "support/temp_dir.h"

#include "win/dialogs.h"
#include "win/gdi_bitmaps.h"
#include "win/resources.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <string>

namespace {

// Tests add objects to m_record while no window exists, and open_form then shows that record. From
// there on the helpers here ask the window for its record and look objects up by name, because
// creating and deleting objects changes the indexes that add returned earlier.
class ObjectOperations : public FormEventsTest {
protected:
    HGLOBAL record() { return form_window_record(m_form); }
    // Reads an object's value as the shell hands it out: a new global block that the caller has to
    // free. A value without a block comes back as an empty string, so a test cannot tell the two
    // apart here.
    std::string value_text(int index)
    {
        HGLOBAL text = get_object_value_text(record(), index, 0);
        std::string value;
        // The lock lives only as long as this if statement, so the block is unlocked again before
        // GlobalFree gets it.
        if (LockedBlock<const char> chars{text})
            value = chars.get();
        GlobalFree(text);
        return value;
    }
    // Gives the index in the window's record, or -1 when no object has the name.
    int find(const char* name) { return find_object_by_name(m_form, name, nullptr, nullptr); }
    // The index goes on to object_at unchecked, so the name must exist; a test for a missing
    // object uses find instead.
    FormObject object_named(const char* name) { return object_at(record(), find(name)); }
    static RECT rect(int left, int top, int right, int bottom)
    {
        RECT r;
        SetRect(&r, left, top, right, bottom);
        return r;
    }
};

// A kind whose querypad_has_name is false must give an empty name. The buffer is zeroed for each
// kind, so it also compares as empty when LoadString writes nothing.
TEST_F(ObjectOperations, KindNamesComeFromTheProgramsStringTable)
{
    for (const ObjectKindInfo& kind : object_kinds) {
        char name[40] = {};
        LoadString(GetModuleHandle(nullptr), static_cast<WORD>(kind.kind), name, sizeof name);
        EXPECT_EQ(name, kind.querypad_has_name ? kind.display_name : "") << kind.identifier;
    }
}

// Each line holds the name, a tab, the kind name, a tab and then the action. Objects without an
// action end after the second tab, and the Data Field leaves its kind column empty. The edit box
// that receives the list is listed as well.
TEST_F(ObjectOperations, ObjectListHasALinePerObjectWithItsAction)
{
    add_main(1);
    add(ObjectKind::Rectangle, "Box", 0, rect(10, 10, 50, 50));
    add(ObjectKind::DataField, "Field", 0, rect(60, 10, 100, 50));
    int list = add(ObjectKind::EditBox, "List", 0, rect(10, 60, 300, 200));
    open_form();
    // The target is given as "list" although the object is called "List", so this also checks that
    // case does not matter in the lookup.
    EXPECT_EQ(execute_system_action(m_form, 0, 2061, 0, "list", ""), 1);
    EXPECT_EQ(value_text(list), "Main\tMenu Item\tSETTITLE\t\tmain ran\r\n"
                                "Box\tRectangle\t\r\n"
                                "Field\t\t\r\n"
                                "List\tEdit Box\t\r\n");

    // A target that does not exist and a form file that cannot be opened both give 0.
    EXPECT_EQ(list_form_objects(m_form, "nothing", ""), 0);
    EXPECT_EQ(list_form_objects(m_form, "List", "C:\\NO\\SUCH.ZNL"), 0);
}

// With a file name the list describes the objects of that file and not those of the open form, so
// the form's own "List" must be absent from the result.
TEST_F(ObjectOperations, ObjectListOfAFormFile)
{
    testing_support::TempDir dir;
    HGLOBAL other = new_record();
    add(ObjectKind::Button, "Ok", 1, rect(0, 0, 10, 10), "pressed", &other);
    char name[128] = {};
    std::strcpy(name, dir.dos_file("OTHER.ZNL").c_str());
    ASSERT_EQ(save_form_file(other, name), 1);
    // The record is freed before the listing, so the expected line can only have come from the
    // saved file.
    free_form_record(other);
    int list = add(ObjectKind::EditBox, "List", 0, rect(10, 60, 300, 200));
    open_form();
    EXPECT_EQ(list_form_objects(m_form, "List", name), 1);
    EXPECT_EQ(value_text(list), "Ok\tButton\tSETTITLE\t\tpressed\r\n");
}

// A group refers to its members by object id in its data block, and deleting the group deletes
// those members too. Box is left out of the group so that it can be deleted on its own first.
TEST_F(ObjectOperations, DeleteByNameOrIdTakesGroupsWithTheirMembers)
{
    int box = add(ObjectKind::Rectangle, "Box", 0, rect(10, 10, 50, 50));
    int member = add(ObjectKind::Ellipse, "Member", 0, rect(60, 10, 90, 40));
    int group = add(ObjectKind::Group, "Group", 0, rect(55, 5, 95, 45));
    // The ids are noted before anything is deleted, since an id still names its object when
    // indexes move.
    WORD ids[] = {object(box).id, object(member).id};
    FormObject g = object(group);
    // Only the ellipse becomes a member; the list is stored in the record before the form opens
    // with it.
    g.data = member_list({ids[1]});
    set_object(m_record, group, g);
    open_form();
    EXPECT_EQ(delete_object_by_name(m_form, "BOX"), 1);
    EXPECT_EQ(find("Box"), -1);
    // Box went with the line before, so its id no longer finds anything and the result is 0.
    EXPECT_EQ(delete_object_by_name(m_form, NameOrId::object_id(ids[0])), 0);
    // Only the group is named here, yet Member has to disappear with it.
    EXPECT_EQ(delete_object_by_name(m_form, "group"), 1);
    EXPECT_EQ(find("Member"), -1);
    EXPECT_EQ(delete_object_by_name(m_form, "nothing"), 0);
}

// A definition record as scripts build it.
ObjectDefinition definition(const char* signature, WORD size, const char* name, WORD kind, RECT r, WORD hidden)
{
    ObjectDefinition d{};
    // The signature may fill its whole field and then has no NUL, while the name below stops one
    // byte short, so the zero from d{} always ends it.
    std::strncpy(d.signature, signature, sizeof d.signature);
    d.size = size;
    std::strncpy(d.name, name, sizeof d.name - 1);
    d.kind = kind;
    d.left = r.left;
    d.top = r.top;
    // The record stores a size instead of the right and bottom edges: rect(20, 30, 70, 60) becomes
    // width 50 and height 30.
    d.width = static_cast<int16_t>(r.right - r.left);
    d.height = static_cast<int16_t>(r.bottom - r.top);
    d.hidden = hidden;
    return d;
}

// A given name or kind goes before the one in the definition, and an empty name or kind 0 is
// filled from it. A definition with the wrong word or size is passed over, and the object is still
// made with the defaults.
TEST_F(ObjectOperations, CreatedObjectsTakeWhatTheDefinitionAdds)
{
    open_form();
    LONG base = GetDialogBaseUnits();
    // The default size is 12 average characters wide and one character high, taken from the low
    // and high word of the dialog base units. With units of 8 and 16 it would be 96 by 16.
    RECT default_rect = rect(0, 0, 12 * LOWORD(base), HIWORD(base));
    // The word is in lower case here and the record still counts, so the signature is compared
    // without regard to case.
    const ObjectDefinition full = definition("object", 96, "Defined", 53, rect(20, 30, 70, 60), 1);
    const ObjectDefinition wrong_word = definition("XBJECT", 96, "Defined", 53, rect(20, 30, 70, 60), 1);
    // One byte less than the 96 of the accepted record, to test the limit itself.
    const ObjectDefinition too_short = definition("OBJECT", 95, "Defined", 53, rect(20, 30, 70, 60), 1);
    struct Case {
        const char* what;
        const char* name;
        WORD kind;
        const ObjectDefinition* definition;
        const char* made_name;
        WORD made_kind;
        RECT made_rect;
        WORD flags;
    };
    const Case cases[] = {
        {"no definition", "Plain", 51, nullptr, "Plain", 51, default_rect, 0},
        {"name and kind from the definition", "", 0, &full, "Defined", 53, rect(20, 30, 70, 60), OBJECT_HIDDEN},
        {"given name and kind win", "Mine", 54, &full, "Mine", 54, rect(20, 30, 70, 60), OBJECT_HIDDEN},
        {"a record of another word is ignored", "Other", 52, &wrong_word, "Other", 52, default_rect, 0},
        {"a short record is ignored", "Short", 52, &too_short, "Short", 52, default_rect, 0},
        {"an unknown kind is a rectangle", "Odd", 77, nullptr, "Odd", 51, default_rect, 0},
        {"the selection is a rectangle", "Sel", 50, nullptr, "Sel", 51, default_rect, 0},
    };
    // The cases share one form, so objects pile up in it and each new one is found by the id
    // returned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_object_from_definition(m_form, c.name, c.kind, c.definition);
        ASSERT_GT(id, 0);
        // The functions return an object id, not a position, so it has to be turned into an index
        // before the record can be read.
        int index = find_object_index(record(), static_cast<WORD>(id));
        ASSERT_GE(index, 0);
        FormObject made = object_at(record(), index);
        char name[80];
        get_object_name(m_form, index, name, sizeof name);
        EXPECT_STREQ(name, c.made_name);
        EXPECT_EQ(made.kind, c.made_kind);
        EXPECT_TRUE(EqualRect(&made.rect, &c.made_rect));
        // Only the hidden bit is compared; other flags of the new object are left open.
        EXPECT_EQ(made.flags & OBJECT_HIDDEN, c.flags);
        LockedBlock<const ObjectStyle> style(made.style);
        ASSERT_TRUE(style);
        // The new object must own a style block of exactly this size, also when no definition was
        // given.
        EXPECT_EQ(style.size(), sizeof(ObjectStyle));
    }
    // Without a form window nothing is created, and 0 is the failure value, as ids are above 0.
    EXPECT_EQ(add_object_from_definition(0, "None", 51, nullptr), 0);
}

// The edit box is created first and the rectangle second, yet the rectangle must end up at the
// lower index. A new drawn object is thus put in before the controls, and indexes read earlier may
// no longer fit.
TEST_F(ObjectOperations, CreatedControlsGetTheirControlAndGoAfterDrawnObjects)
{
    open_form();
    int edit = add_object_from_definition(m_form, "Edit", 55, nullptr);
    int box = add_object_from_definition(m_form, "Box", 51, nullptr);
    ASSERT_GT(edit, 0);
    ASSERT_GT(box, 0);
    EXPECT_LT(find("Box"), find("Edit"));
    EXPECT_GT(add_object_from_definition(m_form, "Table", 56, nullptr), 0);
    // Pending painting is finished before the control is looked for.
    UpdateWindow(m_form);
    FormObject control = object_named("Edit");
    EXPECT_NE(control.control, 0);
    // Controls keep a ControlStyle, whose head carries the colours, where the drawn objects above
    // have an ObjectStyle. The defaults are black text on light grey.
    LockedBlock<const ControlStyle> style(control.style);
    ASSERT_TRUE(style);
    EXPECT_EQ(COLORREF{style->head.text_color}, RGB(0, 0, 0));
    EXPECT_EQ(COLORREF{style->head.fill_color}, RGB(192, 192, 192));
}

// The source gets a style, a data and an action block, so that all three handles can be compared
// with those of the copy. Each copy needs blocks of its own, or deleting one object would free
// what the other still uses.
TEST_F(ObjectOperations, CopiesKeepTheSourceAndOwnTheirBlocks)
{
    int source = add(ObjectKind::Rectangle, "Box", 5, rect(10, 20, 60, 50), "box ran");
    FormObject s = object(source);
    ObjectStyle style{};
    style.fill_color = RGB(1, 2, 3);
    s.style = block_of(&style, sizeof style);
    s.data = text_block("inside");
    s.flags = OBJECT_CLICKABLE;
    set_object(m_record, source, s);
    open_form();
    HGLOBAL other_record = new_record();
    // Twenty unnamed objects fill the second record, so that adding the copy there has to enlarge
    // it.
    for (int i = 0; i < 20; ++i)
        add(ObjectKind::Ellipse, nullptr, 0, rect(0, 0, 5, 5), nullptr, &other_record);
    HWND other = open_window(&other_record, 520, 100);

    struct Case {
        const char* what;
        HWND target;
        const char* name;
        POINT at;
    };
    const Case cases[] = {
        {"same window", 0, "Copy", {100, 110}},
        {"another window that must grow", other, "Far", {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A target of 0 means the window of the source, so the checks have to look in m_form then.
        HWND target = c.target ? c.target : m_form;
        int id = copy_object_to_window(m_form, "box", c.target, c.name, c.at);
        ASSERT_GT(id, 0);
        // The record is asked from the window after the copy, so the checks read the one the
        // window uses by then.
        HGLOBAL target_record = form_window_record(target);
        int index = find_object_index(target_record, static_cast<WORD>(id));
        ASSERT_GE(index, 0);
        FormObject copy = object_at(target_record, index);
        // The original is read again for each case, by name, as a copy in the same form may have
        // moved it.
        FormObject original = object_named("Box");
        EXPECT_NE(copy.id, original.id);
        // The point gives the new left top corner and the size stays 50 by 30: Copy at (100, 110)
        // reaches to (150, 140).
        RECT expected = rect(c.at.x, c.at.y, c.at.x + 50, c.at.y + 30);
        EXPECT_TRUE(EqualRect(&copy.rect, &expected));
        EXPECT_EQ(copy.event_mask, 5);
        EXPECT_EQ(copy.flags, OBJECT_CLICKABLE);
        for (auto [mine, theirs] : {std::pair{copy.style, original.style}, std::pair{copy.data, original.data},
                                    std::pair{copy.action, original.action}}) {
            ASSERT_NE(mine, 0);
            // Different handles with the same size and bytes show a real copy instead of a shared
            // block.
            EXPECT_NE(mine, theirs);
            LockedBlock<const BYTE> a(mine), b(theirs);
            ASSERT_EQ(a.size(), b.size());
            EXPECT_EQ(std::memcmp(a.get(), b.get(), a.size()), 0);
        }
        char name[80];
        get_object_name(target, index, name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_EQ(copy_object_to_window(m_form, "nothing", 0, "X", POINT{0, 0}), 0);
}

// A field's style block holds far pointers to texts on the heap. Copying the bytes of the block
// alone would leave both fields pointing to the same texts, so the copy must duplicate these as
// well.
TEST_F(ObjectOperations, CopiedDataFieldsOwnTheirTexts)
{
    int field_index = add(ObjectKind::DataField, "Field", 1, rect(10, 10, 100, 40));
    FieldValue field{};
    field.value_type = FIELD_TEXT;
    FarPtr value = heap_strdup(0, "value");
    // The value member is a plain byte area whose meaning depends on value_type; for a text it
    // holds the far pointer, which is therefore moved in and out with memcpy.
    std::memcpy(field.value, &value, sizeof value);
    field.help_text = heap_strdup(0, "help");
    FormObject f = object(field_index);
    f.style = block_of(&field, sizeof field);
    set_object(m_record, field_index, f);
    open_form();
    int id = copy_object_to_window(m_form, "Field", 0, "Twin", POINT{10, 60});
    ASSERT_GT(id, 0);
    FormObject copy = object_named("Twin");
    LockedBlock<FieldValue> copied(copy.style);
    ASSERT_TRUE(copied);
    FarPtr copied_value = 0;
    std::memcpy(&copied_value, copied->value, sizeof copied_value);
    EXPECT_NE(copied_value, value);
    EXPECT_STREQ(heap_text(copied_value), "value");
    EXPECT_NE(FarPtr{copied->help_text}, FarPtr{field.help_text});
    EXPECT_STREQ(heap_text(FarPtr{copied->help_text}), "help");
    // Deleting the copy must free only the copy's texts; the source's value has to stay readable
    // afterwards.
    EXPECT_EQ(delete_object_by_name(m_form, "Twin"), 1);
    EXPECT_STREQ(heap_text(value), "value");
}

// Runs a built-in row with number and text arguments in script order, in
// the context of a form window.
int32_t run_builtin(int code, std::initializer_list<BuiltinArgument> arguments, HWND window = 0)
{
    // Run and call start zeroed, so arguments that are not given read as zero and the result is 0
    // unless the function sets it.
    ScriptRun run{};
    run.window = window;
    BuiltinCall call{};
    call.run = &run;
    int i = 0;
    for (const BuiltinArgument& argument : arguments)
        call.arguments[i++] = argument;
    BuiltinImplementation implementation = find_builtin_implementation(code);
    // An ASSERT cannot be used in a function that returns a value, so the failure is only noted
    // here and the if below prevents the call through a null pointer.
    EXPECT_NE(implementation, nullptr) << code;
    if (implementation)
        implementation(&call);
    // Only the number part of the result is returned, which is enough for the functions tested
    // here.
    return call.result.number;
}
// Builds a number argument, marked 'N'; windows and far addresses are passed this way too.
BuiltinArgument n(int32_t value) { return BuiltinArgument{nullptr, value, 0.0, 'N', {}}; }
// Builds a text argument, marked 'S'. It keeps the pointer only, so the text must live until the
// call is over.
BuiltinArgument s(const char* value) { return BuiltinArgument{value, 0, 0.0, 'S', {}}; }

// The same operations as above, reached by their function numbers, with window handles and the
// definition's address passed as plain numbers.
TEST_F(ObjectOperations, ScriptsCreateCopyAndDeleteObjects)
{
    add(ObjectKind::Rectangle, "Box", 0, rect(10, 20, 60, 50));
    open_form();
    int32_t form = m_form;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(ObjectDefinition));
    {
        LockedBlock<ObjectDefinition> d(block);
        *d = definition("OBJECT", 96, "Made", 52, rect(5, 5, 25, 25), 0);
    }
    // The block is locked again and stays so during the call, because the script function gets its
    // far address and reads the definition through it.
    void* address = GlobalLock(block);
    int32_t far = static_cast<int32_t>(native_to_far(address));
    // The empty name and kind 0 let the definition decide, which gives "Made" of kind 52.
    int32_t made = run_builtin(1277, {n(form), s(""), n(0), n(far)});
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_GT(made, 0);
    EXPECT_EQ(object_named("Made").kind, 52);
    // An address that leads to no definition makes the call fail with 0, unlike address 0, which
    // stands for no definition at all.
    EXPECT_EQ(run_builtin(1277, {n(form), s("Bad"), n(51), n(0x12345678)}), 0);
    // The main window is not a form window, so there is no record to add to.
    EXPECT_EQ(run_builtin(1277, {n(main_window), s("NoForm"), n(51), n(0)}), 0);

    // The arguments are source window, source name, target window, new name, x and y. Target 0
    // again means the source's window.
    int32_t copy = run_builtin(1279, {n(form), s("Box"), n(0), s("Box2"), n(200), n(100)});
    EXPECT_GT(copy, 0);
    EXPECT_EQ(object_named("Box2").rect.left, 200);
    EXPECT_EQ(run_builtin(1279, {n(form), s("Box"), n(main_window), s("Box3"), n(0), n(0)}), 0);

    EXPECT_EQ(run_builtin(1278, {n(form), s("box2")}), 1);
    // The same call a second time finds nothing left to delete.
    EXPECT_EQ(run_builtin(1278, {n(form), s("box2")}), 0);
}

// One form with an object for each way of holding a value: text in a control, text in the data
// block, a bitmap, and kinds without a text. SetUp fills the record before opening the form and
// sets the edit texts afterwards, since the controls exist only from then on.
class ObjectValues : public ObjectOperations {
protected:
    void SetUp() override
    {
        ObjectOperations::SetUp();
        add(ObjectKind::EditBox, "Edit", 0, rect(10, 10, 150, 40));
        add(ObjectKind::EditBox, "Other", 0, rect(10, 50, 150, 80));
        int label = add(ObjectKind::Rectangle, "Label", 0, rect(200, 10, 300, 40));
        FormObject l = object(label);
        l.data = text_block("old");
        set_object(m_record, label, l);
        int picture = add(ObjectKind::PictureTextBox, "Pic", 0, rect(10, 100, 50, 140));
        FormObject p = object(picture);
        // The sub kind says how the data handle is to be read; here it is a bitmap of 8 by 4
        // pixels and not a text block.
        p.sub_kind = PICTURE_BITMAP;
        p.data = CreateBitmap(8, 4, 1, 32, nullptr);
        set_object(m_record, picture, p);
        add(ObjectKind::PictureTextBox, "Pic2", 0, rect(60, 100, 100, 140));
        add(ObjectKind::Group, "Group", 0, rect(0, 0, 5, 5));
        add_main(0);
        open_form();
        SetWindowText(object_named("Edit").control, "hello");
        SetWindowText(object_named("Other").control, "keep");
    }
    // Checks on the way that get_object_text returns the same length as get_object_text_length.
    std::string text_of(const char* name)
    {
        int index = find(name);
        int length = get_object_text_length(m_form, index);
        // The filler shows a missing NUL: for an object of length 0 the buffer is the single byte
        // 'x', and the result is empty only if get_object_text overwrites it.
        std::string buffer(static_cast<size_t>(length) + 1, 'x');
        EXPECT_EQ(get_object_text(m_form, index, buffer.data()), length);
        return buffer.c_str();
    }
};

// The length counts the closing NUL, so "hello" gives 6 and "old" gives 4, while an object without
// a text gives 0 and not 1.
TEST_F(ObjectValues, TextsOfObjectsByKind)
{
    struct Case {
        const char* name;
        const char* text;
        int length;
    };
    const Case cases[] = {
        {"Edit", "hello", 6}, {"Label", "old", 4}, {"Pic", "", 0}, {"Group", "", 0}, {"Main", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get_object_text_length(m_form, find(c.name)), c.length) << c.name;
        EXPECT_EQ(text_of(c.name), c.text) << c.name;
    }
    EXPECT_EQ(get_object_text_length(m_form, -1), 0);
}

TEST_F(ObjectValues, ValuesGoWhereTheTargetCanHoldThem)
{
    struct Case {
        const char* source;
        const char* target;
        int copied;
        const char* target_text;
    };
    // The rows build on each other. The first one puts "hello" into Label, and the failing ones
    // after it must leave that text there.
    const Case cases[] = {
        {"Edit", "Label", 1, "hello"},
        {"Pic", "Other", 0, "keep"},
        {"nothing", "Label", 0, "hello"},
        {"Label", "nothing", 0, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.target);
        EXPECT_EQ(copy_object_value(m_form, c.source, m_form, c.target), c.copied);
        // A target that does not exist has no text to compare.
        if (find(c.target) >= 0) {
            EXPECT_EQ(text_of(c.target), c.target_text);
        }
    }
    EXPECT_EQ(copy_object_value(m_form, "Pic", m_form, "Pic2"), 1);
    FormObject copy = object_named("Pic2");
    EXPECT_EQ(picture_kind(copy.sub_kind), PICTURE_BITMAP);
    // The target gets a bitmap of its own with the same measures, so either object can be deleted
    // without harming the other.
    EXPECT_NE(copy.data, object_named("Pic").data);
    BITMAP info{};
    ASSERT_NE(GetObject(copy.data, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
}

TEST_F(ObjectValues, ScriptsCopyValuesAndReadTheLastDrop)
{
    HGLOBAL other_record = new_record();
    add(ObjectKind::Rectangle, "Far", 0, rect(0, 0, 50, 50), nullptr, &other_record);
    HWND other = open_window(&other_record, 520, 100);
    int32_t form = m_form;
    // Function 1241 takes only names and finds the form through the window of the run; 1242 below
    // is given both windows.
    EXPECT_EQ(run_builtin(1241, {s("Edit"), s("Label")}, m_form), 1);
    EXPECT_EQ(text_of("Label"), "hello");
    EXPECT_EQ(run_builtin(1242, {n(form), s("Other"), n(other), s("Far")}), 1);
    char far_text[16] = {};
    // Far is the only object of the second form, so its index is 0.
    get_object_text(other, 0, far_text);
    EXPECT_STREQ(far_text, "keep");
    EXPECT_EQ(run_builtin(1242, {n(form), s("Other"), n(main_window), s("Far")}), 0);

    // The point lies inside Far, which covers 0 to 50 both ways, and is turned into screen
    // coordinates for the drop.
    POINT screen{10, 10};
    ClientToScreen(other, &screen);
    begin_object_drag(m_form, "Edit", other, screen);
    // Messages still waiting are handled first, so that the drop has been recorded before the
    // script asks for it.
    pump_all();
    HGLOBAL buffer = GlobalAlloc(GHND, sizeof(DragRecord));
    // The buffer stays locked until the last use of record, as the script function writes to its
    // far address.
    auto* record = static_cast<DragRecord*>(GlobalLock(buffer));
    EXPECT_EQ(run_builtin(1243, {n(static_cast<int32_t>(native_to_far(record)))}, m_form), 1);
    EXPECT_STREQ(record->target_name, "Far");
    EXPECT_EQ(run_builtin(1243, {n(0)}, m_form), 0);
    GlobalUnlock(buffer);
    GlobalFree(buffer);
    drop_dragged_object(0);

    // The function returns 0 and leaves a report, which is how a script's author learns that it
    // did nothing.
    EXPECT_EQ(run_builtin(1220, {s("Edit")}, m_form), 0);
    EXPECT_EQ(last_not_available_report(), "The printing of objects is not available.");
}

} // namespace
