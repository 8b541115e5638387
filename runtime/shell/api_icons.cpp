// Icons extracted for the native handlers' C API (and the built-in that does
// the same): from a member of the loaded run file or from a file.
//
// The layer extracts icons only from files, so a run-file member is first
// copied to a temporary file ("~ZN...", in the temporary directory, never
// the current one) that is deleted as soon as the icon is out.
#include "native_api.h"

#include "forms/forms.h"
#include "script/script.h"
#include "shell/dos_services.h"
#include "win/kernel_files.h"
#include "win/shell.h"
#include "win/user.h"

namespace {

// GetTempFileName makes "~ZN<number>.TMP".
constexpr const char* temporary_prefix = "ZN";
constexpr size_t temporary_name_size = 144;

// The icon of a member: 0 when the member cannot be opened or copied.
HICON extract_member_icon(HINSTANCE instance, const char* member, UINT index)
{
    LONG offset = 0, length = 0;
    HFILE file = open_member_file(member, &offset, &length);
    if (!file)
        return 0;
    char temporary[temporary_name_size] = "";
    HICON icon = 0;
    if (GetTempFileName(0, temporary_prefix, 0, temporary) != 0) {
        if (copy_open_file(file, temporary) == 0)
            icon = ExtractIcon(instance, temporary, index);
        delete_file(ansi_to_oem_text(temporary).c_str());
    }
    _lclose(file);
    return icon;
}

} // namespace

int16_t api_extract_icon(HWND form, const char* file, int16_t index) noexcept
{
    if (!file)
        return 0;
    auto instance = static_cast<HINSTANCE>(GetWindowWord(form, GWW_HINSTANCE));
    auto at = static_cast<UINT>(static_cast<WORD>(index));
    HICON icon = run_file_has_member(file) ? extract_member_icon(instance, file, at) : ExtractIcon(instance, file, at);
    return static_cast<int16_t>(icon);
}
