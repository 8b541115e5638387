// Properties of objects and forms by number, for the native handlers' C API
// (and the built-ins that read and write them the same way), and the
// form's icon. Objects are named by their name or their id.
//
// Numbers with a nonzero high word are unknown. An object not found by a
// name that is empty means the form itself. Getters answer the value (0 for
// an unknown number); setters answer 1 when they applied, else 0.
#include "native_api.h"

#include "object_styles.h"
#include "script/script.h"
#include "shell/api_parts.h"
#include "forms/forms.h"
#include "shell/object_actions.h"
#include "shell/object_style_changes.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>

namespace {

// The properties by number, in the object's and the form's tables.
enum class Property : WORD {
    Name = 1,
    Id = 2,
    Kind = 3,
    SubKind = 4,
    EventMask = 5,
    Flags = 6,
    // Two signed 16-bit halves in one number: the left edge in the low word, the top edge in the
    // high word.
    Position = 7,
    // Width in the low word, height in the high word.
    Size = 8,
    // To callers the key is the low word and the flags are the high word; the entry stores them
    // the other way round.
    Accelerator = 9,
    // Held in the companion field of the object's entry.
    AfterAccelerator = 10,
    ActionKeyword = 11,
    ActionTarget = 12,
    ActionArgument = 13,
    TextColor = 16,
    FillColor = 17,
    BorderColor = 18,
    // Readable for an object of any kind, but a write is refused unless the object is a data
    // field.
    SecondColor = 19,
    BorderWidth = 20,
    FillPattern = 21,
    TextFormat = 22,
    ControlWindowStyle = 23,
    FormIcon = 128,
    FormTitle = 129,
};

// What a written text keeps of the caller's text, which is cut in place.
constexpr size_t name_length = 70;
// The lengths count characters without the NUL, so a field that receives a cut text needs one byte
// more, here 13.
constexpr size_t keyword_length = 12;
constexpr size_t action_text_length = 120;
constexpr size_t caption_length = 40;
// The action record that a write makes for an object without one.
constexpr DWORD new_action_size = 255;
// The writable ranges of the border width and the fill pattern.
constexpr int32_t border_width_limit = 50;
// Both limits are exclusive: widths run from 0 to 49 and patterns from 0 to 499.
constexpr int32_t fill_pattern_limit = 500;

// The object named, or the form for the empty name when it finds none.
struct Target {
    bool found = false;   // an object or the form
    int index = -1;       // -1: the form
    FormObject object{};  // a copy of the object's entry
    NameOrId name = "";   // the name or id it was found by
};

// Resolves the caller's name once for all the entry points below. They test found first and then
// use the sign of index to choose between the object's and the form's functions. The object is a
// snapshot: setters must write through the index into the form's record, because a change to the
// copy would be lost.
Target find_target(HWND form, const char* name)
{
    Target target;
    NameOrId named = api_object_name(name);
    int index = find_object_by_name(form, named, nullptr, nullptr);
    // The index reaches the target only after the copy succeeds, so an index of 0 or more comes
    // with a filled object.
    if (index >= 0 && copy_form_object(form, index, &target.object)) {
        target.found = true;
        target.index = index;
        // Kept because change_geometry takes an object by name or id, not by index.
        target.name = named;
    } else if (named.is_empty_text() && form_window_record(form)) {
        // The index stays -1, which sends the request to the form's functions. The record test
        // keeps a window without a form record from counting as found.
        target.found = true;
    }
    return target;
}

// The 32-bit field at that offset of the object's entry.
DWORD read_entry_dword(const FormObject& object, size_t offset)
{
    DWORD value;
    // A byte copy works for any offset and alignment, and reads four bytes whatever the declared
    // types of the fields there.
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&object) + offset, sizeof value);
    return value;
}

// Writes a 32-bit field of the object's entry in the form window's record.
bool write_entry_dword(HWND form, int index, size_t offset, DWORD value)
{
    // The record stays locked until the return, so the entry's address holds during the copy. The
    // index was found under an earlier lock and is compared with the present count again. It must
    // not be negative, which api_set_property ensures by sending -1 to the form's functions.
    LockedBlock<FormRecord> record(form_window_record(form));
    if (!record || index >= record->object_count)
        return false;
    std::memcpy(reinterpret_cast<BYTE*>(&form_objects(record.get())[index]) + offset, &value, sizeof value);
    return true;
}

