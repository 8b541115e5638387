// The editor's frame: its start on a file, a missing file or none, the
// layout of its three edit controls, the read-only status line and margin,
// the menu enabling table state by state, and a file too large for the
// source.
#include "editor_fixture.h"

#include "win/profile.h"

#include <algorithm>

#include <filesystem>

using namespace testing_support;

namespace {

RECT child_rect(HWND frame, HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    POINT top_left{r.left, r.top}, bottom_right{r.right, r.bottom};
    ScreenToClient(frame, &top_left);
    ScreenToClient(frame, &bottom_right);
    return {static_cast<int16_t>(top_left.x), static_cast<int16_t>(top_left.y), static_cast<int16_t>(bottom_right.x),
            static_cast<int16_t>(bottom_right.y)};
}

} // namespace

TEST_F(EditorTest, StartsOnAFileOnAMissingFileOrUntitled)
{
    write("PROG.ZNS", "x = 1\r\n");
    const struct {
        const char* name;
        int answer;
        const char* caption_file;
        const char* text;
        const char* question;
    } cases[] = {
        {"PROG", 0, "PROG.ZNS", "x = 1\r\n", nullptr},
        {"NEW", IDYES, "NEW.ZNS", "", "NEW.ZNS not found;\nCreate a new file?"},
        {"GONE", IDNO, nullptr, "", "GONE.ZNS not found;\nCreate a new file?"},
        {"", 0, nullptr, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = boxes().size();
        if (c.answer)
            answer({c.answer});
        start(c.name);
        EXPECT_EQ(caption(), c.caption_file ? titled_caption(c.caption_file) : untitled_caption());
        EXPECT_EQ(source_text(), c.text);
        EXPECT_FALSE(g_editor.is_modified);
        ASSERT_EQ(boxes().size(), before + (c.question ? 1 : 0));
        if (c.question) {
            EXPECT_EQ(boxes().back().text, c.question);
            EXPECT_EQ(boxes().back().caption, "Zendrel Compiler");
            EXPECT_EQ(boxes().back().style & 0xF0u, static_cast<UINT>(MB_ICONQUESTION));
        }
        DestroyWindow(m_frame);
        pump();
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("NEW.ZNS")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("GONE.ZNS")));
    EXPECT_TRUE(m_has_quit) << "a destroyed frame ends the loop";
}

// As the editor opens and after each resize: the margin as high as the
// source, so that it shows a mark beside each visible line.
TEST_F(EditorTest, LaysOutTheSourceTheStatusLineAndTheMargin)
{
    start();
    int u = HIWORD(GetDialogBaseUnits()), status = u * 3 / 2;
    ASSERT_GT(u, 0);
    for (const char* when : {"at the start", "after a resize"}) {
        SCOPED_TRACE(when);
        RECT client{};
        GetClientRect(m_frame, &client);
        const struct { const char* name; HWND control; RECT expected; } cases[] = {
            {"source", g_editor.source, {static_cast<int16_t>(u), 0, client.right, static_cast<int16_t>(client.bottom - status)}},
            {"status", g_editor.status, {0, static_cast<int16_t>(client.bottom - status), client.right, client.bottom}},
            {"margin", g_editor.margin, {0, 0, static_cast<int16_t>(u), static_cast<int16_t>(client.bottom - status)}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            RECT r = child_rect(m_frame, c.control);
            EXPECT_EQ(r.left, c.expected.left);
            EXPECT_EQ(r.top, c.expected.top);
            EXPECT_EQ(r.right, c.expected.right);
            EXPECT_EQ(r.bottom, c.expected.bottom);
        }
        MoveWindow(m_frame, 10, 10, 500, 300, TRUE);
        pump();
    }
    shoot(m_frame, "codewell_editor.png");
}

TEST_F(EditorTest, TheStatusLineAndTheMarginBeepWhenTypedIntoAndKeepTheirText)
{
    start();
    for (HWND control : {g_editor.status, g_editor.margin}) {
        SetWindowText(control, "kept");
        SetFocus(control);
        size_t beeps = platform::message_beeps().size();
        platform::inject_char('x');
        platform::inject_key(VK_DELETE, true);
        platform::inject_key(VK_DELETE, false);
        pump();
        SendMessage(control, WM_PASTE, 0, 0);
        SendMessage(control, WM_CUT, 0, 0);
        pump();
        EXPECT_EQ(text_of(control), "kept");
        EXPECT_EQ(platform::message_beeps().size(), beeps + 4);
        EXPECT_FALSE(g_editor.is_modified);
    }
    // The source itself takes what is typed.
    SetFocus(g_editor.source);
    platform::inject_char('y');
    pump();
    EXPECT_EQ(source_text(), "y");
    EXPECT_TRUE(g_editor.is_modified);
}

TEST_F(EditorTest, AFileLargerThanTheSourceHoldsLeavesAnEmptyUntitledEditor)
{
    write("BIG.ZNS", std::string(70000, 'x'));
    answer({IDOK});
    start("BIG.ZNS");
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"File too Large, Not enough memory to load " + m_dir.dos_file("BIG.ZNS") + "."});
    EXPECT_EQ(caption(), untitled_caption());
    EXPECT_EQ(source_text(), "");
    EXPECT_FALSE(is_text_present());
    EXPECT_EQ(read("BIG.ZNS").size(), 70000u) << "the file itself is left alone";
}

