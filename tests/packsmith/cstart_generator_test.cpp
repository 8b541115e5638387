// The native-handler skeleton: the two files equal the texts made of their
// pieces, the dispatcher compiles with gcc and calls each form's handler,
// and a file that cannot be made or written leaves the earlier files.
#include "cstart_generator.h"
#include "packer_messages.h"
#include "run_file_writer.h"

#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

using testing_support::read_file_bytes;
using testing_support::write_file_bytes;

namespace {

// The generator works through process-wide state, namely the current directory, the message
// settings, the pack list and chosen_main_file. SetUp puts the first two in a known state for each
// test, TearDown clears what could leak into the next one, and select fills the pack list just
// before a run.
class CstartGenerator : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty target directory makes the generator write to the current one, so this has to
        // be m_dir before any run: file() looks for CSTART.H and CSTART.C there.
        ASSERT_EQ(_dos_chdir(m_dir.dos_file("").c_str()), 0u);
        set_packer_messages_to_standard_error(false);
        // The answers are queued ahead because generate_cstart does not return while a box waits,
        // and no one is there to press its button.
        for (int i = 0; i < 4; ++i)
            platform::queue_message_box_answer(IDOK);
    }
    void TearDown() override
    {
        platform::clear_message_box_answers();
        chosen_main_file.clear();
    }
    // The pack list of the files (DOS paths of the directory's files).
    int select(const std::vector<std::string>& names)
    {
        // Sets the globals as a side effect and returns the count, so that a test can call it
        // right in the argument list of generate_cstart.
        pack_file_count = static_cast<int>(names.size());
        // GHND fills the block with zeros. With one slot more than there are names, an empty slot
        // follows the last: three names take four slots.
        pack_file_list = GlobalAlloc(GHND, (names.size() + 1) * PACK_LIST_SLOT);
        auto* slots = static_cast<char*>(GlobalLock(pack_file_list));
        // Name i starts at i * PACK_LIST_SLOT, and each full path with its terminator has to fit
        // in one slot.
        for (size_t i = 0; i < names.size(); ++i)
            std::strcpy(slots + i * PACK_LIST_SLOT, m_dir.dos_file(names[i]).c_str());
        // From here the block belongs to generate_cstart, which frees it and sets the handle to 0,
        // after a failure to create the file as well. The tests never free it themselves.
        GlobalUnlock(pack_file_list);
        return pack_file_count;
    }
    std::string file(const char* name) const { return read_file_bytes(m_dir.file(name)); }

    testing_support::TempDir m_dir;
};

// The C text of a string literal holding the text.
std::string escaped(const std::string& text)
{
    std::string out;
    // A backslash or a quote gets a backslash before it, so C:\A.ZNL becomes C:\\A.ZNL and reads
    // back as the same path once compiled.
    for (char c : text)
        out += (c == '\\' || c == '"') ? std::string("\\") + c : std::string(1, c);
    return out;
}

} // namespace

