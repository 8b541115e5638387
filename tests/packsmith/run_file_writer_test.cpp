// Packing files with the writer and reading them back with the runtime's
// run-file reader.
#include "command_line.h"
#include "list_file.h"
#include "packer_messages.h"
#include "run_file_writer.h"

#include "runtime/forms/form_fixture.h"
#include "forms/forms.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"
#include "user/session_end.h"
#include "win/kernel_system.h"
#include "win/dialogs.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Each test packs inside its own directory, which SetUp makes the current one, then loads the
// result through the runtime. The runtime keeps the loaded directory, which is how member_text and
// load_form_file find members without being handed it; the tests do not free the handle.
class Packing : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        _dos_chdir(dos_name("").c_str());
        // Message boxes take their answers from this queue, so packing that reports something goes
        // on as if OK were pressed. A test that needs another answer must clear the queue first,
        // as these OKs come before it.
        for (int i = 0; i < 8; ++i)
            platform::queue_message_box_answer(IDOK);
    }
    void TearDown() override
    {
        platform::clear_message_box_answers();
        // The loaded directory is state of the runtime, not of the fixture, and would otherwise
        // still be there for the next test.
        free_run_file_directory();
        FormFileTest::TearDown();
    }

    std::string dos_name(const std::string& name) const { return m_dir.dos_file(name); }
    void write_file(const std::string& name, const std::string& bytes) const
    {
        // Missing parent directories are made here, so a name such as src/pictures/LOGO.BMP needs
        // no preparation. The stream is a temporary, closed at the end of its statement, so the
        // bytes are in the file before packing starts; binary mode leaves CR LF as given.
        std::filesystem::create_directories(std::filesystem::path(m_dir.file(name)).parent_path());
        std::ofstream(m_dir.file(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(m_dir.file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_dir.file(name)); }

    // The member names of the run file, in directory order.
    std::vector<std::string> members(HGLOBAL directory) const
    {
        std::vector<std::string> names;
        auto* header = static_cast<RunFileHeader*>(GlobalLock(directory));
        // Only the slots in use are read, and these come first in the directory, so a file left
        // out shows as a shorter list, not as an empty name.
        for (int i = 0; i < header->entries_used; ++i)
            names.push_back(run_file_entries(header)[i].name);
        GlobalUnlock(directory);
        return names;
    }

    HGLOBAL load(const std::string& name)
    {
        char buffer[128];
        std::strcpy(buffer, dos_name(name).c_str());
        return load_run_file(buffer, sizeof buffer);
    }

    std::string member_text(const char* name)
    {
        DWORD length = 0;
        HGLOBAL block = read_file_to_handle(name, &length);
        if (!block)
            return "<none>";
        std::string text(static_cast<const char*>(GlobalLock(block)), length);
        GlobalUnlock(block);
        GlobalFree(block);
        return text;
    }

    testing_support::TempDir m_dir;
};

TEST_F(Packing, AListIsPackedAndEveryMemberReadsBackByName)
{
    HGLOBAL form = new_form_record();
    add_object(&form, ObjectKind::Rectangle, "Frame");
    char form_name[128];
    std::strcpy(form_name, dos_name("src/ORDERS.ZNL").c_str());
    // This creates src, so that save_form_file has a directory to write to; the saved form then
    // takes the place of the empty file.
    write_file("src/ORDERS.ZNL", "");
    ASSERT_EQ(save_form_file(form, form_name), 1);
    free_form_record(form);
    write_file("src/ORDERS.ZNX", "compiled module");
    write_file("src/pictures/LOGO.BMP", std::string(70000, 'b'));
    write_file("src/EMPTY.TXT", "");
    write_file("NOTES.TXT", "notes on disk");
    // The list mixes the shapes a line may take: an empty line is passed over, leading blanks are
    // skipped, and the path ends at the blank before the remark. Four members result, each under
    // its bare file name.
    write_file("ORDERS.LST", dos_name("src/ORDERS.ZNL") + "\r\n" + dos_name("src/ORDERS.ZNX") + "\r\n\r\n  " +
                                 dos_name("src/pictures/LOGO.BMP") + "  the logo\r\n" + dos_name("src/EMPTY.TXT") +
                                 "\r\n");

    merge_from_list_file(dos_name("ORDERS.LST").c_str());
    ASSERT_TRUE(exists("ORDERS.ZNR")) << last_packer_message();
    HGLOBAL directory = load("ORDERS.ZNR");
    ASSERT_NE(directory, 0);
    EXPECT_EQ(members(directory), (std::vector<std::string>{"ORDERS.ZNL", "ORDERS.ZNX", "LOGO.BMP", "EMPTY.TXT"}));

    EXPECT_EQ(member_text("c:\\elsewhere\\logo.bmp"), std::string(70000, 'b')) << "path dropped, case ignored";
    EXPECT_EQ(member_text("ORDERS.ZNX"), "compiled module");
    EXPECT_EQ(member_text("EMPTY.TXT"), "<none>") << "an empty member reads as nothing";
    EXPECT_EQ(member_text("NOTES.TXT"), "notes on disk") << "a member the run file lacks comes from disk";
    EXPECT_EQ(run_file_has_member("x:logo.BMP"), 1);
    EXPECT_EQ(run_file_has_member("NOTES.TXT"), 0);

    LONG offset = 0, length = 0;
    HFILE module = open_script_source("C:\\APP\\ORDERS.V2", &offset, &length);
    ASSERT_NE(module, 0);
    // The request names ORDERS.V2, yet 15 is the length of "compiled module", the text of
    // ORDERS.ZNX: neither the path nor the extension asked for decides which member is opened. The
    // file handle is the caller's to close.
    EXPECT_EQ(length, 15);
    _lclose(module);
    std::filesystem::remove(m_dir.file("src/ORDERS.ZNL"));
    HGLOBAL loaded = load_form_file("C:\\X\\orders.znl");
    ASSERT_NE(loaded, 0) << "the form comes from the run file";
    EXPECT_STREQ(heap_text(object_at(loaded, 0).name), "Frame");
    free_form_record(loaded);
}

TEST_F(Packing, WhatDoesNotFitIsLeftOutWithAMessage)
{
    write_file("MAIN.ZNL", "main");
    write_file("A_VERY_LONG_NAME.TXT", "long");
    write_file("ONE.TXT", "one");
    write_file("MAIN.ZNR", "an old run file");
    // Each offending line stands between two good ones, so ONE.TXT shows that packing goes on
    // after it. The first name has 20 characters, where the limit is 12.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"A_VERY_LONG_NAME.TXT", "File name A_VERY_LONG_NAME.TXT is longer than 12 characters: it is left out"},
        {"MAIN.ZNR", "is the .ZNR file being written: it is left out"},
        {"MISSING.TXT", "ZNL file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        write_file("MAIN.LST", dos_name("MAIN.ZNL") + "\r\n" + dos_name(c.line) + "\r\n" + dos_name("ONE.TXT"));
        merge_from_list_file(dos_name("MAIN.LST").c_str());
        EXPECT_NE(last_packer_message().find(c.message), std::string::npos) << last_packer_message();
        HGLOBAL directory = load("MAIN.ZNR");
        ASSERT_NE(directory, 0);
        EXPECT_EQ(members(directory), (std::vector<std::string>{"MAIN.ZNL", "ONE.TXT"}));
    }
}

TEST_F(Packing, CancelOnAMissingFileEndsPackingWithAValidRunFile)
{
    // The OKs queued by SetUp would be used up before the Cancel; with them gone the first box
    // gets it.
    platform::clear_message_box_answers();
    platform::queue_message_box_answer(IDCANCEL);
    size_t before = platform::shown_message_boxes().size();
    write_file("MAIN.ZNL", "main");
    write_file("ONE.TXT", "one");
    write_file("MAIN.LST", "MAIN.ZNL\r\nMISSING.TXT\r\nONE.TXT");
    merge_from_list_file("MAIN.LST");
    ASSERT_EQ(platform::shown_message_boxes().size(), before + 1);
    EXPECT_EQ(platform::shown_message_boxes().back().style & MB_TYPEMASK, MB_OKCANCEL);
    // Cancel keeps what was packed so far: MAIN.ZNL is in, MISSING.TXT brought up the box, and
    // ONE.TXT is not reached although it exists.
    HGLOBAL directory = load("MAIN.ZNR");
    ASSERT_NE(directory, 0);
    EXPECT_EQ(members(directory), std::vector<std::string>{"MAIN.ZNL"});
}

TEST_F(Packing, ListsThatCannotBePackedWriteNoRunFile)
{
    write_file("ONE.TXT", "one");
    std::string too_many = "ONE.TXT";
    // The string starts with one entry and the loop adds 2616, which makes 2617, one above the
    // limit. One small file can serve for all entries, since the list is refused by its count.
    for (int i = 0; i < 2616; ++i)
        too_many += "\r\nONE.TXT";
    const struct {
        const char* list;
        std::string text;
        const char* message;
    } cases[] = {
        {"NONE.LST", "", "input file"},
        {"SHORT.LST", "a.b\r\n" + dos_name("ONE.TXT"), "main .ZNL file not found"},
        {"GONE.LST", dos_name("GONE.ZNL"), "Main ZNL file"},
        {"MANY.LST", too_many, "A .ZNR file holds at most 2616 files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // An empty text stands for a list file that is not created at all, which is the case of
        // NONE.LST.
        if (!c.text.empty())
            write_file(c.list, c.text);
        merge_from_list_file(dos_name(c.list).c_str());
        EXPECT_NE(last_packer_message().find(c.message), std::string::npos) << last_packer_message();
    }
    for (const char* run_file : {"GONE.ZNR", "ONE.ZNR", "A.ZNR"})
        EXPECT_FALSE(exists(run_file)) << run_file;
}

// Packing dispatches no messages: SIGTERM or SIGINT is seen between
// members, the unfinished run file is dropped and the old one stays; the
// request is left for the message loop, which then ends the session.
TEST_F(Packing, AnEndTheHostAsksForStopsPackingAndKeepsTheOldRunFile)
{
    write_file("MAIN.ZNL", "main");
    write_file("ONE.TXT", "one");
    write_file("MAIN.ZNR", "an old run file");
    write_file("MAIN.LST", "MAIN.ZNL\r\nONE.TXT");
    // The handler must be in place before the signal is raised, because the default action of
    // SIGTERM would end the test process.
    platform::end_session_on_host_signals();
    raise(SIGTERM);
    ASSERT_TRUE(host_asked_to_end());
    merge_from_list_file("MAIN.LST");
    EXPECT_TRUE(packing_stopped_by_host());
    EXPECT_TRUE(host_asked_to_end()) << "the request stays for the message loop";
    EXPECT_EQ(contents("MAIN.ZNR"), "an old run file");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.file("")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"MAIN.LST", "MAIN.ZNL", "MAIN.ZNR", "ONE.TXT"}));
    MSG message;
    bool is_quit = false;
    // PeekMessage, unlike GetMessage, returns nonzero for WM_QUIT as well, so the loop runs until
    // the queue is empty and the flag has to remember that the message came by.
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
        is_quit = is_quit || message.message == WM_QUIT;
    EXPECT_TRUE(is_quit) << "the loop reads the request and ends the session";
    // Reading the quit message uses up the request; if it stayed set, packing in a later test
    // would stop too.
    EXPECT_FALSE(host_asked_to_end());
}

