// The items of a document by its kind: the value of an item in a format,
// and a poke of text into it. A chart also serves its data block as a
// picture; the picture itself is drawn when it is sent (chart_picture.cpp),
// so its rendering here is the chart's data, which tells a changed chart.
// Bitmaps ("Printer_Bitmap", CF_BITMAP) are not offered: a bitmap handle
// names a GDI object of this program, which no other program can read.
#include "server.h"
#include "win/clipboard.h"

namespace ddeserver {
namespace {

bool is_picture(UINT format)
{
    return format == CF_METAFILEPICT || format == server().printer_picture_format;
}

} // namespace

bool render_item(const Document& document, const std::string& item, UINT format, std::string* value)
{
    CellRange range;
    switch (document.kind) {
    case DocumentKind::Text: return render_text_document(document, item, format, value);
    case DocumentKind::Chart:
        if (is_picture(format))
            return parse_range(item, &range) && render_sheet(document, range, CF_TEXT, value);
        return parse_range(item, &range) && render_sheet(document, range, format, value);
    case DocumentKind::Sheet: return parse_range(item, &range) && render_sheet(document, range, format, value);
    }
    return false;
}

bool poke_item(Document& document, const std::string& item, UINT format, const std::string& value)
{
    if (format != CF_TEXT)
        return false;
    CellRange range;
    switch (document.kind) {
    case DocumentKind::Text: return poke_text_document(document, item, value);
    case DocumentKind::Chart:
    case DocumentKind::Sheet: return parse_range(item, &range) && poke_sheet(document, range, value);
    }
    return false;
}

} // namespace ddeserver
