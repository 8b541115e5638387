// Feeds arbitrary bytes to the form-file reader; whatever it accepts is
// written back and read again, so the writer sees every record the reader
// can make.
#include "forms/forms.h"
#include "shell/shell.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        return true;
    }();
    (void)started;
    FormReadResult result = read_form_image(std::span<const BYTE>(data, size), "FUZZ.ZNL");
    if (!result.record)
        return 0;
    ByteWriter out;
    std::string error;
    if (write_form_image(result.record, out, &error)) {
        FormReadResult again = read_form_image(out.bytes(), "FUZZ.ZNL");
        if (again.record)
            free_form_record(again.record);
    }
    free_form_record(result.record);
    return 0;
}
