// The sandbox of a fuzz target that runs script code: the DOS drive C:, the
// Windows directory and the desktop stand for directories of the run's own
// (removed when it ends), and the display is headless, so nothing a run
// writes or opens reaches outside it.
#pragma once

#include "support/temp_dir.h"

#include <cstdlib>

inline void enter_fuzz_sandbox()
{
    static testing_support::TempDir s_sandbox;
    setenv("ZENDREL_DRIVES", ("C:=" + s_sandbox.path()).c_str(), 1);
    setenv("ZENDREL_WINDIR", s_sandbox.file("windows").c_str(), 1);
    setenv("ZENDREL_DESKTOP", s_sandbox.file("desktop").c_str(), 1);
    setenv("ZENDREL_DISPLAY", "headless", 1);
}
