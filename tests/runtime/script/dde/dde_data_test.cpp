// The data a server sends: formats counted as text or pictures, damaged
// blocks, acknowledgements asked for, and who frees what. The pictures and
// the refused poke are served by a partner inside the test, whose handles
// the test can see; everything else by the test servers.
#include "dde_fixture.h"
#include "inside_partner.h"

#include "forms/forms.h"
#include "shell/action_commands.h"
#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/metafile.h"

#include <algorithm>
#include <cstring>

namespace {

std::string text_of(HGLOBAL block)
{
    std::string text = block ? text_of_handle(block) : "";
    if (block)
        GlobalFree(block);
    return text;
}

// A text value of the expected text (freed), or no value for nullptr.
void expect_text_value(HGLOBAL value, const char* expected)
{
    if (expected)
        EXPECT_EQ(text_of(value), expected);
    else
        EXPECT_EQ(value, 0);
}

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A small recorded metafile, in a block of this program's own or in a
// shareable one, as a partner hands it over.
HMETAFILE recorded_metafile(bool is_shareable)
{
    HDC recorder = CreateMetaFile(nullptr);
    Rectangle(recorder, 0, 0, 10, 10);
    HMETAFILE metafile = CloseMetaFile(recorder);
    if (!is_shareable)
        return metafile;
    DWORD size = GlobalSize(metafile);
    HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    std::memcpy(GlobalLock(shared), GlobalLock(metafile), size);
    GlobalUnlock(shared);
    GlobalUnlock(metafile);
    DeleteMetaFile(metafile);
    return SetMetaFileBits(shared);
}

HGLOBAL picture_block(HMETAFILE metafile = recorded_metafile(true))
{
    HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    METAFILEPICT value{MM_ANISOTROPIC, 100, 100, metafile};
    std::memcpy(GlobalLock(picture), &value, sizeof value);
    GlobalUnlock(picture);
    return picture;
}

HMETAFILE metafile_of(HGLOBAL picture)
{
    METAFILEPICT value{};
    if (GlobalSize(picture) >= sizeof value) {
        std::memcpy(&value, GlobalLock(picture), sizeof value);
        GlobalUnlock(picture);
    }
    return value.hMF;
}

} // namespace

TEST_F(DdeTest, CsvAndRichTextCountAsTextAndABitmapForTextGivesNothing)
{
    const struct {
        const char* label;   // the format the server names its data with
        const char* program;
        const char* topic;   // "" for the sheet
        const char* item;
        UINT wanted;         // 0: "Csv"
        const char* expected; // nullptr: no value
    } cases[] = {
        {"Csv", "excel", "", "R1C1:R1C2", CF_TEXT, "north\t10\r\n"},
        {"Csv", "excel", "", "R1C1:R1C2", 0, "north,10\r\n"},
        {"", "excel", "", "R1C1:R1C2", 0, "north,10\r\n"},
        {"", "excel", "", "R1C1:R1C2", CF_TEXT, "north\t10\r\n"},
        {"Rich Text Format", "winword", "letter.doc", "\\Doc", CF_TEXT, "Dear all"},
        {"Printer_Bitmap", "excel", "", "R1C1", CF_TEXT, nullptr},
        {"", "excel", "", "R1C1", CF_BITMAP, nullptr},
    };
    std::ofstream(dir.file("letter.doc")) << "Dear all";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " for " + std::to_string(c.wanted));
        servers.clear();
        std::vector<std::string> options;
        if (c.label[0])
            options.push_back(std::string("/format:") + c.label);
        start(c.program, options);
        HWND conversation = 0;
        if (c.topic[0]) {
            HWND system = initiate("Winword", "System");
            std::string path = dir.dos_file(c.topic);
            EXPECT_EQ(dde_execute(system, ("[FileOpen \"" + path + "\"]").c_str()), 1);
            dde_terminate_and_destroy(system);
            conversation = initiate("Winword", path);
        } else {
            conversation = open_sheet();
        }
        ASSERT_NE(conversation, 0);
        UINT wanted = c.wanted ? c.wanted : dde_formats().csv;
        expect_text_value(dde_request_data(conversation, c.item, wanted), c.expected);
        dde_terminate_and_destroy(conversation);
    }
}

