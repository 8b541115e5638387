// The commands that set, clear, load, save and list object values. Each
// works on its target object, or, when the first argument is an empty text,
// on the whole form: the texts of all its edit objects as one field line.
#include "shell/action_commands.h"

#include "forms/forms.h"
#include "shell/object_values.h"
#include "win/kernel_files.h"

#include <cstring>

namespace {

constexpr WORD text_value = 1;

bool is_whole_form(NameOrId target) { return target.is_empty_text(); }

// The target's index, and its kind and sub-kind; -1 when it does not exist.
int find_target(HWND form_window, NameOrId target, WORD* kind = nullptr, WORD* sub_kind = nullptr)
{
    return find_object_by_name(form_window, target, kind, sub_kind);
}

// A Picture/Text Box and an owner-drawn button show a picture as their
// value; any other button keeps its caption whatever picture file it loads.
bool shows_pictures(HWND form_window, int index)
{
    FormObject object{};
    if (!read_object(form_window_record(form_window), index, &object))
        return false;
    return object.kind == static_cast<WORD>(ObjectKind::PictureTextBox) || is_owner_drawn_button(object);
}

// The name of a file argument with the extension added when it has none,
// false when the argument is empty.
bool file_name_with_extension(const char* argument, const char* extension, char* name)
{
    copy_action_text(name, argument);
    if (name[0] == '\0')
        return false;
    size_t length = std::strlen(name);
    if (!has_file_extension(name) && length + std::strlen(extension) < ACTION_TEXT_SIZE)
        std::memcpy(name + length, extension, std::strlen(extension) + 1);
    return true;
}

// The default extension of a saved object: its picture's for a picture of
// a Picture/Text Box or a Button, else ".TXT".
const char* saved_extension(WORD kind, WORD sub_kind)
{
    if (!is_picture_kind(kind))
        return ".TXT";
    if (picture_kind(sub_kind) == PICTURE_METAFILE)
        return ".WMF";
    if (picture_kind(sub_kind) == PICTURE_BITMAP)
        return ".BMP";
    return ".TXT";
}

} // namespace

void display_command(HWND form_window, NameOrId target, const char* text)
{
    int index = is_whole_form(target) ? -1 : find_target(form_window, target);
    if (!is_whole_form(target) && index < 0)
        return;
    WORD data_kind = 0;
    HGLOBAL value = make_text_handle(form_window, text, &data_kind);
    if (!value)
        return;
    if (is_whole_form(target))
        set_form_fields_from_text(form_window_record(form_window), value);
    else
        assign_object_value(form_window, index, value, data_kind, FALSE);
}

void clear_command(HWND form_window, NameOrId target)
{
    if (is_whole_form(target))
        return display_command(form_window, target, "");
    int index = find_target(form_window, target);
    if (index >= 0)
        assign_object_value(form_window, index, 0, text_value, FALSE);
}

void load_command(HWND form_window, NameOrId target, const char* file_name)
{
    char name[ACTION_TEXT_SIZE];
    WORD kind = static_cast<WORD>(ObjectKind::EditBox);
    int index = is_whole_form(target) ? -1 : find_target(form_window, target, &kind);
    if (!is_whole_form(target) && index < 0)
        return;
    if (!file_name_with_extension(file_name, ".TXT", name) || prompt_file_name(form_window, PROMPT_LOAD, name) <= 0)
        return;
    WORD data_kind = 0;
    DWORD loaded = load_object_file(form_window, name, kind, &data_kind);
    // The file exists (the prompt found it), so a text that reads as nothing
    // is an empty file, and it empties the object as a saved empty value
    // would come back. A picture file that cannot be read empties it too:
    // the picture before must not stand for the file's, or a SAVE that
    // follows writes it under the new name.
    if (is_whole_form(target))
        set_form_fields_from_text(form_window_record(form_window), LOWORD(loaded));
    else if (loaded || data_kind == text_value)
        assign_object_value_ex(form_window, index, loaded, data_kind, FALSE);
    else if (data_kind != 0 && shows_pictures(form_window, index))
        assign_object_value_ex(form_window, index, 0, text_value, FALSE);
}

bool save_command(HWND form_window, NameOrId target, const char* file_name)
{
    WORD kind = 0, sub_kind = 0;
    int index = is_whole_form(target) ? -1 : find_target(form_window, target, &kind, &sub_kind);
    if (!is_whole_form(target) && index < 0)
        return false;
    char name[ACTION_TEXT_SIZE];
    if (!file_name_with_extension(file_name, is_whole_form(target) ? ".TXT" : saved_extension(kind, sub_kind), name))
        return false;
    if (prompt_file_name(form_window, PROMPT_SAVE_AS, name) <= 0)
        return false;
    std::string error;
    HGLOBAL record = form_window_record(form_window);
    BOOL saved = is_whole_form(target) ? save_form_fields(record, name, &error)
                                       : save_object_value(record, index, name, &error);
    if (!saved)
        report_file_error(std::string(name) + ": " + error);
    return saved != FALSE;
}

void list_files_command(HWND form_window, NameOrId target, const char* pattern, WORD attributes)
{
    WORD kind = 0;
    int index = find_target(form_window, target, &kind);
    if (index < 0 || kind == static_cast<WORD>(ObjectKind::MenuItem) || kind == static_cast<WORD>(ObjectKind::Panel))
        return;
    fill_object_with_file_list(form_window, index, pattern, attributes);
}
