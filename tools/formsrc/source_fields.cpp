// The field tables of form sources, written from the record layouts, and
// the conversion of field values between sources and records.
#include "source_fields.h"

#include "forms/forms.h"

#include <cstdio>
#include <cstring>

#include "object_styles.h"

namespace {

using enum FieldType;

// The LOGFONT of a head at `base`, with the prefix of its name.
#define LOGFONT_FIELDS(prefix, base)                                                                         \
    {prefix "font.height", base + 0, 2, Signed}, {prefix "font.width", base + 2, 2, Signed},                 \
        {prefix "font.escapement", base + 4, 2, Signed}, {prefix "font.orientation", base + 6, 2, Signed},   \
        {prefix "font.weight", base + 8, 2, Signed}, {prefix "font.italic", base + 10, 1, Unsigned},         \
        {prefix "font.underline", base + 11, 1, Unsigned}, {prefix "font.strikeout", base + 12, 1, Unsigned}, \
        {prefix "font.charset", base + 13, 1, Unsigned}, {prefix "font.out_precision", base + 14, 1, Unsigned}, \
        {prefix "font.clip_precision", base + 15, 1, Unsigned}, {prefix "font.quality", base + 16, 1, Unsigned}, \
        {prefix "font.pitch_family", base + 17, 1, Unsigned}, {prefix "font.face", base + 18, 32, Text}

// The layout takes 88 bytes from `base`, each entry starting where the one before it ends; the
// font fills base + 4 to base + 54. The Data Field table places it twice, at 0 and at 88, and the
// prefix keeps the two sets of names apart for the lookup by name.
#define HEAD_FIELDS(prefix, base)                                                                            \
    {prefix "text_effects", base + 0, 2, Hex}, {prefix "frame_style", base + 2, 2, Hex},                     \
        LOGFONT_FIELDS(prefix, base + 4), {prefix "text_bk_mode", base + 54, 2, Unsigned},                   \
        {prefix "text_bk_color", base + 56, 4, Hex}, {prefix "text_color", base + 60, 4, Hex},               \
        {prefix "draw_text_format", base + 64, 2, Hex}, {prefix "pen_style", base + 66, 2, Unsigned},        \
        {prefix "pen_width", base + 68, 2, Unsigned}, {prefix "pen_width_y", base + 70, 2, Unsigned},        \
        {prefix "border_color", base + 72, 4, Hex}, {prefix "reserved_76", base + 76, 2, Hex},               \
        {prefix "pattern_bk_color", base + 78, 4, Hex}, {prefix "fill_color", base + 82, 4, Hex},            \
        {prefix "fill_pattern", base + 86, 2, Unsigned}

// The head, then 17 bytes from 88 to 105, so a kind that extends the control record starts its own
// fields at 105. Some values sit at odd offsets, such as window_style at 101, which is why values
// are copied with memcpy and not read through typed pointers.
#define CONTROL_FIELDS                                                                                        \
    HEAD_FIELDS("", 0), {"reserved_88", 88, 2, Hex}, {"button_type", 90, 1, Unsigned},                       \
        {"option_91", 91, 2, Unsigned}, {"option_93", 93, 2, Unsigned}, {"option_95", 95, 2, Unsigned},      \
        {"reserved_97", 97, 2, Unsigned}, {"option_99", 99, 2, Unsigned}, {"window_style", 101, 4, Hex}

// A field with a count runs on over the bytes after the member it names: position takes 4 bytes
// from window_x, and view takes 16 from vscroll_range. Reordering the members of FormRecord there
// would change what these fields reach without any compile error.
constexpr SourceField form_header_fields[] = {
    {"caption", offsetof(FormRecord, caption), 41, Text},
    {"position", offsetof(FormRecord, window_x), 2, Signed, 2},
    {"size", offsetof(FormRecord, window_cx), 2, Signed, 2},
    {"extent", offsetof(FormRecord, extent_cx), 2, Signed, 2},
    {"options", offsetof(FormRecord, form_options), 2, Hex},
    {"window-style", offsetof(FormRecord, window_style), 4, Hex},
    {"color", offsetof(FormRecord, form_color), 4, Hex},
    {"option-word", offsetof(FormRecord, option_word), 2, Hex},
    {"view", offsetof(FormRecord, vscroll_range), 2, Signed, 8},
    {"reserved-133", offsetof(FormRecord, reserved_133), 13, Bytes},
    {"reserved-146", offsetof(FormRecord, reserved_146), 4, Hex},
    {"reserved-150", offsetof(FormRecord, reserved_150), 4, Hex},
    {"reserved-176", offsetof(FormRecord, reserved_176), 8, Bytes},
};

constexpr SourceField form_object_fields[] = {
    {"rect", offsetof(FormObject, rect), 2, Signed, 4},
    {"sub-kind", offsetof(FormObject, sub_kind), 2, Hex},
    {"events", offsetof(FormObject, event_mask), 2, Hex},
    {"flags", offsetof(FormObject, flags), 2, Hex},
    {"field-options", offsetof(FormObject, field_options), 2, Hex},
    {"accelerator", offsetof(FormObject, accel_flags), 2, Hex, 2},
    {"companion", offsetof(FormObject, companion), 2, Signed},
    {"binding", offsetof(FormObject, data_binding), 4, Hex},
    {"panel", offsetof(FormObject, panel_link), 4, Hex},
    {"reserved-2", offsetof(FormObject, reserved_2), 8, Bytes},
    {"reserved-16", offsetof(FormObject, reserved_16), 2, Hex},
};

constexpr SourceField head_fields[] = {HEAD_FIELDS("", 0)};

constexpr SourceField control_fields[] = {CONTROL_FIELDS};

// The record's fixed part ends at 277 + 129 = 406. Text sizes include the closing NUL, so template
// takes at most 30 characters, procedure_text 130 and help_text 128.
constexpr SourceField input_box_fields[] = {
    CONTROL_FIELDS,
    {"input_type", 105, 4, Hex},
    {"max_length", 109, 2, Unsigned},
    {"decimals", 111, 2, Unsigned},
    {"template", 113, 31, Text},
    {"procedure_kind", 144, 2, Unsigned},
    {"procedure_text", 146, 131, Text},
    {"help_text", 277, 129, Text},
};

constexpr SourceField custom_control_fields[] = {CONTROL_FIELDS, {"class_name", 105, 288, Text}};

// The fixed part ends at 335 + 2 = 337, and the column entries are counted from there. A row added
// after grid_lines would move that start.
constexpr SourceField table_fields[] = {
    CONTROL_FIELDS,
    {"default_text_color", 105, 2, Unsigned},
    {"cells_end_at_tab", 107, 1, Unsigned},
    {"reserved_108", 108, 199, Bytes},
    {"default_column_width", 307, 2, Unsigned},
    {"row_height", 309, 2, Unsigned},
    {"first_visible_row", 311, 2, Unsigned},
    {"first_visible_column", 313, 2, Unsigned},
    {"last_painted_row", 315, 2, Unsigned},
    {"last_painted_column", 317, 2, Unsigned},
    {"selected_row", 319, 2, Unsigned},
    {"selected_column", 321, 2, Unsigned},
    {"row_count", 323, 2, Unsigned},
    {"column_count", 325, 2, Unsigned},
    {"title_row_shown", 327, 2, Unsigned},
    {"row_number_column_shown", 329, 2, Unsigned},
    {"scroll_forced", 331, 2, Unsigned},
    {"frame_options", 333, 2, Hex},
    {"grid_lines", 335, 2, Unsigned},
};

// A Data Field: the label head, the value head and the value fields. Its
// texts are heap texts; a text value (types 0 and 3) is the heap text whose
// pointer the value field holds, named "value_text" in sources.
constexpr SourceField data_field_fields[] = {
    HEAD_FIELDS("", 0),
    HEAD_FIELDS("value_style.", 88),
    {"layout", 176, 2, Unsigned},
    {"value_type", 178, 2, Unsigned},
    {"carried_180", 180, 2, Hex},
    {"carried_182", 182, 2, Hex},
    {"max_length", 184, 2, Unsigned},
    {"format_family", 186, 2, Unsigned},
    {"format_parameter", 188, 2, Unsigned},
    {"format_variant", 190, 2, Unsigned},
    {"format_rest", 192, 2, Unsigned},
    {"datetime_parameter", 194, 2, Unsigned},
    {"carried_196", 196, 6, Bytes},
    {"value", 202, 8, Bytes},
    {"raw_text", 210, 4, HeapText},
    {"cleared_214", 214, 4, Hex},
    {"procedure_text", 218, 4, HeapText},
    {"further_text", 222, 4, HeapText},
    {"procedure_word", 226, 2, Hex},
    {"help_text", 228, 4, HeapText},
    {"carried_232", 232, 10, Bytes},
};

// These two fields split the same 8 bytes that "value" covers in the Data Field table, 202 to 210,
// into the pointer and the rest. The two descriptions must keep the same extent.
constexpr SourceField text_value_fields[] = {
    {"value_text", 202, 4, HeapText},
    {"value_tail", 206, 4, Bytes},
};

// The kinds whose style records have fields of their own. Every other
// control kind has the control record, every other kind the head alone.
struct KindStyleFields {
    ObjectKind kind;
    std::span<const SourceField> fields;
};

// Searched in order by style_fields_of, before the control kinds are tested, so an entry here
// takes precedence over the plain control record.
constexpr KindStyleFields own_style_fields[] = {
    {ObjectKind::InputBox, input_box_fields},
    {ObjectKind::CustomControl, custom_control_fields},
    {ObjectKind::Table, table_fields},
    {ObjectKind::DataField, data_field_fields},
};

bool is_number_field(FieldType type)
{
    return type == Unsigned || type == Signed || type == Hex;
}

// Copies the low bytes into a zeroed 64-bit value, which relies on a little-endian host; `size`
// must not exceed 8. The copy also lets `p` be unaligned.
uint64_t read_unsigned(const BYTE* p, size_t size)
{
    uint64_t value = 0;
    std::memcpy(&value, p, size);
    return value;
}

std::string format_number(const BYTE* p, const SourceField& field)
{
    uint64_t value = read_unsigned(p, field.size);
    if (field.type == Hex) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
        return text;
    }
    // The top bit of the field marks a negative number, and taking off 2 to the field's bit width
    // gives its value: the 2 bytes FF FF read as 65535, and 65535 - 65536 = -1. The shift needs a
    // field of fewer than 8 bytes; the signed fields in the tables have 2.
    if (field.type == Signed && (value >> (field.size * 8 - 1)))
        return std::to_string(static_cast<int64_t>(value) - (int64_t{1} << (field.size * 8)));
    return std::to_string(value);
}

