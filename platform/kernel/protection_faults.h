// Protection faults of outside code. A DLL procedure that a script declares
// is trusted to have the declared types, but a script may pass a number where
// the procedure takes an address; Windows stopped such a procedure with a
// protection fault instead of letting it write anywhere. Here a fault (a
// read or write of memory that is not there) inside a guarded body ends the
// body at the fault and is reported to its caller, which tells the user.
//
// Only the fault ends the body: what it wrote before stays, and whatever the
// faulting code held (a block it locked, state it left half done) is left
// as it was, as on Windows.
#pragma once

namespace platform {

// Runs body(context); false when it ended with a protection fault. Guards
// nest: a fault belongs to the innermost guard running.
bool run_fault_guarded(void (*body)(void* context), void* context);

} // namespace platform
