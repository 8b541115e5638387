// Reading dialog templates; see dialog_template.h.
#include "user/dialog_template.h"

#include "user/template_reader.h"
#include "win/dialogs.h"

namespace platform {

namespace {

// The order is fixed by the class codes: a code minus 0x80 is the index here, so 0x82 gives
// STATIC.
constexpr const char* predefined_classes[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
constexpr BYTE first_predefined_class = 0x80;
constexpr BYTE by_number = 0xFF;

struct Reader : TemplateReader {
    bool short_int(int* out)
    {
        // The cast below restores the sign: the word 0xFFF6 becomes -10, not 65526.
        WORD w = 0;
        if (!word(&w))
            return false;
        *out = static_cast<int16_t>(w);
        return true;
    }
    // A string, or 0xFF and a number written as "#n".
    bool name(std::string* out)
    {
        // The marker is consumed only when it matches, so otherwise text() starts at the string's
        // first byte. The bytes FF 0A 00 give "#10".
        if (at < bytes.size() && bytes[at] == by_number) {
            ++at;
            WORD id = 0;
            if (!word(&id))
                return false;
            *out = "#" + std::to_string(id);
            return true;
        }
        return text(out);
    }
    bool rect(int* x, int* y, int* cx, int* cy) { return short_int(x) && short_int(y) && short_int(cx) && short_int(cy); }
};

bool read_item(Reader& r, DialogItemTemplate* item)
{
    if (!r.rect(&item->x, &item->y, &item->cx, &item->cy) || !r.word(&item->id) || !r.dword(&item->style))
        return false;
    // A byte from 0x80 up is taken as a class code, never as the start of a class string; 0x86
    // gives index 6, past the table, and fails the read.
    if (r.at < r.bytes.size() && r.bytes[r.at] >= first_predefined_class) {
        BYTE code = r.bytes[r.at++];
        size_t index = code - first_predefined_class;
        if (index >= std::size(predefined_classes))
            return false;
        item->class_name = predefined_classes[index];
    } else if (!r.text(&item->class_name)) {
        return false;
    }
    BYTE extra = 0;
    if (!r.name(&item->text) || !r.byte(&extra) || extra > r.bytes.size() - r.at)
        return false;
    // The extra data is skipped, not kept, so that the next item starts at the right byte.
    r.at += extra;
    return true;
}

} // namespace

bool read_dialog_template(std::span<const BYTE> bytes, DialogTemplate* out)
{
    Reader r;
    r.bytes = bytes;
    // Filled locally and moved out at the end, so a failed read leaves *out as it was.
    DialogTemplate t;
    BYTE count = 0;
    if (!r.dword(&t.style) || !r.byte(&count) || !r.rect(&t.x, &t.y, &t.cx, &t.cy) || !r.name(&t.menu) ||
        !r.name(&t.class_name) || !r.text(&t.caption))
        return false;
    if (t.style & DS_SETFONT) {
        WORD points = 0;
        if (!r.word(&points) || !r.text(&t.face))
            return false;
        t.point_size = points;
    }
    // The count is one byte, so at most 255 items are allocated before their bytes are read.
    t.items.resize(count);
    for (DialogItemTemplate& item : t.items)
        if (!read_item(r, &item))
            return false;
    *out = std::move(t);
    return true;
}

} // namespace platform
