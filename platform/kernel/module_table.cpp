// The module table and the registrations that images make while loading.
#include "kernel/module_table.h"

#include "kernel/handle_table.h"
#include "kernel/name_codec.h"
#include "kernel/program_launch.h"
#include "kernel/windows_dir.h"

#include <dlfcn.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// One registration: a module definition or a resource table (the other
// null), filed under the image that holds it.
struct Registration {
    const link_map* image;
    const ModuleDefinition* definition;
    const ResourceTable* resources;
};

// The program's module sits in the table like any other; the handle it is
// known by is the instance WinExec gave it, when it was started so (that
// handle names it on the whole desktop), else its place in the table. The
// table's handles stay below the instances of started programs.
struct Modules {
    HandleTable<Module> table{first_program_instance - 32u, 32};
    HMODULE program = 0;        // its place in the table
    HMODULE program_handle = 0; // the handle it is known by
};

// The handle a module is known by, from its place in the table.
HMODULE known_handle(const Modules& all, HMODULE place) { return place == all.program ? all.program_handle : place; }

// Registrations come from static initialisers, possibly before anything
// else of the layer has run; so the pending list is reached through a
// function, and the table is built on first use.
std::vector<Registration>& pending_registrations()
{
    static std::vector<Registration> s_pending;
    return s_pending;
}

// The registrations of an image that stayed in memory after its last
// FreeLibrary, with a dlopen handle that keeps it there: its static
// initialisers will not run again, so its next LoadLibrary takes them here.
struct SetAside {
    const link_map* image;
    void* hold;
    std::vector<Registration> registrations;
};

std::vector<SetAside>& set_aside_images()
{
    static std::vector<SetAside> s_set_aside;
    return s_set_aside;
}

Modules& modules_without_adopting()
{
    static Modules s_modules;
    return s_modules;
}

const link_map* program_image()
{
    static const link_map* s_image = [] {
        const link_map* map = nullptr;
        if (void* self = dlopen(nullptr, RTLD_NOW)) {
            dlinfo(self, RTLD_DI_LINKMAP, &map);
            dlclose(self);
        }
        return map;
    }();
    return s_image;
}

Module& module_of_image(Modules& all, const link_map* image, HMODULE* handle);

// Files every registration of an image into its module. A library takes
// the name its definition gives; the program keeps the name it was started
// under (see program_module_record).
void take_registration(Module& module, const Registration& r, bool is_program = false)
{
    if (r.definition) {
        module.definition = r.definition;
        if (!is_program)
            module.name = ansi_upper_copy(r.definition->module_name);
    }
    if (r.resources)
        module.resources.push_back(r.resources);
}

// The program's module is named as the program was started: one program
// file under another name (a link) is another program to the system. Its
// directory is the real file's, where its libraries lie.
Module program_module_record()
{
    Module m;
    std::string stem = std::filesystem::path(program_invocation_short_name).stem().string();
    m.name = ansi_upper_copy(ansi_from_utf8(stem.empty() ? std::string("PROGRAM") : stem));
    m.file_name = m.name + ".EXE";
    m.directory = program_directory_host();
    m.image = program_image();
    return m;
}

// Turns pending registrations that no LoadLibrary is waiting for into
// modules (the program first), then runs the init hooks of the new ones.
void adopt_pending(Modules& all)
{
    std::vector<HMODULE> fresh;
    if (!all.program) {
        all.program = all.table.allocate(program_module_record());
        all.program_handle = launch_instance() ? launch_instance() : all.program;
        fresh.push_back(all.program);
    }
    auto& pending = pending_registrations();
    while (!pending.empty()) {
        Registration r = pending.front();
        pending.erase(pending.begin());
        HMODULE handle = 0;
        Module& module = module_of_image(all, r.image, &handle);
        take_registration(module, r, handle == all.program);
        if (std::find(fresh.begin(), fresh.end(), handle) == fresh.end())
            fresh.push_back(handle);
    }
    for (HMODULE handle : fresh) {
        Module* module = all.table.get(handle);
        if (module && module->definition && module->definition->init)
            module->definition->init(known_handle(all, handle));
    }
}