TEST_F(DdeTest, DamagedBlocksGiveNoDataAndATextWithoutNulEndsAtTheBlock)
{
    const struct {
        const char* damage;
        const char* expected;  // nullptr: nothing
    } cases[] = {
        {"nonul", "north\t10\r\n"},
        {"short", nullptr},
        {"handle", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        servers.clear();
        start("excel", {std::string("/damage:") + c.damage});
        HWND sheet = open_sheet();
        ASSERT_NE(sheet, 0);
        char text[64] = "stale";
        EXPECT_EQ(dde_request_text(sheet, "R1C1:R1C2", text, sizeof text), c.expected ? 1 : 0);
        EXPECT_STREQ(text, c.expected ? c.expected : "");
        expect_text_value(dde_request_data(sheet, "R1C1:R1C2", CF_TEXT), c.expected);
        dde_terminate_and_destroy(sheet);
    }
}

TEST_F(DdeTest, DataThatAsksForAnAcknowledgementGetsAPositiveOne)
{
    start("excel", {"/ackdata"});
    HWND sheet = open_sheet();
    char text[32] = "";
    EXPECT_EQ(dde_request_text(sheet, "R1C1", text, sizeof text), 1);
    EXPECT_EQ(text_of(dde_request_data(sheet, "R1C2", CF_TEXT)), "10\r\n");
    EXPECT_TRUE(pump_until([&] {
        return has_line(record(), "ACK " + sheet_path + " R1C1 positive") &&
               has_line(record(), "ACK " + sheet_path + " R1C2 positive");
    }));
}

TEST_F(DdeTest, AChartComesAsAPictureOfItsOwnUnderEitherPictureFormat)
{
    std::ofstream(dir.file("bars.xlc")) << "a\t3\r\nb\t6\r\n";
    std::string path = dir.dos_file("bars.xlc");
    for (const char* label : {"", "Printer_Picture"}) {
        SCOPED_TRACE(label);
        servers.clear();
        start("excel", label[0] ? std::vector<std::string>{std::string("/format:") + label} : std::vector<std::string>{});
        HWND system = initiate("Excel", "System");
        ASSERT_EQ(dde_execute(system, ("[OPEN(\"" + path + "\",0)]").c_str()), 1);
        HWND chart = initiate("Excel", path);
        HGLOBAL picture = dde_request_data(chart, "R1C1:R2C2", CF_METAFILEPICT);
        ASSERT_EQ(GlobalSize(picture), sizeof(METAFILEPICT));
        HMETAFILE metafile = metafile_of(picture);
        auto* header = static_cast<const METAHEADER*>(GlobalLock(metafile));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(int(header->mtHeaderSize), 9);
        GlobalUnlock(metafile);
        free_data_handle(picture, 0, VALUE_METAFILE);
        dde_terminate_and_destroy(chart);
        dde_terminate_and_destroy(system);
    }
}

TEST_F(DdeTest, PicturesAreCopiedAndTheServersFreedWhenTheReleaseBitSaysSo)
{
    ASSERT_NE(open_inside_partner(), 0);
    HWND conversation = initiate("Inside", "System");
    ASSERT_NE(conversation, 0);
    for (bool is_released : {true, false}) {
        SCOPED_TRACE(is_released ? "released" : "kept");
        WORD flags = DDE_FRESPONSE | (is_released ? DDE_FRELEASE : 0);

        HBITMAP bitmap = red_bitmap();
        s_inside.reply = data_with_handle(flags, dde_formats().printer_bitmap, bitmap);
        HGLOBAL reply = s_inside.reply;
        HBITMAP copy = dde_request_data(conversation, "Picture", CF_BITMAP);
        ASSERT_NE(copy, 0);
        EXPECT_NE(copy, bitmap);
        EXPECT_EQ(pixel_of(copy, 3, 2), RGB(255, 0, 0));
        BITMAP info{};
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info) != 0, !is_released) << "the server's bitmap";
        EXPECT_EQ(GlobalSize(reply) != 0, !is_released) << "the data block";
        DeleteObject(copy);
        if (!is_released) {
            DeleteObject(bitmap);
            GlobalFree(reply);
        }

        HGLOBAL picture = picture_block();
        HMETAFILE metafile = metafile_of(picture);
        s_inside.reply = data_with_handle(flags, CF_METAFILEPICT, picture);
        reply = s_inside.reply;
        HGLOBAL copied = dde_request_data(conversation, "Picture", CF_METAFILEPICT);
        ASSERT_EQ(GlobalSize(copied), sizeof(METAFILEPICT));
        EXPECT_NE(metafile_of(copied), metafile) << "the copy has a metafile of its own";
        EXPECT_EQ(GlobalSize(picture) != 0, !is_released) << "the server's picture block";
        EXPECT_EQ(GlobalSize(metafile) != 0, !is_released) << "the server's metafile";
        free_data_handle(copied, 0, VALUE_METAFILE);
        if (!is_released) {
            free_data_handle(picture, 0, VALUE_METAFILE);
            GlobalFree(reply);
        }
    }
}