// A run file is written beside the old one and takes its name only when
// it is complete: a member that does not fit on the disk, or an old run
// file with the read-only attribute, leaves the old run file byte for byte
// and nothing beside it; the message names what failed.
TEST_F(Packing, AFailedPackKeepsTheOldRunFile)
{
    write_file("MAIN.ZNL", "main");
    write_file("LOGO.BMP", std::string(40000, 'b'));
    write_file("MAIN.LST", "MAIN.ZNL\r\nLOGO.BMP");
    const std::string old_run_file = "the old run file";
    const struct {
        const char* name;
        bool is_read_only;
        const char* message;
    } cases[] = {
        {"full disk", false, "Error while copying LOGO.BMP"},
        {"read-only run file", true, ".ZNR File Creation Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir.file("MAIN.ZNR"));
        write_file("MAIN.ZNR", old_run_file);
        if (c.is_read_only)
            std::filesystem::permissions(m_dir.file("MAIN.ZNR"), std::filesystem::perms::owner_read);
        {
            // 20000 bytes hold the 4 of MAIN.ZNL but not the 40,000 of LOGO.BMP, so that copy
            // fails, while 1 << 20 (1,048,576) leaves room for both and the read-only attribute is
            // what fails the pack. The inner block ends the limit before the results are looked
            // at.
            testing_support::FullDisk full(c.is_read_only ? 1 << 20 : 20000);
            merge_from_list_file("MAIN.LST");
        }
        EXPECT_EQ(last_packer_message(), c.message);
        EXPECT_EQ(contents("MAIN.ZNR"), old_run_file);
        EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"LOGO.BMP", "MAIN.LST", "MAIN.ZNL", "MAIN.ZNR"}));
        std::filesystem::permissions(m_dir.file("MAIN.ZNR"), std::filesystem::perms::owner_all);
    }
}

