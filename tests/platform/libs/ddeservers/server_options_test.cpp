// The options that make a test DDE server misbehave, each read back from
// what the client sees and from the server's record file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "dde_client.h"
#include "win/atoms.h"
#include "server_process.h"
#include "support/temp_dir.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/kernel_system.h"

using dde_testing::DdeClient;
using dde_testing::Received;
using dde_testing::record_lines;
using dde_testing::ServerProcess;
using testing_support::TempDir;

namespace {

// A spreadsheet server with the options and a record file, its sheet open.
struct Session {
    // The record path goes into the options before the server starts, and the initiate made here
    // puts "INITIATE Excel System" at the head of the record. system stays 0 when nobody answers,
    // and is the first answer when there are several.
    explicit Session(std::vector<std::string> options)
        : server("excel", with_record(std::move(options), dir.file("record.txt")))
    {
        std::ofstream(dir.file("s.xls")) << "a\tb\r\n";
        std::vector<HWND> answers = client.initiate("Excel", "System");
        system = answers.empty() ? 0 : answers[0];
        path = dir.dos_file("s.xls");
    }
    static std::vector<std::string> with_record(std::vector<std::string> options, const std::string& record)
    {
        options.push_back("/record:" + record);
        return options;
    }
    std::vector<std::string> record() const { return record_lines(dir.file("record.txt")); }
    HWND open_sheet()
    {
        return client.open_document(system, "[OPEN(\"" + path + "\",0)]", "Excel", path);
    }

    // The order counts: the initializer of server uses dir, and destruction runs backwards, so the
    // client's window goes first, then the server process, then dir.
    TempDir dir;
    ServerProcess server;
    DdeClient client;
    HWND system = 0;
    std::string path;
};

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// The record is read only after the server has answered the terminate, by which time the messages
// posted before it have been handled. The 1 in the REQUEST and POKE lines is CF_TEXT.
TEST(ServerOptions, RecordsWhatItReceives)
{
    Session s({});
    HWND sheet = s.open_sheet();
    ASSERT_NE(sheet, 0);
    std::string value;
    s.client.request(sheet, "R1C2", CF_TEXT, &value);
    s.client.poke(sheet, "R1C1", CF_TEXT, "z");
    s.client.terminate(sheet);
    Received ended;
    ASSERT_TRUE(s.client.wait_for(WM_DDE_TERMINATE, sheet, &ended));
    std::vector<std::string> expected = {
        "INITIATE Excel System",
        "EXECUTE System [OPEN(\"" + s.path + "\",0)]",
        "INITIATE Excel " + s.path,
        "REQUEST " + s.path + " R1C2 1",
        "POKE " + s.path + " R1C1 1 z",
        "TERMINATE " + s.path,
    };
    EXPECT_EQ(s.record(), expected);
}

TEST(ServerOptions, AnswersEveryInitiateTwice)
{
    Session s({"/twice"});
    std::vector<HWND> answers = s.client.initiate("Excel", "System");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0], answers[1]);
    EXPECT_TRUE(s.client.execute(answers[1], "[OPEN(\"" + s.path + "\",0)]")) << "both conversations serve";
}

TEST(ServerOptions, NeverAcknowledgesButStillAnswersInitiates)
{
    Session s({"/noack"});
    ASSERT_NE(s.system, 0);
    // Posted by hand because execute would wait the default ten seconds for an answer. Block 0
    // carries no command, so the recorded line ends in the blank after System.
    PostMessage(s.system, WM_DDE_EXECUTE, s.client.window(), dde_lparam(0, 0));
    Received ack;
    EXPECT_FALSE(s.client.wait_for(WM_DDE_ACK, s.system, &ack, 500));
    EXPECT_TRUE(has_line(s.record(), "EXECUTE System "));
}

TEST(ServerOptions, RefusesEverything)
{
    Session s({"/refuse"});
    ASSERT_NE(s.system, 0);
    EXPECT_FALSE(s.client.execute(s.system, "[OPEN(\"" + s.path + "\",0)]"));
    EXPECT_EQ(s.client.initiate("Excel", s.path.c_str()).size(), 0u) << "the refused open opened nothing";
}

TEST(ServerOptions, AsksForAcknowledgementOfData)
{
    Session s({"/ackdata"});
    HWND sheet = s.open_sheet();
    ASSERT_NE(sheet, 0);
    std::string value;
    WORD flags = 0;
    ASSERT_TRUE(s.client.request(sheet, "R1C1", CF_TEXT, &value, &flags));
    EXPECT_EQ(value, "a\r\n");
    EXPECT_EQ(flags & (DDE_FACKREQ | DDE_FRESPONSE | DDE_FRELEASE), DDE_FACKREQ | DDE_FRESPONSE | DDE_FRELEASE);
    // The client's acknowledgement reaches the server, which records it.
    s.client.terminate(sheet);
    // request posted its acknowledgement before this terminate, so once the terminate is answered
    // the ACK line is expected in the record.
    Received ended;
    ASSERT_TRUE(s.client.wait_for(WM_DDE_TERMINATE, sheet, &ended));
    EXPECT_TRUE(has_line(s.record(), "ACK " + s.path + " R1C1 positive"));
}

