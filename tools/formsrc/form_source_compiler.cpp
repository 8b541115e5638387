// The form-source compiler: source lines to a FormRecord built with the
// runtime's record functions (new_form_record, append_form_object) and
// filled field by field.
#include "form_source.h"

#include "object_styles.h"
#include "source_fields.h"

#include "controls/controls.h"
#include "forms/forms.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The form-level blocks by source keyword, and the header fields holding
// their handles.
struct FormBlock {
    std::string_view keyword;
    // A byte offset from the start of the FormRecord, so header_line can read and replace any of
    // the four handles with the same code.
    size_t handle_offset;
};
constexpr FormBlock form_blocks[] = {
    {"menu", offsetof(FormRecord, menu_handle)},
    {"block-a", offsetof(FormRecord, block_a_handle)},
    {"templates", offsetof(FormRecord, template_handle)},
    {"procedures", offsetof(FormRecord, procedures_handle)},
};

// The capacity of a form's object array is a 16-bit count that grows in
// steps of FORM_OBJECT_GROWTH, so no form holds more objects than this.
constexpr int most_form_objects = 0xFFFF / FORM_OBJECT_GROWTH * FORM_OBJECT_GROWTH;

// Asked only after append_form_object has failed, to tell a full form from a lack of memory. A
// record that cannot be locked counts as not full.
bool holds_most_objects(HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    return form && form->object_count >= most_form_objects;
}

// The bytes a block value stands for: a byte string as it is, a text with
// its NUL.
bool block_bytes(const SourceToken& token, std::string* bytes)
{
    // The length is exactly what the source gives: x"..." gets no NUL added, while the text "OK"
    // becomes three bytes, the last of them 0.
    if (token.kind == SourceToken::Kind::Bytes) {
        *bytes = token.text;
        return true;
    }
    if (token.kind == SourceToken::Kind::Text) {
        *bytes = token.text + '\0';
        return true;
    }
    // Words and numbers stand for no block. The output is left untouched, and the caller reports
    // the error with its own keyword.
    return false;
}

// The fields whose values are pixels here and 16-bit twips in the form
// file, x and y in turn.
constexpr std::string_view coordinate_fields[] = {"position", "size", "extent", "rect"};

// The first value of a coordinate field whose twips at the screen's
// resolution a form file cannot hold (it would be saved as another value),
// or nullptr; what is no number is left to the field's own check.
const SourceToken* coordinate_beyond_form_file(std::string_view key, std::span<const SourceToken> values)
{
    if (std::find(std::begin(coordinate_fields), std::end(coordinate_fields), key) == std::end(coordinate_fields))
        return nullptr;
    for (size_t i = 0; i < values.size(); ++i) {
        // Even positions are x and odd ones y, so in "rect 10 20 110 40" the values 10 and 110 are
        // measured with the horizontal resolution, and 20 and 40 with the vertical one.
        WORD dpi = i % 2 == 0 ? screen_dpi_x : screen_dpi_y;
        if (values[i].kind == SourceToken::Kind::Number && !pixels_fit_file_twips(values[i].number, dpi))
            return &values[i];
    }
    return nullptr;
}

// Copies the bytes into a new movable global block. The handle belongs to the caller, which stores
// it in the record or an object.
HGLOBAL new_block(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(bytes.size()));
    if (auto* p = static_cast<BYTE*>(GlobalLock(block))) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

WORD kind_of_word(const SourceToken& token, bool* known)
{
    *known = true;
    // A numeric code passes even when object_kinds does not list it. The printer writes an
    // unlisted kind as its number, so such a form can be compiled again.
    if (token.kind == SourceToken::Kind::Number && token.number >= 0 && token.number <= 0xFFFF)
        return static_cast<WORD>(token.number);
    for (const ObjectKindInfo& info : object_kinds) {
        if (token.kind == SourceToken::Kind::Word && info.identifier == token.text)
            return static_cast<WORD>(info.kind);
    }
    *known = false;
    // A kind given as the number 0 returns the same value, so the caller must judge by the flag
    // and not by the result.
    return 0;
}

