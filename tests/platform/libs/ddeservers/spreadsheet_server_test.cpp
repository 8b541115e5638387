// The spreadsheet server ("Excel"): initiates, the open commands, the
// items of a sheet in each format, pokes and advises.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "dde_client.h"
#include "win/atoms.h"
#include "server_process.h"
#include "support/temp_dir.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"
#include "win/profile.h"

using dde_testing::DdeClient;
using dde_testing::ServerProcess;
using testing_support::TempDir;

namespace {

// Each test gets a fresh fixture: its own directory, server process, client and System
// conversation. A failed assertion in SetUp keeps the test body from running.
class SpreadsheetServer : public testing::Test {
protected:
    void SetUp() override
    {
        // The second row is separated by a comma and the others by TABs; both kinds have to come
        // out as cells of the same two columns.
        std::ofstream(m_dir.file("sales.xls")) << "Item\tCount\r\nPens,12\r\nInk\t3.5\r\n";
        ASSERT_TRUE(m_server.is_ready());
        m_system = only(m_client.initiate("Excel", "System"));
        ASSERT_NE(m_system, 0);
    }

    static HWND only(const std::vector<HWND>& answers) { return answers.size() == 1 ? answers[0] : 0; }

    // Opens the sheet and starts a conversation on it.
    HWND open_sheet()
    {
        std::string path = m_dir.dos_file("sales.xls");
        return m_client.open_document(m_system, "[OPEN(\"" + path + "\",0)]", "Excel", path);
    }

    std::string request(HWND sheet, const char* item, UINT format)
    {
        // A function with a return value cannot use ASSERT_TRUE, so a failed request is only
        // reported and the string returned is normally empty.
        std::string value;
        EXPECT_TRUE(m_client.request(sheet, item, format, &value)) << item;
        return value;
    }

    // The server is declared before the client, so the client's window is destroyed while the
    // server still runs.
    TempDir m_dir;
    ServerProcess m_server {"excel"};
    DdeClient m_client;
    HWND m_system = 0;
};

// The [intl] list separator for the length of a test: the servers that the
// later tests of this process start read the same WIN.INI.
class ListSeparator {
public:
    // Make it before the ServerProcess that is to see it. The destructor passes nullptr, which
    // removes the key and brings back the default.
    explicit ListSeparator(const char* separator) { WriteProfileString("intl", "sList", separator); }
    ~ListSeparator() { WriteProfileString("intl", "sList", nullptr); }
    ListSeparator(const ListSeparator&) = delete;
    ListSeparator& operator=(const ListSeparator&) = delete;
};

} // namespace

// initiate returns one window for each conversation started, so its size counts the topics that
// matched. The conversation from open_sheet is not used; what matters is the open document, which
// adds a second topic.
TEST_F(SpreadsheetServer, AnswersItsApplicationInAnyCaseOrNoneAndItsTopicsOnly)
{
    EXPECT_EQ(m_client.initiate("EXCEL", "system").size(), 1u);
    EXPECT_EQ(m_client.initiate(nullptr, "System").size(), 1u);
    EXPECT_EQ(m_client.initiate("Winword", "System").size(), 0u);
    EXPECT_EQ(m_client.initiate("Excel", "C:\\NO\\SUCH.XLS").size(), 0u);
    EXPECT_EQ(m_client.initiate("Excel", nullptr).size(), 1u) << "System alone while no document is open";
    open_sheet();
    EXPECT_EQ(m_client.initiate("Excel", nullptr).size(), 2u) << "System and the open sheet";
    std::string lower = m_dir.dos_file("sales.xls");
    // The topic must be found in lower case too. tolower is defined only for EOF and unsigned char
    // values, hence the inner cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(m_client.initiate("Excel", lower.c_str()).size(), 1u);
}

