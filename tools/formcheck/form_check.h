// The form checker: holds forms against what a program's native handlers
// need of them (native_forms.h). Each finding is one line that names the
// form, the object and the rule broken.
#pragma once

#include "native_forms.h"

#include "win/types.h"

#include <string>
#include <vector>

// The names an entry stands for: its name, or each name its "%d" formats
// give; an entry by id has none.
std::vector<std::string> needed_object_names(const NeededObject& entry);

// The event-mask bits that admit an event to an object, 0 for a code that
// is no event the runtime raises.
WORD mask_bits_for_event(WORD event);

// The findings for one form record under its base name; `needed` is null
// for a form that no handler uses (then only its "CSCRIPT" objects are
// findings).
std::vector<std::string> check_form(HGLOBAL record, const char* base_name, const NeededForm* needed);

// Every form of the run file (a host path), read with the runtime's own
// run-file and form readers; a run file that cannot be read, and a form of
// the tables that the run file lacks, are findings too. Findings about the
// run file itself are its reasons alone; the caller names the file.
std::vector<std::string> check_run_file(const std::string& path, const NeededForms& forms);