// Only regular files are packed: a device or a named pipe on a line is
// refused at once with a message (OK goes on), never read without end or
// waited on; a list file itself must be a regular file of at most 65,535
// bytes.
TEST_F(Packing, WhatIsNoRegularFileIsRefused)
{
    write_file("MAIN.ZNL", "main");
    write_file("ONE.TXT", "one");
    // Opening a named pipe for reading normally waits until someone opens it for writing, and
    // nobody does here, so code that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(m_dir.file("PIPE.TXT").c_str(), 0600), 0);
    for (const std::string& line : {std::string("C:\\dev\\zero"), dos_name("PIPE.TXT")}) {
        SCOPED_TRACE(line);
        write_file("MAIN.LST", "MAIN.ZNL\r\n" + line + "\r\nONE.TXT");
        merge_from_list_file("MAIN.LST");
        EXPECT_EQ(last_packer_message(), line + " is not a file that can be packed");
        HGLOBAL directory = load("MAIN.ZNR");
        ASSERT_NE(directory, 0);
        EXPECT_EQ(members(directory), (std::vector<std::string>{"MAIN.ZNL", "ONE.TXT"}));
    }
    ASSERT_EQ(mkfifo(m_dir.file("PIPE.LST").c_str(), 0600), 0);
    merge_from_list_file("PIPE.LST");
    EXPECT_EQ(last_packer_message(), "input file PIPE.LST not found");
    write_file("LONG.LST", "MAIN.ZNL\r\n" + std::string(65535, ' '));
    merge_from_list_file("LONG.LST");
    EXPECT_EQ(last_packer_message(), "input file LONG.LST is longer than 65,535 bytes");
}

