// Libraries loaded when they are first needed. The host libraries that only
// some programs use (FreeType and fontconfig for text, libpng for captures)
// and the layer's own modules that bring large ones with them (the SDL2
// display, the PDF printer over cairo) are opened the first time something
// asks for them, so a program that never draws text, shows a window, prints
// or captures one starts without loading them.
//
// A library that cannot be opened answers nullptr, once and for good; its
// callers then behave as when the thing it serves is missing (no display,
// no faces, no PDF file, no PNG file).
#pragma once

#include <cstddef>
#include <cstring>

namespace platform {

// The host library `soname` ("libfreetype.so.6"), opened on first use.
void* host_library(const char* soname);
// The layer's module `name`: libplatform_<name>.so beside the layer.
void* layer_module(const char* name);
// The address of `symbol` in `library`, or nullptr.
void* library_symbol(void* library, const char* symbol);
// Binds the functions `names` of `library` into `slots`; false, and the
// slots left alone, when the library is missing or lacks one of them.
bool bind_functions(void* library, const char* const* names, void** slots, size_t count);

} // namespace platform

// A table of host functions bound by name, declared from the host library's
// own header so that each member has the function's exact type:
//   #define FOR_EACH_PNG_FUNCTION(X) X(png_create_write_struct) X(png_init_io)
//   struct PngFunctions { FOR_EACH_PNG_FUNCTION(LAZY_FUNCTION_MEMBER) };
//   const PngFunctions* png = bind_function_table<PngFunctions>(library, {FOR_EACH_PNG_FUNCTION(LAZY_FUNCTION_NAME)});
#define LAZY_FUNCTION_MEMBER(name) decltype(&::name) name;
#define LAZY_FUNCTION_NAME(name) #name,

namespace platform {

// The table T of the functions `names` (in member order) of `library`, bound
// once into `table`; nullptr when any is missing. Every member of T is a
// pointer (to a function, or to an object the library exports), so T is
// laid out as an array of them.
template <typename T, size_t N>
const T* bind_function_table(void* library, const char* const (&names)[N], T& table)
{
    static_assert(sizeof(T) == N * sizeof(void*), "one name for each member of the table");
    void* slots[N];
    if (!bind_functions(library, names, slots, N))
        return nullptr;
    static_assert(sizeof(void (*)()) == sizeof(void*));
    std::memcpy(&table, slots, sizeof table);
    return &table;
}

} // namespace platform
