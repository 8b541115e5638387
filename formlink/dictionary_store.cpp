// The data-dictionary store: the design area's PANEL_TABLE (the four
// sections of a form definition) saved as rows of the dictionary's five
// tables, loaded back from them, and deleted.
//
// A save writes the new form first and removes the form it replaces (by
// its old PFormID) only when every statement succeeded; after a failure it
// removes what it wrote under the new id instead, so the stored form is
// never lost to a failing save.
#include "designer_parts.h"

#include "dictionary.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char DEFINITION[] = "PANEL_TABLE";
constexpr char SEPARATOR[] = "~~";
// The longest list of item numbers a link row splits.
constexpr size_t ITEM_LIST_CHARS = 255;

HWND area() { return designer().design_area; }
const DictionaryTables& tables() { return designer().dictionary_tables; }

std::string definition_cell(int row, int column) { return table_cell(area(), DEFINITION, row, column); }
int definition_number(int row, int column) { return number_in(definition_cell(row, column)); }
int definition_rows() { return api_get_row_count(area(), DEFINITION); }

// The rows of the three separators; past the last row when missing.
struct Sections {
    int separator[3];
};
Sections find_sections()
{
    Sections s{};
    for (int found = definition_separators(area(), s.separator); found < 3; ++found)
        s.separator[found] = definition_rows() + 1;
    return s;
}

// The first row at or after `from` whose column holds the text; 0 when
// none.
int find_row(int from, int to, int column, const std::string& text)
{
    for (int row = from; row <= to; ++row)
        if (definition_cell(row, column) == text)
            return row;
    return 0;
}

std::string form_text(const char* format, const std::string& name)
{
    return sql_text(format, tables().forms.c_str(), quoted(name).c_str());
}

// The PFormID of a form name, 0 when the dictionary has none.
int form_id_of(const std::string& name)
{
    run_dictionary_statement(DD_RESULT, form_text("SELECT PFormID from %s WHERE PFormName = %s", name));
    return result_number(DD_RESULT, 1, 1);
}

void warn_missing_form(HWND owner, const std::string& name)
{
    std::string text = "The form '" + name + "' does not exist in the Data Dictionary!";
    dictionary_warning(owner, text.c_str());
}

// Removes a panel and its fields; false when a statement failed.
bool delete_panel(int panel)
{
    const DictionaryTables& t = tables();
    bool ok = run_dictionary_statement(DD_RESULT,
                                       sql_text("DELETE from %s WHERE PanelID = %d ", t.panels.c_str(), panel));
    return run_dictionary_statement(DD_RESULT,
                                    sql_text("DELETE from %s WHERE PanelID = %d", t.fields.c_str(), panel)) &&
           ok;
}

// Removes a form's panels, fields, form-panel rows and link rows; false
// when a statement failed.
bool delete_form_by_id(int form_id)
{
    const DictionaryTables& t = tables();
    bool ok = run_dictionary_statement(
        DD_RESULT_3, sql_text("SELECT PanelSrcID, PanelDesID from %s WHERE PFormID = %d ", t.links.c_str(), form_id));
    int rows = api_get_row_count(designer().main_form, DD_RESULT_3);
    for (int row = 1; row <= rows; ++row)
        for (int column : {1, 2})
            ok = delete_panel(result_number(DD_RESULT_3, row, column)) && ok;
    for (const std::string* table : {&t.forms, &t.links, &t.form_panels})
        ok = run_dictionary_statement(DD_RESULT,
                                      sql_text("DELETE from %s WHERE PFormID = %d ", table->c_str(), form_id)) &&
             ok;
    return ok;
}

// ---- Saving

// What one save has written so far, to be taken back after a failure.
struct SaveRun {
    Sections sections{};
    int form_id = 0;
    std::vector<int> panels;
    bool ok = true;

    bool run(const std::string& statement)
    {
        if (ok)
            ok = run_dictionary_statement(DD_RESULT, statement);
        return ok;
    }
};

