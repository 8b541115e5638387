// CODEWELL as a whole program: a batch compile starts without the libraries
// of the display, the printer, the fonts and DLL procedure calls, which it
// never uses, and without the shared layer, which it carries inside its own
// file (the dynamic linker's own record of what it loaded tells).
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The libraries the dynamic linker loaded for `program` run with
// `arguments` in `dir`, as its LD_DEBUG=files record names them, and the
// program's exit status.
std::string loaded_libraries(const std::string& dir, std::vector<std::string> arguments, int* status)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    environment.push_back("LD_DEBUG=files");
    environment.push_back("LD_DEBUG_OUTPUT=" + dir + "/linker");
    std::vector<char*> envp, argv;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return {};
    waitpid(pid, status, 0);
    std::ifstream in(dir + "/linker." + std::to_string(pid));
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(ProgramStart, ABatchCompileLoadsNoDisplayPrinterFontOrLayerLibraries)
{
    testing_support::TempDir dir;
    std::ofstream(dir.file("EMPTY.ZNS"));
    std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "codewell";
    std::string source = dir.dos_file("EMPTY.ZNS");
    int status = -1;
    std::string record = loaded_libraries(dir.path(), {program, source, "/C"}, &status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("EMPTY.ZNX")));
    ASSERT_NE(record.find("ferrovat.so"), std::string::npos) << "the record names what was loaded";
    for (const char* library : {"libplatform.so", "libSDL2", "libcairo", "libplatform_sdl", "libplatform_pdf",
                                "libfreetype", "libfontconfig", "libpng", "libffi"}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(record.find(library), std::string::npos);
    }
}
