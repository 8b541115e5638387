// The editor's file commands: New, Open and Exit over unchanged and changed
// texts, Save As with its overwrite question and default extension, a save
// that cannot complete, and the question about a file another program
// changed.
#include "editor_fixture.h"

#include "support/full_disk.h"

#include <chrono>
#include <filesystem>

using namespace testing_support;

namespace {

enum class Action { New, Open, Exit };

const char* action_name(Action a) { return a == Action::New ? "New" : a == Action::Open ? "Open" : "Exit"; }

} // namespace

// Each command over each kind of text: unchanged, or changed and answered
// Yes, No or Cancel, titled (A.ZNS) or untitled (saved as SAVED.ZNS on Yes).
TEST_F(EditorTest, NewOpenAndExitAskBeforeChangesGo)
{
    const struct { bool is_titled; bool is_modified; int answer; } kinds[] = {
        {true, false, 0},      {false, false, 0},    {true, true, IDYES}, {false, true, IDYES},
        {true, true, IDNO},    {false, true, IDNO},  {true, true, IDCANCEL}, {false, true, IDCANCEL},
    };
    for (Action action : {Action::New, Action::Open, Action::Exit}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(action_name(action)) + (k.is_titled ? " titled" : " untitled") +
                         (k.is_modified ? " modified, answer " + std::to_string(k.answer) : " unchanged"));
            write("A.ZNS", "old A\r\n");
            write("B.ZNS", "text of B\r\n");
            std::filesystem::remove(m_dir.file("SAVED.ZNS"));
            m_has_quit = false;
            start(k.is_titled ? "A.ZNS" : "");
            if (k.is_modified)
                type_into_source("edit ");
            std::string before = source_text();
            size_t boxes_before = boxes().size();
            if (k.answer)
                answer({k.answer});
            // The Save As box of an untitled Yes comes first, then Open's own.
            std::vector<const char*> typed;
            if (!k.is_titled && k.answer == IDYES)
                typed.push_back("SAVED");
            if (action == Action::Open && k.answer != IDCANCEL)
                typed.push_back("B.ZNS");
            UINT id = action == Action::New ? IDM_NEW : action == Action::Open ? IDM_OPEN : IDM_EXIT;
            command_typing(id, typed);

            bool is_cancelled = k.answer == IDCANCEL;
            EXPECT_EQ(boxes().size(), boxes_before + (k.is_modified ? 1 : 0));
            if (k.is_modified) {
                EXPECT_EQ(boxes().back().text,
                          "Save current changes: " + (k.is_titled ? m_dir.dos_file("A.ZNS") : std::string()));
            }
            EXPECT_EQ(read("A.ZNS"), k.is_titled && k.answer == IDYES ? before : "old A\r\n");
            EXPECT_EQ(read("SAVED.ZNS"), !k.is_titled && k.answer == IDYES ? before : "");
            if (is_cancelled) {
                EXPECT_TRUE(IsWindow(m_frame));
                EXPECT_EQ(source_text(), before);
                EXPECT_TRUE(g_editor.is_modified);
                EXPECT_EQ(caption(), k.is_titled ? titled_caption("A.ZNS") : untitled_caption());
            } else if (action == Action::Exit) {
                EXPECT_FALSE(IsWindow(m_frame));
                EXPECT_TRUE(m_has_quit);
            } else {
                EXPECT_EQ(source_text(), action == Action::New ? "" : "text of B\r\n");
                EXPECT_EQ(caption(), action == Action::New ? untitled_caption() : titled_caption("B.ZNS"));
                EXPECT_FALSE(g_editor.is_modified);
            }
            if (IsWindow(m_frame)) {
                g_editor.is_modified = false;
                DestroyWindow(m_frame);
            }
            pump();
        }
    }
}

// A NUL byte of a damaged file shows as a blank: the text after it is shown,
// and a save keeps it.
TEST_F(EditorTest, ANulByteShowsAsABlankAndASaveKeepsTheTextAfterIt)
{
    write("N.ZNS", std::string("x = 1\0y = 2\r\n", 13));
    start("N.ZNS");
    EXPECT_EQ(source_text(), "x = 1 y = 2\r\n");
    EXPECT_FALSE(g_editor.is_modified) << "the file is as it was";
    type_into_source("' ");
    command(IDM_SAVE);
    EXPECT_EQ(read("N.ZNS"), "' x = 1 y = 2\r\n");
}