// The size a style record starts at when a source sets a field before it
// gives a size: the fixed part, and for a Table the columns of a new table.
size_t default_style_size(WORD kind)
{
    size_t size = fixed_style_size(kind);
    // The eleven columns give numbers 0 to 10 a place without a style line; a Table with more
    // columns needs its size given first.
    return kind == static_cast<WORD>(ObjectKind::Table) ? size + 11 * TABLE_COLUMN_SIZE : size;
}

// Compiles one source. The members carry state from line to line, and the current object is held
// as an index, not a pointer, because append_form_object and finish may replace the record's
// block. Each method therefore locks the record anew and drops the lock when it returns. A false
// result means that m_error is set, and it ends the compilation.
class SourceCompiler {
public:
    FormSourceResult compile(std::string_view source);

private:
    // Returns false so that a caller can write "return fail(...)". The message takes m_line as it
    // stands, so a check that runs late must set m_line back first, as picture_from_data does.
    bool fail(const std::string& what)
    {
        m_error = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }
    // Checks for at least this many values, not exactly as many; a caller that allows no more must
    // look at the count itself. The span points into m_tokens and holds only until the next line
    // is split.
    bool values(size_t count, std::span<const SourceToken>* out)
    {
        // The subtraction cannot wrap, because compile passes on only lines that have at least one
        // token.
        if (m_tokens.size() - 1 < count)
            return fail(m_tokens[0].text + " takes " + std::to_string(count) + " values");
        *out = std::span<const SourceToken>(m_tokens).subspan(1);
        return true;
    }
    // Twips are 1/1440 inch, so at 96 dpi a pixel is 15 of them: 2184 pixels give 32760 and fit,
    // while 2185 give 32775 and are refused.
    bool fits_form_file(const std::string& key, std::span<const SourceToken> values)
    {
        const SourceToken* beyond = coordinate_beyond_form_file(key, values);
        return !beyond || fail(key + " value " + std::to_string(beyond->number) +
                               " is beyond the 32767 twips a form file holds");
    }
    bool line();
    bool header_line(const std::string& key);
    bool begin_object();
    bool object_line(const std::string& key);
    bool style_size(std::span<const SourceToken> values);
    bool style_field(std::string_view name, std::span<const SourceToken> values);
    bool column(std::span<const SourceToken> values);
    bool action(std::span<const SourceToken> values);
    bool object_block(HGLOBAL FormObject::*handle, std::span<const SourceToken> values);
    bool check_object();
    bool picture_from_data(FormObject& entry);
    bool finish();

    HGLOBAL m_record = 0;
    // The index of the object being filled, or -1 while the header is read.
    int m_object = -1;
    int m_line = 0;
    std::vector<SourceToken> m_tokens;
    std::string m_error;
    // Ordered, so that finish finds the highest id at the end of the set; it also shows a
    // duplicate id as soon as it is given.
    std::set<WORD> m_ids;
    // This and m_last_id are wider than the WORD they end up in, so that -1 can mean "not given"
    // beside every value from 0 to 65535.
    int64_t m_capacity = -1;
    int64_t m_last_id = -1;
    bool m_has_value_text = false;
    // A Data Field's value was given (as "value" or "value_text").
    bool m_has_value = false;
    // The line of the latest data block, kept because a picture is only read when its object is
    // complete.
    int m_data_line = 0;
};

bool SourceCompiler::line()
{
    const std::string& key = m_tokens[0].text;
    if (m_tokens[0].kind != SourceToken::Kind::Word)
        return fail("a line begins with a keyword");
    if (key == "object")
        return begin_object();
    // After the first object no line reaches header_line again, so all header fields must stand
    // before the first object line.
    return m_object < 0 ? header_line(key) : object_line(key);
}

