// LoadLibrary and the other module functions.
#include "kernel/dos_handles.h"
#include "kernel/dos_path.h"
#include "kernel/library_image.h"
#include "kernel/library_release.h"
#include "kernel/module_table.h"
#include "kernel/name_codec.h"
#include "kernel/windows_dir.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>

namespace platform {
namespace {

// The DLL's base name: no directory, no extension.
std::string base_name(std::string_view name)
{
    // Only the last dot ends the name, so "CTL.V2.DLL" gives "CTL.V2"; with no dot, find_last_of
    // returns npos and substr keeps the whole name.
    name.remove_prefix(file_part_offset(name));
    size_t dot = name.find_last_of('.');
    return std::string(name.substr(0, dot));
}

// "<base>.so" in a host directory, matched without regard to case.
std::optional<std::string> find_shared_object(const std::string& dir, const std::string& base)
{
    std::optional<std::string> found = find_part(dir, base + ".so");
    if (!found)
        return std::nullopt;
    std::string path = dir + "/" + *found;
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? std::optional(path) : std::nullopt;
}

// The host file of a DLL name, or the error LoadLibrary gives.
unsigned locate_library(std::string_view name, std::string& host)
{
    std::string base = base_name(name);
    if (base.empty())
        return 2;
    if (file_part_offset(name) != 0) {
        ResolvedPath dir;
        std::string directory(name.substr(0, file_part_offset(name)));
        // The directory part keeps its trailing separator, so "C:\APP\" is resolved as "C:\APP\.",
        // which names the directory itself.
        if (resolve_dos_path(directory + ".", dir) != 0 || !dir.is_directory)
            return 3;
        auto found = find_shared_object(dir.host, base);
        if (!found)
            return 2;
        host = *found;
        return 0;
    }
    // The order decides between libraries of the same name: one in the program's directory wins
    // over one in the Windows directory.
    for (const std::string* dir : {&program_directory_host(), &windows_directory_host()}) {
        if (auto found = find_shared_object(*dir, base)) {
            host = *found;
            return 0;
        }
    }
    return 2;
}

const ModuleExport* find_export(const Module& module, LPCSTR name)
{
    if (!module.definition)
        return nullptr;
    for (size_t i = 0; i < module.definition->export_count; ++i) {
        const ModuleExport& e = module.definition->exports[i];
        // An ordinal arrives as a small integer in the pointer, so it must be told apart before
        // anything reads name as a string. Exports without a name can match by ordinal only.
        bool is_match = IS_INTRESOURCE(name) ? e.ordinal == RESOURCE_ID(name)
                                             : e.name && ansi_equal_nocase(e.name, name);
        if (is_match)
            return &e;
    }
    return nullptr;
}

// Drops a loaded library's module and closes its image; see
// set_aside_registrations for an image that stays in memory.
void close_library(HMODULE handle)
{
    // The handle must name a module in the table. The record and the image's path are copied
    // first, because remove_module releases the slot and dlclose may free the link_map that l_name
    // belongs to.
    Module* module = find_module(handle);
    Module closed = *module;
    std::string path = closed.image && closed.image->l_name ? closed.image->l_name : "";
    remove_module(handle);
    dlclose(closed.library);
    // RTLD_NOLOAD gives a handle only if the image is still resident. That handle is a new
    // reference, passed on to keep the image in memory until add_loaded_module takes its
    // registrations back and closes it.
    if (void* still = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD))
        set_aside_registrations(closed, still);
}

LibraryReleaseHooks& release_hooks()
{
    static LibraryReleaseHooks s_hooks;
    return s_hooks;
}

} // namespace

void set_library_release_hooks(const LibraryReleaseHooks& hooks) { release_hooks() = hooks; }

} // namespace platform

using namespace platform;