// Reads a value of the object's style head (0 without a style).
template <typename Read>
int32_t read_style(const FormObject& object, Read read)
{
    LockedBlock<ObjectStyle> style(object.style);
    // A block shorter than the structure is treated like no style, so the reader does not run past
    // its end.
    if (!style || style.size() < sizeof(ObjectStyle))
        return 0;
    return static_cast<int32_t>(read(*style));
}

int32_t control_window_style(const FormObject& object)
{
    // The kind decides which layout the style block is read with, so this test must come before
    // the cast to ControlStyle.
    if (!is_control_kind(object.kind))
        return 0;
    LockedBlock<ControlStyle> style(object.style);
    if (!style || style.size() < sizeof(ControlStyle))
        return 0;
    return static_cast<int32_t>(style->window_style);
}

// Plain fields come from the target's copy, while colours are asked for by index and style values
// are read from the locked style block. Text and form properties answer 0 here;
// api_get_text_property reads the texts.
int32_t get_object_property(HWND form, const Target& target, Property property)
{
    const FormObject& o = target.object;
    switch (property) {
    case Property::Id: return o.id;
    case Property::Kind: return o.kind;
    case Property::SubKind: return o.sub_kind;
    case Property::EventMask: return static_cast<int32_t>(read_entry_dword(o, offsetof(FormObject, event_mask)));
    case Property::Flags: return static_cast<int32_t>(read_entry_dword(o, offsetof(FormObject, flags)));
    // For left 10 and top 20 the result is 20 * 65536 + 10 = 1310730.
    case Property::Position: return static_cast<int32_t>(MAKELONG(o.rect.left, o.rect.top));
    case Property::Size:
        // The rectangle holds edges, so the size is their difference: left 10, right 110, top 20
        // and bottom 50 give width 100 and height 30, packed as 1966180.
        return static_cast<int32_t>(MAKELONG(o.rect.right - o.rect.left, o.rect.bottom - o.rect.top));
    case Property::Accelerator: return static_cast<int32_t>(MAKELONG(o.accel_key, o.accel_flags));
    case Property::AfterAccelerator: return static_cast<int32_t>(read_entry_dword(o, offsetof(FormObject, companion)));
    case Property::TextColor: return static_cast<int32_t>(get_object_color(form, target.index, COLOR_TEXT));
    case Property::FillColor: return static_cast<int32_t>(get_object_color(form, target.index, COLOR_FILL));
    case Property::BorderColor: return static_cast<int32_t>(get_object_color(form, target.index, COLOR_BORDER));
    case Property::SecondColor:
        return static_cast<int32_t>(get_object_color(form, target.index, COLOR_SECOND_TEXT));
    case Property::BorderWidth: return read_style(o, [](const ObjectStyle& s) { return s.border_pen.lopnWidth.x; });
    case Property::FillPattern: return read_style(o, [](const ObjectStyle& s) { return s.fill_pattern; });
    case Property::TextFormat: return read_style(o, [](const ObjectStyle& s) { return s.draw_text_format; });
    case Property::ControlWindowStyle: return control_window_style(o);
    case Property::Name:
    case Property::ActionKeyword:
    case Property::ActionTarget:
    case Property::ActionArgument:
    case Property::FormIcon:
    case Property::FormTitle: return 0;
    }
    // Reached by numbers without an enumerator, such as 14, because property_number casts any low
    // word to Property.
    return 0;
}

int32_t get_form_property(HWND form, Property property)
{
    // The values are read straight from the locked record. Position and size come from its stored
    // window fields, not from a query to the window.
    LockedBlock<FormRecord> record(form_window_record(form));
    if (!record)
        return 0;
    switch (property) {
    case Property::Position: return static_cast<int32_t>(MAKELONG(record->window_x, record->window_y));
    case Property::Size: return static_cast<int32_t>(MAKELONG(record->window_cx, record->window_cy));
    case Property::FillColor: return static_cast<int32_t>(record->form_color);
    case Property::FormIcon: return record->icon;
    default: return 0;
    }
}