bool SourceCompiler::header_line(const std::string& key)
{
    std::span<const SourceToken> args;
    if (!values(1, &args))
        return false;
    // Both are only noted here. They can be judged only when all objects are known, which is in
    // finish.
    if (key == "capacity" || key == "last-id") {
        if (args[0].kind != SourceToken::Kind::Number || args[0].number < 0 || args[0].number > 0xFFFF)
            return fail(key + " takes a number from 0 to 65535");
        (key == "capacity" ? m_capacity : m_last_id) = args[0].number;
        return true;
    }
    LockedBlock<BYTE> form(m_record);
    for (const FormBlock& block : form_blocks) {
        if (block.keyword != key)
            continue;
        std::string bytes;
        if (!block_bytes(args[0], &bytes))
            return fail(key + " takes a text or a byte string");
        HGLOBAL handle = new_block(bytes);
        // A block keyword given again replaces the earlier block. The record holds the only handle
        // to the old one, so it is freed before the new handle is written over it.
        HGLOBAL old = 0;
        std::memcpy(&old, form.get() + block.handle_offset, sizeof old);
        if (old)
            GlobalFree(old);
        std::memcpy(form.get() + block.handle_offset, &handle, sizeof handle);
        return true;
    }
    const SourceField* field = find_source_field(header_fields(), key);
    if (!field)
        return fail("'" + key + "' is no form field");
    std::string why;
    // The range check comes first, so a coordinate that the form file cannot hold is refused
    // before the record is changed.
    return fits_form_file(key, args) && (set_source_field(form.get(), *field, args, &why) || fail(why));
}

// A value text belongs to a Data Field of a text type; a Data Field given
// no value starts with its type's null value (an empty field, not 0).
bool SourceCompiler::check_object()
{
    // Runs when the next object begins and once more from finish. In the first call there may be
    // no object yet, and then there is nothing to check.
    if (m_object < 0)
        return true;
    LockedBlock<FormRecord> form(m_record);
    FormObject& entry = form_objects(form.get())[m_object];
    // This waits for the object's end because the lines may come in any order: value_type may
    // follow value_text, and only the final type counts.
    if (m_has_value_text) {
        m_has_value_text = false;
        LockedBlock<const FieldValue> field(entry.style);
        if (!field_value_is_text(field->value_type))
            return fail("value_text is given for a value type without text");
    }
    // Both flags are cleared here, so that what one object was given does not count for the next.
    bool has_value = m_has_value;
    m_has_value = false;
    // Only a field that has a style record gets the null value. One with neither a style line nor
    // a style field keeps its handle at 0.
    if (entry.kind == static_cast<WORD>(ObjectKind::DataField) && entry.style && !has_value) {
        LockedBlock<FieldValue> field(entry.style);
        if (field && field.size() >= sizeof(FieldValue) && !field_value_is_text(field->value_type))
            set_field_null_value(*field);
    }
    // The data is turned into a picture only now, because the sub-kind that makes it a picture may
    // be given after the data line.
    return entry.data == 0 || !holds_picture(entry) || picture_from_data(entry);
}

// A picture's data is given as the bytes of its block in a form file (a
// bitmap's BMP image; a metafile picture's 8-byte header and the metafile
// bits) and becomes the picture that the form file's reader would make.
bool SourceCompiler::picture_from_data(FormObject& entry)
{
    // Takes the raw block out of the object before reading, since read_picture_block writes its
    // own result to the same member. The raw block is freed below whether or not the reading
    // succeeds.
    HGLOBAL bytes = entry.data;
    entry.data = 0;
    std::string why;
    BOOL read = FALSE;
    // The lock lives only as long as this if statement, so the block is unlocked again before
    // GlobalFree gets it.
    if (LockedBlock<const BYTE> block(bytes); block)
        read = read_picture_block(std::span(block.get(), block.size()), picture_kind(entry.sub_kind), &entry.data,
                                  &entry.auxiliary, &why);
    GlobalFree(bytes);
    if (read && entry.data)
        return true;
    // By now m_line stands at the next object or at the source's end, so it is set back to make
    // the message name the data line.
    m_line = m_data_line;
    return fail(picture_kind(entry.sub_kind) == PICTURE_BITMAP ? "the data of a bitmap picture is no BMP image"
                                                               : "the data of a metafile picture is no metafile");
}

