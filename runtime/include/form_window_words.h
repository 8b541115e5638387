// What every part of the runtime knows of a form window: its class and its
// window words. The words hold 16-bit handles and indexes, read and written
// with GetWindowWord and SetWindowWord at these offsets.
//   OFFSET SIZE  WORD
//      0     2   the form's FormRecord
//      2     2   the index of the object pressed under the left button, -1
//                for none
//      4     2   the window's FormWindowState block
//      6    10   unused
#pragma once

inline constexpr const char* FORM_WINDOW_CLASS = "ZneTst";

inline constexpr int FORM_WORD_RECORD = 0;
inline constexpr int FORM_WORD_PRESSED = 2;
inline constexpr int FORM_WORD_STATE = 4;
inline constexpr int FORM_WINDOW_EXTRA_BYTES = 16;
