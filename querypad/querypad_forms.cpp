// The forms of QUERYPAD's run file and the objects the builder's handlers
// use: the objects a handler tells apart by id (those run the native
// handler, with the events it acts on), and those the code reads, writes,
// shows, clicks or drops onto by name. Each form's handler takes its object
// names from its table here.
#include "querypad_forms.h"

#include <initializer_list>
#include <iterator>

namespace {

// Unqualified names for the kinds, so that the tables below can write Text or Push directly. Each
// one repeats its enumerator, except Lines, Push, Check, Radio and Text, which shorten theirs.
constexpr NeededKind Main = NeededKind::Main, List = NeededKind::List, Table = NeededKind::Table,
                     Text = NeededKind::TextValue, Edit = NeededKind::Edit, Lines = NeededKind::MultiLineEdit,
                     Push = NeededKind::PushButton, Check = NeededKind::CheckBox, Radio = NeededKind::RadioButton,
                     Any = NeededKind::Any;

// The events as the handlers see them.
constexpr WORD CLICK = 1, DOUBLE_CLICK = 2, DROPPED = 32, ENTER = 128, DRAG_RECORD = 512;

// An object the handler tells apart by id: it runs the native handler. A
// name given with it is checked too (the code also addresses it by name).
constexpr NeededObject on(WORD id, const char* name, NeededKind kind, std::initializer_list<WORD> events,
                          WORD flags = 0)
{
    // NEED_CSCRIPT is added here, so whatever is built through on() carries it, while named(),
    // family() and hidden() leave it out unless a caller passes it. An object that must reach the
    // handler with its id therefore has to go through on() or a helper that calls it.
    return needed_object(name, id, kind, events, flags | NEED_CSCRIPT);
}
// The name is left out when the handler needs no more than the id. It is given when other code
// also addresses the button by name, as "exec" is when its caption is changed in sub-query mode.
constexpr NeededObject button(WORD id, const char* name = nullptr) { return on(id, name, Push, {CLICK}); }
// The form's open object, which acts on any event it gets: its open.
constexpr NeededObject opens(WORD id) { return on(id, nullptr, Main, {CLICK}); }
// A list or table that is dragged onto other objects: the handler takes
// the drop on the dragged object, and reads its items as positions.
constexpr NeededObject dragged(WORD id, const char* name, NeededKind kind, std::initializer_list<WORD> events)
{
    // All three flags go together here. A drag source whose drop is not handled by the dragged
    // object, or whose items are not read as positions, has to be written with on() and its own
    // flags, as "resultable" is in two of the tables.
    return on(id, name, kind, events, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP | NEED_POSITIONS);
}
// A table slot's title: clicked to choose its table, dragged onto another
// title, "info" or "bin".
constexpr NeededObject slot_title(WORD id, const char* name)
{
    // DROPPED is listed on the title itself because the dragged object receives the drop; the
    // objects it lands on need no event and stand in the tables as plain targets.
    return on(id, name, Text, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP);
}
// A table slot's grid: clicked and double-clicked for the condition
// editor, a cell dragged onto "resultable" or "bin".
constexpr NeededObject slot_grid(WORD id, const char* name)
{
    // Unlike dragged(), this leaves out NEED_POSITIONS, so a slot's grid is not marked as one
    // whose items are read by number.
    return on(id, name, Table, {CLICK, DOUBLE_CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP);
}
// An edit box whose value is stored when the user presses Enter.
constexpr NeededObject stores(WORD id, const char* name) { return on(id, name, Edit, {ENTER}); }

// The flags come before the id, whereas on() takes the id first. Both are WORD, so swapped
// arguments still compile: named("target", Text, 0, 50) means no flags and id 50.
constexpr NeededObject named(const char* name, NeededKind kind, WORD flags = 0, WORD id = 0)
{
    // The event list is empty: the code reads or writes such an object, but the handler does not
    // act on events from it.
    return needed_object(name, id, kind, {}, flags);
}
// Numbered objects that share one name pattern and are addressed by name, hence the id 0. The
// range includes both ends: "syn%d" with 1 and 4 covers syn1, syn2, syn3 and syn4.
constexpr NeededObject family(const char* name, NeededKind kind, BYTE first, BYTE last, WORD flags = 0)
{
    return needed_object(name, 0, kind, {}, flags, first, last);
}
// The third argument is the id here, not the flags as in named(). A hidden object that needs a
// further flag has to use named() with NEED_HIDDEN combined into its flags.
constexpr NeededObject hidden(const char* name, NeededKind kind, WORD id = 0)
{
    return named(name, kind, NEED_HIDDEN, id);
}
// The Main object of a form that lists nothing until its refresh object is
// clicked: its action clicks that object when the form opens.
constexpr NeededObject clicks_on_open() { return needed_object("Main", 0, Main, {CLICK}, 0); }
// A list whose items are read by their number.
constexpr NeededObject positions(const char* name, WORD id = 0) { return named(name, List, NEED_POSITIONS, id); }
// Only its name matters: a drop target, or an object only shown and hidden.
constexpr NeededObject target(const char* name, WORD id = 0) { return named(name, Any, 0, id); }

// The main menu.
const NeededObject main_menu[] = {
    button(5, "query"),     button(12, "modify"), button(16, "create"), button(31, "drop"),
    button(18, "connect"),  button(19, "connectload"),
    button(43, "Refresh"),
    named("wk", Text),
    hidden("DBTABLES", Table),
};

// The open is the sole event source. The other objects have no id because they are filled by name,
// and "tmptab" is a hidden work table.
const NeededObject table_information[] = {
    opens(3),
    named("tname", Text),
    named("type", Text),
    named("fields", Lines),
    hidden("tmptab", Table),
};

// Both lists can be dragged, but a double-click counts on "tablelist" alone. Object 24 has no name
// and is identified by its id.
const NeededObject table_list[] = {
    opens(11),
    button(7),
    dragged(17, "tablelist", List, {DOUBLE_CLICK, DROPPED}),
    dragged(29, "tableselec", List, {DROPPED}),
    target(nullptr, 24),
    named("dbname", Text),
    target("info"),
    target("bin"),
};

// The open object, button 7 and "tablelist" have the same ids as in the table above, but there is
// no "tableselec" and no "bin" here. Code serving both forms cannot count on those two being
// present.
const NeededObject table_selection[] = {
    opens(11),
    button(7),
    dragged(17, "tablelist", List, {DOUBLE_CLICK, DROPPED}),
    button(30, "systables"),
    named("dbname", Text),
    target("info"),
};

// The open object also acts on a double-click, so it is written with on(); opens() would list the
// click alone. The long run of buttons is told apart purely by id, which makes these numbers the
// link between the form and its handler.
const NeededObject condition_editor[] = {
    on(9, nullptr, Main, {CLICK, DOUBLE_CLICK}),
    on(48, "condition", Lines, {ENTER}),
    named("target", Text, 0, 50),
    named("caller", Text, 0, 52),
    named("targetid", Text, 0, 53),
    button(59, "sizer"),
    button(17), button(18), button(20), button(21), button(22), button(23), button(24), button(25),
    button(26), button(27), button(28), button(29), button(30), button(32), button(33), button(42),
    button(43), button(44), button(47),
    button(36), button(56), button(57), button(58),
};

// Nothing here is addressed by name: the open and the six buttons are recognised by their ids
// alone.
const NeededObject aggregate_function[] = {
    opens(1),
    button(2), button(3), button(4), button(5), button(6), button(7),
};

// The six radio buttons each report their click, so the handler can react as soon as the choice
// changes. The "sq" texts are read and written by name and raise no event the handler acts on.
const NeededObject subquery[] = {
    opens(15),
    named("subqueryed", Lines, 0, 2),
    named("expression", Edit, 0, 3),
    on(4, "in", Radio, {CLICK}),
    on(6, "exists", Radio, {CLICK}),
    on(7, "notin", Radio, {CLICK}),
    on(8, "notexists", Radio, {CLICK}),
    on(9, "any", Radio, {CLICK}),
    on(10, "all", Radio, {CLICK}),
    positions("compoplist", 11),
    named("oplabel", Text),
    button(12),
    button(13),
    target("expressionshad", 22),
    named("sqwindow", Text, 0, 25),
    named("sqcol", Text, 0, 26),
    named("sqrow", Text, 0, 27),
    named("sqtable", Text, 0, 28),
    named("sqreturnedit", Text, 0, 29),
};

// The ids follow no pattern across the slots: the grids are 6, 8, 60 and 167, the titles 57, 58,
// 62 and 166. A slot number cannot be computed from an id and has to come from a mapping or from
// the digit in the name. The same holds for the links, where 257 is "link23" and 259 is "link12".
// Four slots give 4 * 3 / 2 = 6 pairs, hence six links, and with four lines for each pair 24 line
// objects. A fifth slot would need additions in all these groups.
const NeededObject query_window[] = {
    opens(45),
    named("sqlrequest", Lines, 0, 5),
    slot_grid(6, "table1"), slot_grid(8, "table2"), slot_grid(60, "table3"), slot_grid(167, "table4"),
    on(21, "resultable", Table, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    named("distinct", Check, 0, 26),
    named("intoview", Edit, 0, 31),
    named("intoviewlabel", Text),
    named("edcreate", Edit, 0, 43),
    named("edcreatelabel", Text),
    slot_title(57, "titre1"), slot_title(58, "titre2"), slot_title(62, "titre3"), slot_title(166, "titre4"),
    named("ordvarlis", Table, 0, 78),
    target("bin", 86),
    target("info", 95),
    named("curjoins", Table, NEED_POSITIONS, 97),
    hidden("set1", List, 105),
    hidden("set2", List, 106),
    hidden("sqlsubrequest", List, 136),
    stores(205, "ediresu"),
    hidden("condeditor", Text, 213),
    named("all", Check, 0, 227),
    hidden("curtable", Text, 232),
    button(235, "inscol"),
    hidden("returnwind", Text, 238),
    button(246, "editor"),
    button(248, "computeby"),
    named("having", Edit, 0, 251),
    button(253, "exec"),
    button(255, "agg"),
    on(257, "link23", Push, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(258, "link14", Push, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(259, "link12", Push, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(260, "link13", Push, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(261, "link34", Push, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(262, "link24", Push, {CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    family("line12%d", Any, 1, 4), family("line13%d", Any, 1, 4), family("line14%d", Any, 1, 4),
    family("line23%d", Any, 1, 4), family("line24%d", Any, 1, 4), family("line34%d", Any, 1, 4),
    button(271, "report"),
    button(272, "orderby"),
    hidden("tbcols", Table, 273),
    hidden("saver", List, 274),
    button(29), button(44), button(133), button(134), button(275), button(276), button(277),
    family("syn%d", Edit, 1, 4),
    family("alias%d", Any, 1, 4),
    named("colhead", Text),
    named("grcond", Text),
    hidden("returnedit", Text),
    hidden("returnmode", Text),
};

// The request and the result grid are reached by name, so they need no id; the handler acts on the
// open and the two buttons.
const NeededObject result_window[] = {
    opens(3),
    button(9),
    button(10),
    named("sqlrequest", Lines),
    named("resultable", Table),
};

// "keylist" reports its double-click and is read by item number, so the position of an entry
// matters and not just its text.
const NeededObject join_link[] = {
    opens(4),
    on(1, "keylist", List, {DOUBLE_CLICK}, NEED_POSITIONS),
    button(2),
    named("titre1", Text, 0, 5),
    named("titre2", Text, 0, 6),
    hidden("tempo", List, 14),
};

// Some names recur from the query window with another kind or role. "table1" and "table2" are
// lists read by position here but grids there, and "curjoins" takes clicks and drops here but is
// merely read there. A helper that works on one of these names must know which form it was given.
const NeededObject join_assistant[] = {
    opens(8),
    button(18), button(21), button(25), button(26), button(32), button(35),
    on(41, "bintable", Table, {DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(50, "curjoins", Table, {CLICK, DOUBLE_CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    named("titre1", Text), named("titre2", Text),
    named("syn1", Text), named("syn2", Text),
    positions("table1"), positions("table2"),
    named("attr1", Edit), named("attr2", Edit),
    named("joinop", Edit),
    hidden("helpjoinret", List),
    named("curjoinsed", Edit),
    target("bin"),
};

// These are check boxes and not radio buttons, and they list no events: the handler acts on the
// open and button 9, and has to look at the boxes by name.
const NeededObject join_operator[] = {
    opens(11),
    button(9),
    named("egal", Check), named("strsup", Check), named("strinf", Check), named("supega", Check),
    named("infega", Check), named("streq", Check), named("strneq", Check),
};

// The settings the property forms edit are kept in this form's texts and hidden tables. The
// margins and "orientation" have the same names in the page form but other ids and kinds:
// "lmargin" is text 60 here and edit box 21 there, "orientation" a text here and a list there.
const NeededObject report_form[] = {
    on(40, nullptr, Main, {CLICK, DOUBLE_CLICK}),
    on(1, "table", Table, {CLICK, DOUBLE_CLICK}),
    button(11), button(29),
    button(26, "open"), button(27, "save"), button(28, "saveas"), button(31, "pg_setup"), button(32, "fonts"),
    button(103), button(104), button(106), button(107), button(108), button(112),
    on(110, "pageheader", Text, {CLICK}),
    on(114, "pagefooter", Text, {CLICK}),
    hidden("tempo", List, 52),
    hidden("styles", Table, 55),
    named("titlestyle", Text, 0, 57),
    named("headerstyle", Text, 0, 58),
    named("footerstyle", Text, 0, 59),
    named("lmargin", Text, 0, 60), named("rmargin", Text, 0, 61),
    named("tmargin", Text, 0, 62), named("bmargin", Text, 0, 63),
    named("orientation", Text, 0, 64),
    named("measurement", Text, 0, 75),
    hidden("order", Table, 79),
    hidden("computefonts", Table, 88),
};

// The alignment and font lists of the property forms are read by position.
const NeededObject column_form[] = {
    opens(21),
    on(1, "collist", List, {CLICK, DOUBLE_CLICK}, NEED_POSITIONS),
    stores(2, "input"),
    positions("alignments", 3),
    positions("fonts", 4),
    named("width", Edit, 0, 5),
    button(11),
    positions("titlesfont", 13),
    positions("titlesalign", 16),
    hidden("styles", Table, 20),
};

// "input" is a plain edit box here, whereas in the column form it is stored on Enter. No Enter
// event reaches this handler, so the text has to be read when another object, such as button 11,
// is clicked.
const NeededObject header_form[] = {
    opens(14),
    named("input", Edit, 0, 2),
    positions("alignments", 3),
    positions("fonts", 4),
    button(11),
};

// "alignments" has id 14 here but 3 in the column and header forms, so code shared between them
// must use the name.
const NeededObject label_form[] = {
    opens(16),
    named("input", Edit, 0, 2),
    positions("fonts", 4),
    positions("alignments", 14),
    button(11),
};

// "unit" reports its click while "orientation" does not, so a change of unit can be acted on at
// once and the orientation is read later by its position.
const NeededObject page_form[] = {
    opens(24),
    positions("orientation", 3),
    on(4, "unit", List, {CLICK}, NEED_POSITIONS),
    named("bmargin", Edit, 0, 18), named("rmargin", Edit, 0, 19),
    named("tmargin", Edit, 0, 20), named("lmargin", Edit, 0, 21),
    button(11),
};

// Both tables start drags and handle the drop themselves. "bin" is a mere target and raises no
// event here.
const NeededObject order_form[] = {
    opens(8),
    on(1, "table", Table, {DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    on(4, "order", Table, {CLICK, DOUBLE_CLICK, DROPPED}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP),
    button(6),
    target("bin"),
};

// The ids must agree with those in the aggregate form's handler: 16 opens, 4 resets, 7 applies,
// and 20 to 25 are looked up in its button list. Button 20 puts "min " into the current break
// cell, while 25 puts an empty word there and so leaves just the marker.
const NeededObject aggregates_form[] = {
    opens(16),
    named("table", Table, 0, 1),
    button(4, "reset"),
    button(20, "min"), button(21, "max"), button(22, "avg"), button(23, "sum"), button(24, "count"),
    button(25, "clear"),
    button(7),
};

// The modify menu and the drop forms list nothing until Refresh is
// clicked: their Main object clicks it when the form opens.
const NeededObject modify_menu[] = {
    clicks_on_open(),
    button(12),
    dragged(30, "tablist", List, {DROPPED}),
    button(33, "refresh"),
    target("info"), target("insertval"), target("update"), target("delete"),
};

// Here the drop is handled by the target: "resultable" is a drag source without NEED_ACTS_ON_DROP,
// and "bin" lists DRAG_RECORD. The nameless entries are reached by id alone, so renumbering them
// in the form breaks the code that uses them.
const NeededObject create_table[] = {
    opens(29),
    stores(2, "dbname"),
    on(7, "resultable", Table, {CLICK, DOUBLE_CLICK}, NEED_DRAG_SOURCE),
    button(27), button(82),
    target("fieldOK", 28),
    hidden("sqlrequest2", Lines, 30),
    on(36, "bin", Any, {DRAG_RECORD}),
    target(nullptr, 53), target(nullptr, 55), target(nullptr, 64), target(nullptr, 71),
    named(nullptr, Text, 0, 67),
    named(nullptr, Text, NEED_HIDDEN, 61),
    named(nullptr, Table, NEED_HIDDEN, 63),
    stores(73, "fieldname"),
    on(74, "fieldtype", List, {CLICK, DOUBLE_CLICK}, NEED_POSITIONS),
    stores(75, nullptr),
    stores(76, nullptr),
    named("fieldnull", Check, 0, 77),
    stores(80, nullptr),
    named("sqlrequest", Lines, 0, 83),
    button(84), button(85),
};

// Slot 0 is the table being changed. Its title behaves like any slot title, but its grid takes
// clicks and double-clicks only and is no drag source, which is why slot_grid() is not used.
const NeededObject insert_form[] = {
    opens(4),
    positions("sqlrequest", 2),
    on(3, "table0", Table, {CLICK, DOUBLE_CLICK}),
    stores(5, "input"),
    button(6), button(7),
    slot_title(9, "titre0"),
    named("worklist", List, 0, 10),
    hidden("sqlrequest2", Lines, 17),
    hidden("sqllisret", Table, 26),
};

// The update and delete forms carry, besides their own objects, those the
// shared slot, join, condition and generator code works on.
#define SHARED_CHANGE_OBJECTS                                                                                   \
    named("curjoins", Table, NEED_POSITIONS), hidden("sqlsubrequest", List), hidden("condeditor", Text),      \
        hidden("curtable", Text), hidden("sqllisret1", Table), hidden("returnwind", Text),                    \
        hidden("returnedit", Text), hidden("returnmode", Text), family("syn%d", Edit, 1, 4),                  \
        family("alias%d", Any, 1, 4), target("info")

// Slot 0 stands beside slots 1 to 4, so "syn0" and "alias0" are added by hand: the shared families
// start at 1. The shared objects carry no ids and are found by name, which lets one list serve two
// forms with different numbering.
const NeededObject update_form[] = {
    opens(45),
    named("sqlrequest", Lines, 0, 5),
    slot_grid(6, "table1"), slot_grid(115, "table2"), slot_grid(119, "table3"), slot_grid(123, "table4"),
    stores(52, "editable0"),
    slot_title(57, "titre1"), slot_title(113, "titre2"), slot_title(117, "titre3"), slot_title(121, "titre4"),
    slot_title(69, "titre0"),
    on(73, "table0", Table, {CLICK, DOUBLE_CLICK}),
    hidden("sqlrequest2", Lines, 75),
    target("bin", 83),
    hidden("set2", List, 94),
    hidden("set1", List, 95),
    hidden("sqllisret", Table, 138),
    hidden("tableselec", List, 501),
    button(28), button(29), button(44), button(99), button(100),
    button(129, "editor"),
    named("syn0", Edit), target("alias0"),
    SHARED_CHANGE_OBJECTS,
};

// Many names match the update form but their ids do not: "table1" is 8 here and 6 there, and 6 is
// "fromtable" here. Id 100 is the hidden list "set2" here but a button there. Only the open and
// buttons 28, 29 and 44 agree, so an id has to be read together with its form.
const NeededObject delete_form[] = {
    opens(45),
    named("sqlrequest", Lines, 0, 5),
    named("fromtable", Table, 0, 6),
    slot_grid(8, "table1"), slot_grid(139, "table2"), slot_grid(143, "table3"), slot_grid(147, "table4"),
    named("fromtitre", Text, 0, 57),
    slot_title(58, "titre1"), slot_title(137, "titre2"), slot_title(141, "titre3"), slot_title(145, "titre4"),
    hidden("sqlrequest2", Lines, 75),
    target("bin", 87),
    hidden("set1", List, 99),
    hidden("set2", List, 100),
    hidden("sqllisret", Table, 156),
    button(28), button(29), button(44), button(105), button(106),
    button(154, "editor"),
    SHARED_CHANGE_OBJECTS,
};

#undef SHARED_CHANGE_OBJECTS

// A drop target whose name holds "drop" drops the selected entry.
const NeededObject drop_tables[] = {
    clicks_on_open(),
    dragged(30, "list", List, {DROPPED}),
    button(33),
    hidden("tempo", Lines, 61),
    target("droptable"),
    target("info"),
};

// The ids equal those of the table form above; the difference is the target, "dropview" in place
// of "droptable". Both names hold "drop", so the same test on the target's name fits both.
const NeededObject drop_views[] = {
    clicks_on_open(),
    dragged(30, "list", List, {DROPPED}),
    button(33),
    hidden("tempo", Lines, 61),
    target("dropview"),
    target("info"),
};

// The count comes from std::size, so a table can grow without a number to update. It needs the
// array itself: a pointer would not compile.
#define FORM(base, objects, flags) NeededForm{base, objects, std::size(objects), flags}

// An object table takes effect through its entry here, since this list is what the module hands
// out. A new form needs both its table and a line in this list, with NEED_FORM_MODAL if it runs
// modally.
const NeededForm s_forms[] = {
    FORM("querypad", main_menu, 0),
    FORM("sqltasel", table_selection, NEED_FORM_MODAL),
    FORM("sqltabns", table_list, NEED_FORM_MODAL),
    FORM("sqltinfo", table_information, 0),
    FORM("sqlquer", query_window, 0),
    FORM("sqlcjoin", join_link, 0),
    FORM("sqlcol", column_form, NEED_FORM_MODAL),
    FORM("sqllab", label_form, NEED_FORM_MODAL),
    FORM("sqlhead", header_form, NEED_FORM_MODAL),
    FORM("sqlagf", aggregate_function, NEED_FORM_MODAL),
    FORM("sqlsquer", subquery, 0),
    FORM("sqlhjoin", join_assistant, 0),
    FORM("sqljoin", join_operator, 0),
    FORM("sqlbool", condition_editor, 0),
    FORM("sqlresu", result_window, 0),
    FORM("sqlrep", report_form, 0),
    FORM("sqlpage", page_form, NEED_FORM_MODAL),
    FORM("sqlagre", aggregates_form, NEED_FORM_MODAL),
    FORM("sqlmodif", modify_menu, 0),
    FORM("sqlcreat", create_table, 0),
    FORM("sqlinval", insert_form, 0),
    FORM("sqldview", drop_views, 0),
    FORM("sqldtabl", drop_tables, 0),
    FORM("sqlorder", order_form, NEED_FORM_MODAL),
    FORM("sqlupdat", update_form, 0),
    FORM("sqldelet", delete_form, 0),
};

#undef FORM

} // namespace

// The caller gets a reference to data that lasts as long as the program and must not free it.
const NeededForms& querypad_needed_forms()
{
    // Built once, at the first call. It points into s_forms, which has static storage, so its
    // pointers stay valid.
    static const NeededForms s_needed{s_forms, std::size(s_forms)};
    return s_needed;
}
