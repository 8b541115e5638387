// The Syntax box over the system library's texts and the user's syntax
// files, the custom syntax file of a compiled module, and the templates and
// block snippets, driven on the headless display.
#include "editor_fixture.h"

#include "compile_driver.h"
#include "syntax_help.h"

#include "ferrovat/builtin_table.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace testing_support;

namespace {

// Fixture for the Syntax box, the syntax files and the insert commands. The box is made once and
// kept in the global editor state, and its kind switches live there too, so TearDown sets them
// back. Helpers change a control and then send the notification the user's action would cause,
// since the box reacts to that.
class SyntaxTest : public EditorTest {
protected:
    void TearDown() override
    {
        // Puts back the loader that serve_builtin_text may have replaced; the table belongs to the
        // system library and outlasts the test.
        g_system_library.load_syntax[syntax_group_of_len] = m_kept_loader;
        g_editor.shows_syntax_commands = g_editor.shows_syntax_functions = true;
        g_editor.shows_user_functions = g_editor.shows_user_subs = false;
        free_compile_state();
        EditorTest::TearDown();
    }

    // Makes the box the first time and later shows the hidden one again, so a handle from an
    // earlier call stays good.
    HWND open_box()
    {
        command(IDM_SYNTAX_COMMANDS);
        EXPECT_NE(g_editor.syntax_box, 0);
        return g_editor.syntax_box;
    }
    static void notify(HWND box, int control, WORD code)
    {
        // In this layout the control's id is in wParam, and lParam holds its handle in the low
        // word and the code in the high word.
        SendMessage(box, WM_COMMAND, static_cast<WPARAM>(control), MAKELONG(GetDlgItem(box, control), code));
    }
    // Sets the four kind switches as a click on each would leave them.
    static void choose_kinds(HWND box, bool commands, bool functions, bool user_functions, bool user_subs)
    {
        const std::pair<int, bool> kinds[] = {{IDC_SYNTAX_COMMANDS, commands},
                                              {IDC_SYNTAX_FUNCTIONS, functions},
                                              {IDC_SYNTAX_USER_FUNCTIONS, user_functions},
                                              {IDC_SYNTAX_USER_SUBS, user_subs}};
        for (auto [id, is_on] : kinds) {
            // CheckDlgButton changes the mark without a notification, hence the click after it.
            // The switches are set one after another, so the list passes through the states
            // between.
            CheckDlgButton(box, id, is_on ? 1 : 0);
            notify(box, id, BN_CLICKED);
        }
    }
    // Setting the text of an edit control raises its change notification, so this works like
    // typing.
    static void type_name(HWND box, const char* text) { SetDlgItemText(box, IDC_SYNTAX_NAME, text); }
    static void pick(HWND box, const char* entry, WORD code = LBN_SELCHANGE)
    {
        // The -1 searches the list from its beginning. The comparison ignores case but wants the
        // whole entry.
        auto at = SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     pointer_to_lparam(const_cast<char*>(entry)));
        ASSERT_NE(at, LB_ERR) << entry;
        // Selecting by message notifies nobody, so the code is sent separately; a caller can pass
        // LBN_DBLCLK to act as a double click.
        SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        notify(box, IDC_SYNTAX_LIST, code);
    }
    static std::string field(HWND box, int id) { return text_of(GetDlgItem(box, id)); }
    static std::string selected(HWND box)
    {
        auto at = SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_GETCURSEL, 0, 0);
        // A list without a selection gives a text that no expected entry equals, so that the index
        // below is valid.
        if (at == LB_ERR)
            return "(none)";
        return list_box_items(box, IDC_SYNTAX_LIST)[static_cast<size_t>(at)];
    }
    void place_caret(int at) { SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(at, at)); }
    std::pair<int, int> selection() const
    {
        // Unpacks start and end from the two words of the result.
        auto s = static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
        return {LOWORD(s), HIWORD(s)};
    }

    // Compiles a source of the current directory as the editor's mode says.
    void compile_module(const char* name, const std::string& text, bool debug_build)
    {
        // Leaves NAME.ZNS and its module in the current directory. A failed compile shows part of
        // the error file in the message, and the compile state is freed before the editor goes on.
        write(name, text);
        set_debug_build(debug_build);
        ASSERT_EQ(compile_source_file(m_dir.dos_file(name).c_str(), "ERRORS.ERR"), 0)
            << name << ": " << read("ERRORS.ERR").substr(132, 100).c_str();
        free_compile_state();
    }

    // The texts of the library's first group replaced by one text.
    static constexpr int syntax_group_of_len = 1;
    void serve_builtin_text(const std::string& text)
    {
        // The loader is a plain function pointer and cannot capture, so the text reaches it
        // through a static member.
        s_served = text;
        g_system_library.load_syntax[syntax_group_of_len] = [] {
            // Each call gets a new block that holds the text and no terminator, so an embedded NUL
            // is served as it is.
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(s_served.size()));
            std::memcpy(GlobalLock(block), s_served.data(), s_served.size());
            GlobalUnlock(block);
            return block;
        };
    }
    static inline std::string s_served;
    // Read when the fixture is made, before any test can replace the entry.
    SysDllSyntaxProc m_kept_loader = g_system_library.load_syntax[syntax_group_of_len];
};

