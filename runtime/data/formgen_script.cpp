// The script of a generated form: PConnect opens session 1, declares each
// panel with its keys, links the panels as section 2 of the definition
// says and runs the first panel's request; the four paging buttons move
// through the first panel's rows.
//
// Names from the definition go into the script's strings with every double
// quote written twice, as the lexer reads a string, so that no name can end
// a string early and add statements to the script.
#include "data/data_access.h"
#include "data/form_generator.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD FIRST_BLOCK_SIZE = 2000;
constexpr DWORD GROWTH_MARGIN = 40;
constexpr size_t LINE_SIZE = 1024;
constexpr size_t QUOTED_SIZE = 2 * FIELD_DEFINITION_NAME_SIZE + 1;

// The columns of a link row.
constexpr int SOURCE_PANEL_COLUMN = 1;
constexpr int TARGET_PANEL_COLUMN = 2;
constexpr int SOURCE_KEYS_COLUMN = 3;
constexpr int TARGET_KEYS_COLUMN = 4;

struct PagingButton {
    const char* name;
    const char* body;
};
constexpr PagingButton paging_buttons[] = {
    {"PFirst", "  PanelFirst(Pid1)"},
    {"PPrevious", "  PanelPrior(Pid1)"},
    {"PNext", "  PanelNext(Pid1)"},
    {"PLast", "  PanelLast(Pid1)"},
};

// The key list of panel n: its key columns joined by ",", as the panel
// finds them among its columns or, for its order, as SQL writes them: a
// name with a blank or capitals quoted, so that the order names the
// column.
std::string key_list(int panel, bool as_sql)
{
    std::string keys;
    FieldDefinition field{};
    for (int i = 0; get_field_definition(i, &field); ++i) {
        if (field.panel_number != panel || !field.key)
            continue;
        if (!keys.empty())
            keys += ",";
        keys += as_sql ? sql_column_name(field.column_name) : std::string(field.column_name);
    }
    return keys;
}

// Appends the line; false once memory ran short.
bool append_line(HGLOBAL* text, const char* line)
{
    *text = append_script_line(*text, line);
    return *text != 0;
}

// Appends the formatted line; false once memory ran short.
template <typename... Arguments>
bool append(HGLOBAL* text, const char* format, Arguments... arguments)
{
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, format, arguments...);
    *text = append_script_line(*text, line);
    return *text != 0;
}

bool append_panels(HGLOBAL* text)
{
    FieldDefinition field{};
    int panel = 0;
    for (int i = 0; get_field_definition(i, &field); ++i) {
        if (field.panel_number == panel)
            continue;
        panel = field.panel_number;
        std::string keys = key_list(panel, false);
        char name[QUOTED_SIZE], quoted_keys[LINE_SIZE / 2], quoted_order[LINE_SIZE / 2], table[QUOTED_SIZE];
        quote_script_text(field.panel_name, name, sizeof name);
        quote_script_text(keys.c_str(), quoted_keys, sizeof quoted_keys);
        quote_script_text(key_list(panel, true).c_str(), quoted_order, sizeof quoted_order);
        quote_script_text(field.table_name, table, sizeof table);
        if (!append(text, "  Pid%d=PanelAccess(hWnd,%d,\"%s\",ConnectNb,\"%s\",\"%s\")", panel, panel, name,
                    quoted_keys, table))
            return false;
        if (!keys.empty() && !append(text, "  PanelSetOrderBy(Pid%d,\"%s\")", panel, quoted_order))
            return false;
    }
    return true;
}

bool append_links(HGLOBAL* text, HWND form_window, const char* table_name, int first_link_row)
{
    if (first_link_row <= 0)
        return true;
    int rows = definition_rows(form_window, table_name);
    for (int row = first_link_row; row <= rows && !is_separator_row(form_window, table_name, row); ++row) {
        char cells[4][FIELD_DEFINITION_NAME_SIZE * 4];
        const int columns[4] = {SOURCE_PANEL_COLUMN, TARGET_PANEL_COLUMN, SOURCE_KEYS_COLUMN, TARGET_KEYS_COLUMN};
        for (int c = 0; c < 4; ++c)
            definition_cell(form_window, table_name, row, columns[c], cells[c], sizeof cells[c]);
        char source_keys[LINE_SIZE / 2], target_keys[LINE_SIZE / 2];
        quote_script_text(cells[2], source_keys, sizeof source_keys);
        quote_script_text(cells[3], target_keys, sizeof target_keys);
        if (!append(text, "  Ok=PanelLink(Pid%d,Pid%d,\"%s\",\"%s\")", find_panel_number(cells[0]),
                    find_panel_number(cells[1]), source_keys, target_keys))
            return false;
    }
    return true;
}

} // namespace

void quote_script_text(const char* text, char* out, size_t size)
{
    size_t at = 0;
    for (const char* c = text; *c && at + 1 < size; ++c) {
        if (*c == '"') {
            if (at + 2 >= size)
                break;
            out[at++] = '"';
        }
        out[at++] = *c;
    }
    out[at] = '\0';
}

HGLOBAL append_script_line(HGLOBAL text, const char* line)
{
    size_t used = 0;
    if (!text) {
        text = GlobalAlloc(GHND, FIRST_BLOCK_SIZE);
        if (!text)
            return 0;
    } else if (LockedBlock<const char> chars{text}) {
        used = strnlen(chars.get(), chars.size());
    }
    size_t needed = used + std::strlen(line) + 3;
    if (needed > GlobalSize(text)) {
        HGLOBAL grown = GlobalReAlloc(text, static_cast<DWORD>(needed + GROWTH_MARGIN), GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown) {
            GlobalFree(text);
            return 0;
        }
        text = grown;
    }
    LockedBlock<char> chars{text};
    if (!chars) {
        GlobalFree(text);
        return 0;
    }
    std::memcpy(chars.get() + used, line, std::strlen(line));
    std::memcpy(chars.get() + used + std::strlen(line), "\r\n", 3);
    return text;
}

HGLOBAL build_generated_script(HWND form_window, const char* table_name, int first_link_row)
{
    if (field_definition_count() == 0)
        return 0;
    HGLOBAL text = 0;
    bool written = append_line(&text, "DECLARE SUB PConnect(Event)") && append_line(&text, "SUB PConnect(Event)") &&
                   append_line(&text, "  hWnd=WinGetHandle()") &&
                   append_line(&text, "  ConnectNb= 1\r\n  SQLCONNECT2(ConnectNb)") && append_panels(&text) &&
                   append_links(&text, form_window, table_name, first_link_row) &&
                   append(&text, "  NbRows=PanelRequest(Pid%d)", 1) && append_line(&text, "END SUB");
    for (const PagingButton& button : paging_buttons)
        written = written && append(&text, "DECLARE SUB %s()", button.name) &&
                  append(&text, "SUB %s()", button.name) && append_line(&text, button.body) &&
                  append_line(&text, "END SUB");
    if (!written && text)
        GlobalFree(text);
    return written ? text : 0;
}
