/*
 * Builds the module file in memory and writes it in one go. build_module_image reserves room for
 * the file header, appends the sections behind it through append_table, which returns the size and
 * file offset for the directory, and copies the finished header into the reserved room last. The
 * contents are taken from the global state of the emitter, the types and the procedures, so the
 * compilation must be finished before. A debug build adds one more section, which has its own
 * header filled in the same way.
 */
#include "module_writer.h"

#include "compile_state.h"
#include "compiler_files.h"
#include "compiler_text.h"
#include "emitter.h"
#include "procedures.h"
#include "types.h"

#include <array>
#include <cstring>

namespace {

void append(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Elements are copied as they lie in memory, so T must be a plain structure with exactly the
// layout of the file. The offset counts from the start of the file; an empty table gets size 0 and
// the current end as its offset.
template <typename T>
SectionEntry append_table(std::vector<uint8_t>& out, const std::vector<T>& table)
{
    SectionEntry e{static_cast<uint32_t>(table.size() * sizeof(T)), static_cast<uint32_t>(out.size())};
    if (!table.empty())
        append(out, table.data(), e.size);
    return e;
}

// A procedure written in the source counts once it has an entry point; one of library kind 2
// counts regardless of its entry, and appears in the procedure table too if it has a library text.
bool has_event_entry(const Procedure& p)
{
    return (!p.has_library_text && p.entry != 0) || p.library_kind == 2;
}

void write_debug_section(std::vector<uint8_t>& out, SectionEntry& directory_entry)
{
    auto& e = g_emitter;
    // Must come before e.lines is appended, since it completes the line entries.
    finish_line_table();
    directory_entry.offset = static_cast<uint32_t>(out.size());
    // Kept as an offset and not as a pointer, because the appends below may move the vector's
    // storage.
    size_t header_at = out.size();
    DebugSectionHeader header{};
    header.version = 200;
    append(out, &header, sizeof header);
    header.tables[0] = append_table(out, e.lines);
    std::vector<SymbolEntry> symbols;
    std::vector<int16_t> origins;
    for (int i = 0; i < symbol_slot_count; ++i) {
        // Both tables are written without their empty slots, each by its own mark, so a position
        // in the file is not a slot number.
        if (g_compile.symbols.slots[i].kind != kind_empty)
            symbols.push_back(g_compile.symbols.slots[i]);
        if (g_compile.symbols.origins[i] != symbol_origin_empty)
            origins.push_back(g_compile.symbols.origins[i]);
    }
    header.tables[1] = append_table(out, symbols);
    header.tables[2] = append_table(out, origins);
    std::vector<RecordTypeEntry> types;
    std::vector<RecordElement> elements;
    for (const auto& r : g_types.record_types) {
        RecordTypeEntry t{};
        std::memcpy(t.name, r.name, sizeof t.name);
        t.size = static_cast<int16_t>(r.size);
        // A flag and not an index: the elements of all types are written one after the other in
        // the order of the types.
        t.first_element = r.elements.empty() ? 0 : 1;
        types.push_back(t);
        for (size_t i = 0; i < r.elements.size(); ++i) {
            RecordElement el = r.elements[i];
            // The next field becomes a flag that another element of the same type follows; three
            // elements get 1, 1, 0.
            el.next = i + 1 < r.elements.size() ? 1 : 0;
            elements.push_back(el);
        }
    }
    header.tables[3] = append_table(out, types);
    header.tables[4] = append_table(out, elements);
    header.tables[5] = append_table(out, g_types.arrays);
    std::vector<std::array<char, 128>> files;
    for (const auto& name : g_compile.source_files) {
        // Each name fills a fixed 128-byte entry, zeroed first so that no stray bytes reach the
        // file.
        std::array<char, 128> f{};
        copy_text(f.data(), f.size(), name.c_str());
        files.push_back(f);
    }
    header.tables[6] = append_table(out, files);
    header.tables[7] = append_table(out, g_procedures.parameters);
    std::vector<ProcedureRecord> procedures;
    for (const auto& p : g_procedures.procedures) {
        ProcedureRecord r{};
        std::memcpy(r.name, p.name, sizeof r.name);
        r.library_text = p.has_library_text ? 1 : 0;
        r.parameter_count = static_cast<uint8_t>(p.parameter_count);
        r.library_kind = static_cast<uint8_t>(p.library_kind);
        r.first_parameter = static_cast<int16_t>(p.first_parameter);
        r.entry = static_cast<int16_t>(p.entry);
        r.return_slot = static_cast<int16_t>(p.return_slot);
        procedures.push_back(r);
    }
    header.tables[8] = append_table(out, procedures);
    // The section's size covers the nine tables without the header in front of them, while its
    // offset points at that header.
    uint32_t total = 0;
    for (int i = 0; i < 9; ++i)
        total += header.tables[i].size;
    directory_entry.size = total;
    std::memcpy(out.data() + header_at, &header, sizeof header);
}

}  // namespace

std::vector<uint8_t> build_module_image()
{
    auto& e = g_emitter;
    // The header's room is taken at once so that the offsets append_table returns are already file
    // offsets.
    std::vector<uint8_t> out(sizeof(ModuleFileHeader));
    ModuleFileHeader header{};
    header.marker1 = -2;
    header.marker2 = -1;
    // Four bytes: the three letters and the closing NUL.
    std::memcpy(header.magic, "ZNX", 4);
    header.version = e.has_line_table ? module_version_debug : module_version_release;
    header.one = 1;
    auto& dir = header.sections;
    dir[0] = append_table(out, module_data_bytes());
    // Global data has a size but no bytes in the file, hence offset 0.
    dir[1] = {static_cast<uint32_t>(e.global_data_size), 0};
    dir[2] = append_table(out, e.code);
    std::vector<EventEntry> events;
    std::vector<ProcEntry> procs;
    for (const auto& p : g_procedures.procedures) {
        if (has_event_entry(p)) {
            EventEntry ev{};
            copy_text(ev.name, sizeof ev.name, p.name);
            ansi_upper_in_place(ev.name);
            // Library kind 2 has no code of its own to enter, so its entry is written as 0.
            ev.entry = static_cast<int16_t>(p.library_kind == 2 ? 0 : p.entry);
            ev.parameter_count = static_cast<int16_t>(p.parameter_count);
            events.push_back(ev);
        }
        if (p.has_library_text) {
            ProcEntry pe{};
            copy_text(pe.text, sizeof pe.text, p.library_text.c_str());
            bool is_sub = p.kind == kind_sub || p.kind == kind_extern_sub;
            // A SUB returns nothing and gets 0; a function's result type comes from the type mark
            // of its name.
            pe.result_type = static_cast<int16_t>(is_sub ? 0 : suffix_type(p.name));
            pe.parameter_count = static_cast<uint8_t>(p.parameter_count);
            pe.library_kind = static_cast<uint8_t>(p.library_kind);
            // Only the first 16 parameters are described.
            for (int i = 0; i < p.parameter_count && i < 16; ++i) {
                const ParameterEntry& param = g_procedures.parameters[p.first_parameter + i];
                pe.parameters[i] = {param.type, static_cast<uint8_t>(param.by_reference ? 1 : 0)};
            }
            procs.push_back(pe);
        }
    }
    dir[3] = append_table(out, events);
    dir[4] = append_table(out, procs);
    if (e.has_line_table)
        write_debug_section(out, dir[8]);
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

bool write_module_file(const char* path)
{
    std::vector<uint8_t> image = build_module_image();
    return write_whole_file(path, image.data(), image.size());
}

std::string module_file_name(const char* source)
{
    std::string path = source;
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory: C:\V1.2\MAIN becomes
    // C:\V1.2\MAIN.ZNX, while C:\V1.2\MAIN.BAS has its ending replaced.
    size_t slash = path.find_last_of("\\:/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".ZNX";
    return path.substr(0, dot + 1) + "ZNX";
}
