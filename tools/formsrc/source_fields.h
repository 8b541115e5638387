// The named fields of form sources: of the form header, of an object entry
// and of each kind's style record. A field is `count` values of `size` bytes
// from `offset`. The style tables cover each record's fixed part without
// gaps; a Table's column entries follow it.
#pragma once

#include "form_record.h"
#include "source_syntax.h"

#include <span>
#include <string>
#include <string_view>

enum class FieldType {
    Unsigned, // little-endian unsigned number of the field's size
    Signed,   // little-endian signed number
    Hex,      // unsigned, printed in hexadecimal (colours, styles, flags)
    Text,     // NUL-terminated text in a fixed field
    Bytes,    // bytes printed as they are
    HeapText, // a far pointer to a heap-1 text, given as the text
};

struct SourceField {
    std::string_view name;
    size_t offset;
    size_t size;
    FieldType type;
    size_t count = 1;
};

// The header fields other than the capacity, the last id and the blocks.
std::span<const SourceField> header_fields();
// The object fields other than kind, id and name.
std::span<const SourceField> object_fields();

// The fields of the kind's style record in offset order, covering the
// bytes from 0 to fixed_style_size(kind) without gaps.
std::span<const SourceField> style_fields_of(WORD kind);
size_t fixed_style_size(WORD kind);

// Where the named fields of a kind's style record of `size` bytes end: the
// last field that fits whole, and for a Table its whole column entries. The
// bytes from there to the end, slack included, are the record's tail.
size_t style_tail_offset(WORD kind, size_t size);

// The field of that name, or nullptr.
const SourceField* find_source_field(std::span<const SourceField> fields, std::string_view name);

// A Data Field of a text type (0 and 3) holds a heap text in the first four
// bytes of its value: sources give "value_text" and "value_tail" for the
// value then.
std::span<const SourceField> data_field_text_value_fields();

// Table column entries: 35 bytes each from the end of the fixed part.
inline constexpr size_t TABLE_COLUMN_SIZE = 35;

// Stores the values (a byte string of the field's whole size, a text for a
// text field, else `count` numbers in range) into the field at `base`.
[[nodiscard]] bool set_source_field(BYTE* base, const SourceField& field, std::span<const SourceToken> values,
                                    std::string* error);
// The values of the field as source text; empty when its bytes are all 0.
std::string format_source_field(const BYTE* base, const SourceField& field);
