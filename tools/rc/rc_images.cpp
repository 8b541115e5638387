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

#include <string>

namespace rc {
namespace {

// Bounded little-endian reads from a file image.
struct ByteReader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    bool has(size_t count) const { return count <= bytes.size() && at <= bytes.size() - count; }
    uint32_t byte() { return bytes[at++]; }
    uint32_t word()
    {
        uint32_t v = bytes[at] | (bytes[at + 1] << 8);
        at += 2;
        return v;
    }
    uint32_t dword()
    {
        uint32_t low = word();
        return low | (word() << 16);
    }
};

struct ImageEntry {
    uint32_t width, height, colours, reserved, planes_or_x, bits_or_y, size, offset;
};

constexpr size_t s_entry_size = 16;
constexpr size_t s_dib_header_min = 12;

} // namespace

bool Compiler::icon_or_cursor(const ResourceId& name, uint16_t flags, bool is_cursor)
{
    const Token& at = peek();
    std::vector<uint8_t> file;
    std::string path;
    if (!read_file_argument(file, path))
        return false;
    ByteReader r{file};
    if (!r.has(6))
        return fail(at, path + ": too short for an icon or cursor file");
    uint32_t reserved = r.word(), type = r.word(), count = r.word();
    if (reserved != 0 || type != (is_cursor ? 2u : 1u))
        return fail(at, path + (is_cursor ? ": not a cursor file" : ": not an icon file"));
    if (count == 0 || count > r.bytes.size() / s_entry_size || !r.has(count * s_entry_size))
        return fail(at, path + ": bad image count " + std::to_string(count));

    std::vector<uint8_t> group;
    put_word(group, 0);
    put_word(group, is_cursor ? 2 : 1);
    put_word(group, count);
    for (uint32_t i = 0; i < count; ++i) {
        ImageEntry e{r.byte(), r.byte(), r.byte(), r.byte(), r.word(), r.word(), r.dword(), r.dword()};
        if (e.offset > file.size() || e.size > file.size() - e.offset || e.size < s_dib_header_min + 4)
            return fail(at, path + ": image " + std::to_string(i + 1) + " runs past the end of the file");
        ByteReader dib{file, e.offset};
        dib.at += 12;
        uint32_t planes = dib.word(), bits = dib.word();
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
    ByteReader r{file, file_header};
    uint32_t header_size = r.dword();
    if (header_size < s_dib_header_min || header_size > file.size() - file_header)
        return fail(at, path + ": bad bitmap header size " + std::to_string(header_size));
    add(ResourceId{RT_BITMAP, {}}, name, flags, std::vector<uint8_t>(file.begin() + file_header, file.end()));
    return true;
}

} // namespace rc
