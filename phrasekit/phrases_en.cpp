// The English phrases.
#include "phrases.h"

// Fills phrase_table in kind order: DocumentOpen, kind 3, is index 2.
const char* const phrase_table[dde_phrase_count] = {
    "r1c1:r100c100",
    "\\Doc",
    "[FileOpen \"%s\"]",
    "[OPEN(\"%s\"",
};
