/*
 * Exercises the form record in memory, a global block with a 184-byte header followed by 82-byte
 * object entries, from its creation through adding, finding, moving and deleting objects to the
 * final free. Entries are edited by copying one out with object_at, changing the copy and storing
 * it with set_object; until then the record doesn't see the change. Ids grow from the record's
 * last id while array positions shift, so results are compared as ids in array order. Blocks hung
 * on a stored entry belong to the record and go with it. The remaining tests cover the kinds
 * table, a record attached to a form window, and texts on the runtime's heap.
 */
#include "form_fixture.h"
#include "stand_in_form.h"

#include "forms/forms.h"

#include "win/user.h"

using testing::ElementsAre;

namespace {

using FormModel = FormTest;

// Each kind's traits come from its entry of the kinds table, and a code
// that is no kind has none: no entry, a text value, no control window.
TEST(ObjectKinds, EachCodeHasTheTraitsOfItsEntryAndOtherCodesNone)
{
    // The loop variable has to be a reference, because the lookup is compared by address with the
    // table's own entry. Two entries with the same code would fail here as well, since one lookup
    // can't return both.
    for (const ObjectKindInfo& info : object_kinds) {
        auto code = static_cast<WORD>(info.kind);
        SCOPED_TRACE(code);
        ASSERT_EQ(find_object_kind(code), &info);
        EXPECT_EQ(value_class_of(code), info.value);
        EXPECT_EQ(is_picture_kind(code), info.value == ValueClass::Picture);
    }
    // The probes are two codes below the kinds, the gap just under the highest code, the code just
    // past it and the largest WORD. The casts are needed because a braced list in a for loop must
    // have a single element type.
    for (WORD code : {WORD{0}, WORD{1}, WORD(object_kind_index::highest_code - 1),
                      WORD(object_kind_index::highest_code + 1), WORD{0xFFFF}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(find_object_kind(code), nullptr);
        EXPECT_EQ(value_class_of(code), ValueClass::Text);
        EXPECT_FALSE(is_control_kind(code));
    }
}

TEST_F(FormModel, NewRecordHasRoomForTwentyObjects)
{
    HGLOBAL record = new_form_record();
    ASSERT_NE(record, 0);
    // 184 bytes of header and 20 entries of 82 bytes make 1824.
    EXPECT_EQ(GlobalSize(record), 1824u);
    {
        LockedBlock<FormRecord> form(record);
        EXPECT_EQ(+form->version, 7);
        EXPECT_EQ(+form->capacity, 20);
        EXPECT_EQ(+form->object_count, 0);
        EXPECT_EQ(+form->check_word, 9999);
        EXPECT_EQ(+form->form_color, 0xFF000000u);
        // WS_POPUP, WS_CAPTION, WS_SYSMENU and WS_THICKFRAME: 0x80000000 + 0x00C00000 + 0x00080000
        // + 0x00040000.
        EXPECT_EQ(+form->window_style, 0x80CC0000u);
        EXPECT_EQ(+form->window_cx, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(+form->window_cy, GetSystemMetrics(SM_CYSCREEN));
        // The extent is the client area of a maximized window less a sizing frame on both sides: a
        // width of 640 with frames of 4 gives 632.
        EXPECT_EQ(+form->extent_cx, GetSystemMetrics(SM_CXFULLSCREEN) - 2 * GetSystemMetrics(SM_CXFRAME));
        EXPECT_EQ(+form->extent_cy, GetSystemMetrics(SM_CYFULLSCREEN) - 2 * GetSystemMetrics(SM_CYFRAME));
    }
    EXPECT_EQ(free_form_record(record), 0);
}

TEST_F(FormModel, AppendingGrowsTheArrayByTwentyAndKeepsTheObjects)
{
    HGLOBAL record = new_form_record();
    // The 21st object is the first that doesn't fit the 20 entries of a new record, so the array
    // grows exactly once, to 40.
    for (int i = 0; i < 21; ++i)
        add_object(&record, i % 2 ? ObjectKind::Button : ObjectKind::Rectangle, i == 3 ? "Total" : nullptr);
    {
        LockedBlock<FormRecord> form(record);
        EXPECT_EQ(+form->capacity, 40);
        EXPECT_EQ(+form->object_count, 21);
        EXPECT_EQ(+form->last_id, 21);
        // The enlarged block needs 184 + 40 * 82 = 3464 bytes; it may be larger.
        EXPECT_GE(GlobalSize(record), 184u + 40 * 82);
        const FormObject* objects = form_objects(form.get());
        for (int i = 0; i < 21; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(+objects[i].id, i + 1);
            EXPECT_EQ(+objects[i].kind, i % 2 ? 551 : 51);
            EXPECT_EQ(+objects[i].companion, -1);
        }
        // An object added without a name is called FID and its id, so the last one is FID21
        // although its index is 20.
        EXPECT_STREQ(heap_text(objects[0].name), "FID1");
        EXPECT_STREQ(heap_text(objects[3].name), "Total");
        EXPECT_STREQ(heap_text(objects[20].name), "FID21");
    }
    free_form_record(record);
}

TEST_F(FormModel, FindsObjectsByIdAndIndex)
{
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::Rectangle);
    add_object(&record, ObjectKind::Ellipse);
    // Ids start at 1 and indexes at 0, so id 2 is at index 1. Both lookups answer -1 when there is
    // nothing to find.
    EXPECT_EQ(find_object_index(record, 2), 1);
    EXPECT_EQ(find_object_index(record, 3), -1);
    EXPECT_EQ(object_id_at(record, 0), 1);
    // -1 and 2 are the nearest indexes outside an array of two objects.
    EXPECT_EQ(object_id_at(record, -1), -1);
    EXPECT_EQ(object_id_at(record, 2), -1);
    free_form_record(record);
}

TEST_F(FormModel, PlaceBeforeControlsMovesAShapePastTheTrailingControls)
{
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::Ellipse);
    add_object(&record, ObjectKind::Button);
    add_object(&record, ObjectKind::DataField);
    int rectangle = add_object(&record, ObjectKind::Rectangle);
    // The rectangle, id 4, passes the data field and the button and stops behind the ellipse,
    // which is no control. The result is its new index, 1.
    EXPECT_EQ(place_before_controls(record, rectangle), 1);
    EXPECT_THAT(object_ids(record), ElementsAre(1, 4, 2, 3));
    EXPECT_EQ(place_before_controls(record, 0), 0) << "nothing before the first object";
    free_form_record(record);
}

TEST_F(FormModel, DeletingAnObjectFreesItsBlocksAndKeepsTheLastId)
{
    HGLOBAL record = new_form_record();
    for (int i = 0; i < 3; ++i)
        add_object(&record, ObjectKind::DataField);
    // The copy keeps the handles, which are needed after the delete has removed the entry from the
    // array.
    FormObject field = object_at(record, 1);
    FieldValue value{};
    value.value_type = FIELD_TEXT;
    HeapBlock text = heap_strdup(0, "value");
    // For a text field the value bytes hold the pointer to a heap text, so deleting the object has
    // to look inside its style block before freeing that block.
    std::memcpy(value.value, &text, sizeof text);
    value.help_text = heap_strdup(0, "help");
    field.style = block_of(&value, sizeof value);
    field.action = text_block("CHAIN");
    field.data = text_block("label");
    set_object(record, 1, field);

    EXPECT_EQ(delete_object_in_record(0, record, 1), -1);
    EXPECT_THAT(object_ids(record), ElementsAre(1, 3));
    EXPECT_EQ(last_id(record), 3);
    // GlobalSize gives 0 for a handle that no longer names a block.
    for (HGLOBAL freed : {field.style, field.action, field.data})
        EXPECT_EQ(GlobalSize(freed), 0u);
    for (HeapBlock freed : {field.name, text, value.help_text})
        EXPECT_FALSE(main_heap_free(freed)) << "already freed";

    // The array has closed up, so the new object lands at index 2, while its id still counts on
    // from 3.
    EXPECT_EQ(add_object(&record, ObjectKind::Rectangle), 2);
    EXPECT_EQ(+object_at(record, 2).id, 4) << "the deleted id is not given again";
    free_form_record(record);
}

// A record goes block by block in one order: the form's own blocks, then
// each object's data, auxiliary, style and action block and its name (a
// name too long for a heap segment is a global block of its own), the
// record last. Handles freed last come back first, so the next allocations
// show that order reversed, whatever a free does at once.
TEST_F(FormModel, FreeingARecordGivesBackItsBlocksInOrder)
{
    HGLOBAL record = new_form_record();
    std::vector<HGLOBAL> freed;
    {
        LockedBlock<FormRecord> form(record);
        HGLOBAL menu = text_block("&File");
        form->menu_handle = menu;
        freed.push_back(menu);
    }
    const std::string long_name(5000, 'N');
    const ObjectKind kinds[] = {ObjectKind::Button, ObjectKind::EditBox, ObjectKind::DataField,
                                ObjectKind::Rectangle, ObjectKind::Button, ObjectKind::Table};
    // The objects differ in the blocks they own, so the order is also checked across gaps: index 3
    // has no data, index 4 no style, and only even indexes have an action. With the menu, the long
    // name and the record this makes 17 global blocks.
    for (int i = 0; i < 6; ++i) {
        add_object(&record, kinds[i], i == 3 ? long_name.c_str() : nullptr);
        FormObject object = object_at(record, i);
        if (i != 3)
            object.data = text_block("value");
        if (i == 1)
            object.auxiliary = text_block("aux");
        if (kinds[i] == ObjectKind::DataField) {
            // A data field's style is searched for texts when it is freed, so it must be a real
            // FieldValue. The help text is short and lives in the heap, so it isn't listed among
            // the global blocks.
            FieldValue value{};
            value.help_text = heap_strdup(0, "help");
            object.style = block_of(&value, sizeof value);
        } else if (i != 4) {
            object.style = text_block("style");
        }
        if (i % 2 == 0)
            object.action = text_block("CHAIN");
        // The order of this list is the order expected of the free; moving a handle here changes
        // what the test demands.
        for (HGLOBAL block : {object.data, object.auxiliary, object.style, object.action})
            if (block)
                freed.push_back(block);
        if (i == 3) {
            // With offset 0 the selector alone names the block, so it can be listed like the other
            // handles.
            ASSERT_EQ(OFFSETOF(object.name), 0u) << "a name this long has a global block of its own";
            freed.push_back(SELECTOROF(object.name));
        }
        set_object(record, i, object);
    }
    freed.push_back(record);
    EXPECT_EQ(free_form_record(record), 0);
    std::vector<HGLOBAL> reused;
    // All the new blocks are held until the comparison; freeing one early would let its handle
    // come back twice.
    for (size_t i = 0; i < freed.size(); ++i)
        reused.push_back(GlobalAlloc(GHND, 8));
    EXPECT_EQ(reused, std::vector<HGLOBAL>(freed.rbegin(), freed.rend()));
    for (HGLOBAL block : reused)
        GlobalFree(block);
}

TEST_F(FormModel, DeletingAnObjectAlsoDeletesItsCompanion)
{
    HGLOBAL record = new_form_record();
    for (int i = 0; i < 4; ++i)
        add_object(&record, ObjectKind::Rectangle);
    FormObject first = object_at(record, 0);
    // The companion is an id, not an index: 3 names the third object. Taken as an index it would
    // delete id 4 and leave 2 and 3.
    first.companion = 3;
    set_object(record, 0, first);
    delete_object_in_record(0, record, 0);
    EXPECT_THAT(object_ids(record), ElementsAre(2, 4));
    free_form_record(record);
}

// One position of the group in the array, with the ids left in array order and the last id
// expected after the delete.
struct GroupCase {
    const char* name;
    bool group_last;
    std::vector<WORD> remaining;
    WORD last_id_after;
};

TEST_F(FormModel, DeletingAGroupRemovesItsMembers)
{
    // Objects 1 to 4, the Group (id 5) holds 2 and 4 and a member that no
    // longer exists (9); placed last or before object 3.
    const GroupCase cases[] = {
        {"group last", true, {1, 3}, 4},
        {"group inside", false, {1, 3}, 5},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL record = new_form_record();
        for (int i = 0; i < 4; ++i)
            add_object(&record, ObjectKind::Rectangle);
        int group = add_object(&record, ObjectKind::Group);
        FormObject entry = object_at(record, group);
        // The block holds the words 3, 2, 9, 4: the count, then the ids. The unknown id 9 must be
        // passed over without ending the walk, or object 4 would stay.
        entry.data = member_list({2, 9, 4});
        set_object(record, group, entry);
        // The swap gives the order 1, 2, 5, 4, 3. One member now stands before the group and one
        // behind it, so removing members shifts the group's own index during the delete.
        if (!c.group_last) {
            LockedBlock<FormRecord> form(record);
            FormObject* objects = form_objects(form.get());
            std::swap(objects[2], objects[4]);
        }
        delete_object_in_record(0, record, find_object_index(record, 5));
        EXPECT_EQ(object_ids(record), c.remaining);
        // Id 5 is given back, leaving 4, only when the group was the last entry; from inside the
        // array it stays used.
        EXPECT_EQ(last_id(record), c.last_id_after);
        EXPECT_EQ(GlobalSize(entry.data), 0u);
        free_form_record(record);
    }
}

TEST_F(FormModel, AGroupIdIsGivenBackOnlyWhenItIsTheLastId)
{
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::Rectangle);
    add_object(&record, ObjectKind::Group);
    add_object(&record, ObjectKind::Rectangle);
    {
        // The group last in the array, but an object with a higher id before it.
        LockedBlock<FormRecord> form(record);
        std::swap(form_objects(form.get())[1], form_objects(form.get())[2]);
    }
    // Index 2 is the group with id 2. If the last id fell back here, the next object would get id
    // 3, which is already taken.
    delete_object_in_record(0, record, 2);
    EXPECT_THAT(object_ids(record), ElementsAre(1, 3));
    EXPECT_EQ(last_id(record), 3) << "object 3 still holds the last id";
    free_form_record(record);
}