TEST_F(EditorTest, SaveAsAsksBeforeOverwritingAndKeepsTheOldNameOnNo)
{
    write("A.ZNS", "old A\r\n");
    write("B.ZNS", "old B\r\n");
    start("A.ZNS");
    type_into_source("new ");
    answer({IDNO});
    command_typing(IDM_SAVE_AS, {"B.ZNS"});
    ASSERT_EQ(box_texts(), std::vector<std::string>{"OverWrite existing file " + m_dir.dos_file("B.ZNS")});
    EXPECT_EQ(caption(), titled_caption("A.ZNS"));
    EXPECT_EQ(read("B.ZNS"), "old B\r\n");
    EXPECT_TRUE(g_editor.is_modified);

    answer({IDYES});
    command_typing(IDM_SAVE_AS, {"B.ZNS"});
    EXPECT_EQ(caption(), titled_caption("B.ZNS"));
    EXPECT_EQ(read("B.ZNS"), "new old A\r\n");
    EXPECT_EQ(read("A.ZNS"), "old A\r\n");
    EXPECT_FALSE(g_editor.is_modified);
}

// The box's filter follows the current name's extension, and a name typed
// without one gets it: ".ZNS" for an untitled text.
TEST_F(EditorTest, SaveAsChoosesItsFilterByTheExtensionAndAddsOne)
{
    write("DEFS.INC", "CONST A = 1\r\n");
    write("PROG.ZNS", "x = 1\r\n");
    start();
    type_into_source("y = 2\r\n");
    command_typing(IDM_SAVE_AS, {"FRESH"});
    EXPECT_EQ(caption(), titled_caption("FRESH.ZNS"));
    EXPECT_EQ(read("FRESH.ZNS"), "y = 2\r\n");

    open_ready("DEFS.INC");
    std::vector<std::string> listed;
    while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, IDM_SAVE_AS, 0); return 0; },
                      [&](HWND dialog) {
                          listed = list_box_items(dialog, IDC_FILE_LIST);
                          SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                      });
    pump();
    EXPECT_EQ(listed, std::vector<std::string>{"DEFS.INC"});
    command_typing(IDM_SAVE_AS, {"MORE"});
    EXPECT_EQ(caption(), titled_caption("MORE.INC"));
    EXPECT_EQ(read("MORE.INC"), "CONST A = 1\r\n");
}

// A save that the disk cannot take whole keeps the old file byte for byte,
// leaves nothing beside it, and keeps the text and its modified flag.
TEST_F(EditorTest, ASaveThatCannotCompleteKeepsTheOldFile)
{
    const std::string old_bytes = "old text\r\n";
    write("A.ZNS", old_bytes);
    start("A.ZNS");
    std::string edited(5000, 'e');
    type_into_source(edited.c_str());
    answer({IDOK});
    {
        FullDisk full(1000);
        command(IDM_SAVE);
    }
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Error writing to " + m_dir.dos_file("A.ZNS") + "."});
    EXPECT_EQ(read("A.ZNS"), old_bytes);
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"A.ZNS"});
    EXPECT_EQ(source_text(), edited + old_bytes);
    EXPECT_TRUE(g_editor.is_modified);
    EXPECT_EQ(caption(), titled_caption("A.ZNS"));

    // Answered Yes before New, the failed save keeps the text too.
    answer({IDYES, IDOK});
    {
        FullDisk full(1000);
        command(IDM_NEW);
    }
    EXPECT_EQ(source_text(), edited + old_bytes);
    EXPECT_TRUE(g_editor.is_modified);
    EXPECT_EQ(read("A.ZNS"), old_bytes);
}

