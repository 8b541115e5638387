// The desktop's global atom table behind the kernel's atom-store seam.
#include <string>

#include "desktop/global_atoms.h"
#include "desktop/shared_state.h"
#include "kernel/atom_table.h"

namespace platform::desktop {

namespace {
// Adapts the kernel's AtomStore interface to the desktop's global atom functions. Names are copied
// into a std::string first because those functions take NUL-terminated text. The object holds no
// state of its own, so one static instance serves every caller.
class DesktopAtomStore final : public AtomStore {
public:
    ATOM add(std::string_view name) override { return add_global_atom(std::string(name).c_str()); }
    ATOM find(std::string_view name) override { return find_global_atom(std::string(name).c_str()); }
    bool name(ATOM atom, std::string& out) override
    {
        char buffer[atom_name_bytes];
        if (!global_atom_name(atom, buffer, sizeof buffer))
            return false;
        out = buffer;
        return true;
    }
    // delete_global_atom returns 0 on success, which becomes true here.
    bool release(ATOM atom) override { return delete_global_atom(atom) == 0; }
    ATOM register_name(std::string_view name) override { return register_desktop_name(std::string(name).c_str()); }
};
} // namespace

AtomStore* desktop_atom_store()
{
    static DesktopAtomStore s_store;
    return join() ? &s_store : nullptr;
}

} // namespace platform::desktop
