// Instances and instance data; see instance_data.h.
#include "desktop/instance_data.h"

#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/messages.h"
#include "desktop/shared_state.h"
#include "kernel/program_launch.h"
#include "win/modules.h"

namespace platform::desktop {

namespace {
// The most instance data one request moves: a 16-bit data segment.
constexpr uint32_t max_instance_bytes = 0x10000;

#pragma pack(push, 1)
// The request as sent between programs. Packing fixes the layout: 8 bytes of offset and 4 of count
// put module at byte 12.
struct InstanceDataRequest {
    uint64_t offset; // from the start of the module
    uint32_t count;
    char module[program_path_bytes]; // as the dynamic linker names it ("" the program)
};
#pragma pack(pop)
static_assert(sizeof(InstanceDataRequest) == 12 + program_path_bytes);

// A place in the writable data of a loaded module.
struct DataPlace {
    // The asking side fills address and count and receives module and offset; the answering side
    // fills wanted_module, offset and count and receives address.
    uintptr_t address = 0;
    uint64_t count = 0;
    const char* wanted_module = nullptr; // lookup by module (answers)
    bool is_found = false;
    std::string module;
    uint64_t offset = 0;
};

bool segment_holds(const dl_phdr_info* info, uintptr_t address, uint64_t count)
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_W))
            continue;
        uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        // The order avoids wraparound: count is known to fit before it is subtracted. With p_memsz
        // 0x1000 and count 0x10, the last start accepted is 0xFF0 into the segment.
        if (address >= start && count <= ph.p_memsz && address - start <= ph.p_memsz - count)
            return true;
    }
    return false;
}

// Callback of dl_iterate_phdr, where a nonzero return ends the walk. It resolves a module and
// offset to an address when wanted_module is set, else an address to its module and offset.
int find_place(dl_phdr_info* info, size_t, void* data) noexcept
{
    auto* place = static_cast<DataPlace*>(data);
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    if (place->wanted_module) {
        if (std::strcmp(name, place->wanted_module) != 0)
            return 0;
        uintptr_t address = info->dlpi_addr + place->offset;
        // A sum below the load address has wrapped. The module is the right one, so the walk ends
        // with is_found still false.
        if (address < info->dlpi_addr || !segment_holds(info, address, place->count))
            return 1;
        place->address = address;
        place->is_found = true;
        return 1;
    }
    if (!segment_holds(info, place->address, place->count))
        return 0;
    place->module = name;
    place->offset = place->address - info->dlpi_addr;
    place->is_found = true;
    return 1;
}

// The slot of the latest other live instance of this program whose instance
// handle is `instance` (any when 0), or -1. Call under StateLock.
int instance_slot(HINSTANCE instance)
{
    // Frees the slots of ended programs first, so that none of them is picked as an instance.
    reap_dead_programs();
    const DesktopState& st = state();
    const ProgramSlot& self = st.programs[own_slot()];
    int best = -1;
    for (uint32_t i = 0; i < max_programs; ++i) {
        const ProgramSlot& p = st.programs[i];
        if (i == own_slot() || p.pid == 0 || std::strcmp(p.program, self.program) != 0)
            continue;
        if (instance && p.instance != instance)
            continue;
        // Slot numbers do not tell age, so the highest join_order decides which instance is
        // latest.
        if (best < 0 || p.join_order > st.programs[best].join_order)
            best = static_cast<int>(i);
    }
    return best;
}
} // namespace

HINSTANCE previous_instance()
{
    if (!join())
        return 0;
    HINSTANCE own = GetModuleHandle(nullptr);
    StateLock lock;
    // Recorded even when no other instance exists, since later ones match on it. The search skips
    // this program's own slot and cannot return it.
    state().programs[own_slot()].instance = own;
    int slot = instance_slot(0);
    return slot < 0 ? 0 : state().programs[slot].instance;
}

HINSTANCE new_program_instance()
{
    if (!join())
        return 0;
    StateLock lock;
    reap_dead_programs();
    DesktopState& st = state();
    constexpr uint32_t count = last_program_instance - first_program_instance + 1;
    // One try for each number in the range, so a full range ends the loop with 0.
    for (uint32_t tries = 0; tries < count; ++tries) {
        uint32_t next = st.header.next_instance;
        // The counter may stand one past the last number after a previous call; it starts over
        // here.
        if (next < first_program_instance || next > last_program_instance)
            next = first_program_instance;
        st.header.next_instance = next + 1;
        bool is_taken = false;
        for (const ProgramSlot& p : st.programs)
            is_taken = is_taken || (p.pid != 0 && p.instance == next);
        if (!is_taken)
            return static_cast<HINSTANCE>(next);
    }
    return 0;
}

int copy_instance_data(HINSTANCE instance, void* address, int count)
{
    // The sign is tested before the cast, which would turn a negative count into a huge one.
    if (count <= 0 || static_cast<uint32_t>(count) > max_instance_bytes || !instance || !join())
        return 0;
    DataPlace place;
    place.address = reinterpret_cast<uintptr_t>(address);
    place.count = static_cast<uint64_t>(count);
    dl_iterate_phdr(find_place, &place);
    if (!place.is_found)
        return 0;
    int slot = -1;
    {
        // The lock covers only the slot lookup. The request below waits for another program, and
        // holding the lock meanwhile would block programs that need the shared state.
        StateLock lock;
        slot = instance_slot(instance);
    }
    if (slot < 0)
        return 0;
    InstanceDataRequest request {};
    request.offset = place.offset;
    request.count = static_cast<uint32_t>(count);
    std::snprintf(request.module, sizeof request.module, "%s", place.module.c_str());
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    long n = request_instance_data(static_cast<uint32_t>(slot), &request, sizeof request, bytes.data(), bytes.size());
    // A failed exchange gives -1 and a refusal gives 0 bytes. The answer lands in a separate
    // buffer, so the caller's variable stays unchanged unless the full count arrived.
    if (n != count)
        return 0;
    std::memcpy(address, bytes.data(), bytes.size());
    return count;
}

std::vector<uint8_t> answer_instance_data_request(const uint8_t* body, size_t size)
{
    InstanceDataRequest request;
    if (size != sizeof request)
        return {};
    std::memcpy(&request, body, sizeof request);
    // The name comes from another program's bytes; the forced end keeps strcmp inside the field.
    request.module[sizeof request.module - 1] = '\0';
    // Bounds the copy made below, whatever count the request names.
    if (request.count == 0 || request.count > max_instance_bytes)
        return {};
    DataPlace place;
    place.wanted_module = request.module;
    place.offset = request.offset;
    place.count = request.count;
    dl_iterate_phdr(find_place, &place);
    // Unknown modules and ranges outside one writable segment end here, before any byte is read.
    if (!place.is_found)
        return {};
    const auto* from = reinterpret_cast<const uint8_t*>(place.address);
    return std::vector<uint8_t>(from, from + request.count);
}

} // namespace platform::desktop