// Has one function and one sub, whose parameters cover the suffixes $, % and # and a name without
// one.
const char mathlib_source[] = "DECLARE FUNCTION NAME$ (A$, B%)\r\n"
                              "DECLARE SUB SHOWIT (X#, R)\r\n"
                              "FUNCTION NAME$ (A$, B%)\r\n"
                              "NAME$ = A$\r\n"
                              "END FUNCTION\r\n"
                              "SUB SHOWIT (X#, R)\r\n"
                              "END SUB\r\n";
// What the generator writes for this source: each parameter's name gives way to a word for its
// type with the suffix kept, so A$ becomes Text$, B% becomes Number% and R becomes Number. A
// function gets a Return with its own suffix in front.
const char mathlib_syntax[] = "@NAME$ [MATHLIB]@ (FUNCTION)\r\n"
                              "Return$ = NAME$ (Text$, Number%)\r\n"
                              "@SHOWIT [MATHLIB]@ (SUB)\r\n"
                              "SHOWIT (Number#, Number)\r\n";

// Sorts with lstrcmpi, which ignores case, so that the order matches the list box's; equal names
// keep their order.
std::vector<std::string> sorted_as_the_list_sorts(std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; });
    return names;
}

} // namespace

TEST_F(SyntaxTest, EachKindListsExactlyItsNamesSorted)
{
    std::vector<std::string> functions, commands;
    // The expected names come from the tables themselves, so an entry added there is expected in
    // the list without a change here.
    for (const auto& f : builtin_functions)
        functions.push_back(std::string(f.name));
    for (const auto& c : system_commands)
        if (!c.keyword.empty())
            commands.push_back(std::string(c.keyword));
    start();
    HWND box = open_box();
    EXPECT_EQ(text_of(box), "Syntax Help");
    EXPECT_EQ(IsDlgButtonChecked(box, IDC_SYNTAX_COMMANDS), 1u);
    EXPECT_EQ(IsDlgButtonChecked(box, IDC_SYNTAX_USER_FUNCTIONS), 0u);

    choose_kinds(box, false, true, false, false);
    EXPECT_EQ(list_box_items(box, IDC_SYNTAX_LIST), sorted_as_the_list_sorts(functions));
    choose_kinds(box, true, false, false, false);
    EXPECT_EQ(list_box_items(box, IDC_SYNTAX_LIST), sorted_as_the_list_sorts(commands));

    // Quit hides the box; the switches stay as they were left.
    notify(box, IDCANCEL, BN_CLICKED);
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(open_box(), box) << "made once";
    EXPECT_TRUE(IsWindowVisible(box));
    // The box writes its switches to the global state, where they outlast hiding.
    EXPECT_FALSE(g_editor.shows_syntax_functions);
    EXPECT_TRUE(boxes().empty()) << "no command says not available";
}

