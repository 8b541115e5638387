// The value commands of actions: DISPLAY, CLEAR, LOAD, SAVE, FILELIST and
// DIRLIST on a target object or on the whole form.
#include "action_fixture.h"

#include "display/display_control.h"
#include "shell/object_values.h"
#include "support/temp_dir.h"
#include "win/gdi.h"
#include "win/kernel_files.h"
#include "win/metafile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// These tests put values into objects through commands and read them back as text, as object data
// or as files in a temporary directory. An empty target means the whole form, whose values are
// then one text with a tab between the objects, in form order. A target that is not found changes
// nothing. Commands get their paths from dos_file(), while the test reaches the same files through
// file(). The directory belongs to the single test, so files never carry over.
class ActionValues : public ActionTest {
protected:
    std::string value(int index)
    {
        HGLOBAL text = get_object_value_text(m_record, index, 0);
        // No handle at all is reported as "(none)", so that it differs from an empty text.
        if (!text)
            return "(none)";
        std::string result;
        {
            LockedBlock<char> chars(text);
            result = chars.get();
        }
        // The text is the caller's to free, which can happen only after the lock in the inner
        // scope has ended.
        GlobalFree(text);
        return result;
    }
    static std::string file_bytes(const std::string& path)
    {
        // Binary mode keeps null bytes and line ends as they are, since the tests compare exact
        // contents.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    testing_support::TempDir dir;
};

TEST_F(ActionValues, DisplayAndClearOnATargetOrTheWholeForm)
{
    int first = add_plain(ObjectKind::EditBox, "First");
    int second = add_plain(ObjectKind::EditBox, "Second");

    execute(code_of(ActionCode::Display), "second", "one value");
    EXPECT_EQ(value(second), "one value");
    // The tab splits the text, the first part going to First and the second to Second.
    execute(code_of(ActionCode::Display), "", "a\tb");
    EXPECT_EQ(value(first), "a");
    EXPECT_EQ(value(second), "b");
    // An unknown name must not be treated like an empty target, or "lost" would land in the first
    // object.
    execute(code_of(ActionCode::Display), "Nobody", "lost");
    EXPECT_EQ(value(first), "a");

    execute(code_of(ActionCode::Clear), NameOrId::object_id(object(first).id));
    EXPECT_EQ(object(first).data, 0);
    EXPECT_EQ(value(second), "b");
    // First is filled again, so that clearing the whole form has something to remove.
    execute(code_of(ActionCode::Display), "First", "a");
    execute(code_of(ActionCode::Clear), "");
    EXPECT_EQ(value(first), "");
}

TEST_F(ActionValues, LoadAddsTxtAndSaveWritesTheValue)
{
    int first = add_plain(ObjectKind::EditBox, "First");
    int second = add_plain(ObjectKind::EditBox, "Second");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before a command reads it.
    std::ofstream(dir.file("NOTES.TXT")) << "from the file";
    std::ofstream(dir.file("LINE.TXT")) << "x\ty";

    // NOTES has no extension, so .TXT is added. LINE.TXT below is used as it stands.
    execute(code_of(ActionCode::Load), "First", dir.dos_file("NOTES").c_str());
    EXPECT_EQ(value(first), "from the file");
    execute(code_of(ActionCode::Load), "", dir.dos_file("LINE.TXT").c_str());
    EXPECT_EQ(value(first), "x");
    EXPECT_EQ(value(second), "y");
    execute(code_of(ActionCode::Load), "First", dir.dos_file("MISSING").c_str());
    EXPECT_EQ(value(first), "x") << "a missing file loads nothing";

    execute(code_of(ActionCode::Save), "Second", dir.dos_file("OUT").c_str());
    // Saving a single text writes its closing null as well, so the file holds two bytes. The
    // length is given because the null would otherwise end the expected string early. Saving the
    // whole form below writes no null: three bytes for "x", tab and "y".
    EXPECT_EQ(file_bytes(dir.file("OUT.TXT")), std::string("y\0", 2));
    execute(code_of(ActionCode::Save), "", dir.dos_file("ALL.TXT").c_str());
    EXPECT_EQ(file_bytes(dir.file("ALL.TXT")), "x\ty");
    execute(code_of(ActionCode::Save), "", "");
    execute(code_of(ActionCode::Save), "Nobody", dir.dos_file("NONE").c_str());
    EXPECT_FALSE(std::ifstream(dir.file("NONE.TXT"))) << "no target, no file";

    // Creating the stream is enough to make a file of no bytes. Loading it empties the object,
    // whereas the missing file above left the value alone.
    std::ofstream(dir.file("EMPTY.TXT")).flush();
    execute(code_of(ActionCode::Load), "First", dir.dos_file("EMPTY").c_str());
    EXPECT_EQ(value(first), "") << "an empty file empties the object";
}

TEST_F(ActionValues, SaveChoosesThePictureExtension)
{
    // The picture kind decides the extension, but only for kinds of object that can hold a
    // picture: the edit box with a bitmap sub kind still saves as text. The 0x1000 bit of the
    // button must not hide the metafile kind beside it.
    const struct {
        ObjectKind kind;
        WORD sub_kind;
        const char* file;
    } cases[] = {
        {ObjectKind::PictureTextBox, PICTURE_BITMAP, "PIC.BMP"},
        {ObjectKind::Button, 0x1000 | PICTURE_METAFILE, "PIC.WMF"},
        {ObjectKind::PictureTextBox, 1, "PIC.TXT"},
        {ObjectKind::EditBox, PICTURE_BITMAP, "PIC.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int index = add_plain(c.kind, "Pic");
        FormObject o = object(index);
        o.sub_kind = c.sub_kind;
        set_object(m_record, index, o);
        // Every row adds another object called Pic, and a search by name would always find the
        // first, so the object is addressed by its id.
        execute(code_of(ActionCode::Save), NameOrId::object_id(o.id), dir.dos_file("PIC").c_str());
        EXPECT_TRUE(std::ifstream(dir.file(c.file)));
        // The last two rows expect the same file, so one left behind would let the final row pass
        // without saving anything.
        std::remove(dir.file(c.file).c_str());
    }
}

TEST_F(ActionValues, FileAndDirectoryLists)
{
    int list = add_plain(ObjectKind::ListBox, "Files");
    int item = add_plain(ObjectKind::MenuItem, "Item");
    std::ofstream(dir.file("A.DAT")) << "a";
    std::ofstream(dir.file("B.DAT")) << "b";
    execute(code_of(ActionCode::FileList), "Files", dir.dos_file("*.DAT").c_str());
    // The names are joined by a line break, with none after the last.
    EXPECT_EQ(value(list), "A.DAT\r\nB.DAT");
    execute(code_of(ActionCode::DirList), "Files", dir.dos_file("*.*").c_str());
    EXPECT_NE(value(list).find("[..]"), std::string::npos);
    // The data of the menu item stays 0, although the same pattern filled the list box.
    execute(code_of(ActionCode::FileList), "Item", dir.dos_file("*.DAT").c_str());
    EXPECT_EQ(object(item).data, 0) << "menu items get no list";
}

} // namespace

namespace {

TEST_F(ActionValues, PlainNamesAreCheckedWithoutADialog)
{
    std::ofstream(dir.file("HERE.TXT")) << "x";
    char name[ACTION_TEXT_SIZE];
    // The name is copied into a buffer first, because the prompt can write a chosen file name back
    // into it.
    auto prompt = [&](int mode, const std::string& given) {
        std::strcpy(name, given.c_str());
        return prompt_file_name(m_form, mode, name);
    };
    // The file is HERE.TXT, so a load finds names without regard to case.
    EXPECT_EQ(prompt(PROMPT_LOAD, dir.dos_file("here.txt")), 1);
    EXPECT_EQ(prompt(PROMPT_LOAD, dir.dos_file("GONE.TXT")), 0);
    // Opening accepts any name unchecked, while loading and executing need the file to exist. For
    // executing, a positive result means found.
    EXPECT_EQ(prompt(PROMPT_OPEN, "anything at all"), 1);
    EXPECT_GT(prompt(PROMPT_EXECUTE, dir.dos_file("HERE.TXT")), 0);
    EXPECT_LE(prompt(PROMPT_EXECUTE, dir.dos_file("GONE.TXT")), 0);
    EXPECT_EQ(prompt(PROMPT_SAVE_AS, dir.dos_file("NEW.TXT")), 1);
    EXPECT_FALSE(std::ifstream(dir.file("NEW.TXT"))) << "the save makes the file, not the prompt";
    EXPECT_EQ(prompt(PROMPT_SAVE_AS, "C:\\NEW.TXT"), 1) << "a file of the root";
    // A directory that does not exist gives -1 for a save, which differs from the 0 of a cancelled
    // dialog.
    EXPECT_EQ(prompt(PROMPT_SAVE_AS, dir.dos_file("NO\\SUCH\\DIR.TXT")), -1);

    // A pattern opens the dialog; Escape cancels it.
    platform::inject_key(VK_ESCAPE, true);
    // Both key events have to be queued before the call, because the dialog runs inside
    // prompt_file_name and the test gets no chance to act until it closes.
    platform::inject_key(VK_ESCAPE, false);
    EXPECT_EQ(prompt(PROMPT_LOAD, dir.dos_file("*.TXT")), 0);
    EXPECT_EQ(std::string(name), dir.dos_file("*.TXT")) << "the name stays when nothing was chosen";
}

TEST_F(ActionValues, ObjectFilesLoadByKindAndEnding)
{
    std::ofstream(dir.file("NOTE.TXT")) << "note";
    std::ofstream(dir.file("PIC.BMP")) << "not read for an Edit Box";
    WORD data_kind = 0;
    // The name gets .TXT although the object is a picture text box, and the text comes back with
    // data kind 1. The handle is in the low word of the result and belongs to the caller.
    DWORD loaded = load_object_file(m_form, dir.dos_file("NOTE").c_str(), kind_code(ObjectKind::PictureTextBox),
                                    &data_kind);
    ASSERT_NE(LOWORD(loaded), 0);
    EXPECT_EQ(data_kind, 1);
    {
        LockedBlock<char> text(LOWORD(loaded));
        EXPECT_STREQ(text.get(), "note");
    }
    GlobalFree(LOWORD(loaded));
    // The file exists, so the 0 comes from the pairing: an edit box does not take a .BMP file.
    EXPECT_EQ(load_object_file(m_form, dir.dos_file("PIC.BMP").c_str(), kind_code(ObjectKind::EditBox), &data_kind),
              0u);
    EXPECT_EQ(load_object_file(m_form, "", kind_code(ObjectKind::EditBox), &data_kind), 0u);
}

TEST_F(ActionValues, SavedPicturesLoadBack)
{
    testing_support::TempDir pictures;
    int source = add_plain(ObjectKind::PictureTextBox, "Source");
    int target = add_plain(ObjectKind::PictureTextBox, "Target");
    HDC recorder = CreateMetaFile(nullptr);
    Rectangle(recorder, 1, 2, 30, 40);
    // The data of a metafile object is a block with this structure, which in turn holds the
    // metafile handle. A bitmap object holds its bitmap handle directly.
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, CloseMetaFile(recorder)};
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // A white ground with one coloured pixel off the centre makes a flipped or shifted picture
    // show up in the checks below.
    PatBlt(dc, 0, 0, 3, 2, WHITENESS);
    SetPixel(dc, 1, 0, RGB(200, 10, 30));
    // A bitmap can be selected into only one device context at a time, so it has to be released
    // before the save uses it.
    SelectObject(dc, previous);
    const struct {
        WORD sub_kind;
        HGLOBAL data;
    } cases[] = {{PICTURE_BITMAP, bitmap}, {PICTURE_METAFILE, block_of(&picture, sizeof picture)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sub_kind);
        FormObject o = object(source);
        o.sub_kind = c.sub_kind;
        o.data = c.data;
        set_object(m_record, source, o);
        std::string name = pictures.dos_file("PIC");
        execute(code_of(ActionCode::Save), "Source", name.c_str());
        // Save adds the extension by the kind of picture, but Load needs it given, since a bare
        // name would get .TXT.
        execute(code_of(ActionCode::Load), "Target", (name + (c.sub_kind == PICTURE_BITMAP ? ".BMP" : ".WMF")).c_str());
        FormObject loaded = object(target);
        EXPECT_EQ(picture_kind(loaded.sub_kind), c.sub_kind);
        ASSERT_NE(loaded.data, 0);
        if (c.sub_kind == PICTURE_BITMAP) {
            previous = SelectObject(dc, loaded.data);
            EXPECT_EQ(GetPixel(dc, 1, 0), RGB(200, 10, 30));
            EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
            // The loaded bitmap is released here, so that the next round can replace the target's
            // picture and the context can be deleted.
            SelectObject(dc, previous);
        }
    }
    DeleteDC(dc);
}

TEST_F(ActionValues, APictureFileThatCannotBeReadEmptiesThePicture)
{
    int target = add_plain(ObjectKind::PictureTextBox, "Target");
    // This file starts like a bitmap but has no valid header after that, so the load fails while
    // reading and not on the first two letters.
    std::ofstream(dir.file("BAD.BMP")) << "BM but no bitmap follows";
    std::ofstream(dir.file("BAD.WMF")) << "no metafile";
    for (const char* file : {"BAD.BMP", "BAD.WMF"}) {
        SCOPED_TRACE(file);
        FormObject o = object(target);
        // Each round starts with a real bitmap in the object, so a data value of 0 afterwards can
        // come only from the failed load. A missing text file, in contrast, leaves the old value
        // in place.
        o.sub_kind = PICTURE_BITMAP;
        o.data = CreateBitmap(2, 2, 1, 32, nullptr);
        set_object(m_record, target, o);
        execute(code_of(ActionCode::Load), "Target", dir.dos_file(file).c_str());
        EXPECT_EQ(object(target).data, 0) << "the picture before must not stand for the file's";
        EXPECT_EQ(picture_kind(object(target).sub_kind), 0);
    }
}

TEST_F(ActionValues, ASavedMetafileIsAcceptedByAnIndependentReader)
{
    int source = add_plain(ObjectKind::PictureTextBox, "Source");
    HDC recorder = CreateMetaFile(nullptr);
    // The extent is recorded in the metafile itself, because the structure below gives none. All
    // the shapes lie within 400 by 300.
    SetWindowExt(recorder, 400, 300);
    Rectangle(recorder, 10, 20, 300, 200);
    Ellipse(recorder, 50, 60, 250, 180);
    TextOut(recorder, 20, 250, "Saved", 5);
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, CloseMetaFile(recorder)};
    FormObject o = object(source);
    o.sub_kind = PICTURE_METAFILE;
    o.data = block_of(&picture, sizeof picture);
    set_object(m_record, source, o);
    execute(code_of(ActionCode::Save), "Source", dir.dos_file("SHAPES").c_str());
    // The test needs wmf2svg on the search path, as a command that cannot be started also gives a
    // result other than 0. The paths are quoted for the shell.
    std::string command = "wmf2svg -o '" + dir.file("shapes.svg") + "' '" + dir.file("SHAPES.WMF") + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // A good exit status alone could come with an empty file, so the output is searched for its
    // root element too.
    EXPECT_NE(file_bytes(dir.file("shapes.svg")).find("<svg"), std::string::npos);
}

} // namespace
