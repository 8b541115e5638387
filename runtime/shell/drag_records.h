// Drag records: when a drag of an object ends over a form window, the window
// where it ended posts that form window a DragRecord (WM_DROP_RECORD); the
// receiver completes the record with the object and item under the drop
// point, keeps a copy for the scripts' and native handlers' drop queries,
// and runs the action of that object with the drag-received event.
//
// Invariants: the posted block belongs to the receiver, which frees it; the
// kept copy is one block per program, allocated on the first drop and
// replaced by each later one.
#pragma once

#include "win/types.h"
#include "win/user.h"

#include <cstddef>

inline constexpr size_t DRAG_NAME_SIZE = 100;
inline constexpr WORD DRAG_RECORD_EVENT = 32;

// One drag record: a movable, shareable, zero-filled block.
//   OFFSET SIZE  FIELD
//      0     2   record size (476)
//      2     2   event code (32)
//      4     2   source form window
//      6   100   source object name, NUL-terminated
//    106     2   current row, line or item of the source object (1-based)
//    108     2   current column of the source object (1-based)
//    110     2   target form window
//    112   100   target object name (filled in by the receiver)
//    212     4   drop point x, y in the target's client coordinates
//    216     2   row or item under the drop point (filled in by the receiver)
//    218     2   column under the drop point (filled in by the receiver)
//    220   256   zero
#pragma pack(push, 1)
struct DragRecord {
    WORD size;
    WORD event;
    HWND source_window;
    char source_name[DRAG_NAME_SIZE];
    WORD source_row;
    WORD source_column;
    HWND target_window;
    char target_name[DRAG_NAME_SIZE];
    int16_t drop_x;
    int16_t drop_y;
    WORD drop_row;
    WORD drop_column;
    BYTE reserved[256];
};
#pragma pack(pop)
static_assert(sizeof(DragRecord) == 476);
static_assert(offsetof(DragRecord, source_row) == 106 && offsetof(DragRecord, target_name) == 112);
static_assert(offsetof(DragRecord, drop_x) == 212 && offsetof(DragRecord, reserved) == 220);

// 1 when the window exists, its class is one that shows forms ("ZnsTst",
// "ZneTst" or "ZnsForm", case ignored) and its word 0 holds a record.
int is_form_window(HWND window);

// Sets the class cursor of the window's class to the program's cursor
// resource `cursor_id`; a program without that resource keeps its cursor.
void set_window_class_cursor(HWND window, WORD cursor_id);

// Builds the record of a drag of `source_name` out of `source_window` that
// ended at a screen point over `target_window`, and posts it to the target
// (WM_DROP_RECORD, wParam the source window, lParam the record). Nothing is
// posted when the block cannot be allocated.
void begin_object_drag(HWND source_window, LPCSTR source_name, HWND target_window, POINT screen_point);

// WM_DROP_RECORD of the target form window: completes, keeps and frees the
// posted record and runs the action of the object under the drop point (the
// form's "Main" object over an empty area) with event 512. Returns 1; 0 for
// a null handle, which frees the kept copy instead, and for a block that
// holds no drag record to a form window (it is freed all the same).
int drop_dragged_object(HGLOBAL record);

// Copies the last record received into the buffer (476 bytes); 0 when
// nothing was received yet, else 1. The first argument is not used.
int get_last_drop_record(HWND unused, DragRecord* buffer);

// The item under a point of the form window's client area inside the
// control of the object at the index: a Table's or an Extended Table's cell,
// a List Box's or an option list's visible item (column 1), row 1 and
// column 1 for every other kind. Both outputs stay as they are for an
// object without a control and when no item is hit.
void item_at_drop_point(HWND form_window, int index, POINT point, WORD* row, WORD* column);