TEST_F(SyntaxTest, EveryBuiltinIsFoundWithItsSyntaxAndComment)
{
    start();
    HWND box = open_box();
    std::vector<std::string> names = list_box_items(box, IDC_SYNTAX_LIST);
    // The one command without a keyword accounts for the 1 taken off.
    EXPECT_EQ(names.size(), std::size(builtin_functions) + std::size(system_commands) - 1) << "all but 2071";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        pick(box, name.c_str());
        EXPECT_EQ(field(box, IDC_SYNTAX_NAME), name);
        std::string syntax = field(box, IDC_SYNTAX_TEXT);
        // The blank and the parenthesis after the name keep a longer name that merely begins with
        // it from passing.
        EXPECT_NE(syntax.find(name + " ("), std::string::npos) << syntax;
        EXPECT_FALSE(field(box, IDC_SYNTAX_COMMENTS).empty());
    }
    EXPECT_TRUE(boxes().empty());

    // A few exact lines, chosen for their shapes: a command has no Return, a function returns with
    // the suffix of its result, and an entry without parameters keeps empty parentheses.
    const struct {
        const char* name;
        const char* syntax;
    } lines[] = {
        {"MESSAGE", "MESSAGE (Text$, Text$)"},
        {"PRINT", "PRINT ()"},
        {"GetText$", "Return$ = GetText$ (Text$, Number, Number)"},
        {"Val", "Return# = Val (Text$)"},
        {"STRING$", "Return$ = STRING$ (Number, Character)"},
        {"STR$", "Return$ = STR$ (Number#)"},
        {"LoadGlobal", "Return = LoadGlobal (Text$, Variable)"},
    };
    for (const auto& l : lines) {
        pick(box, l.name);
        EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), l.syntax);
    }
}

TEST_F(SyntaxTest, TypingSelectsTheFirstEntryThatBeginsWithTheText)
{
    start();
    HWND box = open_box();
    // Case is ignored, and the beginning of a name is enough.
    type_name(box, "mid");
    EXPECT_EQ(selected(box), "MID$");
    shoot(box, "codewell_syntax_box.png");
    EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), "Return$ = MID$ (Text$, Number, Number)");
    EXPECT_EQ(field(box, IDC_SYNTAX_COMMENTS),
              "The part of the text from a start position (1 the first character) of a given length.\r\n");
    // Choosing an entry in the list fills in the name field; a selection made by typing leaves the
    // field alone, so the user can type on.
    EXPECT_EQ(field(box, IDC_SYNTAX_NAME), "mid") << "the typed text stays";

    type_name(box, "midx");
    EXPECT_EQ(selected(box), "MID$") << "nothing begins with it: nothing changes";

    type_name(box, "");
    // An empty name puts the list on its first entry but shows no syntax for it.
    EXPECT_EQ(SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), "");
    EXPECT_EQ(field(box, IDC_SYNTAX_COMMENTS), "");
    EXPECT_TRUE(boxes().empty());
}

// What the box shows follows the list's selection: the first entry when it
// is the one typed, and after a change of kinds refilled the list, the
// entry that now stands where the shown one stood.
TEST_F(SyntaxTest, TypingShowsTheEntryItSelectsWhereverItStands)
{
    start();
    HWND box = open_box();
    // Entry 0 is also where an empty name puts the selection, so the box must not take being there
    // for having been shown.
    const std::string first = list_box_items(box, IDC_SYNTAX_LIST).front();
    type_name(box, first.c_str());
    EXPECT_EQ(selected(box), first);
    EXPECT_NE(field(box, IDC_SYNTAX_TEXT), "") << "the first entry is shown when typed";

    type_name(box, "mid");
    // The place of MID$ among commands and functions together. The functions alone form a shorter
    // list, in which MID$ stands further up.
    auto shown_at = static_cast<size_t>(SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_GETCURSEL, 0, 0));
    choose_kinds(box, false, true, false, false);
    ASSERT_EQ(selected(box), "MID$") << "the shown entry is selected again";
    std::vector<std::string> functions = list_box_items(box, IDC_SYNTAX_LIST);
    ASSERT_LT(shown_at, functions.size());
    // The entry that took over the old position. Typing it selects an index equal to the one shown
    // before, and the box must still see that the entry is another.
    const std::string moved_in = functions[shown_at];
    ASSERT_NE(moved_in, "MID$");
    type_name(box, moved_in.c_str());
    EXPECT_EQ(selected(box), moved_in);
    // Only the part before a '$' is looked for; a name without one is taken whole.
    EXPECT_NE(field(box, IDC_SYNTAX_TEXT).find(moved_in.substr(0, moved_in.find('$'))), std::string::npos)
        << field(box, IDC_SYNTAX_TEXT);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SyntaxTest, CopyAndDoubleClickPasteTheSyntaxAtTheCaret)
{
    start();
    type_into_source("n = \r\nnext");
    // Offset 4 is the end of "n = ", before the line break.
    place_caret(4);
    HWND box = open_box();
    type_name(box, "LEN");
    notify(box, IDC_SYNTAX_COPY, BN_CLICKED);
    pump();
    const std::string len = "Return = LEN (Text$)";
    EXPECT_EQ(source_text(), "n = " + len + "\r\nnext");
    // The caret ends behind the inserted text, whose 20 characters take it from 4 to 24.
    EXPECT_EQ(selection(), std::make_pair(4 + static_cast<int>(len.size()), 4 + static_cast<int>(len.size())));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(GetFocus(), g_editor.source);

    // A selection in the source is kept: the syntax goes after it.
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 1));
    open_box();
    // A double click does what Copy does, paste and hide the box.
    pick(box, "BEEP", LBN_DBLCLK);
    pump();
    EXPECT_EQ(source_text(), "nBEEP (Number) = " + len + "\r\nnext");
    // "BEEP (Number)" has 13 characters and went in at 1, after the selected "n".
    EXPECT_EQ(selection(), std::make_pair(14, 14));
    EXPECT_FALSE(IsWindowVisible(box));

    // Copy with nothing to copy says so and pastes nothing.
    open_box();
    type_name(box, "");
    answer({IDOK});
    notify(box, IDC_SYNTAX_COPY, BN_CLICKED);
    // This is the only box of the whole test, so the two copies before it showed none.
    EXPECT_EQ(box_texts(), std::vector<std::string>{"No SUB or FUNCTION name specified"});
    EXPECT_EQ(source_text(), "nBEEP (Number) = " + len + "\r\nnext");
}

