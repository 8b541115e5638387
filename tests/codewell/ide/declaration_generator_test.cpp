// The Syntax menu's declaration generators driven on the headless display:
// the text each inserts at the caret, byte for byte, what each refuses
// with a beep, and that what stands on its own compiles.
#include "editor_fixture.h"

#include "compile_driver.h"
#include "declaration_dialogs.h"

#include <functional>

using namespace testing_support;

namespace {

class GeneratorTest : public EditorTest {
protected:
    // Runs the command's dialog with `steps` done in it; a dialog the
    // steps leave open is cancelled.
    void generate(UINT id, const std::function<void(HWND)>& steps)
    {
        while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, id, 0); return 0; },
                          [&](HWND dialog) {
                              m_caption = text_of(dialog);
                              steps(dialog);
                              PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                          });
        pump();
    }
    static void set(HWND dialog, int field, const char* text) { SetDlgItemText(dialog, field, text); }
    static void press(HWND dialog, int button) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0); }
    static void notify(HWND dialog, int control, WORD code)
    {
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(control), MAKELONG(GetDlgItem(dialog, control), code));
    }
    static void choose(HWND dialog, int combo, int index)
    {
        SendDlgItemMessage(dialog, combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        notify(dialog, combo, CBN_SELCHANGE);
    }
    static void pick_event(HWND dialog, const char* event)
    {
        auto index = SendDlgItemMessage(dialog, IDC_METHOD_EVENTS, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        pointer_to_lparam(const_cast<char*>(event)));
        ASSERT_NE(index, LB_ERR) << event;
        SendDlgItemMessage(dialog, IDC_METHOD_EVENTS, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        notify(dialog, IDC_METHOD_EVENTS, LBN_SELCHANGE);
        press(dialog, IDC_GEN_ADD);
    }
    static bool is_enabled(HWND dialog, int control) { return IsWindowEnabled(GetDlgItem(dialog, control)) != 0; }
    static size_t beeps() { return platform::message_beeps().size(); }

    // The text compiled inside a small module; the error count.
    int compile(const std::string& declarations)
    {
        std::string module = declarations + "DECLARE SUB Main()\r\nSUB Main()\r\nEND SUB\r\n";
        return compile_text(m_dir.dos_file("GEN.ZNS").c_str(), module.c_str());
    }
    void TearDown() override
    {
        free_compile_state();
        EditorTest::TearDown();
    }

    std::string m_caption;
};

} // namespace

TEST_F(GeneratorTest, GenerateFollowsTheNameFieldAndCancelInsertsNothing)
{
    const struct {
        UINT command;
        int name_field;
        const char* caption;
    } cases[] = {
        {IDM_RECORD_TYPE, IDC_RECORD_TYPE_NAME, "Record Data Type Gen."},
        {IDM_METHOD, IDC_GEN_NAME, "Method Gen."},
        {IDM_DECLARE_DLL, IDC_GEN_NAME, "Declare DLL Gen."},
        {IDM_DECLARE_ZNX_DLL, IDC_GEN_NAME, "Declare ZNX-DLL Gen."},
        {IDM_DECLARE_RECORD, IDC_GEN_NAME, "Declare Record Variable Gen."},
        {IDM_DECLARE_CONST, IDC_GEN_NAME, "Declare Constant Gen."},
        {IDM_DECLARE_ARRAY, IDC_GEN_NAME, "Declare Array Gen."},
    };
    start();
    type_into_source("kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        generate(c.command, [&](HWND dialog) {
            EXPECT_FALSE(is_enabled(dialog, IDC_GEN_GENERATE));
            set(dialog, c.name_field, "X");
            EXPECT_TRUE(is_enabled(dialog, IDC_GEN_GENERATE));
            set(dialog, c.name_field, "");
            EXPECT_FALSE(is_enabled(dialog, IDC_GEN_GENERATE));
            set(dialog, c.name_field, "X");
            press(dialog, IDCANCEL);
        });
        EXPECT_EQ(m_caption, c.caption);
        EXPECT_EQ(source_text(), "kept");
        EXPECT_EQ(GetFocus(), g_editor.source);
    }
    EXPECT_TRUE(boxes().empty()) << "no command says not available";
}

