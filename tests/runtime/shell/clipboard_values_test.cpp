/*
 * Checks how the values of form objects travel to the clipboard and back. Objects are added to the
 * form's record, the clipboard is filled either by copying an object or directly with put(), and
 * the tests then compare the pasted object's sub_kind, data and auxiliary handles, or the contents
 * of its control. The result of paste_into_object is compared with 1 or 0, which tells whether a
 * repaint is due, not whether a value was stored. The clipboard outlives a single test, so the
 * fixture empties it before each one.
 */
#include "object_values_fixture.h"
#include "runtime/forms/picture_fixture.h"

#include "shell/clipboard_values.h"

#include "win/clipboard.h"

namespace {

class ClipboardValues : public ValuesForm {
protected:
    void SetUp() override
    {
        ValuesForm::SetUp();
        ASSERT_TRUE(OpenClipboard(m_form));
        EmptyClipboard();
        CloseClipboard();
    }

    // Puts the handles on the clipboard, each under its format.
    void put(const std::vector<std::pair<UINT, HANDLE>>& entries)
    {
        // In a helper a failed ASSERT leaves only the helper, so the calling test would go on with
        // the old clipboard.
        ASSERT_TRUE(OpenClipboard(m_form));
        EmptyClipboard();
        // SetClipboardData hands each block over to the system: callers must neither free a handle
        // nor put it a second time.
        for (const auto& [format, data] : entries)
            SetClipboardData(format, data);
        CloseClipboard();
    }

    std::string clipboard_text()
    {
        // The low word of the result is the text's handle. It is freed here after reading, so it
        // has to be the caller's own block and not the clipboard's.
        HGLOBAL text = LOWORD(get_clipboard_value(m_form, CF_TEXT));
        std::string result = stored_text(text);
        GlobalFree(text);
        return result;
    }

    // The object is changed as a local copy, so sub_kind and the palette take effect only once
    // set_object writes it back. Metafiles pass 0 as their palette.
    int add_picture(WORD type, HGLOBAL data, HGLOBAL palette)
    {
        int index = add(ObjectKind::PictureTextBox, data);
        FormObject object = object_at(m_record, index);
        object.sub_kind = type;
        object.auxiliary = palette;
        set_object(m_record, index, object);
        return index;
    }
};

// Two pixels of 4 bits fill one byte, and a DIB pads each row to a multiple of four bytes, hence
// three zeros after each.
const std::vector<BYTE> four_bit_rows = {0x23, 0, 0, 0, 0x01, 0, 0, 0};
const std::vector<std::vector<COLORREF>> expected_pixels = {{RGB(255, 0, 0), RGB(0, 255, 0)},
                                                            {RGB(0, 0, 255), RGB(255, 255, 255)}};

// The block holds the header, which in turn holds the metafile's handle, so the bits are reached
// through two handles.
HGLOBAL metafile_picture(const std::vector<BYTE>& bits)
{
    METAFILEPICT header{MM_ANISOTROPIC, 10, 20, metafile_from_block(bits)};
    return block_of(&header, sizeof header);
}

TEST_F(ClipboardValues, TextsGoOnTheClipboardWithTabsForTheSeparator)
{
    int edit = add(ObjectKind::EditBox, "Ada;London");
    EXPECT_EQ(copy_object_to_clipboard(m_form, edit), 1);
    EXPECT_EQ(clipboard_text(), "Ada\tLondon");
    int table = add(ObjectKind::Table, "Name\tCity\r\nAda\tLondon\r\n");
    EXPECT_EQ(copy_object_to_clipboard(m_form, table), 1);
    EXPECT_EQ(clipboard_text(), "Name\tCity\r\nAda\tLondon\r\n") << "a table's content as stored";
    // These kinds have no text to offer. The copy must give up before it empties the clipboard, so
    // the table's text is still there.
    for (ObjectKind kind : {ObjectKind::ScrollBar, ObjectKind::Group}) {
        EXPECT_EQ(copy_object_to_clipboard(m_form, add(kind, member_list({1}))), 0);
        EXPECT_EQ(clipboard_text(), "Name\tCity\r\nAda\tLondon\r\n") << "the clipboard keeps what it held";
    }
}

TEST_F(ClipboardValues, PicturesCopyAndPasteAsBitmapsAndMetafiles)
{
    // The bitmap comes in the low word and its palette in the high word.
    DWORD pair = bitmap_from_block(bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows));
    int bitmap_box = add_picture(PICTURE_BITMAP, LOWORD(pair), HIWORD(pair));
    // Starts as text, so the paste has to change the object's sub_kind along with its data.
    int target = add(ObjectKind::PictureTextBox, "old text");
    ASSERT_EQ(copy_object_to_clipboard(m_form, bitmap_box), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_PALETTE));
    EXPECT_EQ(paste_into_object(m_form, m_record, target), 1);
    FormObject pasted = object_at(m_record, target);
    EXPECT_EQ(pasted.sub_kind, PICTURE_BITMAP);
    ASSERT_NE(pasted.data, 0);
    EXPECT_NE(pasted.data, object_at(m_record, bitmap_box).data) << "pasted data is a copy";
    EXPECT_EQ(bitmap_pixels(pasted.data), expected_pixels);
    EXPECT_EQ(palette_entries(pasted.auxiliary).size(), 16u);

    std::vector<BYTE> bits = sample_metafile_bits();
    int metafile_box = add_picture(PICTURE_METAFILE, metafile_picture(bits), 0);
    ASSERT_EQ(copy_object_to_clipboard(m_form, metafile_box), 1);
    EXPECT_EQ(paste_into_object(m_form, m_record, target), 1);
    pasted = object_at(m_record, target);
    EXPECT_EQ(pasted.sub_kind, PICTURE_METAFILE);
    // The target held a bitmap with a palette until now; a metafile must not keep that palette.
    EXPECT_EQ(pasted.auxiliary, 0);
    LockedBlock<const METAFILEPICT> header(pasted.data);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->xExt, 10);
    EXPECT_EQ(metafile_bits(header->hMF), bits);
}