// A partner hands over only shareable blocks: a handle that names a block of
// this program's own memory (a damaged partner's number, or one it guessed)
// is neither read nor freed, even with the release bit set.
TEST_F(DdeTest, AHandleThatNamesNoShareableBlockIsNeitherReadNorFreed)
{
    ASSERT_NE(open_inside_partner(), 0);
    HWND conversation = initiate("Inside", "System");
    ASSERT_NE(conversation, 0);
    const char secret[] = "secret";
    DWORD size = DDE_BLOCK_HEADER_SIZE + sizeof secret;
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(own));
    DDEADVISE head{DDE_FRESPONSE | DDE_FRELEASE, CF_TEXT};
    std::memcpy(bytes, &head, sizeof head);
    std::memcpy(bytes + DDE_BLOCK_HEADER_SIZE, secret, sizeof secret);
    GlobalUnlock(own);
    s_inside.reply = own;
    char text[32] = "";
    EXPECT_EQ(dde_request_text(conversation, "R1C1", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GlobalSize(own), size) << "the block is still this program's";

    HGLOBAL own_picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    s_inside.reply = data_with_handle(DDE_FRESPONSE | DDE_FRELEASE, CF_METAFILEPICT, own_picture);
    EXPECT_EQ(dde_request_data(conversation, "Picture", CF_METAFILEPICT), 0);
    EXPECT_EQ(GlobalSize(own_picture), sizeof(METAFILEPICT)) << "the picture block is still this program's";
    GlobalFree(own_picture);
    GlobalFree(own);
}

// Any program may free any shareable block: one that another program's
// partner names without having allocated it (here one of this program's,
// laid out as data with the release bit) is neither read nor freed.
TEST_F(DdeTest, AShareableBlockThatIsNotThePartnersIsNeitherReadNorFreed)
{
    HGLOBAL own = text_data_block("secret");
    DWORD size = GlobalSize(own);
    start("excel", {"/block:" + std::to_string(own)});
    HWND sheet = open_sheet();
    ASSERT_NE(sheet, 0);
    char text[32] = "x";
    EXPECT_EQ(dde_request_text(sheet, "R1C1", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(dde_request_data(sheet, "R1C1", CF_TEXT), 0);
    ASSERT_NE(dde_link_object(DDE_LINK_HOT, form, first_cell, "Excel", sheet_path.c_str(), "R1C1", CF_TEXT), 0);
    pump(300);
    EXPECT_EQ(value_of("Cell"), "") << "nor does a hot link take it";
    EXPECT_EQ(GlobalSize(own), size) << "the block is still this program's";
    GlobalFree(own);
}

// GDI objects are each program's own, and a metafile travels in shareable
// memory: the bitmap number that another program sends, or a metafile it
// names outside shareable memory, names this program's objects. They give
// no value and are not deleted, whatever the release bit says.
TEST_F(DdeTest, AnotherProgramsHandlesNamingThisProgramsObjectsAreNeitherTakenNorDeleted)
{
    HBITMAP bitmap = red_bitmap();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HMETAFILE metafile = recorded_metafile(false);
    const struct {
        const char* label;  // the format the server names its data with
        UINT wanted;
        HANDLE named;
    } cases[] = {
        {"", CF_BITMAP, bitmap},
        {"Printer_Bitmap", CF_BITMAP, pen},
        {"", CF_METAFILEPICT, metafile},
        {"Printer_Picture", CF_METAFILEPICT, metafile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " naming " + std::to_string(c.named));
        servers.clear();
        std::vector<std::string> options{"/value:" + std::to_string(c.named)};
        if (c.label[0])
            options.push_back(std::string("/format:") + c.label);
        start("excel", options);
        HWND sheet = open_sheet();
        ASSERT_NE(sheet, 0);
        HGLOBAL value = dde_request_data(sheet, "R1C1", c.wanted);
        EXPECT_EQ(value, 0);
        if (value)
            free_data_handle(value, 0, value_type_of_format(c.wanted));
        dde_terminate_and_destroy(sheet);
        EXPECT_EQ(GetObject(bitmap, 0, nullptr), int(sizeof(BITMAP))) << "this program's bitmap";
        EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN))) << "this program's pen";
        EXPECT_EQ(GetMetaFileBits(metafile), metafile) << "this program's metafile";
    }
    DeleteObject(bitmap);
    DeleteObject(pen);
    DeleteMetaFile(metafile);
}