TEST_F(GeneratorTest, RecordTypeKeepsEachElementOnceAndCompiles)
{
    start();
    generate(IDM_RECORD_TYPE, [&](HWND dialog) {
        EXPECT_FALSE(is_enabled(dialog, IDC_GEN_LENGTH));
        set(dialog, IDC_RECORD_TYPE_NAME, "PERSON");
        set(dialog, IDC_RECORD_ELEMENT_NAME, "NAME");
        choose(dialog, IDC_GEN_TYPE, 5);
        EXPECT_TRUE(is_enabled(dialog, IDC_GEN_LENGTH));
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_GEN_LENGTH_LABEL)), "&Length :");
        set(dialog, IDC_GEN_LENGTH, "123");
        press(dialog, IDC_GEN_ADD);
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_RECORD_ELEMENT_NAME)), "") << "emptied after Add";
        set(dialog, IDC_RECORD_ELEMENT_NAME, "NAME");
        press(dialog, IDC_GEN_ADD);
        set(dialog, IDC_RECORD_ELEMENT_NAME, "HOME");
        choose(dialog, IDC_GEN_TYPE, 6);
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_GEN_LENGTH_LABEL)), "&Record Name :");
        size_t before = beeps();
        press(dialog, IDC_GEN_ADD);
        EXPECT_EQ(beeps(), before + 1) << "a record element needs its record name";
        set(dialog, IDC_GEN_LENGTH, "PLACE");
        press(dialog, IDC_GEN_ADD);
        set(dialog, IDC_RECORD_ELEMENT_NAME, "AGE");
        choose(dialog, IDC_GEN_TYPE, 1);
        EXPECT_FALSE(is_enabled(dialog, IDC_GEN_LENGTH));
        press(dialog, IDC_GEN_ADD);
        EXPECT_EQ(list_box_items(dialog, IDC_RECORD_ELEMENTS),
                  (std::vector<std::string>{"NAME as STRING * 123", "HOME as PLACE", "AGE as INTEGER"}));

        // Delete follows the selection; the last entry gone disables Clear All.
        SendDlgItemMessage(dialog, IDC_RECORD_ELEMENTS, LB_SETCURSEL, 1, 0);
        notify(dialog, IDC_RECORD_ELEMENTS, LBN_SELCHANGE);
        EXPECT_TRUE(is_enabled(dialog, IDC_GEN_DELETE));
        press(dialog, IDC_GEN_DELETE);
        EXPECT_FALSE(is_enabled(dialog, IDC_GEN_DELETE));
        EXPECT_EQ(list_box_items(dialog, IDC_RECORD_ELEMENTS),
                  (std::vector<std::string>{"NAME as STRING * 123", "AGE as INTEGER"}));
        EXPECT_TRUE(is_enabled(dialog, IDC_GEN_CLEAR_ALL));
        press(dialog, IDC_GEN_GENERATE);
    });
    const std::string record = "TYPE PERSON\r\n  NAME as STRING * 123\r\n  AGE as INTEGER\r\nEND TYPE\r\n";
    EXPECT_EQ(source_text(), record);
    EXPECT_EQ(compile(record), 0);

    SetWindowText(g_editor.source, "");
    generate(IDM_RECORD_TYPE, [&](HWND dialog) {
        set(dialog, IDC_RECORD_TYPE_NAME, "EMPTY");
        set(dialog, IDC_RECORD_ELEMENT_NAME, "A");
        press(dialog, IDC_GEN_ADD);
        press(dialog, IDC_GEN_CLEAR_ALL);
        EXPECT_TRUE(list_box_items(dialog, IDC_RECORD_ELEMENTS).empty());
        EXPECT_FALSE(is_enabled(dialog, IDC_GEN_CLEAR_ALL));
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(source_text(), "TYPE EMPTY\r\nEND TYPE\r\n");
}

TEST_F(GeneratorTest, MethodGenWritesTheIncludeLineOnlyAtTheRunsFirstGenerate)
{
    start();
    type_into_source("' top\r\n");
    generate(IDM_METHOD, [&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_METHOD_INCLUDE), 1u);
        EXPECT_EQ(list_box_items(dialog, IDC_METHOD_EVENTS).size(), 11u) << "GENERAL's events";
        set(dialog, IDC_GEN_NAME, "OBJ1");
        pick_event(dialog, "EVN_CLICK");
        pick_event(dialog, "EVN_DROP");
        pick_event(dialog, "EVN_CLICK");
        press(dialog, IDC_GEN_GENERATE);
    });
    const std::string include = "$include : \"EVENTS.INC\"\r\n";
    const std::string head = "DECLARE SUB OBJ1 (Event, p1$, p2$)\r\nSUB OBJ1 (Event, p1$, p2$)\r\n";
    const std::string body = "\r\nselect case (Event)\r\n  case EVN_CLICK\r\n\r\n  case EVN_DROP\r\n\r\n"
                             "  case else\r\n\r\nend select\r\nEND SUB\r\n";
    EXPECT_EQ(source_text(), include + "' top\r\n" + head + body);
    DWORD caret = LOWORD(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
    EXPECT_EQ(caret, include.size() + 7 + head.size()) << "at the line after the SUB line";

    write("EVENTS.INC", "CONST EVN_CLICK = 1\r\nCONST EVN_DROP = 2\r\n");
    EXPECT_EQ(compile_text(m_dir.dos_file("GEN.ZNS").c_str(), source_text().c_str()), 0);

    // The second time: the switch is off, and a select case is added by
    // its exact name across the kinds.
    SetWindowText(g_editor.source, "");
    generate(IDM_METHOD, [&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_METHOD_INCLUDE), 0u);
        choose(dialog, IDC_METHOD_KIND, 2);
        EXPECT_EQ(list_box_items(dialog, IDC_METHOD_EVENTS),
                  (std::vector<std::string>{"EVN_TABLEINPUT", "EVN_STARTEDIT"}));
        pick_event(dialog, "EVN_TABLEINPUT");
        choose(dialog, IDC_METHOD_KIND, 0);
        pick_event(dialog, "EVN_TAB");
        EXPECT_EQ(list_box_items(dialog, IDC_METHOD_CASES), (std::vector<std::string>{"EVN_TABLEINPUT", "EVN_TAB"}));
        press(dialog, IDC_GEN_CLEAR_ALL);
        set(dialog, IDC_GEN_NAME, "OBJ2");
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(source_text(), "DECLARE SUB OBJ2 (Event, p1$, p2$)\r\nSUB OBJ2 (Event, p1$, p2$)\r\n\r\nEND SUB\r\n");
}