TEST_F(CstartGenerator, TheFilesAreThePartsPiecesAndTheDispatcherCallsEachFormsHandler)
{
    chosen_main_file = m_dir.dos_file("forms\\MAIN.ZNL");
    // None of these files is made on the disk: the names are enough for the generator. Two of them
    // lie in subdirectories, to show that neither directory nor extension gets into a function's
    // name: x\ITEMS.ZNL gives ITEMS.
    ASSERT_EQ(generate_cstart("", select({"forms\\MAIN.ZNL", "ORDERS.ZNL", "x\\ITEMS.ZNL"})), 0);
    EXPECT_EQ(pack_file_list, 0) << "the list is freed";
    // The opening comment is taken from the output instead of being spelt out. The + 4 takes in
    // the first line's CR LF and the two bytes after it. The same piece then has to open both
    // files.
    std::string comment = file("CSTART.H").substr(0, file("CSTART.H").find("\r\n") + 4);
    ASSERT_EQ(comment.substr(0, 2), "/*");
    std::string header = comment + "\r\n /* procedures called from DispatchProc Prototypes */\r\n";
    std::string source = comment + "#include<windows.h>\r\n#include\"cstart.h\"\r\n\r\n\r\n" +
                         "char  MainZnlFile[] = \"" + escaped(chosen_main_file) + "\";\r\n\r\n" +
                         "/*\r\nDispatchProc is called when a script in C language must be executed" +
                         "\r\n(command CSCRIPT in a method)" + "\r\nhWnd is the Window handle of the active Screen," +
                         "\r\nCurFid is the current FID identifier," + "\r\nProc contains the name of the current Screen" +
                         "\r\n(i.e.: file name without .ZNL extension)" +
                         "\r\nDispatchProc returns TRUE if dispatch processed\r\n*/\r\n\r\n" +
                         "\r\nBOOL DispatchProc(HWND hWnd,int CurFid,WORD EventCode,LPSTR Proc,LPSTR P1,LPSTR P2)\r\n{\r\n";
    // Prototypes and branches follow the order of the pack list, one of each a form.
    for (const char* name : {"MAIN", "ORDERS", "ITEMS"}) {
        header += std::string("\r\n void ") + name + "(HWND hWnd,int CurFid,WORD EventCode,LPSTR P1,LPSTR P2);";
        source += std::string("\r\n\tif (lstrcmpi(Proc,\"") + name + "\") == 0)\r\n\t{\r\n" + "\r\n\t\t" + name +
                  "(hWnd,CurFid,EventCode,P1,P2);" + "\r\n\t\treturn (TRUE);\r\n\t}";
    }
    source += "\r\n\treturn (FALSE);\r\n}";
    EXPECT_EQ(file("CSTART.H"), header);
    EXPECT_EQ(file("CSTART.C"), source);

    // Debian's gcc compiles it against a small windows.h, with handlers that
    // record their calls; the program checks the dispatcher and the path.
    write_file_bytes(m_dir.file("windows.h"), "typedef void* HWND; typedef unsigned short WORD; typedef char* LPSTR;\n"
                                               "typedef int BOOL;\n#define TRUE 1\n#define FALSE 0\n"
                                               "int lstrcmpi(const char* a, const char* b);\n");
    // The module is written for a system whose names ignore case.
    std::filesystem::copy_file(m_dir.file("CSTART.H"), m_dir.file("cstart.h"));
    // The exit code tells which check failed: 1 when a known form is not reached, 2 when an
    // unknown one is taken, 3 when the path differs. "orders" in small letters has to reach
    // ORDERS, and event code 7 has to arrive unchanged or the handler records "?".
    write_file_bytes(m_dir.file("check.c"),
                     "#include <strings.h>\n#include <string.h>\n#include \"windows.h\"\n#include \"cstart.h\"\n"
                     "extern char MainZnlFile[];\n"
                     "BOOL DispatchProc(HWND, int, WORD, LPSTR, LPSTR, LPSTR);\n"
                     "static const char* called = \"\";\n"
                     "int lstrcmpi(const char* a, const char* b) { return strcasecmp(a, b); }\n"
                     "void MAIN(HWND h, int f, WORD e, LPSTR p, LPSTR q) { called = \"MAIN\"; }\n"
                     "void ORDERS(HWND h, int f, WORD e, LPSTR p, LPSTR q) { called = e == 7 ? \"ORDERS\" : \"?\"; }\n"
                     "void ITEMS(HWND h, int f, WORD e, LPSTR p, LPSTR q) { called = \"ITEMS\"; }\n"
                     "int main(int argc, char** argv) {\n"
                     "  if (!DispatchProc(0, 1, 7, \"orders\", \"\", \"\") || strcmp(called, \"ORDERS\")) return 1;\n"
                     "  if (DispatchProc(0, 1, 7, \"nosuch\", \"\", \"\")) return 2;\n"
                     "  return strcmp(MainZnlFile, argv[1]) ? 3 : 0;\n}\n");
    std::string dir = m_dir.path();
    // ".C" would be taken for C++: the files are C.
    std::string build = "gcc -Wall -Werror -I " + dir + " -o " + dir + "/check -x c " + dir +
                        "/CSTART.C " + dir + "/check.c";
    // With -Werror a mere warning in the generated source fails the test. It stops here on
    // failure, since there would be no program to run below.
    ASSERT_EQ(std::system(build.c_str()), 0);
    // The single quotes keep the shell from touching the backslashes, so the program compares the
    // real path with what the compiler made of the escaped literal.
    EXPECT_EQ(std::system((dir + "/check '" + chosen_main_file + "'").c_str()), 0);
}

TEST_F(CstartGenerator, ARunReplacesBothFilesAndAFailureLeavesTheEarlierOnes)
{
    ASSERT_EQ(generate_cstart("", select({"A.ZNL"})), 0);
    ASSERT_EQ(generate_cstart("", select({"B.ZNL", "C.ZNL"})), 0);
    EXPECT_NE(file("CSTART.H").find("void C("), std::string::npos) << "the second run replaced them";
    // The files of the second run are the reference that both failures below must leave byte for
    // byte.
    const std::string header = file("CSTART.H"), source = file("CSTART.C");

    // The directory does not exist, yet the result is 0 as after a good run. The failure shows in
    // the last message alone.
    EXPECT_EQ(generate_cstart(m_dir.dos_file("nowhere\\").c_str(), select({"D.ZNL"})), 0);
    EXPECT_EQ(last_packer_message(), ".ZNR File Creation Error");
    EXPECT_EQ(pack_file_list, 0);

    {
        // The inner block ends the full disk before the files are read back and the directory is
        // searched.
        testing_support::FullDisk full(200);
        generate_cstart("", select({"E.ZNL", "F.ZNL", "G.ZNL"}));
    }
    EXPECT_EQ(last_packer_message(), "Not enough disk space");
    EXPECT_EQ(file("CSTART.H"), header);
    EXPECT_EQ(file("CSTART.C"), source);
    size_t left = 0;
    // rfind with position 0 matches at the start of the name alone, so each name that begins with
    // ~ZN adds 1.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        left += entry.path().filename().string().rfind("~ZN", 0) == 0;
    EXPECT_EQ(left, 0u) << "no temporary file is left";
}