// A list is read once, line by line: a list of tens of thousands of blank
// lines packs what it names.
TEST_F(Packing, AListOfManyBlankLinesPacksItsEntries)
{
    write_file("MAIN.ZNL", "main");
    write_file("ONE.TXT", "one");
    std::string list = "MAIN.ZNL";
    // The list comes to 8 + 32000 * 2 + 7 = 64,015 bytes, still under the limit of 65,535. The
    // first line end closes MAIN.ZNL, which leaves 31,999 empty lines before ONE.TXT.
    for (int i = 0; i < 32000; ++i)
        list += "\r\n";
    write_file("MAIN.LST", list + "ONE.TXT");
    merge_from_list_file("MAIN.LST");
    HGLOBAL directory = load("MAIN.ZNR");
    ASSERT_NE(directory, 0) << last_packer_message();
    EXPECT_EQ(members(directory), (std::vector<std::string>{"MAIN.ZNL", "ONE.TXT"}));
}

// The run file is named after the main form and lies in the current
// directory, whatever path the main line takes; the main form is a member
// under its own name.
TEST_F(Packing, TheRunFileStaysInTheCurrentDirectory)
{
    write_file("MAIN.ZNL", "main");
    // Seen from work, this path climbs to the directory above, where MAIN.ZNL lies, by way of an X
    // that does not exist. A run file placed beside its main form would land in that upper
    // directory, where the test expects none.
    write_file("work/MAIN.LST", "X/../../MAIN.ZNL");
    _dos_chdir(dos_name("work").c_str());
    merge_from_list_file("MAIN.LST");
    EXPECT_FALSE(exists("MAIN.ZNR"));
    ASSERT_TRUE(exists("work/MAIN.ZNR")) << last_packer_message();
    HGLOBAL directory = load("work/MAIN.ZNR");
    ASSERT_NE(directory, 0);
    EXPECT_EQ(members(directory), std::vector<std::string>{"MAIN.ZNL"});
}

