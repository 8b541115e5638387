// The forms of FORMLINK's run file and the objects the designer's handlers
// use: the objects a handler tells apart by id, and those the code reads,
// writes, shows or clicks by name.
#include "formlink_forms.h"

#include <initializer_list>
#include <iterator>

namespace {

// Builds constant tables that list, form by form, the objects the native handlers depend on, and
// hands them out as one NeededForms. An entry is keyed either by id, as a rule with the events its
// handler reacts to, or by name, with id 0 and no events. Small constexpr helpers make the
// entries, one array collects them for each form, and s_forms ties each array to its form. Ids and
// names must agree with those in the handler code, so a change there needs the same change here.
constexpr NeededObject entry(const char* name, WORD id, NeededKind kind, std::initializer_list<WORD> events,
                             WORD flags)
{
    return needed_object(name, id, kind, events, flags);
}

// An object the handler switches on by id: it runs the native handler.
constexpr NeededObject handled(WORD id, NeededKind kind, std::initializer_list<WORD> events, WORD flags = 0)
{
    // NEED_CSCRIPT is added here, so callers pass only what goes beyond it, such as
    // NEED_POSITIONS. With a null name the id is the entry's only key.
    return entry(nullptr, id, kind, events, flags | NEED_CSCRIPT);
}
constexpr NeededObject named(const char* name, NeededKind kind, WORD flags = 0)
{
    // The code goes to such an object by name instead of waiting for its events, hence id 0 and
    // the empty event list.
    return entry(name, 0, kind, {}, flags);
}
// button(70) becomes handled(70, PushButton, {1}): event 1 alone is listed. An object that needs
// another event has to call handled itself.
constexpr NeededObject button(WORD id) { return handled(id, NeededKind::PushButton, {1}); }
constexpr NeededObject command(WORD id) { return handled(id, NeededKind::MenuItem, {1}); }
constexpr NeededObject hidden_table(const char* name) { return named(name, NeededKind::Table, NEED_HIDDEN); }

constexpr NeededKind Main = NeededKind::Main, List = NeededKind::List, Edit = NeededKind::Edit,
                     Text = NeededKind::TextValue, Any = NeededKind::Any;

// The row of a table in HIDDEN_TABLE_FORM is also the number of its table window: mark_link_fields
// searches column 1 and passes the row it finds to table_window_of_row.
const NeededObject main_form[] = {
    handled(15, Main, {1, 2, 17, 64, 66}),
    handled(9, List, {2}, NEED_POSITIONS),
    command(51), command(52), command(56), command(60), command(62), command(63), command(69), command(70),
    command(72), command(73), command(74), command(99), command(105), command(110), command(113), command(116),
    named("SQLLIST", List, NEED_POSITIONS),
    named("PANELLIST", List),
    named("TEXT_TABLES", Text),
    named("TEXT_PANELS", Text),
    named("TOOLBAR", Any),
    named("ID_DB_INUSE", Text),
    named("ID_DD_ENABLED", NeededKind::MenuItem),
    named("IDM_CONNECT_SERVER", NeededKind::MenuItem),
    named("IDM_F_SAVE", Any),
    named("ID_WINCLEAR", Any),
    hidden_table("HIDDEN_TABLE_FORM"),
    hidden_table("INI_TABLE"),
    hidden_table("DD_TEMP"),
    hidden_table("DD_TEMP_2"),
    hidden_table("DD_TEMP_3"),
    hidden_table("BUF_SQLTABLE"),
    hidden_table("CMDTABLE"),
};

// Ids 2 and 9 go through entry directly, so they carry neither events nor NEED_CSCRIPT. NEXT_1,
// NEXT_2 and HIDDENLIST are working storage of the join selection, kept on this form and not on
// its own.
const NeededObject design_area[] = {
    handled(1, Main, {1024}),
    entry(nullptr, 2, Any, {}, 0),
    entry(nullptr, 9, Any, {}, 0),
    hidden_table("HIDDEN_TABLE"),
    hidden_table("FORM_SELFIELDS_TEMP"),
    hidden_table("FORM_STORAGE_TEMP"),
    hidden_table("LINK_TABLE"),
    hidden_table("PANEL_TABLE"),
    hidden_table("PANEL_TABLE_TEMP"),
    hidden_table("PANEL_CONNECTION"),
    hidden_table("NEXT_1"),
    hidden_table("NEXT_2"),
    hidden_table("HIDDENLIST"),
};

// ID_LIST is the field list that field_item searches and from which the join selection copies its
// two lists.
const NeededObject table_window[] = {
    handled(3, Main, {1, 2, 64, 70}),
    handled(8, List, {2, 512}, NEED_DRAG_SOURCE | NEED_POSITIONS),
    named("ID_LIST", List),
};

// The click arrives under id 1, while the handler for event 64 of object 2 resizes the button by
// its name, ID_BUTTON.
const NeededObject link_button[] = {
    handled(2, Main, {64}),
    button(1),
    named("ID_BUTTON", NeededKind::PushButton),
};

// These ids must stay equal to JoinSelectObject in the join selection's code, which switches on
// them.
const NeededObject join_selection[] = {
    handled(8, Main, {1}),
    button(70), button(66), button(72), button(21), button(22), button(54),
    named("ID_LIST_1", List, NEED_POSITIONS),
    named("ID_LIST_2", List, NEED_POSITIONS),
    named("ID_TABLE_1", Text),
    named("ID_TABLE_2", Text),
    named("ID_CURJOINS", List, NEED_POSITIONS),
    named("ID_LABEL", Edit),
    named("ID_JOIN_TO_1", NeededKind::RadioButton),
    named("ID_JOIN_TO_MANY", NeededKind::RadioButton),
};

// Ids count within one form only: 8 is a list here but the main object of the join selection.
const NeededObject panel_definition[] = {
    handled(12, Main, {1}),
    handled(8, List, {1}, NEED_POSITIONS),
    button(7), button(14), button(35), button(2), button(24),
    named("FORM_TABLES", List, NEED_POSITIONS),
    named("FORM_PANEL", Edit),
    named("REPEATED_ROWS", Edit),
    named("FORM_FIELDS", List, NEED_POSITIONS),
    named("FORM_SELFIELDS", List, NEED_POSITIONS),
};

const NeededObject dictionary_form[] = {
    handled(14, Main, {1}),
    handled(2, List, {1}),
    button(5), button(7),
    named("ID_DDFORM_LIST", List),
    named("ID_DDFORM_NAME", Edit),
};

const NeededObject logon[] = {
    handled(16, Main, {1}),
    button(1), button(2),
    named("TEXT_LOGON", Text),
    named("ID_LOGON_SERVERNAME", Edit),
    named("ID_LOGON_USERNAME", Edit),
    named("ID_LOGON_PASSWORD", Edit, NEED_PASSWORD),
    named("ID_LOGON_DATABASE", Edit),
};

// The radio buttons are listed by id for their clicks and by name for access from code. Both sets
// of logon fields, S and DD, flag their password edit with NEED_PASSWORD.
const NeededObject storage_options[] = {
    handled(16, Main, {1}),
    handled(3, NeededKind::RadioButton, {1}),
    handled(4, NeededKind::RadioButton, {1}),
    handled(5, NeededKind::RadioButton, {1}),
    button(1), button(2),
    named("ID_FOPTION_FILE", NeededKind::RadioButton),
    named("ID_FOPTION_DATA", NeededKind::RadioButton),
    named("ID_FOPTION_BOTH", NeededKind::RadioButton),
    named("TEXT_LOGON_SERVER", Text), named("TEXT_S_SERVER", Text), named("TEXT_S_USER", Text),
    named("TEXT_S_PASSWORD", Text), named("TEXT_S_DATABASE", Text),
    named("TEXT_LOGON_DD", Text), named("TEXT_DD_SERVER", Text), named("TEXT_DD_USER", Text),
    named("TEXT_DD_PASSWORD", Text), named("TEXT_DD_DATABASE", Text),
    named("ID_FOPTION_S_SERVERNAME", Edit), named("ID_FOPTION_S_USERNAME", Edit),
    named("ID_FOPTION_S_PASSWORD", Edit, NEED_PASSWORD), named("ID_FOPTION_S_DATABASE", Edit),
    named("ID_FOPTION_DD_SERVERNAME", Edit), named("ID_FOPTION_DD_USERNAME", Edit),
    named("ID_FOPTION_DD_PASSWORD", Edit, NEED_PASSWORD), named("ID_FOPTION_DD_DATABASE", Edit),
};

const NeededObject panel_warning[] = {
    handled(1, Main, {1}),
    button(5), button(6), button(7),
    named("ID_PANELDEL_YES", NeededKind::PushButton),
    named("ID_PANELDEL_OK", NeededKind::PushButton),
    named("ID_PANELDEL_NO", NeededKind::PushButton),
    named("ID_PANELDEL_TEXT", Text),
    named("ID_PANELDEL_LIST", List),
};

const NeededObject about[] = {
    button(3),
};

// The entry count comes from std::size, so it follows the array when objects are added. It needs
// the array itself; a pointer would not compile.
#define FORM(base, objects, flags) NeededForm{base, objects, std::size(objects), flags}

// The join selection is modal here and is opened with api_modalpopup; the link button is not, as
// it is opened through open_design_area_form.
const NeededForm s_forms[] = {
    FORM("FORMLINK", main_form, 0),
    FORM("scroll", design_area, 0),
    FORM("listwnd", table_window, 0),
    FORM("butwnd", link_button, 0),
    FORM("joinsel", join_selection, NEED_FORM_MODAL),
    FORM("genform", panel_definition, NEED_FORM_MODAL),
    FORM("ddform", dictionary_form, NEED_FORM_MODAL),
    FORM("logon", logon, NEED_FORM_MODAL),
    FORM("foption", storage_options, NEED_FORM_MODAL),
    FORM("PANELDEL", panel_warning, NEED_FORM_MODAL),
    FORM("ZQABOUT", about, 0),
};

#undef FORM

} // namespace

const NeededForms& formlink_needed_forms()
{
    // Both this object and the arrays it points to have static storage, so a caller may keep the
    // reference.
    static const NeededForms s_needed{s_forms, std::size(s_forms)};
    return s_needed;
}