bool SourceCompiler::begin_object()
{
    std::span<const SourceToken> args;
    // The previous object must be checked before append_form_object moves m_object on to the new
    // one.
    if (!check_object() || !values(3, &args))
        return false;
    bool known = false;
    WORD kind = kind_of_word(args[0], &known);
    if (!known)
        return fail("'" + args[0].text + "' is no object kind");
    if (args[1].kind != SourceToken::Kind::Number || args[1].number < 1 || args[1].number > 0xFFFF)
        return fail("an object id is a number from 1 to 65535");
    if (args[2].kind != SourceToken::Kind::Text)
        return fail("an object name is a text");
    WORD id = static_cast<WORD>(args[1].number);
    if (!m_ids.insert(id).second)
        return fail("object id " + std::to_string(id) + " is given twice");
    // Gets the address of m_record because adding an object may replace the record's handle. No
    // lock on the record is held across this call, and the one below is taken on the handle as it
    // is afterwards.
    m_object = append_form_object(&m_record, kind, args[2].text.c_str());
    if (m_object < 0)
        return fail(holds_most_objects(m_record) ? "a form holds at most " + std::to_string(most_form_objects) +
                                                       " objects"
                                                 : "the object cannot be added: memory is short");
    LockedBlock<FormRecord> form(m_record);
    form_objects(form.get())[m_object].id = id;
    return true;
}

bool SourceCompiler::object_line(const std::string& key)
{
    std::span<const SourceToken> args;
    if (!values(1, &args))
        return false;
    if (key == "style")
        return style_size(args);
    // The six characters of "style." are cut off, so "style.window_style" looks up "window_style".
    // The plain "style" was handled above as the record's size.
    if (key.starts_with("style."))
        return style_field(std::string_view(key).substr(6), args);
    if (key == "column")
        return column(args);
    if (key == "action")
        return action(args);
    if (key == "data")
        return object_block(&FormObject::data, args);
    const SourceField* field = find_source_field(object_fields(), key);
    if (!field)
        return fail("'" + key + "' is no object field");
    LockedBlock<FormRecord> form(m_record);
    std::string why;
    // The field offsets count from the start of the FormObject, so the address of the current
    // object is passed here, where header_line passes the start of the record.
    return fits_form_file(key, args) &&
           (set_source_field(reinterpret_cast<BYTE*>(&form_objects(form.get())[m_object]), *field, args, &why) ||
            fail(why));
}

bool SourceCompiler::style_size(std::span<const SourceToken> args)
{
    LockedBlock<FormRecord> form(m_record);
    FormObject& entry = form_objects(form.get())[m_object];
    bool is_field = entry.kind == static_cast<WORD>(ObjectKind::DataField);
    // Every style record begins with the head all kinds share: the reader
    // refuses a shorter one, so the form file would not open again.
    if (args[0].kind != SourceToken::Kind::Number || args[0].number < static_cast<int64_t>(sizeof(ObjectStyle)) ||
        args[0].number > 0xFFFF || (is_field && args[0].number != sizeof(FieldValue)))
        return fail(is_field ? "a data field's style has 242 bytes" : "style takes a size from 88 to 65535");
    // The handle may also come from an earlier style field, which allocates a record of the
    // default size. A style line must therefore stand before the first style field or column of
    // its object.
    if (entry.style)
        return fail("the style is given twice");
    entry.style = GlobalAlloc(GHND, static_cast<DWORD>(args[0].number));
    return entry.style || fail("memory is short");
}

bool SourceCompiler::style_field(std::string_view name, std::span<const SourceToken> args)
{
    LockedBlock<FormRecord> form(m_record);
    FormObject& entry = form_objects(form.get())[m_object];
    if (!entry.style)
        entry.style = GlobalAlloc(GHND, static_cast<DWORD>(default_style_size(entry.kind)));
    LockedBlock<BYTE> style(entry.style);
    std::string why;
    if (name == "tail") {
        // The tail begins where the named fields of this kind end, for a record of this size. When
        // that is the record's end, there is nothing to fill.
        size_t tail = style_tail_offset(entry.kind, style.size());
        if (tail == style.size())
            return fail("the style record of " + std::to_string(style.size()) + " bytes has no tail");
        SourceField field{"tail", tail, style.size() - tail, FieldType::Bytes};
        return set_source_field(style.get(), field, args, &why) || fail(why);
    }
    bool is_field = entry.kind == static_cast<WORD>(ObjectKind::DataField);
    const SourceField* field = find_source_field(style_fields_of(entry.kind), name);
    if (is_field && !field) {
        // Looked up only when the ordinary style fields of a Data Field lack the name. A hit is
        // noted, and check_object later compares it with the final value type.
        field = find_source_field(data_field_text_value_fields(), name);
        m_has_value_text = m_has_value_text || field;
    }
    // Compared by offset and not by name, so a field from either table counts when it starts where
    // the value does.
    m_has_value = m_has_value || (is_field && field && field->offset == offsetof(FieldValue, value));
    if (!field)
        return fail("'" + std::string(name) + "' is no style field of this kind");
    // A style may be given shorter than the fixed part of its kind, so each field is checked
    // against the real size: a 2-byte field at offset 88 needs 90 bytes and is refused in a record
    // of 88.
    if (field->offset + field->size * field->count > style.size())
        return fail("the style record of " + std::to_string(style.size()) + " bytes has no " + std::string(name));
    return set_source_field(style.get(), *field, args, &why) || fail(why);
}

