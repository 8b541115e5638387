// ExtractIcon: the icons of icon files (".ICO"), of the running program's
// own module file and of the libraries LoadLibrary finds.
//
// An icon file is read whole (up to a limit) and every count, offset and
// size of its directory is checked against the bytes read before an image
// is decoded; a damaged file gives no icon. A module's icons are its
// RT_GROUP_ICON resources. Host programs other than the running one carry
// no resources the layer can read.
#include "byte_reader.h"
#include "kernel/dos_path.h"
#include "kernel/module_table.h"
#include "kernel/name_codec.h"
#include "user/cursors.h"
#include "win/kernel_files.h"
#include "win/shell.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t icon_file_type = 1;
constexpr size_t icon_directory_header = 6;
constexpr size_t icon_directory_entry = 16;
constexpr size_t entry_size_field = 8;
constexpr size_t entry_offset_field = 12;
// An icon file holds a few small pictures; what lies past this is not read.
constexpr LONG icon_file_limit = 1 << 22;

// What ExtractIcon answers for a file that is no program, library or icon
// file.
constexpr HICON not_an_icon_source = 1;

bool has_extension(std::string_view name, std::string_view extension)
{
    std::string_view file = name.substr(file_part_offset(name));
    return file.size() > extension.size() &&
           ansi_equal_nocase(file.substr(file.size() - extension.size()), extension);
}

// Whether the DOS name is the running program's module file: its full path,
// or its file name alone.
bool is_program_file(std::string_view name)
{
    char program[260] = "";
    int length = GetModuleFileName(program_module(), program, sizeof program);
    if (length <= 0)
        return false;
    std::string_view own(program, static_cast<size_t>(length));
    if (file_part_offset(name) == 0)
        return ansi_equal_nocase(name, own.substr(file_part_offset(own)));
    ResolvedPath path;
    return resolve_dos_path(name, path) == 0 && ansi_equal_nocase(path.dos, own);
}

HICON module_icon(HINSTANCE module, UINT index)
{
    std::optional<CursorImage> image = load_indexed_icon_resource(module, index);
    return image ? create_icon_object(std::move(*image)) : 0;
}

// The file's first bytes, up to the limit; false when it cannot be opened.
bool read_file_start(LPCSTR name, std::vector<uint8_t>* bytes)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(name, &of, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    LONG size = _llseek(file, 0, 2);
    LONG wanted = size > 0 && _llseek(file, 0, 0) == 0 ? std::min<LONG>(size, icon_file_limit) : 0;
    bytes->resize(static_cast<size_t>(wanted));
    LONG read = wanted > 0 ? _hread(file, bytes->data(), wanted) : 0;
    _lclose(file);
    bytes->resize(read > 0 ? static_cast<size_t>(read) : 0);
    return true;
}

} // namespace

IconFileImage read_icon_file_image(std::span<const uint8_t> file, UINT index, CursorImage* image)
{
    ByteReader reader(file);
    uint16_t reserved = 1, type = 0, count = 0;
    if (!reader.u16(&reserved) || !reader.u16(&type) || !reader.u16(&count) || reserved != 0 ||
        type != icon_file_type)
        return IconFileImage::NotIconFile;
    if (count > (file.size() - icon_directory_header) / icon_directory_entry || index >= count)
        return IconFileImage::None;
    size_t entry = icon_directory_header + static_cast<size_t>(index) * icon_directory_entry;
    uint32_t size = 0, offset = 0;
    std::span<const uint8_t> bytes;
    if (!reader.u32_at(entry + entry_size_field, &size) || !reader.u32_at(entry + entry_offset_field, &offset) ||
        !reader.slice(offset, size, &bytes))
        return IconFileImage::None;
    std::optional<CursorImage> decoded = decode_image_bytes(bytes, false);
    if (!decoded)
        return IconFileImage::None;
    *image = std::move(*decoded);
    return IconFileImage::Found;
}

} // namespace platform

using namespace platform;

HICON WINAPI ExtractIcon(HINSTANCE, LPCSTR file, UINT index)
{
    if (!file || file[0] == '\0')
        return 0;
    if (is_program_file(file))
        return module_icon(program_module(), index);
    if (has_extension(file, ".DLL")) {
        HINSTANCE library = LoadLibrary(file);
        if (library >= 32) {
            HICON icon = module_icon(library, index);
            FreeLibrary(library);
            return icon;
        }
    }
    std::vector<uint8_t> bytes;
    if (!read_file_start(file, &bytes))
        return has_extension(file, ".EXE") || has_extension(file, ".DLL") ? not_an_icon_source : 0;
    CursorImage image;
    switch (read_icon_file_image(bytes, index, &image)) {
    case IconFileImage::Found: return create_icon_object(std::move(image));
    case IconFileImage::None: return 0;
    case IconFileImage::NotIconFile: return not_an_icon_source;
    }
    return 0;
}
