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

bool is_control_kind(WORD kind)
{
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::EditBox:
    case ObjectKind::Table:
    case ObjectKind::InputBox:
    case ObjectKind::Button:
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
    case ObjectKind::ScrollBar:
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList:
    case ObjectKind::CustomControl:
        return true;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::DataField:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup:
        return false;
    }
    return false;
}

bool is_group_kind(WORD kind)
{
    return kind == static_cast<WORD>(ObjectKind::Group) || kind == static_cast<WORD>(ObjectKind::LockedGroup);
}

bool is_picture_kind(WORD kind)
{
    return kind == static_cast<WORD>(ObjectKind::PictureTextBox) || kind == static_cast<WORD>(ObjectKind::Button);
}