TEST_F(Packing, WriteRunFileWritesTheListAndTheRunFile)
{
    write_file("MAIN.ZNL", "main form");
    write_file("LOCKED.TXT", "x");
    std::vector<std::string> files = {dos_name("MAIN.ZNL"), dos_name("NOWHERE.TXT")};
    pack_file_count = static_cast<int>(files.size());
    // GHND gives a zeroed block, so the one slot beyond the file count stays empty. Each slot has
    // PACK_LIST_SLOT bytes for a name with its NUL. write_run_file takes the files from these
    // globals, so the count and the list must be set before the call.
    pack_file_list = GlobalAlloc(GHND, (files.size() + 1) * PACK_LIST_SLOT);
    auto* slots = static_cast<char*>(GlobalLock(pack_file_list));
    for (size_t i = 0; i < files.size(); ++i)
        std::strcpy(slots + i * PACK_LIST_SLOT, files[i].c_str());
    GlobalUnlock(pack_file_list);
    save_format = SAVE_BOTH;
    write_run_file(dos_name("MAIN.ZNR").c_str(), "", "", 0, 0);
    EXPECT_EQ(pack_file_list, 0) << "the list is freed";
    // The list file keeps both names, also that of NOWHERE.TXT, which the run file lacks. CR LF
    // stands between the lines, not after the last.
    EXPECT_EQ(contents("MAIN.LST"), files[0] + "\r\n" + files[1]);
    HGLOBAL directory = load("MAIN.ZNR");
    ASSERT_NE(directory, 0);
    LONG length = 0;
    EXPECT_EQ(find_run_file_member(directory, "NOWHERE.TXT", &length), -1) << "an unreadable file is absent";
    EXPECT_GT(find_run_file_member(directory, "main.znl", &length), 0);
    EXPECT_EQ(length, 9);
    free_pack_file_list();

    // The list written for names as long as the pack list holds packs the
    // same files again.
    // A directory that makes the main form's name 110 characters long.
    std::string deep = "a.long.directory/" + std::string(110 - dos_name("").size() - 30, 'd');
    write_file(deep + "/MAINFORM.ZNL", "main form");
    write_file(deep + "/ORDERS.ZNX", "module");
    files = {dos_name(deep + "/MAINFORM.ZNL"), dos_name(deep + "/ORDERS.ZNX")};
    // The name has 110 characters: the temporary directory's own, 17 for "a.long.directory/", 13
    // for "/MAINFORM.ZNL", and d's for the rest. The subtraction is unsigned, so the temporary
    // directory's DOS name must have at most 80 characters.
    ASSERT_GT(files[0].size(), 100u);
    ASSERT_LT(files[0].size(), PACK_LIST_SLOT);
    pack_file_count = static_cast<int>(files.size());
    pack_file_list = GlobalAlloc(GHND, (files.size() + 1) * PACK_LIST_SLOT);
    slots = static_cast<char*>(GlobalLock(pack_file_list));
    for (size_t i = 0; i < files.size(); ++i)
        std::strcpy(slots + i * PACK_LIST_SLOT, files[i].c_str());
    GlobalUnlock(pack_file_list);
    // Only the list is written this time. The run file comes from packing that list, which puts
    // MAINFORM.ZNR in the current directory and not in the deep one where the list lies.
    save_format = SAVE_LIST_FILE;
    write_run_file(dos_name(deep + "/MAINFORM.ZNR").c_str(), "", "", 0, 0);
    merge_from_list_file(dos_name(deep + "/MAINFORM.LST").c_str());
    // The directory of MAIN.ZNR loaded above is still held, so it is dropped before another is
    // loaded.
    free_run_file_directory();
    HGLOBAL packed = load("MAINFORM.ZNR");
    ASSERT_NE(packed, 0) << last_packer_message();
    EXPECT_EQ(members(packed), (std::vector<std::string>{"MAINFORM.ZNL", "ORDERS.ZNX"}));
    EXPECT_EQ(member_text("ORDERS.ZNX"), "module");
}

