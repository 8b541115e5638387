// Lookups and classes over the one table of object kinds.
#include "form_record.h"

const ObjectKindInfo* find_object_kind(WORD code)
{
    for (const ObjectKindInfo& info : object_kinds) {
        if (static_cast<WORD>(info.kind) == code)
            return &info;
    }
    return nullptr;
}

ControlWindow control_window_of(WORD kind)
{
    const ObjectKindInfo* info = find_object_kind(kind);
    return info ? info->control : ControlWindow::None;
}

ValueClass value_class_of(WORD kind)
{
    const ObjectKindInfo* info = find_object_kind(kind);
    return info ? info->value : ValueClass::Text;
}

Notifications notifications_of(WORD kind)
{
    const ObjectKindInfo* info = find_object_kind(kind);
    return info ? info->notifies : Notifications::None;
}

bool is_control_kind(WORD kind) { return control_window_of(kind) != ControlWindow::None; }

bool is_picture_kind(WORD kind) { return value_class_of(kind) == ValueClass::Picture; }

bool holds_picture(const FormObject& object)
{
    WORD picture = picture_kind(object.sub_kind);
    return is_picture_kind(object.kind) && (picture == PICTURE_BITMAP || picture == PICTURE_METAFILE);
}

bool is_bytes_value_kind(WORD kind)
{
    ValueClass value = value_class_of(kind);
    return value == ValueClass::Bytes || value == ValueClass::ControlBytes;
}

bool is_group_kind(WORD kind)
{
    return kind == static_cast<WORD>(ObjectKind::Group) || kind == static_cast<WORD>(ObjectKind::LockedGroup);
}
