// The field procedures of a form, made before every save: the Control and
// Evaluation procedures of its Input Boxes and Data Fields as one script
// source, compiled into the module that the form file carries.
#include "controls/controls.h"

#include "controls/field_program.h"
#include "controls/input_box.h"

#include "forms/forms.h"
#include "script/script.h"

#include "win/dialogs.h"

#include <cstring>
#include <string>

namespace {

// Writes the procedure the object asks for, if any; false when it fails.
bool write_object_procedure(FormRecord* form, const FormObject& object, GeneratedText& text, ReferencedNames& names)
{
    const char* name = heap_text(object.name);
    FieldGeneration g{form, &object, name ? name : "", false, &text, &names};
    if (object.kind == static_cast<WORD>(ObjectKind::InputBox)) {
        LockedBlock<const InputBoxStyle> style(object.style);
        if (!style || style.size() < sizeof(InputBoxStyle) || !(style->input_type & INPUT_FIELD_PROCEDURE))
            return true;
        g.is_numeric = (style->input_type & (INPUT_NUMERIC | INPUT_FORMATTED_NUMBER)) != 0;
        std::string_view procedure(style->procedure_text, strnlen(style->procedure_text, sizeof style->procedure_text));
        if (style->procedure_kind == FIELD_PROCEDURE_CONTROL)
            return write_control_procedure(g, procedure);
        if (style->procedure_kind == FIELD_PROCEDURE_EVALUATION)
            return write_evaluation_procedure(g, procedure);
        return true;
    }
    if (object.kind == static_cast<WORD>(ObjectKind::DataField)) {
        LockedBlock<const FieldValue> field(object.style);
        if (!field || field.size() < sizeof(FieldValue) || field->procedure_word != FIELD_PROCEDURE_EVALUATION)
            return true;
        g.is_numeric = field->value_type == static_cast<WORD>(FieldValueType::Integer) ||
                       field->value_type == static_cast<WORD>(FieldValueType::Real);
        const char* expression = heap_text(field->procedure_text);
        return write_evaluation_procedure(g, expression ? expression : "");
    }
    return true;
}

// A box with the default caption and no icon; a program without a user to
// answer it (a build tool) has it reported its own way.
void show_field_options_lost()
{
    char text[81];
    load_message_text(0, message_field_options_lost, text, sizeof text);
    report_file_message(text, MB_OK | MB_TASKMODAL);
}

// The directory of the runtime's program file.
std::string program_directory()
{
    char path[module_path_length + 1];
    module_path(0, path);
    const char* slash = std::strrchr(path, '\\');
    return slash ? std::string(path, static_cast<size_t>(slash - path)) : std::string();
}

} // namespace

bool generate_form_control_source(HGLOBAL record, std::string* source)
{
    source->clear();
    LockedBlock<FormRecord> form(record);
    if (!form)
        return false;
    FormObject* objects = form_objects(form.get());
    for (WORD i = 0; i < form->object_count; ++i)
        objects[i].field_options &= static_cast<WORD>(~FIELD_OPTION_REFERENCED);
    GeneratedText text;
    ReferencedNames names;
    for (WORD i = 0; i < form->object_count; ++i)
        if (!write_object_procedure(form.get(), objects[i], text, names))
            return false;
    GeneratedText declarations;
    if (!names.is_empty() && !names.write_declarations(declarations))
        return false;
    source->append(declarations.text()).append(text.text());
    return true;
}

void build_form_control_program(HGLOBAL record)
{
    std::string source;
    bool is_generated = generate_form_control_source(record, &source);
    {
        LockedBlock<FormRecord> form(record);
        if (!form)
            return;
        if (form->procedures_handle)
            GlobalFree(form->procedures_handle);
        form->procedures_handle = 0;
    }
    if (!is_generated) {
        show_field_options_lost();
        return;
    }
    if (source.empty())
        return;
    // The record stays unlocked while CODEWELL runs: the program's windows
    // keep running meanwhile.
    HGLOBAL module = compile_field_procedures(source, program_directory().c_str());
    LockedBlock<FormRecord> form(record);
    if (!module || !form) {
        if (module)
            GlobalFree(module);
        show_field_options_lost();
        return;
    }
    form->procedures_handle = module;
}