// The signed 16-bit result keeps negative coordinates: 0xFFF60014 splits into low 20 and high -10.
int16_t low(int32_t value) { return static_cast<int16_t>(LOWORD(value)); }
int16_t high(int32_t value) { return static_cast<int16_t>(HIWORD(value)); }

// Applies a number to an object. Cases that call a helper without checking its result answer true
// once the request is handed over, so true there does not prove a visible change. Refused values
// return false before anything is written.
bool set_object_property(HWND form, const Target& target, Property property, int32_t value)
{
    int index = target.index;
    const FormObject& o = target.object;
    auto colour = static_cast<COLORREF>(value);
    switch (property) {
    case Property::EventMask: return write_entry_dword(form, index, offsetof(FormObject, event_mask), value);
    case Property::Flags: return write_entry_dword(form, index, offsetof(FormObject, flags), value);
    case Property::Accelerator:
        // The four bytes start at accel_flags, so the flags must be the low word and the key the
        // high word, the reverse of the caller's order. The value 0x00020041, key 0x41 with flags
        // 2, is stored as 0x00410002, and the getter turns it back into 0x00020041.
        return write_entry_dword(form, index, offsetof(FormObject, accel_flags), MAKELONG(high(value), low(value)));
    case Property::AfterAccelerator: return write_entry_dword(form, index, offsetof(FormObject, companion), value);
    case Property::Position:
        change_geometry(form, target.name, BuiltinCode::MoveObject, low(value), high(value));
        return true;
    case Property::Size:
        change_geometry(form, target.name, BuiltinCode::SizeObject, low(value), high(value));
        return true;
    case Property::TextColor: store_object_text_color(form, index, colour, 0); return true;
    case Property::FillColor: set_object_back_color(form, index, colour); return true;
    // The colour changes alone: -1 stands in the width's place and lies outside the range that
    // BorderWidth accepts.
    case Property::BorderColor: set_object_border(form, index, colour, -1); return true;
    case Property::SecondColor:
        // Tested before the store, so a refused object keeps its colours.
        if (o.kind != static_cast<WORD>(ObjectKind::DataField))
            return false;
        // The last argument, 1 here and 0 for TextColor, tells the two text colours apart.
        store_object_text_color(form, index, colour, 1);
        return true;
    case Property::BorderWidth:
        // A width of 49 passes and 50 is refused. Checking first also keeps a caller's -1 from
        // reaching set_object_border, where it has a use of its own.
        if (value < 0 || value >= border_width_limit)
            return false;
        // NO_CHANGE takes the colour's place, so the request carries a width alone.
        set_object_border(form, index, NO_CHANGE, value);
        return true;
    case Property::FillPattern:
        // The range is checked on the full 32-bit value, before the cast to WORD could wrap a
        // large number into it.
        if (value < 0 || value >= fill_pattern_limit)
            return false;
        set_object_fill_pattern(form, index, static_cast<WORD>(value));
        return true;
    case Property::TextFormat: set_object_text_format(form, index, static_cast<WORD>(value)); return true;
    // These cannot be set by number. The name and the action texts go through
    // api_set_text_property; the id, the kinds and the control's window style can just be read.
    case Property::Name:
    case Property::Id:
    case Property::Kind:
    case Property::SubKind:
    case Property::ActionKeyword:
    case Property::ActionTarget:
    case Property::ActionArgument:
    case Property::ControlWindowStyle:
    case Property::FormIcon:
    case Property::FormTitle: return false;
    }
    return false;
}