HINSTANCE WINAPI LoadLibrary(LPCSTR name)
{
    if (!name || IS_INTRESOURCE(name))
        return 2;
    std::string request = name;
    // A bare name that matches a loaded module is answered without looking at the disk. A name
    // with a directory goes on to the file, and is matched by its image further down.
    if (file_part_offset(request) == 0)
        if (HMODULE loaded = module_named(base_name(request))) {
            ++find_module(loaded)->usage;
            return loaded;
        }
    std::string host;
    if (unsigned error = locate_library(request, host))
        return static_cast<HINSTANCE>(error);
    // This has to come before dlopen, which already maps the segments and touches their bytes.
    if (!is_whole_library_image(host))
        return 11;
    void* library = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 11;
    const link_map* image = nullptr;
    dlinfo(library, RTLD_DI_LINKMAP, &image);
    // dlopen of an image already loaded gives the same link_map and one more reference. That
    // reference is closed at once, so the module keeps a single one and usage alone counts the
    // loads. module_with_image does not adopt pending registrations: those the static initialisers
    // have just queued must wait for add_loaded_module, or they would be filed under a second
    // module without this dlopen handle.
    if (HMODULE already = module_with_image(image)) {
        dlclose(library);
        ++find_module(already)->usage;
        return already;
    }
    Module module;
    // This name is provisional: add_loaded_module replaces it with the one in the library's
    // definition, if there is one, while file_name keeps the requested base name.
    module.name = ansi_upper_copy(base_name(request));
    module.file_name = module.name + ".DLL";
    module.directory = host.substr(0, host.find_last_of('/'));
    module.library = library;
    module.image = image;
    HMODULE handle = add_loaded_module(std::move(module));
    if (!handle) {
        dlclose(library);
        return 0;
    }
    const ModuleDefinition* definition = find_module(handle)->definition;
    // The init hook runs only once the module is in the table, so it can use its own handle. When
    // it returns false, close_library undoes the load directly, and neither the exit hook nor the
    // release hooks run.
    if (definition && definition->init && !definition->init(handle)) {
        close_library(handle);
        return 20;
    }
    return handle;
}

void WINAPI FreeLibrary(HINSTANCE handle)
{
    Module* module = find_module(handle);
    if (!module)
        return;
    // The program and libraries linked into it have no dlopen handle and are never unloaded: their
    // usage goes from 3 to 2, but stays at 1 from there.
    if (!module->library) {
        module->usage = module->usage > 1 ? module->usage - 1 : 1;
        return;
    }
    // A FreeLibrary from within the release (a window's last message) finds
    // the usage at 0 already and leaves the release to the outer one.
    if (module->usage <= 0 || --module->usage > 0)
        return;
    LeavingLibrary leaving{handle, module->image};
    const LibraryReleaseHooks& hooks = release_hooks();
    if (hooks.before_exit)
        hooks.before_exit(leaving);
    // The module is looked up afresh, since before_exit can run window procedures that change the
    // table.
    const ModuleDefinition* definition = find_module(handle)->definition;
    if (definition && definition->exit)
        definition->exit(WEP_FREE_DLL);
    if (hooks.after_exit)
        hooks.after_exit(leaving);
    close_library(handle);
}

FARPROC WINAPI GetProcAddress(HINSTANCE handle, LPCSTR name)
{
    const Module* module = find_module(handle);
    if (!module || !name)
        return nullptr;
    // The definition's export table comes first and is the sole source for ordinals; dlsym below
    // can look up names only.
    if (const ModuleExport* e = find_export(*module, name))
        return e->proc;
    if (IS_INTRESOURCE(name))
        return nullptr;
    // The module's own dynamic symbols; a symbol found in another image (a
    // library it depends on, such as the layer) is not its export.
    void* scope = module->library ? module->library : RTLD_DEFAULT;
    void* symbol = dlsym(scope, name);
    if (!symbol || image_of(symbol) != module->image)
        return nullptr;
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(symbol));
}

HMODULE WINAPI GetModuleHandle(LPCSTR name)
{
    if (!name)
        return program_module();
    // A small integer is taken as a module handle and returned if it is live, else 0. No path here
    // changes the usage.
    if (IS_INTRESOURCE(name))
        return find_module(RESOURCE_ID(name)) ? RESOURCE_ID(name) : 0;
    return module_named(base_name(name));
}

int WINAPI GetModuleFileName(HINSTANCE handle, LPSTR buffer, int size)
{
    const Module* module = find_module(handle);
    if (!module || !buffer || size <= 0)
        return 0;
    auto dir = dos_path_of_host(module->directory);
    if (!dir)
        return 0;
    std::string path = *dir;
    // A root directory such as "C:\" already ends in a backslash and must not get a second.
    if (!path.ends_with('\\'))
        path += '\\';
    path += module->file_name;
    return static_cast<int>(copy_string_out(path, buffer, static_cast<unsigned>(size)));
}

int WINAPI GetModuleUsage(HINSTANCE handle)
{
    if (const Module* module = find_module(handle))
        return module->usage;
    // A handle outside the module table may be the instance of a started program, which counts as
    // one use while it runs.
    return started_program_state(handle, nullptr) == StartedProgram::Running ? 1 : 0;
}

// The procedure is its own instance thunk, so the instance is ignored and FreeProcInstance has
// nothing to release.
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }

void WINAPI FreeProcInstance(FARPROC) {}
