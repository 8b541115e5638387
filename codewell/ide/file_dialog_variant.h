// CODEWELL's open-file dialog: the shared dialog in CODEWELL's variant, its
// button texts from CODEWELL's one string table.
#pragma once

#include "win/types.h"

// Makes the dialog CODEWELL's, its template "DLGOPENBOX" in `instance`.
void choose_codewell_file_dialog(HINSTANCE instance);
