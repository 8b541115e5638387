// The consistency check of a mapped state file: every count, index and
// owner a program reads from the state lies inside the layout, and every
// text that is read as a string ends inside its field. A program reads
// these without further checks (an owner is a slot plus one, a format
// count bounds a loop over the formats, a tile names its block), so a file
// damaged on the disk would make it read and write outside the state.
// The global atoms are not checked: they hold no count, index or owner, and
// their names are read within their fields (global_atoms.cpp), so nothing
// in them can lead outside the state; they are two thirds of the file, and
// checking them touched every page of it at each start.
#include "desktop/shared_state.h"

#include <cstring>

namespace platform::desktop {
namespace {

bool ends_inside(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

bool is_owner(uint32_t owner) { return owner <= max_programs; }

bool is_block_handle(const DesktopState& st, uint16_t handle)
{
    return handle >= first_shared_selector && handle != 0xFFFF &&
           st.blocks[handle - first_shared_selector].kind == SelectorKind::Block;
}

// The first inconsistency found, or nullptr.
const char* first_inconsistency(const DesktopState& st)
{
    for (const ProgramSlot& p : st.programs)
        if (p.pid < 0 || !ends_inside(p.program, sizeof p.program))
            return "a program slot";
    for (uint8_t owner : st.window_range_owner)
        if (!is_owner(owner))
            return "the owner of a window-handle range";
    for (const WindowEntry& w : st.windows)
        if (!is_owner(w.owner) || (w.hwnd != 0 && (w.owner == 0 || !ends_inside(w.class_name, sizeof w.class_name) ||
                                                   !ends_inside(w.title, sizeof w.title))))
            return "a window entry";
    for (const SharedBlockEntry& b : st.blocks) {
        if (b.kind > SelectorKind::Tile || !is_owner(b.owner))
            return "a shareable block entry";
        if (b.kind == SelectorKind::Block && (b.size > b.file_size || b.tile_index >= shared_selector_count))
            return "the size of a shareable block";
        if (b.kind == SelectorKind::Tile &&
            (!is_block_handle(st, b.base) || b.tile_index == 0 ||
             b.tile_index > st.blocks[b.base - first_shared_selector].tile_index))
            return "a tile of a shareable block";
    }
    const ClipboardState& c = st.clipboard;
    if (!is_owner(c.open_owner) || !is_owner(c.owner) || c.format_count > max_clipboard_formats)
        return "the clipboard";
    for (uint16_t i = 0; i < c.format_count; ++i)
        if (c.formats[i].data != 0 && !is_block_handle(st, c.formats[i].data))
            return "the data of a clipboard format";
    return nullptr;
}

} // namespace

bool state_is_consistent(const DesktopState& st, std::string* what)
{
    const char* found = first_inconsistency(st);
    if (found)
        *what = found;
    return found == nullptr;
}

} // namespace platform::desktop
