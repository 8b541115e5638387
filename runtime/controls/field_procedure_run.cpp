// Field procedures at run time: the range check of a field's Control
// procedure when the user leaves it, the Evaluation procedures a form runs
// on request, and the one way both run a generated procedure.
#include "controls/controls.h"

#include "controls/field_procedures.h"
#include "controls/field_program.h"
#include "controls/input_box.h"

#include "script/script.h"
#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"

#include <cstdio>
#include <cstring>

namespace {

inline constexpr const char* RANGE_RESULT = "~~C_RET";
inline constexpr const char* RANGE_TYPE = "~~C_TYP";
inline constexpr const char* RANGE_TEST = "~~C_TST";
inline constexpr const char* RANGE_MINIMUM = "~~C_MIN";
inline constexpr const char* RANGE_MAXIMUM = "~~C_MAX";
inline constexpr int RANGE_TEST_MINIMUM = 0;
inline constexpr int RANGE_TEST_MAXIMUM = 1;
inline constexpr size_t RANGE_TEXT_LIMIT = 100;
inline constexpr const char* OUT_OF_RANGE_CAPTION = "Out of Range!";
inline constexpr WORD NO_EVENT = static_cast<WORD>(-1);

// The message of a failed range check, from what the procedure left in the
// range variables.
std::string range_message()
{
    double type = 0, test = 0;
    get_global_number(RANGE_TYPE, &type);
    get_global_number(RANGE_TEST, &test);
    char minimum[global_text_size * 2] = "", maximum[global_text_size * 2] = "";
    // Type 0 marks a text field, whose limits are read as strings; otherwise they are numbers.
    if (type != 0) {
        double low = 0, high = 0;
        get_global_number(RANGE_MINIMUM, &low);
        get_global_number(RANGE_MAXIMUM, &high);
        std::snprintf(minimum, sizeof minimum, "Min = %.2f", low);
        std::snprintf(maximum, sizeof maximum, "Max = %.2f", high);
    } else {
        char low[global_text_size] = "", high[global_text_size] = "";
        get_global_string(RANGE_MINIMUM, low);
        get_global_string(RANGE_MAXIMUM, high);
        low[RANGE_TEXT_LIMIT] = high[RANGE_TEXT_LIMIT] = '\0';
        std::snprintf(minimum, sizeof minimum, "Min = \"%s\"", low);
        std::snprintf(maximum, sizeof maximum, "Max = \"%s\"", high);
    }
    if (test == RANGE_TEST_MINIMUM)
        return minimum;
    if (test == RANGE_TEST_MAXIMUM)
        return maximum;
    // The generator leaves 3 here when both sides are given: "1;10" on a numeric field shows "Min
    // = 1.00" and "Max = 10.00" on two lines.
    return std::string(minimum) + "\r\n" + maximum;
}

// The object at the index, copied so that no lock is held while a script
// runs; false past the end.
bool object_copy(HWND form_window, int index, FormObject* object)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index < 0 || index >= form->object_count)
        return false;
    *object = form_objects(form.get())[index];
    return true;
}

std::string object_name_of(const FormObject& object)
{
    const char* name = heap_text(object.name);
    return name ? name : "";
}

} // namespace

// Does not look at the input-control flag of an Input Box, so a caller that cares must ask for it
// separately. A style block that is missing or too short counts as no procedure.
bool has_field_procedure(const FormObject& object, WORD kind)
{
    if (object.kind == static_cast<WORD>(ObjectKind::InputBox)) {
        LockedBlock<const InputBoxStyle> style(object.style);
        return style && style.size() >= sizeof(InputBoxStyle) && (style->input_type & INPUT_FIELD_PROCEDURE) &&
               style->procedure_kind == kind;
    }
    if (object.kind == static_cast<WORD>(ObjectKind::DataField)) {
        LockedBlock<const FieldValue> field(object.style);
        return field && field.size() >= sizeof(FieldValue) && field->procedure_word == kind;
    }
    return false;
}

