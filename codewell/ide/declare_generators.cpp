// The generators of single declarations: a DLL or compiled-module
// procedure, a record variable, a constant and an array; and the menu
// command that runs any of the six.
#include "declaration_dialogs.h"

#include "compiler_strings.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_state.h"
#include "generator_fields.h"

#include <cstring>

namespace {

// Builds the text of a library procedure, record variable, constant or array declaration from the
// fields of a modal dialog and inserts it into the source. run_declaration_generator finds the
// dialog for a menu command and runs it; each dialog procedure sets up its fields at WM_INITDIALOG
// and sends the name field, Generate and Cancel through on_named_command. A generate function
// reads and checks the fields, then ends through end_with, or returns early with the dialog still
// open so that the user can correct the entry. Only the constant's type outlives a dialog, in
// g_editor.
constexpr int procedure_limit = 127;
constexpr int library_limit = 127;
constexpr int alias_limit = 64;
constexpr int constant_value_size = 255;
constexpr int max_dimensions = 3;

// The successful way out of every generate function here: the string resource is the pattern, and
// the arguments fill it in the order given.
void end_with(HWND dialog, CompilerString id, std::initializer_list<MessageArgument> arguments)
{
    char text[generated_text_size];
    format_editor_text(text, sizeof text, id, arguments);
    insert_and_end(dialog, text);
}

void init_named(HWND dialog)
{
    // Generate starts disabled because the name is still empty; most generate functions read the
    // name without testing it for emptiness.
    enable_control(dialog, IDC_GEN_GENERATE, false);
    limit_field(dialog, IDC_GEN_NAME, generator_name_limit);
}

// The library declaration.

bool is_module_declaration(HWND dialog) { return GetWindowLong(dialog, DWL_USER) == IDM_DECLARE_ZNX_DLL; }

void init_library(HWND dialog, LPARAM command)
{
    // Both library commands share this dialog, so the command is kept in the window itself, where
    // is_module_declaration finds it when Generate is pressed. It has to be stored before then.
    SetWindowLong(dialog, DWL_USER, static_cast<LONG>(command));
    enable_control(dialog, IDC_GEN_GENERATE, false);
    limit_field(dialog, IDC_GEN_NAME, procedure_limit);
    limit_field(dialog, IDC_DLL_LIBRARY, library_limit);
    limit_field(dialog, IDC_DLL_ALIAS, alias_limit);
    CheckRadioButton(dialog, IDC_DLL_SUB, IDC_DLL_FUNCTION, IDC_DLL_FUNCTION);
    // What follows turns the DLL form into the compiled-module form: other caption and label, and
    // no alias, which generate_library does not read in that case.
    if (command != IDM_DECLARE_ZNX_DLL)
        return;
    char text[256];
    load_string_resource(text, CompilerString::DeclareZnxDllCaption);
    SetWindowText(dialog, text);
    load_string_resource(text, CompilerString::ZnxDllFileLabel);
    SetDlgItemText(dialog, IDC_DLL_LIBRARY_LABEL, text);
    enable_control(dialog, IDC_DLL_ALIAS_LABEL, false);
    enable_control(dialog, IDC_DLL_ALIAS, false);
}

// The library name's extension is its text from the first "."; none
// gets the default one.
bool fit_library_extension(char* library, bool is_module)
{
    // The first period decides, so "MY.TOOLS.DLL" is compared as ".TOOLS.DLL" and refused, while
    // "tools.dll" passes because case is ignored.
    const char* dot = std::strchr(library, '.');
    // Appends four characters in place, "TOOLS" becoming "TOOLS.DLL", so the caller's buffer must
    // have four bytes to spare.
    if (!dot) {
        std::strcat(library, is_module ? ".ZNX" : ".DLL");
        return true;
    }
    if (is_module)
        return lstrcmpi(dot, ".ZNX") == 0;
    return lstrcmpi(dot, ".DLL") == 0 || lstrcmpi(dot, ".EXE") == 0;
}

void generate_library(HWND dialog)
{
    char procedure[procedure_limit];
    GetDlgItemText(dialog, IDC_GEN_NAME, procedure, sizeof procedure);
    bool is_function = IsDlgButtonChecked(dialog, IDC_DLL_FUNCTION) != 0;
    // Room for the extension the name may get.
    char library[library_limit + 4];
    // The limit passed is library_limit, not the size of the buffer, which keeps the four extra
    // bytes free for fit_library_extension.
    if (!read_required_field(dialog, IDC_DLL_LIBRARY, library, library_limit))
        return;
    bool is_module = is_module_declaration(dialog);
    if (!fit_library_extension(library, is_module)) {
        beep_at_field(dialog, IDC_DLL_LIBRARY);
        return;
    }
    // The module form must finish here: its alias field is disabled, and requiring a text from it
    // would block the declaration.
    if (is_module) {
        end_with(dialog, is_function ? CompilerString::ExternDeclareFunction : CompilerString::ExternDeclareSub,
                 {text_argument(procedure), text_argument(library)});
        return;
    }
    char alias[alias_limit];
    if (!read_required_field(dialog, IDC_DLL_ALIAS, alias, sizeof alias))
        return;
    end_with(dialog, is_function ? CompilerString::DeclareFunctionLib : CompilerString::DeclareSubLib,
             {text_argument(procedure), text_argument(library), text_argument(alias)});
}

// The record variable.

void init_record_variable(HWND dialog)
{
    init_named(dialog);
    limit_field(dialog, IDC_DIMREC_TYPE, generator_name_limit);
}

void generate_record_variable(HWND dialog)
{
    char name[generator_name_limit];
    char type[generator_name_limit];
    GetDlgItemText(dialog, IDC_GEN_NAME, name, sizeof name);
    if (read_required_field(dialog, IDC_DIMREC_TYPE, type, sizeof type))
        end_with(dialog, CompilerString::DimStatement, {text_argument(name), text_argument(type)});
}

// The constant.

void init_constant(HWND dialog)
{
    init_named(dialog);
    // Starts with the type last selected, and the value limit has to match that type from the
    // outset.
    fill_type_combo(dialog, IDC_GEN_TYPE, constant_type_count, g_editor.constant_type);
    set_constant_value_limit(dialog, g_editor.constant_type);
}

void change_constant_type(HWND dialog)
{
    // Remembered at once, so the next constant dialog starts with this type even if this one is
    // cancelled.
    g_editor.constant_type = selected_combo_index(dialog, IDC_GEN_TYPE);
    set_constant_value_limit(dialog, g_editor.constant_type);
    // The old value may not suit the new type or its limit: a REAL may have 64 characters, an
    // INTEGER only 6.
    SetDlgItemText(dialog, IDC_CONST_VALUE, "");
    SetFocus(GetDlgItem(dialog, IDC_CONST_VALUE));
}

// A name that does not fit the type is corrected in the field and nothing is inserted yet. With
// REAL, "RATE" becomes "RATE#" with a beep; pressing Generate again finds the name fitting and
// goes on.
void generate_constant(HWND dialog)
{
    int type = selected_combo_index(dialog, IDC_GEN_TYPE);
    // One more than the field gives, for a suffix.
    char name[generator_name_limit + 1];
    GetDlgItemText(dialog, IDC_GEN_NAME, name, generator_name_limit);
    if (!apply_constant_suffix(dialog, type, name)) {
        SetDlgItemText(dialog, IDC_GEN_NAME, name);
        beep_at_field(dialog, IDC_GEN_NAME);
        return;
    }
    char value[constant_value_size];
    GetDlgItemText(dialog, IDC_CONST_VALUE, value, sizeof value);
    // An empty text is a valid STRING constant; the other types need a value.
    if (!value[0] && type != type_string) {
        beep_at_field(dialog, IDC_CONST_VALUE);
        return;
    }
    end_with(dialog, type == type_string ? CompilerString::ConstStringStatement : CompilerString::ConstStatement,
             {text_argument(name), text_argument(value)});
}

// The array.

int lower_bound_field(int dimension) { return IDC_ARRAY_FIRST_BOUND + 2 * (dimension - 1); }
// The bound fields' ids must stay consecutive, lower before upper: dimension 3 has
// IDC_ARRAY_FIRST_BOUND + 4 and + 5.
int upper_bound_field(int dimension) { return lower_bound_field(dimension) + 1; }

void init_array(HWND dialog)
{
    init_named(dialog);
    fill_type_combo(dialog, IDC_GEN_TYPE, generator_type_count, type_long);
    // The length belongs to a type detail that the initial LONG does not need; a later type change
    // goes to show_type_detail_field.
    enable_control(dialog, IDC_GEN_LENGTH_LABEL, false);
    enable_control(dialog, IDC_GEN_LENGTH, false);
    // The order matters: dimension_count takes the selected index plus one as the count.
    for (const char* count : {"1", "2", "3"})
        SendDlgItemMessage(dialog, IDC_ARRAY_DIMENSIONS, CB_ADDSTRING, 0, pointer_to_lparam(const_cast<char*>(count)));
    SendDlgItemMessage(dialog, IDC_ARRAY_DIMENSIONS, CB_SETCURSEL, 0, 0);
    for (int d = 1; d <= max_dimensions; ++d) {
        limit_field(dialog, lower_bound_field(d), generator_name_limit);
        limit_field(dialog, upper_bound_field(d), generator_name_limit);
        SetDlgItemText(dialog, lower_bound_field(d), "1");
    }
    enable_dimension_fields(dialog, 1);
}

int dimension_count(HWND dialog) { return selected_combo_index(dialog, IDC_ARRAY_DIMENSIONS) + 1; }

// Each dimension adds its own opening "(" or ",", and the ")" comes last. For the name "A" with
// upper bounds 10 and 5 and lower bounds of 1, the pieces "(10", ",5" and ")" make "A(10,5)". An
// empty bound stops before anything is inserted.
void generate_array(HWND dialog)
{
    char name[generator_name_limit];
    GetDlgItemText(dialog, IDC_GEN_NAME, name, sizeof name);
    char dimensions[array_dimensions_size] = "";
    for (int d = 1; d <= dimension_count(dialog); ++d)
        if (!format_array_dimension(dialog, dimensions, d))
            return;
    std::strcat(dimensions, ")");
    char type[generated_text_size];
    if (!read_type_text(dialog, selected_combo_index(dialog, IDC_GEN_TYPE), type, sizeof type))
        return;
    char declared[generated_text_size];
    std::strcpy(declared, name);
    std::strcat(declared, dimensions);
    end_with(dialog, CompilerString::DimStatement, {text_argument(declared), text_argument(type)});
}

// The dialog's own commands: the name field, Generate and Cancel.
bool on_named_command(HWND dialog, UINT id, WORD code, void (*generate)(HWND))
{
    // The result tells the dialog procedure whether the command was handled; name field
    // notifications other than EN_CHANGE count as handled but do nothing.
    switch (id) {
    case IDC_GEN_NAME:
        if (code == EN_CHANGE)
            follow_name_field(dialog, IDC_GEN_NAME);
        return true;
    case IDC_GEN_GENERATE: generate(dialog); return true;
    case IDCANCEL: EndDialog(dialog, 0); return true;
    }
    return false;
}

// Ties a menu command to its dialog template and procedure.
struct Generator {
    UINT command;
    const char* template_name;
    DLGPROC procedure;
};

// "DLLGEN" serves two commands, which its procedure tells apart by the command passed as the
// dialog parameter.
constexpr Generator s_generators[] = {
    {IDM_METHOD, "METHODGEN", METHODGENDLG},
    {IDM_DECLARE_DLL, "DLLGEN", DLLGENDLG},
    {IDM_DECLARE_ZNX_DLL, "DLLGEN", DLLGENDLG},
    {IDM_RECORD_TYPE, "RECORDGEN", RECORDGENDLG},
    {IDM_DECLARE_RECORD, "DIMRECGEN", DIMRECGENDLG},
    {IDM_DECLARE_ARRAY, "ARRAYGEN", ARRAYGENDLG},
    {IDM_DECLARE_CONST, "CONSTGEN", CONSTGENDLG},
};

} // namespace