bool SourceCompiler::column(std::span<const SourceToken> args)
{
    // object_line asked for one value only; a column needs its number, width, title and colour.
    if (!values(4, &args))
        return false;
    LockedBlock<FormRecord> form(m_record);
    FormObject& entry = form_objects(form.get())[m_object];
    if (entry.kind != static_cast<WORD>(ObjectKind::Table))
        return fail("only Tables have columns");
    if (!entry.style)
        entry.style = GlobalAlloc(GHND, static_cast<DWORD>(default_style_size(entry.kind)));
    LockedBlock<BYTE> style(entry.style);
    if (args[0].kind != SourceToken::Kind::Number || args[0].number < 0)
        return fail("a column number is a number from 0");
    size_t offset = fixed_style_size(entry.kind) + static_cast<size_t>(args[0].number) * TABLE_COLUMN_SIZE;
    // The whole column must lie in the record, not just its start. With room for 11 columns,
    // number 10 is the last that passes.
    if (offset + TABLE_COLUMN_SIZE > style.size())
        return fail("the style record of " + std::to_string(style.size()) + " bytes has no column " +
                    std::to_string(args[0].number));
    // The offsets count from the start of the column: the width fills bytes 0 and 1, the title 2
    // to 33, and the colour byte 34.
    const SourceField parts[] = {
        {"column width", 0, 2, FieldType::Unsigned},
        {"column title", 2, 32, FieldType::Text},
        {"column colour", 34, 1, FieldType::Unsigned},
    };
    std::string why;
    for (size_t i = 0; i < 3; ++i) {
        // The value is taken at i + 1 because args[0] is the column number.
        if (!set_source_field(style.get() + offset, parts[i], args.subspan(i + 1, 1), &why))
            return fail(why);
    }
    return true;
}

// action [size] keyword target argument, or action x"...": the keyword at 0,
// the target at 13, the argument at 134. A keyword of 13 characters or more
// (a procedure name) runs on over the target, which must then be empty.
bool SourceCompiler::action(std::span<const SourceToken> args)
{
    std::string bytes;
    // A byte string is taken whole, without a check against the layout, so an action block of any
    // other shape can be given too.
    if (args.size() == 1 && args[0].kind == SourceToken::Kind::Bytes) {
        bytes = args[0].text;
    } else {
        // Also serves as an index below: with a leading size the keyword is args[1], without one
        // args[0].
        bool sized = args[0].kind == SourceToken::Kind::Number;
        if (args.size() != (sized ? 4u : 3u))
            return fail("action takes [size] keyword target argument, or a byte string");
        const std::string& keyword = args[sized].text;
        const std::string& target = args[sized + 1].text;
        const std::string& argument = args[sized + 2].text;
        // Without a size the block ends right after the argument's NUL: "CHAIN" "orders" "" gives
        // 134 + 0 + 1 = 135 bytes.
        size_t size = sized ? static_cast<size_t>(args[0].number) : 134 + argument.size() + 1;
        // The target field runs from 13 to 133, which is 121 bytes, so 120 characters and a NUL
        // fit. A keyword of 12 characters ends with its NUL at byte 12, just before the target,
        // and the longest keyword has 133 characters.
        if (target.size() > 120 || (keyword.size() > 12 && !target.empty()) || keyword.size() + 1 > 134 ||
            size < 134 + argument.size() + 1 || size > 0xFFFF)
            return fail("the action's texts do not fit its fields");
        // The zeros supply the NUL behind each text and fill the unused bytes. Each replace below
        // swaps equal lengths, so the size stays as it is.
        bytes.assign(size, '\0');
        bytes.replace(13, target.size(), target);
        bytes.replace(0, keyword.size(), keyword);
        bytes.replace(134, argument.size(), argument);
    }
    LockedBlock<FormRecord> form(m_record);
    FormObject& entry = form_objects(form.get())[m_object];
    if (entry.action)
        return fail("the action is given twice");
    entry.action = new_block(bytes);
    return true;
}

