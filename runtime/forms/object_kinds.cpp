// Lookups and classes over the one table of object kinds.
#include "form_record.h"

// Answers questions about an object kind mostly from its table entry; a kind without an entry gets
// None, so is_control_kind is false for it.
ControlWindow control_window_of(WORD kind)
{
    const ObjectKindInfo* info = find_object_kind(kind);
    return info ? info->control : ControlWindow::None;
}

Notifications notifications_of(WORD kind)
{
    const ObjectKindInfo* info = find_object_kind(kind);
    return info ? info->notifies : Notifications::None;
}

bool is_control_kind(WORD kind) { return control_window_of(kind) != ControlWindow::None; }

bool is_bytes_value_kind(WORD kind)
{
    ValueClass value = value_class_of(kind);
    return value == ValueClass::Bytes || value == ValueClass::ControlBytes;
}

// Compares the number itself without a table lookup, and counts a locked Group as well.
bool is_group_kind(WORD kind)
{
    return kind == static_cast<WORD>(ObjectKind::Group) || kind == static_cast<WORD>(ObjectKind::LockedGroup);
}