// The count is kept per conversation: the execute of open_sheet went to System and does not count
// for the sheet. The first request leaves the sheet at 1, the second brings it to 2 and the
// server's terminate follows.
TEST(ServerOptions, EndsAConversationByItselfAfterItsMessages)
{
    Session s({"/end:2"});
    HWND sheet = s.open_sheet();
    ASSERT_NE(sheet, 0);
    std::string value;
    EXPECT_TRUE(s.client.request(sheet, "R1C1", CF_TEXT, &value));
    Received ended;
    EXPECT_FALSE(s.client.wait_for(WM_DDE_TERMINATE, sheet, &ended, 200)) << "one message so far";
    EXPECT_TRUE(s.client.request(sheet, "R1C2", CF_TEXT, &value));
    ASSERT_TRUE(s.client.wait_for(WM_DDE_TERMINATE, sheet, &ended));
    EXPECT_FALSE(s.client.request(sheet, "R1C1", CF_TEXT, &value, nullptr, 300)) << "nothing more is served";
    s.client.terminate(sheet); // the client's answer ends it on both sides
    EXPECT_TRUE(has_line(s.record(), "ENDED " + s.path));
}

// Here messages count across conversations: the execute on System is the first, the answered
// request the second and the posted request the third, at which the server exits before it sends
// data.
TEST(ServerOptions, ExitsAbruptlyInTheMiddleOfAConversation)
{
    Session s({"/exit:3"});
    HWND sheet = s.open_sheet(); // the execute is the first message
    ASSERT_NE(sheet, 0);
    std::string value;
    EXPECT_TRUE(s.client.request(sheet, "R1C1", CF_TEXT, &value));
    PostMessage(sheet, WM_DDE_REQUEST, s.client.window(), dde_lparam(CF_TEXT, GlobalAddAtom("R1C1")));
    EXPECT_EQ(s.server.wait_exit(10000), 3);
    Received none;
    EXPECT_FALSE(s.client.wait_for(WM_DDE_DATA, sheet, &none, 100));
    ASSERT_FALSE(s.record().empty());
    EXPECT_EQ(s.record().back(), "EXIT") << testing::PrintToString(s.record());
}

// Each option damages the reply for R1C1, whose full value is 4 bytes with its NUL. nonul leaves 3
// bytes behind the header, short leaves 2 bytes in all, less than a header, and handle gives a
// nonzero value that names no block.
TEST(ServerOptions, SendsDamagedBlocks)
{
    const struct {
        const char* option;
        bool is_lockable;
        DWORD size;
    } cases[] = {
        {"/damage:nonul", true, DDE_BLOCK_HEADER_SIZE + 3}, // "a\r\n" without its NUL
        {"/damage:short", true, 2},
        {"/damage:handle", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Session s({c.option});
        HWND sheet = s.open_sheet();
        ASSERT_NE(sheet, 0);
        // request would unpack the block through take_data and might free it, so the raw message
        // is fetched to measure the block itself.
        PostMessage(sheet, WM_DDE_REQUEST, s.client.window(), dde_lparam(CF_TEXT, GlobalAddAtom("R1C1")));
        Received data;
        ASSERT_TRUE(s.client.wait_for(WM_DDE_DATA, sheet, &data));
        GlobalDeleteAtom(dde_high(data.lparam));
        HGLOBAL block = dde_low(data.lparam);
        EXPECT_NE(block, 0);
        EXPECT_EQ(GlobalSize(block), c.size);
        EXPECT_EQ(GlobalLock(block) != nullptr, c.is_lockable);
        if (c.is_lockable) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
}

// The command is refused, but the refusal may come no sooner than 400 ms. The unsigned difference
// of the tick counts stays right when the counter wraps.
TEST(ServerOptions, AnswersLateWhenBusy)
{
    Session s({"/delay:400"});
    ASSERT_NE(s.system, 0) << "the initiate is answered at once";
    DWORD start = GetTickCount();
    EXPECT_FALSE(s.client.execute(s.system, "[X]"));
    EXPECT_GE(GetTickCount() - start, 400u);
}

// Delays of 0 and 60001 are refused like an unknown name. The program ends by itself with status
// 2; the constructor notices the exit and stops looking for a window, and wait_exit then returns
// the status it kept.
TEST(ServerOptions, RefusesAnUnknownOption)
{
    for (const char* option : {"/sometimes", "/delay:0", "/delay:60001"}) {
        SCOPED_TRACE(option);
        ServerProcess server {"excel", {option}};
        EXPECT_FALSE(server.is_ready());
        EXPECT_EQ(server.wait_exit(10000), 2);
    }
}
