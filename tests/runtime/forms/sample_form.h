// A form with an object of every kind, each with the style record of its
// kind, an action and a value, and every form-level block: the fixture of
// the round-trip tests.
#pragma once

#include "form_fixture.h"

#include <numeric>

// A style record of `size` bytes whose bytes count up from `seed`, so a
// byte moved or lost shows.
inline std::vector<BYTE> patterned(size_t size, BYTE seed)
{
    // The values wrap from 255 to 0, so a block of 300 bytes repeats its pattern after 256.
    std::vector<BYTE> bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

inline HGLOBAL patterned_block(size_t size, BYTE seed)
{
    std::vector<BYTE> bytes = patterned(size, seed);
    return block_of(bytes.data(), bytes.size());
}

// The size of the style record a kind keeps.
inline size_t style_size_of(ObjectKind kind)
{
    // The switch has no default, so a compiler that checks enumerations can point out a kind left
    // out. The return after it serves values outside the listed ones.
    switch (kind) {
    case ObjectKind::InputBox:
        return sizeof(InputBoxStyle);
    case ObjectKind::CustomControl:
        return sizeof(CustomControlStyle);
    case ObjectKind::Table:
        // A table's record varies in length: the fixed part is followed by its columns, of which
        // the sample has 11.
        return sizeof(TableStyle) + 11 * sizeof(TableColumn);
    case ObjectKind::EditBox:
    case ObjectKind::Button:
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
    case ObjectKind::ScrollBar:
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList:
        return sizeof(ControlStyle);
    case ObjectKind::DataField:
        return sizeof(FieldValue);
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup:
        return sizeof(ObjectStyle);
    }
    return sizeof(ObjectStyle);
}

// The value block of a kind: member lists, a scroll range, opaque control
// data, or text.
inline HGLOBAL sample_data(ObjectKind kind, int index)
{
    switch (kind) {
    case ObjectKind::Group:
    case ObjectKind::LockedGroup:
        return member_list({1, 2});
    case ObjectKind::ScrollBar: {
        // Two 16-bit numbers, a block of 4 bytes.
        const int16_t range[] = {10, 20};
        return block_of(range, sizeof range);
    }
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList:
        return patterned_block(300, static_cast<BYTE>(index));
    case ObjectKind::Table:
        return text_block("Name\tCity\r\nAda\tLondon\r\n");
    // Kinds not listed get a text containing their index, so values swapped between objects show.
    default:
        return text_block("value of object " + std::to_string(index));
    }
}

// A Data Field record with a text value and texts in every text field.
inline HGLOBAL sample_field_value()
{
    // Starting from zeros keeps the fields not set below the same on each run, which a comparison
    // of bytes needs.
    FieldValue field{};
    std::vector<BYTE> head = patterned(sizeof(ObjectStyle), 7);
    std::memcpy(&field.label, head.data(), head.size());
    std::memcpy(&field.value_style, head.data(), head.size());
    field.layout = 64;
    field.value_type = FIELD_TEXT;
    field.max_length = 30;
    HeapBlock value = heap_strdup(0, "Ada Lovelace");
    // The value field is raw bytes; for a text value they hold the handle of the heap string, not
    // its characters.
    std::memcpy(field.value, &value, sizeof value);
    field.procedure_text = heap_strdup(0, "A;Z");
    field.help_text = heap_strdup(0, "The customer's name");
    field.procedure_word = 1;
    field.carried_232[3] = 0x5A;
    return block_of(&field, sizeof field);
}

// Adds one object for each entry of object_kinds, fills it in, then sets the fields of the form
// itself. The caller owns the returned record.
inline HGLOBAL make_sample_form()
{
    HGLOBAL record = new_form_record();
    int index = 0;
    for (const ObjectKindInfo& info : object_kinds) {
        // The argument is worked out before index is assigned, so it sees the index of the
        // previous object: the object after number 2 gets the empty name. The record is passed by
        // address because adding an object may move it.
        index = add_object(&record, info.kind, index == 2 ? "" : nullptr);
        FormObject object = object_at(record, index);
        // Each object has its own place: number 3 spans 30 to 130 across and 20 to 220 down.
        object.rect = RECT{static_cast<int16_t>(10 * index), 20, static_cast<int16_t>(10 * index + 100), 220};
        object.event_mask = 0x11;
        object.flags = OBJECT_CLICKABLE;
        object.accel_flags = ACCEL_ALT_KEY;
        object.accel_key = 'A' + index;
        object.data_binding = 0x00030001;
        object.sub_kind = info.kind == ObjectKind::CustomControl ? 2 : 0;
        // A Data Field record contains handles of heap strings, so it needs real ones; counted
        // bytes would be taken for handles.
        object.style = info.kind == ObjectKind::DataField
                           ? sample_field_value()
                           : patterned_block(style_size_of(info.kind), static_cast<BYTE>(index));
        // Objects 1, 4, 7 and so on get no action, so both states are covered. Among the others,
        // odd numbers get CHAIN and even ones SCRIPT.
        if (index % 3 != 1) {
            // The block starts as zeros, so the keyword at 0 and the argument at 13 are both
            // zero-terminated.
            std::vector<BYTE> action(300, 0);
            std::string keyword = index % 2 ? "CHAIN" : "SCRIPT";
            std::memcpy(action.data(), keyword.c_str(), keyword.size());
            std::memcpy(action.data() + 13, "orders", 6);
            object.action = block_of(action.data(), action.size());
        }
        // A Rectangle is left without a value block, so an object with none is covered too.
        if (info.kind != ObjectKind::Rectangle)
            object.data = sample_data(info.kind, index);
        // The object is a copy, so the changes reach the record only through this call.
        set_object(record, index, object);
    }
    // The record is locked only after the last object is added, since adding may move it and leave
    // a pointer stale.
    LockedBlock<FormRecord> form(record);
    std::strcpy(form->caption, "Orders");
    form->window_x = 32;
    form->window_y = 48;
    form->window_cx = 640;
    form->window_cy = 480;
    form->extent_cx = 960;
    form->extent_cy = 720;
    form->form_options = 3;
    form->option_word = 0x1234;
    // The reserved fields get values other than zero, so a writer or reader that dropped them
    // would be noticed.
    form->reserved_133[0] = 0xAB;
    form->reserved_146 = 0x01020304;
    form->reserved_150 = 0x05060708;
    form->menu_handle = text_block("&File\r\n&Open\tOPEN\r\n");
    form->block_a_handle = patterned_block(40, 1);
    form->template_handle = text_block("(###) ###-####");
    form->procedures_handle = patterned_block(64, 9);
    return record;
}
