// The form-file writer: a FormRecord to a version 7 image.
//
// The image begins with the record's whole memory block (header, every entry
// of the capacity and any slack behind them); the blocks follow in this
// order: per object in array order its style, action and data; then the
// menu block, block A, the field-template block, the name block and the
// compiled field procedures. Coordinates are converted to twips in the image
// only, so the record stays in pixels. Handles, the name pointers and the
// texts' far pointers mean nothing in a file and are written as 0, which
// makes the image of a record the same on every save.
#include "forms/form_file.h"

#include "object_styles.h"
#include "forms/form_window_services.h"
#include "forms/picture_files.h"
#include "forms/heaps.h"
#include "forms/locked_block.h"
#include "forms/screen_resolution.h"
#include "forms/twips.h"

#include "win/user.h"

#include <cstring>

namespace {

// The names of the objects, one NUL-terminated name each, in a buffer that
// starts at 128 bytes and grows by the size needed plus 128. The whole
// buffer is written.
class NameBuffer {
public:
    void add(std::string_view name)
    {
        size_t needed = name.size() + 1;
        if (m_used + needed > m_bytes.size())
            m_bytes.resize(m_bytes.size() + needed + 128, 0);
        std::memcpy(m_bytes.data() + m_used, name.data(), name.size());
        m_used += needed;
    }
    const std::vector<BYTE>& bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes = std::vector<BYTE>(128, 0);
    size_t m_used = 0;
};

FileBlock append_handle(ByteWriter& out, HGLOBAL handle)
{
    LockedBlock<const BYTE> bytes(handle);
    FileBlock block{static_cast<DWORD>(out.size()), bytes.size()};
    if (bytes)
        out.append(bytes.get(), bytes.size());
    return block;
}

// A text block: the text up to its NUL (or the end of the block) and a NUL.
FileBlock append_text(ByteWriter& out, std::string_view text)
{
    FileBlock block{static_cast<DWORD>(out.size()), static_cast<DWORD>(text.size() + 1)};
    out.c_string(text);
    return block;
}

std::string_view text_of_block(const char* bytes, DWORD size)
{
    return bytes ? std::string_view(bytes, strnlen(bytes, size)) : std::string_view();
}

std::string_view heap_string(FarPtr text)
{
    const char* p = heap_text(text);
    return p ? std::string_view(p) : std::string_view();
}

// A Data Field's record followed by its texts (an absent text as a single
// NUL). The far pointers are written as 0.
bool append_field_value(ByteWriter& out, int index, HGLOBAL style, FileBlock* block, std::string* error)
{
    LockedBlock<const FieldValue> field(style);
    if (!field || field.size() < sizeof(FieldValue)) {
        *error = "object " + std::to_string(index + 1) + ": its data field record is shorter than 242 bytes";
        return false;
    }
    FieldValue copy = *field.get();
    FarPtr value_text = 0;
    std::memcpy(&value_text, copy.value, sizeof value_text);
    bool has_value_text = field_value_is_text(copy.value_type);
    if (has_value_text)
        std::memset(copy.value, 0, sizeof value_text);
    copy.raw_text = copy.cleared_214 = copy.procedure_text = copy.further_text = copy.help_text = 0;
    block->offset = static_cast<DWORD>(out.size());
    out.record(copy);
    if (has_value_text)
        out.c_string(heap_string(value_text));
    for (FarPtr text : {field->procedure_text, field->further_text, field->help_text})
        out.c_string(heap_string(text));
    block->length = static_cast<DWORD>(out.size() - block->offset);
    return true;
}

// The bytes that an object's control keeps: the whole text block of an
// option list's items, the data block of a grid.
bool write_control_bytes(ByteWriter& out, FormObject& object, bool record_position, std::string* error)
{
    bool is_grid = object.kind == static_cast<WORD>(ObjectKind::ExtendedTable);
    HGLOBAL bytes = is_grid ? grid_save_data(object.control) : option_list_text(object.control);
    if (is_grid && !bytes) {
        *error = "the cells of its grid cannot be saved: out of memory";
        return false;
    }
    FileBlock block = append_handle(out, bytes);
    if (bytes)
        GlobalFree(bytes);
    if (record_position)
        object.data_block = bytes ? block : FileBlock{};
    return true;
}

// The image of the record's block with coordinates in twips and every
// memory-only field cleared.
void write_record_image(ByteWriter& out, const FormRecord* form, DWORD size)
{
    std::vector<BYTE> image(reinterpret_cast<const BYTE*>(form), reinterpret_cast<const BYTE*>(form) + size);
    auto* header = reinterpret_cast<FormRecord*>(image.data());
    convert_form_coordinates(header, FormUnits::Twips);
    header->block_a_handle = header->menu_handle = header->template_handle = header->procedures_handle = 0;
    header->icon = 0;
    FormObject* objects = form_objects(header);
    for (WORD i = 0; i < header->object_count; ++i) {
        FormObject& object = objects[i];
        object.name = 0;
        object.style = object.action = object.data = object.control = object.auxiliary = 0;
    }
    out.patch(0, image.data(), image.size());
}

bool write_objects(ByteWriter& out, FormRecord* form, NameBuffer* names, std::string* error)
{
    FormObject* objects = form_objects(form);
    for (WORD i = 0; i < form->object_count; ++i) {
        FormObject& object = objects[i];
        object.style_block = object.data_block = object.action_block = FileBlock{};
        if (object.style) {
            if (object.kind == static_cast<WORD>(ObjectKind::DataField)) {
                if (!append_field_value(out, i, object.style, &object.style_block, error))
                    return false;
            } else {
                object.style_block = append_handle(out, object.style);
            }
        }
        if (object.action)
            object.action_block = append_handle(out, object.action);
        names->add(heap_string(object.name));
        std::string why;
        if (!write_object_data_block(out, object, true, &why)) {
            *error = "object " + std::to_string(i + 1) + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace

bool write_object_data_block(ByteWriter& out, FormObject& object, bool record_position, std::string* error)
{
    FileBlock block{};
    switch (value_class_of(object.kind)) {
    case ValueClass::WindowText:
        if (object.control) {
            std::string text(static_cast<size_t>(GetWindowTextLength(object.control)) + 1, '\0');
            text.resize(static_cast<size_t>(GetWindowText(object.control, text.data(), static_cast<int>(text.size()))));
            if (!text.empty()) {
                block = append_text(out, text);
                if (record_position)
                    object.data_block = block;
                return true;
            }
        }
        break;
    case ValueClass::ControlBytes:
        if (object.control)
            return write_control_bytes(out, object, record_position, error);
        break;
    case ValueClass::Text:
    case ValueClass::Picture:
    case ValueClass::Bytes:
        break;
    }
    if (!object.data)
        return true;
    if (holds_picture(object)) {
        size_t start = out.size();
        if (!write_picture_block(out, object, record_position, error))
            return false;
        block = FileBlock{static_cast<DWORD>(start), static_cast<DWORD>(out.size() - start)};
    } else if (is_bytes_value_kind(object.kind)) {
        block = append_handle(out, object.data);
    } else {
        LockedBlock<const char> text(object.data);
        block = append_text(out, text_of_block(text.get(), text.size()));
    }
    if (record_position)
        object.data_block = block;
    return true;
}

bool write_form_image(HGLOBAL record, ByteWriter& out, std::string* error)
{
    LockedBlock<FormRecord> form(record);
    if (!form) {
        *error = "there is no form to write";
        return false;
    }
    if (!screen_dpi_x || !screen_dpi_y) {
        *error = "the screen resolution is not known";
        return false;
    }
    DWORD size = form.size();
    if (form->object_count > form->capacity || size < FORM_HEADER_SIZE + form->capacity * FORM_OBJECT_SIZE) {
        *error = "the form record is damaged: " + std::to_string(form->object_count) + " objects, capacity " +
                 std::to_string(form->capacity) + ", " + std::to_string(size) + " bytes";
        return false;
    }
    form->version = FORM_FILE_VERSION;
    form->check_word = FORM_CHECK_WORD;
    form->array_offset = FORM_HEADER_SIZE;
    form->array_size = static_cast<WORD>(size - FORM_HEADER_SIZE);
    out.append_zeros(size);
    NameBuffer names;
    if (!write_objects(out, form.get(), &names, error))
        return false;
    form->block_a = form->menu_block = form->template_block = FileBlock{};
    form->procedures_block = form->name_block = form->icon_block = FileBlock{};
    if (form->menu_handle)
        form->menu_block = append_handle(out, form->menu_handle);
    if (form->block_a_handle)
        form->block_a = append_handle(out, form->block_a_handle);
    if (form->template_handle)
        form->template_block = append_handle(out, form->template_handle);
    form->name_block = FileBlock{static_cast<DWORD>(out.size()), static_cast<DWORD>(names.bytes().size())};
    out.append(names.bytes().data(), names.bytes().size());
    // The compiled field procedures are carried as the record holds them.
    if (form->procedures_handle)
        form->procedures_block = append_handle(out, form->procedures_handle);
    write_record_image(out, form.get(), size);
    return true;
}
