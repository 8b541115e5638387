// Operations on whole objects of open forms, shared by the scripts' built-in
// functions and commands and the C API of native handlers: copying a value
// from one object to another, reading an object's value as one text,
// copying an object into a form window, deleting an object, creating one
// from a definition, listing a form's objects (OBJECTLIST) and printing one
// object. Objects are named as find_object_by_name accepts them: by name
// (case ignored) or by id. Failures return the failure value and report
// nothing.
#pragma once

#include "shell/shell.h"

#include "win/types.h"

#include <cstddef>

// The object definition record that scripts and native handlers pass to
// create an object.
//   OFFSET SIZE  FIELD
//      0     7   "OBJECT" with its NUL (case ignored; a record whose first
//                letter is not 'O' or 'o' is ignored)
//      9     2   record size; the record counts only when it is above 95
//     11    71   object name, used when no name is given
//     82     2   kind, used when no kind is given
//     86     8   left, top, width, height
//     94     2   hidden flag
#pragma pack(push, 1)
struct ObjectDefinition {
    char signature[7];
    BYTE reserved_7[2];
    WORD size;
    char name[71];
    WORD kind;
    BYTE reserved_84[2];
    int16_t left;
    int16_t top;
    int16_t width;
    int16_t height;
    WORD hidden;
};
#pragma pack(pop)
static_assert(sizeof(ObjectDefinition) == 96);
static_assert(offsetof(ObjectDefinition, kind) == 82 && offsetof(ObjectDefinition, left) == 86);

// A copy of the object's value that the caller owns, as a typed value (the
// data in the low word, a bitmap's palette in the high word) with its type
// in *type: the text of the control kinds and of the drawn objects (each
// data separator changed into the replacement character, 0: none), the
// picture of a Picture/Text Box or Button. 0 for Groups, Menu Items, Scroll
// Bars, locked groups and when there is nothing to copy.
DWORD get_object_copy_value(HWND form_window, int index, WORD* type, char replacement);

// Copies the source object's value into the target object: a text always,
// a bitmap or metafile picture only into a Picture/Text Box or a Button.
// 1 when the target received the value; 0 for a missing window or object or
// a value the target cannot take.
int copy_object_value(HWND source_window, NameOrId source, HWND target_window, NameOrId target);

// The object's value as one text with its NUL: the text of the control for
// the control kinds (fields joined by the data separator), the data text for
// the others; nothing for Groups, Menu Items, locked groups and pictures
// that are not text. get_object_text copies it into the buffer, which must
// hold get_object_text_length bytes, and returns the bytes copied (0 with an
// empty buffer when there is nothing); the length is the text's length plus
// one, 0 when there is none.
int get_object_text(HWND form_window, int index, char* buffer);
int get_object_text_length(HWND form_window, int index);

// Copies the object at the index of the source record into *target_record
// (which may move) under the name, with its rectangle moved to the top-left
// point: kind, event mask and the word after it, flags, field options,
// style, data (pictures with their palette and sub-kind) and action. Returns
// the new object's id, -1 or 0 on failure.
int copy_object_record(HGLOBAL source_record, HGLOBAL* target_record, int index, const char* name, POINT top_left);

// Copies the named object of the source window into the target window (0:
// the same window) under the name at the top-left point, and repaints it.
// Returns the new object's id, 0 or -1 when the copy failed.
int copy_object_to_window(HWND source_window, NameOrId object, HWND target_window, const char* name, POINT top_left);

// Deletes the named object (a Group with its members); 1 when it existed.
int delete_object_by_name(HWND form_window, NameOrId object);

// Creates an object in the record (which may move) from the name and kind,
// completed by the definition when one is given (name, kind, rectangle and
// hidden flag); without one the object lies at (0, 0) and is 12 dialog base
// widths wide and one dialog base height high. Returns the new id (its index
// to *index_out, which may be null), -1 or 0 on failure.
int create_object_from_definition(HGLOBAL* record, const char* name, WORD kind, const ObjectDefinition* definition,
                                  int* index_out);

// Creates the object in the form window's record and repaints it (a hidden
// one only at the window's origin). Returns the new id, 0 on failure.
int add_object_from_definition(HWND form_window, const char* name, WORD kind, const ObjectDefinition* definition);

// OBJECTLIST: the target object receives one line per object of the form
// (the window's own, or the form file named): name, TAB, the kind's display
// name, TAB, and for an object with an action its keyword, TAB, target, TAB
// and argument; CR-LF. 1 on success, 0 when the target object or the form
// cannot be found.
int list_form_objects(HWND form_window, NameOrId target, const char* form_name);

// Prints the object on the report engine's printer DC (its ordinal 11) in
// twips, its top-left corner at the DC's current position, and moves the
// position to the printed rectangle's right edge at its top. 1 when
// something was printed; 0 for Groups, Menu Items, Panels, locked groups,
// a missing object or no DC, and, with a "not available" report, when no
// report engine answers ordinal 11.
int print_form_object(HWND form_window, NameOrId object);

// The hook for names that were not found: does nothing and returns 1.
int report_missing_name(HWND form_window, const char* name, WORD code, LPARAM extra);
