// The form-file reader: from the image of a form (versions 0 to 7) to a new
// FormRecord in pixels, with every block in a handle of its own.
//
// The image is checked before anything is built: the header, the object
// array and every block must lie inside the image, and counts must fit the
// capacity. After the array is copied, every handle and pointer that came
// from the file is cleared at once, so that a refusal half-way can free the
// record like any other.
#include "forms/form_file.h"

#include "object_styles.h"
#include "forms/field_value_texts.h"
#include "forms/form_file_upgrade.h"
#include "forms/form_model.h"
#include "forms/picture_files.h"
#include "forms/table_row_index.h"
#include "forms/heaps.h"
#include "forms/locked_block.h"
#include "forms/twips.h"

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The message that a version above 7 gets.
constexpr const char* version_not_supported = ".ZNL file Version not supported";

class FormImageReader {
public:
    FormImageReader(std::span<const BYTE> image, std::string_view form_name)
        : m_image(image)
        , m_file(image)
        , m_form_name(form_name)
    {
    }

    FormReadResult read();

private:
    bool fail(const std::string& what)
    {
        m_error = std::string(m_form_name) + ": " + what;
        return false;
    }
    bool fail_object(int index, const std::string& what)
    {
        return fail("object " + std::to_string(index + 1) + ": " + what);
    }
    // Whether the block lies inside the image. Asked three times an object,
    // so the refusal, which words the message, is out of line.
    bool check_block(const FileBlock& block, const char* what, int object_index)
    {
        // Offset and length are 32 bits each, so their sum cannot overflow.
        return block.length == 0 || uint64_t{block.offset} + block.length <= m_file.size() ||
               refuse_block(block, what, object_index);
    }
    bool refuse_block(const FileBlock& block, const char* what, int object_index);
    bool check_header();
    bool read_objects(FormRecord* form, bool is_array_in_place, std::vector<std::string>* old_names);
    bool read_names(const std::vector<std::string>& old_names);
    // Sets *target, when the blocks are made, to a new movable block holding
    // the bytes, which must stay until then; 0 when memory is short (the
    // load goes on without it). Inline, as the two below are asked for
    // every object.
    void copy_into_block(std::span<const BYTE> bytes, void* target)
    {
        m_block_bytes[m_block_count] = bytes.data();
        m_block_sizes[m_block_count] = static_cast<DWORD>(bytes.size());
        m_block_targets[m_block_count++] = target;
    }
    // As copy_into_block with a block of the file; nothing for an empty block.
    void read_block(const FileBlock& block, void* target)
    {
        if (block.length > 0)
            copy_into_block(checked_bytes(block), target);
    }
    // The bytes of a block that check_block has found inside the image and
    // that is not empty: not looked at again.
    std::span<const BYTE> checked_bytes(const FileBlock& block) const
    {
        return std::span<const BYTE>(m_image.data() + block.offset, block.length);
    }
    void make_blocks(FormObject* objects);
    void read_form_blocks(FormRecord* form);
    bool read_style(int index, FormObject& object);
    bool take_field_texts(int index, std::vector<BYTE>& record);
    bool read_data(int index, FormObject& object);

    std::span<const BYTE> m_image;
    ByteReader m_file;
    std::string_view m_form_name;
    std::string m_error;
    FormRecord m_header{};
    // The blocks to make, all at once once every object is read: their
    // bytes (in the image, or in m_records when upgraded) and the handle
    // field that each is stored in (a handle in a packed record, so it may
    // lie at an odd address).
    // Room for every block the form may have is made, not filled, before
    // the first is asked for; m_block_count are asked for.
    std::unique_ptr<const BYTE*[]> m_block_bytes;
    std::unique_ptr<DWORD[]> m_block_sizes;
    std::unique_ptr<void*[]> m_block_targets;
    size_t m_block_count = 0;
    std::vector<std::vector<BYTE>> m_records;
    // Data Field records among them, which hold heap texts, and their handles.
    std::vector<std::pair<size_t, const void*>> m_field_records;
    // The objects' names, as heap_copy_all takes them.
    std::unique_ptr<const BYTE*[]> m_name_sources;
    std::unique_ptr<WORD[]> m_name_sizes;
    // The Tables read, whose row index is made once their blocks are.
    std::vector<WORD> m_tables;
};

std::string describe_block(const char* what, const FileBlock& block, size_t file_size)
{
    return std::string(what) + " of " + std::to_string(block.length) + " bytes at " + std::to_string(block.offset) +
           " runs past the end (" + std::to_string(file_size) + ")";
}

