// The main form's commands on stored designs: Save As, Open and Delete, as
// files (".ZFD", the table file of the design area's PANEL_TABLE) or in
// the data dictionary, as the check item "ID_DD_ENABLED" says.
#include "designer_parts.h"

#include "forms/forms.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char DESIGN_FILES[] = "*.zfd";
// The object of the main form at which the dictionary form opens: the
// command's own.
constexpr int16_t SAVE_AS_OBJECT = 63;
constexpr int16_t OPEN_OBJECT = 110;
constexpr int16_t DELETE_OBJECT = 113;

enum DictionaryDialog : uint16_t { OPEN_FROM_DICTIONARY = 1, DELETE_FROM_DICTIONARY = 3 };

bool is_in_dictionary() { return api_get_check(designer().main_form, "ID_DD_ENABLED") != 0; }

// A logon to the dictionary unless it is connected: false when it fails.
bool reach_dictionary() { return designer().dictionary_connected || logon_dictionary(); }

// The dictionary form in the mode; false when the dictionary cannot be
// reached.
bool run_dictionary_form(uint16_t mode, int16_t object)
{
    DesignerState& d = designer();
    if (!reach_dictionary())
        return false;
    d.dialog_mode = mode;
    api_modalpopup(d.main_form, object, "DDFORM.ZNL");
    return true;
}

// A logon unless the data server is connected: false when it fails.
bool ensure_data_server()
{
    if (designer().data_connected)
        return true;
    return logon_data_server() != 0;
}

// The file dialog: true with the chosen path in `path`. In save mode the
// dialog answers -1 for a name that does not exist yet, a new file.
bool choose_design_file(const char* title, int mode, char* path)
{
    path[0] = '\0';
    return api_file_dialog(designer().main_form, title, path, DESIGN_FILES, mode) != 0 && path[0] != '\r' &&
           path[0] != '\0';
}

bool file_exists(const char* path)
{
    OFSTRUCT of{};
    return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// The join count of a loaded design: the rows after PANEL_TABLE's third
// "~~" row.
int loaded_join_count(HWND area)
{
    int ends[3] = {};
    return definition_separators(area, ends) == 3 ? api_get_row_count(area, "PANEL_TABLE") - ends[2] : 0;
}

// Room in the join array for the loaded design's joins; false after the
// error box, which also closes the main form.
bool make_room_for_joins(int joins)
{
    return designer().join_capacity - 1 >= joins || grow_join_array(joins);
}

void rebuild_loaded_design()
{
    DesignerState& d = designer();
    if (!d.design_loaded)
        return;
    d.design_loaded = 0;
    if (!make_room_for_joins(loaded_join_count(d.design_area)))
        return;
    // A definition that could not be restored whole is not saved back
    // under its name, which would lose what was not restored: Save asks
    // for a name.
    if (!restore_design()) {
        set_design_name(UNTITLED_DESIGN);
        d.name_is_dictionary = 0;
    }
    // The restored windows report their opening and their move by events
    // they post: handled before the flag is cleared, their moves do not
    // mark the opened design as changed.
    handle_posted_table_window_events();
    d.is_dirty = 0;
}

void open_design_file()
{
    DesignerState& d = designer();
    char path[DESIGN_NAME_SIZE];
    if (!choose_design_file("Open form", FILE_DIALOG_MUST_OPEN, path))
        return;
    if (!ensure_data_server())
        return;
    d.name_is_dictionary = 0;
    show_connected_state(true);
    HCURSOR previous = show_wait_cursor();
    clear_design();
    d.auto_select = 0;
    set_design_name(path);
    api_clear(d.design_area, "PANEL_TABLE");
    api_load(d.design_area, "PANEL_TABLE", path);
    d.design_loaded = 1;
    restore_cursor(previous);
}

// The name to save under: the chosen path, after the overwrite question
// when the file exists; false when the user gave none.
bool choose_save_path(char* path)
{
    if (!choose_design_file("Save form as", FILE_DIALOG_ANY_NAME, path))
        return false;
    if (!file_exists(path))
        return true;
    char text[DESIGN_NAME_SIZE + 64];
    std::snprintf(text, sizeof text, "The file '%s' already exists!\r\r Overwrite this file?", path);
    return designer_question(text, MB_YESNO) == IDYES;
}

// Saves the design as a file, under a chosen name or, when `ask_name` is
// false, under its own: 1 when saved. A refused build or a failed write
// keeps the design's name and its unsaved state.
int save_design_file(bool ask_name)
{
    DesignerState& d = designer();
    if (!d.data_connected) {
        if (!logon_data_server())
            return 0;
        show_connected_state(true);
    }
    char path[DESIGN_NAME_SIZE];
    if (!ask_name)
        lstrcpyn(path, d.design_name, sizeof path);
    else if (!choose_save_path(path))
        return 0;
    else
        d.name_is_dictionary = 0;
    HCURSOR previous = show_wait_cursor();
    bool saved = build_form_definition() && api_save(d.design_area, "PANEL_TABLE", path);
    if (saved) {
        d.is_dirty = 0;
        set_design_name(path);
    }
    restore_cursor(previous);
    repaint_design_area();
    return saved ? 1 : 0;
}

void delete_design_file()
{
    char path[DESIGN_NAME_SIZE];
    if (!choose_design_file("Delete form", FILE_DIALOG_MUST_OPEN, path) || !ensure_data_server())
        return;
    OFSTRUCT of{};
    if (OpenFile(path, &of, OF_DELETE) == HFILE_ERROR) {
        char text[DESIGN_NAME_SIZE + 40];
        std::snprintf(text, sizeof text, "The file '%s' could not be deleted!", path);
        designer_warning(text);
    }
}

} // namespace

void save_design_as()
{
    if (!is_in_dictionary())
        save_design_file(true);
    else if (reach_dictionary())
        save_as_in_dictionary(SAVE_AS_OBJECT);
    repaint_design_area();
}

int save_form_definition()
{
    DesignerState& d = designer();
    if (is_in_dictionary()) {
        if (!reach_dictionary())
            return 0;
        bool is_stored =
            d.name_is_dictionary ? store_in_dictionary(d.design_name) : save_as_in_dictionary(SAVE_AS_OBJECT);
        repaint_design_area();
        return is_stored ? 1 : 0;
    }
    // Either untitled name is no file: the design is saved under a name
    // that the user chooses, never into a file "Untitled".
    bool is_untitled =
        std::strcmp(d.design_name, UNTITLED_DESIGN) == 0 || std::strcmp(d.design_name, RESET_DESIGN) == 0;
    bool has_file_name = !is_untitled && !d.name_is_dictionary;
    return save_design_file(!has_file_name);
}

void open_design()
{
    if (!save_prompt_allows())
        return;
    if (is_in_dictionary()) {
        if (!run_dictionary_form(OPEN_FROM_DICTIONARY, OPEN_OBJECT))
            return;
    } else {
        open_design_file();
    }
    rebuild_loaded_design();
    repaint_design_area();
}

void delete_design()
{
    if (is_in_dictionary())
        run_dictionary_form(DELETE_FROM_DICTIONARY, DELETE_OBJECT);
    else
        delete_design_file();
    repaint_design_area();
}
