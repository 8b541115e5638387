// Data panels over a SQLite table, on a form opened from a form source:
// which objects bind to which columns, keys, links, lookups and options,
// limits, freeing, and the panel's events with their vetoes as scripts and
// the focus raise them.
#include "panel_fixture.h"

#include "display/display_control.h"
#include "heapward.h"
#include "kernel/memory_blocks.h"
#include "runtime/script/run_fixture.h"

#include <sstream>

using panel_test::form_of;
using sql_test::SqlFormTest;

namespace {

// The count covers the whole process, so a single value says little; compare one taken before with
// one taken after.
uint32_t live_global_blocks() { return platform::global_blocks().live_count(); }

// The orders table stays empty unless a test inserts rows, so most tests here see the binding and
// bookkeeping of panels without fetched data.
class Panels : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        // The names a and b of the second table are short enough to write key lists where just the
        // separators and blanks matter.
        tool("CREATE TABLE orders(id INTEGER, name TEXT, city TEXT, qty INTEGER, code TEXT, note TEXT);"
             "CREATE TABLE pair(a TEXT, b TEXT);");
    }
    void TearDown() override
    {
        // The event tests leave Panel, Veto and Log behind; these go before the form does.
        free_global_vars();
        SqlFormTest::TearDown();
    }

    void open(const std::string& source)
    {
        open_form(source, "PANELS.ZNL");
        session = connect();
        ASSERT_NE(session, 0);
    }

    // The table is the last parameter here, so that most calls can leave it out, while
    // panel_access takes it after the keys as well.
    DWORD access(int id, const char* name, const char* keys = "", const char* table = "orders")
    {
        return panel_access(form, id, name, session, keys, table);
    }

    // The handle the object holds, 0 unbound; ~0 for no such object.
    DWORD binding(const char* name) const
    {
        FormObject object{};
        return copy_form_object(form, index_of(name), &object) ? object.panel_link : ~DWORD{0};
    }

    // The names of a column's objects, line by line.
    std::vector<std::string> column_objects(PanelRecord* panel, const char* column) const
    {
        std::vector<std::string> names;
        int c = find_panel_column(panel, column);
        if (c < 0)
            return names;
        // The column entry holds a far pointer to its array of objects. The size passed is that of
        // the whole array, the part the loop reads.
        const PanelColumn& entry = panel_columns(panel)[c];
        const auto* objects =
            static_cast<const BoundObject*>(far_to_native(entry.objects, entry.object_count * sizeof(BoundObject)));
        // With no array behind the pointer the list stays empty.
        for (int k = 0; objects && k < entry.object_count; ++k) {
            char name[80];
            // An entry holds an object's id, while names are asked for by index, so the id is
            // turned into an index first.
            get_object_name(form, find_object_index(form_window_record(form), objects[k].id), name, sizeof name);
            names.emplace_back(name);
        }
        return names;
    }

    int session = 0;
};