bool run_declaration_generator(HWND frame, UINT id)
{
    for (const Generator& g : s_generators) {
        if (g.command != id)
            continue;
        // Done before the dialog opens, so that the generated text does not replace what the user
        // had selected.
        collapse_selection_to_end();
        DialogBoxParam(g_editor.instance, g.template_name, frame, g.procedure, static_cast<LPARAM>(id));
        SetFocus(g_editor.source);
        // True means that the command was one of these, whether text was inserted or the dialog
        // cancelled.
        return true;
    }
    return false;
}

void set_constant_value_limit(HWND dialog, int type)
{
    // Indexed by type in the order LONG, INTEGER, REAL, STRING; an index out of range takes the
    // LONG limit.
    constexpr int limits[constant_type_count] = {11, 6, 64, 255};
    limit_field(dialog, IDC_CONST_VALUE, limits[type >= 0 && type < constant_type_count ? type : type_long]);
}

BOOL apply_constant_suffix(HWND, int type, char* name)
{
    size_t length = std::strlen(name);
    if (length == 0)
        return FALSE;
    char& last = name[length - 1];
    bool is_suffix = last == '$' || last == '%' || last == '#';
    // LONG carries no suffix: "COUNT%" is cut to "COUNT" and reported as changed, while "COUNT"
    // fits as it is.
    if (type == type_long) {
        if (is_suffix)
            last = 0;
        return !is_suffix;
    }
    constexpr char suffixes[constant_type_count] = {0, '%', '#', '$'};
    char suffix = suffixes[type >= 0 && type < constant_type_count ? type : type_long];
    if (last == suffix)
        return TRUE;
    // A wrong suffix is overwritten, "X%" becoming "X#" for REAL; otherwise the suffix is
    // appended, which needs the extra byte in the caller's buffer.
    if (is_suffix) {
        last = suffix;
    } else {
        name[length] = suffix;
        name[length + 1] = 0;
    }
    return FALSE;
}