TEST_F(FormModel, AFormWindowsRecordIsDeletedFromAndReset)
{
    ASSERT_TRUE(register_stand_in_form_class("DeleteTestForm"));
    HWND form_window = create_stand_in_form("DeleteTestForm", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::Rectangle);
    int button = add_object(&record, ObjectKind::Button);
    FormObject entry = object_at(record, button);
    entry.control = CreateWindow("BUTTON", "OK", WS_CHILD, 0, 0, 50, 20, form_window, entry.id, 0, nullptr);
    set_object(record, button, entry);
    // The window carries its record and the index of the pressed object in window words, and
    // delete_object is given only the window and an index.
    SetWindowWord(form_window, FORM_WORD_RECORD, record);
    SetWindowWord(form_window, FORM_WORD_PRESSED, static_cast<WORD>(button));

    EXPECT_EQ(delete_object(form_window, button), -1);
    // The pressed object is gone, so the word goes to 0xFFFF, which is -1 in 16 bits; the old
    // index would point past the single entry left.
    EXPECT_EQ(GetWindowWord(form_window, FORM_WORD_PRESSED), 0xFFFF);
    EXPECT_FALSE(IsWindow(entry.control));
    EXPECT_EQ(object_ids(record), std::vector<WORD>{1});

    {
        LockedBlock<FormRecord> form(record);
        form->vscroll_pos = 3;
        form->client_cx = 200;
    }
    reset_form_view(form_window);
    {
        LockedBlock<FormRecord> form(record);
        EXPECT_EQ(+form->vscroll_pos, 0);
        EXPECT_EQ(+form->client_cx, 0);
        EXPECT_EQ(+form->resolution_x, 96) << "the window's device";
        EXPECT_EQ(+form->resolution_y, 96);
    }
    // The window goes first, so that none is left holding the handle of a freed record.
    DestroyWindow(form_window);
    free_form_record(record);
}

