// The metafile DC's device: every drawing call becomes a record.
//
// Parameters are written in the order the file format keeps them, the API's
// arguments last to first (a DWORD low word first). Objects are written as
// creation records the first time they are selected and take a slot of the
// metafile's object table; selecting one again selects its slot, unless its
// description changed (a handle deleted and reused), which writes a new one.
// Bitmaps reach the metafile as DIBs: a BitBlt or StretchBlt records the
// source area as a 24-bit DIB.
#include "gdi/metafile_recorder.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/dib_format.h"
#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"

namespace platform {
namespace {

// The index is not checked, so a caller must ask only for arguments that the call in hand
// supplies. The value comes back unsigned; code that needs a negative coordinate or extent casts
// it to LONG first, as record_blit does.
DWORD arg(const DeviceCallArgs& args, size_t i) { return static_cast<DWORD>(args.values.begin()[i]); }

// Copies the value exactly as it lies in memory, so T must be a plain struct whose layout is
// already that of the record; a changed field or packing would change the file.
template <typename T>
std::vector<uint8_t> bytes_of(const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// A 24-bit packed DIB of `width` x `height` surface pixels from (x, y);
// pixels outside the surface are white.
std::vector<uint8_t> packed_dib_of(const Surface& surface, int x, int y, int width, int height)
{
    // The height is positive, which in a DIB means the rows are stored bottom-up. The shape is
    // worked out from this header before biSizeImage is known, and that field is filled in
    // afterwards.
    BITMAPINFOHEADER header{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    DibShape shape = *dib_shape(std::span(reinterpret_cast<const uint8_t*>(&header), sizeof(header)));
    header.biSizeImage = static_cast<DWORD>(shape.image_bytes());
    std::vector<uint8_t> dib = bytes_of(header);
    // The zero fill also sets the padding that rounds each row up to four bytes. An area 10 x 4
    // has rows of 30 bytes padded to 32, so 128 image bytes, and 168 in all with the 40-byte
    // header.
    dib.resize(sizeof(header) + shape.image_bytes(), 0);
    // A 24-bit DIB has no colour table, so the matcher that put_dib_pixel asks for is built over
    // an empty list.
    std::vector<uint32_t> no_colors;
    NearestColor nearest(no_colors);
    for (int row = 0; row < height; ++row) {
        // row counts from the top of the source area, and row_offset turns it into the place where
        // the DIB keeps that row.
        uint8_t* out = dib.data() + sizeof(header) + shape.row_offset(row);
        for (int col = 0; col < width; ++col) {
            int sx = x + col, sy = y + row;
            // Tested before the surface is read, because a blit's source area may reach past any
            // edge of the surface.
            bool inside = sx >= 0 && sy >= 0 && sx < surface.width && sy < surface.height;
            put_dib_pixel(shape, out, col, inside ? surface.row(sy)[sx] : 0xFFFFFF, nearest);
        }
    }
    return dib;
}

// The bytes of a DIB handed to a DIB call: header, table and `lines` rows.
std::vector<uint8_t> packed_dib_of(const BITMAPINFO* info, const void* bits, UINT usage, UINT lines)
{
    // The first DWORD of a DIB header is its own size, so it is read first to tell dib_shape how
    // many bytes of header it may look at.
    DWORD size = 0;
    std::memcpy(&size, info, sizeof(size));
    std::optional<DibShape> shape = dib_shape(std::span(reinterpret_cast<const uint8_t*>(info), size));
    // An empty result means the DIB cannot be recorded; the callers in take_call then write no
    // record and return 0.
    if (!shape || !bits)
        return {};
    size_t head = shape->header_bytes + shape->table_bytes(usage);
    // Caps the count at the height of the DIB, so a caller can ask for more lines than there are
    // and get them all. With 20 rows of 32 bytes, lines = 5 copies 160 bytes and lines = 0xFFFF
    // copies 640.
    size_t rows = std::min<size_t>(lines, static_cast<size_t>(shape->height));
    std::vector<uint8_t> dib(reinterpret_cast<const uint8_t*>(info), reinterpret_cast<const uint8_t*>(info) + head);
    const auto* b = static_cast<const uint8_t*>(bits);
    dib.insert(dib.end(), b, b + rows * shape->row_bytes);
    return dib;
}

// A region as META_CREATEREGION holds it: a header (next in chain, object
// type 6, object count, size in bytes, scan count, most x values of a scan,
// bounds), then one scan per band of rectangles sharing top and bottom:
// count of x values, top, bottom, the left and right of each rectangle, the
// count again.
std::vector<uint8_t> region_record(const Region& region)
{
    // Each band keeps the first rectangle found with its top and bottom as the key; only those two
    // edges of the key are used later.
    std::vector<std::pair<IntRect, std::vector<IntRect>>> bands;
    for (const IntRect& r : region.rects) {
        auto band = std::find_if(bands.begin(), bands.end(), [&](const auto& b) {
            return b.first.top == r.top && b.first.bottom == r.bottom;
        });
        // push_back can move the vector's storage, so the iterator is taken again from the new end
        // before it is used.
        if (band == bands.end())
            bands.push_back({r, {}}), band = bands.end() - 1;
        band->second.push_back(r);
    }
    std::vector<WORD> scans;
    size_t most = 0;
    for (auto& [key, rects] : bands) {
        // The x values of a scan must run left to right, whatever order the region holds its
        // rectangles in.
        std::sort(rects.begin(), rects.end(), [](const IntRect& a, const IntRect& b) { return a.left < b.left; });
        // Two x values for each rectangle. Rectangles 0-10 and 20-30 sharing top 0 and bottom 5
        // give the scan 4, 0, 5, 0, 10, 20, 30, 4.
        WORD count = static_cast<WORD>(rects.size() * 2);
        most = std::max<size_t>(most, count);
        scans.insert(scans.end(), {count, static_cast<WORD>(key.top), static_cast<WORD>(key.bottom)});
        for (const IntRect& r : rects)
            scans.insert(scans.end(), {static_cast<WORD>(r.left), static_cast<WORD>(r.right)});
        scans.push_back(count);
    }
    // An empty region gets zero bounds and no scans, leaving just the header.
    IntRect bounds = region.is_empty() ? IntRect{} : region.bounds();
    // 22 is the size of these eleven header words, and each scan word adds two bytes: one scan of
    // eight words gives 22 + 16 = 38. The object count takes two words, both zero here.
    std::vector<WORD> words = {0, 6, 0, 0, static_cast<WORD>(22 + scans.size() * 2), static_cast<WORD>(bands.size()),
                               static_cast<WORD>(most), static_cast<WORD>(bounds.left), static_cast<WORD>(bounds.top),
                               static_cast<WORD>(bounds.right), static_cast<WORD>(bounds.bottom)};
    words.insert(words.end(), scans.begin(), scans.end());
    std::vector<uint8_t> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// The object index that names no object: an index past any object table.
constexpr WORD NO_OBJECT = 0xFFFF;

} // namespace

// Starts with the stock objects so that the first select of each kind has a previous handle to
// return. They get no slot or record here; a caller that later selects one back has it recorded
// like any other object. The order pen, brush, font, palette must match the kind numbers in
// select.
MetafileRecorder::MetafileRecorder(std::string file) : m_file(std::move(file))
{
    m_selected[0] = GetStockObject(BLACK_PEN);
    m_selected[1] = GetStockObject(WHITE_BRUSH);
    m_selected[2] = GetStockObject(SYSTEM_FONT);
    m_selected[3] = GetStockObject(DEFAULT_PALETTE);
}

// Writes one whole record: the words in the order given, then the tail, which carries a DIB, an
// object description or escape data. Callers must already have put the words in file order, since
// nothing is reversed here.
void MetafileRecorder::record(WORD function, std::initializer_list<WORD> words, const std::vector<uint8_t>& tail)
{
    m_writer.begin_record(function);
    for (WORD w : words)
        m_writer.add_word(w);
    if (!tail.empty())
        m_writer.add_bytes(tail.data(), tail.size());
    m_writer.end_record();
}

// The arguments last to first, each one WORD, except DWORD-valued ones.
void MetafileRecorder::record_reversed(WORD function, const DeviceCallArgs& args, size_t dword_index)
{
    m_writer.begin_record(function);
    // The index is unsigned, so the test comes before the decrement; this way argument 0 is still
    // written and a call without arguments writes an empty record.
    for (size_t i = args.values.size(); i-- > 0;) {
        if (i == dword_index)
            m_writer.add_dword(arg(args, i));
        else
            m_writer.add_word(static_cast<WORD>(arg(args, i)));
    }
    m_writer.end_record();
}

// Gives the creation function and the parameter bytes that follow it. slot_of also keeps these
// bytes to notice a changed object, so they must depend on nothing but the object's content. A
// handle that names no object gives nullopt, as a bitmap does.
std::optional<std::pair<WORD, std::vector<uint8_t>>> MetafileRecorder::creation_of(HGDIOBJ handle)
{
    GdiObject* object = gdi_object(handle);
    if (!object)
        return std::nullopt;
    switch (object->kind()) {
    case GdiKind::Pen: return std::pair{WORD{META_CREATEPENINDIRECT}, bytes_of(std::get<Pen>(object->value).log)};
    case GdiKind::Font: return std::pair{WORD{META_CREATEFONTINDIRECT}, bytes_of(std::get<Font>(object->value).log)};
    case GdiKind::Brush: {
        const Brush& brush = std::get<Brush>(object->value);
        if (brush.log.lbStyle != BS_PATTERN && brush.log.lbStyle != BS_DIBPATTERN)
            return std::pair{WORD{META_CREATEBRUSHINDIRECT}, bytes_of(brush.log)};
        // The cast is needed because Surface holds a writable pointer; the pattern is only read
        // here.
        Surface pattern{const_cast<uint32_t*>(brush.pattern.data()), 8, 8, 8};
        // Two WORDs, low byte first, stand before the DIB: the brush style and the colour usage.
        std::vector<uint8_t> bytes{BS_DIBPATTERN, 0, DIB_RGB_COLORS, 0};
        std::vector<uint8_t> dib = packed_dib_of(pattern, 0, 0, 8, 8);
        bytes.insert(bytes.end(), dib.begin(), dib.end());
        return std::pair{WORD{META_DIBCREATEPATTERNBRUSH}, bytes};
    }
    case GdiKind::Palette: {
        const Palette& palette = std::get<Palette>(object->value);
        // The entry count is a WORD, low byte first: 256 entries give 0x00, 0x01, and the whole
        // description is 4 + 256 * 4 = 1028 bytes.
        std::vector<uint8_t> bytes{0x00, 0x03, static_cast<uint8_t>(palette.entries.size()),
                                   static_cast<uint8_t>(palette.entries.size() >> 8)};
        const auto* entries = reinterpret_cast<const uint8_t*>(palette.entries.data());
        bytes.insert(bytes.end(), entries, entries + palette.entries.size() * sizeof(PALETTEENTRY));
        return std::pair{WORD{META_CREATEPALETTE}, bytes};
    }
    case GdiKind::Region: return std::pair{WORD{META_CREATEREGION}, region_record(std::get<Region>(object->value))};
    case GdiKind::Bitmap: return std::nullopt;
    }
    return std::nullopt;
}

// The slot of the object, writing its creation record when it has none
// yet; -1 for objects a metafile cannot select.
int MetafileRecorder::slot_of(HGDIOBJ handle)
{
    auto creation = creation_of(handle);
    if (!creation)
        return -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].handle != handle)
            continue;
        if (m_slots[i].description == creation->second)
            return static_cast<int>(i);
        // The same handle now describes something else. The old object is deleted in the metafile
        // too, so that playback frees the same slot as the table here.
        record(META_DELETEOBJECT, {static_cast<WORD>(i)});
        m_slots[i] = Slot{};
    }
    // Playback puts a new object in the lowest free slot of its table, and no creation record
    // names its slot. The search here must therefore follow the same rule, or later selects would
    // name the wrong object.
    size_t free = 0;
    while (free < m_slots.size() && m_slots[free].handle)
        ++free;
    if (free == m_slots.size())
        m_slots.emplace_back();
    m_slots[free] = Slot{handle, creation->second};
    record(creation->first, {}, creation->second);
    // m_slots never shrinks, so its size is the largest number of slots in use at once, which is
    // the table size that playback has to provide.
    m_writer.set_object_count(static_cast<WORD>(m_slots.size()));
    return static_cast<int>(free);
}

// Serves both SelectObject and SelectPalette, which differ only in the function code. Returns the
// handle last selected of the same kind, so the caller can restore it later, or 0 when the object
// cannot be selected.
LONG MetafileRecorder::select(HGDIOBJ handle, WORD function)
{
    GdiObject* object = gdi_object(handle);
    // Has to come before the select record, as the object must be created in the metafile before
    // its slot is named.
    int slot = slot_of(handle);
    if (slot < 0 || !object)
        return 0;
    size_t kind = 0;
    switch (object->kind()) {
    case GdiKind::Pen: kind = 0; break;
    case GdiKind::Brush: kind = 1; break;
    case GdiKind::Font: kind = 2; break;
    case GdiKind::Palette: kind = 3; break;
    case GdiKind::Bitmap:
    case GdiKind::Region: return 0;
    }
    record(function, {static_cast<WORD>(slot)});
    HGDIOBJ previous = m_selected[kind];
    m_selected[kind] = handle;
    return previous;
}

// A blit from another DC: the source area as a DIB.
LONG MetafileRecorder::record_blit(const DeviceCallArgs& args, bool stretched)
{
    Dc* source = dc_from_handle(static_cast<HDC>(arg(args, 4)));
    Surface* surface = source ? target_surface(*source) : nullptr;
    if (!surface)
        return FALSE;
    int sw = static_cast<int>(static_cast<LONG>(arg(args, stretched ? 7 : 2)));
    int sh = static_cast<int>(static_cast<LONG>(arg(args, stretched ? 8 : 3)));
    // The source DC's own mapping is applied now, since the DIB is cut in surface pixels. The
    // destination values are recorded unmapped, to be mapped on playback.
    IntRect area = rect_to_surface(*source, static_cast<LONG>(arg(args, 5)), static_cast<LONG>(arg(args, 6)),
                                   static_cast<LONG>(arg(args, 5)) + sw, static_cast<LONG>(arg(args, 6)) + sh);
    if (area.is_empty())
        return TRUE;
    compose_for_drawing(*source, area);
    std::vector<uint8_t> dib =
        packed_dib_of(*surface, area.left, area.top, area.right - area.left, area.bottom - area.top);
    DWORD rop = arg(args, stretched ? 9 : 7);
    auto w = [&](size_t i) { return static_cast<WORD>(arg(args, i)); };
    WORD dib_w = static_cast<WORD>(area.right - area.left), dib_h = static_cast<WORD>(area.bottom - area.top);
    // The source origin is written as 0, 0 because the DIB holds just the source area. The rop
    // goes low word first: 0x00CC0020 becomes 0x0020, 0x00CC.
    if (stretched)
        record(META_DIBSTRETCHBLT,
               {static_cast<WORD>(rop), static_cast<WORD>(rop >> 16), dib_h, dib_w, 0, 0, w(3), w(2), w(1), w(0)},
               dib);
    else
        record(META_DIBBITBLT, {static_cast<WORD>(rop), static_cast<WORD>(rop >> 16), 0, 0, w(3), w(2), w(1), w(0)},
               dib);
    return TRUE;
}

// Neither text record is simply the arguments reversed: TextOut puts the length and string before
// y and x, while ExtTextOut puts the string after them.
LONG MetafileRecorder::record_text(const DeviceCallArgs& args)
{
    std::vector<uint8_t> text(args.text, args.text + args.text_length);
    if (args.call == DeviceCall::TextOut) {
        // Records are made of whole words, and y and x follow the string, so an odd string gets a
        // zero byte. The length written is still the real one: three characters write 3 and then
        // four bytes.
        if (text.size() % 2)
            text.push_back(0);
        m_writer.begin_record(META_TEXTOUT);
        m_writer.add_word(static_cast<WORD>(args.text_length));
        m_writer.add_bytes(text.data(), text.size());
        m_writer.add_word(static_cast<WORD>(arg(args, 1)));
        m_writer.add_word(static_cast<WORD>(arg(args, 0)));
        m_writer.end_record();
        return TRUE;
    }
    WORD options = static_cast<WORD>(arg(args, 2));
    m_writer.begin_record(META_EXTTEXTOUT);
    m_writer.add_word(static_cast<WORD>(arg(args, 1)));
    m_writer.add_word(static_cast<WORD>(arg(args, 0)));
    m_writer.add_word(static_cast<WORD>(args.text_length));
    // These two flags tell a reader that four rectangle words follow. With no rectangle they are
    // cleared, or the start of the string would be taken for one.
    m_writer.add_word(args.rect ? options : static_cast<WORD>(options & ~(ETO_OPAQUE | ETO_CLIPPED)));
    if (args.rect)
        for (int16_t v : {args.rect->left, args.rect->top, args.rect->right, args.rect->bottom})
            m_writer.add_word(static_cast<WORD>(v));
    if (!text.empty())
        m_writer.add_bytes(text.data(), text.size());
    // The spacing array is optional and carries no flag; a reader can tell it is there only from
    // the record's length.
    if (args.dx)
        for (int i = 0; i < args.text_length; ++i)
            m_writer.add_word(static_cast<WORD>(args.dx[i]));
    m_writer.end_record();
    return TRUE;
}

// Unlike the reversed records, this one has the count first and then the points in their own
// order, x before y.
LONG MetafileRecorder::record_points(WORD function, const DeviceCallArgs& args)
{
    if (!args.points || args.point_count < 0)
        return FALSE;
    m_writer.begin_record(function);
    m_writer.add_word(static_cast<WORD>(args.point_count));
    for (int i = 0; i < args.point_count; ++i) {
        m_writer.add_word(static_cast<WORD>(args.points[i].x));
        m_writer.add_word(static_cast<WORD>(args.points[i].y));
    }
    m_writer.end_record();
    return TRUE;
}

// An exception cannot leave this function, so a failed allocation while recording ends the
// program. Calls that are recorded without being carried out return a plain success value, as
// there is no real device state to report.
LONG MetafileRecorder::take_call(Dc&, const DeviceCallArgs& args) noexcept
{
    constexpr size_t NO_DWORD = SIZE_MAX;
    // The numeric value of each DeviceCall handled through function must equal its metafile
    // function code, since it is written to the file as it stands.
    WORD function = static_cast<WORD>(args.call);
    switch (args.call) {
    case DeviceCall::SaveDC:
    case DeviceCall::RealizePalette:
    case DeviceCall::SetBkMode:
    case DeviceCall::SetMapMode:
    case DeviceCall::SetROP2:
    case DeviceCall::SetPolyFillMode:
    case DeviceCall::SetStretchBltMode:
    case DeviceCall::SetTextCharacterExtra:
    case DeviceCall::RestoreDC:
    case DeviceCall::SetTextAlign:
    case DeviceCall::SetWindowOrg:
    case DeviceCall::SetWindowExt:
    case DeviceCall::SetViewportOrg:
    case DeviceCall::SetViewportExt:
    case DeviceCall::OffsetWindowOrg:
    case DeviceCall::OffsetViewportOrg:
    case DeviceCall::ScaleWindowExt:
    case DeviceCall::ScaleViewportExt:
    case DeviceCall::LineTo:
    case DeviceCall::MoveTo:
    case DeviceCall::OffsetClipRgn:
    case DeviceCall::ExcludeClipRect:
    case DeviceCall::IntersectClipRect:
    case DeviceCall::Ellipse:
    case DeviceCall::Rectangle:
    case DeviceCall::RoundRect:
    case DeviceCall::Arc:
    case DeviceCall::Pie:
    case DeviceCall::Chord: record_reversed(function, args, NO_DWORD); return TRUE;
    case DeviceCall::SetBkColor:
    case DeviceCall::SetTextColor: record_reversed(function, args, 0); return 0; // the previous colour is unknown
    case DeviceCall::SetPixel: record_reversed(function, args, 2); return static_cast<LONG>(arg(args, 2));
    case DeviceCall::PatBlt: record_reversed(function, args, 4); return TRUE;
    case DeviceCall::Polygon:
    case DeviceCall::Polyline: return record_points(function, args);
    case DeviceCall::TextOut:
    case DeviceCall::ExtTextOut: return record_text(args);
    case DeviceCall::SelectObject: return select(static_cast<HGDIOBJ>(arg(args, 0)), META_SELECTOBJECT);
    case DeviceCall::SelectPalette: return select(static_cast<HGDIOBJ>(arg(args, 0)), META_SELECTPALETTE);
    case DeviceCall::BitBlt: return record_blit(args, false);
    case DeviceCall::StretchBlt: return record_blit(args, true);
    case DeviceCall::StretchDIBits: {
        // 0xFFFF asks for every row, because StretchDIBits has no line count of its own;
        // packed_dib_of cuts it to the height.
        std::vector<uint8_t> dib = packed_dib_of(args.info, args.bits, arg(args, 8), UINT{0xFFFF});
        if (dib.empty())
            return 0;
        DWORD rop = arg(args, 9);
        auto w = [&](size_t i) { return static_cast<WORD>(arg(args, i)); };
        record(META_STRETCHDIB,
               {static_cast<WORD>(rop), static_cast<WORD>(rop >> 16), w(8), w(7), w(6), w(5), w(4), w(3), w(2), w(1),
                w(0)},
               dib);
        return dib_lines(args.info);
    }
    case DeviceCall::SetDIBitsToDevice: {
        // Only the lines handed over are copied, while the header keeps the full height of the
        // DIB; words 7 and 6 of the record tell which band of it they are.
        std::vector<uint8_t> dib = packed_dib_of(args.info, args.bits, arg(args, 8), arg(args, 7));
        if (dib.empty())
            return 0;
        auto w = [&](size_t i) { return static_cast<WORD>(arg(args, i)); };
        record(META_SETDIBTODEV, {w(8), w(7), w(6), w(5), w(4), w(3), w(2), w(1), w(0)}, dib);
        return static_cast<LONG>(arg(args, 7));
    }
    case DeviceCall::Escape: {
        // A null data pointer counts as no data, whatever size the caller gave, and the record
        // then says 0 bytes.
        std::vector<uint8_t> data(static_cast<const uint8_t*>(args.data),
                                  static_cast<const uint8_t*>(args.data) + (args.data ? arg(args, 1) : 0));
        record(META_ESCAPE, {static_cast<WORD>(arg(args, 0)), static_cast<WORD>(data.size())}, data);
        return 1;
    }
    case DeviceCall::SelectClipRegion:
        // A null region needs its own value, because 0 is a valid slot number.
        if (arg(args, 0) == 0) {
            record(function, {NO_OBJECT}); // back to no clipping region
            return SIMPLEREGION;
        }
        [[fallthrough]];
    case DeviceCall::InvertRegion: {
        int slot = slot_of(static_cast<HGDIOBJ>(arg(args, 0)));
        if (slot < 0)
            return 0;
        record(function, {static_cast<WORD>(slot)});
        return args.call == DeviceCall::InvertRegion ? TRUE : SIMPLEREGION;
    }
    case DeviceCall::FillRegion: {
        // Both slots are settled before the fill is recorded, so any creation records they need
        // come ahead of it.
        int region = slot_of(static_cast<HGDIOBJ>(arg(args, 0)));
        int brush = slot_of(static_cast<HGDIOBJ>(arg(args, 1)));
        if (region < 0 || brush < 0)
            return FALSE;
        record(function, {static_cast<WORD>(region), static_cast<WORD>(brush)});
        return TRUE;
    }
    }
    return 0;
}

// Supplies the result of StretchDIBits, the number of lines in the DIB, or 0 for a header that
// dib_shape does not accept.
LONG MetafileRecorder::dib_lines(const BITMAPINFO* info)
{
    DWORD size = 0;
    std::memcpy(&size, info, sizeof(size));
    std::optional<DibShape> shape = dib_shape(std::span(reinterpret_cast<const uint8_t*>(info), size));
    return shape ? shape->height : 0;
}

std::vector<uint8_t> MetafileRecorder::finish(WORD type) { return m_writer.finish(type); }

} // namespace platform
