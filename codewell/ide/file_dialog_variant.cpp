// CODEWELL's variant of the open-file dialog.
#include "file_dialog_variant.h"

#include "compiler_strings.h"
#include "file_dialog.h"

#include <algorithm>
#include <cstring>

namespace {

// Cuts the string to size - 1 bytes and adds the zero itself, as a string_view need not end in
// one; the returned length leaves the zero out.
int load_codewell_text(HINSTANCE, UINT id, char* buffer, int size)
{
    std::string_view text = compiler_string(static_cast<CompilerString>(id));
    if (size <= 0)
        return 0;
    size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

} // namespace

void choose_codewell_file_dialog(HINSTANCE instance)
{
    // A changed copy, so the shared codewell_file_dialog keeps its own load_text.
    FileDialogVariant variant = codewell_file_dialog;
    variant.load_text = load_codewell_text;
    set_file_dialog_variant(variant, instance);
}