TEST_F(GeneratorTest, LibraryDeclarationsFollowTheExtensionRules)
{
    const struct {
        UINT command;
        bool is_sub;
        const char* library;
        const char* alias;
        const char* expected;  // "" when refused with a beep
    } cases[] = {
        {IDM_DECLARE_DLL, false, "USER", "GetTickCount", "DECLARE FUNCTION Ticks () LIB \"USER.DLL GetTickCount\"\r\n"},
        {IDM_DECLARE_DLL, true, "kernel.exe", "Yield", "DECLARE SUB Ticks () LIB \"kernel.exe Yield\"\r\n"},
        {IDM_DECLARE_DLL, false, "SYS.dll", "A", "DECLARE FUNCTION Ticks () LIB \"SYS.dll A\"\r\n"},
        {IDM_DECLARE_DLL, false, "C:\\MY.DIR\\USER", "A", ""},
        {IDM_DECLARE_DLL, false, "USER.ZNX", "A", ""},
        {IDM_DECLARE_DLL, false, "", "A", ""},
        {IDM_DECLARE_DLL, false, "USER", "", ""},
        {IDM_DECLARE_ZNX_DLL, false, "SHAPES", "", "EXTERN DECLARE FUNCTION Ticks () \"SHAPES.ZNX\"\r\n"},
        {IDM_DECLARE_ZNX_DLL, true, "shapes.znx", "", "EXTERN DECLARE SUB Ticks () \"shapes.znx\"\r\n"},
        {IDM_DECLARE_ZNX_DLL, false, "SHAPES.DLL", "", ""},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        SetWindowText(g_editor.source, "");
        size_t before = beeps();
        generate(c.command, [&](HWND dialog) {
            EXPECT_EQ(is_enabled(dialog, IDC_DLL_ALIAS), c.command == IDM_DECLARE_DLL);
            set(dialog, IDC_GEN_NAME, "Ticks ()");
            if (c.is_sub)
                CheckRadioButton(dialog, IDC_DLL_SUB, IDC_DLL_FUNCTION, IDC_DLL_SUB);
            set(dialog, IDC_DLL_LIBRARY, c.library);
            set(dialog, IDC_DLL_ALIAS, c.alias);
            press(dialog, IDC_GEN_GENERATE);
        });
        EXPECT_EQ(source_text(), c.expected);
        EXPECT_EQ(beeps(), before + (c.expected[0] ? 0 : 1));
        if (c.expected[0]) {
            EXPECT_EQ(compile(c.expected), 0);
        }
    }
}

