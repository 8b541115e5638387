// What the table slots and the table-choosing forms read of the database
// catalog through SQL session 1.
#pragma once

#include "win/types.h"

#include <cstdint>

// Before a catalog read: the session's own catalog functions get
// WM_USER+14 (kind 9), other data sources run the profile's line 3.
void prepare_catalog_read(HWND window);
// The column catalog of the table into the list: one row per column, the
// column name in field 4, the SQL type code in 5, precision 7, length 8.
void load_table_columns(HWND window, const char* list, const char* table);
// "dbname" shows session 1's database name and "tablelist" the catalog's
// tables (mode 1), views (2) or both (3); another mode fills nothing.
void fill_table_choice_list(HWND window, int16_t mode);