TEST(ListFile, LinesFollowTheListRules)
{
    std::string text = "  C:\\A\\MAIN.ZNL  remark\r\nab\r\n\nC:\\B.TXT\rC:\\C.TXT\r\n"
                       "C:\\" + std::string(130, 'L') + ".X";
    HGLOBAL list = GlobalAlloc(GHND, static_cast<DWORD>(text.size() + 1));
    std::strcpy(static_cast<char*>(GlobalLock(list)), text.c_str());
    GlobalUnlock(list);
    std::vector<std::string> lines;
    std::string line;
    // Lines are numbered from 1, and the first number past the end returns false. A CR ends a line
    // with or without an LF after it, which is what parts B.TXT from C.TXT.
    for (int n = 1; read_list_line(list, n, &line); ++n)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "C:\\A\\MAIN.ZNL");
    EXPECT_EQ(lines[1], "ab");
    EXPECT_EQ(lines[2], "\nC:\\B.TXT") << "a lone LF does not end a line";
    EXPECT_EQ(lines[3], "C:\\C.TXT");
    EXPECT_EQ(lines[4].size(), 127u) << "as long as a name of the pack list";
    // The count is not the number of lines that can be read: five come back above, but only 4
    // count as entries.
    EXPECT_EQ(count_list_entries(list), 4);
    GlobalFree(list);

    std::string name;
    EXPECT_FALSE(file_name_of_path("A.ZNL", &name, 1));
    // The last argument chooses the part returned: for MAIN.ZNL, 1 gives the name with its
    // extension and 2 gives MAIN. A drive's colon ends the path as a separator does.
    EXPECT_TRUE(file_name_of_path("C:\\APP\\MAIN.ZNL", &name, 1));
    EXPECT_EQ(name, "MAIN.ZNL");
    EXPECT_TRUE(file_name_of_path("C:MAIN.ZNL", &name, 2));
    EXPECT_EQ(name, "MAIN");
    EXPECT_TRUE(file_name_of_path("X/../../ESCAPE.ZNL", &name, 2));
    EXPECT_EQ(name, "ESCAPE") << "a '/' separates as a '\\' does";
}

