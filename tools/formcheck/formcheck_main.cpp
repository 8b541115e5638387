// formcheck: holds the forms of a program's packed run file against what
// the program's native handlers need of them.
//
//   formcheck querypad|formlink RUNFILE.ZNR
//
// Prints one line per finding on standard error and ends with 1 when there
// is any; 0 when every form fits.
#include "form_check.h"
#include "formlink_forms.h"
#include "querypad_forms.h"

#include "forms/forms.h"

#include <cstring>
#include <iostream>

namespace {

void write_file_error(const std::string& message) { std::cerr << message << "\n"; }

} // namespace

int main(int argc, char** argv)
{
    const NeededForms* forms = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "querypad") == 0)
        forms = &querypad_needed_forms();
    else if (argc == 3 && std::strcmp(argv[1], "formlink") == 0)
        forms = &formlink_needed_forms();
    if (!forms) {
        std::cerr << "usage: formcheck querypad|formlink RUNFILE.ZNR\n";
        return 2;
    }
    set_file_error_reporter(write_file_error);
    create_runtime_heaps();
    if (!read_screen_resolution()) {
        std::cerr << "formcheck: the screen's resolution is not known\n";
        return 1;
    }
    std::vector<std::string> findings = check_run_file(argv[2], *forms);
    destroy_runtime_heaps();
    for (const std::string& finding : findings)
        std::cerr << argv[2] << ": " << finding << "\n";
    return findings.empty() ? 0 : 1;
}