TEST_F(FormModel, ObjectPredicates)
{
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::ListBox);
    FormObject list = object_at(record, 0);
    list.flags = OBJECT_DRAG_SOURCE;
    EXPECT_FALSE(object_is_drag_source(list)) << "a list without items";
    // This block holds just a NUL, so having a data block is not enough; the list needs text in
    // it.
    list.data = text_block("");
    EXPECT_FALSE(object_is_drag_source(list));
    // The changed copy is never stored back, so the record doesn't know this block and the test
    // frees it itself.
    GlobalFree(list.data);
    list.data = text_block("one\r\ntwo");
    EXPECT_TRUE(object_is_drag_source(list));
    GlobalFree(list.data);

    FormObject table{};
    table.kind = kind_code(ObjectKind::Table);
    table.flags = OBJECT_SELECTABLE;
    TableStyle style{};
    table.style = block_of(&style, sizeof style);
    EXPECT_FALSE(table_accepts_focus(table)) << "no rows or columns";
    style.row_count = 3;
    style.column_count = 2;
    // block_of copied the style when the table had no cells, so the new counts need a new block.
    GlobalFree(table.style);
    table.style = block_of(&style, sizeof style);
    EXPECT_TRUE(table_accepts_focus(table));
    // This replaces the selectable flag instead of adding to it, so the table is refused although
    // it still has 3 rows and 2 columns.
    table.flags = OBJECT_CLICKABLE;
    EXPECT_FALSE(table_accepts_focus(table));
    GlobalFree(table.style);
    free_form_record(record);
}

