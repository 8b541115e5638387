// The skeleton of a native-handler module: CSTART.H with one handler
// prototype per selected file, and CSTART.C with the dispatcher
// DispatchProc that calls the handler of the form it is given.
#pragma once

#include <string>

// The main form file chosen in the ScriptGen dialog (empty when none): the
// value of MainZnlFile in CSTART.C.
extern std::string chosen_main_file;

// Writes `prefix` + "CSTART.H" and "CSTART.C" for the n files of the pack
// list (handler names: their base names), replacing earlier ones only when
// both are whole. A file that cannot be made shows message 2, a write that
// falls short message 3; the earlier files then stay as they were. The pack
// list is freed. Returns 0.
int generate_cstart(const char* prefix, int n);

// The two texts, as generate_cstart writes them.
std::string cstart_header_text(int n);
std::string cstart_source_text(int n);
