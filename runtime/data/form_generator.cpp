// Forms generated from a form definition: the definition file (asked for
// when none is named) is loaded into a hidden Table of the calling form,
// read into the list of field definitions, and laid out as a form file and
// its script, after asking before either file is overwritten.
#include "data/data_access.h"
#include "data/field_forms.h"
#include "data/form_generator.h"

#include "file_dialog.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/kernel_files.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* DEFINITION_TABLE = HIDDEN_DESCRIPTION_TABLE;
constexpr size_t NAME_SIZE = 256;
constexpr size_t FILE_NAME_SIZE = 128;

// Cuts the name at the first "." after its last "\" or ":".
void cut_extension(char* name)
{
    char* start = name;
    for (char* c = name; *c; ++c)
        if (*c == '\\' || *c == ':')
            start = c + 1;
    if (char* dot = std::strchr(start, '.'))
        *dot = '\0';
}

bool file_exists(const char* name)
{
    OFSTRUCT file{};
    return OpenFile(name, &file, OF_EXIST) != HFILE_ERROR;
}

// Asks before the form file or the script is overwritten: false when the
// user cancels.
bool may_overwrite(HWND window, const char* form_file, const char* script_file)
{
    if (!file_exists(form_file) && !file_exists(script_file))
        return true;
    char text[2 * FILE_NAME_SIZE + 80];
    std::snprintf(text, sizeof text, "%s and/or %s already exist. Continuing will overwrite these files.", form_file,
                  script_file);
    return MessageBox(window, text, "Quenloft", MB_OKCANCEL) != IDCANCEL;
}

// The names of the definition and of the output, cut and completed; false
// when they do not fit.
bool complete_names(const char* definition_name, const char* output_name, char (&definition)[FILE_NAME_SIZE],
                    char (&output)[FILE_NAME_SIZE])
{
    if (strnlen(definition_name, FILE_NAME_SIZE) > FILE_NAME_SIZE - 5 ||
        strnlen(output_name, FILE_NAME_SIZE) > FILE_NAME_SIZE - 5)
        return false;
    std::strcpy(definition, definition_name);
    cut_extension(definition);
    std::strcpy(output, output_name[0] ? output_name : definition);
    cut_extension(output);
    std::strcat(definition, ".ZFD");
    std::strcat(output, ".ZNL");
    AnsiUpper(output);
    return true;
}

// Loads and reads the definition and generates its form, under the
// hourglass.
int generate(HWND window, const FormGenSettings& settings, char* definition_name, char* form_name)
{
    char definition[FILE_NAME_SIZE];
    char output[FILE_NAME_SIZE];
    if (!complete_names(definition_name, form_name, definition, output))
        return 0;
    std::snprintf(definition_name, NAME_SIZE, "%s", definition);
    std::snprintf(form_name, NAME_SIZE, "%s", output);
    execute_system_action(window, 0, code_of(ActionCode::Load), 0, DEFINITION_TABLE, definition);
    if (definition_rows(window, DEFINITION_TABLE) <= 0)
        return 0;
    reset_field_definitions();
    int first_link_row = 0;
    if (!read_form_definition(window, DEFINITION_TABLE, &first_link_row) || field_definition_count() == 0)
        return 0;
    char script[FILE_NAME_SIZE];
    std::strcpy(script, output);
    script[std::strlen(script) - 1] = 'S';
    if (!may_overwrite(window, output, script))
        return 0;
    return generate_form(window, settings, output, DEFINITION_TABLE, first_link_row);
}

} // namespace

int generate_form_from_definition(HWND window, char* definition_name, char* form_name)
{
    FormGenSettings settings{};
    read_formgen_settings(&settings);
    int table = add_hidden_description_table(window);
    if (table < 0)
        return 0;
    if (!definition_name[0] && run_file_dialog(window, "Form Definition Files", OF_EXIST | OPEN_MUST_OPEN, "*.ZFD",
                                               definition_name) == 0) {
        remove_object_record(window, static_cast<WORD>(table));
        return 0;
    }
    HCURSOR cursor = show_wait_cursor();
    int result = generate(window, settings, definition_name, form_name);
    free_field_definitions();
    remove_object_record(window, static_cast<WORD>(table));
    restore_cursor(cursor);
    return result;
}
