// Operations on whole objects for scripts and native handlers (see
// object_operations.h): copies of objects between form windows, deletion,
// creation from a definition and the object list.
#include "shell/object_operations.h"
#include "shell/object_actions.h"

#include "controls/controls.h"
#include "data/data_access.h"
#include "form_window_words.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/object_values.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"
#include "win/resources.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD LIST_FIRST_SIZE = 1000;
constexpr DWORD LIST_GROWTH = 500;
constexpr int KIND_NAME_SIZE = 40;
// Equals sizeof(ObjectDefinition), so a record that passes the check covers all the fields read
// below.
constexpr WORD DEFINITION_MIN_SIZE = 96;

// A duplicate of a global block, 0 for none or when memory is short.
HGLOBAL duplicate_block(HGLOBAL block)
{
    LockedBlock<const BYTE> source(block);
    if (!source)
        return 0;
    // GHND gives zero-filled memory. If the allocation fails, copy is 0, the lock below fails too
    // and 0 is returned.
    HGLOBAL copy = GlobalAlloc(GHND, source.size());
    if (LockedBlock<BYTE> target{copy})
        std::memcpy(target.get(), source.get(), source.size());
    return copy;
}

// The copy's style: a duplicate of the source's block, the Data Field's
// heap texts duplicated with it.
HGLOBAL copy_style(const FormObject& source)
{
    HGLOBAL style = duplicate_block(source.style);
    if (source.kind == static_cast<WORD>(ObjectKind::DataField)) {
        // The byte copy still refers to the source's texts, so the new block needs duplicates of
        // its own before either object changes or frees them. A block shorter than a FieldValue is
        // not read as one.
        LockedBlock<FieldValue> field(style);
        if (field && field.size() >= sizeof(FieldValue))
            duplicate_field_value_texts(*field);
    }
    return style;
}

// Gives the new entry everything of the source but its id, name and place.
void copy_object_contents(const FormObject& source, FormObject& copy)
{
    // Expects an entry that create_object_record has already filled in with the same kind. The
    // handles the copy receives are duplicates, so the two entries share no block.
    copy.event_mask = source.event_mask;
    copy.reserved_16 = source.reserved_16;
    copy.flags = source.flags;
    copy.field_options = source.field_options;
    if (source.style && copy.style) {
        // The duplicate is made before the old style is freed. If memory is short, the entry keeps
        // the style it was created with.
        HGLOBAL style = copy_style(source);
        if (style) {
            if (copy.kind == static_cast<WORD>(ObjectKind::DataField)) {
                // The old style's texts must go first, because only this block refers to them. The
                // lock ends with this scope, before GlobalFree.
                LockedBlock<FieldValue> old(copy.style);
                if (old && old.size() >= sizeof(FieldValue))
                    free_field_value_texts(*old);
            }
            GlobalFree(copy.style);
            copy.style = style;
        }
    }
    if (holds_picture(source)) {
        // Data and auxiliary belong together: the duplicate comes back with the data handle in the
        // low word and its companion in the high word. For other objects auxiliary and sub_kind
        // stay as creation set them.
        DWORD copied = duplicate_typed_value(source.data, source.auxiliary, picture_kind(source.sub_kind));
        copy.data = LOWORD(copied);
        copy.auxiliary = HIWORD(copied);
        copy.sub_kind = source.sub_kind;
    } else {
        copy.data = duplicate_block(source.data);
    }
    copy.action = duplicate_block(source.action);
}

// A null text counts as empty; adding a null pointer to a std::string would be undefined.
void append_text(std::string& list, const char* text) { list += text ? text : ""; }

// The display name of a kind as the program's string table gives it (at
// most 39 characters); a
// Custom Control's class name from its style record.
std::string kind_display_name(HINSTANCE instance, const FormObject& object)
{
    // Zeroed, and at most 39 of the 40 bytes are copied below, so a class name that fills its
    // field still ends in a NUL.
    char name[KIND_NAME_SIZE] = {};
    if (object.kind == static_cast<WORD>(ObjectKind::CustomControl)) {
        LockedBlock<const CustomControlStyle> style(object.style);
        if (style && style.size() >= sizeof(CustomControlStyle))
            std::memcpy(name, style->class_name, strnlen(style->class_name, sizeof name - 1));
        return name;
    }
    // The kind number itself is the string's resource id. Without such a string the name stays
    // empty.
    LoadString(instance, object.kind, name, sizeof name);
    return name;
}

