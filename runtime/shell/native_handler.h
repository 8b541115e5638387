// The native-handler hook: the program's own handlers for its forms.
//
// A program built from the runtime may carry native handlers, functions
// compiled into it that serve its forms (one handler per form, chosen by the
// form's base name). The program registers its dispatcher at start-up; the
// hook, dispatch_native_handler, turns a form window and an object index
// into the dispatcher's arguments.
// It is called for the action "CSCRIPT" and for every script timer tick.
// Without a registered dispatcher the hook answers 0.
#pragma once

#include "win/types.h"

#include <cstddef>

// The call of the dispatcher, in this order: the form window; the object's
// id (a negative pseudo-object number, such as the timer's 0x810C, passes
// unchanged); the event code (for timer ticks the timer id); the form's
// base name in lower case; the action's first and second argument (timer
// ticks: empty texts). Answers 1 when a handler took the event, else 0.
using NativeHandlerCall = int(HWND form_window, int16_t object_id, WORD event, const char* base_name,
                              const char* first, const char* second);

// The base name text holds this many bytes, the NUL included; longer names
// are cut.
inline constexpr size_t NATIVE_BASE_NAME_SIZE = 24;

// Registers the program's dispatcher (nullptr: none); returns the previous.
NativeHandlerCall* set_native_dispatcher(NativeHandlerCall* dispatcher);

// The base name the hook passes for the form window: its form file name
// (or, for a temporary "~ZN" copy of a run-file member, the form file last
// chosen through File Open) after the last backslash, cut at the first ".",
// lowered and cut to fit. An empty text when the form has no file name.
void native_base_name(HWND form_window, char* base_name);

// The program's native dispatcher for the form: its answer, 1 when a
// handler took the event; 0 when the form has no file name or no
// dispatcher is registered.
int dispatch_native_handler(HWND form_window, int object_index, WORD event, const char* text1, const char* text2);