BOOL format_array_dimension(HWND dialog, char* output, int dimension)
{
    char lower[generator_name_limit];
    char upper[generator_name_limit];
    // Both bounds are read before the output is touched, so a failure leaves it as it was.
    if (!read_required_field(dialog, lower_bound_field(dimension), lower, sizeof lower) ||
        !read_required_field(dialog, upper_bound_field(dimension), upper, sizeof upper))
        return FALSE;
    std::strcat(output, dimension == 1 ? "(" : ",");
    // Compares the text, not the number: "1" to "10" adds just "10", while "0" to "9" or "01" to
    // "10" is written with both bounds.
    if (lstrcmpi(lower, "1") == 0) {
        std::strcat(output, upper);
        return TRUE;
    }
    char bounds[generated_text_size];
    format_editor_text(bounds, sizeof bounds, CompilerString::BoundsText, {text_argument(lower), text_argument(upper)});
    std::strcat(output, bounds);
    return TRUE;
}

void enable_dimension_fields(HWND dialog, int count)
{
    // Dimension 1 is left alone, as it is always in use. A count of 2 enables the second pair and
    // disables the third, which generate_array then does not read.
    for (int d = 2; d <= max_dimensions; ++d) {
        enable_control(dialog, lower_bound_field(d), d <= count);
        enable_control(dialog, upper_bound_field(d), d <= count);
    }
}

