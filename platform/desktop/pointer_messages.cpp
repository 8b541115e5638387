// The messages whose lParam points to memory, and how they travel between
// programs (see pointer_messages.h).
#include "desktop/pointer_messages.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "desktop/messages.h"
#include "desktop/shared_blocks.h"
#include "win/controls.h"
#include "win/kernel_memory.h"
#include "win/messages.h"
#include "win/user.h"

namespace platform::desktop {
namespace {

// What a message's lParam is to the receiver, before its size is known.
enum class Carried : uint8_t {
    String,    // a text read up to its NUL
    Item,      // a list item's text, or its 32-bit value in a list without strings
    Text,      // a buffer of wParam bytes a text is written into
    ItemText,  // a buffer the item's text (or 32-bit value) is written into
    InRect,    // a RECT read
    OutRect,   // a RECT written
    InWords,   // wParam 16-bit numbers read
    OutWords,  // wParam 16-bit numbers written
    Line,      // EM_GETLINE's buffer
};

// By class (nullptr: any), message, what lParam carries and what the
// message answers when it cannot be carried.
#define FOR_EACH_POINTER_MESSAGE(X)                                   \
    X(nullptr, WM_SETTEXT, String, FALSE)                             \
    X(nullptr, WM_GETTEXT, Text, 0)                                   \
    X("EDIT", EM_GETRECT, OutRect, 0)                                 \
    X("EDIT", EM_SETRECT, InRect, 0)                                  \
    X("EDIT", EM_SETRECTNP, InRect, 0)                                \
    X("EDIT", EM_REPLACESEL, String, 0)                               \
    X("EDIT", EM_GETLINE, Line, 0)                                    \
    X("EDIT", EM_SETTABSTOPS, InWords, FALSE)                         \
    X("LISTBOX", LB_ADDSTRING, Item, LB_ERR)                          \
    X("LISTBOX", LB_INSERTSTRING, Item, LB_ERR)                       \
    X("LISTBOX", LB_SELECTSTRING, Item, LB_ERR)                       \
    X("LISTBOX", LB_FINDSTRING, Item, LB_ERR)                         \
    X("LISTBOX", LB_FINDSTRINGEXACT, Item, LB_ERR)                    \
    X("LISTBOX", LB_DIR, String, LB_ERR)                              \
    X("LISTBOX", LB_GETTEXT, ItemText, LB_ERR)                        \
    X("LISTBOX", LB_GETSELITEMS, OutWords, LB_ERR)                    \
    X("LISTBOX", LB_SETTABSTOPS, InWords, FALSE)                      \
    X("LISTBOX", LB_GETITEMRECT, OutRect, LB_ERR)                     \
    X("COMBOBOX", CB_ADDSTRING, Item, CB_ERR)                         \
    X("COMBOBOX", CB_INSERTSTRING, Item, CB_ERR)                      \
    X("COMBOBOX", CB_FINDSTRING, Item, CB_ERR)                        \
    X("COMBOBOX", CB_SELECTSTRING, Item, CB_ERR)                      \
    X("COMBOBOX", CB_FINDSTRINGEXACT, Item, CB_ERR)                   \
    X("COMBOBOX", CB_DIR, String, CB_ERR)                             \
    X("COMBOBOX", CB_GETLBTEXT, ItemText, CB_ERR)                     \
    X("COMBOBOX", CB_GETDROPPEDCONTROLRECT, OutRect, CB_ERR)

struct PointerMessage {
    const char* class_name;
    UINT message;
    Carried carried;
    LRESULT refused;
};

constexpr PointerMessage pointer_messages[] = {
#define X(class_name, message, carried, refused) {class_name, message, Carried::carried, refused},
    FOR_EACH_POINTER_MESSAGE(X)
#undef X
};

// The control messages count from WM_USER; none of the table's goes past
// this.
constexpr UINT last_control_message = WM_USER + 35;
// The largest block a message carries.
constexpr uint32_t largest_carried = 0xFFFF;

bool is_list_class(const char* name) { return strcasecmp(name, "LISTBOX") == 0; }

// Owner-drawn lists without strings keep a 32-bit value per item.
bool has_item_strings(HWND hwnd, const char* class_name)
{
    auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD has_strings = is_list_class(class_name) ? LBS_HASSTRINGS : CBS_HASSTRINGS;
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & has_strings);
}

uint32_t item_text_bytes(HWND hwnd, const char* class_name, WPARAM index)
{
    if (!has_item_strings(hwnd, class_name))
        return sizeof(DWORD);
    UINT length_message = is_list_class(class_name) ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
    LRESULT length = SendMessage(hwnd, length_message, index, 0);
    return length < 0 ? 1 : static_cast<uint32_t>(length) + 1;
}

PointerUse use_of(const PointerMessage& m, HWND hwnd, const char* class_name, WPARAM wparam)
{
    PointerUse use{PointerKind::None, 0, m.refused};
    switch (m.carried) {
    case Carried::String: use.kind = PointerKind::InString; break;
    case Carried::Item:
        if (has_item_strings(hwnd, class_name))
            use.kind = PointerKind::InString;
        break;
    case Carried::Text: use = {wparam ? PointerKind::OutText : PointerKind::None, wparam, m.refused}; break;
    case Carried::ItemText: use = {PointerKind::OutBytes, item_text_bytes(hwnd, class_name, wparam), m.refused}; break;
    case Carried::InRect: use = {PointerKind::InBytes, sizeof(RECT), m.refused}; break;
    case Carried::OutRect: use = {PointerKind::OutBytes, sizeof(RECT), m.refused}; break;
    case Carried::InWords: use = {wparam ? PointerKind::InBytes : PointerKind::None, wparam * 2u, m.refused}; break;
    case Carried::OutWords: use = {wparam ? PointerKind::OutBytes : PointerKind::None, wparam * 2u, m.refused}; break;
    case Carried::Line: use.kind = PointerKind::LineBuffer; break;
    }
    return use;
}

// The bytes from a shareable block's far pointer to the block's end; 0
// for any other value.
uint32_t shared_bytes_from(LPARAM lparam)
{
    auto far = static_cast<FarPtr>(lparam);
    SharedSelectorView view{};
    if (!is_shared_selector(SELECTOROF(far)) || !view_shared_selector(SELECTOROF(far), &view) || !view.data)
        return 0;
    uint64_t offset = static_cast<uint64_t>(view.tile_index) * 0x10000 + OFFSETOF(far);
    return offset < view.size ? static_cast<uint32_t>(view.size - offset) : 0;
}

// The bytes a use moves through the memory at `mine`, of which `room` may
// be read or written: a text is read up to its NUL or the room's end, a
// text written and a line are cut to the room, other bytes must fit it; 0
// when they cannot be carried.
uint32_t carried_bytes(const PointerUse& use, const void* mine, uint32_t room)
{
    uint32_t bytes = use.bytes;
    switch (use.kind) {
    case PointerKind::InString:
        bytes = static_cast<uint32_t>(strnlen(static_cast<const char*>(mine), std::min(room, largest_carried))) + 1;
        break;
    case PointerKind::LineBuffer: {
        if (room < 2)
            return 0;
        uint16_t size = 0;
        std::memcpy(&size, mine, sizeof size);
        bytes = std::min<uint32_t>(size < 2 ? 2 : size, room);
        break;
    }
    case PointerKind::OutText: bytes = std::min(bytes, room); break;
    case PointerKind::None:
    case PointerKind::InBytes:
    case PointerKind::OutBytes:
        if (bytes > room)
            return 0;
        break;
    }
    return bytes <= largest_carried ? bytes : 0;
}

} // namespace

