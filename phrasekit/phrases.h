// The phrases of one language: what the runtime's DDE client says to a
// spreadsheet and a word processor, whose command languages differ with the
// language of their installation. Each build links one table.
#pragma once

#include "win/types.h"

// Phrase kinds, the numbers GETDDESTRING takes.
#define FOR_EACH_DDE_PHRASE(X)                                                        \
    X(SpreadsheetItem, 1)   /* the default item: rows and columns 1 to 100 */         \
    X(DocumentItem, 2)      /* the default item: the whole document */                \
    X(DocumentOpen, 3)      /* the command opening a document; %s is its path */      \
    X(WorkbookOpenHead, 4)  /* the head of the command opening a workbook; the        \
                               caller adds the path and closes the command */

enum class DdePhrase : SHORT {
#define X(name, kind) name = kind,
    FOR_EACH_DDE_PHRASE(X)
#undef X
};

inline constexpr int dde_phrase_count = 4;

// The phrases by kind: phrase_table[kind - 1].
extern const char* const phrase_table[dde_phrase_count];
