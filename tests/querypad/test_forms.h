// Form files of the builder's tests, written from form sources into the
// directory a form driver runs in, before the driver starts.
#pragma once

#include "form_source.h"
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

} // namespace testing_support