// Each state of the editor against the items it enables: "+" enabled, "-"
// grayed, in the order of the popup's items listed.
TEST_F(EditorTest, EnablesTheMenuByTheEditorsState)
{
    write("PROG.ZNS", "alpha beta\r\n");
    write("DEFS.INC", "CONST A = 1\r\n");
    if (OpenClipboard(0)) {
        EmptyClipboard();
        CloseClipboard();
    }
    start();
    HMENU menu = GetMenu(m_frame);
    auto states = [&](int position, std::initializer_list<UINT> ids) {
        HMENU popup = GetSubMenu(menu, position);
        SendMessage(m_frame, WM_INITMENUPOPUP, static_cast<WPARAM>(popup), MAKELONG(position, 0));
        std::string marks;
        for (UINT id : ids)
            marks += (GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) ? '-' : '+';
        return marks;
    };
    auto file = [&] { return states(0, {IDM_ZENDREL, IDM_SAVE, IDM_SAVE_AS, IDM_PRINT, IDM_NEW, IDM_OPEN, IDM_COMPILE_OTHER, IDM_EXIT}); };
    auto edit = [&] { return states(1, {IDM_UNDO, IDM_PASTE, IDM_CUT, IDM_COPY, IDM_CLEAR}); };
    auto search = [&] { return states(2, {IDM_FIND, IDM_REPLACE, IDM_ERROR, IDM_FIND_NEXT, IDM_FIND_PRIOR}); };
    auto script_gen = [&] { return states(3, {IDM_COMPILE, IDM_CUSTOM_SYNTAX, IDM_COMPILE_MODE}); };
    auto syntax = [&] { return states(4, {IDM_SYNTAX_COMMANDS, IDM_SUB, IDM_DECLARE_DLL, IDM_DECLARE_CONST, IDM_DO_LOOP}); };
    auto watches = [&] { return states(5, {IDM_WATCH, IDM_QUICK_WATCH, IDM_MODIFY_VARIABLE}); };

    // Untitled and unchanged: nothing to save, search or compile.
    EXPECT_EQ(file(), "----++++");
    EXPECT_EQ(edit(), "-----");
    EXPECT_EQ(search(), "-----");
    EXPECT_EQ(script_gen(), "--+");
    EXPECT_EQ(syntax(), "+++++");
    EXPECT_EQ(watches(), "---");

    // Typed into: the text is present and compilable once named.
    type_into_source("alpha");
    EXPECT_EQ(file(), "-+++++++");
    EXPECT_EQ(edit(), "+----");
    EXPECT_EQ(search(), "++---");
    EXPECT_EQ(script_gen(), "+++");

    // A selection: cut, copy, clear and the searches for it.
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 3));
    EXPECT_EQ(edit(), "+-+++");
    EXPECT_EQ(search(), "++-++");
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(5, 5));
    EXPECT_EQ(search(), "++---");
    copy_text(g_editor.search_text, sizeof g_editor.search_text, "beta");
    EXPECT_EQ(search(), "++-++") << "a search text to find again";

    // Text on the clipboard can be pasted.
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 5));
    SendMessage(g_editor.source, WM_COPY, 0, 0);
    EXPECT_EQ(edit()[1], '+');

    // An open Find or Replace box grays the search commands.
    g_editor.search_box = m_frame;
    EXPECT_EQ(search(), "-----");
    g_editor.search_box = 0;

    // An include file is no source to compile.
    g_editor.is_modified = false;
    open_ready("DEFS.INC");
    EXPECT_EQ(script_gen(), "--+");
    open_ready("PROG.ZNS");
    EXPECT_EQ(script_gen(), "+++");
    EXPECT_EQ(file(), "-+++++++");

    // A visible window of the product's main program.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "Zendrel";
    RegisterClass(&wc);
    HWND zendrel = CreateWindow("Zendrel", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, wc.hInstance, nullptr);
    EXPECT_EQ(file()[0], '-') << "hidden";
    ShowWindow(zendrel, SW_SHOWNORMAL);
    EXPECT_EQ(file()[0], '+');
    DestroyWindow(zendrel);

    // While a script is debugged: no file commands, no replace, no
    // compile, no syntax, no paste.
    g_editor.debug.is_debugging = true;
    EXPECT_EQ(file(), "-------+");
    EXPECT_EQ(search(), "+--++");
    EXPECT_EQ(script_gen(), "--+");
    EXPECT_EQ(syntax(), "-----");
    EXPECT_EQ(edit()[1], '-');
    EXPECT_EQ(watches(), "+--") << "values are read only while the runtime is in a script";
    g_editor.debug.is_runtime_in_script = true;
    EXPECT_EQ(watches(), "+++");
    g_editor.debug.is_runtime_in_script = false;
    g_editor.debug.is_debugging = false;
}