// One line of the object list.
void append_object_line(std::string& list, HINSTANCE instance, const FormObject& object)
{
    append_text(list, heap_text(object.name));
    list += '\t';
    list += kind_display_name(instance, object);
    list += '\t';
    LockedBlock<const char> action(object.action);
    // An object without an action, or with a block too short for the fixed fields, ends after the
    // second TAB: name, TAB, kind, TAB, CR-LF. The check also keeps the subtraction for the
    // argument's length from wrapping.
    if (action && action.size() >= ACTION_ARGUMENT_OFFSET) {
        const char* bytes = action.get();
        // Keyword and target are fixed-width fields that may be full without a NUL, so each is
        // read up to its own size. The argument may run to the end of the block.
        list.append(bytes, strnlen(bytes, sizeof(ActionRecord::keyword)));
        list += '\t';
        list.append(bytes + offsetof(ActionRecord, target), strnlen(bytes + offsetof(ActionRecord, target),
                                                                    sizeof(ActionRecord::target)));
        list += '\t';
        list.append(bytes + ACTION_ARGUMENT_OFFSET, strnlen(bytes + ACTION_ARGUMENT_OFFSET,
                                                            action.size() - ACTION_ARGUMENT_OFFSET));
    }
    list += "\r\n";
}

// The list as a text block that grows as the list text did: 1000 bytes
// first, then the length needed plus 500. 0 when memory is short.
HGLOBAL list_block(const std::string& list)
{
    // A list of 999 characters needs 1000 bytes with its NUL and gets 1000; one of 1000 characters
    // needs 1001 and gets 1501.
    DWORD size = list.size() + 1 > LIST_FIRST_SIZE ? static_cast<DWORD>(list.size()) + 1 + LIST_GROWTH
                                                   : LIST_FIRST_SIZE;
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (LockedBlock<char> text{block})
        std::memcpy(text.get(), list.c_str(), list.size() + 1);
    return block;
}

// The object's value as one text block that the caller owns; 0 for the
// kinds without a text value and pictures that are not text.
HGLOBAL object_text_block(HWND form_window, int index)
{
    FormObject object;
    if (!copy_form_object(form_window, index, &object))
        return 0;
    // Scroll Bars are not excluded here, although get_object_copy_value refuses them.
    bool has_no_text = object.kind == static_cast<WORD>(ObjectKind::Group) ||
                       object.kind == static_cast<WORD>(ObjectKind::MenuItem) ||
                       object.kind == static_cast<WORD>(ObjectKind::LockedGroup) ||
                       (is_picture_kind(object.kind) && picture_kind(object.sub_kind) > 1);
    if (has_no_text)
        return 0;
    // Replacement 0 leaves the data separators in the text as they are.
    return get_object_value_text(form_window_record(form_window), index, 0);
}

} // namespace

DWORD get_object_copy_value(HWND form_window, int index, WORD* type, char replacement)
{
    *type = VALUE_TEXT;
    FormObject object;
    if (!copy_form_object(form_window, index, &object))
        return 0;
    bool has_nothing = object.kind == static_cast<WORD>(ObjectKind::Group) ||
                       object.kind == static_cast<WORD>(ObjectKind::MenuItem) ||
                       object.kind == static_cast<WORD>(ObjectKind::ScrollBar) ||
                       object.kind == static_cast<WORD>(ObjectKind::LockedGroup);
    if (has_nothing)
        return 0;
    // The only case in which *type changes from VALUE_TEXT; the caller needs it to assign or free
    // the value correctly.
    if (holds_picture(object)) {
        *type = picture_kind(object.sub_kind);
        return duplicate_typed_value(object.data, object.auxiliary, *type);
    }
    return get_object_value_text(form_window_record(form_window), index, replacement);
}

