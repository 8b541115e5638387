// Files of versions 0 to 6, built from their layouts, load with every
// upgrade.
#include "form_fixture.h"

#include "form_image_builder.h"
#include "forms/forms.h"

namespace {

// Each file is assembled in memory and read straight from those bytes. The base fixture sets the
// screen to 96 dpi first, which fixes the pixel values expected from rectangles stored in twips.
class OldFormFile : public FormFileTest {
protected:
    // A failed read is reported with the reader's message but does not end the test, so the caller
    // then gets 0. A record that was read belongs to the caller, who frees it after the lock on it
    // has ended.
    HGLOBAL load(FormImageBuilder& file)
    {
        FormReadResult result = read_form_image(file.bytes(), "OLD.ZNL");
        EXPECT_NE(result.record, 0) << result.error;
        return result.record;
    }
};

using B = FormImageBuilder;

// Copies a value out of a global block with memcpy, since many offsets, such as 101, are not
// aligned for the type. A block that can't be locked or is too short gives a zeroed value.
template <typename T>
T field_of(HGLOBAL block, size_t offset)
{
    LockedBlock<const BYTE> bytes(block);
    T value{};
    // The whole value must fit: a WORD at 111 needs 113 bytes, so it reads as 0 from a record
    // still 105 bytes long.
    if (bytes && offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.get() + offset, sizeof value);
    return value;
}

TEST_F(OldFormFile, OldOptionBitsBecomeTheWindowStyle)
{
    // With no options a version 5 form gets 0x82CC0000: WS_POPUP, WS_CLIPCHILDREN, WS_CAPTION,
    // WS_SYSMENU and WS_THICKFRAME. Option 0x01 takes away WS_THICKFRAME (0x00040000), leaving
    // 0x82C80000, and 0x04 takes away WS_CLIPCHILDREN (0x02000000). Options 0x08 and 0x10 together
    // add both scroll bar styles, 0x00300000.
    const struct {
        WORD version;
        WORD options;
        DWORD style;
    } cases[] = {
        {5, 0x01, 0x82C80000},
        {5, 0x01 | 0x04, 0x80C80000},
        {5, 0x02 | 0x01, 0x82400000},
        {5, 0x00, 0x82CC0000},
        {0, 0x08 | 0x10 | 0x04, 0x80FC0000},
        {6, 0x01, 0x12345678},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " options " << c.options);
        B file(c.version, 20, 0);
        file.set16(B::OPTIONS, c.options);
        // Older files get a style here too, so the test shows that the upgrade replaces it and
        // that only the version 6 row keeps it.
        file.set32(B::STYLE, 0x12345678);
        file.set8(B::RESERVED_133, 0x33);
        file.set32(B::RESERVED_146, 46);
        file.set32(B::RESERVED_150, 50);
        file.set8(B::RESERVED_176, 0x76);
        HGLOBAL record = load(file);
        {
            LockedBlock<FormRecord> form(record);
            // The unary plus hands the macro a promoted copy, so no reference is bound to a field
            // inside the record.
            EXPECT_EQ(+form->window_style, c.style);
            bool old = c.version < 6;
            EXPECT_EQ(+form->option_word, old ? 0 : c.options);
            // This reserved byte is kept from every version tested, while the three below are
            // cleared for files before version 6.
            EXPECT_EQ(+form->reserved_133[0], 0x33);
            EXPECT_EQ(+form->reserved_146, old ? 0u : 46u);
            EXPECT_EQ(+form->reserved_150, old ? 0u : 50u);
            EXPECT_EQ(+form->reserved_176[0], old ? 0 : 0x76);
        }
        free_form_record(record);
    }
}

TEST_F(OldFormFile, FormBlocksThatAVersionLackedAreNotRead)
{
    const struct {
        WORD version;
        bool has_templates;
        bool has_procedures;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    // Every file carries all three blocks with valid offsets and lengths, so a missing handle can
    // only come from the reader passing over the pair for that version.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        B file(c.version, 20, 0);
        file.set32(B::COLOR, 0x00123456);
        // The builder's header starts with 9999 here. Storing 0 proves that the 9999 expected for
        // version 0 is set by the upgrade and not read from the file.
        file.set16(B::CHECK, 0);
        file.add_block(B::MENU, text_bytes("&File"));
        file.add_block(B::TEMPLATES, text_bytes("###"));
        file.add_block(B::PROCEDURES, std::vector<BYTE>(16, 0xCC));
        HGLOBAL record = load(file);
        {
            LockedBlock<FormRecord> form(record);
            EXPECT_EQ(+form->form_color, c.version == 0 ? 0xFF000000u : 0x00123456u);
            EXPECT_EQ(+form->check_word, c.version == 0 ? 9999 : 0);
            EXPECT_NE(+form->menu_handle, 0);
            EXPECT_EQ(form->template_handle != 0, c.has_templates);
            EXPECT_EQ(form->procedures_handle != 0, c.has_procedures);
            // Three characters and the NUL make 4 bytes. For version 0 the stored length must be
            // dropped along with the handle.
            EXPECT_EQ(+form->template_block.length, c.has_templates ? 4u : 0u);
        }
        free_form_record(record);
    }
}