bool selector_names_object(const char* selector, const FormObject& object)
{
    if (!selector || !*selector)
        return false;
    if (lstrcmpi(object_name_of(object).c_str(), selector) == 0)
        return true;
    char* end = nullptr;
    long id = std::strtol(selector, &end, 10);
    // The whole selector must be a number: "12" matches id 12, while "12a" leaves text at the end
    // and does not.
    return end != selector && *end == '\0' && id == object.id;
}

// Name and id are both tried on one object before the next, so an earlier object with id 7 wins
// over a later one named "7".
int field_object_index(HWND form_window, const char* selector)
{
    FormObject object;
    for (int i = 0; object_copy(form_window, i, &object); ++i) {
        if (selector_names_object(selector, object))
            return i;
    }
    return -1;
}

int run_field_procedure(HWND form_window, int index, const char* procedure_name)
{
    int mark = open_control_guard(procedure_name);
    // The procedure does not run without the guard; a range check then still finds its preset 1
    // and passes.
    if (mark < 0)
        return 0;
    // Debugging is off during the run and gets its former value back before the guard closes.
    WORD debugging = debug_mode;
    debug_mode = 0;
    int result = run_script_procedure(form_window, index, NO_EVENT, "", "", procedure_name, 0, nullptr, nullptr);
    debug_mode = debugging;
    close_control_guard(mark);
    return result;
}

int check_field_range(HWND form_window, HWND control, const char* name, WORD id)
{
    char procedure[FIELD_PROCEDURE_NAME_SIZE];
    // The name must be built just as the generator builds it: "Unit.Price" gives "C_Unit_Price".
    field_procedure_name("C_", name ? name : "", id, procedure);
    char id_text[8];
    std::snprintf(id_text, sizeof id_text, "%u", unsigned{id});
    int index = -1;
    FormObject object;
    for (int i = 0; object_copy(form_window, i, &object); ++i) {
        if (object.id == id) {
            index = i;
            break;
        }
    }
    // The generated procedure writes only 0, and only for a value out of range, so without this
    // preset one failed check would make later ones fail too. With "1;10" and a field of 12 the
    // maximum test fails, the variable becomes 0 and the message follows.
    set_global_number(RANGE_RESULT, 1);
    run_field_procedure(form_window, index, procedure);
    double result = 1;
    get_global_number(RANGE_RESULT, &result);
    if (result != 0)
        return 1;
    MessageBeep(0);
    std::string text = range_message();
    MessageBox(form_window, text.c_str(), OUT_OF_RANGE_CAPTION, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    SetFocus(control);
    return 0;
}

int validate_object_on_leave(HWND form_window, HGLOBAL, HWND control)
{
    WORD kind = 0;
    FormObject object;
    int index = find_object_by_control(form_window, control, &kind);
    if (index < 0 || !object_copy(form_window, index, &object))
        return 1;
    if (!has_field_procedure(object, FIELD_PROCEDURE_CONTROL))
        return 1;
    // A Data Field needs no such question: when switched off, its word has already failed the test
    // above.
    if (object.kind == static_cast<WORD>(ObjectKind::InputBox) && !is_input_control_on(control))
        return 1;
    return check_field_range(form_window, control, object_name_of(object).c_str(), object.id);
}

// Returns 1 once a procedure was called, whatever its result, and 0 when none was.
int run_evaluation_procedures(HWND form_window, LPCSTR selector)
{
    int ran = 0;
    FormObject object;
    for (int i = 0; object_copy(form_window, i, &object); ++i) {
        if (!has_field_procedure(object, FIELD_PROCEDURE_EVALUATION))
            continue;
        char procedure[FIELD_PROCEDURE_NAME_SIZE];
        field_procedure_name("E_", object_name_of(object), object.id, procedure);
        run_field_procedure(form_window, i, procedure);
        ran = 1;
        // Tested after the run, so evaluation fields before the selected one run too: of A, B and
        // C, selector "B" runs A and B. An empty or null selector runs them all.
        if (selector_names_object(selector, object))
            return ran;
    }
    return ran;
}

int evaluate_fields(HWND form_window, const char* selector)
{
    return run_evaluation_procedures(form_window, selector);
}