TEST_F(SyntaxTest, TheBuiltinLookupFollowsTheTextFormat)
{
    // Each row replaces the help text and looks up LEN. An entry is a line with the name between
    // markers, one line of syntax, and comment up to the next marker; names match whole and in any
    // case. The text ends at the end marker, at character 26 or at a NUL. The row with the NUL
    // gives its length, 9, because the text would otherwise end at its first character.
    const struct {
        const char* name;
        std::string_view text;
        const char* syntax;  // nullptr: no help
        const char* comments;
    } cases[] = {
        {"CR before LF dropped", "@LEN@\r\nReturn = LEN (Text$)\r\nIts length.\r\n@end of file@\r\n",
         "Return = LEN (Text$)", "Its length.\r\n"},
        {"comment runs to the next marker", "@LEN@\nLEN ()\nOne\nTwo\n@LEFT$@\nx\n", "LEN ()", "One\r\nTwo\r\n"},
        {"the name between markers", "@LENGTH@\na\n@XLEN@\nb\n@len@\nc\n", "c", ""},
        {"an empty syntax line", "@LEN@\n\nNo syntax.\n", nullptr, nullptr},
        {"the end marker in any case", "@END OF FILE@\n@LEN@\nx\n", nullptr, nullptr},
        {"character 26 ends", "\x1a@LEN@\nx\n", nullptr, nullptr},
        {"NUL ends", std::string_view("\0@LEN@\nx\n", 9), nullptr, nullptr},
        {"no entry", "@LEFT$@\nx\n", nullptr, nullptr},
    };
    start();
    HWND box = open_box();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve_builtin_text(std::string(c.text));
        size_t before = boxes().size();
        // Queued before the pick, as the message comes up while the pick is handled.
        if (!c.syntax)
            answer({IDOK});
        // The same entry is picked in each row, and its text is loaded anew each time.
        pick(box, "LEN");
        if (c.syntax) {
            EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), c.syntax);
            EXPECT_EQ(field(box, IDC_SYNTAX_COMMENTS), c.comments);
            EXPECT_EQ(boxes().size(), before);
            continue;
        }
        ASSERT_EQ(boxes().size(), before + 1);
        EXPECT_EQ(boxes().back().text, "No Help available for this entry");
        EXPECT_EQ(boxes().back().caption, "LEN");
        // The syntax found for an earlier row is cleared and not left standing.
        EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), "");
    }
}