TEST_F(SpreadsheetServer, OpensByTheCommandsOfEitherLanguageAndRefusesOthers)
{
    std::string path = m_dir.dos_file("sales.xls");
    std::ofstream(m_dir.file("q]1.xls")) << "x\r\n";
    std::string bracketed = m_dir.dos_file("q]1.xls");
    const struct {
        const char* list_separator;
        std::string command;
        bool is_done;
    } cases[] = {
        {",", "[OPEN(\"" + path + "\",0)]", true},
        {",", "[OPEN(\"" + bracketed + "\",0)][CLOSE()]", true},
        {",", "[OPEN(\"" + path + "\")]", true},
        {",", "[open(\"" + path + "\",0)][CLOSE()]", true},
        {",", "[OPEN(\"" + m_dir.dos_file("missing.xls") + "\",0)]", false},
        {",", "[OPEN(\"" + path + "\";0)]", false},
        {",", "[OPEN(" + path + ",0)]", false},
        {",", "[FileOpen \"" + path + "\"]", false},
        {",", "[CLOSE()][CLOSE()]", false},
        {",", "OPEN", false},
        {",", "", false},
    };
    // The cases run in order on one server and documents stay open until closed, so a result can
    // depend on earlier cases. The ] inside the quoted name q]1.xls must not end the command, and
    // one failing command, as in the double close, makes the whole execute a refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(m_client.execute(m_system, c.command), c.is_done);
    }
}

// This cannot use the fixture, which would start its server before the separator is written. With
// ; in force the comma form is refused, although the command name is the same.
TEST(SpreadsheetServerInFrench, OpensWithTheListSeparatorOfIntl)
{
    TempDir dir;
    std::ofstream(dir.file("ventes.xls")) << "1;2\r\n";
    ListSeparator separator(";");
    ServerProcess server {"excel"};
    ASSERT_TRUE(server.is_ready());
    DdeClient client;
    std::vector<HWND> system = client.initiate("Excel", "System");
    ASSERT_EQ(system.size(), 1u);
    std::string path = dir.dos_file("ventes.xls");
    EXPECT_FALSE(client.execute(system[0], "[OUVRIR(\"" + path + "\",0)]"));
    HWND sheet = client.open_document(system[0], "[OUVRIR(\"" + path + "\";0)]", "Excel", path);
    ASSERT_NE(sheet, 0);
    std::string value;
    EXPECT_TRUE(client.request(sheet, "L1C1:L100C100", CF_TEXT, &value));
    EXPECT_EQ(value, "1;2\r\n") << "a row without TAB splits at commas only";
}

