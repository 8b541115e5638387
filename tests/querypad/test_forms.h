// Form files of the builder's tests, written from form sources into the
// directory a form driver runs in before the driver starts on one of them.
#pragma once

#include "form_source.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include "forms/forms.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

inline void save_test_form(const TempDir& directory, const std::string& file, const std::string& source)
{
    create_runtime_heaps();
    read_screen_resolution();
    FormSourceResult compiled = compile_form_source(source);
    EXPECT_NE(compiled.record, 0) << file << ": " << compiled.error;
    if (compiled.record) {
        std::string name = directory.dos_file(file);
        EXPECT_EQ(save_form_file(compiled.record, name.data()), 1) << file;
        free_form_record(compiled.record);
    }
    destroy_runtime_heaps();
}

// Starts the driver on a form file saved before: the form window of the
// base name, 0 when the program did not start.
inline HWND start_on_form(FormDriver& driver, const std::string& file, const std::string& base_name)
{
    DriverStart start;
    start.command_line = file;
    return driver.start(start) ? driver.form(base_name) : HWND{0};
}

} // namespace testing_support