// A partner inside this program shares its GDI objects, but hands over only
// a bitmap as a bitmap, and a picture's metafile only in shareable memory.
TEST_F(DdeTest, APartnerOfThisProgramHandsOverNoOtherObjectForABitmapNorAPrivateMetafile)
{
    ASSERT_NE(open_inside_partner(), 0);
    HWND conversation = initiate("Inside", "System");
    ASSERT_NE(conversation, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    s_inside.reply = data_with_handle(DDE_FRESPONSE | DDE_FRELEASE, CF_BITMAP, pen);
    EXPECT_EQ(dde_request_data(conversation, "Picture", CF_BITMAP), 0);
    EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN))) << "the pen is still there";
    DeleteObject(pen);

    HMETAFILE metafile = recorded_metafile(false);
    HGLOBAL picture = picture_block(metafile);
    s_inside.reply = data_with_handle(DDE_FRESPONSE | DDE_FRELEASE, CF_METAFILEPICT, picture);
    EXPECT_EQ(dde_request_data(conversation, "Picture", CF_METAFILEPICT), 0);
    EXPECT_EQ(GetMetaFileBits(metafile), metafile) << "the metafile is still there";
    EXPECT_EQ(GlobalSize(picture), 0u) << "the picture block, handed over, is freed";
    DeleteMetaFile(metafile);
}

TEST_F(DdeTest, APokeTheServerRefusesIsFreedByTheClient)
{
    ASSERT_NE(open_inside_partner(), 0);
    HWND conversation = initiate("Inside", "System");
    ASSERT_NE(conversation, 0);
    EXPECT_EQ(dde_poke_text(conversation, "R1C1", "refused"), 0);
    ASSERT_NE(s_inside.poked, 0);
    EXPECT_EQ(GlobalSize(s_inside.poked), 0u);
    EXPECT_TRUE(platform::shown_message_boxes().empty());
}

// A spreadsheet puts TAB between its cells, so a cell that holds the data
// separator stays one cell of the Table it is requested into.
TEST_F(DdeTest, ASpreadsheetCellHoldingTheDataSeparatorStaysOneCellOfATable)
{
    std::ofstream(dir.file("sales.xls")) << "north;east\t10\r\nsouth\t20\r\n";
    start("excel");
    open_document_at_server();
    office_request_command(form, "Grid", ("Excel|" + sheet_path + "!R1C1:R2C2").c_str(), TRUE);
    auto cell = [&](int row, int column) {
        char text[64] = "";
        get_table_cell_text(form, table, MAKELONG(row, column), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(cell(1, 1), "north;east");
    EXPECT_EQ(cell(1, 2), "10");
    EXPECT_EQ(cell(2, 1), "south");
    EXPECT_EQ(cell(2, 2), "20");
}