TEST_F(GeneratorTest, RecordVariableNeedsItsType)
{
    start();
    size_t before = beeps();
    generate(IDM_DECLARE_RECORD, [&](HWND dialog) {
        set(dialog, IDC_GEN_NAME, "WHO");
        press(dialog, IDC_GEN_GENERATE);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_DIMREC_TYPE));
        set(dialog, IDC_DIMREC_TYPE, "PERSON");
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(source_text(), "DIM WHO as PERSON\r\n");
    EXPECT_EQ(compile("TYPE PERSON\r\n  AGE as INTEGER\r\nEND TYPE\r\n" + source_text()), 0);
}

TEST_F(GeneratorTest, ConstantSuffixFitsTheType)
{
    const struct {
        int type;
        const char* name;
        const char* fitted;
        BOOL fits;
    } cases[] = {
        {0, "MAX", "MAX", TRUE},   {0, "MAX$", "MAX", FALSE}, {0, "MAX#", "MAX", FALSE},
        {1, "N%", "N%", TRUE},     {1, "N$", "N%", FALSE},    {1, "N", "N%", FALSE},
        {2, "PI#", "PI#", TRUE},   {2, "PI%", "PI#", FALSE},  {2, "PI", "PI#", FALSE},
        {3, "T$", "T$", TRUE},     {3, "T#", "T$", FALSE},    {3, "T", "T$", FALSE},
        {1, "", "", FALSE},
    };
    for (const auto& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "%s", c.name);
        EXPECT_EQ(apply_constant_suffix(0, c.type, name), c.fits) << c.type << " " << c.name;
        EXPECT_STREQ(name, c.fitted) << c.type << " " << c.name;
    }
}

TEST_F(GeneratorTest, ConstantDialogCorrectsTheNameFirstAndKeepsItsType)
{
    start();
    size_t before = beeps();
    generate(IDM_DECLARE_CONST, [&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_GEN_TYPE, CB_GETCOUNT, 0, 0), 4);
        choose(dialog, IDC_GEN_TYPE, 1);
        set(dialog, IDC_GEN_NAME, "COUNT");
        set(dialog, IDC_CONST_VALUE, "10");
        press(dialog, IDC_GEN_GENERATE);
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_GEN_NAME)), "COUNT%");
        EXPECT_EQ(source_text(), "") << "the first Generate only corrects the name";
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(source_text(), "CONST COUNT% = 10\r\n");
    EXPECT_EQ(compile(source_text()), 0);

    SetWindowText(g_editor.source, "");
    generate(IDM_DECLARE_CONST, [&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_GEN_TYPE, CB_GETCURSEL, 0, 0), 1) << "the type is kept";
        set(dialog, IDC_GEN_NAME, "LIMIT%");
        press(dialog, IDC_GEN_GENERATE);
        EXPECT_EQ(source_text(), "") << "an empty INTEGER value is refused";
        choose(dialog, IDC_GEN_TYPE, 3);
        set(dialog, IDC_GEN_NAME, "TITLE$");
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(source_text(), "CONST TITLE$ = \"\"\r\n");
    EXPECT_EQ(compile(source_text()), 0);
}