// Inserts the panel and its field rows (its first section-1 row and those
// after it with the same name): the panel's new id, 0 after a failure.
int insert_panel(SaveRun& save, const std::string& name)
{
    const DictionaryTables& t = tables();
    int first = find_row(1, save.sections.separator[0] - 1, 1, name);
    int id = save.ok ? next_dictionary_id(t.panels) : 0;
    if (id == 0 || first == 0) {
        save.ok = false;
        return 0;
    }
    save.panels.push_back(id);
    save.run(sql_text("INSERT INTO %s(PanelID, PanelName, SQLTable, PFormID) VALUES(%d, %s, %s, %d)",
                      t.panels.c_str(), id, quoted(name).c_str(), quoted(definition_cell(first, 2)).c_str(),
                      save.form_id));
    int sequence = 0;
    for (int row = first; row < save.sections.separator[0] && definition_cell(row, 1) == name; ++row) {
        auto n = [row](int column) { return definition_number(row, column); };
        save.run(sql_text("INSERT INTO %s(FieldName, PanelID, FieldType, Length, Precision, Scale, PrimaryKey, "
                          "ShowField, Item, Repeat, Sequence) VALUES(%s, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d)",
                          t.fields.c_str(), quoted(definition_cell(row, 3)).c_str(), id, n(4), n(5), n(6), n(7),
                          n(8), n(9), n(10), n(10), ++sequence));
    }
    return id;
}

// The panel names of section 1, each once, in their order.
std::vector<std::string> panel_names(const Sections& sections)
{
    std::vector<std::string> names;
    for (int row = 1; row < sections.separator[0]; ++row)
        if (row == 1 || definition_cell(row, 1) != definition_cell(row - 1, 1))
            names.push_back(definition_cell(row, 1));
    return names;
}

// The id of a panel that an earlier panel's link row inserted as its
// destination; 0 when none did.
int destination_panel_id(SaveRun& save, const std::string& name)
{
    const DictionaryTables& t = tables();
    const char* p = t.panels.c_str();
    const char* f = t.form_panels.c_str();
    save.run(sql_text("SELECT %s.PanelID from %s, %s WHERE %s.PanelID = %s.DestID AND PanelName = %s AND "
                      "%s.PFormID = %d",
                      p, p, f, p, f, quoted(name).c_str(), f, save.form_id));
    return result_number(DD_RESULT, 1, 1);
}

struct LinkRow {
    int destination = 0;
    std::string key1, key2, item1, item2;
    int relation = 0;
    int drawflag = 0;
    std::string label;
};

// The panel's first link as its source, its destination inserted now.
void read_link(SaveRun& save, const std::string& name, const std::string& sql_table, LinkRow& link)
{
    const Sections& s = save.sections;
    int rows = definition_rows();
    if (int row = find_row(s.separator[0], rows, 1, name)) {
        link.destination = insert_panel(save, definition_cell(row, 2));
        link.key1 = definition_cell(row, 3);
        link.item1 = definition_cell(row, 6);
        link.relation = definition_number(row, 5);
        if (!definition_cell(row, 4).empty()) {
            link.key2 = definition_cell(row, 4);
            link.item2 = definition_cell(row, 7);
        }
    }
    if (int row = find_row(s.separator[2] + 1, rows, 1, sql_table)) {
        link.drawflag = definition_cell(row, 5).empty() ? 0 : row;
        link.label = definition_cell(row, 7);
    }
}