// An object binds as prefix.column.line, prefix.column or the bare column name. The form has a
// case of each, along with names and kinds that must stay unbound.
TEST_F(Panels, ObjectsBindByTheirNames)
{
    open(form_of({"p.name.1", "p.name.2", "p.name.3", "p.name.4", "p.city.1", "p.city.2", "p.city.4", "p.id",
                  "p.id.1", "qty", "p.extra.1", "other.note"},
                 "object Panel 40 \"code\"\nrect 0 0 1 1\n\nobject MenuItem 41 \"note\"\n\n"));
    DWORD handle = access(3, "p");
    ASSERT_NE(handle, 0u);
    // The handle has the panel's id in its low word and the form window in its high word.
    EXPECT_EQ(handle, MAKELONG(3, form));
    PanelRecord* panel = find_panel_by_handle(handle);
    ASSERT_NE(panel, nullptr);
    using Names = std::vector<std::string>;
    EXPECT_EQ(column_objects(panel, "name"), (Names{"p.name.1", "p.name.2", "p.name.3", "p.name.4"}));
    EXPECT_EQ(column_objects(panel, "city"), (Names{"p.city.1", "p.city.2"})) << "the search stops at 3";
    EXPECT_EQ(column_objects(panel, "id"), (Names{"p.id"})) << "p.id wins over p.id.1";
    EXPECT_EQ(column_objects(panel, "qty"), (Names{"qty"}));
    EXPECT_EQ(column_objects(panel, "code"), Names{}) << "a Panel object does not bind";
    EXPECT_EQ(column_objects(panel, "note"), Names{}) << "nor does a Menu Item";
    EXPECT_EQ(column_objects(panel, "extra"), (Names{"p.extra.1"})) << "an extra column";
    // name, city, id and qty; code and note are columns of the table too, but no object binds to
    // them. The extra column makes the total 5.
    EXPECT_EQ(panel->table_column_count, 4);
    EXPECT_EQ(panel->column_count, 5);
    // The column with the most lines sets the height: name has four, city two.
    EXPECT_EQ(panel->visible_rows, 4);
    EXPECT_EQ(binding("p.id.1"), 0u);
    EXPECT_EQ(binding("p.city.4"), 0u);
    EXPECT_EQ(binding("other.note"), 0u);
    EXPECT_EQ(binding("p.name.3"), handle);
    EXPECT_EQ(panel->state, 0);
    EXPECT_EQ(panel->options, PANEL_APPLY_ON_LEAVE);
    // Eight bytes are four words, one for each visible line.
    const auto* row_map = static_cast<const WORD*>(far_to_native(panel->row_map, 8));
    ASSERT_NE(row_map, nullptr);
    // Before a request no line shows a fetched row; the entry of the fourth line, index 3, is the
    // marker plus that index.
    EXPECT_EQ(row_map[3], NO_FETCHED_ROW + 3);
    EXPECT_EQ(panel_free(handle), 1);
    // Freeing the panel also takes its handle out of the objects it had bound.
    EXPECT_EQ(binding("p.name.3"), 0u);
}

// The table name then also serves as the prefix, so orders.name binds and p.city does not.
TEST_F(Panels, AnEmptyNameTakesTheTableName)
{
    open(form_of({"orders.name", "p.city"}));
    DWORD handle = access(0, "");
    ASSERT_NE(handle, 0u);
    EXPECT_STREQ(find_panel_by_handle(handle)->name, "orders");
    EXPECT_EQ(binding("orders.name"), handle);
    EXPECT_EQ(binding("p.city"), 0u);
}

TEST_F(Panels, KeyListsSplitAtTheirSeparatorsAndKeepLeadingBlanks)
{
    open(form_of({"k.a", "k.b"}));
    const struct {
        const char* keys;
        int count;
    } cases[] = {{"a;b", 2}, {"a+b", 2}, {"A,B", 2}, {"a; b", 1}, {"b  ", 1}, {"", 0}};
    // In "a; b" the second name is " b", which matches no column and leaves one key. Blanks at the
    // end, as in "b  ", do no harm, and "A,B" shows that case does not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case opens panel 1 again without freeing it, and the new key list replaces the
        // former.
        DWORD handle = access(1, "k", c.keys, "pair");
        ASSERT_NE(handle, 0u);
        EXPECT_EQ(find_panel_by_handle(handle)->key_column_count, c.count);
    }
}

TEST_F(Panels, AccessIsRefusedWithoutAColumnASessionOrAValidId)
{
    open(form_of({"p.name"}));
    size_t objects = 0;
    {
        // The lock ends with this scope, before the calls below, which add hidden objects to the
        // same form record and take them away.
        LockedBlock<FormRecord> record(form_window_record(form));
        objects = record->object_count;
    }
    // 150 and -1 lie outside the ids a panel may have; the later calls use id 2, so they fail for
    // their own reasons.
    EXPECT_EQ(access(150, "p"), 0u);
    EXPECT_EQ(access(-1, "p"), 0u);
    EXPECT_EQ(access(2, "nobody"), 0u) << "no object binds";
    EXPECT_EQ(access(2, "p", "", "missing"), 0u) << "no such table";
    EXPECT_EQ(panel_access(form, 2, "p", 7, "", "orders"), 0u) << "no such session";
    LockedBlock<FormRecord> record(form_window_record(form));
    // Compared after all five refusals, so hidden objects left by one of them would show.
    EXPECT_EQ(WORD{record->object_count}, objects) << "the hidden objects made went again";
}