bool FormImageReader::refuse_block(const FileBlock& block, const char* what, int object_index)
{
    std::string text = describe_block(what, block, m_file.size());
    return object_index < 0 ? fail(text) : fail_object(object_index, text);
}

bool FormImageReader::check_header()
{
    if (!m_file.record(&m_header))
        return fail("the header is cut short (" + std::to_string(m_file.size()) + " of 184 bytes)");
    if (m_header.version > FORM_FILE_VERSION)
        return fail(version_not_supported);
    upgrade_form_header(m_header);
    if (m_header.object_count > m_header.capacity)
        return fail("object count " + std::to_string(m_header.object_count) + " exceeds the capacity " +
                    std::to_string(m_header.capacity));
    size_t entry_size = m_header.version >= 6 ? sizeof(FormObject) : sizeof(OldFormObject);
    FileBlock array{m_header.array_offset, static_cast<DWORD>(m_header.capacity * entry_size)};
    if (!check_block(array, "the object array", -1))
        return false;
    return check_block(m_header.block_a, "block A", -1) && check_block(m_header.menu_block, "the menu block", -1) &&
           check_block(m_header.template_block, "the field-template block", -1) &&
           check_block(m_header.procedures_block, "the compiled field-procedure block", -1) &&
           check_block(m_header.name_block, "the name block", -1) &&
           check_block(m_header.icon_block, "the icon block", -1);
}

// Copies the array into the record (converting old entries), unless the
// record was made as a copy of it, and clears what the file's entries held
// in place of handles.
bool FormImageReader::read_objects(FormRecord* form, bool is_array_in_place, std::vector<std::string>* old_names)
{
    FormObject* objects = form_objects(form);
    if (m_header.version >= 6) {
        // The entries are the record's own: the array is taken whole (the
        // header's check found it inside the image).
        std::span<const BYTE> array;
        m_file.slice(m_header.array_offset, size_t{m_header.capacity} * sizeof(FormObject), &array);
        if (!array.empty() && !is_array_in_place)
            std::memcpy(objects, array.data(), array.size());
    } else {
        m_file.seek(m_header.array_offset);
        for (WORD i = 0; i < m_header.capacity; ++i) {
            OldFormObject old;
            m_file.record(&old);
            std::string name;
            objects[i] = upgrade_old_object(old, &name);
            if (i < m_header.object_count)
                old_names->push_back(name);
        }
    }
    // Each object's rectangle is converted to pixels in this pass.
    TwipsRectToPixels to_pixels;
    for (WORD i = 0; i < m_header.object_count; ++i) {
        FormObject& object = objects[i];
        object.rect = to_pixels(object.rect);
        object.name = 0;
        object.style = object.action = object.data = object.control = object.auxiliary = 0;
        object.panel_link = 0;
        // A damaged header may give a last id below an object's own, and a
        // new object would then take an id already in use.
        if (object.id > form->last_id)
            form->last_id = object.id;
        if (!check_block(object.style_block, "the style block", i) ||
            !check_block(object.data_block, "the data block", i) ||
            !check_block(object.action_block, "the action block", i))
            return false;
    }
    return true;
}

// The first NUL in [at, end), or end. Names are short: eight bytes are
// looked at in one step while eight remain, so most names take one step and
// no call.
const BYTE* find_nul(const BYTE* at, const BYTE* end)
{
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    for (; end - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // The lowest byte that is zero sets its high bit here first.
        if (uint64_t zeros = (word - ones) & ~word & highs)
            return at + std::countr_zero(zeros) / 8;
    }
    while (at != end && *at)
        ++at;
    return at;
}

