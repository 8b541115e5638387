// Feeds arbitrary text to the form-source compiler: a source it takes gives
// a record that prints to a source, which compiles again and saves as a
// form image.
#include "form_source.h"

#include "forms/forms.h"

#include "byte_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ZENDREL_DISPLAY", "headless", 1);
    create_runtime_heaps();
    read_screen_resolution();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FormSourceResult compiled = compile_form_source(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!compiled.record)
        return 0;
    FormSourceResult again = compile_form_source(print_form_source(compiled.record));
    free_form_record(compiled.record);
    if (!again.record)
        __builtin_trap(); // a printed source always compiles
    ByteWriter out;
    std::string error;
    static_cast<void>(write_form_image(again.record, out, &error));
    free_form_record(again.record);
    return 0;
}
