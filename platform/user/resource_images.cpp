// Cursors and icons from a module's resources.
//
// A directory resource (RT_GROUP_CURSOR, RT_GROUP_ICON):
//   OFFSET  SIZE  DESCRIPTION
//      0     2    reserved, 0
//      2     2    type: 1 icon, 2 cursor
//      4     2    number of images
//      6    14n   entries; of each the width at 0 (a byte for icons, a word
//                 for cursors), and at 12 the number of the image resource
// An image resource (RT_ICON, RT_CURSOR): a cursor's starts with its hot
// spot (two words); then a DIB whose header gives twice the height: the
// colour bits of the picture, then its AND mask of 1 bit per pixel (rows
// padded to four bytes, bottom row first), a set bit leaving the screen.
#include <algorithm>
#include <span>
#include <string>

#include "byte_reader.h"
#include "gdi/dib_format.h"
#include "kernel/module_table.h"
#include "user/cursors.h"
#include "win/resources.h"

namespace platform {
namespace {

constexpr size_t directory_header = 6;
constexpr size_t directory_entry = 14;

std::span<const uint8_t> resource_bytes(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResource(instance, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const uint8_t*>(data), SizeofResource(instance, found)};
}

// The number of the image to use: the 32-pixel-wide one, else the first.
std::optional<WORD> pick_image(std::span<const uint8_t> directory, bool is_cursor)
{
    ByteReader reader(directory);
    WORD count = 0;
    if (!reader.u16_at(4, &count) || count == 0 || count > (directory.size() - directory_header) / directory_entry)
        return std::nullopt;
    std::optional<WORD> chosen;
    for (size_t i = 0; i < count; ++i) {
        size_t at = directory_header + i * directory_entry;
        WORD width = directory[at];
        WORD number = 0;
        if (is_cursor)
            reader.u16_at(at, &width);
        reader.u16_at(at + 12, &number);
        if (!chosen || width == cursor_image_size)
            chosen = number;
        if (width == cursor_image_size)
            break;
    }
    return chosen;
}

} // namespace

std::optional<CursorImage> decode_image_bytes(std::span<const uint8_t> bytes, bool is_cursor)
{
    CursorImage image;
    if (is_cursor) {
        ByteReader hot_spot(bytes);
        WORD x = 0, y = 0;
        if (!hot_spot.u16(&x) || !hot_spot.u16(&y))
            return std::nullopt;
        image.hot_x = x;
        image.hot_y = y;
        bytes = bytes.subspan(hot_spot.position());
    }
    std::optional<DibShape> shape = dib_shape(bytes);
    if (!shape || shape->height % 2 != 0 || shape->is_top_down)
        return std::nullopt;
    shape->height /= 2;
    size_t table = shape->table_bytes(DIB_RGB_COLORS);
    size_t mask_row = ((static_cast<size_t>(shape->width) + 31) / 32) * 4;
    size_t bits_at = shape->header_bytes + table;
    size_t mask_at = bits_at + shape->image_bytes();
    if (mask_at > bytes.size() || mask_row * static_cast<size_t>(shape->height) > bytes.size() - mask_at)
        return std::nullopt;
    std::vector<uint32_t> colors = dib_colors(*shape, bytes.subspan(shape->header_bytes, table), DIB_RGB_COLORS, {});
    int width = std::min(shape->width, cursor_image_size);
    int height = std::min(shape->height, cursor_image_size);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bytes.data() + bits_at + shape->row_offset(y);
        const uint8_t* mask = bytes.data() + mask_at + mask_row * static_cast<size_t>(shape->height - 1 - y);
        for (int x = 0; x < width; ++x) {
            bool leaves_screen = (mask[x / 8] >> (7 - x % 8)) & 1;
            if (!leaves_screen)
                image.argb[static_cast<size_t>(y) * cursor_image_size + x] = 0xFF000000u | dib_pixel(*shape, row, x, colors);
        }
    }
    image.hot_x = std::clamp(image.hot_x, 0, cursor_image_size - 1);
    image.hot_y = std::clamp(image.hot_y, 0, cursor_image_size - 1);
    return image;
}

std::optional<CursorImage> load_image_resource(HINSTANCE instance, LPCSTR name, bool is_cursor)
{
    std::span<const uint8_t> directory = resource_bytes(instance, name, is_cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    std::optional<WORD> number = pick_image(directory, is_cursor);
    if (!number)
        return std::nullopt;
    std::span<const uint8_t> bytes = resource_bytes(instance, MAKEINTRESOURCE(*number), is_cursor ? RT_CURSOR : RT_ICON);
    if (bytes.empty())
        return std::nullopt;
    return decode_image_bytes(bytes, is_cursor);
}

std::optional<CursorImage> load_indexed_icon_resource(HINSTANCE instance, UINT index)
{
    const Module* module = find_module(instance);
    if (!module)
        return std::nullopt;
    UINT seen = 0;
    for (const ResourceTable* table : module->resources)
        for (size_t i = 0; i < table->count; ++i) {
            const ResourceEntry& entry = table->entries[i];
            if (entry.type_name || entry.type_id != RESOURCE_ID(RT_GROUP_ICON) || seen++ != index)
                continue;
            std::string number = "#" + std::to_string(entry.name_id);
            return load_image_resource(instance, entry.name ? entry.name : number.c_str(), false);
        }
    return std::nullopt;
}

} // namespace platform
