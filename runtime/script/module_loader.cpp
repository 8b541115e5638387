// Reading a module file or image into the five blocks of a ScriptModule.
//
// Layouts (all little-endian):
//   current:  words -2, -1, then the rest of the 96-byte ModuleFileHeader;
//             each section at its offset in the directory; the variables area
//             holds no bytes in the file.
//   older 28: words -1, -1; at 4, 8, 12 the sizes of code, event table and
//             procedure table; at 16 the size of header and stored constants,
//             at 20 a further zero-filled part of the constants area; the data
//             base is the number at 16 minus 28.
//   older 16: at 0 the size of header and constants; at 4, 8, 12 as above.
// In the older layouts the code, event and procedure tables follow the
// constants back to back, and procedure entries have 4 bytes per parameter.
#include "script/script_module.h"

#include "byte_reader.h"
#include "pcode.h"
#include "forms/forms.h"
#include "shell/shell.h"
#include "win/kernel_files.h"

#include <cstring>

namespace {

// A procedure entry of the older layout: two 16-bit words per parameter.
constexpr DWORD wide_proc_entry_size = 132 + 16 * 4;
static_assert(sizeof(ProcEntry) == 132 + 16 * 3);
// Offsets are 16-bit; code holds at most 16,384 instructions.
constexpr DWORD max_section_size = 0x10000;
constexpr int16_t newest_wide_proc_version = 110;

// Where the bytes of a module come from: a file from the member's start, or
// an image in memory. Every read is checked against the member's length.
struct ModuleSource {
    HFILE file = 0;
    LONG start = 0;
    DWORD length = 0;
    const BYTE* image = nullptr;

