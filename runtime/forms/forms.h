// The form layer: the one header through which the rest of the runtime, the
// programs and the tools reach form records, form and run files, heaps,
// typed values and the other pieces that every part of the runtime builds
// on. The layer depends on the platform only; what it asks of the form
// windows above it is declared here too, and the shell implements it.
//
// Inside runtime/forms the files include the headers below directly, and
// also the layer's own helpers (the upgrade of old form files, the safe
// replacement of a file), which are not part of this face.
#pragma once

// Memory: movable blocks locked for a scope, the runtime's two heaps of
// small far blocks, and blocks and texts larger than 64 KB.
#include "forms/locked_block.h"
#include "forms/heaps.h"
#include "forms/huge_blocks.h"

// Form records: creating and freeing them, adding, finding, ordering and
// deleting objects; copying and changing one object entry; the heap texts of
// Data Field records; the row index of a Table's content.
#include "forms/form_model.h"
#include "forms/object_value_access.h"
#include "forms/field_value_texts.h"
#include "forms/table_row_index.h"

// Values: text blocks, typed values (text, bitmap, metafile picture) and the
// picture formats they are read from and written as.
#include "forms/text_blocks.h"
#include "forms/typed_values.h"
#include "forms/picture_files.h"

// Files: the form-file reader and writer, the loaded run file and its
// members, and the message box that tells the user a file could not be read.
#include "forms/form_file.h"
#include "forms/run_file_reader.h"
#include "forms/file_errors.h"

// Units: the screen's resolution and the conversions between pixels and the
// twips of form files.
#include "forms/screen_resolution.h"
#include "forms/twips.h"

// The hourglass shown while files load and long operations run.
#include "forms/wait_cursor.h"

// What the form model asks of the form windows above it (implemented by the
// shell).
#include "forms/form_window_services.h"
