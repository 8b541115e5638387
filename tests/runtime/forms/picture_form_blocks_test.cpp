/*
 * Checks that pictures held by form objects survive being written to a form file and read back,
 * and that a metafile block holding no metafile loads as an empty picture. form_with_pictures
 * makes the record; the round-trip test writes it, reads the bytes into a second record, compares
 * pixels and metafile bits, then writes both records again and expects identical bytes.
 */
#include "runtime/forms/form_fixture.h"
#include "picture_fixture.h"

#include "forms/forms.h"

namespace {

using PictureFormFile = FormFileTest;

// A form with a bitmap Picture/Text Box and a metafile Button.
HGLOBAL form_with_pictures(const std::vector<BYTE>& metafile)
{
    HGLOBAL record = new_form_record();
    int box = add_object(&record, ObjectKind::PictureTextBox);
    FormObject object = object_at(record, box);
    object.sub_kind = PICTURE_BITMAP;
    // BMP rows are stored bottom up and padded to 4 bytes. The first row, 0x23, is therefore the
    // lower one (colours 2 and 3, blue and white), and 0x01 is the upper one (red and green), as
    // the round-trip test expects.
    DWORD pair = bitmap_from_block(bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, {0x23, 0, 0, 0, 0x01, 0, 0, 0}));
    object.data = LOWORD(pair);
    object.auxiliary = HIWORD(pair);
    set_object(record, box, object);

    int button = add_object(&record, ObjectKind::Button);
    object = object_at(record, button);
    object.sub_kind = PICTURE_METAFILE;
    METAFILEPICT header{MM_ANISOTROPIC, 300, 200, metafile_from_block(metafile)};
    object.data = block_of(&header, sizeof header);
    set_object(record, button, object);
    return record;
}

TEST_F(PictureFormFile, PicturesRoundTripThroughAFormFile)
{
    std::vector<BYTE> metafile = sample_metafile_bits();
    HGLOBAL record = form_with_pictures(metafile);
    std::vector<BYTE> image = write(record);
    HGLOBAL copy = read(image);
    ASSERT_NE(copy, 0);

    FormObject box = object_at(copy, 0);
    ASSERT_NE(box.data, 0);
    EXPECT_EQ(bitmap_pixels(box.data),
              (std::vector<std::vector<COLORREF>>{{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}}));
    EXPECT_NE(box.auxiliary, 0) << "the palette comes back beside the bitmap";

    FormObject button = object_at(copy, 1);
    METAFILEPICT header{};
    ASSERT_EQ(GlobalSize(button.data), sizeof header);
    std::memcpy(&header, GlobalLock(button.data), sizeof header);
    GlobalUnlock(button.data);
    EXPECT_EQ(header.mm, MM_ANISOTROPIC);
    EXPECT_EQ(header.xExt, 300);
    EXPECT_EQ(header.yExt, 200);
    EXPECT_EQ(metafile_bits(header.hMF), metafile);

    EXPECT_EQ(write(copy), image) << "a form read back writes the same file";
    EXPECT_EQ(write(record), image) << "writing keeps the metafile usable";
    free_form_record(copy);
    free_form_record(record);
}

TEST_F(PictureFormFile, AMetafileBlockWithoutAMetafileLoadsAsAnEmptyPicture)
{
    for (size_t size : {4, 40}) {
        // Both handles start at 1, so the zeros checked below must have been stored by the call.
        HGLOBAL data = 1, palette = 1;
        std::string error;
        EXPECT_TRUE(read_picture_block(std::vector<BYTE>(size, 1), PICTURE_METAFILE, &data, &palette, &error))
            << error;
        EXPECT_EQ(data, 0) << size;
        EXPECT_EQ(palette, 0) << size;
    }
}

} // namespace
