// The main of every test executable: each run gets a fresh Windows directory
// and a private desktop, and uses the headless display, so that tests never
// see the user's settings or windows and can run in parallel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace testing_support {
namespace {
TempDir* s_run_dir = nullptr;
std::string s_windows_dir;
} // namespace

const std::string& test_windows_dir() { return s_windows_dir; }

} // namespace testing_support

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing_support::TempDir run_dir;
    testing_support::s_run_dir = &run_dir;
    testing_support::s_windows_dir = run_dir.file("windows");
    setenv("ZENDREL_WINDIR", testing_support::s_windows_dir.c_str(), 1);
    setenv("ZENDREL_DESKTOP", run_dir.file("desktop").c_str(), 1);
    setenv("ZENDREL_DISPLAY", "headless", 1);
    int result = RUN_ALL_TESTS();
    testing_support::s_run_dir = nullptr;
    return result;
}