void save_panel(SaveRun& save, int i, const std::string& name)
{
    const DictionaryTables& t = tables();
    const Sections& s = save.sections;
    int rows = definition_rows();
    int id = find_row(s.separator[0], rows, 2, name) ? destination_panel_id(save, name) : insert_panel(save, name);
    int first = find_row(1, s.separator[0] - 1, 1, name);
    LinkRow link;
    read_link(save, name, definition_cell(first, 2), link);
    int layout = s.separator[1] + i;
    auto at = [layout, &s](int column) { return layout < s.separator[2] ? definition_number(layout, column) : 0; };
    save.run(sql_text("INSERT INTO %s(PanelID, PFormID, Orders, PanelType, DestID, PanelPosX1, PanelPosY1, "
                      "PanelPosX2, PanelPosY2, Sequence) VALUES(%d, %d, %d, %d, %d, %d, %d, %d, %d, %d)",
                      t.form_panels.c_str(), id, save.form_id, definition_number(i, 11), definition_number(i, 12),
                      link.destination, at(1), at(2), at(3), at(4), i));
    save.run(sql_text("INSERT INTO %s(PFormID, PanelSrcID, PanelDesID, Key1, Key2, Item1, Item2, Relation, "
                      "drawflag, Label, Sequence) VALUES(%d, %d, %d, %s, %s, %s, %s, %d, %d, %s, %d)",
                      t.links.c_str(), save.form_id, id, link.destination, quoted(link.key1).c_str(),
                      quoted(link.key2).c_str(), quoted(link.item1).c_str(), quoted(link.item2).c_str(),
                      link.relation, link.drawflag, quoted(link.label).c_str(), i));
}

// A panel that is the source of links to two or more panels, empty when
// there is none. The dictionary keeps one destination a panel (its DestID
// and its one link row): a second destination would find no panel id when
// its turn came, and it and its fields would be lost without a word.
std::string panel_with_two_destinations(const Sections& sections)
{
    std::vector<std::string> sources;
    for (int row = sections.separator[0] + 1; row < sections.separator[1]; ++row) {
        std::string source = definition_cell(row, 1);
        if (std::find(sources.begin(), sources.end(), source) != sources.end())
            return source;
        sources.push_back(source);
    }
    return {};
}

// Takes back what a failed save wrote.
void remove_written(const SaveRun& save)
{
    for (int panel : save.panels)
        delete_panel(panel);
    if (save.form_id != 0)
        delete_form_by_id(save.form_id);
}

// ---- Loading

// Whether every statement of one load succeeded: a form read in part is
// not shown as the dictionary's, whose Save would store the part over it.
struct LoadRun {
    bool ok = true;

    void run(const char* result, const std::string& statement)
    {
        ok = run_dictionary_statement(result, statement) && ok;
    }
};

void append_definition_row(const std::vector<std::string>& cells)
{
    int row = definition_rows() + 1;
    for (size_t i = 0; i < cells.size(); ++i)
        set_cell(area(), DEFINITION, row, static_cast<int>(i) + 1, cells[i].c_str());
}

std::string panel_text(LoadRun& load, const char* format, int panel)
{
    load.run(DD_RESULT_2, sql_text(format, tables().panels.c_str(), panel));
    return result_text(DD_RESULT_2, 1, 1);
}

