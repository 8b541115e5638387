// Access to one object entry of a form record for the value functions. The
// record is locked only for the copy or the change: work between the two
// (sending text to a control) may run form events that grow the record.
#pragma once

#include "form_record.h"
#include "forms/locked_block.h"

// Copies the entry at the index; false when the record or the index names
// no object.
inline bool read_object(HGLOBAL record, int index, FormObject* out)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return false;
    *out = form_objects(form.get())[index];
    return true;
}

// Runs `change` on the entry at the index; nothing when there is none.
template <typename Change>
void update_object(HGLOBAL record, int index, Change change)
{
    LockedBlock<FormRecord> form(record);
    if (form && index >= 0 && index < form->object_count)
        change(form_objects(form.get())[index]);
}