// The names of a form read from a file are copied to the heap together; a
// text too long for a heap block gets none, as heap_strdup gives it.
TEST_F(FormModel, HeapTextsMadeTogetherAreOrdinaryHeapTexts)
{
    // With its NUL the text takes 65536 bytes, one more than a 16-bit size can express.
    std::string too_long(0xFFFF, 'x');
    for (bool with_too_long : {false, true}) {
        SCOPED_TRACE(with_too_long);
        const std::string_view texts[] = {"FID1", "", with_too_long ? std::string_view(too_long) : "Total"};
        HeapBlock blocks[3] = {};
        // Each block stands at the index of its text, and a text that fails leaves 0 in its own
        // place without affecting the others.
        heap_strdup_all(3, texts, blocks);
        EXPECT_STREQ(heap_text(blocks[0]), "FID1");
        EXPECT_STREQ(heap_text(blocks[1]), "");
        if (with_too_long)
            EXPECT_EQ(blocks[2], 0u);
        else
            EXPECT_STREQ(heap_text(blocks[2]), "Total");
        // The old block is handed over for the new text, so from here on only the returned block
        // is read and freed.
        HeapBlock renamed = heap_strdup(blocks[0], "A much longer name than before");
        ASSERT_NE(renamed, 0u);
        EXPECT_STREQ(heap_text(renamed), "A much longer name than before");
        EXPECT_TRUE(main_heap_free(renamed));
        EXPECT_TRUE(main_heap_free(blocks[1]));
        // For the long text the block is 0, and freeing that reports FALSE.
        EXPECT_EQ(main_heap_free(blocks[2]), with_too_long ? FALSE : TRUE);
    }
}

} // namespace
