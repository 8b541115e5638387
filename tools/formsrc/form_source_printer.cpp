// The form-source printer: a FormRecord as source lines. What the compiler
// would give anyway (zero fields, the companion -1, the capacity and last id
// that the objects need) is left out; everything else is printed, so the
// source compiles to a record that saves to the same file.
#include "form_source.h"

#include "object_styles.h"
#include "source_fields.h"

#include "controls/controls.h"
#include "forms/forms.h"

#include <cstring>

namespace {

void print_line(std::string& out, std::string_view key, const std::string& values)
{
    out += key;
    out += ' ';
    out += values;
    out += '\n';
}

// A block as a text when it is exactly a text and its NUL, else as bytes.
std::string block_value(HGLOBAL handle, bool as_text)
{
    LockedBlock<const BYTE> bytes(handle);
    std::span<const BYTE> all(bytes.get(), bytes.size());
    // The first NUL must be the last byte. "Open" with its NUL prints as text, while "a", NUL,
    // "b", NUL has its first NUL at index 1 and prints as bytes, so nothing behind it is lost.
    const void* nul = std::memchr(all.data(), 0, all.size());
    if (as_text && nul == all.data() + all.size() - 1)
        return quote_text(std::string_view(reinterpret_cast<const char*>(all.data()), all.size() - 1));
    return quote_bytes(all);
}

// A picture as the bytes that the writer puts in its form file's block;
// a picture that cannot be written prints as none.
std::string picture_data_value(const FormObject& object)
{
    ByteWriter block;
    std::string why;
    // The reason is dropped, and the line shows an empty byte string in place of the picture.
    if (!write_picture_block(block, object, true, &why))
        return quote_bytes({});
    return quote_bytes(block.bytes());
}

// The text value of kinds whose data is text: what the writer writes.
std::string text_data_value(HGLOBAL handle)
{
    LockedBlock<const char> text(handle);
    // The search for the NUL stops at the block's end, so a text without one is printed in full
    // length. Bytes behind a NUL are left out.
    return quote_text(std::string_view(text.get(), strnlen(text.get(), text.size())));
}

// action [size] keyword target argument when the block is exactly that,
// else the bytes.
std::string action_value(HGLOBAL handle)
{
    LockedBlock<const char> action(handle);
    size_t size = action.size();
    // 135 bytes are the least that hold both fields and an empty argument. The last byte must be 0
    // so that the argument ends inside the block.
    if (size >= 135 && action.get()[size - 1] == '\0') {
        std::string keyword(action.get(), strnlen(action.get(), 134));
        // A keyword of more than 12 characters runs into the target's bytes, so the target counts
        // as empty, as the compiler demands.
        std::string target = keyword.size() > 12 ? std::string() : std::string(action.get() + 13, strnlen(action.get() + 13, 121));
        std::string argument(action.get() + 134, strnlen(action.get() + 134, size - 134));
        // Builds the block again the way SourceCompiler::action does and compares it with the real
        // one. Stray bytes behind a NUL make the two differ, and the action is then printed as
        // bytes.
        std::string rebuilt(size, '\0');
        rebuilt.replace(13, target.size(), target);
        rebuilt.replace(0, keyword.size(), keyword);
        rebuilt.replace(134, argument.size(), argument);
        if (keyword.size() < 134 && target.size() < 121 && std::memcmp(rebuilt.data(), action.get(), size) == 0) {
            // The size is printed only when it is not the one the compiler would work out: a block
            // of 135 bytes with an empty argument gets none, one of 200 bytes starts with 200.
            std::string values = size == 134 + argument.size() + 1 ? std::string() : std::to_string(size) + " ";
            return values + quote_text(keyword) + " " + quote_text(target) + " " + quote_text(argument);
        }
    }
    return quote_bytes(std::span<const BYTE>(reinterpret_cast<const BYTE*>(action.get()), size));
}

void print_columns(std::string& out, WORD kind, const BYTE* style, size_t size);

void print_style(std::string& out, const FormObject& object)
{
    LockedBlock<const BYTE> style(object.style);
    // Must be the first style line, because the compiler allocates a default record at the first
    // style field and refuses a size after that.
    print_line(out, "style", std::to_string(style.size()));
    bool is_field = object.kind == static_cast<WORD>(ObjectKind::DataField);
    bool has_value_text = false;
    if (is_field && style.size() >= sizeof(FieldValue)) {
        WORD type = 0;
        // The type is read before the loop, since it decides whether the value is printed as text
        // parts or as bytes.
        std::memcpy(&type, style.get() + offsetof(FieldValue, value_type), sizeof type);
        has_value_text = field_value_is_text(type);
    }
    for (const SourceField& field : style_fields_of(object.kind)) {
        // The loop ends at the first field that does not fit in the record, so the field table has
        // to be in order of offset for this to be right.
        if (field.offset + field.size * field.count > style.size())
            break;
        if (has_value_text && field.name == "value") {
            // For a text type these parts are printed instead of the value's raw bytes, and the
            // compiler accepts them only for such a type.
            for (const SourceField& part : data_field_text_value_fields()) {
                std::string values = format_source_field(style.get(), part);
                if (!values.empty())
                    print_line(out, "style." + std::string(part.name), values);
            }
            continue;
        }
        if (is_field && field.name == "value" && style.size() >= sizeof(FieldValue)) {
            // The compiler gives a field without a value its type's null
            // value, so any other value is printed, zeros included.
            FieldValue null_value;
            // The whole record is copied, not just the value, so that set_field_null_value sees
            // the same value type as the real field.
            std::memcpy(&null_value, style.get(), sizeof null_value);
            set_field_null_value(null_value);
            const BYTE* value = style.get() + field.offset;
            if (std::memcmp(null_value.value, value, sizeof null_value.value) != 0)
                print_line(out, "style.value", quote_bytes(std::span(value, sizeof null_value.value)));
            continue;
        }
        std::string values = format_source_field(style.get(), field);
        if (!values.empty())
            print_line(out, "style." + std::string(field.name), values);
    }
    print_columns(out, object.kind, style.get(), style.size());
    // What no field names (slack behind the record, a part of a field cut
    // off by the record's end) is printed whole when it is not all zeros.
    size_t tail = style_tail_offset(object.kind, style.size());
    SourceField tail_field{"tail", tail, style.size() - tail, FieldType::Bytes};
    if (std::string values = format_source_field(style.get(), tail_field); !values.empty())
        print_line(out, "style.tail", values);
}

void print_columns(std::string& out, WORD kind, const BYTE* style, size_t size)
{
    size_t fixed = fixed_style_size(kind);
    if (kind != static_cast<WORD>(ObjectKind::Table) || size < fixed)
        return;
    const SourceField parts[] = {
        {"width", 0, 2, FieldType::Unsigned},
        {"title", 2, 32, FieldType::Text},
        {"colour", 34, 1, FieldType::Unsigned},
    };
    // Counts only columns that lie fully in the record. With room for two and a half columns,
    // numbers 0 and 1 are looked at.
    for (size_t n = 0; fixed + (n + 1) * TABLE_COLUMN_SIZE <= size; ++n) {
        const BYTE* entry = style + fixed + n * TABLE_COLUMN_SIZE;
        std::string values;
        bool any = false;
        for (const SourceField& part : parts) {
            std::string value = format_source_field(entry, part);
            any = any || !value.empty();
            // An empty part still needs a placeholder, because the compiler takes the values by
            // position: a column with only a title prints as 0, the title, 0.
            values += " " + (value.empty() ? (part.type == FieldType::Text ? "\"\"" : "0") : value);
        }
        // A column of zeros is what a new record holds anyway. Each printed line carries its own
        // number, so leaving one out does not shift the others.
        if (any)
            print_line(out, "column", std::to_string(n) + values);
    }
}

void print_object(std::string& out, const FormObject& object)
{
    const ObjectKindInfo* kind = find_object_kind(object.kind);
    const char* name = heap_text(object.name);
    // A kind without a known name is printed as its code, which kind_of_word accepts as a number.
    out += "\nobject " + (kind ? std::string(kind->identifier) : std::to_string(object.kind)) + " " +
           std::to_string(object.id) + " " + quote_text(name ? name : "") + "\n";
    const BYTE* entry = reinterpret_cast<const BYTE*>(&object);
    for (const SourceField& field : object_fields()) {
        std::string values = format_source_field(entry, field);
        // The general formatting leaves out zeros, but here the default is -1 and 0 is a real
        // value, so the companion is formatted by hand.
        if (field.name == "companion")
            values = object.companion == -1 ? std::string() : std::to_string(object.companion);
        if (!values.empty() || field.name == "rect")
            print_line(out, field.name, values.empty() ? "0 0 0 0" : values);
    }
    if (object.style)
        print_style(out, object);
    if (object.action)
        print_line(out, "action", action_value(object.action));
    // Asked before the data's other forms, since a picture's handle does not hold the bytes of its
    // form-file block; those have to be written out first.
    if (object.data && holds_picture(object)) {
        print_line(out, "data", picture_data_value(object));
    } else if (object.data) {
        // Kinds with byte data print as bytes even when the block looks like a text, while the
        // others print as text up to the first NUL.
        bool is_bytes = is_bytes_value_kind(object.kind);
        print_line(out, "data", is_bytes ? block_value(object.data, false) : text_data_value(object.data));
    }
}

} // namespace

