// The database catalog and the table lists built from it.
//
// The catalog request's rows go into "DBTABLES", a hidden table of the main
// menu, one row per table or view, the request's result columns as its
// columns. Which column holds the name, the type and the owner, and the
// first letters of the types of tables and of views, come from the
// profile's line 0 (or, for session kind 9, the session's own table
// catalog: owner 2, name 3, type 4, letters 'T' and 'V'). Every other
// builder form lists tables and views from those rows.
#pragma once

#include "win/types.h"

#include <cstdint>

inline constexpr char CATALOG_OBJECT[] = "DBTABLES";
// The second letter of a list of one kind only.
inline constexpr char ONE_KIND_ONLY = 0x40;

// Reads the catalog into "DBTABLES" of the main menu (the window its
// handler keeps): through session 1's own table catalog for kind 9,
// otherwise by the profile's catalog request, run with SQLREQUEST.
void load_catalog_profile();

// Fills the list with the names of the catalog's rows whose type begins
// with one of the two letters (case ignored): owner "." name where an owner
// column is set and the owner is not empty, else the name; one entry a
// line, at most 63,000 bytes of them (the last entry that fits ends it).
void build_table_list(HWND window, const char* list, char first_letter, char second_letter);

// The type letter (upper case) of the catalog's first row of that name
// (case ignored); a blank when there is none.
char catalog_type_letter(const char* name);

// Whether the catalog lists owners, so that a table list's entries read
// owner "." name.
bool catalog_lists_owners();

// The letters of the types of tables and of views; 0 while unset.
char catalog_table_letter();
char catalog_view_letter();

// 1 when SQL session 1 reports a data-source kind.
int session_is_open(HWND window);

// A text of entries one a line in a block that grows by 500 bytes and takes
// no entry past 63,000 bytes, which then becomes an object's whole value.
class EntryList {
public:
    EntryList() = default;
    ~EntryList();
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    // false, and nothing added, when the entry would pass the limit or
    // memory is short.
    bool add(const char* entry);
    // The entries become the object's whole value (none: the empty text).
    void assign_to(HWND window, const char* object) const;

private:
    HGLOBAL m_block = 0;
    DWORD m_length = 0;
};