TEST_F(SyntaxTest, CustomSyntaxWritesTheEntriesOfADebugBuild)
{
    start();
    // The syntax file is made from the compiled module's symbols, so a debug build has to exist
    // before the command.
    compile_module("MATHLIB.ZNS", mathlib_source, true);
    open_ready("MATHLIB.ZNS");
    answer({IDOK});
    command(IDM_CUSTOM_SYNTAX);
    EXPECT_EQ(read("MATHLIB.SYN"), mathlib_syntax);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Syntax File 'MATHLIB.SYN' is created !");
    EXPECT_EQ(boxes()[0].caption, "Generate Syntax File");

    // Again: the user is asked first, and Cancel keeps the file.
    write("MATHLIB.SYN", "hand-written\r\n");
    answer({IDCANCEL});
    command(IDM_CUSTOM_SYNTAX);
    // Asked before anything is written, which is why Cancel can keep the text.
    EXPECT_EQ(boxes().back().text, "Syntax File Already Exists. Do You Wish To Continue");
    EXPECT_EQ(read("MATHLIB.SYN"), "hand-written\r\n");
}

TEST_F(SyntaxTest, AModuleWithoutSymbolsLeavesTheSyntaxFileAsItWas)
{
    const std::string kept = "@OLD [MATHLIB]@ (SUB)\r\nOLD ()\r\nWritten by hand.\r\n";
    // Each row prepares a module from which no entries can be made. The messages are those after
    // the question about the existing file; an empty list means that nothing more is said.
    const struct {
        const char* name;
        std::function<void()> make_module;
        std::vector<std::string> messages;  // after the question
    } cases[] = {
        {"release build", [this] { compile_module("MATHLIB.ZNS", mathlib_source, false); },
         {"No symbolic information in MATHLIB.ZNX"}},
        {"missing module", [this] { std::filesystem::remove(m_dir.file("MATHLIB.ZNX")); }, {}},
        {"damaged module",
         [this] {
             compile_module("MATHLIB.ZNS", mathlib_source, true);
             // Keeps the first 200 characters of a good module, too few for it to be read.
             write("MATHLIB.ZNX", read("MATHLIB.ZNX").substr(0, 200));
         },
         {"ZNX file is old version, Recompile first.."}},
        {"no procedures", [this] { compile_module("MATHLIB.ZNS", "CONST LIMIT = 1\r\n", true); }, {}},
        {"only procedures of another module",
         [this] { compile_module("MATHLIB.ZNS", "EXTERN DECLARE SUB SHOWIT (X#, R) \"OTHER.ZNX\"\r\n", true); }, {}},
    };
    write("MATHLIB.ZNS", mathlib_source);
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make_module();
        // Opened after the source was written, so that the editor sees no
        // change made by another program.
        open_ready("MATHLIB.ZNS");
        // Written for each row, so that the question comes up and an overwritten file would be
        // noticed.
        write("MATHLIB.SYN", kept);
        size_t before = boxes().size();
        // One answer for the question and one for the message that some rows bring.
        answer({IDOK, IDOK});
        command(IDM_CUSTOM_SYNTAX);
        // Rows with no message leave the second answer unused; it must not answer a box of the
        // next row.
        platform::clear_message_box_answers();
        std::vector<std::string> texts;
        // Starts one further on to pass over the question.
        for (size_t i = before + 1; i < boxes().size(); ++i)
            texts.push_back(boxes()[i].text);
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(read("MATHLIB.SYN"), kept);
    }
}

