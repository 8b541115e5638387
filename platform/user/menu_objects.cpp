// Menu handles and the calls that build and query menus.
#include "user/menu_objects.h"

#include <cctype>
#include <cstring>

#include "kernel/handle_table.h"

namespace platform {

namespace {

// Holds the menus in one handle table and carries out the calls that build, change, query and
// destroy them. A popup item stores its submenu's handle as its id, so menus form trees that are
// searched and destroyed recursively. Calls that take a command or a position go through
// find_menu_item, which also tells which menu owns the item, as a command may lie in a nested
// popup. Item pointers point into the owner's vector and go stale once items are added or removed.
// Nothing here redraws a menu bar; that is left to the caller and DrawMenuBar.
HandleTable<Menu>& menus()
{
    static HandleTable<Menu> table;
    return table;
}

// The flags that describe an item's kind and state, as stored.
constexpr UINT item_flag_mask = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                                MF_SEPARATOR | MF_HELP | MF_HILITE | MF_BITMAP | MF_OWNERDRAW;

// Only kind and state bits are stored: lookup bits such as MF_BYPOSITION are dropped, and
// MF_HILITE is cleared so that a new item never starts out selected. A null text gives an empty
// one.
MenuItem make_item(UINT flags, UINT item, LPCSTR text)
{
    MenuItem m;
    m.flags = flags & item_flag_mask & ~MF_HILITE;
    m.id = item;
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        m.text = text;
    // A bitmap item's "text" is the bitmap handle.
    if ((flags & MF_BITMAP) && !(flags & MF_SEPARATOR))
        m.bitmap = static_cast<HBITMAP>(reinterpret_cast<uintptr_t>(text) & 0xFFFF);
    if (m.is_separator())
        m.id = 0;
    return m;
}

// With MF_POPUP the item number must be the handle of an existing menu; otherwise any number will
// do.
bool is_valid_popup_item(UINT flags, UINT item) { return !(flags & MF_POPUP) || menu_of(static_cast<HMENU>(item)); }

void destroy_menu_tree(HMENU handle)
{
    Menu* m = menu_of(handle);
    if (!m)
        return;
    // The items are moved out and the handle released before the submenus are visited. The loop
    // then does not depend on the released Menu, and a handle met a second time is no longer
    // found, which ends the recursion.
    std::vector<MenuItem> items = std::move(m->items);
    menus().release(handle);
    for (const MenuItem& item : items)
        if (item.is_popup())
            destroy_menu_tree(static_cast<HMENU>(item.id));
}

} // namespace

Menu* menu_of(HMENU menu) { return menu ? menus().get(menu) : nullptr; }

HMENU create_menu_object(bool is_popup)
{
    Menu m;
    m.is_popup = is_popup;
    return menus().allocate(std::move(m));
}

// Returns the item's index in the menu written to *owner, or -1 with *owner left as it was. By
// position only this menu's own items count; by command the popups below it are searched too.
int find_menu_item(HMENU menu, UINT item, UINT flags, HMENU* owner)
{
    Menu* m = menu_of(menu);
    if (!m)
        return -1;
    if (flags & MF_BYPOSITION) {
        // The position is unsigned, so -1 arrives as a huge number and fails here as well.
        if (item >= m->items.size())
            return -1;
        *owner = menu;
        return static_cast<int>(item);
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // A popup's id is a handle and could equal some command by chance, so popups are never
        // matched by command; they can be reached only by position. Separators all have id 0 and
        // are passed over too.
        if (!it.is_popup() && !it.is_separator() && it.id == item) {
            *owner = menu;
            return static_cast<int>(i);
        }
    }
    // Submenus come after all direct items, so if a command occurs both here and in a popup, the
    // one here is found.
    for (const MenuItem& it : m->items)
        if (it.is_popup()) {
            int found = find_menu_item(static_cast<HMENU>(it.id), item, flags, owner);
            if (found >= 0)
                return found;
        }
    return -1;
}

char menu_item_mnemonic(const MenuItem& item)
{
    // Stopping one short of the end means a lone "&" as last character gives no mnemonic.
    for (size_t i = 0; i + 1 < item.text.size(); ++i) {
        if (item.text[i] != '&')
            continue;
        // "&&" stands for a literal ampersand and is skipped as a pair: "Save && E&xit" gives 'x'.
        if (item.text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast matters for characters above 127, since tolower is undefined for negative
        // values.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[i + 1])));
    }
    return 0;
}

} // namespace platform

using namespace platform;

namespace {

// The pointer is good only until the owner's items change; a caller that removes the item must
// first copy what it needs.
MenuItem* item_at(HMENU menu, UINT item, UINT flags)
{
    HMENU owner = 0;
    int i = find_menu_item(menu, item, flags, &owner);
    return i < 0 ? nullptr : &menu_of(owner)->items[static_cast<size_t>(i)];
}

} // namespace

HMENU WINAPI CreateMenu() { return create_menu_object(false); }

HMENU WINAPI CreatePopupMenu() { return create_menu_object(true); }

BOOL WINAPI DestroyMenu(HMENU menu)
{
    if (!menu_of(menu))
        return FALSE;
    destroy_menu_tree(menu);
    return TRUE;
}

// A popup added here becomes part of this menu's tree and is destroyed with it unless RemoveMenu
// takes it out first.
BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT item, LPCSTR text)
{
    Menu* m = menu_of(menu);
    if (!m || !is_valid_popup_item(flags, item))
        return FALSE;
    m->items.push_back(make_item(flags, item, text));
    return TRUE;
}

