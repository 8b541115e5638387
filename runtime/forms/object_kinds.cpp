// Lookups and classes over the one table of object kinds.
#include "form_record.h"

#include <array>
#include <iterator>

namespace {
// The table entry of each code up to the highest, by code (0: no kind), so
// that the traits of a kind, asked for on every object, cost one look-up.
constexpr WORD highest_kind_code = [] {
    WORD highest = 0;
    for (const ObjectKindInfo& info : object_kinds)
        highest = static_cast<WORD>(info.kind) > highest ? static_cast<WORD>(info.kind) : highest;
    return highest;
}();
constexpr auto kind_entries = [] {
    std::array<BYTE, highest_kind_code + 1> entries{};
    for (size_t i = 0; i < std::size(object_kinds); ++i)
        entries[static_cast<WORD>(object_kinds[i].kind)] = static_cast<BYTE>(i + 1);
    return entries;
}();
static_assert(std::size(object_kinds) < 0xFF);
} // namespace

const ObjectKindInfo* find_object_kind(WORD code)
{
    if (code > highest_kind_code || kind_entries[code] == 0)
        return nullptr;
    return &object_kinds[kind_entries[code] - 1];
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