// The item numbers of a link row, at most 255 characters, empty pieces
// dropped.
std::vector<std::string> split_item_list(std::string items)
{
    if (items.size() > ITEM_LIST_CHARS)
        items.resize(ITEM_LIST_CHARS);
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= items.size()) {
        size_t comma = items.find(',', start);
        std::string piece = items.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty())
            pieces.push_back(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

void load_field_section(LoadRun& load)
{
    HWND main = designer().main_form;
    const DictionaryTables& t = tables();
    int panels = api_get_row_count(main, DD_RESULT);
    for (int i = 1; i <= panels; ++i) {
        int panel = result_number(DD_RESULT, i, 1);
        load.run(DD_RESULT_2,
                 sql_text("SELECT Panelname, SQLTable from %s WHERE PanelID = %d ", t.panels.c_str(), panel));
        load.run(DD_RESULT_3, sql_text("SELECT Fieldname, FieldType, Length, Precision, Scale, PrimaryKey, "
                                       "ShowField, Repeat from %s WHERE PanelID = %d ORDER BY Sequence",
                                       t.fields.c_str(), panel));
        int fields = api_get_row_count(main, DD_RESULT_3);
        for (int field = 1; field <= fields; ++field) {
            std::vector<std::string> cells = {result_text(DD_RESULT_2, 1, 1), result_text(DD_RESULT_2, 1, 2)};
            for (int column = 1; column <= 8; ++column)
                cells.push_back(result_text(DD_RESULT_3, field, column));
            append_definition_row(cells);
        }
    }
}

struct LoadedLink {
    int source = 0, destination = 0;
    std::string cells[5];
    std::string item1, item2;
    int drawflag = 0;
    std::string relation, label;
};

std::vector<LoadedLink> read_links(LoadRun& load, int form_id)
{
    load.run(DD_RESULT_3, sql_text("SELECT PanelSrcID, PanelDesID, Key1, Key2, Relation, Item1, Item2, DrawFlag, "
                                   "Label from %s WHERE PFormID = %d AND PanelDesID != 0 ORDER BY Sequence",
                                   tables().links.c_str(), form_id));
    std::vector<LoadedLink> links;
    int rows = api_get_row_count(designer().main_form, DD_RESULT_3);
    for (int row = 1; row <= rows; ++row) {
        LoadedLink link;
        link.source = result_number(DD_RESULT_3, row, 1);
        link.destination = result_number(DD_RESULT_3, row, 2);
        for (int i = 0; i < 5; ++i)
            link.cells[i] = result_text(DD_RESULT_3, row, 3 + i);
        link.relation = result_text(DD_RESULT_3, row, 5);
        link.item1 = result_text(DD_RESULT_3, row, 6);
        link.item2 = result_text(DD_RESULT_3, row, 7);
        link.drawflag = result_number(DD_RESULT_3, row, 8);
        link.label = result_text(DD_RESULT_3, row, 9);
        links.push_back(link);
    }
    return links;
}

void load_join_section(LoadRun& load, const std::vector<LoadedLink>& links)
{
    for (const LoadedLink& link : links) {
        int first = definition_rows() + 1;
        std::string source_table = panel_text(load, "SELECT SQLTable from %s WHERE PanelID = %d ", link.source);
        for (const std::string& piece : split_item_list(link.item1))
            append_definition_row({source_table, "", piece, "", "0", "0", ""});
        std::string destination_table =
            panel_text(load, "SELECT SQLTable from %s WHERE PanelID = %d ", link.destination);
        int row = first;
        for (const std::string& piece : split_item_list(link.item2)) {
            set_cell(area(), DEFINITION, row, 2, destination_table.c_str());
            set_cell(area(), DEFINITION, row, 4, piece.c_str());
            ++row;
        }
    }
    // A link's button, relation and label go to the join row its DrawFlag
    // names; a number outside the join section names none.
    int joins_start = find_sections().separator[2];
    for (const LoadedLink& link : links) {
        if (link.drawflag <= joins_start || link.drawflag > definition_rows())
            continue;
        set_cell(area(), DEFINITION, link.drawflag, 5, "1");
        set_cell(area(), DEFINITION, link.drawflag, 6, link.relation.c_str());
        set_cell(area(), DEFINITION, link.drawflag, 7, link.label.c_str());
    }
}

} // namespace