// The names of the objects in use: from the old entries, else from the name
// block (one NUL-terminated name per object; missing names are empty). Each
// name is followed by its NUL, in the image's name block or in old_names,
// which outlive them.
bool FormImageReader::read_names(const std::vector<std::string>& old_names)
{
    WORD count = m_header.object_count;
    m_name_sources = std::make_unique_for_overwrite<const BYTE*[]>(count);
    m_name_sizes = std::make_unique_for_overwrite<WORD[]>(count);
    auto put = [this](WORD i, const BYTE* name, size_t length) {
        m_name_sources[i] = name;
        m_name_sizes[i] = length < 0xFFFF ? static_cast<WORD>(length + 1) : 0;
    };
    if (m_header.version < 6) {
        for (WORD i = 0; i < count; ++i)
            put(i, reinterpret_cast<const BYTE*>(old_names[i].c_str()), old_names[i].size());
        return true;
    }
    static constexpr BYTE empty_name[] = "";
    std::span<const BYTE> block;
    m_file.slice(m_header.name_block.offset, m_header.name_block.length, &block);
    const BYTE* at = block.data();
    const BYTE* end = at + block.size();
    for (WORD i = 0; i < count; ++i) {
        if (at == end) {
            put(i, empty_name, 0);
            continue;
        }
        const BYTE* nul = find_nul(at, end);
        if (nul == end)
            return fail_object(i, "its name in the name block has no NUL");
        put(i, nul == at ? empty_name : at, static_cast<size_t>(nul - at));
        at = nul + 1;
    }
    return true;
}

// Makes the blocks that copy_into_block asked for, all at once: a form's
// many small blocks then share their memory. Then what needs its block: a
// Table's row index, and a Data Field whose record got no block gives its
// texts back.
void FormImageReader::make_blocks(FormObject* objects)
{
    // Every handle is set by global_alloc_copies: not filled first.
    auto handles = std::make_unique_for_overwrite<HGLOBAL[]>(m_block_count);
    global_alloc_copies(GHND, static_cast<UINT>(m_block_count), m_block_bytes.get(), m_block_sizes.get(),
                        handles.get());
    // The count and the list in locals: a handle stored through a target
    // could, for all the compiler knows, change them.
    void* const* targets = m_block_targets.get();
    for (size_t i = 0, count = m_block_count; i < count; ++i)
        std::memcpy(targets[i], &handles[i], sizeof handles[i]);
    for (WORD table : m_tables) {
        if (objects[table].data)
            reindex_table(objects[table]);
    }
    for (const auto& [record, style_field] : m_field_records) {
        HGLOBAL style = 0;
        std::memcpy(&style, style_field, sizeof style);
        if (style)
            continue;
        FieldValue field;
        std::memcpy(&field, m_records[record].data(), sizeof field);
        free_field_value_texts(field);
    }
}

void FormImageReader::read_form_blocks(FormRecord* form)
{
    form->block_a_handle = form->menu_handle = form->template_handle = form->procedures_handle = 0;
    read_block(form->block_a, &form->block_a_handle);
    read_block(form->menu_block, &form->menu_handle);
    read_block(form->template_block, &form->template_handle);
    read_block(form->procedures_block, &form->procedures_handle);
    // Icons are never written; one found in a file has no in-memory form here.
    form->icon = 0;
}

// A Data Field record of version 7 is followed by its texts: the text value
// (types 0 and 3 only), the procedure text, the further text and the help
// text. Each becomes a heap text (an empty one a null pointer); the block is
// cut back to the record.
bool FormImageReader::take_field_texts(int index, std::vector<BYTE>& record)
{
    FieldValue field;
    std::memcpy(&field, record.data(), sizeof field);
    ByteReader texts(std::span<const BYTE>(record).subspan(sizeof field));
    FarPtr value_text = 0, procedure_text = 0, further_text = 0, help_text = 0;
    std::string_view text;
    auto next_text = [&](const char* what, FarPtr* out) {
        if (!texts.c_string(&text))
            return fail_object(index, std::string("the data field's ") + what + " has no NUL");
        *out = text.empty() ? 0 : heap_strdup(0, std::string(text).c_str());
        return true;
    };
    bool complete = (!field_value_is_text(field.value_type) || next_text("value text", &value_text)) &&
                    next_text("procedure text", &procedure_text) && next_text("further text", &further_text) &&
                    next_text("help text", &help_text);
    if (field_value_is_text(field.value_type))
        std::memcpy(field.value, &value_text, sizeof value_text);
    field.procedure_text = procedure_text;
    field.further_text = further_text;
    field.help_text = help_text;
    field.raw_text = 0;
    field.cleared_214 = 0;
    if (!complete) {
        free_field_value_texts(field);
        return false;
    }
    std::memcpy(record.data(), &field, sizeof field);
    record.resize(sizeof field);
    return true;
}