bool store_number(BYTE* p, const SourceField& field, const SourceToken& token, std::string* error)
{
    // The range joins the signed and the unsigned one, whatever the field's type: 2 bytes take
    // -32768 to 65535. So -1 and 65535 store the same FF FF, and the field's type decides which of
    // them is printed back.
    int64_t low = -(int64_t{1} << (field.size * 8 - 1));
    int64_t high = (int64_t{1} << (field.size * 8)) - 1;
    if (token.kind != SourceToken::Kind::Number || token.number < low || token.number > high) {
        *error = std::string(field.name) + " takes numbers of " + std::to_string(field.size) + " bytes";
        return false;
    }
    uint64_t value = static_cast<uint64_t>(token.number);
    // The low bytes of the two's complement value are the field's bytes: -2 in a 2-byte field is
    // stored as FE FF.
    std::memcpy(p, &value, field.size);
    return true;
}

// A text field holds its text zero-padded: anything else prints as bytes.
bool is_padded_text(const BYTE* p, size_t size)
{
    const void* nul = std::memchr(p, 0, size);
    if (!nul)
        return false;
    // Bytes after the NUL would be lost if the field were printed as a text. "AB", NUL, "C" is
    // therefore refused here and goes out as a byte string, which keeps the C.
    for (const BYTE* q = static_cast<const BYTE*>(nul); q < p + size; ++q) {
        if (*q)
            return false;
    }
    return true;
}

} // namespace

