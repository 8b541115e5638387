// The menu bar of a form, built from its menu text, and the replacement of a
// window's menu.
//
// Command ids are the ids of the form's menu item objects (kind 500), found
// by the name after the line's last comma without regard to case; a line
// without a name, with a name no such object has, or a separator gets the id
// of the menu item object "DefaultMenu" (0 when there is none).
//
// Items whose text begins with ">>" move, after the bar is built, into a
// cascading submenu of the item before them.
#include "shell/form_frame.h"

#include "form_record.h"
#include "shell/form_menu_text.h"
#include "forms/forms.h"
#include "win/kernel_text.h"
#include "win/menus.h"

#include <cstring>

namespace {

constexpr size_t max_menu_item_text = 80;

// The id of the first menu item object with that name, 0 for none.
WORD menu_object_id(FormRecord* form, const std::string& name)
{
    FormObject* objects = form_objects(form);
    for (WORD i = 0; i < form->object_count; ++i) {
        const char* object_name = heap_text(objects[i].name);
        if (objects[i].kind == static_cast<WORD>(ObjectKind::MenuItem) && object_name &&
            lstrcmpi(object_name, name.c_str()) == 0)
            return objects[i].id;
    }
    return 0;
}

// The menu text of the record: up to its NUL or the end of its block.
std::string menu_text(HGLOBAL menu_block)
{
    LockedBlock<const char> text(menu_block);
    if (!text)
        return {};
    return std::string(text.get(), strnlen(text.get(), text.size()));
}

// The title before the current one, appended to the bar once its items are
// known.
struct PendingTitle {
    std::string text;
    WORD id;
    HMENU popup;  // 0 while no item was collected for it
};

void append_title(HMENU bar, PendingTitle* title)
{
    if (title->popup)
        AppendMenu(bar, MF_POPUP, title->popup, title->text.c_str());
    else
        AppendMenu(bar, MF_STRING, title->id, title->text.c_str());
    title->popup = 0;
}

std::string item_text(HMENU popup, int position)
{
    char text[max_menu_item_text + 1] = "";
    GetMenuString(popup, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Moves the ">>" items of a popup into cascading submenus of the item with
// text before each run of them.
void build_cascades(HMENU popup)
{
    std::string last_text;
    bool has_last = false;
    HMENU cascade = 0;
    for (int position = 0; position < GetMenuItemCount(popup);) {
        std::string text = item_text(popup, position);
        if (text.empty()) {
            ++position;
            continue;
        }
        if (!text.starts_with(">>") || !has_last) {
            cascade = 0;
            last_text = text;
            has_last = true;
            ++position;
            continue;
        }
        if (cascade == 0) {
            cascade = CreatePopupMenu();
            ModifyMenu(popup, position - 1, MF_BYPOSITION | MF_POPUP, cascade, last_text.c_str());
        }
        size_t rest = text.find_first_not_of(' ', 2);
        std::string moved = rest == std::string::npos ? "" : text.substr(rest);
        if (moved == "_")
            AppendMenu(cascade, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenu(cascade, MF_STRING, GetMenuItemID(popup, position), moved.c_str());
        DeleteMenu(popup, position, MF_BYPOSITION);
    }
}

} // namespace

HMENU build_form_menu(HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    if (!form)
        return 0;
    WORD default_id = menu_object_id(form.get(), "DefaultMenu");
    std::string text = menu_text(form->menu_handle);
    if (text.empty())
        return 0;
    HMENU bar = 0;
    PendingTitle title{};
    for (size_t start = 0; start < text.size();) {
        MenuLine line = read_menu_line(text, start, &start);
        if (line.text.empty())
            continue;
        bool is_separator = line.text == "_";
        WORD id = is_separator || line.name.empty() ? 0 : menu_object_id(form.get(), line.name);
        if (id == 0)
            id = default_id;
        if (!line.is_item) {
            if (bar)
                append_title(bar, &title);
            else
                bar = CreateMenu();
            title = PendingTitle{line.text, id, 0};
            continue;
        }
        if (bar == 0)
            break;
        if (title.popup == 0)
            title.popup = CreatePopupMenu();
        if (is_separator)
            AppendMenu(title.popup, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenu(title.popup, MF_STRING, id, line.text.c_str());
    }
    if (bar == 0)
        return 0;
    append_title(bar, &title);
    for (int position = 0; position < GetMenuItemCount(bar); ++position)
        if (HMENU popup = GetSubMenu(bar, position))
            build_cascades(popup);
    return bar;
}

void replace_window_menu(HWND window, HMENU menu)
{
    HMENU old = GetMenu(window);
    SetMenu(window, menu);
    if (old && old != menu)
        DestroyMenu(old);
}