// The form's new icon; the one it replaces is destroyed (DestroyIcon leaves
// the icons of modules alone, which LoadIcon gives).
void set_form_icon(HWND form, HICON icon)
{
    HICON previous = 0;
    {
        // The inner block ends the lock before the icon is destroyed and the window is
        // invalidated.
        LockedBlock<FormRecord> record(form_window_record(form));
        if (!record)
            return;
        previous = record->icon;
        record->icon = icon;
    }
    // Setting the same icon again must not destroy it, since the record still holds that handle.
    if (previous && previous != icon)
        DestroyIcon(previous);
    // A minimized form is repainted with its background erased, so that the new icon can replace
    // the old one on screen.
    if (IsIconic(form))
        InvalidateRect(form, nullptr, TRUE);
}

bool set_form_property(HWND form, Property property, int32_t value)
{
    switch (property) {
    // The empty name goes with the form's own operation code, and the two halves carry x and y as
    // in the getter.
    case Property::Position: change_geometry(form, "", BuiltinCode::MoveForm, low(value), high(value)); return true;
    case Property::Size: change_geometry(form, "", BuiltinCode::SizeForm, low(value), high(value)); return true;
    case Property::FillColor: set_form_back_color(form, static_cast<COLORREF>(value)); return true;
    case Property::FormIcon: set_form_icon(form, static_cast<HICON>(value)); return true;
    default: return false;
    }
}

// The property's number, false for one with a nonzero high word.
bool property_number(int32_t number, Property* property)
{
    // Without this test 0x00010007 would be taken for Position, number 7. Negative numbers are
    // refused too, as their high word is nonzero. The output is left unset on false, so callers
    // must test the result before using it.
    if (HIWORD(number) != 0)
        return false;
    *property = static_cast<Property>(LOWORD(number));
    return true;
}

// Cuts the caller's text in place to the length.
void cut(char* text, size_t length)
{
    // Text that fits is not written to, so the caller's memory must be writable just when the text
    // is too long. A name of 75 characters loses its last 5.
    if (std::strlen(text) > length)
        text[length] = '\0';
}

// The buffer needs room for limit + 1 bytes. The bounded length scan also handles a source field
// that is full and has no NUL.
void copy_out(char* buffer, const char* text, size_t limit)
{
    size_t length = strnlen(text, limit);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Reads the name or a field of the action record into the buffer.
bool get_object_text(const FormObject& object, Property property, char* buffer)
{
    if (property == Property::Name) {
        const char* name = heap_text(object.name);
        // An object without a name reads as the empty text and still succeeds. The caller's buffer
        // must hold ACTION_TEXT_SIZE bytes.
        copy_out(buffer, name ? name : "", ACTION_TEXT_SIZE - 1);
        return true;
    }
    LockedBlock<char> action(object.action);
    // An object with no action, or a block too short for the record's head, fails here and leaves
    // the buffer empty, as the caller cleared it.
    if (!action || action.size() < sizeof(ActionRecord))
        return false;
    auto* record = reinterpret_cast<const ActionRecord*>(action.get());
    switch (property) {
    case Property::ActionKeyword:
        copy_out(buffer, record->keyword, sizeof record->keyword - 1);
        // An empty keyword counts as no action and reports failure, whereas an empty target or
        // argument is a valid answer.
        return buffer[0] != '\0';
    case Property::ActionTarget: copy_out(buffer, record->target, sizeof record->target - 1); return true;
    case Property::ActionArgument:
        // The argument lies at a fixed offset behind the record's head, so the copy is bounded
        // both by the buffer's room and by the bytes left in the block.
        copy_out(buffer, action.get() + ACTION_ARGUMENT_OFFSET,
                 std::min<size_t>(ACTION_TEXT_SIZE - 1, action.size() - ACTION_ARGUMENT_OFFSET));
        return true;
    default: return false;
    }
}

// Writes the object's name or a field of its action record, making the
// record when it has none.
bool set_object_text(HWND form, int index, Property property, char* text)
{
    // Held for the whole function, because the object below is a reference into this block.
    LockedBlock<FormRecord> record(form_window_record(form));
    if (!record || index >= record->object_count)
        return false;
    FormObject& object = form_objects(record.get())[index];
    if (property == Property::Name) {
        cut(text, name_length);
        // The entry takes the new handle only when there is one; on failure it keeps its old
        // handle.
        HeapBlock name = heap_strdup(object.name, text);
        if (!name)
            return false;
        object.name = name;
        return true;
    }
    // Zero filling makes the new record's fields empty texts, so writing one of them leaves the
    // others readable. The record stays with the object even if a later step fails.
    if (!object.action && !(object.action = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, new_action_size)))
        return false;
    if (property == Property::ActionArgument) {
        cut(text, action_text_length);
        // Done before this function locks the action block, because set_action_argument works on
        // the object's entry itself.
        return set_action_argument(object, text);
    }
    LockedBlock<ActionRecord> action(object.action);
    if (!action || action.size() < sizeof(ActionRecord))
        return false;
    if (property == Property::ActionKeyword) {
        cut(text, keyword_length);
        std::strcpy(action->keyword, text);
    } else {
        // Whatever is left counts as the target, so callers must let through text properties
        // alone, as is_text_property does.
        cut(text, action_text_length);
        std::strcpy(action->target, text);
    }
    return true;
}

