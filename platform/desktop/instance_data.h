// Instances of one program on the desktop, and GetInstanceData.
//
// A program's instance data are the static variables of its program file
// and of the libraries it loaded. An address in them names the same variable
// in another instance of the same program once it is taken relative to the
// start of its module, so a request carries the module's file name and that
// offset, and the other instance answers with the bytes. It answers only for
// ranges that lie wholly inside a writable data segment of that module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/types.h"

namespace platform::desktop {

// The instance handle of the latest other running instance of this program
// file (the hPrevInstance of its WinMain), or 0 when there is none. Also
// records this program's own instance (GetModuleHandle(NULL)) on the
// desktop, so that later instances find it: program start calls this once.
HINSTANCE previous_instance();

// A new instance handle for a program that WinExec is about to start: the
// next of the desktop's numbers for started programs that no running
// program of the desktop has (WinExec hands it to the program, whose
// instance it becomes); 0 when the desktop cannot be joined or every number
// is taken.
HINSTANCE new_program_instance();

// Copies count bytes of the previous instance `instance` at the place of
// this program's own variable at `address` into that variable; the count
// copied, or 0 when there is no such instance, the range is not instance
// data, or the instance does not answer.
int copy_instance_data(HINSTANCE instance, void* address, int count);

// The answer to another instance's request (its bytes; empty: refused).
std::vector<uint8_t> answer_instance_data_request(const uint8_t* body, size_t size);

} // namespace platform::desktop