TEST_F(ClipboardValues, APictureBoxTakesTheMetafileFirstAndKeepsItsValueWhenNothingFits)
{
    int box = add(ObjectKind::PictureTextBox, "old text");
    // The text is put first and the metafile still wins, so the order on the clipboard does not
    // decide.
    put({{CF_TEXT, text_block("words")}, {CF_METAFILEPICT, metafile_picture(sample_metafile_bits())}});
    paste_into_object(m_form, m_record, box);
    EXPECT_EQ(object_at(m_record, box).sub_kind, PICTURE_METAFILE);

    put({{CF_TEXT, text_block("words")}});
    paste_into_object(m_form, m_record, box);
    EXPECT_EQ(object_at(m_record, box).sub_kind, 1);
    EXPECT_EQ(stored_text(object_at(m_record, box).data), "words");

    put({});
    EXPECT_EQ(paste_into_object(m_form, m_record, box), 0);
    EXPECT_EQ(object_at(m_record, box).sub_kind, 1);
    EXPECT_EQ(stored_text(object_at(m_record, box).data), "words");
}

TEST_F(ClipboardValues, AClipboardWithNothingUsableLeavesPicturesInPlace)
{
    DWORD pair = bitmap_from_block(bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows));
    int bitmap_box = add_picture(PICTURE_BITMAP, LOWORD(pair), HIWORD(pair));
    int metafile_box = add_picture(PICTURE_METAFILE, metafile_picture(sample_metafile_bits()), 0);
    std::vector<BYTE> dib = bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows);
    // A CF_DIB block starts at the info header, so the 14 bytes of the file header go.
    dib.erase(dib.begin(), dib.begin() + 14);
    dib.resize(dib.size() - 1);
    UINT private_format = RegisterClipboardFormat("Csv");
    const std::pair<const char*, std::vector<std::pair<UINT, HANDLE>>> clipboards[] = {
        {"empty", {}},
        {"only a DIB one byte short of its rows", {{CF_DIB, block_of(dib.data(), dib.size())}}},
        {"only a format no object takes", {{private_format, text_block("a,b")}}},
    };
    for (const auto& [name, entries] : clipboards) {
        SCOPED_TRACE(name);
        // Filled once for both boxes, because the table's handles belong to the clipboard after
        // this call. Pasting does not use the contents up.
        put(entries);
        for (int box : {bitmap_box, metafile_box}) {
            FormObject before = object_at(m_record, box);
            EXPECT_EQ(paste_into_object(m_form, m_record, box), 0);
            FormObject after = object_at(m_record, box);
            EXPECT_EQ(after.sub_kind, before.sub_kind);
            EXPECT_EQ(after.data, before.data);
            EXPECT_EQ(after.auxiliary, before.auxiliary);
        }
    }
    // Equal handles would not show that the objects behind them still exist, so their contents are
    // read too.
    EXPECT_EQ(bitmap_pixels(object_at(m_record, bitmap_box).data), expected_pixels) << "the bitmap is still alive";
    LockedBlock<const METAFILEPICT> header(object_at(m_record, metafile_box).data);
    ASSERT_TRUE(header);
    EXPECT_EQ(metafile_bits(header->hMF), sample_metafile_bits()) << "the metafile is still alive";
}

TEST_F(ClipboardValues, PastedDibsGetThePaletteOfTheirColours)
{
    // Two pixels of 3 bytes take 6, padded to 8 for each row.
    std::vector<BYTE> rows24 = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    // The palette size follows the colour depth: 4 bits give 2^4 = 16 entries, while 24-bit
    // images, which bring no colour table here, get 256.
    const std::pair<std::vector<BYTE>, size_t> cases[] = {
        {bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows), 16},
        {bmp_image(BmpHeader::Info, 2, 2, 24, {}, rows24), 256},
    };
    for (const auto& [image, palette_size] : cases) {
        int box = add(ObjectKind::PictureTextBox);
        put({{CF_DIB, block_of(image.data() + 14, image.size() - 14)}});
        EXPECT_EQ(paste_into_object(m_form, m_record, box), 1);
        FormObject pasted = object_at(m_record, box);
        EXPECT_EQ(pasted.sub_kind, PICTURE_BITMAP);
        ASSERT_NE(pasted.data, 0);
        EXPECT_EQ(bitmap_pixels(pasted.data), expected_pixels);
        EXPECT_EQ(palette_entries(pasted.auxiliary).size(), palette_size);
    }
}

