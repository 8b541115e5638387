// Reading and writing objects' action records, and running them: the
// keyword is mapped to its code, the two texts are copied out of the record
// (bounded by the block's size, so a short or unterminated record is read as
// far as it goes) and handed to the executor once the record is unlocked.
#include "shell/object_actions.h"

#include "forms/forms.h"
#include "win/controls.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>

namespace {

// Items of a combo or list box longer than this are not passed on.
constexpr LRESULT max_selection_length = 120;

// The NUL-terminated text at [offset, end) of a block, cut at the field's
// end and at ACTION_TEXT_SIZE - 1 characters.
void copy_field(const char* block, size_t offset, size_t end, char* out)
{
    // Terminating first makes a field that starts beyond the end of a short record read as empty
    // text.
    out[0] = '\0';
    if (offset >= end)
        return;
    // The limit is the smaller of the field and the output buffer less one byte, so the NUL
    // written below fits even when the field has none of its own.
    size_t length = strnlen(block + offset, std::min(end - offset, ACTION_TEXT_SIZE - 1));
    std::memcpy(out, block + offset, length);
    out[length] = '\0';
}

// Cuts trailing blanks of the text at the offset, bounded by the block.
void trim_field(char* block, size_t offset, size_t end)
{
    if (offset >= end)
        return;
    // This edits the record itself, not a copy: "CLICK  " becomes "CLICK" in the block, with each
    // trailing blank overwritten by NUL.
    size_t length = strnlen(block + offset, end - offset);
    while (length > 0 && block[offset + length - 1] == ' ')
        block[offset + --length] = '\0';
}

// The object at the index of a locked record, nullptr outside the objects.
FormObject* object_of(FormRecord* form, int index)
{
    if (!form || index < 0 || index >= form->object_count)
        return nullptr;
    return &form_objects(form)[index];
}

// The two texts start uninitialised and are filled only when a keyword was found, so test the code
// before reading them.
struct ActionTexts {
    WORD code = 0;
    char first[ACTION_TEXT_SIZE];
    char second[ACTION_TEXT_SIZE];
};

// Reads the object's action: the code (0 for none) and its two texts.
void read_action(FormObject& object, ActionTexts* texts)
{
    LockedBlock<char> record(object.action);
    if (!record)
        return;
    size_t size = record.size();
    // Blanks go before the keyword is copied, so a blank-padded keyword still matches in the
    // lookup and an all-blank one counts as no action.
    trim_field(record.get(), 0, size);
    char keyword[ACTION_TEXT_SIZE];
    copy_field(record.get(), 0, size, keyword);
    if (keyword[0] == '\0')
        return;
    // The lookup gives ProcedureName for a keyword it does not know. The keyword is then itself
    // the procedure's name, so it becomes the first text and the record's target is not read.
    texts->code = lookup_action_keyword(keyword);
    if (texts->code == static_cast<WORD>(ActionCode::ProcedureName))
        std::memcpy(texts->first, keyword, sizeof keyword);
    else
        copy_field(record.get(), offsetof(ActionRecord, target), std::min(size, ACTION_ARGUMENT_OFFSET), texts->first);
    // The argument is the last part of the record and has no fixed length, so it is bounded by the
    // size of the block.
    copy_field(record.get(), ACTION_ARGUMENT_OFFSET, size, texts->second);
    trim_trailing_blanks(texts->first);
    trim_trailing_blanks(texts->second);
}

// Copies the text into a fixed field of the record, cut to fit.
void write_field(char* field, size_t field_size, const char* text)
{
    size_t length = strnlen(text, field_size - 1);
    std::memcpy(field, text, length);
    // Clearing the rest removes remains of a longer earlier text and always leaves a terminator: a
    // field of 8 bytes given 10 characters keeps 7 and a NUL.
    std::memset(field + length, 0, field_size - length);
}

// The item selected in a combo or list box, false when there is none or it
// cannot be passed on.
struct SelectionMessages {
    UINT get_selection;
    UINT get_length;
    UINT get_text;
    LRESULT error;
};
// Combo and list boxes answer the same three questions under different message numbers, so one
// routine serves both through these tables.
constexpr SelectionMessages combo_messages{CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_ERR};
constexpr SelectionMessages list_messages{LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_ERR};

bool selected_item(HWND control, const SelectionMessages& messages, char* item)
{
    LRESULT selection = SendMessage(control, messages.get_selection, 0, 0);
    if (selection == messages.error || selection < 0)
        return false;
    // The message that fetches the text takes no buffer size, so the length is asked first and an
    // item over 120 characters is refused rather than cut.
    LRESULT length = SendMessage(control, messages.get_length, static_cast<WPARAM>(selection), 0);
    if (length == messages.error || length < 0 || length > max_selection_length)
        return false;
    std::memset(item, 0, max_selection_length + 1);
    LRESULT copied = SendMessage(control, messages.get_text, static_cast<WPARAM>(selection), pointer_to_lparam(item));
    return copied != messages.error && copied >= 0;
}

int run_selection_action(HWND control, const SelectionMessages& messages, int object_index, WORD event)
{
    char item[max_selection_length + 1];
    if (!selected_item(control, messages, item))
        return 0;
    // The event serves twice, as the event to report and as the mask bit the object must have set.
    return run_object_action_with_argument(GetParent(control), object_index, event, event, item);
}

} // namespace

