// The heap texts that a Data Field record (FieldValue) points to: the text
// value (types 0 and 3 only), the raw text, the procedure text, the further
// text and the help text. In a form file the record is followed by the texts
// it owns as NUL-terminated strings.
#pragma once

#include "object_styles.h"

// Frees every heap text of the record and clears its pointers.
void free_field_value_texts(FieldValue& field);

// Replaces every heap text of the record by a copy of its own (a text that
// cannot be copied becomes none), as a copied record needs.
void duplicate_field_value_texts(FieldValue& field);
