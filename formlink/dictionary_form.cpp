// The dictionary form "ddform": the user names a form of the data
// dictionary to open, to save the design as, or to delete, as the
// designer's `DialogMode` says (1, 2, 3).
#include "designer_parts.h"

#include "dictionary.h"

#include <string>

namespace {

enum DictionaryFormObject : int16_t { FORM_LIST = 2, CONFIRM = 5, CANCEL = 7, DICTIONARY_FORM_MAIN = 14 };
constexpr WORD DICTIONARY_FORM_OPENED = 1;
enum DictionaryMode : uint16_t { OPEN_FORM = 1, SAVE_FORM_AS = 2, DELETE_FORM = 3 };

constexpr char NAME_FIELD[] = "ID_DDFORM_NAME";
constexpr char FORM_LIST_NAME[] = "ID_DDFORM_LIST";

// Whether the last Save As of the form stored the design.
bool s_is_stored = false;

void open_dictionary_form(HWND form)
{
    DesignerState& d = designer();
    d.dictionary_form = form;
    s_is_stored = false;
    // The focus goes to the name field, where a name can be typed as well as taken from the list.
    api_setfocus(form, NAME_FIELD);
    dd_list_forms(form);
    // The list must be filled first, as its first item becomes the proposed name; an empty list
    // gives an empty name.
    api_set_whole_value(form, NAME_FIELD, item_text(control_of(form, FORM_LIST_NAME), 0).c_str());
    const char* title = d.dialog_mode == OPEN_FORM      ? "Open Form"
                        : d.dialog_mode == SAVE_FORM_AS ? "Save Form As"
                                                        : "Delete Form";
    api_settitle(form, title);
}

void take_listed_name(HWND form)
{
    HWND list = control_of(form, FORM_LIST_NAME);
    LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
    // Cleared before the selection is checked, so with nothing selected the field ends up empty.
    api_clear(form, NAME_FIELD);
    if (selected != LB_ERR)
        api_set_whole_value(form, NAME_FIELD, item_text(list, static_cast<int>(selected)).c_str());
}

void confirm(HWND form)
{
    // The form closes whether or not the operation succeeded; for Save As the outcome outlives it
    // in s_is_stored.
    DesignerState& d = designer();
    std::string name = object_text(form, NAME_FIELD);
    switch (d.dialog_mode) {
    case OPEN_FORM:
        // Name, title and flags change only after a successful load; otherwise the design keeps
        // its present name.
        if (dd_load_form(form, name)) {
            d.auto_select = 0;
            show_dictionary_name(name);
            d.design_loaded = 1;
        }
        break;
    case SAVE_FORM_AS: s_is_stored = store_in_dictionary(name); break;
    case DELETE_FORM: dd_delete_form(form, name); break;
    }
    api_close(form);
}

} // namespace

void show_dictionary_name(const std::string& name)
{
    DesignerState& d = designer();
    d.name_is_dictionary = 1;
    // The stored name is cut to the field's size, while the title below is built from the whole
    // name.
    lstrcpyn(d.design_name, name.c_str(), sizeof d.design_name);
    api_settitle(d.main_form, ("Data Dictionary: [ " + name + " ]").c_str());
}

bool store_in_dictionary(const std::string& name)
{
    // The store runs only if the build succeeded. On either failure is_dirty stays set, so the
    // save prompt will still ask.
    if (!build_form_definition() || !dd_save_form(name))
        return false;
    designer().is_dirty = 0;
    show_dictionary_name(name);
    return true;
}

bool save_as_in_dictionary(int16_t object)
{
    DesignerState& d = designer();
    // Reset here and set only by confirm, so leaving the form with Cancel returns false. The mode
    // must be set before the popup, because the form reads it for its title and again on
    // confirming.
    s_is_stored = false;
    d.dialog_mode = SAVE_FORM_AS;
    api_modalpopup(d.main_form, object, "DDFORM.ZNL");
    return s_is_stored;
}

void handle_dictionary_form(HWND form, int16_t id, WORD event)
{
    switch (id) {
    case DICTIONARY_FORM_MAIN:
        if (event == DICTIONARY_FORM_OPENED)
            open_dictionary_form(form);
        return;
    case FORM_LIST: take_listed_name(form); return;
    case CONFIRM: confirm(form); return;
    case CANCEL: api_close(form); return;
    }
}