TEST_F(SyntaxTest, AUserFunctionOfAnotherModuleBringsItsDeclarationOnce)
{
    start();
    compile_module("MATHLIB.ZNS", mathlib_source, true);
    write("OTHER.ZNS", "x$ = \r\n");
    open_ready("MATHLIB.ZNS");
    answer({IDOK});
    command(IDM_CUSTOM_SYNTAX);
    // The syntax file has been made from MATHLIB; from here on the edited source is another
    // module, so using NAME$ needs a declaration.
    open_ready("OTHER.ZNS");
    // Offset 5 is the end of "x$ = ".
    place_caret(5);
    HWND box = open_box();
    choose_kinds(box, false, false, true, false);
    EXPECT_EQ(list_box_items(box, IDC_SYNTAX_LIST), std::vector<std::string>{"NAME$ [MATHLIB]"});
    pick(box, "NAME$ [MATHLIB]");
    EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), "Return$ = NAME$ (Text$, Number%)");
    notify(box, IDC_SYNTAX_COPY, BN_CLICKED);
    pump();
    const std::string declaration = "EXTERN DECLARE FUNCTION  NAME$ (Text$, Number%) \"MATHLIB.ZNX\"\r\n";
    const std::string call = "Return$ = NAME$ (Text$, Number%)";
    // The declaration goes to the top of the source, the call to the caret.
    EXPECT_EQ(source_text(), declaration + "x$ = " + call + "\r\n");
    // The declaration put in above moves the caret by its own length, in addition to the 5 before
    // the call and the call itself.
    int after_call = static_cast<int>(declaration.size() + 5 + call.size());
    EXPECT_EQ(selection(), std::make_pair(after_call, after_call));

    // The second copy finds the declaration in the text.
    open_box();
    pick(box, "NAME$ [MATHLIB]", LBN_DBLCLK);
    pump();
    // The second call follows the first directly, as the caret was left behind it.
    EXPECT_EQ(source_text(), declaration + "x$ = " + call + call + "\r\n");

    // Subs are the other kind; within its own module a procedure needs no
    // declaration, and a syntax file written in lower case is found too.
    write("other.syn", "@shownote [other]@ (sub)\r\nshownote (Text$)\r\nShows a note.\r\n");
    open_box();
    choose_kinds(box, false, false, false, true);
    // The new file appears without a restart, and the order ignores case.
    EXPECT_EQ(list_box_items(box, IDC_SYNTAX_LIST), (std::vector<std::string>{"SHOWIT [MATHLIB]", "shownote [other]"}));
    pick(box, "shownote [other]");
    EXPECT_EQ(field(box, IDC_SYNTAX_TEXT), "shownote (Text$)");
    EXPECT_EQ(field(box, IDC_SYNTAX_COMMENTS), "Shows a note.\r\n");
    place_caret(0);
    notify(box, IDC_SYNTAX_COPY, BN_CLICKED);
    // The file names its module "other" and the edited source is OTHER.ZNS: the same module
    // whatever the case, so only the syntax goes in.
    EXPECT_EQ(source_text(), "shownote (Text$)" + declaration + "x$ = " + call + call + "\r\n");
    EXPECT_TRUE(boxes().size() == 1u) << "only the syntax file's message";
}