TEST_F(Panels, AFullPanelTableRefusesAndLeavesNothingBehind)
{
    open(form_of({"p.name"}));
    // Fill every free slot with stand-in records of ids no panel takes.
    std::vector<FarPtr> fillers;
    // Adds records until the table refuses one, so the test does not depend on how many slots
    // there are or how many are in use.
    for (;;) {
        FarPtr filler = main_heap_alloc(sizeof(PanelRecord));
        auto* record = static_cast<PanelRecord*>(far_to_native(filler, sizeof(PanelRecord)));
        record->id = static_cast<int16_t>(1000 + fillers.size());
        record->form_window = form;
        // The table has to exist before a slot in it can be set.
        ensure_panel_table(form);
        // The record that found no slot is not in fillers, so it is freed here at once.
        if (!set_panel_slot(form, record->id, filler)) {
            main_heap_free(filler);
            break;
        }
        fillers.push_back(filler);
    }
    // If nothing could be added, the refusal below would not prove that a full table caused it.
    ASSERT_FALSE(fillers.empty());
    size_t objects = 0;
    {
        LockedBlock<FormRecord> record(form_window_record(form));
        objects = record->object_count;
    }
    // Taken after the fillers are allocated, so they do not count as blocks left behind by the
    // refused access.
    uint32_t heap_blocks = heapward::live_block_count(main_heap);
    EXPECT_EQ(access(2, "p"), 0u);
    EXPECT_EQ(heapward::live_block_count(main_heap), heap_blocks);
    EXPECT_EQ(binding("p.name"), 0u);
    {
        LockedBlock<FormRecord> record(form_window_record(form));
        EXPECT_EQ(WORD{record->object_count}, objects);
    }
    // The slot is emptied before its record is freed, and the id is read while the record still
    // exists. Fillers left in the table would be met when the form closes and frees its panels,
    // though they have little more than an id and a window.
    for (FarPtr filler : fillers) {
        set_panel_slot(form, panel_at(filler)->id, 0);
        main_heap_free(filler);
    }
}

TEST_F(Panels, FreeingRemovesWhatThePanelMadeAndUnbindsEverything)
{
    // The panel finds its request object and makes the other three.
    open(form_of({"p.name.1", "p.name.2", "qty", "_HIDSQL_4"}));
    // One snapshot of each place where a panel keeps something: global blocks, the two heaps and
    // the form's objects.
    struct Counts {
        uint32_t globals, heap1, heap2;
        WORD objects;
    };
    // Both snapshots are taken with the form record locked, so the lock affects them alike.
    auto counts = [&] {
        LockedBlock<FormRecord> record(form_window_record(form));
        return Counts{live_global_blocks(), heapward::live_block_count(main_heap),
                      heapward::live_block_count(aux_heap), record->object_count};
    };
    // A first panel over the table, so that what the first request sets up
    // for the rest of the run is in the counts.
    EXPECT_EQ(panel_free(access(4, "p")), 1);
    Counts before = counts();
    DWORD handle = access(4, "p");
    ASSERT_NE(handle, 0u);
    EXPECT_NE(index_of("_HIDTBL_4"), -1);
    EXPECT_NE(index_of("_HIDDESC_4"), -1);
    // The flag for the request object is missing, because _HIDSQL_4 was on the form already. The 4
    // in these names is the panel's id.
    EXPECT_EQ(find_panel_by_handle(handle)->created_objects, CREATED_ROWS | CREATED_WORK | CREATED_DESCRIPTION);
    // The lookup keeps its text in a block of its own, which the free has to release as well for
    // the counts to match.
    EXPECT_EQ(panel_add_lookup(handle, 0, "", "qty", "'select 1'"), 1);
    EXPECT_EQ(panel_free(handle), 1);
    EXPECT_EQ(find_panel_by_handle(handle), nullptr);
    EXPECT_EQ(binding("p.name.2"), 0u);
    EXPECT_EQ(binding("qty"), 0u);
    EXPECT_NE(index_of("_HIDSQL_4"), -1) << "an object the panel found stays";
    EXPECT_EQ(index_of("_HIDTBL_4"), -1);
    Counts after = counts();
    EXPECT_EQ(after.globals, before.globals);
    EXPECT_EQ(after.heap1, before.heap1);
    EXPECT_EQ(after.heap2, before.heap2);
    EXPECT_EQ(after.objects, before.objects);
    // A handle that no longer finds a panel counts as done, so a caller may free twice.
    EXPECT_EQ(panel_free(handle), 1) << "freeing a freed panel";
}