// Another program rewrites the file: the editor asks once when it is
// activated; No keeps the text and asks no more until the next change; Yes
// reloads without a save question.
TEST_F(EditorTest, AsksOnceWhetherToReloadAFileChangedElsewhere)
{
    write("A.ZNS", "first\r\n");
    start("A.ZNS");
    type_into_source("mine ");
    auto rewrite = [&](const char* text, int hours) {
        write("A.ZNS", text);
        std::filesystem::last_write_time(m_dir.file("A.ZNS"),
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(hours));
    };
    auto activate = [&] {
        SendMessage(m_frame, WM_ACTIVATE, WA_ACTIVE, 0);
        pump();
    };
    const std::string question = "File '" + m_dir.dos_file("A.ZNS") + "' has been changed, Reload it ?";
    activate();
    EXPECT_TRUE(boxes().empty()) << "unchanged on disk";

    rewrite("second\r\n", 1);
    answer({IDNO});
    activate();
    activate();
    EXPECT_EQ(box_texts(), std::vector<std::string>{question});
    EXPECT_EQ(source_text(), "mine first\r\n");
    EXPECT_TRUE(g_editor.is_modified);

    rewrite("third\r\n", 2);
    answer({IDYES});
    activate();
    EXPECT_EQ(box_texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(source_text(), "third\r\n");
    EXPECT_FALSE(g_editor.is_modified);
    activate();
    EXPECT_EQ(boxes().size(), 2u);
}

// A text kept over a file that another program changed or deleted is no
// longer the file's: it counts as changed, so Save writes it and Exit asks
// before it goes, whether the user said No or the reload could not open it.
TEST_F(EditorTest, ATextKeptOverAFileChangedElsewhereCountsAsChanged)
{
    struct Case {
        const char* name;
        bool is_deleted;
        std::vector<int> answers;
    };
    for (const Case& c : {Case{"rewritten, No", false, {IDNO}}, Case{"deleted, Yes", true, {IDYES, IDOK}}}) {
        SCOPED_TRACE(c.name);
        write("A.ZNS", "mine\r\n");
        start("A.ZNS");
        ASSERT_FALSE(g_editor.is_modified);
        if (c.is_deleted) {
            std::filesystem::remove(m_dir.file("A.ZNS"));
        } else {
            write("A.ZNS", "theirs\r\n");
            std::filesystem::last_write_time(m_dir.file("A.ZNS"), std::filesystem::file_time_type::clock::now() +
                                                                      std::chrono::hours(1));
        }
        for (int a : c.answers)
            platform::queue_message_box_answer(a);
        SendMessage(m_frame, WM_ACTIVATE, WA_ACTIVE, 0);
        pump();
        EXPECT_EQ(source_text(), "mine\r\n");
        EXPECT_TRUE(g_editor.is_modified);
        command(IDM_SAVE);
        EXPECT_EQ(read("A.ZNS"), "mine\r\n") << "Save writes the text kept";
        EXPECT_FALSE(g_editor.is_modified);
        DestroyWindow(m_frame);
        pump();
    }
}

// A source written with line feeds alone shows the lines the compiler
// counts, so that its errors are found where it says; the file stays as it
// was until the text is saved.
TEST_F(EditorTest, LinesEndedByALineFeedAloneAreTheCompilersLines)
{
    const char* const source = "DECLARE SUB Main()\nSUB Main()\n x$ = 1\nEND SUB\n";
    write("LF.ZNS", source);
    start("LF.ZNS");
    EXPECT_EQ(SendMessage(g_editor.source, EM_GETLINECOUNT, 0, 0), 5);
    EXPECT_FALSE(g_editor.is_modified);
    answer({IDOK});
    command(IDM_COMPILE);
    EXPECT_EQ(text_of(g_editor.status).rfind("[L:3 C:", 0), 0u) << text_of(g_editor.status);
    auto selection = static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
    EXPECT_EQ(SendMessage(g_editor.source, EM_LINEFROMCHAR, LOWORD(selection), 0), 2) << "the error's line selected";
    EXPECT_EQ(read("LF.ZNS"), source);
    SendMessage(g_editor.source, EM_SETSEL, 0, 0);
    type_into_source("' ");
    command(IDM_SAVE);
    EXPECT_EQ(read("LF.ZNS").substr(0, 22), "' DECLARE SUB Main()\r\n");
}

// A source of all the 65,535 characters the control holds is saved whole,
// to its last character, whether that ends a line or a line break.
TEST_F(EditorTest, ASourceThatFillsTheControlIsSavedWhole)
{
    write("FULL.ZNS", "");
    start("FULL.ZNS");
    for (const std::string end : {"z", "\r\n"}) {
        SCOPED_TRACE(end.size());
        std::string text = fill_source_leaving(end.size()) + end;
        SetWindowText(g_editor.source, text.c_str());
        g_editor.is_modified = true;
        command(IDM_SAVE);
        std::string saved = read("FULL.ZNS");
        EXPECT_EQ(saved.size(), 65535u);
        EXPECT_TRUE(saved == text) << testing::PrintToString(saved.substr(saved.size() - 3));
    }
}
