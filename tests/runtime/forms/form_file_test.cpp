/*
 * Checks the conversion between a form record in memory, which holds pixels, handles and heap
 * pointers, and the image of a form file, which holds twips and offset and length pairs. Many
 * tests write a sample record, read the image back and compare either the two records or the bytes
 * of a second write. Others look at fixed offsets in the image, so they pin the file layout itself
 * and not just the agreement of reader and writer. Images made with FormImageBuilder feed the
 * reader directly, without going through the writer. The screen resolution is global state that
 * must be set before an image is read.
 */
#include "sample_form.h"

#include "form_image_builder.h"

#include "kernel/memory_blocks.h"
#include "win/kernel_system.h"

#include <heapward.h>

namespace {

using FormFile = FormFileTest;

// Copies the bytes out because fields lie at odd offsets such as 41 and 45, where reading through
// a cast pointer would be misaligned. There is no range check: offset plus the size of T must stay
// within the image.
template <typename T>
T field_at(const std::vector<BYTE>& image, size_t offset)
{
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

// A copy of the whole block, so it can be compared after the block is changed or freed. A handle
// that cannot be locked gives an empty vector, which makes two absent blocks equal.
std::vector<BYTE> block_bytes(HGLOBAL handle)
{
    LockedBlock<const BYTE> bytes(handle);
    return bytes ? std::vector<BYTE>(bytes.get(), bytes.get() + bytes.size()) : std::vector<BYTE>();
}

TEST_F(FormFile, AFormReadBackWritesTheSameBytes)
{
    HGLOBAL original = make_sample_form();
    std::vector<BYTE> first = write(original);
    HGLOBAL copy = read(first);
    ASSERT_NE(copy, 0);
    // Comparing second-generation bytes covers every field the file carries, without naming them
    // one by one.
    EXPECT_EQ(write(copy), first);
    free_form_record(copy);
    free_form_record(original);
}

// The writer keeps the array right after the header, and the reader makes
// the record as a copy of the image's first bytes then; an array the file
// keeps elsewhere reads the same.
TEST_F(FormFile, AnArrayKeptElsewhereInTheFileReadsTheSame)
{
    HGLOBAL original = make_sample_form();
    std::vector<BYTE> first = write(original);
    // The array is moved at its full capacity, unused entries included, since that is the extent
    // the reader expects at the offset.
    auto capacity = field_at<WORD>(first, offsetof(FormRecord, capacity));
    std::vector<BYTE> moved = first;
    // The source is the untouched first image; inserting a range of a vector into itself is not
    // allowed, as growing would invalidate the iterators.
    moved.insert(moved.end(), first.begin() + FORM_HEADER_SIZE,
                 first.begin() + FORM_HEADER_SIZE + capacity * FORM_OBJECT_SIZE);
    auto moved_offset = static_cast<DWORD>(first.size());
    std::memcpy(moved.data() + offsetof(FormRecord, array_offset), &moved_offset, sizeof moved_offset);
    // The old place is overwritten, so a reader that ignored the offset would come back with
    // garbage instead of passing by luck.
    std::memset(moved.data() + FORM_HEADER_SIZE, 0xEE, capacity * FORM_OBJECT_SIZE);
    HGLOBAL copy = read(moved);
    ASSERT_NE(copy, 0);
    // Writing puts the array right behind the header again, so the result equals the first image
    // and not the moved one.
    EXPECT_EQ(write(copy), first);
    free_form_record(copy);
    free_form_record(original);
}

TEST_F(FormFile, AFormReadBackHoldsWhatWasWritten)
{
    HGLOBAL original = make_sample_form();
    std::vector<BYTE> image = write(original);
    HGLOBAL copy = read(image);
    ASSERT_NE(copy, 0);
    LockedBlock<FormRecord> a(original);
    LockedBlock<FormRecord> b(copy);
    EXPECT_STREQ(b->caption, "Orders");
    // The unary plus passes a promoted copy. EXPECT_EQ takes its arguments by reference, and a
    // reference to a field at an odd offset of the record could be misaligned.
    EXPECT_EQ(+b->window_x, 32);
    EXPECT_EQ(+b->window_cy, 480);
    EXPECT_EQ(+b->extent_cx, 960);
    EXPECT_EQ(+b->reserved_133[0], 0xAB);
    EXPECT_EQ(+b->reserved_146, 0x01020304u);
    EXPECT_EQ(+b->option_word, 0x1234) << "version 7 carries the option word";
    EXPECT_EQ(block_bytes(b->menu_handle), block_bytes(a->menu_handle));
    EXPECT_EQ(block_bytes(b->block_a_handle), block_bytes(a->block_a_handle));
    EXPECT_EQ(block_bytes(b->template_handle), block_bytes(a->template_handle));
    EXPECT_EQ(block_bytes(b->procedures_handle), block_bytes(a->procedures_handle));
    ASSERT_EQ(+b->object_count, +a->object_count);
    for (int i = 0; i < a->object_count; ++i) {
        const FormObject& x = form_objects(a.get())[i];
        const FormObject& y = form_objects(b.get())[i];
        SCOPED_TRACE(x.kind);
        EXPECT_EQ(+y.id, +x.id);
        EXPECT_EQ(+y.kind, +x.kind);
        // The bytes can match exactly because at 96 dpi a pixel is a whole 15 twips, so nothing is
        // lost to rounding on the way out and back.
        EXPECT_EQ(std::memcmp(&y.rect, &x.rect, sizeof x.rect), 0) << "back in pixels";
        EXPECT_EQ(+y.accel_key, +x.accel_key);
        EXPECT_EQ(+y.data_binding, +x.data_binding);
        // The two records own separate strings, so the texts are compared, not the pointers.
        EXPECT_STREQ(heap_text(y.name), heap_text(x.name));
        EXPECT_EQ(block_bytes(y.action), block_bytes(x.action));
        EXPECT_EQ(block_bytes(y.data), block_bytes(x.data));
        // A data field's style contains pointers to its texts, which differ between the copies; it
        // is checked text by text below.
        if (x.kind != kind_code(ObjectKind::DataField)) {
            EXPECT_EQ(block_bytes(y.style), block_bytes(x.style));
        }
    }
    int field_index = 0;
    // Has no bound of its own: it relies on the sample form containing a data field.
    while (form_objects(b.get())[field_index].kind != kind_code(ObjectKind::DataField))
        ++field_index;
    LockedBlock<const FieldValue> field(form_objects(b.get())[field_index].style);
    // In memory the record is back to its fixed 242 bytes. The texts that followed it in the file
    // are now separate heap strings.
    ASSERT_EQ(field.size(), 242u);
    FarPtr value = 0;
    // The value is held as raw bytes, and for a text those bytes are a far pointer, so it is
    // copied into a variable of that type first.
    std::memcpy(&value, field->value, sizeof value);
    EXPECT_STREQ(heap_text(value), "Ada Lovelace");
    EXPECT_STREQ(heap_text(field->procedure_text), "A;Z");
    EXPECT_EQ(+field->further_text, 0u) << "an empty text reads as none";
    EXPECT_STREQ(heap_text(field->help_text), "The customer's name");
    EXPECT_EQ(+field->carried_232[3], 0x5A);
    free_form_record(copy);
    free_form_record(original);
}

// The blocks of a form read at once are blocks of their own: one grows and
// another is replaced while the form lives, and freeing the form gives
// every block and name back.
TEST_F(FormFile, AReadFormsBlocksLiveOnTheirOwnAndAllComeBack)
{
    HGLOBAL original = make_sample_form();
    std::vector<BYTE> image = write(original);
    // Counted once the original and its image exist and before the copy is made, so the difference
    // at the end is what the copy alone left behind.
    uint32_t blocks = platform::global_blocks().live_count();
    uint32_t names = heapward::live_block_count(main_heap);
    HGLOBAL copy = read(image);
    ASSERT_NE(copy, 0);
    {
        LockedBlock<FormRecord> form(copy);
        FormObject* objects = form_objects(form.get());
        std::vector<BYTE> first_style = block_bytes(objects[0].style);
        HGLOBAL grown = GlobalReAlloc(objects[0].style, 9000, GMEM_MOVEABLE | GMEM_ZEROINIT);
        // The record stores the handle, so growing must keep it; a new one would leave the form
        // pointing at a block that is gone.
        ASSERT_EQ(grown, objects[0].style);
        std::vector<BYTE> after = block_bytes(grown);
        EXPECT_TRUE(std::equal(first_style.begin(), first_style.end(), after.begin()));
        // GMEM_ZEROINIT clears the added part, so the last of the 9000 bytes must be zero.
        EXPECT_EQ(after.back(), 0);
        // Starts at 1 because object 0 is the one whose style was just enlarged.
        int with_data = 1;
        while (with_data < form->object_count && !objects[with_data].data)
            ++with_data;
        ASSERT_LT(with_data, +form->object_count);
        FormObject& object = objects[with_data];
        std::vector<BYTE> style = block_bytes(object.style);
        GlobalFree(object.data);
        // The new handle goes into the entry, so freeing the form must release this block in place
        // of the one it read.
        object.data = GlobalAlloc(GHND, 4);
        EXPECT_EQ(block_bytes(object.style), style) << "freeing a neighbour leaves a block as it was";
    }
    free_form_record(copy);
    EXPECT_EQ(platform::global_blocks().live_count(), blocks);
    EXPECT_EQ(heapward::live_block_count(main_heap), names);
    free_form_record(original);
}

TEST_F(FormFile, TheImageHoldsTwipsAndTheBlocksInWriterOrder)
{
    HGLOBAL record = make_sample_form();
    std::vector<BYTE> image = write(record);
    EXPECT_EQ(field_at<WORD>(image, 41), 7);
    // 32 * 1440 / 96 = 480.
    EXPECT_EQ(field_at<int16_t>(image, 45), 480) << "32 pixels at 96 dpi";
    EXPECT_EQ(field_at<int16_t>(image, 49), 9600);
    EXPECT_EQ(field_at<DWORD>(image, 81), 184u);
    EXPECT_EQ(field_at<WORD>(image, 121), 9999);
    EXPECT_EQ(field_at<WORD>(image, 103), 0) << "handles are not written";
    // The second entry starts at 184 + 82 = 266. Its rectangle is at +22 as four 16-bit values, so
    // +28 is the bottom edge: 3300 twips, or 220 pixels.
    size_t second = 184 + 82;
    EXPECT_EQ(field_at<int16_t>(image, second + 22), 150);
    EXPECT_EQ(field_at<int16_t>(image, second + 28), 3300);
    EXPECT_EQ(field_at<DWORD>(image, second + 44), 0u) << "the name pointer is not written";

    // Style, action and data of each object follow the array in turn.
    size_t expected = GlobalSize(record);
    for (int i = 0; i < 3; ++i) {
        size_t entry = 184 + i * 82;
        // The order in which the writer lays out the blocks, which is not that of the pairs in the
        // entry: action, at 74, comes before data, at 66.
        for (size_t pair : {58, 74, 66}) {
            DWORD length = field_at<DWORD>(image, entry + pair + 4);
            // An absent block takes no room, so the expected position stays put and its offset is
            // not looked at.
            if (length == 0)
                continue;
            EXPECT_EQ(field_at<DWORD>(image, entry + pair), expected) << "object " << i << " pair " << pair;
            expected += length;
        }
    }
    // The record is left in pixels, with the positions of the image.
    LockedBlock<FormRecord> form(record);
    EXPECT_EQ(+form->window_x, 32);
    EXPECT_EQ(+form_objects(form.get())[0].style_block.offset, GlobalSize(record));
    EXPECT_EQ(+form->name_block.offset, field_at<DWORD>(image, 158));
    free_form_record(record);
}

// 2184 pixels at 96 dpi are the farthest a file's 16 bits of twips hold.
TEST_F(FormFile, ACoordinateBeyondWhatAFileHoldsIsWrittenAsTheNearestOne)
{
    HGLOBAL record = new_form_record();
    int index = add_object(&record, ObjectKind::Rectangle);
    FormObject object = object_at(record, index);
    // At 15 twips a pixel, 2184 gives 32760, which fits, while 2185 gives 32775, which is above
    // 32767 and must be cut to it. The negative side has one more value, -32768.
    object.rect = RECT{2184, -2184, 2185, -2185};
    set_object(record, index, object);
    {
        LockedBlock<FormRecord> form(record);
        // 450000 twips, far beyond the 16 bits, so the extent is held to the limit too.
        form->extent_cx = 30000;
    }
    std::vector<BYTE> image = write(record);
    size_t rect = 184 + 22;
    EXPECT_EQ(field_at<int16_t>(image, rect), 32760);
    EXPECT_EQ(field_at<int16_t>(image, rect + 2), -32760);
    EXPECT_EQ(field_at<int16_t>(image, rect + 4), 32767) << "not MulDiv's -1";
    EXPECT_EQ(field_at<int16_t>(image, rect + 6), -32768);
    EXPECT_EQ(field_at<int16_t>(image, 53), 32767);
    HGLOBAL copy = read(image);
    ASSERT_NE(copy, 0);
    {
        LockedBlock<FormRecord> form(copy);
        RECT back = form_objects(form.get())[0].rect;
        // 32767 / 15 is 2184.47 and rounds to 2184, so the right edge loses a pixel. -32768 / 15
        // is -2184.53 and rounds to -2185, so the bottom edge comes back unchanged.
        EXPECT_EQ(+back.right, 2184) << "the object stays at the far edge";
        EXPECT_EQ(+back.bottom, -2185);
        EXPECT_EQ(+form->extent_cx, 2184);
    }
    free_form_record(copy);
    free_form_record(record);
}

TEST_F(FormFile, ADataFieldIsWrittenWithItsTexts)
{
    HGLOBAL record = new_form_record();
    int index = add_object(&record, ObjectKind::DataField);
    FormObject field = object_at(record, index);
    field.style = sample_field_value();
    set_object(record, index, field);
    std::vector<BYTE> image = write(record);
    DWORD offset = field_at<DWORD>(image, 184 + 58);
    DWORD length = field_at<DWORD>(image, 184 + 62);
    // The texts start right after the 242 fixed bytes and run to the end of the style block, whose
    // length covers both parts.
    std::string texts(image.begin() + offset + 242, image.begin() + offset + length);
    // The length is given because the string would otherwise end at its first NUL: 13 + 4 + 1 + 20
    // = 38 bytes. The lone NUL is the empty third text, which still keeps its place so that the
    // help text is not taken for it.
    EXPECT_EQ(texts, std::string("Ada Lovelace\0A;Z\0\0The customer's name\0", 38));
    for (size_t pointer : {202, 210, 214, 218, 222, 228})
        EXPECT_EQ(field_at<DWORD>(image, offset + pointer), 0u) << pointer;
    free_form_record(record);
}

TEST_F(FormFile, TheNameBufferGrowsByTheNameAndHundredTwentyEight)
{
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::Rectangle, std::string(200, 'n').c_str());
    std::vector<BYTE> image = write(record);
    // The length written is that of the buffer, not of the names in it: 128 to begin with, then
    // 201 for the name and its NUL plus another 128, 457 in all.
    EXPECT_EQ(field_at<DWORD>(image, 162), 128u + 201 + 128);
    HGLOBAL copy = read(image);
    EXPECT_EQ(std::string(heap_text(object_at(copy, 0).name)), std::string(200, 'n'));
    free_form_record(copy);
    free_form_record(record);
}

TEST_F(FormFile, ATrailingGroupIsKept)
{
    HGLOBAL record = new_form_record();
    add_object(&record, ObjectKind::Rectangle);
    add_object(&record, ObjectKind::Ellipse);
    int group = add_object(&record, ObjectKind::Group, "Both");
    FormObject entry = object_at(record, group);
    // The members are listed by object id, so the ids must survive the round trip for the group to
    // keep its meaning.
    entry.data = member_list({1, 2});
    set_object(record, group, entry);
    HGLOBAL copy = read(write(record));
    EXPECT_EQ(object_ids(copy), (std::vector<WORD>{1, 2, 3}));
    EXPECT_EQ(last_id(copy), 3);
    // Both blocks still belong to their forms, so the comparison has to come before either form is
    // freed.
    EXPECT_EQ(block_bytes(object_at(copy, 2).data), block_bytes(entry.data));
    free_form_record(copy);
    free_form_record(record);
}

// A header whose last id lies below an object's id would have the next new
// object share that object's id.
TEST_F(FormFile, ALastIdBelowAnObjectsIdIsRaisedToIt)
{
    FormImageBuilder file(7, 20, 2);
    file.set_object(0, 7, 51, RECT{0, 0, 150, 150});
    file.set_object(1, 3, 51, RECT{0, 0, 150, 150});
    // Below both ids, while the highest id is on the first object and not the last; a reader that
    // looked only at the last entry would arrive at 3.
    file.set16(FormImageBuilder::LAST_ID, 2);
    HGLOBAL record = read(file.bytes());
    ASSERT_NE(record, 0);
    EXPECT_EQ(last_id(record), 7);
    int added = add_object(&record, ObjectKind::Rectangle);
    // The new object takes 7 + 1 = 8 and is appended at index 2.
    EXPECT_EQ(object_ids(record), (std::vector<WORD>{7, 3, 8}));
    EXPECT_EQ(added, 2);
    free_form_record(record);
}

// Names of every length around the reader's eight-byte steps, the last one
// ending the block, and objects past the block's end, which get empty names.
TEST_F(FormFile, NamesOfEveryLengthReadFromTheNameBlock)
{
    // The lengths are 0, 1, 7, 8, 9, 15, 16, 17 and 1, so terminators fall just before, on and
    // just after the ends of one and two steps.
    const std::vector<std::string> names = {"", "A", "SEVEN_7", "EIGHT_88", "NINE_9999", "FIFTEEN_1234567",
                                            "SIXTEEN_12345678", "SEVENTEEN_1234567", "X"};
    // Two objects more than there are names, so the reader runs out of block while objects remain.
    const size_t count = names.size() + 2;
    FormImageBuilder file(7, 20, static_cast<WORD>(count));
    std::vector<BYTE> block;
    for (size_t i = 0; i < count; ++i)
        file.set_object(static_cast<int>(i), static_cast<WORD>(i + 1), 51, RECT{0, 0, 150, 150});
    for (const std::string& name : names) {
        block.insert(block.end(), name.begin(), name.end());
        // Each name ends in a NUL, so the one after "X" is the very last byte, and looking even
        // one byte further would leave the block.
        block.push_back(0);
    }
    file.add_block(FormImageBuilder::NAMES, block);
    HGLOBAL record = read(file.bytes());
    ASSERT_NE(record, 0);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(heap_text(object_at(record, static_cast<int>(i)).name), i < names.size() ? names[i].c_str() : "");
    }
    free_form_record(record);
}

