// ZNLDLL: the conversions between Data Field values and their texts, the
// display texts of edit templates, and the window classes of the picture-
// template edit ("tbpic") and of option lists ("ZNLOptionList"). The
// spreadsheet grid "TBSpreadSheet" has its own header, znldll_grid.h, which
// this one includes.
//
// The programs import these functions by ordinal; the ordinal of each is
// given beside it. The library's init hook registers both classes as global
// classes, so a program that links ZNLDLL finds them before its WinMain
// runs.
//
// Readers tell whether they read the whole text: a text that is not wholly
// a value of the kind (blanks before and after aside) is unreadable, and
// then the value is zero (0, 0.0, 00:00:00), so that a caller can tell an
// unreadable text from a zero by the answer alone.
//
// Template texts are those of the form's edit-template list: entries of 31
// bytes holding a NUL-terminated template of at most 30 characters (the
// rules of edit_templates.h). A value text holds the characters of the
// input positions only; its display text holds the template's literals as
// well.
#pragma once

#include <windows.h>

#include "znldll_grid.h"

#include <cstdint>

namespace znldll {

// ---- Numbers

// Ordinal 806: the 32-bit integer that the text holds: an optional "+" or
// "-" and decimal digits right after it, with blanks before and after.
// Anything else, a text of blanks only and a number beyond the 32-bit
// limits are unreadable (*is_whole FALSE, the result 0). is_whole may be
// null.
LONG text_to_integer(LPCSTR text, BOOL* is_whole);

// Ordinal 808: the integer in decimal ("-" before a negative one) into the
// buffer of `size` bytes, cut to fit; returns the length written. A buffer
// of INTEGER_TEXT_SIZE bytes holds every integer.
inline constexpr int INTEGER_TEXT_SIZE = 12;
int integer_to_text(LONG value, LPSTR buffer, int size);

// Ordinal 809: reads a real number into *value: an optional sign, digits
// with an optional "." and an optional exponent ("e" or "E", a sign and
// digits, any number of them: "1e+20" and "1e+020" alike), with blanks
// before and after. This is what the runtime writes for reals ("%.15lg").
// Returns TRUE when the text is such a finite number; otherwise FALSE and
// *value is 0.
BOOL text_to_real(LPCSTR text, double* value);

// ---- Dates and times

// Ordinal 2001: nonzero when the day exists: year 1 to 9999, month 1 to 12,
// day 1 to the month's length, 29 days in February of leap years (every
// fourth year, but not whole centuries unless they divide by 400).
BOOL is_valid_date(int16_t day, int16_t month, int16_t year);

// A time of day as a Data Field holds it.
#pragma pack(push, 1)
struct TimeValue {
    WORD hour;
    WORD minute;
    WORD second;
};
#pragma pack(pop)
static_assert(sizeof(TimeValue) == 6);

// The conversion parameter of the two time conversions is the Data Field's
// (its word 194); neither conversion here depends on it. A separator of 0
// stands for ":".

// Ordinal 2051: reads hour, minute and optionally second, separated by the
// separator, each one or two digits, followed by nothing or by the morning
// or afternoon text of WIN.INI [intl] (s1159, s2359, without regard to case;
// blanks allowed before it). With such a text the hour is 1 to 12 (and 0),
// 12 in the morning being 0 and an afternoon hour below 12 gaining 12;
// without one the hour is 0 to 23. Minutes and seconds are 0 to 59.
// Returns TRUE for such a text; otherwise FALSE and *time is 00:00:00.
BOOL text_to_time(LPCSTR text, char separator, WORD parameter, TimeValue* time);

// Ordinal 2054: the time as text into the buffer of `size` bytes; returns
// the length, 0 (an empty text) for a time beyond 23:59:59.
//   shows_seconds  1: hour, minute and second; 0: hour and minute
//   is_24_hour     1: hours 00 to 23; 0: the twelve-hour clock, where hours
//                  13 to 23 count from 1, hour 0 stays 00, and the morning
//                  text (s1159) or, from 12:00 on, the afternoon text
//                  (s2359) follows directly ("09:30am", "01:05:09pm")
// Every number has two digits, so a buffer of TIME_TEXT_SIZE bytes holds
// every text (eight characters and a day-half text of at most seven, as
// WIN.INI's are read). The Data Field passes shows_seconds 1 for
// its odd time variants and is_24_hour 1 for variants 0 and 1; the text it
// edits has both 1, so that it reads back the same under any [intl] texts.
inline constexpr int TIME_TEXT_SIZE = 16;
int time_to_text(const TimeValue& time, char separator, WORD parameter, BOOL shows_seconds, BOOL is_24_hour,
                 LPSTR buffer, int size);

// ---- Templates

inline constexpr int TEMPLATE_ENTRY_SIZE = 31;
inline constexpr int TEMPLATE_TEXT_BUFFER_SIZE = 256;

// Ordinal 2171: the display text of a value under the template entry: the
// value's characters at the input positions, in order, blanks at the input
// positions after them, and the literals elsewhere ("5551234567" under
// "(999)999-9999" gives "(555)123-4567"). FALSE, the buffer empty, when the
// value does not fit: more characters than input positions, or a character
// that its position does not accept.
BOOL template_display_text(LPCSTR value, const char* template_entry, LPSTR buffer, int size);

// Ordinal 4351: the value text of a display text: the characters at its
// input positions, trailing blanks cut. A display text may end early (the
// positions after it count as blanks). FALSE, the buffer empty, when it is
// longer than the template or a literal position holds another character.
BOOL template_value_text(LPCSTR display, const char* template_entry, LPSTR buffer, int size);

// ---- The task

// Ordinal 53: releases what the library keeps for the task: the morning and
// afternoon texts that the time conversions read from WIN.INI once and
// keep; the next conversion reads them anew.
void release_task_resources();

// ---- Window classes

// "tbpic": an EDIT that edits a value text under an edit template. Sent
// PICTURE_EDIT_SET_TEMPLATE (lParam a NUL-terminated template, at most 30
// characters taken; null or empty: none), it shows the template's literals
// and, at each input position, takes only what the template character
// allows; the caret skips the literals and a refused character beeps.
// Typing overwrites the character at the caret (the positions keep their
// characters), and deleting leaves blanks, except at the end of the value,
// which it shortens. WM_SETTEXT and WM_GETTEXT carry the value text (a
// character that its position does not accept shows as a blank, what has no
// input position left is cut); EM_SETSEL and EM_GETSEL count the value's
// characters; EM_LIMITTEXT limits the value's length. Everything else is
// the EDIT's: the font, the modified flag, EN_SETFOCUS, EN_KILLFOCUS,
// EN_UPDATE and EN_CHANGE to the parent. Undo is not kept while a template
// is set. Without a template the window is a plain EDIT.
inline constexpr char PICTURE_EDIT_CLASS[] = "tbpic";
inline constexpr UINT PICTURE_EDIT_SET_TEMPLATE = WM_USER + 39;

// "ZNLOptionList": a list box that always notifies its parent.
//   OPTION_LIST_GET_TEXT: answers a new movable block holding the items
//     joined by CR-LF (0 when memory is short); the caller owns it.
//   OPTION_LIST_TAKE_ITEMS: wParam 0, lParam an item block, which the list
//     owns from then on: NUL-terminated texts one after another, ended by
//     an empty text or the block's end; each text gives one item per line
//     (lines end with CR-LF or CR), so the block of OPTION_LIST_GET_TEXT
//     gives the same items back. The items replace those of the list.
inline constexpr char OPTION_LIST_CLASS[] = "ZNLOptionList";
inline constexpr UINT OPTION_LIST_GET_TEXT = WM_USER + 75;
inline constexpr UINT OPTION_LIST_TAKE_ITEMS = WM_USER + 76;

} // namespace znldll