bool set_form_title(HWND form, char* text)
{
    {
        LockedBlock<FormRecord> record(form_window_record(form));
        if (!record)
            return false;
        // Cutting the caller's text itself makes the stored caption and the window's title the
        // same, at most 40 characters.
        cut(text, caption_length);
        std::strcpy(record->caption, text);
    }
    // SetWindowText sends a message to the window, so it runs after the record's lock has ended.
    SetWindowText(form, text);
    return true;
}

// Guards both text functions; without it set_object_text would write an unrelated number's text
// into the action target.
bool is_text_property(Property property)
{
    return property == Property::Name || property == Property::ActionKeyword ||
           property == Property::ActionTarget || property == Property::ActionArgument;
}

} // namespace

int32_t api_get_property(HWND form, const char* name, int32_t number) noexcept
{
    Property property;
    Target target = find_target(form, name);
    // The order matters: property has no value until property_number succeeds. The answer 0 is
    // ambiguous, as a property may really be 0.
    if (!target.found || !property_number(number, &property))
        return 0;
    return target.index >= 0 ? get_object_property(form, target, property) : get_form_property(form, property);
}

int32_t api_set_property(HWND form, const char* name, int32_t number, int32_t value) noexcept
{
    Property property;
    Target target = find_target(form, name);
    if (!target.found || !property_number(number, &property))
        return 0;
    return (target.index >= 0 ? set_object_property(form, target, property, value)
                              : set_form_property(form, property, value))
               ? 1
               : 0;
}

int32_t api_get_text_property(HWND form, const char* name, int32_t number, char* buffer) noexcept
{
    Property property;
    Target target = find_target(form, name);
    // On these failures the buffer is left untouched; after them it is at least an empty text.
    if (!buffer || !target.found || !property_number(number, &property))
        return 0;
    buffer[0] = '\0';
    if (target.index < 0) {
        if (property != Property::FormTitle)
            return 0;
        LockedBlock<FormRecord> record(form_window_record(form));
        // The caption needs 41 bytes in the caller's buffer, 40 characters and the NUL.
        copy_out(buffer, record ? record->caption : "", caption_length);
        return 1;
    }
    return is_text_property(property) && get_object_text(target.object, property, buffer) ? 1 : 0;
}

int32_t api_set_text_property(HWND form, const char* name, int32_t number, char* text) noexcept
{
    Property property;
    Target target = find_target(form, name);
    // A null text is refused rather than read as empty; to clear a property the caller passes an
    // empty text.
    if (!text || !target.found || !property_number(number, &property))
        return 0;
    if (target.index < 0)
        return property == Property::FormTitle && set_form_title(form, text) ? 1 : 0;
    return is_text_property(property) && set_object_text(form, target.index, property, text) ? 1 : 0;
}

int32_t api_set_form_icon(HWND form, int16_t icon) noexcept
{
    // Handles 0 and 1 are refused. The comparison is unsigned, so a handle with its top bit set,
    // such as 0x8000, is not mistaken for a negative number. The empty name then leads to the form
    // unless an object is found by it.
    return static_cast<WORD>(icon) > 1 ? api_set_property(form, "", static_cast<int32_t>(Property::FormIcon), icon) : 0;
}
