// Release and copies of a Data Field record's heap texts.
#include "shell/field_value_texts.h"

#include "shell/heaps.h"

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
} // namespace

void free_field_value_texts(FieldValue& field)
{
    if (field_value_is_text(field.value_type)) {
        FarPtr value = 0;
        std::memcpy(&value, field.value, sizeof value);
        value = free_text(value);
        std::memcpy(field.value, &value, sizeof value);
    }
    field.raw_text = free_text(field.raw_text);
    field.procedure_text = free_text(field.procedure_text);
    field.further_text = free_text(field.further_text);
    field.help_text = free_text(field.help_text);
}

void duplicate_field_value_texts(FieldValue& field)
{
    if (field_value_is_text(field.value_type)) {
        FarPtr value = 0;
        std::memcpy(&value, field.value, sizeof value);
        value = copy_text(value);
        std::memcpy(field.value, &value, sizeof value);
    }
    field.raw_text = copy_text(field.raw_text);
    field.procedure_text = copy_text(field.procedure_text);
    field.further_text = copy_text(field.further_text);
    field.help_text = copy_text(field.help_text);
}