TEST_F(OldFormFile, OldObjectEntriesAreConverted)
{
    B file(3, 20, 2);
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so left 150 becomes 10 and right 1500 becomes
    // 100.
    file.set_object(0, 5, 551, RECT{150, 300, 1500, 600});
    size_t e = file.entry(0);
    file.set_text(e, "Customer");
    file.set16(e + 20, 0x1001);
    file.set8(e + 24, 'q');
    file.set16(e + 26, 0x11);
    file.set8(e + 39, 0x03);
    file.add_block(file.style_pair(0), std::vector<BYTE>(105, 1));
    file.add_block(file.data_pair(0), text_bytes("OK"));
    file.add_block(file.action_pair(0), text_bytes("CHAIN"));
    file.set_object(1, 6, 51, RECT{0, 0, 15, 15});
    file.put(file.entry(1), "SixteenCharName!", 16); // fills the field: no NUL
    file.add_block(B::NAMES, text_bytes("ignored")); // versions before 6 have no name block
    HGLOBAL record = load(file);
    {
        LockedBlock<FormRecord> form(record);
        const FormObject& button = form_objects(form.get())[0];
        EXPECT_EQ(+button.id, 5);
        EXPECT_EQ(+button.kind, 551);
        EXPECT_EQ(+button.sub_kind, 0x1001);
        // The file holds a lower-case 'q'; the conversion turns the key to upper case.
        EXPECT_EQ(+button.accel_key, 'Q');
        EXPECT_EQ(+button.accel_flags, 0x11);
        EXPECT_EQ(+button.event_mask, 0x11);
        EXPECT_EQ(+button.flags, 0x03);
        EXPECT_EQ(+button.companion, -1);
        EXPECT_EQ(button.rect.left, 10);
        EXPECT_EQ(button.rect.right, 100);
        EXPECT_STREQ(heap_text(button.name), "Customer");
        EXPECT_EQ(field_of<char>(button.data, 0), 'O');
        EXPECT_EQ(field_of<char>(button.action, 0), 'C');
        EXPECT_EQ(GlobalSize(button.style), 105u);
        const FormObject& square = form_objects(form.get())[1];
        // The old name field is 16 bytes and the id follows it at once, so the copy has to stop
        // after 16 characters and add its own NUL.
        EXPECT_STREQ(heap_text(square.name), "SixteenCharName!");
        EXPECT_EQ(+square.accel_flags, 0);
        EXPECT_EQ(+square.accel_key, 0);
        EXPECT_EQ(+square.style, 0);
    }
    free_form_record(record);
}

// One object of the kind with a style record of `size` bytes, in a file of
// the version; the 32-bit values are stored in the order given, so a later
// one may overwrite the high bytes of an earlier one.
HGLOBAL style_after_load(OldFormFile* test, WORD version, WORD kind, size_t size,
    std::vector<std::pair<size_t, DWORD>> dwords, HGLOBAL* record)
{
    B file(version, 20, 1);
    file.set_object(0, 1, kind, RECT{0, 0, 15, 15});
    std::vector<BYTE> style(size, 0);
    // Each value takes 4 bytes and must end within the record. For {97, 2}, {99, 20}, {101, 0x44}
    // each write covers the zero high half of the one before, leaving the WORDs 2 and 20 and a
    // DWORD that ends exactly at byte 105.
    for (auto [offset, value] : dwords)
        std::memcpy(style.data() + offset, &value, 4);
    file.add_block(file.style_pair(0), style);
    FormReadResult result = read_form_image(file.bytes(), "OLD.ZNL");
    EXPECT_NE(result.record, 0) << result.error;
    *record = result.record;
    (void)test;
    // The style block still belongs to the record, so the handle is good only until the caller
    // frees that record.
    return object_at(result.record, 0).style;
}

