// The French phrases.
#include "phrases.h"

// Keeps the kind order with French commands: WorkbookOpenHead, kind 4, is index 3.
const char* const phrase_table[dde_phrase_count] = {
    "L1C1:L100C100",
    "\\Doc",
    "[FichierOuvrir \"%s\"]",
    "[OUVRIR(\"%s\"",
};
