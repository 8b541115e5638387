// Libraries loaded when first needed; see lazy_libraries.h.
#include "kernel/lazy_libraries.h"

#include <dlfcn.h>

#include <map>
#include <string>
#include <vector>

#include "kernel/windows_dir.h"

namespace platform {

namespace {

// Each library is opened once, whether that worked or not.
void* opened(const std::string& path)
{
    static std::map<std::string, void*> libraries;
    // The key is the exact string passed in, and a failed open keeps its nullptr entry, so later
    // calls don't retry.
    auto [it, is_new] = libraries.try_emplace(path, nullptr);
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
    // RTLD_LOCAL keeps its symbols from resolving references in libraries loaded afterwards.
    if (is_new)
        it->second = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return it->second;
}

} // namespace

void* host_library(const char* soname) { return opened(soname); }

void* layer_module(const char* name)
{
    // The slash makes dlopen take this as a path, without the library search a bare soname gets.
    return opened(layer_directory_host() + "/libplatform_" + name + ".so");
}

void* library_symbol(void* library, const char* symbol) { return library ? dlsym(library, symbol) : nullptr; }

bool bind_functions(void* library, const char* const* names, void** slots, size_t count)
{
    if (!library)
        return false;
    // Addresses collect here first, so if the third of three names is missing, slots has not
    // received the first two.
    std::vector<void*> found(count);
    for (size_t i = 0; i < count; ++i)
        if (!(found[i] = dlsym(library, names[i])))
            return false;
    for (size_t i = 0; i < count; ++i)
        slots[i] = found[i];
    return true;
}

} // namespace platform
