// What the native handlers of a program need of the forms of its default
// run file: per form, every object a handler uses, with the kind it must
// have, the events the handler acts on and the flags it relies on. The
// handlers take their object names from these tables, and the form checker
// (tools/formcheck) holds every form of the packed run file against them,
// so code and forms read one list.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <initializer_list>

// The kinds of object a handler can rely on.
enum class NeededKind : BYTE {
    Any,           // only that it exists (a popup anchor, a drag target)
    TextValue,     // a value read or set as a text: Edit Box, Input Box,
                   // Picture/Text Box, Data Field, Combo Box, Custom Control
    List,          // items: List Box, option list, Combo Box
    Table,         // rows and columns: Table, Extended Table
    Edit,          // an Edit Box or Input Box
    MultiLineEdit, // an Edit Box with ES_MULTILINE
    PushButton,    // a Button of a push style
    CheckBox,      // a Button of a check-box style
    RadioButton,   // a Button of a radio style
    MenuItem,      // a Menu Item
    Main,          // the form's Menu Item "Main", which carries the form's events
};

// What else the handler relies on of an object.
enum NeededFlag : WORD {
    NEED_HIDDEN = 0x0001,       // a hidden working object (object flag 0x01)
    NEED_DRAG_SOURCE = 0x0002,  // dragged out of (object flag 0x04)
    NEED_ACTS_ON_DROP = 0x0004, // the handler takes the drop on this form (event 32)
    NEED_CSCRIPT = 0x0008,      // its action is "CSCRIPT", the native handler
    NEED_POSITIONS = 0x0010,    // item numbers are used as positions: not sorted
    NEED_PASSWORD = 0x0020,     // the text is a password (ES_PASSWORD)
};

// At most this many events per object.
inline constexpr size_t NEEDED_EVENTS = 8;

// One object, or one family of objects: a name with one "%d" runs over
// first..last, a name with two over first..last and then second_first..
// second_last ("link%d%d" with 1..4 and 1..4 names link11 to link44). An
// entry with a name is found by its name (case ignored), else by its id;
// a single name given with an id must have that id too.
struct NeededObject {
    const char* name; // nullptr: by id
    WORD id;
    NeededKind kind;
    WORD events[NEEDED_EVENTS]; // the event codes acted on, 0 ends the list
    WORD flags;                 // NeededFlag
    BYTE first, last;           // the range of the first "%d"
    BYTE second_first, second_last;
};

// An entry of a table: the events are listed in order, at most
// NEEDED_EVENTS of them.
constexpr NeededObject needed_object(const char* name, WORD id, NeededKind kind, std::initializer_list<WORD> events,
                                     WORD flags, BYTE first = 0, BYTE last = 0, BYTE second_first = 0,
                                     BYTE second_last = 0)
{
    NeededObject object{name, id, kind, {}, flags, first, last, second_first, second_last};
    size_t i = 0;
    for (WORD event : events)
        if (i < NEEDED_EVENTS)
            object.events[i++] = event;
    return object;
}

// What a handler relies on of the form as a whole.
enum NeededFormFlag : WORD {
    NEED_FORM_MODAL = 0x0001, // opened with MODALPOPUP: no child window
};

// One form, by its base name (the form file's name without extension, as
// the native-handler hook passes it; case ignored).
struct NeededForm {
    const char* base_name;
    const NeededObject* objects;
    size_t object_count;
    WORD flags; // NeededFormFlag
};

// A program's forms.
struct NeededForms {
    const NeededForm* forms;
    size_t count;
};