TEST(PackerCommandLine, ListFilesAndOptions)
{
    // This makes 3 + 130 + 4 = 137 characters, more than the 127 a list line is cut to; the
    // command line keeps the name whole. The string must outlive the table, which points at its
    // characters.
    const std::string too_long = "C:\\" + std::string(130, 'L') + ".LST";
    // Option letters count in either case and may follow the slash after a blank; an unknown one
    // such as /q leaves the interactive mode. The name is put in capitals and loses its leading
    // blanks, but an unquoted one keeps the blank before an option: "x.lst / c" gives "X.LST ".
    // The slashes of /srv/work/orders.lst belong to the path and start no option.
    const struct {
        const char* text;
        int command;
        const char* name;
    } cases[] = {
        {"  orders.lst", PACKER_MERGE_LIST, "ORDERS.LST"},
        {"", PACKER_INTERACTIVE, ""},
        {"/r", PACKER_MERGE_FILES, ""},
        {"x.lst / c", PACKER_SKELETON, "X.LST "},
        {"/q", PACKER_INTERACTIVE, ""},
        {"C:\\A/B\\LIST.LST", PACKER_MERGE_LIST, "C:\\A/B\\LIST.LST"},
        {"/srv/work/orders.lst", PACKER_MERGE_LIST, "/SRV/WORK/ORDERS.LST"},
        // A path holding blanks comes between quotes, which go; a "/" inside
        // them is the path's.
        {"\"/srv/my apps/orders.lst\"", PACKER_MERGE_LIST, "/SRV/MY APPS/ORDERS.LST"},
        {"\"/srv/x/a b/c\"", PACKER_MERGE_LIST, "/SRV/X/A B/C"},
        {"\"/srv/my apps/orders.lst\" /r", PACKER_MERGE_FILES, "/SRV/MY APPS/ORDERS.LST"},
        {"C:/WORK/ORDERS.LST /R", PACKER_MERGE_FILES, "C:/WORK/ORDERS.LST "},
        {"C:\\A_DIRECTORY_WHOSE_NAME_RUNS_ON_AND_ON_PAST_EIGHTY_CHARACTERS\\AND_ANOTHER_ONE\\APPLICATION.LST",
         PACKER_MERGE_LIST,
         "C:\\A_DIRECTORY_WHOSE_NAME_RUNS_ON_AND_ON_PAST_EIGHTY_CHARACTERS\\AND_ANOTHER_ONE\\APPLICATION.LST"},
        {too_long.c_str(), PACKER_MERGE_LIST, too_long.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string name;
        EXPECT_EQ(parse_packer_command_line(c.text, &name), c.command);
        EXPECT_EQ(name, c.name);
    }
}

// Packing a list file from the command line shows no box, which would hold
// a build without a screen for ever: each message goes to standard error, a
// missing member is passed over as OK would, and the program ends with 1.
TEST_F(Packing, TheListModeTellsOnStandardErrorAndEndsWithOne)
{
    write_file("MAIN.ZNL", "main");
    write_file("ONE.TXT", "one");
    write_file("MAIN.LST", "MAIN.ZNL\r\nGONE.TXT\r\nONE.TXT");
    size_t boxes = platform::shown_message_boxes().size();
    std::string line = "MAIN.LST";
    testing::internal::CaptureStderr();
    int status = PacksmithMain(GetModuleHandle(nullptr), 0, line.data(), SW_SHOWNORMAL);
    std::string errors = testing::internal::GetCapturedStderr();
    // The list mode has switched messages to standard error for the whole process; without this,
    // later tests that expect message boxes would see none.
    set_packer_messages_to_standard_error(false);
    // Status 1 says that something was reported, not that the run file is missing: MAIN.ZNR is
    // written and holds the two files that were found.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "ZNL file GONE.TXT not found\n");
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes);
    HGLOBAL directory = load("MAIN.ZNR");
    ASSERT_NE(directory, 0);
    EXPECT_EQ(members(directory), (std::vector<std::string>{"MAIN.ZNL", "ONE.TXT"}));
}