std::span<const SourceField> header_fields() { return form_header_fields; }
std::span<const SourceField> data_field_text_value_fields() { return text_value_fields; }
std::span<const SourceField> object_fields() { return form_object_fields; }

// Tries the forms in turn: a byte string for the whole field, then a text, then numbers. A
// HeapText field must already hold 0 or a valid heap pointer, because the old text is freed when a
// new one is stored.
bool set_source_field(BYTE* base, const SourceField& field, std::span<const SourceToken> values, std::string* error)
{
    BYTE* p = base + field.offset;
    size_t total = field.size * field.count;
    // A byte string is taken for number and text fields too, since format_source_field prints a
    // text with stray bytes after its NUL that way. Its length must match exactly, 8 bytes for
    // rect. A HeapText is left out because its bytes are a pointer, which means nothing in a
    // source.
    if (values.size() == 1 && values[0].kind == SourceToken::Kind::Bytes && field.type != HeapText) {
        if (values[0].text.size() != total) {
            *error = std::string(field.name) + " takes " + std::to_string(total) + " bytes";
            return false;
        }
        std::memcpy(p, values[0].text.data(), total);
        return true;
    }
    if (field.type == Text || field.type == HeapText) {
        if (values.size() != 1 || values[0].kind != SourceToken::Kind::Text) {
            *error = std::string(field.name) + " takes a text";
            return false;
        }
        const std::string& text = values[0].text;
        if (field.type == HeapText) {
            FarPtr old = 0;
            std::memcpy(&old, p, sizeof old);
            // An empty text is stored as a null pointer and not as an empty heap block. The record
            // owns the copy from here on.
            FarPtr copy = text.empty() ? 0 : heap_strdup(0, text.c_str());
            if (old)
                main_heap_free(old);
            std::memcpy(p, &copy, sizeof copy);
            return true;
        }
        // One byte is kept for the NUL, so the 41-byte caption takes 40 characters. An embedded
        // NUL, which a source can write as \x00, is refused because it would end the text early.
        if (text.size() >= field.size || text.find('\0') != std::string::npos) {
            *error = std::string(field.name) + " holds at most " + std::to_string(field.size - 1) + " characters";
            return false;
        }
        // Clearing the whole field removes the end of a longer earlier text, so that
        // is_padded_text accepts the field when it is printed.
        std::memset(p, 0, field.size);
        std::memcpy(p, text.data(), text.size());
        return true;
    }
    // A byte string has been dealt with above, so a Bytes field that gets here was given something
    // else. For numbers the count must match exactly: rect needs four, neither fewer nor more.
    if (field.type == Bytes || values.size() != field.count) {
        *error = std::string(field.name) + (field.type == Bytes ? " takes a byte string" : " takes " +
                                                std::to_string(field.count) + " numbers");
        return false;
    }
    // Stops at the first value out of range; the values before it have already been written to the
    // record when this returns false.
    for (size_t i = 0; i < field.count; ++i) {
        if (!store_number(p + i * field.size, field, values[i], error))
            return false;
    }
    return true;
}

