/*
 * Checks the steps that turn a command line into the application file to run. parse_debug_switch
 * cuts and upper-cases the command line in place, compose_application_name makes a name from what
 * is left, and resolve_application_file replaces that name with the full path of a file. Most
 * tests run a table of inputs against buffers that these functions overwrite.
 */
#include <windows.h>

#include "shell/application_name.h"
#include "shell/runtime_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

using testing_support::TempDir;
using testing_support::dos_path_of;

namespace {

std::string upper(std::string text)
{
    AnsiUpper(text.data());
    return text;
}

// The unnamed stream is destroyed at the end of the statement, which closes the file before the
// caller goes on.
void touch(const std::string& host) { std::ofstream(host) << "x"; }

} // namespace

TEST(DebugSwitch, CutsTheOptionAndTellsTheDebugOption)
{
    // What stands before the debug option stays and what follows it goes: "orders /x /d" leaves
    // "ORDERS /X", "orders /d /x" leaves "ORDERS". The slash needs no space before it, as "a/d"
    // shows.
    const struct {
        const char* command_line;
        const char* left;
        int is_debug;
    } cases[] = {
        {"orders /d", "ORDERS", 1},
        {"orders /debug", "ORDERS", 1},
        {"orders  /  d", "ORDERS", 1},
        {"orders /x", "ORDERS", 0},
        {"orders /d /x", "ORDERS", 1},
        {"orders /x /d", "ORDERS /X", 1},
        {"a/d", "A", 1},
        {"c:\\apps/x\\orders", "C:\\APPS/X\\ORDERS", 0},
        {"c:\\apps\\orders /d", "C:\\APPS\\ORDERS", 1},
        {"orders", "ORDERS", 0},
        {"/d", "", 1},
        {"", "", 0},
        // Host paths: slashes inside them are no options.
        {"/home/ann/app.znr", "/HOME/ANN/APP.ZNR", 0},
        {"/home/ann/app", "/HOME/ANN/APP", 0},
        {"/home/ann/app.znr /d", "/HOME/ANN/APP.ZNR", 1},
        {"forms/app.znl", "FORMS/APP.ZNL", 0},
        {"app.znr/d", "APP.ZNR", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        // The parser writes into the buffer, so the literal is copied first. The cut does not
        // change the string's size, hence the comparison through c_str(), which stops at the new
        // terminator.
        std::string text = c.command_line;
        EXPECT_EQ(parse_debug_switch(text.data()), c.is_debug);
        EXPECT_STREQ(text.c_str(), c.left);
    }
}

TEST(ApplicationName, ComesFromTheProgramNameAndTheCommandLine)
{
    // For a builder the command line sets the debug result but not the name. Otherwise its first
    // word is the name, unless it starts with "-". ".ZNR" is added when the last path component
    // has no extension, so the dot in "C:\APP.V1\orders" does not count.
    const struct {
        BOOL is_builder;
        const char* default_name;
        const char* command_line;
        const char* name;
        int is_debug;
    } cases[] = {
        {TRUE, "querypad", "", "querypad.ZNR", 0},
        {TRUE, "querypad", "orders /d", "querypad.ZNR", 1},
        {TRUE, "FORMLINK", "orders.znl", "FORMLINK.ZNR", 0},
        {FALSE, "querypad", "", "querypad.ZNR", 0},
        {FALSE, "querypad", "-x", "querypad.ZNR", 0},
        {FALSE, "FORMLINK", "-x orders", "FORMLINK.ZNR", 0},
        {FALSE, "querypad", "orders /d", "ORDERS.ZNR", 1},
        {FALSE, "querypad", "orders.znl", "ORDERS.ZNL", 0},
        {FALSE, "querypad", "orders extra words", "ORDERS.ZNR", 0},
        {FALSE, "querypad", "C:\\APPS\\orders", "C:\\APPS\\ORDERS.ZNR", 0},
        {FALSE, "querypad", "C:\\APP.V1\\orders", "C:\\APP.V1\\ORDERS.ZNR", 0},
        {FALSE, "querypad", "C:orders", "C:ORDERS.ZNR", 0},
        {FALSE, "querypad", "/srv/apps/orders /d", "/SRV/APPS/ORDERS.ZNR", 1},
        {FALSE, "querypad", "/srv/app.v1/orders", "/SRV/APP.V1/ORDERS.ZNR", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        std::string command_line = c.command_line;
        // Has to come first: it takes the option off the text that the name is composed from.
        EXPECT_EQ(parse_debug_switch(command_line.data()), c.is_debug);
        // The "?" makes a call that leaves the buffer alone fail the comparison.
        char name[APPLICATION_NAME_SIZE] = "?";
        EXPECT_TRUE(compose_application_name(c.is_builder, c.default_name, command_line.c_str(), name));
        EXPECT_STREQ(name, c.name);
    }
}

TEST(ApplicationName, RefusesANameLongerThan79Characters)
{
    char name[APPLICATION_NAME_SIZE] = "?";
    std::string fits(75, 'A'); // with ".ZNR": 79
    EXPECT_TRUE(compose_application_name(FALSE, "querypad", fits.c_str(), name));
    EXPECT_EQ(std::string(name), fits + ".ZNR");
    // With ".ZNR" this comes to 80 characters, one too many. A refused name is emptied, not
    // shortened.
    std::string too_long(76, 'A');
    EXPECT_FALSE(compose_application_name(FALSE, "querypad", too_long.c_str(), name));
    EXPECT_STREQ(name, "");
    std::string long_extension = std::string(79, 'A') + ".ZNL";
    EXPECT_FALSE(compose_application_name(FALSE, "querypad", long_extension.c_str(), name));
    EXPECT_STREQ(name, "");
}

TEST(ApplicationFile, AMissingRunFileIsLookedForAsAFormFileByItsFullPath)
{
    TempDir dir;
    // The names below are relative, so the search depends on the current directory.
    ASSERT_EQ(_dos_chdir(dos_path_of(dir.path()).c_str()), 0u);
    touch(dir.file("orders.znl"));
    touch(dir.file("notes.xml"));
    const struct {
        const char* name;
        ApplicationFile result;
        std::string resolved;
    } cases[] = {
        {"orders.ZNR", ApplicationFile::FormFile, upper(dos_path_of(dir.file("ORDERS.ZNL")))},
        {"ORDERS.ZNL", ApplicationFile::FormFile, upper(dos_path_of(dir.file("ORDERS.ZNL")))},
        {"NOTES.XML", ApplicationFile::FormFile, upper(dos_path_of(dir.file("NOTES.XML")))},
        {"MISSING.ZNR", ApplicationFile::Missing, ""},
        {"MISSING.TXT", ApplicationFile::Missing, ""},
        {"", ApplicationFile::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char name[APPLICATION_NAME_SIZE] = "";
        std::strcpy(name, c.name);
        EXPECT_EQ(resolve_application_file(name), c.result);
        EXPECT_EQ(upper(name), c.resolved);
    }
}

TEST(ApplicationFile, AFullPathLongerThan79CharactersIsRefused)
{
    TempDir dir;
    std::string deep = dir.path() + "/" + std::string(40, 'd') + "/" + std::string(40, 'e');
    std::filesystem::create_directories(deep);
    // The file exists, so the refusal comes from the length alone: the two directory names already
    // take 80 characters.
    touch(deep + "/orders.znl");
    ASSERT_EQ(_dos_chdir(dos_path_of(deep).c_str()), 0u);
    char name[APPLICATION_NAME_SIZE] = "ORDERS.ZNL";
    EXPECT_EQ(resolve_application_file(name), ApplicationFile::PathTooLong);
    EXPECT_STREQ(name, "");
}