int dd_save_form(const std::string& name)
{
    const DictionaryTables& t = tables();
    if (std::string panel = panel_with_two_destinations(find_sections()); !panel.empty()) {
        std::string text = "The form '" + name + "' is not stored in the Data Dictionary: its panel '" + panel +
                           "' links to more than one panel, and the Data Dictionary keeps one link from each "
                           "panel.\r\r Save the form as a file to keep all its links.";
        dictionary_warning(0, text.c_str());
        return 0;
    }
    run_dictionary_statement(DD_RESULT, form_text("SELECT PFormName from %s WHERE PFormName = %s", name));
    int old_id = 0;
    if (lstrcmpi(result_text(DD_RESULT, 1, 1).c_str(), name.c_str()) == 0 &&
        api_get_row_count(designer().main_form, DD_RESULT) > 0)
        old_id = form_id_of(name);
    SaveRun save;
    save.sections = find_sections();
    save.form_id = next_dictionary_id(t.forms);
    save.ok = save.form_id != 0;
    save.run(sql_text("INSERT INTO %s(PFormID, PFormName) VALUES(%d, %s)", t.forms.c_str(), save.form_id,
                      quoted(name).c_str()));
    std::vector<std::string> names = panel_names(save.sections);
    for (size_t i = 0; i < names.size() && save.ok; ++i)
        save_panel(save, static_cast<int>(i) + 1, names[i]);
    if (save.ok && old_id != 0)
        save.ok = delete_form_by_id(old_id);
    if (save.ok)
        return 1;
    remove_written(save);
    std::string text = "The form '" + name + "' could not be stored in the Data Dictionary!\r\r" +
                       (old_id ? " The form stored before is kept." : " Nothing was stored.");
    dictionary_warning(0, text.c_str());
    return 0;
}

int dd_delete_form(HWND owner, const std::string& name)
{
    int form_id = form_id_of(name);
    if (form_id == 0) {
        warn_missing_form(owner, name);
        return 0;
    }
    return delete_form_by_id(form_id) ? 1 : 0;
}

int dd_load_form(HWND owner, const std::string& name)
{
    int form_id = form_id_of(name);
    if (form_id == 0) {
        warn_missing_form(owner, name);
        return 0;
    }
    clear_design();
    const DictionaryTables& t = tables();
    LoadRun load;
    load.run(DD_RESULT, sql_text("SELECT PanelID, PFormID, Orders, PanelType, DestID, PanelPosX1, PanelPosY1, "
                                 "PanelPosX2, PanelPosY2 from %s WHERE PFormID = %d ORDER BY Sequence",
                                 t.form_panels.c_str(), form_id));
    api_clear(area(), DEFINITION);
    load_field_section(load);
    append_definition_row({SEPARATOR, "1"});
    std::vector<LoadedLink> links = read_links(load, form_id);
    for (const LoadedLink& link : links) {
        const char* panel_name = "SELECT Panelname from %s WHERE PanelID = %d ";
        std::vector<std::string> cells = {panel_text(load, panel_name, link.source),
                                          panel_text(load, panel_name, link.destination)};
        cells.insert(cells.end(), std::begin(link.cells), std::end(link.cells));
        append_definition_row(cells);
    }
    append_definition_row({SEPARATOR});
    int panels = api_get_row_count(designer().main_form, DD_RESULT);
    for (int i = 1; i <= panels; ++i)
        append_definition_row({result_text(DD_RESULT, i, 6), result_text(DD_RESULT, i, 7),
                               result_text(DD_RESULT, i, 8), result_text(DD_RESULT, i, 9)});
    append_definition_row({SEPARATOR});
    load_join_section(load, links);
    if (load.ok)
        return 1;
    DesignerState& d = designer();
    set_design_name(UNTITLED_DESIGN);
    d.name_is_dictionary = 0;
    std::string text = "The form '" + name + "' could not be read from the Data Dictionary!";
    dictionary_warning(owner, text.c_str());
    return 0;
}

void dd_list_forms(HWND form)
{
    run_dictionary_statement(DD_RESULT, sql_text("SELECT PFormName from %s", tables().forms.c_str()));
    int rows = api_get_row_count(designer().main_form, DD_RESULT);
    for (int row = 1; row <= rows; ++row)
        api_add_item(form, "ID_DDFORM_LIST", result_text(DD_RESULT, row, 1).c_str());
    SendMessage(control_of(form, "ID_DDFORM_LIST"), LB_SETCURSEL, 0, 0);
}