TEST_F(GeneratorTest, ArrayDimensionsAndTypes)
{
    start();
    generate(IDM_DECLARE_ARRAY, [&](HWND dialog) {
        EXPECT_EQ(text_of(GetDlgItem(dialog, 708)), "1");
        EXPECT_FALSE(is_enabled(dialog, 708));
        set(dialog, IDC_GEN_NAME, "NAMES");
        choose(dialog, IDC_ARRAY_DIMENSIONS, 1);
        EXPECT_TRUE(is_enabled(dialog, 709));
        EXPECT_FALSE(is_enabled(dialog, 710));
        set(dialog, 707, "10");
        set(dialog, 708, "0");
        set(dialog, 709, "5");
        choose(dialog, IDC_GEN_TYPE, 5);
        set(dialog, IDC_GEN_LENGTH, "20");
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(source_text(), "DIM NAMES(10,0 TO 5) as STRING * 20\r\n");
    EXPECT_EQ(compile(source_text()), 0);

    SetWindowText(g_editor.source, "");
    size_t before = beeps();
    generate(IDM_DECLARE_ARRAY, [&](HWND dialog) {
        set(dialog, IDC_GEN_NAME, "GRID");
        choose(dialog, IDC_ARRAY_DIMENSIONS, 2);
        set(dialog, 707, "4");
        set(dialog, 709, "4");
        press(dialog, IDC_GEN_GENERATE);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 711)) << "the empty bound";
        set(dialog, 711, "2");
        choose(dialog, IDC_GEN_TYPE, 2);
        press(dialog, IDC_GEN_GENERATE);
    });
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(source_text(), "DIM GRID(4,4,2) as REAL\r\n");
    EXPECT_EQ(compile(source_text()), 0);
}

// Near the 64 KB the source holds, a generated declaration goes in whole or
// not at all: after the beep and the message of a change beyond the
// source's room the dialog stays open, and Generate works again once there
// is room. The handler's include line and the handler go in together.
TEST_F(GeneratorTest, ADeclarationGoesInWholeOrNotAtAllNearTheSourcesEnd)
{
    const std::string record = "TYPE EMPTY\r\nEND TYPE\r\n";
    const std::string handler = "DECLARE SUB OBJ1 (Event, p1$, p2$)\r\nSUB OBJ1 (Event, p1$, p2$)\r\n\r\nEND SUB\r\n";
    const std::string include = "$include : \"EVENTS.INC\"\r\n";
    const struct {
        const char* name;
        UINT command;
        int name_field;
        const char* generated_name;
        std::string text;
        size_t short_room;
    } cases[] = {
        {"record type", IDM_RECORD_TYPE, IDC_RECORD_TYPE_NAME, "EMPTY", record, record.size() - 1},
        {"handler", IDM_METHOD, IDC_GEN_NAME, "OBJ1", include + handler, handler.size()},
    };
    start();
    for (const auto& c : cases) {
        for (size_t room : {c.short_room, c.text.size()}) {
            SCOPED_TRACE(std::string(c.name) + " with room for " + std::to_string(room));
            bool is_refused = room < c.text.size();
            std::string before = fill_source_leaving(room);
            size_t boxes_before = boxes().size(), beeps_before = beeps();
            if (is_refused)
                answer({IDOK});
            generate(c.command, [&](HWND dialog) {
                set(dialog, c.name_field, c.generated_name);
                if (c.command == IDM_METHOD)
                    CheckDlgButton(dialog, IDC_METHOD_INCLUDE, 1);
                press(dialog, IDC_GEN_GENERATE);
                if (!is_refused)
                    return;
                EXPECT_TRUE(source_holds(before)) << "unchanged";
                EXPECT_EQ(box_texts().back(), "insufficient memory to continue.");
                ASSERT_GT(beeps(), beeps_before);
                EXPECT_EQ(platform::message_beeps()[beeps_before], 0u) << "the editor's own beep";
                SetWindowText(g_editor.source, "");
                press(dialog, IDC_GEN_GENERATE);
            });
            EXPECT_TRUE(source_holds(is_refused ? c.text : c.text + before));
            EXPECT_EQ(boxes().size(), boxes_before + (is_refused ? 1 : 0));
        }
    }
}