WORD lookup_action_keyword(const char* keyword)
{
    if (keyword[0] == '\0')
        return static_cast<WORD>(ActionCode::None);
    for (const SystemCommand& command : system_commands) {
        // Leaving the loop here relies on the table being in rising order of code; a keyword
        // placed after a higher code would not be found.
        if (command.code > LAST_ACTION_KEYWORD)
            break;
        if (lstrcmpi(keyword, command.keyword.data()) == 0)
            return command.code;
    }
    if (lstrcmpi(keyword, "SCRIPT") == 0)
        return static_cast<WORD>(ActionCode::Script);
    if (lstrcmpi(keyword, "CSCRIPT") == 0)
        return static_cast<WORD>(ActionCode::CScript);
    return static_cast<WORD>(ActionCode::ProcedureName);
}

void run_object_action(HWND form_window, int object_index, WORD event)
{
    if (object_index < 0)
        return;
    // The texts are copied here and the record is unlocked at the end of the inner block, because
    // the command may run for long or start further actions on the same form.
    ActionTexts texts;
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        FormObject* object = object_of(form.get(), object_index);
        // A nonzero mask is enough here; whether the particular event is enabled is checked by the
        // callers below that take a text.
        if (!object || object->event_mask == 0 || !object->action)
            return;
        read_action(*object, &texts);
    }
    if (texts.code != static_cast<WORD>(ActionCode::None))
        execute_system_action(form_window, object_index, texts.code, event, texts.first, texts.second);
}

BOOL set_action_argument(FormObject& object, const char* text)
{
    size_t length = strnlen(text, ACTION_TEXT_SIZE - 1);
    DWORD needed = static_cast<DWORD>(ACTION_ARGUMENT_OFFSET + length + 1);
    if (!object.action)
        return FALSE;
    // The block only grows. It is resized before it is locked, and the handle is stored back
    // because reallocation may return a different one; on failure the old block stays in place.
    if (GlobalSize(object.action) < needed) {
        HGLOBAL grown = GlobalReAlloc(object.action, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown)
            return FALSE;
        object.action = grown;
    }
    LockedBlock<char> record(object.action);
    if (!record)
        return FALSE;
    std::memcpy(record.get() + ACTION_ARGUMENT_OFFSET, text, length);
    // The block holds at least the offset, the text and one byte by now, so this count is never
    // below 1 and the argument ends in NUL.
    std::memset(record.get() + ACTION_ARGUMENT_OFFSET + length, 0, record.size() - ACTION_ARGUMENT_OFFSET - length);
    return TRUE;
}

int run_object_action_with_argument(HWND form_window, int object_index, WORD event, WORD mask_bits, const char* text)
{
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        FormObject* object = object_of(form.get(), object_index);
        if (!object || !(object->event_mask & mask_bits) || !object->action || !set_action_argument(*object, text))
            return 0;
    }
    // The lock is released before the action runs. The 1 returned means that the action was handed
    // on, even if a busy executor then drops it.
    run_object_action(form_window, object_index, event);
    return 1;
}

int run_object_action_with_text(HWND form_window, int object_index, WORD event, const char* text)
{
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        FormObject* object = object_of(form.get(), object_index);
        if (!object || !(object->event_mask & event) || !object->action)
            return 0;
        if (text && !set_action_argument(*object, text))
            return 0;
        // Locked only after the argument is set, since setting it may replace the block and its
        // handle.
        LockedBlock<ActionRecord> record(object->action);
        if (!record || record.size() < sizeof(ActionRecord))
            return 0;
        const char* name = heap_text(object->name);
        // A given text goes into both target and argument. Without one the argument stays as it
        // was and the target becomes the object's name, or empty if it has none.
        write_field(record->target, sizeof record->target, text ? text : name ? name : "");
    }
    run_object_action(form_window, object_index, event);
    return 1;
}

int run_object_action_with_texts(HWND form_window, int object_index, WORD event, WORD mask_bits, const char* first,
                                 const char* second)
{
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        FormObject* object = object_of(form.get(), object_index);
        if (!object || !(object->event_mask & mask_bits) || !object->action || !set_action_argument(*object, second))
            return 0;
        LockedBlock<ActionRecord> record(object->action);
        if (!record || record.size() < sizeof(ActionRecord))
            return 0;
        // The first text replaces the target while the second already stands as the argument, so
        // the run below reads both back from the record.
        write_field(record->target, sizeof record->target, first);
    }
    run_object_action(form_window, object_index, event);
    return 1;
}

int run_combo_selection_action(HWND combo_box, int object_index, WORD event)
{
    return run_selection_action(combo_box, combo_messages, object_index, event);
}

int run_list_selection_action(HWND list_box, int object_index, WORD event)
{
    return run_selection_action(list_box, list_messages, object_index, event);
}

void trim_trailing_blanks(char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = '\0';
}

int has_file_extension(const char* name)
{
    // Only the part after the last backslash or colon counts, so a dot in a directory does not:
    // "C:\APP.V2\MAIN" has no extension.
    const char* start = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == ':')
            start = p + 1;
    return std::strchr(start, '.') != nullptr ? 1 : 0;
}

bool form_file_name(const char* name, char* buffer, size_t size)
{
    // A name with no NUL within the buffer's size gives the size itself and is refused below, with
    // the buffer untouched.
    size_t length = strnlen(name, size);
    bool add_extension = !has_file_extension(name);
    // With a buffer of 13 bytes, "CUSTOMER" needs 8 + 4 = 12 and fits with its NUL; a name of 9
    // characters without extension does not.
    if (length + (add_extension ? 4 : 0) >= size)
        return false;
    std::memcpy(buffer, name, length + 1);
    // Five bytes are copied so that the NUL of ".ZNL" comes along, replacing the one copied with
    // the name.
    if (add_extension)
        std::memcpy(buffer + length, ".ZNL", 5);
    return true;
}
