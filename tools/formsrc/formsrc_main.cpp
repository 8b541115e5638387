// formsrc: compiles a form source into a form file, or prints a form file
// as a source.
//
//   formsrc compile SOURCE FORM.ZNL
//   formsrc print FORM.ZNL [SOURCE]
//
// Names are host paths; the form file is written and read through the
// runtime's form-file functions, with the coordinates converted at the
// screen's resolution.
#include "form_source.h"
#include "host_files.h"

#include "forms/forms.h"

#include <cstdio>
#include <iostream>

namespace {

bool s_has_reported = false;

int compile(const std::string& source_path, const std::string& form_path)
{
    std::string source, error;
    if (!read_host_file(source_path, &source, &error)) {
        std::cerr << source_path << ": " << error << "\n";
        return 1;
    }
    FormSourceResult result = compile_form_source(source);
    if (!result.record) {
        std::cerr << source_path << ": " << result.error << "\n";
        return 1;
    }
    std::string name;
    char buffer[128] = {};
    if (!dos_name_of_host_path(form_path, &name, &error, sizeof buffer)) {
        std::cerr << form_path << ": " << error << "\n";
        free_form_record(result.record);
        return 1;
    }
    name.copy(buffer, name.size());
    s_has_reported = false;
    int saved = save_form_file(result.record, buffer);
    free_form_record(result.record);
    if (!saved) {
        std::cerr << form_path << ": the form file cannot be written\n";
        return 1;
    }
    // The save goes on when the field procedures cannot be compiled; the
    // build must not.
    if (s_has_reported) {
        std::cerr << form_path << ": written without its field procedures\n";
        return 1;
    }
    return 0;
}

int print(const std::string& form_path, const char* source_path)
{
    // What keeps the file from being read at all is told as such; the
    // form reader would only find no form in it.
    std::string name, error, bytes;
    if (!dos_name_of_host_path(form_path, &name, &error) || !read_host_file(form_path, &bytes, &error)) {
        std::cerr << form_path << ": " << error << "\n";
        return 1;
    }
    HGLOBAL record = load_form_file(name.c_str());
    if (!record) {
        std::cerr << form_path << ": not a form file that can be read\n";
        return 1;
    }
    std::string source = print_form_source(record);
    free_form_record(record);
    if (!source_path) {
        std::cout << source << std::flush;
        if (!std::cout) {
            std::cerr << form_path << ": its source cannot be written to standard output\n";
            return 1;
        }
        return 0;
    }
    if (!write_host_file(source_path, source, &error)) {
        std::cerr << source_path << ": " << error << "\n";
        return 1;
    }
    return 0;
}

// A tool run by the build has no one to answer a message box: the reasons
// the runtime's file functions give go to standard error.
void write_file_error(const std::string& message)
{
    s_has_reported = true;
    std::cerr << message << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string command = argc > 1 ? argv[1] : "";
    bool is_compile = command == "compile" && argc == 4;
    bool is_print = command == "print" && (argc == 3 || argc == 4);
    if (!is_compile && !is_print) {
        std::cerr << "usage: formsrc compile SOURCE FORM.ZNL\n       formsrc print FORM.ZNL [SOURCE]\n";
        return 2;
    }
    set_file_error_reporter(write_file_error);
    create_runtime_heaps();
    if (!read_screen_resolution()) {
        std::cerr << "formsrc: the screen's resolution is not known\n";
        return 1;
    }
    int result = is_compile ? compile(argv[2], argv[3]) : print(argv[2], argc == 4 ? argv[3] : nullptr);
    destroy_runtime_heaps();
    return result;
}
