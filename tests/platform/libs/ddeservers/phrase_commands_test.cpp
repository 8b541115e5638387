// The servers carry out the open commands that a client builds from either
// PHRASEKIT build, and serve the default items of that build.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "dde_client.h"
#include "server_process.h"
#include "support/temp_dir.h"

using dde_testing::DdeClient;
using dde_testing::ServerProcess;
using testing_support::TempDir;

namespace {

using GetDdeString = int(WINAPI*)(SHORT, LPSTR);

struct Phrases {
    std::string sheet_item, document_item, word_open, sheet_open;
};

// Asks the DLL for phrase kinds 1 to 4 and stores them in the order of texts. The first kind that
// does not return 1 stops the loop, so on false *phrases may be partly filled. Once loaded, the
// DLL is freed on both outcomes.
bool load_phrases(const char* language, Phrases* phrases)
{
    std::string path = std::string("C:" ZENDREL_BINARY_DIR "/bin/phrasekit/") + language + "/PHRASEKIT.DLL";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    HINSTANCE dll = LoadLibrary(path.c_str());
    // LoadLibrary reports failure with a value below 32, not with zero alone.
    if (dll < 32)
        return false;
    auto get = proc_cast<GetDdeString>(GetProcAddress(dll, "GETDDESTRING"));
    std::string* texts[] = {&phrases->sheet_item, &phrases->document_item, &phrases->word_open, &phrases->sheet_open};
    bool is_complete = get != nullptr;
    for (SHORT kind = 1; kind <= 4 && is_complete; ++kind) {
        // Each phrase must fit in 32 bytes with its NUL, as GETDDESTRING is given no size.
        char buffer[32] = "";
        is_complete = get(kind, buffer) == 1;
        *texts[kind - 1] = buffer;
    }
    FreeLibrary(dll);
    return is_complete;
}

// The phrase with the path in place of its "%s".
std::string with_path(const std::string& phrase, const std::string& path)
{
    // The phrase itself is the format, so its one conversion has to be %s. A command longer than
    // 299 characters is cut.
    char command[300];
    std::snprintf(command, sizeof command, phrase.c_str(), path.c_str());
    return command;
}

} // namespace

// Both servers live through the two rounds, so in the English round the files have already been
// opened once by the French phrases; only the client is new each time. The same phrases with a
// missing file must be refused, which ties the refusal to the path and not to the wording.
TEST(PhraseCommands, BothServersOpenByThePhrasesOfEachBuild)
{
    TempDir dir;
    std::ofstream(dir.file("book.xls")) << "x\ty\r\n";
    std::ofstream(dir.file("memo.doc")) << "Memo";
    std::string book = dir.dos_file("book.xls"), memo = dir.dos_file("memo.doc");
    ServerProcess excel {"excel"}, winword {"winword"};
    ASSERT_TRUE(excel.is_ready());
    ASSERT_TRUE(winword.is_ready());
    for (const char* language : {"fr", "en"}) {
        SCOPED_TRACE(language);
        Phrases phrases;
        ASSERT_TRUE(load_phrases(language, &phrases));
        DdeClient client;
        std::vector<HWND> sheet_system = client.initiate("Excel", "System");
        std::vector<HWND> word_system = client.initiate("Winword", "System");
        ASSERT_EQ(sheet_system.size(), 1u);
        ASSERT_EQ(word_system.size(), 1u);
        // The spreadsheet's command is closed by the caller: the list
        // separator of [intl] (here the default ",") and "0)]".
        HWND sheet = client.open_document(sheet_system[0], with_path(phrases.sheet_open, book) + ",0)]", "Excel", book);
        HWND document = client.open_document(word_system[0], with_path(phrases.word_open, memo), "Winword", memo);
        ASSERT_NE(sheet, 0);
        ASSERT_NE(document, 0);
        std::string value;
        EXPECT_TRUE(client.request(sheet, phrases.sheet_item.c_str(), CF_TEXT, &value));
        EXPECT_EQ(value, "x\ty\r\n");
        EXPECT_TRUE(client.request(document, phrases.document_item.c_str(), CF_TEXT, &value));
        EXPECT_EQ(value, "Memo");
        EXPECT_FALSE(client.execute(sheet_system[0], with_path(phrases.sheet_open, dir.dos_file("none.xls")) + ",0)]"));
        EXPECT_FALSE(client.execute(word_system[0], with_path(phrases.word_open, dir.dos_file("none.doc"))));
    }
}
