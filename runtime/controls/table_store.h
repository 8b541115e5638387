// The content store of Table objects: the text of rows and cells (the
// object's data handle), its row index (the auxiliary handle, see
// table_row_index.h) and the table's style record (the style handle,
// TableStyle in object_styles.h with its column entries behind it).
//
// The text holds rows ended by CR or CR-LF and cells separated by TAB or
// the data separator. Rows and columns count from 1; row 0 stands for the
// column titles, which live in the style record.
//
// A content block that holds no NUL is damaged: readers find nothing in it,
// writers fail and leave it as it is.
#pragma once

#include "controls/controls.h"

#include "form_record.h"
#include "win/types.h"

// A new 722-byte style record with the creation values, stored in the
// object; false when memory runs out.
BOOL init_table_style(HGLOBAL record, int index);
