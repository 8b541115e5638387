// The word-processor server ("Winword"): its open commands, the "\Doc"
// item as text and as RTF, pokes; and a start by WinExec under the name a
// client gives.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "dde_client.h"
#include "server_process.h"
#include "support/temp_dir.h"
#include "win/clipboard.h"
#include "win/modules.h"

using dde_testing::DdeClient;
using dde_testing::ServerProcess;
using testing_support::TempDir;

TEST(WordServer, OpensServesAndTakesTheWholeDocument)
{
    TempDir dir;
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the server opens it. The braces are there because RTF has to escape
    // them.
    std::ofstream(dir.file("letter.doc")) << "Dear {sir}\r\nYours";
    ServerProcess server {"winword"};
    ASSERT_TRUE(server.is_ready());
    DdeClient client;
    // Only the server started as "winword" should reply, so a request for "Excel" finds no window
    // at all.
    EXPECT_EQ(client.initiate("Excel", "System").size(), 0u);
    std::vector<HWND> system = client.initiate("WinWord", "System");
    ASSERT_EQ(system.size(), 1u);
    std::string path = dir.dos_file("letter.doc");
    EXPECT_FALSE(client.execute(system[0], "[FileOpen \"" + dir.dos_file("nothing.doc") + "\"]"));
    EXPECT_FALSE(client.execute(system[0], "[OPEN(\"" + path + "\",0)]")) << "a spreadsheet command";
    // The French command opens the document first. The English one on the next line then names the
    // same path and must still yield a conversation window.
    EXPECT_TRUE(client.execute(system[0], "[FichierOuvrir \"" + path + "\"]"));
    HWND letter = client.open_document(system[0], "[FileOpen \"" + path + "\"]", "Winword", path);
    ASSERT_NE(letter, 0) << "opened again while open";

    std::string value;
    EXPECT_TRUE(client.request(letter, "\\Doc", CF_TEXT, &value));
    EXPECT_EQ(value, "Dear {sir}\r\nYours");
    EXPECT_TRUE(client.request(letter, "\\doc", RegisterClipboardFormat("Rich Text Format"), &value));
    EXPECT_EQ(value.substr(0, 6), "{\\rtf1");
    // In RTF each brace of the text gains a backslash, the line break becomes \par before its own
    // CR LF, and the last brace closes the group.
    EXPECT_NE(value.find("Dear \\{sir\\}\\par\r\nYours}"), std::string::npos) << value;
    EXPECT_FALSE(client.request(letter, "R1C1", CF_TEXT, &value));
    EXPECT_FALSE(client.request(letter, "\\Doc", CF_SYLK, &value));

    EXPECT_TRUE(client.poke(letter, "\\Doc", CF_TEXT, "New text"));
    EXPECT_TRUE(client.request(letter, "\\Doc", CF_TEXT, &value));
    EXPECT_EQ(value, "New text");
    EXPECT_FALSE(client.poke(letter, "Bookmark", CF_TEXT, "x"));

    EXPECT_FALSE(client.execute(system[0], "[FileClose()]"));
    // The close command is taken without parentheses. It ends the document's conversation from the
    // server's side, which the client sees as WM_DDE_TERMINATE on that window.
    EXPECT_TRUE(client.execute(system[0], "[FichierFermer]"));
    dde_testing::Received ended;
    EXPECT_TRUE(client.wait_for(WM_DDE_TERMINATE, letter, &ended));
}

TEST(ServerStart, WinExecOfExcelExeFromTheProgramDirectoryAnswersAsExcel)
{
    UINT instance = WinExec("Excel.exe", SW_SHOWMINNOACTIVE);
    // WinExec reports failure by a value below 32.
    ASSERT_GT(instance, 31u);
    DdeClient client;
    std::vector<HWND> system = client.initiate("Excel", "System");
    EXPECT_EQ(system.size(), 1u);
    EXPECT_EQ(client.initiate("Winword", "System").size(), 0u);
    PostMessage(FindWindow("ZendrelDdeServer", "Excel"), WM_CLOSE, 0, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // WM_CLOSE was only posted, so the program ends some time later. The loop polls the module's
    // usage until it drops to zero or ten seconds pass.
    while (GetModuleUsage(static_cast<HINSTANCE>(instance)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int status = -1;
    EXPECT_EQ(started_program_state(static_cast<HINSTANCE>(instance), &status), StartedProgram::Ended);
    EXPECT_EQ(status, 0);
}
