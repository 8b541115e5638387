// The small services that the panel's requests, display and clearing share:
// objects by id, their whole texts, and the data separator they work under.
#include "data/panels.h"

#include "shell/shell.h"

#include <cstring>

PanelRecord* begin_panel_operation(HWND form_window, int id)
{
    if (!find_panel(form_window, id))
        return nullptr;
    SetFocus(form_window);
    PanelRecord* panel = find_panel(form_window, id);
    if (panel)
        panel->last_error = 0;
    return panel;
}

int object_index_of(HWND form_window, int object_id)
{
    if (object_id < 1)
        return -1;
    return find_object_index(form_window_record(form_window), static_cast<WORD>(object_id));
}

std::string object_text(HWND form_window, int object_id)
{
    int index = object_index_of(form_window, object_id);
    HGLOBAL text = index >= 0 ? get_object_value_text(form_window_record(form_window), index, 0) : 0;
    std::string value = text_of_handle(text);
    if (text)
        GlobalFree(text);
    return value;
}

void set_object_text(HWND form_window, int object_id, const std::string& text)
{
    int index = object_index_of(form_window, object_id);
    HGLOBAL block = index >= 0 ? new_text_block(text) : 0;
    if (block)
        assign_object_value(form_window, index, block, VALUE_TEXT, FALSE);
}

TabDataSeparator::TabDataSeparator() { set_data_separator("\t", m_previous); }

TabDataSeparator::~TabDataSeparator()
{
    char ignored[2];
    set_data_separator(m_previous, ignored);
}

bool reads_as_true(const char* value)
{
    return value && value[0] != '\0' && std::strchr(" 1YTyt", value[0]) != nullptr;
}