std::string print_form_source(HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    // A record that cannot be locked gives an empty source.
    if (!form)
        return std::string();
    std::string out;
    const BYTE* header = reinterpret_cast<const BYTE*>(form.get());
    for (const SourceField& field : header_fields()) {
        std::string values = format_source_field(header, field);
        // These basic fields are printed even when they are zero, so the source shows them; other
        // header fields appear only when they hold something.
        bool always = field.name == "caption" || field.name == "position" || field.name == "size" ||
                      field.name == "extent" || field.name == "window-style" || field.name == "color";
        if (values.empty() && always)
            values = field.type == FieldType::Text ? "\"\"" : field.count == 2 ? "0 0" : "0x0";
        if (!values.empty())
            print_line(out, field.name, values);
    }
    const FormObject* objects = form_objects(form.get());
    WORD highest = 0;
    for (WORD i = 0; i < form->object_count; ++i) {
        WORD id = objects[i].id;
        highest = id > highest ? id : highest;
    }
    // Rounds the object count up to a full growth step: if the step were 10, 13 objects would give
    // (13 + 9) / 10 * 10 = 20.
    WORD needed = static_cast<WORD>((form->object_count + FORM_OBJECT_GROWTH - 1) / FORM_OBJECT_GROWTH * FORM_OBJECT_GROWTH);
    // A form without objects is compared with one step instead of 0.
    if (form->capacity != (needed ? needed : FORM_OBJECT_GROWTH))
        print_line(out, "capacity", std::to_string(form->capacity));
    // The compiler takes the highest object id when no last-id is given, so only a different value
    // needs a line.
    if (form->last_id != highest)
        print_line(out, "last-id", std::to_string(form->last_id));
    const std::pair<const char*, HGLOBAL> blocks[] = {
        {"menu", HGLOBAL(form->menu_handle)},
        {"block-a", HGLOBAL(form->block_a_handle)},
        {"templates", HGLOBAL(form->template_handle)},
        {"procedures", HGLOBAL(form->procedures_handle)},
    };
    for (auto [keyword, handle] : blocks) {
        if (handle)
            print_line(out, keyword, block_value(handle, true));
    }
    // The objects come after all header lines, because the compiler reads every line behind the
    // first object as part of an object. The array order is kept.
    for (WORD i = 0; i < form->object_count; ++i)
        print_object(out, objects[i]);
    return out;
}
