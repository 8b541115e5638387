// Paths of files beside the program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/module_path.h"
#include "win/modules.h"
#include "win/user.h"

namespace {

// Takes the expected directory from the same instance handle that registers and owns the window,
// so a match shows module_file_path getting from a window back to its program's directory.
TEST(ModulePath, FileBesideTheProgramOfTheWindow)
{
    HINSTANCE instance = GetModuleHandle(nullptr);
    char program[128];
    ASSERT_GT(GetModuleFileName(instance, program, sizeof program), 0);
    // The range ends one past the last backslash, so the directory keeps its separator.
    std::string directory(program, std::strrchr(program, '\\') + 1);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "ModulePathTest";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window = CreateWindow("ModulePathTest", "", WS_POPUP, 0, 0, 10, 10, 0, 0, instance, nullptr);
    ASSERT_NE(window, 0);

    char path[128];
    module_file_path(window, "CODEWELL.EXE", path, sizeof path);
    EXPECT_EQ(std::string(path), directory + "CODEWELL.EXE");

    // Eight bytes hold seven characters and the terminator, so a longer path must come back cut
    // but still terminated.
    char short_buffer[8];
    module_file_path(window, "CODEWELL.EXE", short_buffer, sizeof short_buffer);
    EXPECT_EQ(std::string(short_buffer), (directory + "CODEWELL.EXE").substr(0, 7));
    DestroyWindow(window);
}

} // namespace