BOOL CALLBACK DLLGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_library(dialog, lparam); return TRUE;
    // The control's id is the whole wParam and the notification code the high word of lParam, as
    // in 16-bit Windows.
    case WM_COMMAND: return on_named_command(dialog, wparam, HIWORD(lparam), generate_library);
    }
    return FALSE;
}

BOOL CALLBACK DIMRECGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_record_variable(dialog); return TRUE;
    case WM_COMMAND: return on_named_command(dialog, wparam, HIWORD(lparam), generate_record_variable);
    }
    return FALSE;
}

BOOL CALLBACK CONSTGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_constant(dialog); return TRUE;
    case WM_COMMAND:
        // The type list is handled before the shared commands, which do not know it.
        if (wparam == IDC_GEN_TYPE) {
            if (HIWORD(lparam) == CBN_SELCHANGE)
                change_constant_type(dialog);
            return TRUE;
        }
        return on_named_command(dialog, wparam, HIWORD(lparam), generate_constant);
    }
    return FALSE;
}

BOOL CALLBACK ARRAYGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_array(dialog); return TRUE;
    case WM_COMMAND:
        if (wparam == IDC_GEN_TYPE) {
            if (HIWORD(lparam) == CBN_SELCHANGE)
                show_type_detail_field(dialog, selected_combo_index(dialog, IDC_GEN_TYPE), IDC_ARRAY_DIMENSIONS);
            return TRUE;
        }
        if (wparam == IDC_ARRAY_DIMENSIONS) {
            if (HIWORD(lparam) == CBN_SELCHANGE) {
                // The bounds are enabled first, then the focus returns to the first dimension so
                // that they can be filled in order.
                enable_dimension_fields(dialog, dimension_count(dialog));
                SetFocus(GetDlgItem(dialog, lower_bound_field(1)));
            }
            return TRUE;
        }
        return on_named_command(dialog, wparam, HIWORD(lparam), generate_array);
    }
    return FALSE;
}