int copy_object_value(HWND source_window, NameOrId source, HWND target_window, NameOrId target)
{
    // Both objects are looked up before the value is copied, so a missing one leaves nothing to
    // free.
    int from = find_object_by_name(source_window, source, nullptr, nullptr);
    WORD target_kind = 0;
    int to = find_object_by_name(target_window, target, &target_kind, nullptr);
    if (from < 0 || to < 0)
        return 0;
    WORD type = VALUE_TEXT;
    DWORD value = get_object_copy_value(source_window, from, &type, 0);
    if (!value)
        return 0;
    // The value is a copy made for this call, so a refused picture must be freed here. After the
    // assignment below this function no longer frees it.
    if (type != VALUE_TEXT && !is_picture_kind(target_kind)) {
        free_data_handle(LOWORD(value), HIWORD(value), type);
        return 0;
    }
    assign_object_value_ex(target_window, to, value, type, FALSE);
    // Values that a Table keeps whole stay whole in the Table they go to.
    FormObject from_object{};
    // Applies only from Table to Table, when the source separates its cells by TAB. The order of
    // the tests matters: from_object is filled before its kind and separator are read.
    if (target_kind == static_cast<WORD>(ObjectKind::Table) && copy_form_object(source_window, from, &from_object) &&
        from_object.kind == static_cast<WORD>(ObjectKind::Table) && table_cell_separator(from_object) == '\t')
        keep_table_values_whole(form_window_record(target_window), to);
    return 1;
}

int get_object_text(HWND form_window, int index, char* buffer)
{
    HGLOBAL text = object_text_block(form_window, index);
    int copied = 0;
    buffer[0] = '\0';
    if (LockedBlock<const char> chars{text}) {
        // The search stops at the block's end, so a text without a NUL is taken whole. "abc"
        // returns 4; an empty text returns 1, unlike 0 for no text at all.
        size_t length = strnlen(chars.get(), chars.size());
        std::memcpy(buffer, chars.get(), length);
        buffer[length] = '\0';
        copied = static_cast<int>(length) + 1;
    }
    if (text)
        GlobalFree(text);
    return copied;
}

int get_object_text_length(HWND form_window, int index)
{
    // Builds the whole text just to measure it, so the length holds for get_object_text only while
    // the object's value stays unchanged.
    HGLOBAL text = object_text_block(form_window, index);
    int length = 0;
    if (LockedBlock<const char> chars{text})
        length = static_cast<int>(strnlen(chars.get(), chars.size())) + 1;
    if (text)
        GlobalFree(text);
    return length;
}

int copy_object_record(HGLOBAL source_record, HGLOBAL* target_record, int index, const char* name, POINT top_left)
{
    // The entry is copied out and the lock released before anything is created: source and target
    // may be the same record, and creation may move it.
    FormObject source;
    {
        LockedBlock<FormRecord> form(source_record);
        if (!form || index < 0 || index >= form->object_count)
            return -1;
        source = form_objects(form.get())[index];
    }
    // Keeps the size: a source from (10, 20) to (110, 50) placed at (200, 100) ends at (300, 130).
    POINT bottom_right{static_cast<int16_t>(top_left.x + source.rect.right - source.rect.left),
                       static_cast<int16_t>(top_left.y + source.rect.bottom - source.rect.top)};
    int copy_index = -1;
    // Created as not hidden; copy_object_contents then overwrites the flags with the source's,
    // which include its hidden state.
    int id = create_object_record(target_record, source.kind, name, top_left, bottom_right, FALSE, &copy_index);
    if (id < 0)
        return id;
    // Locked anew through *target_record, as creation may have replaced the handle.
    LockedBlock<FormRecord> form(*target_record);
    copy_object_contents(source, form_objects(form.get())[copy_index]);
    return id;
}

int copy_object_to_window(HWND source_window, NameOrId object, HWND target_window, const char* name, POINT top_left)
{
    if (!target_window)
        target_window = source_window;
    int index = find_object_by_name(source_window, object, nullptr, nullptr);
    HGLOBAL target = form_window_record(target_window);
    if (index < 0 || !target)
        return 0;
    int id = copy_object_record(form_window_record(source_window), &target, index, name, top_left);
    // Stored even when the copy failed, because the record may have moved. It must come before the
    // repaint, which is given only the window and an index.
    SetWindowWord(target_window, FORM_WORD_RECORD, target);
    if (id > 0)
        invalidate_object(target_window, find_object_index(target, static_cast<WORD>(id)));
    return id;
}

