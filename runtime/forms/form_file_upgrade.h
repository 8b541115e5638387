// The steps that bring the records of older form files (versions 0 to 6) to
// the current layout. Each step is keyed by the version of the file read.
#pragma once

#include "form_record.h"

#include <string>
#include <vector>

// An object entry of versions 0 to 5.
//   OFFSET SIZE  FIELD
//      0    16   name, NUL-terminated unless it fills the field
//     16     6   id, kind, sub-kind
//     22     2   (unused)
//     24     1   accelerator letter
//     25     1   (unused)
//     26     2   event mask
//     28     8   rectangle
//     36     3   (unused)
//     39     1   flags
//     40     8   (unused)
//     48    24   style, data and action blocks
#pragma pack(push, 1)
struct OldFormObject {
    char name[16];
    WORD id;
    WORD kind;
    WORD sub_kind;
    BYTE unused_22[2];
    BYTE accel_letter;
    BYTE unused_25;
    WORD event_mask;
    RECT rect;
    BYTE unused_36[3];
    BYTE flags;
    BYTE unused_40[8];
    FileBlock style_block;
    FileBlock data_block;
    FileBlock action_block;
};
#pragma pack(pop)
static_assert(sizeof(OldFormObject) == 72);

// The header fields that older versions lacked or kept elsewhere.
void upgrade_form_header(FormRecord& header);

// The old entry as a current one; its name goes to *name.
FormObject upgrade_old_object(const OldFormObject& old, std::string* name);

// A style record of an older version brought to the current layout of its
// kind. The record holds at least the 88-byte head.
void upgrade_style_record(WORD kind, WORD version, std::vector<BYTE>& style);