TEST_F(SpreadsheetServer, ServesRangesAndCellsInEachFormat)
{
    HWND sheet = open_sheet();
    ASSERT_NE(sheet, 0);
    // A registered name has the same number in every program of the session, so client and server
    // agree on it.
    UINT csv = RegisterClipboardFormat("Csv");
    // A range is cut to the cells in use: r100c100 gives just the three rows of the file, while
    // the single empty cell R9C9 still gives a line end. SYLK numbers cells from the range's
    // corner, so row 2 becomes Y1. For R2C1:R2C2, DIF gives 2 under VECTORS for the columns and 1
    // under TUPLES for the row.
    const struct {
        const char* item;
        UINT format;
        const char* value;
    } cases[] = {
        {"r1c1:r100c100", CF_TEXT, "Item\tCount\r\nPens\t12\r\nInk\t3.5\r\n"},
        {"L2C1:L3C2", CF_TEXT, "Pens\t12\r\nInk\t3.5\r\n"},
        {"R3C2", CF_TEXT, "3.5\r\n"},
        {"R9C9", CF_TEXT, "\r\n"},
        {"r1c1:r2c2", csv, "Item,Count\r\nPens,12\r\n"},
        {"R2C1:R3C2", CF_SYLK, "ID;PZENDREL\r\nC;Y1;X1;K\"Pens\"\r\nC;Y1;X2;K12\r\nC;Y2;X1;K\"Ink\"\r\nC;Y2;X2;K3.5\r\nE\r\n"},
        {"R2C1:R2C2", CF_DIF,
         "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
         "-1,0\r\nBOT\r\n1,0\r\n\"Pens\"\r\n0,12\r\nV\r\n-1,0\r\nEOD\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(request(sheet, c.item, c.format), c.value);
    }
    std::string value;
    // Cell numbers start at 1, a range needs both corners with the first not beyond the second,
    // and nothing may follow it.
    for (const char* bad : {"R0C1", "R1C1:", "R2C2:R1C1", "A1", "r1c1:r100c100x", "\\Doc"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m_client.request(sheet, bad, CF_TEXT, &value));
    }
    EXPECT_FALSE(m_client.request(sheet, "R1C1", CF_BITMAP, &value));
    EXPECT_FALSE(m_client.request(m_system, "R1C1", CF_TEXT, &value)) << "the System topic has no cells";
}

// The item bounds what a poke writes: R4C1:R4C2 is one row of two cells, so "cut" and the second
// line are dropped, and the final request shows no fifth row. Row 4 was not in the file and is
// added.
TEST_F(SpreadsheetServer, PokeChangesCellsWithinTheItem)
{
    HWND sheet = open_sheet();
    ASSERT_NE(sheet, 0);
    EXPECT_TRUE(m_client.poke(sheet, "R2C2", CF_TEXT, "40"));
    EXPECT_TRUE(m_client.poke(sheet, "R4C1:R4C2", CF_TEXT, "Nibs\t7\tcut\r\nbeyond\r\n"));
    EXPECT_EQ(request(sheet, "R1C1:R9C9", CF_TEXT), "Item\tCount\r\nPens\t40\r\nInk\t3.5\r\nNibs\t7\r\n");
    // Csv can be requested but not poked.
    EXPECT_FALSE(m_client.poke(sheet, "R1C1", RegisterClipboardFormat("Csv"), "x"));
    EXPECT_FALSE(m_client.poke(sheet, "nowhere", CF_TEXT, "x"));
}

// Two conversations on one document, each with its own client, share the sheet: a change made
// through one is reported to the other.
TEST_F(SpreadsheetServer, AdvisedItemsFollowAnotherClientsPokeUntilUnadvised)
{
    DdeClient other;
    HWND mine = open_sheet();
    HWND theirs = only(other.initiate("Excel", m_dir.dos_file("sales.xls").c_str()));
    ASSERT_NE(mine, 0);
    ASSERT_NE(theirs, 0);
    ASSERT_TRUE(m_client.advise(mine, "R2C1:R2C2", CF_TEXT));
    EXPECT_FALSE(m_client.advise(mine, "R2C1:", CF_TEXT));
    EXPECT_TRUE(other.poke(theirs, "R2C2", CF_TEXT, "99"));
    dde_testing::Received data;
    // The update may already have been dispatched while other waited for its acknowledgement; it
    // was then filed in m_client's list and is found there.
    ASSERT_TRUE(m_client.wait_for(WM_DDE_DATA, mine, &data));
    WORD flags = 0;
    EXPECT_EQ(DdeClient::take_data(dde_low(data.lparam), &flags), "Pens\t99\r\n");
    EXPECT_EQ(flags & DDE_FRESPONSE, 0) << "an update, not a response";
    GlobalDeleteAtom(dde_high(data.lparam));

    EXPECT_TRUE(other.poke(theirs, "R3C1", CF_TEXT, "Ink")) << "the same value again";
    EXPECT_TRUE(other.poke(theirs, "R1C1", CF_TEXT, "Thing")) << "outside the advised item";
    // One wait covers both pokes, since data sent for either would end it.
    EXPECT_FALSE(m_client.wait_for(WM_DDE_DATA, mine, &data, 300));

    EXPECT_TRUE(m_client.unadvise(mine, "r2c1:r2c2", CF_TEXT));
    EXPECT_FALSE(m_client.unadvise(mine, "R2C1:R2C2", CF_TEXT)) << "nothing left to end";
    EXPECT_TRUE(other.poke(theirs, "R2C2", CF_TEXT, "1"));
    EXPECT_FALSE(m_client.wait_for(WM_DDE_DATA, mine, &data, 300));
}

TEST_F(SpreadsheetServer, DeferredAdviseSendsNoBlock)
{
    HWND sheet = open_sheet();
    ASSERT_TRUE(m_client.advise(sheet, "R2C2", CF_TEXT, DDE_FDEFERUPD));
    DdeClient other;
    HWND theirs = only(other.initiate("Excel", m_dir.dos_file("sales.xls").c_str()));
    EXPECT_TRUE(other.poke(theirs, "R2C2", CF_TEXT, "5"));
    dde_testing::Received data;
    ASSERT_TRUE(m_client.wait_for(WM_DDE_DATA, sheet, &data));
    // A deferred advise reports only that the item changed: the block is 0 and the atom names the
    // item, so the atom is all there is to release.
    EXPECT_EQ(dde_low(data.lparam), 0);
    GlobalDeleteAtom(dde_high(data.lparam));
}

TEST_F(SpreadsheetServer, TerminatesFromEitherSide)
{
    HWND sheet = open_sheet();
    m_client.terminate(sheet);
    dde_testing::Received answer;
    EXPECT_TRUE(m_client.wait_for(WM_DDE_TERMINATE, sheet, &answer));
    std::string value;
    EXPECT_FALSE(m_client.request(sheet, "R1C1", CF_TEXT, &value, nullptr, 300)) << "the conversation is gone";
    // A close ends the conversations on the document from the server's side.
    sheet = open_sheet();
    EXPECT_TRUE(m_client.execute(m_system, "[CLOSE()]"));
    // wait_for took the earlier terminate out of the kept list, so this one has to be new and come
    // from the close.
    EXPECT_TRUE(m_client.wait_for(WM_DDE_TERMINATE, sheet, &answer));
    EXPECT_EQ(m_client.initiate("Excel", m_dir.dos_file("sales.xls").c_str()).size(), 0u);
}

// A client whose window goes without a terminate (its program ended or
// died) leaves no conversation behind at the server.
TEST_F(SpreadsheetServer, ForgetsTheConversationsOfAClientThatIsGone)
{
    HWND orphan = 0;
    {
        // The destructor destroys the window and posts no terminate, so the server is not told.
        DdeClient gone;
        orphan = only(gone.initiate("Excel", "System"));
        ASSERT_NE(orphan, 0);
    }
    EXPECT_TRUE(IsWindow(orphan));
    EXPECT_EQ(m_client.initiate("Excel", "System").size(), 1u);
    EXPECT_FALSE(IsWindow(orphan)) << "the next initiate found its client gone";
    EXPECT_TRUE(IsWindow(m_system)) << "a live client's conversation stays";
}

TEST(ChartServer, ServesAChartAsAMetafilePictureAndItsCellsAsText)
{
    TempDir dir;
    std::ofstream(dir.file("bars.xlc")) << "a\t3\r\nb\t6\r\n";
    ServerProcess server {"excel"};
    ASSERT_TRUE(server.is_ready());
    DdeClient client;
    std::vector<HWND> system = client.initiate("Excel", "System");
    ASSERT_EQ(system.size(), 1u);
    std::string path = dir.dos_file("bars.xlc");
    HWND chart = client.open_document(system[0], "[OPEN(\"" + path + "\",0)]", "Excel", path);
    ASSERT_NE(chart, 0);
    std::string text;
    EXPECT_TRUE(client.request(chart, "R1C1:R2C2", CF_TEXT, &text));
    EXPECT_EQ(text, "a\t3\r\nb\t6\r\n");
    for (UINT format : {UINT(CF_METAFILEPICT), RegisterClipboardFormat("Printer_Picture")}) {
        SCOPED_TRACE(format);
        // request would read the handle's bytes as text, so the message is fetched raw.
        PostMessage(chart, WM_DDE_REQUEST, client.window(), dde_lparam(format, GlobalAddAtom("R1C1:R2C2")));
        dde_testing::Received data;
        ASSERT_TRUE(client.wait_for(WM_DDE_DATA, chart, &data));
        GlobalDeleteAtom(dde_high(data.lparam));
        HGLOBAL block = dde_low(data.lparam);
        ASSERT_EQ(GlobalSize(block), DDE_BLOCK_HEADER_SIZE + sizeof(HGLOBAL));
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        HGLOBAL picture_block = 0;
        // The handles are nested: the data block holds that of a METAFILEPICT block, which in turn
        // holds that of the metafile's bits. Each inner handle has to be copied out before its
        // holder is freed, and all three blocks are the client's to free.
        std::memcpy(&picture_block, bytes + DDE_BLOCK_HEADER_SIZE, sizeof picture_block);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, static_cast<int>(format));
        GlobalUnlock(block);
        ASSERT_EQ(GlobalSize(picture_block), sizeof(METAFILEPICT)) << "the value is the picture's handle";
        METAFILEPICT picture;
        std::memcpy(&picture, GlobalLock(picture_block), sizeof picture);
        GlobalUnlock(picture_block);
        GlobalFree(picture_block);
        EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
        auto* header = static_cast<METAHEADER*>(GlobalLock(picture.hMF));
        ASSERT_NE(header, nullptr) << "the metafile's bits are shared";
        METAHEADER head;
        std::memcpy(&head, header, sizeof head);
        EXPECT_EQ(int(head.mtHeaderSize), 9);
        // mtSize counts 16-bit words: 9 for the header and 7 for each of two bars make 23, and the
        // metafile must be larger than that.
        EXPECT_GT(DWORD(head.mtSize), 9u + 2u * 7u) << "two bars and more were recorded";
        GlobalUnlock(picture.hMF);
        GlobalFree(picture.hMF);
        GlobalFree(block);
    }
    std::string none;
    EXPECT_FALSE(client.request(chart, "R1C1:R2C2", RegisterClipboardFormat("Printer_Bitmap"), &none));
}