TEST_F(FormFile, ReadingConvertsWithTheScreenResolution)
{
    FormImageBuilder file(7, 20, 1);
    file.set16(FormImageBuilder::WINDOW_X, 1440);
    file.set_object(0, 1, 51, RECT{150, 300, 1440, 2880});
    // The two resolutions differ so that mixing up the axes shows: the top edge of 300 twips is 15
    // pixels at 72 dpi but would be 25 at 120.
    screen_dpi_x = 120;
    screen_dpi_y = 72;
    HGLOBAL record = read(file.bytes());
    ASSERT_NE(record, 0);
    LockedBlock<FormRecord> form(record);
    EXPECT_EQ(+form->window_x, 120);
    const RECT& r = form_objects(form.get())[0].rect;
    EXPECT_EQ(r.left, 13) << "12.5 rounds up, as MulDiv does";
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 144);
    free_form_record(record);
}

// The shortcut for the resolutions a screen has gives MulDiv's answer for
// every value a field holds; other resolutions convert through MulDiv,
// overflow included.
TEST_F(FormFile, ReadingConvertsAsMulDivAtEveryResolution)
{
    for (int dpi : {1, 72, 96, 120, 300, 1439, 1440}) {
        SCOPED_TRACE(dpi);
        ASSERT_TRUE(is_field_scale(dpi));
        // The counter is an int because a 16-bit one could never exceed INT16_MAX, and the loop
        // would not end. The assertion stops at the first mismatch instead of reporting thousands.
        for (int value = INT16_MIN; value <= INT16_MAX; ++value)
            ASSERT_EQ(field_twips_to_pixels(static_cast<int16_t>(value), dpi), MulDiv(value, dpi, 1440)) << value;
    }
    // The shortcut covers 1 to 1440 dpi; these are the values just outside either end.
    EXPECT_FALSE(is_field_scale(0));
    EXPECT_FALSE(is_field_scale(1441));
    const struct {
        // The second and third pairs have one axis within the shortcut's range and one beyond it,
        // so each axis has to choose its own way of converting.
        int dpi_x, dpi_y;
    } scales[] = {{96, 96}, {2000, 96}, {96, 3000}};
    // Includes both ends of the 16-bit range. At 2000 dpi the left edge becomes about -45511
    // pixels, more than 16 bits can hold.
    const RECT twips{-32768, 1441, 30000, 32767};
    for (const auto& scale : scales) {
        SCOPED_TRACE(scale.dpi_x * 10000 + scale.dpi_y);
        FormImageBuilder file(7, 20, 1);
        file.set_object(0, 1, 51, twips);
        screen_dpi_x = static_cast<WORD>(scale.dpi_x);
        screen_dpi_y = static_cast<WORD>(scale.dpi_y);
        HGLOBAL record = read(file.bytes());
        ASSERT_NE(record, 0);
        // The expected rectangle comes from the general conversion, so both ways must agree for
        // whole objects too.
        RECT expected = rect_to_pixels(twips, scale.dpi_x, scale.dpi_y);
        const RECT r = object_at(record, 0).rect;
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                  std::vector<int>({expected.left, expected.top, expected.right, expected.bottom}));
        free_form_record(record);
    }
}

TEST_F(FormFile, APictureBlockWithoutAPictureLoadsAsAnEmptyPicture)
{
    FormImageBuilder file(7, 20, 1);
    file.set_object(0, 1, 57, RECT{0, 0, 150, 150});
    file.set16(file.entry(0) + 12, 2);
    // 64 bytes of ones that do not make up a picture.
    file.add_block(file.data_pair(0), std::vector<BYTE>(64, 1));
    FormReadResult result = read_form_image(file.bytes(), "PICTURE.ZNL");
    ASSERT_NE(result.record, 0) << result.error;
    // The form still loads; just this object's picture is dropped, leaving both handles zero
    // instead of pointing at unusable data.
    EXPECT_EQ(object_at(result.record, 0).data, 0);
    EXPECT_EQ(object_at(result.record, 0).auxiliary, 0);
    free_form_record(result.record);
}

} // namespace