std::string format_source_field(const BYTE* base, const SourceField& field)
{
    const BYTE* p = base + field.offset;
    size_t total = field.size * field.count;
    bool all_zero = true;
    for (size_t i = 0; i < total; ++i)
        all_zero = all_zero && p[i] == 0;
    // The empty result differs from a quoted empty text, which is two quote characters. A null
    // heap pointer also ends here, so the lookup below sees nonzero pointers.
    if (all_zero)
        return std::string();
    if (field.type == HeapText) {
        FarPtr text = 0;
        std::memcpy(&text, p, sizeof text);
        const char* chars = heap_text(text);
        return quote_text(chars ? chars : "");
    }
    // The check has found a NUL within the field, so reading it as a C string stays inside its
    // bytes. A text that fails the check falls through to the byte string below.
    if (field.type == Text && is_padded_text(p, field.size))
        return quote_text(reinterpret_cast<const char*>(p));
    if (!is_number_field(field.type))
        return quote_bytes(std::span<const BYTE>(p, total));
    // Joined with single spaces, which the tokenizer splits again: a rect prints as "10 20 110
    // 45".
    std::string values;
    for (size_t i = 0; i < field.count; ++i)
        values += (i ? " " : "") + format_number(p + i * field.size, field);
    return values;
}

std::span<const SourceField> style_fields_of(WORD kind)
{
    for (const KindStyleFields& own : own_style_fields) {
        if (static_cast<WORD>(own.kind) == kind)
            return own.fields;
    }
    // The two arrays differ in length and so in type; the explicit span gives the conditional a
    // common type. The spans refer to static tables and stay valid for the whole run.
    return is_control_kind(kind) ? std::span<const SourceField>(control_fields) : head_fields;
}

// Taken from the last row alone, so that row must have the highest offset and a count of 1. This
// gives 88 for the bare head, 105 for a control and 337 for a Table.
size_t fixed_style_size(WORD kind)
{
    const SourceField& last = style_fields_of(kind).back();
    return last.offset + last.size;
}

size_t style_tail_offset(WORD kind, size_t size)
{
    size_t end = 0;
    for (const SourceField& field : style_fields_of(kind)) {
        size_t field_end = field.offset + field.size * field.count;
        // Relies on the rows being in offset order: the first that does not fit ends the search.
        // In a plain control record of 100 bytes, option_99 would end at 101, so the tail starts
        // at 99.
        if (field_end > size)
            break;
        end = field_end;
    }
    size_t fixed = fixed_style_size(kind);
    // The division drops a partial column entry. A Table of 420 bytes has 83 after its fixed 337,
    // which is two entries of 35, so the result is 407 and the last 13 bytes are tail.
    if (kind == static_cast<WORD>(ObjectKind::Table) && size >= fixed)
        end = fixed + (size - fixed) / TABLE_COLUMN_SIZE * TABLE_COLUMN_SIZE;
    return end;
}

// Names are compared exactly, case included. The pointer leads into the caller's table and lives
// as long as that table.
const SourceField* find_source_field(std::span<const SourceField> fields, std::string_view name)
{
    for (const SourceField& field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}
