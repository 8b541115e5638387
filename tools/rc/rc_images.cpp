// ICON, CURSOR and BITMAP statements: image files into resources.
//
// An .ICO or .CUR file: a 6-byte header (reserved 0, type 1 icon or 2
// cursor, image count), then 16-byte entries (width, height, colour count,
// reserved; planes and bit count, or for cursors the hot spot; byte count
// and file offset of the image). Each image becomes an RT_ICON or RT_CURSOR
// resource with a number of its own (a cursor's image starts with its hot
// spot, two 16-bit words); the statement's name goes to a directory
// resource, RT_GROUP_ICON or RT_GROUP_CURSOR: the 6-byte header, then
// 14-byte entries naming the images by number (icons: width, height, colour
// count, reserved bytes, planes, bit count; cursors: width and height words,
// the height counting both masks, planes, bit count; then the byte count
// and the number).
// A .BMP file loses its 14-byte file header: the resource is the packed DIB.
#include "rc/rc_compiler.h"

#include "byte_reader.h"

#include <string>

namespace rc {
namespace {

#pragma pack(push, 1)
struct ImageFileHeader {
    uint16_t reserved, type, count;
};
struct ImageEntry {
    uint8_t width, height, colours, reserved;
    uint16_t planes_or_x, bits_or_y;
    uint32_t size, offset;
};
#pragma pack(pop)
static_assert(sizeof(ImageFileHeader) == 6 && sizeof(ImageEntry) == 16);

constexpr size_t s_dib_header_min = 12;
// Where a DIB header keeps its planes and bit count (both header forms).
constexpr size_t s_dib_planes_at = 12;

} // namespace

bool Compiler::icon_or_cursor(const ResourceId& name, uint16_t flags, bool is_cursor)
{
    const Token& at = peek();
    std::vector<uint8_t> file;
    std::string path;
    if (!read_file_argument(file, path))
        return false;
    ByteReader r(file);
    ImageFileHeader header{};
    if (!r.record(&header))
        return fail(at, path + ": too short for an icon or cursor file");
    uint32_t count = header.count;
    if (header.reserved != 0 || header.type != (is_cursor ? 2u : 1u))
        return fail(at, path + (is_cursor ? ": not a cursor file" : ": not an icon file"));
    if (count == 0 || count > r.remaining() / sizeof(ImageEntry))
        return fail(at, path + ": bad image count " + std::to_string(count));

    std::vector<uint8_t> group;
    put_word(group, 0);
    put_word(group, is_cursor ? 2 : 1);
    put_word(group, count);
    for (uint32_t i = 0; i < count; ++i) {
        ImageEntry e{};
        uint16_t planes = 0, bits = 0;
        if (!r.record(&e) || e.size < s_dib_header_min + 4 || !r.contains(e.offset, e.size) ||
            !r.u16_at(uint64_t{e.offset} + s_dib_planes_at, &planes) ||
            !r.u16_at(uint64_t{e.offset} + s_dib_planes_at + 2, &bits))
            return fail(at, path + ": image " + std::to_string(i + 1) + " runs past the end of the file");
        uint16_t number = m_next_image_id++;
        std::vector<uint8_t> image;
        if (is_cursor) {
            put_word(image, e.planes_or_x);
            put_word(image, e.bits_or_y);
        }
        image.insert(image.end(), file.begin() + e.offset, file.begin() + e.offset + e.size);
        if (is_cursor) {
            put_word(group, e.width ? e.width : 256);
            put_word(group, (e.height ? e.height : 256) * 2);
        } else {
            put_byte(group, e.width);
            put_byte(group, e.height);
            put_byte(group, e.colours);
            put_byte(group, 0);
        }
        put_word(group, planes);
        put_word(group, bits);
        put_dword(group, static_cast<uint32_t>(image.size()));
        put_word(group, number);
        add(ResourceId{is_cursor ? RT_CURSOR : RT_ICON, {}}, ResourceId{number, {}}, flags, std::move(image));
    }
    add(ResourceId{is_cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, {}}, name, flags, std::move(group));
    return true;
}

bool Compiler::bitmap(const ResourceId& name, uint16_t flags)
{
    const Token& at = peek();
    std::vector<uint8_t> file;
    std::string path;
    if (!read_file_argument(file, path))
        return false;
    constexpr size_t file_header = 14;
    if (file.size() < file_header + s_dib_header_min || file[0] != 'B' || file[1] != 'M')
        return fail(at, path + ": not a BMP file");
    uint32_t header_size = 0;
    ByteReader(file).u32_at(file_header, &header_size);
    if (header_size < s_dib_header_min || header_size > file.size() - file_header)
        return fail(at, path + ": bad bitmap header size " + std::to_string(header_size));
    add(ResourceId{RT_BITMAP, {}}, name, flags, std::vector<uint8_t>(file.begin() + file_header, file.end()));
    return true;
}

} // namespace rc