// The new item goes in front of the one found, and when that was found by command, into the popup
// that holds it rather than `menu` itself.
BOOL WINAPI InsertMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text)
{
    Menu* m = menu_of(menu);
    if (!m || !is_valid_popup_item(flags, item))
        return FALSE;
    HMENU owner = menu;
    int at = find_menu_item(menu, position, flags, &owner);
    // An unknown position appends, as a position past the end does.
    if (at < 0) {
        // An unknown command is refused, but -1 appends in either mode.
        if (!(flags & MF_BYPOSITION) && position != static_cast<UINT>(-1))
            return FALSE;
        owner = menu;
        at = static_cast<int>(m->items.size());
    }
    auto& items = menu_of(owner)->items;
    items.insert(items.begin() + at, make_item(flags, item, text));
    return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text)
{
    MenuItem* it = item_at(menu, position, flags);
    if (!it || !is_valid_popup_item(flags, item))
        return FALSE;
    // The old submenu is destroyed unless the new item names the same one, so a popup can be given
    // another title by passing its own handle with MF_POPUP.
    if (it->is_popup() && (!(flags & MF_POPUP) || it->id != item))
        destroy_menu_tree(static_cast<HMENU>(it->id));
    *it = make_item(flags, item, text);
    return TRUE;
}

// Only the item goes; a submenu it names stays alive. take_bar_items_out in mdi_menus.cpp needs
// this, as the child's system menu must outlast its place in the frame's bar.
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner = 0;
    int i = find_menu_item(menu, position, flags, &owner);
    if (i < 0)
        return FALSE;
    auto& items = menu_of(owner)->items;
    items.erase(items.begin() + i);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItem* it = item_at(menu, position, flags);
    if (!it)
        return FALSE;
    // The handle is read before RemoveMenu, because erasing the item leaves `it` pointing at
    // something else. For a plain item it is 0, which destroy_menu_tree ignores.
    HMENU popup = it->is_popup() ? static_cast<HMENU>(it->id) : 0;
    RemoveMenu(menu, position, flags);
    destroy_menu_tree(popup);
    return TRUE;
}

int WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = item_at(menu, item, flags);
    if (!it)
        return -1;
    int previous = static_cast<int>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Only the two state bits are replaced. MF_ENABLED is zero, so passing it clears both, and
    // position bits in `flags` serve the lookup without being stored.
    it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// Returns the earlier check state, 0 or MF_CHECKED, or -1 when there is no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = item_at(menu, item, flags);
    if (!it)
        return static_cast<DWORD>(-1);
    DWORD previous = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
    return previous;
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = item_at(menu, item, flags);
    if (!it)
        return static_cast<UINT>(-1);
    if (!it->is_popup())
        return it->flags;
    Menu* popup = menu_of(static_cast<HMENU>(it->id));
    UINT count = popup ? static_cast<UINT>(popup->items.size()) : 0;
    // For a popup the high byte carries the number of items: five items and no flag but MF_POPUP
    // (0x10) give 0x0510.
    return static_cast<UINT>((count << 8) | (it->flags & 0xFF));
}

int WINAPI GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    MenuItem* it = item_at(menu, item, flags);
    if (!it || !buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator: "&File" into a buffer of 5 is cut to "&Fil" and returns
    // 4. Ampersands and tabs are copied as stored.
    size_t n = std::min(it->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

UINT WINAPI GetMenuItemID(HMENU menu, int position)
{
    Menu* m = menu_of(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    // A popup gives -1, just like a bad position, while a separator gives 0.
    return it.is_popup() ? static_cast<UINT>(-1) : it.id;
}

int WINAPI GetMenuItemCount(HMENU menu)
{
    Menu* m = menu_of(menu);
    // -1 means there is no such menu; an empty menu gives 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Returns 0 both for a bad position and for an item that opens no popup.
HMENU WINAPI GetSubMenu(HMENU menu, int position)
{
    Menu* m = menu_of(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return 0;
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    return it.is_popup() ? static_cast<HMENU>(it.id) : 0;
}