bool FormImageReader::read_style(int index, FormObject& object)
{
    if (object.style_block.length == 0)
        return true;
    std::span<const BYTE> block = checked_bytes(object.style_block);
    if (block.size() < sizeof(ObjectStyle))
        return fail_object(index, "its style record of " + std::to_string(block.size()) + " bytes is shorter than 88");
    bool is_field = object.kind == static_cast<WORD>(ObjectKind::DataField);
    // A record of the current version needs no upgrade: it is taken as it stands.
    if (!is_field && m_header.version >= FORM_FILE_VERSION) {
        copy_into_block(block, &object.style);
        return true;
    }
    std::vector<BYTE> record(block.begin(), block.end());
    if (is_field && m_header.version >= 7) {
        if (record.size() < sizeof(FieldValue))
            return fail_object(index, "its data field record of " + std::to_string(record.size()) +
                                          " bytes is shorter than 242");
        if (!take_field_texts(index, record))
            return false;
    } else {
        upgrade_style_record(object.kind, m_header.version, record);
    }
    if (is_field)
        m_field_records.emplace_back(m_records.size(), &object.style);
    // The records' bytes stay where they are when m_records grows.
    m_records.push_back(std::move(record));
    copy_into_block(m_records.back(), &object.style);
    return true;
}

bool FormImageReader::read_data(int index, FormObject& object)
{
    if (object.data_block.length == 0)
        return true;
    if (holds_picture(object)) {
        std::span<const BYTE> block = checked_bytes(object.data_block);
        std::string why;
        if (!read_picture_block(block, picture_kind(object.sub_kind), &object.data, &object.auxiliary, &why))
            return fail_object(index, why);
        return true;
    }
    read_block(object.data_block, &object.data);
    return true;
}

FormReadResult FormImageReader::read()
{
    if (!check_header())
        return FormReadResult{0, m_error};
    DWORD record_size = FORM_HEADER_SIZE + m_header.capacity * FORM_OBJECT_SIZE;
    // A file of version 6 or later that keeps its array right after the
    // header, as the writer makes them, begins with the record's bytes: the
    // record is made as their copy (its header is then set from the one
    // read), not zero-filled and filled again.
    std::span<const BYTE> record_bytes;
    bool is_array_in_place = m_header.version >= 6 && m_header.array_offset == FORM_HEADER_SIZE &&
                             m_file.slice(0, record_size, &record_bytes);
    HGLOBAL record = 0;
    if (is_array_in_place) {
        const BYTE* source = record_bytes.data();
        global_alloc_copies(GMEM_MOVEABLE, 1, &source, &record_size, &record);
    } else {
        record = GlobalAlloc(GHND, record_size);
    }
    if (!record)
        return FormReadResult{new_form_record(), std::string()};
    bool complete = false;
    {
        LockedBlock<FormRecord> form(record);
        *form.get() = m_header;
        std::vector<std::string> old_names;
        if (read_objects(form.get(), is_array_in_place, &old_names) && read_names(old_names)) {
            // At most a style, a data and an action block per object, and the form's own four.
            size_t most_blocks = 3 * size_t{form->object_count} + 4;
            m_block_bytes = std::make_unique_for_overwrite<const BYTE*[]>(most_blocks);
            m_block_sizes = std::make_unique_for_overwrite<DWORD[]>(most_blocks);
            m_block_targets = std::make_unique_for_overwrite<void*[]>(most_blocks);
            read_form_blocks(form.get());
            convert_form_window_coordinates(form.get(), FormUnits::Pixels);
            FormObject* objects = form_objects(form.get());
            auto name_blocks = std::make_unique_for_overwrite<HeapBlock[]>(form->object_count);
            heap_copy_all(form->object_count, m_name_sources.get(), m_name_sizes.get(), name_blocks.get());
            complete = true;
            for (WORD i = 0; i < form->object_count; ++i) {
                FormObject& object = objects[i];
                // Every object takes its name, even past a refusal, so that
                // freeing the record gives every name back.
                object.name = name_blocks[i];
                if (!complete)
                    continue;
                complete = read_style(i, object) && read_data(i, object);
                read_block(object.action_block, &object.action);
                if (complete && object.kind == static_cast<WORD>(ObjectKind::Table))
                    m_tables.push_back(i);
            }
            // Made even when the form is refused, so that freeing the record
            // gives back every block and text.
            make_blocks(objects);
        } else {
            form->object_count = 0;
        }
    }
    if (!complete) {
        free_form_record(record);
        return FormReadResult{0, m_error};
    }
    return FormReadResult{record, std::string()};
}

} // namespace

FormReadResult read_form_image(std::span<const BYTE> image, std::string_view form_name)
{
    return FormImageReader(image, form_name).read();
}
