// QUERYPAD's native dispatcher: the runtime's native-handler hook calls it
// for every "CSCRIPT" action and every script timer tick of a form, and it
// hands the event to the handler of the builder form by the form's base
// name.
#pragma once

#include "win/types.h"

#include <cstdint>

// The object id with which script timer ticks arrive (the 16-bit pattern
// 0x810C); no builder handler reacts to it.
inline constexpr int16_t BUILDER_TIMER_OBJECT_ID = -32500;

// Compares the base name, without regard to case, with the builder's form
// names in their order and runs the first match's handler with the
// arguments it takes. 1 for a builder form, whether or not its handler
// acted (a timer tick reaches no handler); 0 for any other name, running
// nothing.
int dispatch_builder_form(HWND window, int16_t object_id, WORD event, const char* base_name, const char* first,
                          const char* second);

// Makes the builder ready for a run: its hand-over state as at start, and
// dispatch_builder_form registered as the program's native dispatcher.
// QUERYPAD's start (and the form driver's, for QUERYPAD's tests) calls it
// before the runtime starts.
void start_query_builder();
