// Release and copies of a Data Field record's heap texts.
#include "forms/field_value_texts.h"

#include "forms/heaps.h"

#include <cstring>

namespace {
// Frees a text; returns the null pointer to store in its place.
FarPtr free_text(FarPtr text)
{
    if (text)
        main_heap_free(text);
    return 0;
}
// A copy of a text, 0 for none.
FarPtr copy_text(FarPtr text)
{
    const char* chars = text ? heap_text(text) : nullptr;
    return chars ? heap_strdup(0, chars) : 0;
}
// Puts replace(text) in place of each heap text of the record.
void replace_field_value_texts(FieldValue& field, FarPtr (*replace)(FarPtr))
{
    if (field_value_is_text(field.value_type)) {
        FarPtr value = 0;
        std::memcpy(&value, field.value, sizeof value);
        value = replace(value);
        std::memcpy(field.value, &value, sizeof value);
    }
    field.raw_text = replace(field.raw_text);
    field.procedure_text = replace(field.procedure_text);
    field.further_text = replace(field.further_text);
    field.help_text = replace(field.help_text);
}
} // namespace

void free_field_value_texts(FieldValue& field) { replace_field_value_texts(field, free_text); }

void duplicate_field_value_texts(FieldValue& field) { replace_field_value_texts(field, copy_text); }