TEST_F(OldFormFile, InputBoxRecordsGrowAndMoveTheirFields)
{
    HGLOBAL record = 0;
    // Version 0: the colours and the old fields are reset first.
    HGLOBAL style
        = style_after_load(this, 0, 550, 105, {{82, 0x00000080}, {60, 0x00FF}, {101, 0x1234}, {97, 7}}, &record);
    EXPECT_EQ(GlobalSize(style), 406u);
    EXPECT_EQ(field_of<DWORD>(style, 82), 0x00FFFFFFu);
    EXPECT_EQ(field_of<DWORD>(style, 60), 0u);
    EXPECT_EQ(field_of<DWORD>(style, 101), 0u);
    // The reset runs before the move: offset 99 gets 255, which then also appears at 109, and the
    // 7 stored at 97 never reaches 111.
    EXPECT_EQ(field_of<WORD>(style, 99), 255);
    EXPECT_EQ(field_of<DWORD>(style, 105), 0u);
    EXPECT_EQ(field_of<WORD>(style, 109), 255);
    EXPECT_EQ(field_of<WORD>(style, 111), 0);
    LOGFONT font = field_of<LOGFONT>(style, 4);
    LOGFONT system = system_font_in_twips();
    EXPECT_EQ(std::memcmp(&font, &system, sizeof font), 0) << "the system font in twips";
    // Two zeroed fonts would also compare equal, so the face name must not be empty.
    EXPECT_STRNE(font.lfFaceName, "");
    EXPECT_EQ(font.lfWidth, 0);
    free_form_record(record);

    // Version 1: the input type, length and decimals move to their places.
    style = style_after_load(this, 1, 550, 105, {{82, 0x80}, {97, 2}, {99, 20}, {101, 0x44}}, &record);
    EXPECT_EQ(GlobalSize(style), 406u);
    EXPECT_EQ(field_of<DWORD>(style, 82), 0x80u);
    EXPECT_EQ(field_of<DWORD>(style, 105), 0x44u);
    EXPECT_EQ(field_of<WORD>(style, 109), 20);
    EXPECT_EQ(field_of<WORD>(style, 111), 2);
    free_form_record(record);

    // Offset 101 holds 9 on purpose: a second move would copy it over the 0x44 at 105.
    style = style_after_load(this, 2, 550, 406, {{105, 0x44}, {101, 9}}, &record);
    EXPECT_EQ(field_of<DWORD>(style, 105), 0x44u) << "current records are left alone";
    free_form_record(record);
}

TEST_F(OldFormFile, ControlColoursAreResetUpToTheirVersion)
{
    // The limit depends on the kind: 56 is reset up to version 2 and 556 up to version 4, while
    // 557 keeps its colours even from version 0.
    const struct {
        WORD kind;
        WORD version;
        bool reset;
    } cases[] = {
        {56, 2, true},
        {56, 3, false},
        {55, 4, true},
        {551, 4, true},
        {555, 0, true},
        {556, 4, true},
        {556, 5, false},
        {557, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " version " << c.version);
        HGLOBAL record = 0;
        HGLOBAL style = style_after_load(this, c.version, c.kind, 105, {{82, 0x80}, {60, 0xFF}}, &record);
        EXPECT_EQ(field_of<DWORD>(style, 82), c.reset ? 0x00FFFFFFu : 0x80u);
        // Kind 56 loses only the colour at 82; its value at 60 stays as stored.
        bool text_reset = c.reset && c.kind != 56;
        EXPECT_EQ(field_of<DWORD>(style, 60), text_reset ? 0u : 0xFFu);
        free_form_record(record);
    }
}

TEST_F(OldFormFile, DataFieldRecordsOfVersionSixGrowWithACopyOfTheHead)
{
    HGLOBAL record = 0;
    HGLOBAL style = style_after_load(this, 6, 558, 88, {{0, 2}, {56, 0x00C0FFEE}, {84, 0x01020304}}, &record);
    ASSERT_EQ(GlobalSize(style), 242u);
    EXPECT_EQ(field_of<DWORD>(style, 88 + 56), 0x00C0FFEEu) << "the value head copies the label head";
    EXPECT_EQ(field_of<WORD>(style, 88), 2);
    // The defaults start at 176, right behind the two 88-byte heads.
    const std::pair<size_t, WORD> defaults[] = {{176, 16}, {178, 0}, {180, 128}, {182, 0}, {184, 255}, {226, 0}};
    for (auto [offset, value] : defaults)
        EXPECT_EQ(field_of<WORD>(style, offset), value) << offset;
    free_form_record(record);
}

TEST_F(OldFormFile, AFormWithoutANameBlockHasEmptyNames)
{
    // Version 6 entries have no name field of their own, and this file's name pair stays zero.
    B file(6, 20, 2);
    file.set_object(0, 1, 51, RECT{0, 0, 15, 15});
    file.set_object(1, 2, 53, RECT{0, 0, 15, 15});
    HGLOBAL record = load(file);
    for (int i = 0; i < 2; ++i)
        EXPECT_STREQ(heap_text(object_at(record, i).name), "");
    free_form_record(record);
}

} // namespace