    bool read(DWORD offset, void* out, DWORD bytes) const
    {
        if (offset > length || bytes > length - offset)
            return false;
        if (bytes == 0)
            return true;
        if (image) {
            std::memcpy(out, image + offset, bytes);
            return true;
        }
        return _llseek(file, start + static_cast<LONG>(offset), 0) == start + static_cast<LONG>(offset) &&
               _hread(file, out, static_cast<LONG>(bytes)) == static_cast<LONG>(bytes);
    }
};

struct SectionPlan {
    DWORD offset;
    DWORD stored;     // bytes in the source
    DWORD allocated;  // bytes of the section in memory
};

struct ModulePlan {
    SectionPlan constants{};
    DWORD variables = 0;
    bool has_variables = false;
    SectionPlan code{};
    SectionPlan events{};
    SectionPlan procedures{};
    bool wide_procedures = false;
    WORD data_base = 0;
};

bool plan_current(const ModuleFileHeader& header, ModulePlan* plan)
{
    auto section = [&](ModuleSection which) {
        const SectionEntry& e = header.sections[static_cast<int>(which)];
        return SectionPlan{e.offset, e.size, e.size};
    };
    plan->constants = section(ModuleSection::ModuleData);
    plan->variables = header.sections[static_cast<int>(ModuleSection::GlobalData)].size;
    plan->has_variables = true;
    plan->code = section(ModuleSection::Code);
    plan->events = section(ModuleSection::Events);
    plan->procedures = section(ModuleSection::Procedures);
    int version = header.version < 0 ? -header.version : header.version;
    plan->wide_procedures = version <= newest_wide_proc_version;
    return true;
}

// `header` holds the bytes of the file's start that were read (at least 16).
bool plan_older(std::span<const BYTE> header, const ModuleSource& source, ModulePlan* plan)
{
    ByteReader reader(header);
    DWORD header_size = 16;
    DWORD stored_end = 0;  // header and constants; words -1, -1 in the 28-byte layout
    DWORD extra = 0;
    if (!reader.u32_at(0, &stored_end))
        return false;
    if (stored_end == 0xFFFFFFFF) {
        header_size = 28;
        if (source.length < 28 || !reader.u32_at(16, &stored_end) || !reader.u32_at(20, &extra) ||
            stored_end < 28)
            return false;
        plan->data_base = static_cast<WORD>(stored_end - 28);
    }
    if (stored_end < header_size)
        return false;
    DWORD stored = stored_end - header_size;
    if (extra > max_section_size || stored > max_section_size - extra || stored > 0xFFFF)
        return false;
    plan->constants = {header_size, stored, stored + extra};
    DWORD code = 0, events = 0, procedures = 0;
    if (!reader.u32_at(4, &code) || !reader.u32_at(8, &events) || !reader.u32_at(12, &procedures))
        return false;
    if (code > max_section_size || events > max_section_size || procedures > max_section_size)
        return false;
    plan->code = {stored_end, code, code};
    plan->events = {stored_end + code, events, events};
    plan->procedures = {stored_end + code + events, procedures, procedures};
    plan->wide_procedures = true;
    return true;
}

// Whole records, sizes within reach, every stored byte inside the source.
bool plan_is_sound(const ModulePlan& plan, const ModuleSource& source)
{
    DWORD proc_stored = plan.wide_procedures ? wide_proc_entry_size : sizeof(ProcEntry);
    if (plan.code.stored % sizeof(Instruction) || plan.events.stored % sizeof(EventEntry) ||
        plan.procedures.stored % proc_stored)
        return false;
    if (plan.variables > max_section_size)
        return false;
    for (const SectionPlan* s : {&plan.constants, &plan.code, &plan.events, &plan.procedures}) {
        if (s->allocated > max_section_size || s->offset > source.length || s->stored > source.length - s->offset)
            return false;
    }
    return true;
}

HGLOBAL alloc_section(DWORD bytes, UINT extra_flags = 0)
{
    return GlobalAlloc(GHND | extra_flags, bytes + 1);
}

bool read_section(const ModuleSource& source, const SectionPlan& plan, HGLOBAL block)
{
    LockedBlock<BYTE> bytes(block);
    return bytes && source.read(plan.offset, bytes.get(), plan.stored);
}

// Procedure entries of 4 bytes per parameter become the 3-byte layout: the
// text and result word are copied, the count word becomes a byte and a 0
// byte, each parameter keeps its first word and the low byte of its second.
bool read_wide_procedures(const ModuleSource& source, const SectionPlan& plan, HGLOBAL block)
{
    LockedBlock<ProcEntry> entries(block);
    if (!entries)
        return false;
    DWORD count = plan.stored / wide_proc_entry_size;
    for (DWORD i = 0; i < count; ++i) {
        BYTE wide[wide_proc_entry_size];
        if (!source.read(plan.offset + i * wide_proc_entry_size, wide, sizeof wide))
            return false;
        ProcEntry& entry = entries.get()[i];
        std::memcpy(&entry, wide, 130);
        entry.parameter_count = wide[130];
        entry.library_kind = 0;
        for (int j = 0; j < 16; ++j) {
            std::memcpy(&entry.parameters[j].type, wide + 132 + 4 * j, 2);
            entry.parameters[j].by_reference = wide[132 + 4 * j + 2];
        }
    }
    return true;
}

int load_module(const ModuleSource& source, bool convert_procedures, ScriptModule* module)
{
    *module = {};
    BYTE header[sizeof(ModuleFileHeader)] = {};
    DWORD header_bytes = source.length < sizeof header ? source.length : sizeof header;
    if (header_bytes < 16 || !source.read(0, header, header_bytes))
        return 0;
    ModulePlan plan;
    int16_t first;
    std::memcpy(&first, header, 2);
    if (first == -2) {
        ModuleFileHeader current;
        if (header_bytes < sizeof current)
            return 0;
        std::memcpy(&current, header, sizeof current);
        if (current.marker2 != -1)
            return 0;
        plan_current(current, &plan);
    } else if (!plan_older(std::span<const BYTE>(header, header_bytes), source, &plan)) {
        return 0;
    }
    bool convert = convert_procedures && plan.wide_procedures;
    if (!plan_is_sound(plan, source))
        return 0;
    DWORD proc_count = plan.procedures.stored / (plan.wide_procedures ? wide_proc_entry_size : sizeof(ProcEntry));
    DWORD proc_bytes = convert ? proc_count * sizeof(ProcEntry) : plan.procedures.stored;

    module->constants = alloc_section(plan.constants.allocated);
    if (plan.has_variables)
        module->variables = alloc_section(plan.variables, debug_mode ? GMEM_DDESHARE : 0);
    module->code = alloc_section(plan.code.allocated);
    module->events = alloc_section(plan.events.allocated);
    module->procedures = alloc_section(proc_bytes);
    module->data_base = plan.data_base;
    bool ok = module->constants && (module->variables || !plan.has_variables) && module->code && module->events &&
              module->procedures && read_section(source, plan.constants, module->constants) &&
              read_section(source, plan.code, module->code) && read_section(source, plan.events, module->events) &&
              (convert ? read_wide_procedures(source, plan.procedures, module->procedures)
                       : read_section(source, plan.procedures, module->procedures));
    if (!ok) {
        free_script_module(module);
        return 0;
    }
    return 1;
}

} // namespace

DWORD script_block_size(HGLOBAL block)
{
    DWORD size = block ? GlobalSize(block) : 0;
    return size ? size - 1 : 0;
}

void free_script_module(ScriptModule* module)
{
    for (HGLOBAL block : {module->constants, module->variables, module->code, module->events, module->procedures}) {
        if (block)
            GlobalFree(block);
    }
    *module = {};
}

int read_znx_file(const char* file_name, ScriptModule* module)
{
    *module = {};
    LONG offset = 0, length = 0;
    HFILE file = file_name && *file_name ? open_script_source(file_name, &offset, &length) : 0;
    if (!file || file == HFILE_ERROR)
        return 0;
    LONG file_end = _llseek(file, 0, 2);
    LONG available = file_end > offset ? file_end - offset : 0;
    if (length < 0 || length > available)
        length = available;
    ModuleSource source{file, offset, static_cast<DWORD>(length), nullptr};
    int result = load_module(source, true, module);
    _lclose(file);
    return result;
}

int read_znx_image_block(HGLOBAL image, ScriptModule* module)
{
    *module = {};
    LockedBlock<const BYTE> bytes(image);
    if (!bytes)
        return 0;
    ModuleSource source{0, 0, bytes.size(), bytes.get()};
    return load_module(source, false, module);
}

int read_znx_image(HWND form_window, ScriptModule* module)
{
    *module = {};
    HGLOBAL record = form_window_record(form_window);
    HGLOBAL image = 0;
    if (LockedBlock<const FormRecord> form(record); form)
        image = form->procedures_handle;
    return image ? read_znx_image_block(image, module) : 0;
}
