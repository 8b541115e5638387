// The modules of the process: the program, libraries that described
// themselves while being loaded, and shared objects loaded by LoadLibrary.
//
// A module image is known by its link map (the dynamic loader's record of a
// loaded object). Module definitions and resource tables register while an
// image is being loaded (static initialisers) and wait, filed under the
// image's link map, until LoadLibrary claims them for its module or, for
// images loaded with the program, until the table adopts them as modules of
// their own.
//
// Invariants: module handles are 32 and above, and below the instances of
// started programs (program_launch.h) but for the program's own when WinExec
// started it: that one is the instance WinExec gave it. Each link map
// belongs to at most one module; a module's registrations go when it is
// unloaded, or wait for the next load while its image stays in memory.
#pragma once

#include "win/modules.h"
#include "win/resources.h"

#include <link.h>

#include <string>
#include <vector>

namespace platform {

struct Module {
    std::string name;      // upper-case module name
    std::string file_name; // "NAME.EXE" or "NAME.DLL"
    std::string directory; // host directory of the file
    void* library = nullptr;           // dlopen handle; null for the program and linked libraries
    const link_map* image = nullptr;
    const ModuleDefinition* definition = nullptr;
    std::vector<const ResourceTable*> resources;
    int usage = 1;
};

// The module behind a handle (program and linked libraries adopted first),
// nullptr for an unknown handle.
Module* find_module(HMODULE module);
HMODULE program_module();
// The module of that (upper-case-insensitive) name, 0 when none.
HMODULE module_named(std::string_view name);
// The module of that image, 0 when none; registrations still pending are
// left alone (LoadLibrary asks this between loading an image and claiming
// what it registered).
HMODULE module_with_image(const link_map* image);
// The link map of the image that holds address, nullptr when none does.
const link_map* image_of(const void* address);

// Creates the module of a freshly loaded image, with what registered for it;
// 0 when the table is full.
HMODULE add_loaded_module(Module module);
// Drops the module and its registrations.
void remove_module(HMODULE module);
// Keeps a removed module's registrations for the next load of its image,
// which stayed in memory after its dlclose (another handle holds it, or
// unique symbols pin it): its static initialisers will not register again.
// `hold` is a dlopen handle of the image that keeps it loaded meanwhile; the
// next load closes it.
void set_aside_registrations(const Module& module, void* hold);

} // namespace platform