// A declaration already in the text, spaced, cased and named otherwise,
// brings no second one, which would not compile; a longer name is another
// procedure.
TEST_F(SyntaxTest, ADeclarationWrittenOtherwiseIsNotRepeated)
{
    start();
    compile_module("MATHLIB.ZNS", mathlib_source, true);
    open_ready("MATHLIB.ZNS");
    answer({IDOK});
    command(IDM_CUSTOM_SYNTAX);
    const std::string declaration = "EXTERN DECLARE FUNCTION  NAME$ (Text$, Number%) \"MATHLIB.ZNX\"\r\n";
    // The first row differs in case, spacing and parameter names. The second has a tab and names
    // another module, and still counts, since the same name declared twice is the trouble. The
    // third declares NAMES$, which only begins like NAME$.
    const struct {
        const char* written;
        bool is_declared;
    } cases[] = {
        {"extern declare   function name$(t$,n%) \"mathlib.znx\"\r\n", true},
        {"EXTERN DECLARE FUNCTION\tNAME$ (a$, b%) \"LIB2.ZNX\"\r\n", true},
        {"EXTERN DECLARE FUNCTION NAMES$ (Text$, Number%) \"MATHLIB.ZNX\"\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        write("OTHER.ZNS", std::string(c.written) + "x$ = \r\n");
        open_ready("OTHER.ZNS");
        // Behind "x$ = " on the line after the written declaration.
        place_caret(static_cast<int>(std::strlen(c.written)) + 5);
        HWND box = open_box();
        choose_kinds(box, false, false, true, false);
        pick(box, "NAME$ [MATHLIB]");
        notify(box, IDC_SYNTAX_COPY, BN_CLICKED);
        pump();
        EXPECT_EQ(source_text(), (c.is_declared ? "" : declaration) + c.written +
                                     "x$ = Return$ = NAME$ (Text$, Number%)\r\n");
    }
}

// A syntax file whose host name holds an accented letter is read too.
TEST_F(SyntaxTest, ASyntaxFileWithAnAccentedNameIsRead)
{
    start();
    write("OTHER.ZNS", "x$ = \r\n");
    open_ready("OTHER.ZNS");
    // The file's name is UTF-8, two bytes for the accented letter, while the text inside uses the
    // single byte E9 that the box shows.
    write("r\xC3\xA9sum\xC3\xA9.syn", "@shownote [r\xE9sum\xE9]@ (sub)\r\nshownote (Text$)\r\nShows a note.\r\n");
    HWND box = open_box();
    choose_kinds(box, false, false, false, true);
    EXPECT_EQ(list_box_items(box, IDC_SYNTAX_LIST), std::vector<std::string>{"shownote [r\xE9sum\xE9]"});
}

TEST_F(SyntaxTest, TemplatesInsertTheProcedureWithTheCaretOnTheBody)
{
    const struct {
        UINT command;
        const char* caption;
        const char* label;
        const char* text;
        int caret;
    } cases[] = {
        {IDM_SUB, "Sub Gen", "Sub name:", "DECLARE SUB MYSUB ()\r\nSUB MYSUB ()\r\n\r\nEND SUB\r\n", 36},
        {IDM_FUNCTION, "Function Gen", "Function :",
         "DECLARE FUNCTION MYSUB ()\r\nFUNCTION MYSUB ()\r\n\r\nEND FUNCTION\r\n", 46},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SetWindowText(g_editor.source, "a = 1\r\nkept");
        // Placed in the middle of the first line to show that the template goes to the top of the
        // source and does not split the line.
        place_caret(3);
        std::string caption, label;
        while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, c.command, 0); return 0; },
                          [&](HWND dialog) {
                              caption = text_of(dialog);
                              label = text_of(GetDlgItem(dialog, IDC_TEMPLATE_LABEL));
                              // Sent with the name still empty; the dialog has to refuse it and
                              // stay for the real name.
                              SendMessage(dialog, WM_COMMAND, IDOK, 0);
                              EXPECT_TRUE(IsWindow(dialog)) << "an empty name stays";
                              SetDlgItemText(dialog, IDC_TEMPLATE_NAME, "MYSUB");
                              SendMessage(dialog, WM_COMMAND, IDOK, 0);
                          });
        pump();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(source_text(), std::string(c.text) + "a = 1\r\nkept");
        EXPECT_EQ(selection(), std::make_pair(c.caret, c.caret));
        EXPECT_EQ(GetFocus(), g_editor.source);
    }
}

TEST_F(SyntaxTest, SnippetsAreIndentedAsTheCaretsColumn)
{
    // The caret offset points to where the user goes on typing: 7 is between the parentheses of
    // "while ()", and 23 is 2 + 2 + 8 + 11, inside those of "loop until()" on the second line.
    const struct {
        UINT command;
        const char* text;
        int caret;  // from the caret before
    } cases[] = {
        {IDM_IF_END_IF, "if () then\r\n        end if", 4},
        {IDM_IF_ELSE, "if ()\r\n          then\r\n          else\r\n        end if", 4},
        {IDM_FOR_NEXT, "for i= to\r\n        next i", 6},
        {IDM_WHILE_WEND, "while ()\r\n        wend", 7},
        {IDM_SELECT_CASE, "select case ()\r\n          case\r\n          case else\r\n        end select", 13},
        {IDM_DO_LOOP, "do until()\r\n        loop", 9},
        {IDM_DO_UNTIL, "do\r\n        loop until()", 23},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetWindowText(g_editor.source, "x\r\n\t");
        // Offset 4 is behind the tab, which stands for column 8. The lines after the first are
        // therefore indented by 8 blanks, and the inner ones by 10.
        place_caret(4);
        command(c.command);
        EXPECT_EQ(source_text(), std::string("x\r\n\t") + c.text);
        EXPECT_EQ(selection(), std::make_pair(4 + c.caret, 4 + c.caret));
        EXPECT_EQ(GetFocus(), g_editor.source);
    }

    // The indentation counts only the 250 characters read of the line.
    std::string long_line(300, 'a');
    SetWindowText(g_editor.source, long_line.c_str());
    place_caret(300);
    command(IDM_WHILE_WEND);
    // The caret is at column 300, but the second line gets 250 blanks.
    EXPECT_EQ(source_text(), long_line + "while ()\r\n" + std::string(250, ' ') + "wend");
    EXPECT_TRUE(boxes().empty());
}