int delete_object_by_name(HWND form_window, NameOrId object)
{
    int index = find_object_by_name(form_window, object, nullptr, nullptr);
    if (index < 0)
        return 0;
    delete_object(form_window, index);
    return 1;
}

int create_object_from_definition(HGLOBAL* record, const char* name, WORD kind, const ObjectDefinition* definition,
                                  int* index_out)
{
    LONG base = GetDialogBaseUnits();
    POINT top_left{0, 0};
    // With base units of 8 by 16 the default rectangle is 96 by 16.
    POINT bottom_right{static_cast<int16_t>(12 * LOWORD(base)), static_cast<int16_t>(HIWORD(base))};
    BOOL hidden = FALSE;
    char defined_name[sizeof(ObjectDefinition::name) + 1] = {};
    // The signature is cut at 7 bytes because it may lack a NUL: "Object" passes, "OBJECTS" does
    // not. A null definition ends the test before any field is read.
    bool counts = definition && (definition->signature[0] == 'O' || definition->signature[0] == 'o') &&
                  lstrcmpi(std::string(definition->signature, strnlen(definition->signature, 7)).c_str(),
                           "OBJECT") == 0 &&
                  definition->size >= DEFINITION_MIN_SIZE;
    if (counts) {
        // The buffer is one byte longer than the field, so a name of all 71 characters is still
        // terminated.
        std::memcpy(defined_name, definition->name, strnlen(definition->name, sizeof definition->name));
        if (!name || !name[0])
            name = defined_name;
        if (!kind)
            kind = definition->kind;
        // Unlike name and kind, the rectangle has no caller's value to yield to: it replaces the
        // default even when its width or height is 0. Left 10 and width 50 give right 60.
        top_left = POINT{definition->left, definition->top};
        bottom_right = POINT{static_cast<int16_t>(definition->left + definition->width),
                             static_cast<int16_t>(definition->top + definition->height)};
        hidden = definition->hidden != 0 ? TRUE : FALSE;
    }
    return create_object_record(record, kind, name, top_left, bottom_right, hidden, index_out);
}

int add_object_from_definition(HWND form_window, const char* name, WORD kind, const ObjectDefinition* definition)
{
    HGLOBAL record = form_window_record(form_window);
    if (!record)
        return 0;
    int index = -1;
    int id = create_object_from_definition(&record, name, kind, definition, &index);
    // Written back before the result is tested, since the handle may have changed.
    SetWindowWord(form_window, FORM_WORD_RECORD, record);
    if (id <= 0)
        return 0;
    // The hidden state is read back from the created object, so it holds for objects made without
    // a counting definition too.
    FormObject object;
    if (copy_form_object(form_window, index, &object) && (object.flags & OBJECT_HIDDEN)) {
        RECT origin;
        SetRect(&origin, 0, 0, 5, 5);
        InvalidateRect(form_window, &origin, TRUE);
    } else {
        invalidate_object(form_window, index);
    }
    return id;
}

int list_form_objects(HWND form_window, NameOrId target, const char* form_name)
{
    // Looked up before a form file is loaded, so this return has no record to free.
    int target_index = find_object_by_name(form_window, target, nullptr, nullptr);
    if (target_index < 0)
        return 0;
    // A null or empty form name means the window's own record, which must not be freed below.
    bool loaded = form_name && form_name[0];
    HGLOBAL record = loaded ? load_form_file(form_name) : form_window_record(form_window);
    if (!record)
        return 0;
    std::string list;
    HINSTANCE instance = GetWindowWord(form_window, GWW_HINSTANCE);
    {
        // The list is finished and the lock released before the record is freed or a value
        // assigned, so the target may itself be one of the objects listed.
        LockedBlock<FormRecord> form(record);
        if (form) {
            for (int i = 0; i < form->object_count; ++i)
                append_object_line(list, instance, form_objects(form.get())[i]);
        }
    }
    if (loaded)
        free_form_record(record);
    // A form without objects still gives a block, so the target receives an empty text. The block
    // is not freed here after the assignment.
    if (HGLOBAL text = list_block(list))
        assign_object_value(form_window, target_index, text, VALUE_TEXT, FALSE);
    return 1;
}

int report_missing_name(HWND, const char*, WORD, LPARAM) { return 1; }