// A file that is no list names its bytes in the message: the control ones
// are written out, so that they never drive the terminal, and a letter of
// the Windows set comes out as the terminal's letter.
TEST_F(Packing, TheListModeWritesAFilesControlBytesOut)
{
    write_file("BINARY.LST", "\x1B[2J\x1B]0;T\x07\x9D\x7F\xE9.ZNL");
    std::string line = "BINARY.LST";
    testing::internal::CaptureStderr();
    int status = PacksmithMain(GetModuleHandle(nullptr), 0, line.data(), SW_SHOWNORMAL);
    std::string errors = testing::internal::GetCapturedStderr();
    set_packer_messages_to_standard_error(false);
    EXPECT_EQ(status, 1);
    // The bytes 0x1B, 0x07, 0x9D and 0x7F come out as a backslash, x and two hex digits. 0xE9 is
    // an e with an acute accent in the Windows set and leaves as its two UTF-8 bytes, C3 A9.
    EXPECT_EQ(errors, "Main ZNL file \\x1B[2J\\x1B]0;T\\x07\\x9D\\x7F\xC3\xA9.ZNL not found\n");
}

// A second PACKSMITH packs a list file as the first would; only the window
// and dialog modes end at once beside a running one.
TEST_F(Packing, ASecondProgramPacksAListFileAndOnlyTheWindowModesEndAtOnce)
{
    write_file("MAIN.ZNL", "main");
    write_file("MAIN.LST", "MAIN.ZNL");
    HINSTANCE first = GetModuleHandle(nullptr);
    std::string line = "MAIN.LST";
    // A nonzero previous instance is how 16-bit Windows tells a program that another copy is
    // running. The window modes below return 0 as well, so the status alone does not show that the
    // list was packed; the members do.
    EXPECT_EQ(PacksmithMain(GetModuleHandle(nullptr), first, line.data(), SW_SHOWNORMAL), 0);
    set_packer_messages_to_standard_error(false);
    HGLOBAL directory = load("MAIN.ZNR");
    ASSERT_NE(directory, 0);
    EXPECT_EQ(members(directory), std::vector<std::string>{"MAIN.ZNL"});
    size_t boxes = platform::shown_message_boxes().size();
    for (std::string window_mode : {"", "/R", "/C"}) {
        EXPECT_EQ(PacksmithMain(GetModuleHandle(nullptr), first, window_mode.data(), SW_SHOWNORMAL), 0);
        EXPECT_EQ(platform::shown_message_boxes().size(), boxes) << "it ends at once, telling nothing";
    }
}

} // namespace

namespace {

// The run file that the build packed from a form source and a text.
TEST_F(Packing, TheBuildPacksRunFilesWithTheSystemsOwnWriter)
{
    // PACKED_RUN_FILE has to be a string literal, to be joined to "C:" here, and its slashes
    // become backslashes. The name goes to load_run_file directly because the fixture's load would
    // put it under the temporary directory.
    std::string name = "C:" PACKED_RUN_FILE;
    std::replace(name.begin(), name.end(), '/', '\\');
    char buffer[128];
    std::strcpy(buffer, name.c_str());
    HGLOBAL directory = load_run_file(buffer, sizeof buffer);
    ASSERT_NE(directory, 0);
    EXPECT_EQ(members(directory), (std::vector<std::string>{"SAMPLE.ZNL", "NOTES.TXT"}));
    EXPECT_EQ(member_text("NOTES.TXT"), "Notes packed beside the form.");
    HGLOBAL form = load_form_file("SAMPLE.ZNL");
    ASSERT_NE(form, 0);
    EXPECT_STREQ(heap_text(object_at(form, 0).name), "Greeting");
    EXPECT_EQ(object_ids(form), (std::vector<WORD>{1, 2}));
    free_form_record(form);
}

} // namespace
