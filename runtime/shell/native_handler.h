// The native-handler hook: dispatch_native_handler turns a form window and
// an object index into the arguments of the dispatcher that the program
// registered (native_api.h). It is called for the action "CSCRIPT" and for
// every script timer tick. Without a registered dispatcher the hook answers
// 0.
#pragma once

#include "native_api.h"

#include "win/types.h"

// The base name the hook passes for the form window: its form file name
// (or, for a temporary "~ZN" copy of a run-file member, the form file last
// chosen through File Open) after the last backslash, cut at the first ".",
// lowered and cut to fit. An empty text when the form has no file name.
void native_base_name(HWND form_window, char* base_name);

// The program's native dispatcher for the form: its answer, 1 when a
// handler took the event; 0 when the form has no file name or no
// dispatcher is registered.
int dispatch_native_handler(HWND form_window, int object_index, WORD event, const char* text1, const char* text2);