// WIN.INI's "FixedFont" and "TabStops" are read again when WIN.INI changes.
TEST_F(EditorTest, TakesTheFontAndTabSettingsWhenWinIniChanges)
{
    WriteProfileString("Codewell", "FixedFont", "0");
    WriteProfileString("Codewell", "TabStops", "0");
    start();
    SetWindowText(g_editor.source, "\tx");
    auto caret_x = [&] {
        SetFocus(g_editor.source);
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(1, 1));
        POINT caret{};
        GetCaretPos(&caret);
        return caret.x;
    };
    int default_tab = caret_x();
    WriteProfileString("Codewell", "FixedFont", "1");
    WriteProfileString("Codewell", "TabStops", "2");
    SendMessage(m_frame, WM_WININICHANGE, 0, 0);
    for (HWND control : {g_editor.source, g_editor.status, g_editor.margin})
        EXPECT_EQ(static_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)), GetStockObject(SYSTEM_FIXED_FONT));
    EXPECT_LT(caret_x(), default_tab) << "a tab of two characters";
    WriteProfileString("Codewell", "FixedFont", "0");
    SendMessage(m_frame, WM_WININICHANGE, 0, 0);
    EXPECT_EQ(SendMessage(g_editor.source, WM_GETFONT, 0, 0), 0);
}

TEST_F(EditorTest, TheAboutBoxShowsTheCaptionAndTheVersionAndHelpIsToldMissing)
{
    start();
    std::vector<std::string> texts;
    while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, IDM_ABOUT, 0); return 0; },
                      [&](HWND dialog) {
                          for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                              texts.push_back(text_of(child));
                          SendMessage(dialog, WM_COMMAND, IDOK, 0);
                      });
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Zendrel Compiler"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Version 2.1"), texts.end());

    // Contents finds no help viewer and says so.
    answer({IDOK});
    command(IDM_HELP);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Help file ZENDREL.HLP is not available"});
}

// Paste puts the clipboard's text in whole or not at all: near the 64 KB
// the source holds, a text one character too long is told as a change
// beyond the source's room, where the edit control cut it.
TEST_F(EditorTest, PasteTakesTheClipboardsTextWholeOrNotAtAll)
{
    start();
    type_into_source("abcd");
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 4));
    SendMessage(g_editor.source, WM_COPY, 0, 0);
    for (size_t room : {3u, 4u}) {
        SCOPED_TRACE(room);
        std::string before = fill_source_leaving(room);
        size_t boxes_before = boxes().size();
        if (room < 4)
            answer({IDOK});
        command(IDM_PASTE);
        EXPECT_TRUE(source_holds(room < 4 ? before : "abcd" + before));
        ASSERT_EQ(boxes().size(), boxes_before + (room < 4 ? 1 : 0));
        if (room < 4) {
            EXPECT_EQ(box_texts().back(), "insufficient memory to continue.");
        }
    }
}
