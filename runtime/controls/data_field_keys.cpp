// The keys of the Data Field editor (DATAFLDNEWPROC, the subclass procedure
// of every editor): key events for the form's script, the notifications
// that leave or reset the field, accelerators, F1 help and the character
// filter of the field's type and format. What it does not handle goes to
// the procedure of the editor's class ("edit" or "tbpic"), which the
// subclassing replaced.
//
// A notification may move the editor to another field or make a new one in
// its place (the form window handles it at once), so nothing touches the
// editor after sending one.
#include "controls/data_field.h"

#include "controls/control_input.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"

namespace {

constexpr WORD BACKSPACE = 8;
constexpr WORD FIRST_PRINTABLE = 32;

LRESULT pass_on(HWND editor, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC replaced = wndproc_from_long(GetClassLong(editor, GCL_WNDPROC));
    return replaced ? CallWindowProc(replaced, editor, message, wparam, lparam)
                    : DefWindowProc(editor, message, wparam, lparam);
}

void notify_form(HWND editor, WORD code)
{
    SendMessage(GetParent(editor), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(editor)), MAKELPARAM(editor, code));
}

// The help text of the field whose id is the editor's; empty for none.
std::string help_text(HWND form_window, WORD id)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    int index = form ? find_object_index(form.get(), id) : -1;
    if (index < 0)
        return {};
    const FormObject& object = form_objects(form.get())[index];
    if (object.kind != static_cast<WORD>(ObjectKind::DataField))
        return {};
    LockedBlock<const FieldValue> field(object.style);
    if (!field || field.size() < sizeof(FieldValue))
        return {};
    const char* text = heap_text(field->help_text);
    return text ? text : "";
}

void show_help(HWND editor)
{
    HWND form_window = GetParent(editor);
    WORD id = static_cast<WORD>(GetDlgCtrlID(editor));
    std::string help = help_text(form_window, id);
    if (help.empty())
        return;
    MessageBox(editor, help.c_str(), "Help", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    set_focus_to_object(form_window, NameOrId::object_id(id));
}

LRESULT on_key_down(HWND editor, WPARAM key, LPARAM lparam)
{
    raise_key_down_event(GetParent(editor), key);
    if (!IsWindow(editor))
        return 0;
    switch (key) {
    case VK_TAB: notify_form(editor, GetKeyState(VK_SHIFT) < 0 ? NOTIFY_SHIFT_TAB : NOTIFY_TAB); return 0;
    case VK_RETURN: notify_form(editor, NOTIFY_ENTER); return 0;
    case VK_ESCAPE:
        SendMessage(editor, EM_SETMODIFY, 0, 0);
        notify_form(editor, NOTIFY_ESCAPE);
        return 0;
    case VK_F1:
        show_help(editor);
        if (!IsWindow(editor))
            return 0;
        break;
    }
    return pass_on(editor, WM_KEYDOWN, key, lparam);
}

// Whether the printable character goes into the field the form's editor
// serves (its case perhaps changed first).
bool editor_accepts(HWND editor, char* character)
{
    HGLOBAL record = field_editor_slot(GetParent(editor)).record;
    LockedBlock<const FieldValue> field(record);
    bool is_usable = field && field.size() >= sizeof(FieldValue);
    return field_accepts_character(is_usable ? field.get() : nullptr, character);
}

LRESULT on_char(HWND editor, WPARAM character, LPARAM lparam)
{
    HWND form_window = GetParent(editor);
    raise_key_event(form_window, static_cast<WORD>(character));
    if (!IsWindow(editor) || character == VK_TAB)
        return 0;
    if (character < FIRST_PRINTABLE && character != BACKSPACE) {
        if (post_accelerator_click(form_window, static_cast<WORD>(character)))
            return 0;
        if (character == VK_RETURN || character == VK_ESCAPE)
            return 0;
    } else if (character >= FIRST_PRINTABLE) {
        char typed = static_cast<char>(character);
        if (!editor_accepts(editor, &typed)) {
            MessageBeep(0);
            return 0;
        }
        character = static_cast<BYTE>(typed);
    }
    return pass_on(editor, WM_CHAR, character, lparam);
}

// The editor's share of the value font it shows goes with it.
void release_editor_font(HWND editor)
{
    if (HGDIOBJ font = static_cast<HGDIOBJ>(SendMessage(editor, WM_GETFONT, 0, 0)))
        release_cached_gdi_object(font, GdiTable::Fonts);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool text_family_accepts(TextFamily family, char c)
{
    switch (family) {
    case TextFamily::Letters: return IsCharAlpha(c) || c == ' ';
    case TextFamily::Words: return IsCharAlphaNumeric(c) || c == ' ' || c == ',' || c == '-' || c == '.';
    case TextFamily::Digits: return is_digit(c) || c == '.';
    case TextFamily::Any:
    case TextFamily::Password: return true;
    }
    return true;
}

} // namespace

bool field_accepts_character(const FieldValue* field, char* character)
{
    if (!field || is_input_control_off(*field))
        return true;
    char& c = *character;
    switch (field_type(*field)) {
    case FieldValueType::Text:
        if (field->format_variant == FIELD_VARIANT_UPPER && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (field->format_variant == FIELD_VARIANT_LOWER && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        return text_family_accepts(text_family(*field), c);
    case FieldValueType::Integer: return is_digit(c) || c == '-';
    case FieldValueType::Real: return is_digit(c) || c == '-' || c == '.';
    case FieldValueType::Date: return is_digit(c) || c == '-' || c == '/' || c == date_separator;
    case FieldValueType::PictureText:
    case FieldValueType::Time: return true;
    }
    return true;
}

LRESULT CALLBACK DATAFLDNEWPROC(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_KEYDOWN: return on_key_down(editor, wparam, lparam);
    case WM_CHAR: return on_char(editor, wparam, lparam);
    case WM_DESTROY: release_editor_font(editor); break;
    }
    return pass_on(editor, message, wparam, lparam);
}
