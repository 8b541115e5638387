// The walk through the errors of a compile (F6): the first error selected
// after the compile, each one's line, column and message in the status
// line, the end of the list and the start again, and an error in an include
// file, which switches the editor to it after saving the text, or leaves it
// on the text when that save fails.
#include "editor_fixture.h"

#include "support/full_disk.h"

using namespace testing_support;

namespace {

DWORD selection() { return static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0)); }

} // namespace

class ErrorWalkTest : public EditorTest {
protected:
    void press_f6()
    {
        platform::inject_key(VK_F6, true);
        platform::inject_key(VK_F6, false);
        pump();
    }
    std::string status() const { return text_of(g_editor.status); }
};

TEST_F(ErrorWalkTest, ShowsEachErrorThenTheEndThenTheFirstAgain)
{
    // Line 3 starts at 32, line 4 at 41.
    write("BAD.ZNS", "DECLARE SUB Main()\r\nSUB Main()\r\n x$ = 1\r\n y$ = 2\r\nEND SUB\r\n");
    start("BAD.ZNS");
    answer({IDOK});
    command(IDM_COMPILE);
    ASSERT_EQ(box_texts(), std::vector<std::string>{"compilation complete : 2 Error(s) in source program"});
    EXPECT_EQ(status(), "[L:3 C:6] incompatible type : integer 1");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(37, 38)));
    EXPECT_EQ(GetFocus(), m_frame) << "the selection stays shown until a key";
    press_f6();
    EXPECT_EQ(status(), "[L:4 C:6] incompatible type : integer 2");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(46, 47)));
    press_f6();
    EXPECT_EQ(status(), "no more compilation messages");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(47, 47)));
    press_f6();
    EXPECT_EQ(status(), "[L:3 C:6] incompatible type : integer 1");
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ErrorWalkTest, AnErrorInAnIncludeFileOpensItAfterSavingTheText)
{
    const std::string main_text = "DECLARE SUB Main()\r\nSUB Main()\r\n x$ = 1\r\nEND SUB\r\n$INCLUDE: \"DEFS.INC\"\r\n";
    write("MAIN.ZNS", main_text);
    write("DEFS.INC", "CONST A$ = 5\r\n");
    start("MAIN.ZNS");
    answer({IDOK});
    command(IDM_COMPILE);
    ASSERT_EQ(box_texts(), std::vector<std::string>{"compilation complete : 2 Error(s) in source program"});
    EXPECT_EQ(status(), "[L:3 C:6] incompatible type : integer 1");
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 0));
    type_into_source("' edited\r\n");

    // The save before the switch fails: the editor stays on its text.
    answer({IDOK});
    {
        FullDisk full(16);
        press_f6();
    }
    EXPECT_EQ(boxes().back().text, "Error writing to " + m_dir.dos_file("MAIN.ZNS") + ".");
    EXPECT_EQ(caption(), titled_caption("MAIN.ZNS"));
    EXPECT_TRUE(g_editor.is_modified);
    EXPECT_EQ(source_text(), "' edited\r\n" + main_text);
    EXPECT_EQ(read("MAIN.ZNS"), main_text);

    press_f6();
    EXPECT_EQ(read("MAIN.ZNS"), "' edited\r\n" + main_text) << "saved before the switch";
    EXPECT_EQ(caption(), titled_caption("DEFS.INC"));
    EXPECT_EQ(source_text(), "CONST A$ = 5\r\n");
    EXPECT_EQ(status(), "[L:1 C:10] incompatible type : integer 5");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(9, 10)));
    press_f6();
    press_f6();
    EXPECT_EQ(caption(), titled_caption("MAIN.ZNS")) << "the first error again, in its file";
}

// An error whose file can no longer be opened is told with its message in
// the status line, and the next F6 goes on to the next error.
TEST_F(ErrorWalkTest, AnErrorInAFileThatIsGoneIsPassedOver)
{
    write("MAIN.ZNS", "DECLARE SUB Main()\r\nSUB Main()\r\n x$ = 1\r\nEND SUB\r\n$INCLUDE: \"DEFS.INC\"\r\n"
                      "DECLARE SUB Other()\r\nSUB Other()\r\n y$ = 2\r\nEND SUB\r\n");
    write("DEFS.INC", "CONST A$ = 5\r\n");
    start("MAIN.ZNS");
    answer({IDOK});
    command(IDM_COMPILE);
    ASSERT_EQ(box_texts(), std::vector<std::string>{"compilation complete : 3 Error(s) in source program"});
    ASSERT_EQ(std::remove(m_dir.file("DEFS.INC").c_str()), 0);

    answer({IDOK});
    press_f6();
    EXPECT_EQ(boxes().back().text, "Cannot open file");
    EXPECT_EQ(caption(), titled_caption("MAIN.ZNS"));
    EXPECT_EQ(status(), "[L:1 C:10] incompatible type : integer 5");
    size_t boxes_before = boxes().size();
    press_f6();
    EXPECT_EQ(boxes().size(), boxes_before);
    EXPECT_EQ(status(), "[L:8 C:6] incompatible type : integer 2");
}
