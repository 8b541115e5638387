// Menus as the menu manager keeps them.
//
// Invariant: a popup item's `id` is the HMENU of its popup, which lives as
// long as the item (DeleteMenu and DestroyMenu destroy it; RemoveMenu hands
// it back to the caller).
#pragma once

#include <string>
#include <vector>

#include "win/menus.h"

namespace platform {

struct MenuItem {
    UINT flags = 0; // MF_ state and kind bits
    UINT id = 0;    // command id, or the popup's HMENU
    std::string text;
    HBITMAP bitmap = 0; // MF_BITMAP items: drawn in place of a text

    bool is_popup() const { return (flags & MF_POPUP) != 0; }
    bool is_separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool is_bitmap() const { return (flags & MF_BITMAP) != 0; }
    bool is_inactive() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
    bool is_popup = false;
    bool is_system = false;
    std::vector<MenuItem> items;
};

// The menu behind handle, or nullptr.
Menu* menu_of(HMENU menu);
HMENU create_menu_object(bool is_popup);

// The position of the item named by (item, flags) in menu: by position, or
// by command id searched through the popups too (*owner gets the menu that
// holds it). -1 when there is none.
int find_menu_item(HMENU menu, UINT item, UINT flags, HMENU* owner);

// The item's mnemonic (the letter after '&', lower case) or 0.
char menu_item_mnemonic(const MenuItem& item);

} // namespace platform