bool may_carry_pointer(UINT message)
{
    return message == WM_SETTEXT || message == WM_GETTEXT || (message >= WM_USER && message <= last_control_message);
}

PointerUse pointer_use_of_own_window(HWND hwnd, UINT message, WPARAM wparam)
{
    char class_name[64] = {};
    GetClassName(hwnd, class_name, sizeof class_name);
    for (const PointerMessage& m : pointer_messages)
        if (m.message == message && (!m.class_name || strcasecmp(m.class_name, class_name) == 0))
            return use_of(m, hwnd, class_name, wparam);
    return {};
}

// Bits 0-22: the bytes; bit 23: refused with -1 rather than 0; bits
// 24-31: the kind.
LRESULT pack_pointer_use(const PointerUse& use)
{
    uint32_t bytes = use.bytes <= largest_carried ? use.bytes : largest_carried + 1;
    uint32_t packed = (static_cast<uint32_t>(use.kind) << 24) | (use.refused == -1 ? 1u << 23 : 0) | bytes;
    return static_cast<LRESULT>(packed);
}

PointerUse unpack_pointer_use(LRESULT packed)
{
    auto bits = static_cast<uint32_t>(packed);
    auto kind = static_cast<PointerKind>(bits >> 24);
    if (kind > PointerKind::LineBuffer)
        kind = PointerKind::None;
    return {kind, bits & 0x7FFFFF, (bits & (1u << 23)) ? -1 : 0};
}

bool is_carried_in_shared_block(const PointerUse& use, LPARAM lparam)
{
    uint32_t room = shared_bytes_from(lparam);
    if (room == 0)
        return false;
    const void* at = far_to_native(static_cast<FarPtr>(lparam), room);
    switch (use.kind) {
    case PointerKind::None: return true;
    case PointerKind::InString: return std::memchr(at, 0, room) != nullptr;
    case PointerKind::LineBuffer: return carried_bytes(use, at, room) != 0;
    case PointerKind::InBytes:
    case PointerKind::OutBytes:
    case PointerKind::OutText: return use.bytes <= room;
    }
    return false;
}

LRESULT send_through_shared_block(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const PointerUse& use)
{
    // The sender's own bytes at lParam end with its block, when it lies in
    // one (a script's): nothing is read or written past that end.
    auto* mine = static_cast<char*>(lparam_to_pointer(lparam));
    uint32_t room = mine ? lparam_buffer_room(lparam, largest_carried + 1) : 0;
    uint32_t bytes = mine ? carried_bytes(use, mine, room) : 0;
    if (bytes == 0)
        return use.refused;
    if (use.kind == PointerKind::OutText)
        wparam = bytes; // the buffer's size, cut to the room
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes);
    auto* shared = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!shared) {
        if (block)
            GlobalFree(block);
        return use.refused;
    }
    bool is_read = use.kind == PointerKind::InString || use.kind == PointerKind::InBytes ||
                   use.kind == PointerKind::LineBuffer;
    if (is_read)
        std::memcpy(shared, mine, std::min(bytes, room)); // a text without its NUL gets the block's zero
    if (use.kind == PointerKind::LineBuffer) {
        auto size = static_cast<uint16_t>(bytes);
        std::memcpy(shared, &size, sizeof size);
    }
    LRESULT result = use.refused;
    send_message(hwnd, message, wparam, static_cast<LPARAM>(native_to_far(shared)), &result);
    if (use.kind == PointerKind::OutText) {
        // The receiver's count is not trusted to lie inside the buffer.
        size_t length = strnlen(shared, bytes - 1);
        std::memcpy(mine, shared, length);
        mine[length] = '\0';
        result = static_cast<LRESULT>(length);
    } else if (use.kind == PointerKind::OutBytes || use.kind == PointerKind::LineBuffer) {
        std::memcpy(mine, shared, bytes);
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

} // namespace platform::desktop