bool SourceCompiler::object_block(HGLOBAL FormObject::*handle, std::span<const SourceToken> args)
{
    std::string bytes;
    if (args.size() != 1 || !block_bytes(args[0], &bytes))
        return fail(m_tokens[0].text + " takes a text or a byte string");
    LockedBlock<FormRecord> form(m_record);
    FormObject& entry = form_objects(form.get())[m_object];
    if (entry.*handle)
        return fail(m_tokens[0].text + " is given twice");
    entry.*handle = new_block(bytes);
    // Keeps the line for picture_from_data, which may find a bad picture only many lines later.
    m_data_line = m_line;
    return true;
}

// The capacity and the last id: as given, else what the objects need.
bool SourceCompiler::finish()
{
    // The last object is followed by no object line that would check it, so that is done here.
    if (!check_object())
        return false;
    WORD capacity = 0, count = 0;
    {
        LockedBlock<FormRecord> form(m_record);
        count = form->object_count;
        capacity = form->capacity;
        WORD highest = m_ids.empty() ? 0 : *m_ids.rbegin();
        if (m_last_id >= 0 && m_last_id < highest)
            return fail("last-id " + std::to_string(m_last_id) + " is below the highest object id");
        form->last_id = m_last_id >= 0 ? static_cast<WORD>(m_last_id) : highest;
        if (m_capacity >= 0 && m_capacity < count)
            return fail("capacity " + std::to_string(m_capacity) + " is below the object count");
    }
    // Without a capacity line the record keeps the capacity that adding the objects gave it.
    if (m_capacity < 0 || m_capacity == capacity)
        return true;
    // The new size may be larger or smaller than before, but the check above keeps room for every
    // object. Added entries are zeroed.
    HGLOBAL resized = GlobalReAlloc(m_record, FORM_HEADER_SIZE + static_cast<DWORD>(m_capacity) * FORM_OBJECT_SIZE,
                                    GMEM_MOVEABLE | GMEM_ZEROINIT);
    // On failure the old block is still valid and m_record still names it, so compile can free it.
    if (!resized)
        return fail("memory is short");
    m_record = resized;
    LockedBlock<FormRecord> form(m_record);
    form->capacity = static_cast<WORD>(m_capacity);
    return true;
}

FormSourceResult SourceCompiler::compile(std::string_view source)
{
    m_record = new_form_record();
    if (!m_record)
        return FormSourceResult{0, "memory is short"};
    bool ok = true;
    size_t at = 0;
    // The bound is inclusive so that a last line without a newline is read too. For "a\nb" the
    // lines start at 0 and 2, then at becomes 4, past the size of 3, and the loop ends. An empty
    // source counts as one empty line.
    while (ok && at <= source.size()) {
        size_t end = source.find('\n', at);
        std::string_view text = source.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? source.size() + 1 : end + 1;
        // Empty lines are counted as well, so the number in a message matches the line in the
        // source text.
        ++m_line;
        std::string why;
        if (!tokenize_source_line(text, &m_tokens, &why))
            ok = fail(why);
        else if (!m_tokens.empty())
            ok = line();
    }
    if (ok)
        ok = finish();
    if (!ok) {
        // A refused source leaves no record behind: what was built so far is freed, and the caller
        // gets 0 with the message.
        free_form_record(m_record);
        return FormSourceResult{0, m_error};
    }
    // The record now belongs to the caller.
    return FormSourceResult{m_record, std::string()};
}

} // namespace

FormSourceResult compile_form_source(std::string_view source)
{
    // Each source gets a new compiler, because ids, flags and the line number are not reset
    // between sources.
    return SourceCompiler().compile(source);
}