TEST_F(Panels, ClosingTheFormFreesItsPanels)
{
    // Counted before the form is opened, so what the form itself takes from the heaps must be
    // returned too.
    uint32_t heap1 = heapward::live_block_count(main_heap);
    uint32_t heap2 = heapward::live_block_count(aux_heap);
    open(form_of({"p.name", "q.city"}));
    ASSERT_NE(access(0, "p"), 0u);
    ASSERT_NE(access(1, "q"), 0u);
    {
        // The mark in the form's state says that there are panels; the scope ends the lock before
        // the window is destroyed.
        LockedBlock<FormWindowState> state(form_state_block(form));
        EXPECT_NE(state->panels_attached, 0);
    }
    // No panel is freed by hand here; destroying the window has to do it for both.
    DestroyWindow(form);
    EXPECT_EQ(find_panel(form, 0), nullptr);
    EXPECT_EQ(heapward::live_block_count(main_heap), heap1);
    EXPECT_EQ(heapward::live_block_count(aux_heap), heap2);
}

TEST_F(Panels, LinksLookupsAndOptions)
{
    open(form_of({"m.id", "m.name", "d.id", "d.city", "e.id", "target"}, "object Table 30 \"rows\"\nrect 300 10 500 "
                                                                         "200\nstyle 722\nstyle.row_count 0\n"
                                                                         "style.column_count 2\n\n"));
    DWORD master = access(1, "m");
    DWORD detail = access(2, "d");
    DWORD other = access(3, "e");
    ASSERT_TRUE(master && detail && other);
    // The lists are paired by position, so two names against one are refused as a whole.
    EXPECT_EQ(panel_link(master, detail, "id;name", "id"), 0) << "counts differ";
    // The pair of id and id remains and is enough for a link. In the call with " nothing" no pair
    // remains, so it fails.
    EXPECT_EQ(panel_link(master, detail, "id;nothing", "id"), 1) << "names matching no column are skipped";
    EXPECT_EQ(panel_link(master, master, "id", "id"), 0);
    EXPECT_EQ(panel_link(master, detail, "id", " nothing"), 0);
    EXPECT_EQ(panel_link(master, detail, "ID", "id"), 1);
    EXPECT_EQ(panel_link(master, other, "id", "id"), 1);
    PanelRecord* m = find_panel_by_handle(master);
    // Three calls succeeded, two of them for the same detail. The details stand in the order in
    // which they were first linked.
    ASSERT_EQ(m->detail_count, 2) << "a detail linked twice has one entry";
    EXPECT_EQ(m->details[0], detail);
    EXPECT_EQ(m->details[1], other);
    EXPECT_EQ(find_panel_by_handle(detail)->master_id, 1);
    EXPECT_EQ(panel_unlink(detail), 1);
    // The entry is taken out of the master's list, found through the master_id that the link left
    // in the detail.
    EXPECT_EQ(find_panel_by_handle(master)->detail_count, 1);
    EXPECT_EQ(panel_unlink(MAKELONG(0x8001, form)), 0);

    // The display table takes the place of the row table the panel made.
    set_value("rows", "1\tAda\r\n2\tBob\r\n");
    // In mode 2 the panel takes the rows already in the display table: the two lines set above
    // give a row count of 2 with nothing fetched.
    EXPECT_EQ(panel_link_display(master, detail, "id", "id", 2, "rows"), 1);
    PanelRecord* d = find_panel_by_handle(detail);
    // 30 is the object id of the table "rows" in the form source.
    EXPECT_EQ(d->row_table, 30);
    EXPECT_EQ(d->row_count, 2);
    EXPECT_EQ(d->top_row, 1);
    // The panel did not make this table, so the flag is cleared; otherwise freeing the panel would
    // count the table among its own objects.
    EXPECT_EQ(d->created_objects & CREATED_ROWS, 0);
    EXPECT_EQ(index_of("_HIDTBL_2"), -1);
    // Display mode 1 fetches the detail's rows once, without the link.
    tool("INSERT INTO orders(id, city) VALUES (7, 'Oslo');");
    EXPECT_EQ(panel_link_display(master, detail, "id", "id", 1, "rows"), 1);
    // The inserted row is the only one in orders, and the master has fetched none, so the row can
    // come just from a request without the link's condition.
    EXPECT_EQ(find_panel_by_handle(detail)->row_count, 1);
    EXPECT_EQ(value("d.city"), "Oslo");

    // The filter alternates between none and name, so slot 1 holds the name column checked below.
    // Filling all slots makes the next call the one too many.
    for (int i = 0; i < MAX_LOOKUPS; ++i)
        ASSERT_EQ(panel_add_lookup(master, 2, i % 2 ? "name" : "", "target", "\"select 1\""), 1) << i;
    EXPECT_EQ(panel_add_lookup(master, 1, "", "target", "select 1"), 0) << "a 21st lookup";
    m = find_panel_by_handle(master);
    {
        // The quotes around the text are taken off before it is stored.
        LockedBlock<char> text(m->lookup_texts[0]);
        EXPECT_STREQ(text.get(), "select 1");
    }
    EXPECT_EQ(m->lookup_filter_columns[1], find_table_column(m, "name"));
    // The filter must be a column that this panel has bound: e has just e.id, while city belongs
    // to d.
    EXPECT_EQ(panel_add_lookup(other, 1, "city", "target", "select 1"), 0) << "not a table column of e";
    EXPECT_EQ(panel_add_lookup(other, 1, "", "nowhere", "select 1"), 0);
    EXPECT_EQ(panel_add_lookup(other, 1, "", "target", ""), 0);

    // Of bits 1 and 2 given together just 1 stays, so 3 becomes 1. Without bit 1 the 2 is kept, as
    // in 0x242 below.
    EXPECT_EQ(panel_set_options(master, 3), 1);
    EXPECT_EQ(find_panel_by_handle(master)->options, 1);
    // The bit 0x10000 lies above the low word and is dropped, while the rest is kept.
    EXPECT_EQ(panel_set_options(master, 0x10242), 1);
    EXPECT_EQ(find_panel_by_handle(master)->options, 0x242);
    EXPECT_EQ(panel_set_options(MAKELONG(77, form), 1), 0);
}