// The module of an image, made (as a linked library) when there is none.
Module& module_of_image(Modules& all, const link_map* image, HMODULE* handle)
{
    HMODULE found = 0;
    all.table.for_each([&](HMODULE h, Module& m) {
        if (!found && m.image == image)
            found = h;
    });
    if (!found) {
        Module m;
        std::filesystem::path file = image && image->l_name ? image->l_name : "";
        std::string stem = file.stem().string();
        if (stem.starts_with("lib"))
            stem.erase(0, 3);
        m.name = ansi_upper_copy(stem);
        m.file_name = m.name + ".DLL";
        m.directory = file.parent_path().string();
        m.image = image;
        found = all.table.allocate(std::move(m));
    }
    *handle = found;
    return *all.table.get(found);
}

Modules& modules()
{
    Modules& all = modules_without_adopting();
    if (!all.program || !pending_registrations().empty())
        adopt_pending(all);
    return all;
}

void register_image(const void* address, const ModuleDefinition* definition, const ResourceTable* resources)
{
    pending_registrations().push_back(Registration{image_of(address), definition, resources});
}

} // namespace

const link_map* image_of(const void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP))
        return nullptr;
    return map;
}

Module* find_module(HMODULE module)
{
    Modules& all = modules();
    if (module == all.program_handle)
        return all.table.get(all.program);
    return module == all.program ? nullptr : all.table.get(module);
}

HMODULE module_with_image(const link_map* image)
{
    HMODULE found = 0;
    Modules& all = modules_without_adopting();
    all.table.for_each([&](HMODULE h, Module& m) {
        if (!found && m.image == image)
            found = known_handle(all, h);
    });
    return found;
}

HMODULE program_module() { return modules().program_handle; }

HMODULE module_named(std::string_view name)
{
    HMODULE found = 0;
    std::string wanted = ansi_upper_copy(std::string(name));
    Modules& all = modules();
    all.table.for_each([&](HMODULE h, Module& m) {
        if (!found && m.name == wanted)
            found = known_handle(all, h);
    });
    return found;
}

HMODULE add_loaded_module(Module module)
{
    auto& pending = pending_registrations();
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->image == module.image) {
            take_registration(module, *it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    auto& set_aside = set_aside_images();
    auto kept = std::find_if(set_aside.begin(), set_aside.end(),
                             [&](const SetAside& a) { return a.image == module.image; });
    if (kept != set_aside.end()) {
        for (const Registration& r : kept->registrations)
            take_registration(module, r);
        dlclose(kept->hold); // the module's own handle keeps the image now
        set_aside.erase(kept);
    }
    return modules().table.allocate(std::move(module));
}

void set_aside_registrations(const Module& module, void* hold)
{
    SetAside kept{module.image, hold, {}};
    if (module.definition)
        kept.registrations.push_back(Registration{module.image, module.definition, nullptr});
    for (const ResourceTable* table : module.resources)
        kept.registrations.push_back(Registration{module.image, nullptr, table});
    set_aside_images().push_back(std::move(kept));
}

void remove_module(HMODULE module)
{
    Modules& all = modules_without_adopting();
    if (Module* m = all.table.get(module)) {
        auto& pending = pending_registrations();
        std::erase_if(pending, [&](const Registration& r) { return r.image == m->image; });
        all.table.release(module);
    }
}

} // namespace platform

bool zendrel_register_module(const ModuleDefinition* definition) noexcept
{
    platform::register_image(definition, definition, nullptr);
    return true;
}

bool zendrel_register_resources(const ResourceTable* table) noexcept
{
    platform::register_image(table, nullptr, table);
    return true;
}