// Near the 64 KB the source holds, a template, a snippet or the Syntax
// box's syntax goes in whole when it fits to the last character, and not at
// all when it does not, with the beep and the message of a change beyond
// the source's room (the template's dialog stays open); a syntax and the
// declaration it brings go in together.
TEST_F(SyntaxTest, TextsGoInWholeOrNotAtAllNearTheSourcesEnd)
{
    start();
    compile_module("MATHLIB.ZNS", mathlib_source, true);
    write("OTHER.ZNS", "");
    open_ready("MATHLIB.ZNS");
    answer({IDOK});
    command(IDM_CUSTOM_SYNTAX);
    open_ready("OTHER.ZNS");
    HWND box = open_box();
    // Set before each run, because the template's callback runs inside the command and has to know
    // whether to expect the message.
    bool is_refused = false;
    auto run_template = [&] {
        while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, IDM_SUB, 0); return 0; },
                          [&](HWND dialog) {
                              SetDlgItemText(dialog, IDC_TEMPLATE_NAME, "MYSUB");
                              SendMessage(dialog, WM_COMMAND, IDOK, 0);
                              if (is_refused) {
                                  EXPECT_EQ(box_texts().back(), "insufficient memory to continue.");
                              }
                              // Needed after a refusal, which leaves the dialog open and the
                              // command waiting.
                              SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                          });
        pump();
    };
    auto copy_entry = [&](bool user_functions, const char* entry) {
        open_box();
        choose_kinds(box, !user_functions, !user_functions, user_functions, false);
        pick(box, entry);
        notify(box, IDC_SYNTAX_COPY, BN_CLICKED);
        pump();
    };
    const std::string declaration = "EXTERN DECLARE FUNCTION  NAME$ (Text$, Number%) \"MATHLIB.ZNX\"\r\n";
    // The length is the exact number of characters a run adds. The snippet carries no indentation
    // because it goes in at column 0, and the last row counts the declaration along with the call,
    // as both must fit together.
    const struct {
        const char* name;
        std::function<void()> run;
        size_t length;
    } cases[] = {
        {"template", run_template, std::strlen("DECLARE SUB MYSUB ()\r\nSUB MYSUB ()\r\n\r\nEND SUB\r\n")},
        {"snippet", [&] { command(IDM_WHILE_WEND); }, std::strlen("while ()\r\nwend")},
        {"built-in syntax", [&] { copy_entry(false, "LEN"); }, std::strlen("Return = LEN (Text$)")},
        {"syntax and declaration", [&] { copy_entry(true, "NAME$ [MATHLIB]"); },
         std::strlen("Return$ = NAME$ (Text$, Number%)") + declaration.size()},
    };
    for (const auto& c : cases) {
        // Tries the exact room and one character less. The snippet has 8 + 2 + 4 = 14 characters,
        // so it goes in with room for 14 and is refused with 13.
        for (size_t room : {c.length, c.length - 1}) {
            SCOPED_TRACE(std::string(c.name) + (room == c.length ? ", fits" : ", one too many"));
            std::string before = fill_source_leaving(room);
            size_t boxes_before = boxes().size(), beeps_before = platform::message_beeps().size();
            is_refused = room < c.length;
            if (is_refused)
                answer({IDOK});
            c.run();
            if (room == c.length) {
                // The control is full to its last character, so nothing was cut off and nothing
                // was left out.
                EXPECT_EQ(GetWindowTextLength(g_editor.source), 65535);
                // The text went in at the start, so the old text must follow it, compared as far
                // as character 65534. EXPECT_TRUE keeps a failure from printing both texts of 64
                // KB.
                EXPECT_TRUE(source_text().substr(c.length) == before.substr(0, 65534 - c.length))
                    << "put in at the caret";
                EXPECT_EQ(boxes().size(), boxes_before);
                continue;
            }
            // For the last row this also shows that the declaration is not put in alone when the
            // call beside it does not fit.
            EXPECT_TRUE(source_holds(before)) << "unchanged";
            ASSERT_EQ(boxes().size(), boxes_before + 1);
            EXPECT_EQ(boxes().back().text, "insufficient memory to continue.");
            EXPECT_EQ(boxes().back().caption, "Zendrel Compiler");
            ASSERT_GT(platform::message_beeps().size(), beeps_before);
            // The first beep of this run; the ones after it are not checked.
            EXPECT_EQ(platform::message_beeps()[beeps_before], 0u) << "the editor's own beep";
        }
    }
}