// Adds a script that logs and vetoes events, and real mouse and keyboard input to move the focus
// between two lines of two columns and an object outside the panel.
class PanelEvents : public Panels {
protected:
    void open_with_script()
    {
        script_test::compile_script(dir, "PANELS", panel_test::event_script);
        // The boxes get ids 2 to 6 in this order, so p.name.1 is object 2 and Other is 6. The mask
        // 0x1800 is 0x800 + 0x1000, the groups 2048 and 4096.
        open(form_of({"p.name.1", "p.city.1", "p.name.2", "p.city.2", "Other"}, panel_test::panel_object(20, "p", "0x1800")));
        handle = access(5, "p");
        ASSERT_NE(handle, 0u);
        // The script's veto needs the handle, so it is set as soon as the panel exists.
        set_global_number("Panel", handle);
        set_global_number("Veto", 0);
    }
    // Empties the log as it reads it, so each check sees just the events since the one before.
    std::string take_log()
    {
        std::string log = script_test::global_text("Log");
        set_global_string("Log", "");
        return log;
    }
    HWND control_of(const char* name) const { return find_object_window(name); }
    void click(const char* name)
    {
        // Window rectangles are in screen coordinates, as the injected mouse takes them; five
        // pixels in from the corner lies within the box.
        RECT r;
        GetWindowRect(control_of(name), &r);
        platform::inject_mouse_move(r.left + 5, r.top + 5);
        platform::inject_mouse_button(platform::MouseButton::Left, true);
        platform::inject_mouse_button(platform::MouseButton::Left, false);
        pump();
    }
    void tab()
    {
        platform::inject_key(VK_TAB, true);
        platform::inject_key(VK_TAB, false);
        pump();
    }
    static void pump()
    {
        MSG msg;
        // Runs until the queue is empty and does not wait for more, so the events of the input are
        // in the log when the helper returns.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    DWORD handle = 0;
};

TEST_F(PanelEvents, EventsReachThePanelObjectByTheirGroupAndAreVetoed)
{
    open_with_script();
    const struct {
        WORD group;
        WORD event;
        int field;  // -1 a panel event
        double veto;
        int result;
        const char* log;
    } cases[] = {
        {2048, 2048, -1, 0, 1, "2048: "},
        {2048, 2048, -1, 2048, 0, "2048: "},
        {8192, 8209, -1, 8209, 1, ""},  // the mask lacks the group: no event, no veto
        {4096, 4103, 2, 4103, 0, "4103:p.name.1 "},
        {4096, 4103, 99, 4103, 1, ""},  // no such object
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        set_global_number("Veto", c.veto);
        // Event 8209 is in group 8192, which the mask 0x1800 does not have, so the script is not
        // called and cannot veto. Field 2 is p.name.1, which is why its name is in the log; field
        // 99 does not exist and raises nothing.
        int result = c.field < 0 ? raise_panel_event(form, 5, "p", c.group, c.event)
                                 : raise_field_event(form, 5, "p", c.group, c.event, c.field);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(take_log(), c.log);
        // The veto holds for one event; if it stayed set, it would stop the next one too.
        EXPECT_EQ(find_panel(form, 5)->veto, 0);
    }
}

TEST_F(PanelEvents, FocusMovesRaiseTheirSequences)
{
    open_with_script();
    // Starts outside the panel and drops what opening the form may have logged, so the first click
    // is a true entry.
    SetFocus(control_of("Other"));
    pump();
    take_log();
    click("p.name.1");
    // From the outside in: the panel (4099), the line (4101), the field (4103). Leaving goes the
    // other way, with 4104 for the field, 4102 for the line and 4100 for the panel, and stops at
    // the level that stays the same.
    EXPECT_EQ(take_log(), "4099: 4101:p.name.1 4103:p.name.1 ");
    tab();
    EXPECT_EQ(take_log(), "4104:p.name.1 4103:p.city.1 ") << "the same line";
    tab();
    EXPECT_EQ(take_log(), "4104:p.city.1 4102:p.city.1 4101:p.name.2 4103:p.name.2 ") << "another line";
    click("Other");
    EXPECT_EQ(take_log(), "4104:p.name.2 4102:p.name.2 4100: ") << "out of the panel";
    EXPECT_EQ(find_panel(form, 5)->state & PANEL_FOCUS_INSIDE, 0);

    click("p.name.1");
    take_log();
    // Vetoes the first event of the leave, so neither the line's leave nor the entry to the other
    // field is raised.
    set_global_number("Veto", 4104);
    click("p.city.2");
    EXPECT_EQ(take_log(), "4104:p.name.1 ");
    EXPECT_EQ(GetFocus(), control_of("p.name.1")) << "a vetoed leave keeps the focus";
    // The panel's own note of the focus also stays on object 2, p.name.1.
    EXPECT_EQ(find_panel(form, 5)->focused_object, 2);
    // No request has run, so the focused line has no row behind it.
    EXPECT_EQ(panel_current_row(handle), -1) << "its line shows no fetched row";
}

// Query by form: a click on the button that runs the request takes the focus
// out of the panel, and the conditions typed into it must still be there.
TEST_F(PanelEvents, LeavingAPanelInQueryByFormKeepsTheTypedConditions)
{
    open_with_script();
    tool("INSERT INTO orders(id, name, city) VALUES (1, 'Ann', 'Lyon'), (2, 'Bob', 'Paris');");
    // Two rows fill the two lines, so there are fetched values that query by form has to clear
    // away.
    ASSERT_EQ(panel_request(handle), 2);
    ASSERT_EQ(panel_query_by_form(handle), 1);
    click("p.name.1");
    set_value("p.name.1", "B*");
    // Other plays the part of the button; leaving the panel would be the moment to apply or
    // restore values, and the text must survive it.
    click("Other");
    EXPECT_EQ(find_panel(form, 5)->state & PANEL_FOCUS_INSIDE, 0);
    EXPECT_EQ(value("p.name.1"), "B*");
    // "B*" becomes like 'B%', which Bob meets and Ann does not. With the condition lost, both rows
    // would come back.
    EXPECT_EQ(panel_request(handle), 1);
    EXPECT_EQ(value("p.name.1"), "Bob");
}

// The generated forms bind Data Fields: query by form switches their input
// control off, so what the user types there stays as typed instead of
// becoming the field's value, and that text is the condition.
TEST_F(PanelEvents, AConditionTypedIntoADataFieldReachesTheRequest)
{
    std::string field = "style 242\nstyle.layout 16\nstyle.max_length 40\n";
    // Opened without the script and the panel object, as no events are checked, so the handle is
    // set by hand below. Other has id 2, hence the fields start at 3.
    open(form_of({"Other"}, panel_test::object_at("DataField", 3, "p.name", field) +
                                panel_test::object_at("DataField", 4, "p.city", field)));
    handle = access(5, "p");
    tool("INSERT INTO orders(id, name, city) VALUES (1, 'Ann', 'Lyon'), (2, 'Bob', 'Paris');");
    ASSERT_EQ(panel_request(handle), 2);
    ASSERT_EQ(panel_query_by_form(handle), 1);
    POINT value_area{30, 10 + 24 * 3 + 16}; // the field is drawn by the form, below its label
    ClientToScreen(form, &value_area);
    // The field has no window of its own to ask for a rectangle, so the point comes from the form
    // source: object 3 starts at 10 + 24 * 3 = 82, and 16 further down is 98, still above its
    // lower edge at 102.
    platform::inject_mouse_move(value_area.x, value_area.y);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    platform::inject_mouse_button(platform::MouseButton::Left, false);
    pump();
    // The two blanks at the end must not reach the condition, which is expected as like 'B%'.
    for (char c : std::string("B*  "))
        platform::inject_char(static_cast<BYTE>(c));
    pump();
    // Leaves the field first for its neighbour and then, by the click, the panel, so the text has
    // to last through both.
    tab();
    click("Other");
    // Built and run in two steps, so the request text can be checked before it is sent.
    ASSERT_EQ(panel_build_request(handle), 1);
    EXPECT_EQ(object_text(form, find_panel(form, 5)->request_object),
              "select \r\nname ,\r\ncity\r\n from orders\r\n where name like 'B%'");
    EXPECT_EQ(panel_run_request(handle), 1);
    EXPECT_EQ(value("p.name"), "Bob");
}

TEST_F(PanelEvents, ScriptsReachThePanelBuiltIns)
{
    open_with_script();
    // An object holds one panel handle, so panel 5 gives its objects up before the script opens
    // panel 6 over the same names.
    EXPECT_EQ(panel_free(handle), 1);  // its objects are bound to it
    // The script's window and session come in as variables.
    std::string main = " w = " + std::to_string(form) + "\n s = " + std::to_string(session) + "\n";
    // PanelFree stands before the last PanelSetWhere, which therefore has a handle of no panel and
    // must answer 0 instead of failing the script.
    script_test::Outcome out = script_test::run_main(dir,
                                main + " h = PanelAccess(w, 6, \"p\", s, \"id\", \"orders\")\n"
                                       " bad = PanelAccess(w, 150, \"p\", s, \"id\", \"orders\")\n"
                                       " o = PanelSetOptions(h, 3)\n st = PanelState(h)\n"
                                       " sw = PanelSetWhere(h, \"qty > 1\")\n w$ = PanelGetWhere$(h)\n"
                                       " so = PanelSetOrderBy(h, \"name\")\n o$ = PanelGetOrderBy$(h)\n"
                                       " rc = PanelRowCount(h)\n le = PanelLastError(h)\n"
                                       " c = PanelCancelEvent(h)\n f = PanelFree(h)\n"
                                       " gone = PanelSetWhere(h, \"x\")\n",
                                form);
    ASSERT_EQ(out.result, 1) << out.fault;
    // The script's number is a signed 32-bit value, so the handle is converted to the same type.
    EXPECT_EQ(out.long_of("H"), static_cast<int32_t>(MAKELONG(6, form)));
    EXPECT_EQ(out.long_of("BAD"), 0);
    EXPECT_EQ(out.long_of("O"), 1);
    EXPECT_EQ(out.long_of("ST"), 0);
    EXPECT_EQ(out.string_of("W$"), "qty > 1");
    EXPECT_EQ(out.string_of("O$"), "name");
    // The panel is open but no request has run, so there are no rows.
    EXPECT_EQ(out.long_of("RC"), 0);
    EXPECT_EQ(out.long_of("C"), 1);
    EXPECT_EQ(out.long_of("F"), 1);
    EXPECT_EQ(out.long_of("GONE"), 0);
}

} // namespace