TEST_F(ClipboardValues, DibsTooShortForTheirRowsGiveNoPicture)
{
    for (const ShortBitsCase& c : short_bits_cases()) {
        SCOPED_TRACE(c.name);
        put({{CF_DIB, block_of(c.image.data() + 14, c.image.size() - 14)}});
        // Asks for the bitmap directly, without an object, so the refusal is seen apart from the
        // pasting rules.
        EXPECT_EQ(get_clipboard_bitmap(m_form), 0u);
    }
}

TEST_F(ClipboardValues, TextPastesByKind)
{
    // Two objects of the same kind, with and without a control, show that the control decides
    // where an Edit Box's text is kept.
    int plain = add(ObjectKind::EditBox, "before");
    int shown = add(ObjectKind::EditBox, "before");
    HWND edit = attach(shown, "EDIT");
    int field = add(ObjectKind::DataField, "label");
    int scroll = add(ObjectKind::ScrollBar, member_list({1}));
    put({{CF_TEXT, text_block("pasted")}});

    EXPECT_EQ(paste_into_object(m_form, m_record, plain), 0) << "no control, no repaint";
    EXPECT_EQ(stored_text(object_at(m_record, plain).data), "pasted");
    EXPECT_EQ(paste_into_object(m_form, m_record, shown), 1);
    char text[32] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "pasted");
    EXPECT_EQ(object_at(m_record, shown).data, 0) << "the control holds the text";
    EXPECT_EQ(paste_into_object(m_form, m_record, field), 1);
    EXPECT_EQ(stored_text(object_at(m_record, field).data), "pasted") << "a Data Field's label";
    // Taken before the paste, so that the same handle afterwards proves the member list was not
    // replaced.
    HGLOBAL range = object_at(m_record, scroll).data;
    EXPECT_EQ(paste_into_object(m_form, m_record, scroll), 0);
    EXPECT_EQ(object_at(m_record, scroll).data, range);
}

TEST_F(ClipboardValues, PastedTextGoesWhereEachKindKeepsIt)
{
    enum class Shows { Nothing, Caption, Items, ComboItems };
    // The repainted column is the expected result of the paste. A Button gives 1 with its control
    // and 0 without, a Rectangle gives 1 with no control, and a Combo Box gives 0 although its
    // items change.
    const struct {
        ObjectKind kind;
        const char* window_class; // nullptr: no control
        DWORD style;
        int repainted;
        Shows shows;
    } cases[] = {
        {ObjectKind::Button, "BUTTON", 0, 1, Shows::Caption},
        {ObjectKind::CustomControl, "STATIC", 0, 1, Shows::Caption},
        {ObjectKind::ListBox, "LISTBOX", 0, 1, Shows::Items},
        {ObjectKind::OptionList, "LISTBOX", 0, 1, Shows::Items},
        {ObjectKind::ComboBox, "COMBOBOX", CBS_DROPDOWNLIST, 0, Shows::ComboItems},
        {ObjectKind::Button, nullptr, 0, 0, Shows::Nothing},
        {ObjectKind::ListBox, nullptr, 0, 0, Shows::Nothing},
        {ObjectKind::Panel, nullptr, 0, 0, Shows::Nothing},
        {ObjectKind::Rectangle, nullptr, 0, 1, Shows::Nothing},
    };
    // Lists split the text at the line break into two items; captions take it unsplit.
    const std::vector<std::string> pasted_items{"one", "two"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << (c.window_class ? " with control" : ""));
        int index = add(c.kind, "before");
        HWND control = c.window_class ? attach(index, c.window_class, c.style) : 0;
        // A new block each time, since put() empties the clipboard and the previous block goes
        // with it.
        put({{CF_TEXT, text_block("one\r\ntwo")}});
        EXPECT_EQ(paste_into_object(m_form, m_record, index), c.repainted);
        // Unlike the Edit Box with a control, whose data becomes 0, these kinds keep the text in
        // their data as well.
        EXPECT_EQ(data_text(index), "one\r\ntwo") << "the object keeps the text";
        switch (c.shows) {
        case Shows::Nothing: break;
        case Shows::Caption: EXPECT_EQ(window_text(control), "one\r\ntwo"); break;
        case Shows::Items: EXPECT_EQ(items(control), pasted_items); break;
        case Shows::ComboItems: EXPECT_EQ(items(control, true), pasted_items); break;
        }
    }
    // The clipboard still holds the last case's text, so the 0 means that these kinds refuse it,
    // not that there was nothing to paste.
    for (ObjectKind kind : {ObjectKind::Group, ObjectKind::MenuItem, ObjectKind::ExtendedTable}) {
        SCOPED_TRACE(static_cast<int>(kind));
        int index = add(kind, "before");
        EXPECT_EQ(paste_into_object(m_form, m_record, index), 0);
        EXPECT_EQ(data_text(index), "before");
    }
}

} // namespace
