// QUERYPAD started from its run file beside the programs (PROGRAM_DIRECTORY)
// without a data source, its query window open from the main menu, and
// data-source profiles of a dialect for tests of what the builder writes.
#pragma once

#include "builder_dispatch.h"
#include "data_source_profiles.h"
#include "support/form_driver.h"

#include "native_api.h"

#include <fstream>
#include <string>

namespace testing_support {

// The query window; 0 when the program did not start or the window did
// not open.
inline HWND open_query_window(FormDriver& driver)
{
    start_query_builder();
    DriverStart start;
    start.command_line = "QUERYPAD.ZNR";
    start.directory = PROGRAM_DIRECTORY;
    if (!driver.start(start))
        return 0;
    api_set_zoom_switch(0); // the zoom is not what these tests look at
    driver.click("querypad", "query").run();
    return driver.form("sqlquer");
}

// A profile of the dialect, loaded as the profile of session kind 1: 1 when
// it loaded.
inline int load_test_profile(const TempDir& directory, const std::string& dialect)
{
    std::ofstream(directory.file("P.PRF"), std::ios::binary)
        << "[" << dialect << "]1,2, T, V\r\nselect name from catalog\r\n";
    std::ofstream(directory.file("P.CMD"), std::ios::binary) << "$" << directory.dos_file("P.PRF");
    return load_profile_of_kind(directory.dos_file("P.CMD").c_str(), 1);
}

} // namespace testing_support
