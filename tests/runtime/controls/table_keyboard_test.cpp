// The keyboard of a table window and its in-place cell editor, with keys
// injected on the headless display: one table of moves by scroll mode, then
// the editor's opening, storing, discarding and closing.
#include "table_window_fixture.h"

#include "controls/input_box.h"
#include "user/message_box_answers.h"
#include "native_api.h"

#include "win/clipboard.h"
#include "win/controls.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// keyed_table turns these into two flags of the table's style: HV sets option_95 and option_93, H
// sets option_95 alone, V sets option_93 alone, and N clears both.
enum class Scroll { HV, H, V, N };

// keyed_table also puts this value into an event mask, as 16 | 1. That makes 17, the same number
// as BEFORE_EDIT below, but the two are unrelated: the mask is a set of bits, while the dispatcher
// compares the event code as a whole.
constexpr WORD CELL_CHANGED = 16;
constexpr WORD BEFORE_EDIT = 17;

// What the table's CSCRIPT action saw: (event, argument text).
std::vector<std::pair<WORD, std::string>>& handled()
{
    // The log is static and outlives a test, so SetUp empties it. Tests also clear it halfway when
    // they want to count the events of one key press.
    static std::vector<std::pair<WORD, std::string>> log;
    return log;
}
// Set by a test: event 17 takes the editable flag away.
bool& refuse_editing()
{
    // This outlives a test as well. SetUp puts it back to false, so a test that sets it need not
    // undo it.
    static bool refuse = false;
    return refuse;
}

// Stands in for a program's native handler. It logs the call first and then, if a test asked for
// it, takes the editable flag off the object in the form's record while event 17 is still being
// handled. The table therefore has to look at the flag after the event for the refusal to work.
int recording_dispatcher(HWND form, int16_t id, WORD event, const char*, const char*, const char* second)
{
    // The text is copied into a std::string, so the log does not depend on the caller's buffer
    // after the call. The pointer must not be null.
    handled().emplace_back(event, second);
    if (event == BEFORE_EDIT && refuse_editing()) {
        // The call brings an object id, while update_object wants an index into the record, so the
        // id is looked up first.
        HGLOBAL record = form_window_record(form);
        int index = find_object_index(record, static_cast<WORD>(id));
        // The operator ~ widens its operand to int, hence the cast back to WORD. The other flags,
        // such as OBJECT_SELECTABLE, stay as they were.
        update_object(record, index, [](FormObject& o) { o.flags &= static_cast<WORD>(~OBJECT_EDITABLE); });
    }
    return 1;
}

// Builds cell texts that name their own place, so a wrong cell shows up in a failed check. With 2
// rows and 2 columns the result is r1c1 TAB r1c2 CRLF r2c1 TAB r2c2 CRLF; the last row has its
// line end too.
std::string rows_text(int rows, int columns)
{
    std::string text;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            text += "r" + std::to_string(r) + "c" + std::to_string(c) + (c < columns ? "\t" : "\r\n");
    return text;
}

// Adds to the table fixture the recording dispatcher, keyboard helpers and tables with a known
// scroll mode. A test builds its table and sets the selection, opens the form, gives the table the
// focus and then presses keys.
class TableKeyboard : public TableWindowTest {
protected:
    void SetUp() override
    {
        TableWindowTest::SetUp();
        // Log and refusal are reset before the dispatcher is installed, so the first event of a
        // test meets a clean state.
        handled().clear();
        refuse_editing() = false;
        set_native_dispatcher(recording_dispatcher);
    }
    void TearDown() override
    {
        // The dispatcher goes before the base class tears down, so that nothing raised during the
        // teardown reaches the log.
        set_native_dispatcher(nullptr);
        TableWindowTest::TearDown();
    }

    // A table of `rows` x `columns` cells in the scroll mode, selectable
    // (and editable when asked), with a CSCRIPT action for its events.
    int keyed_table(HGLOBAL* record, Scroll scroll, bool editable, int rows = 5, int columns = 4, int height = 240)
    {
        // The default height of 240 puts the bottom edge at 250, which matters to tests that place
        // another object below the table. The mask lets both the click (1) and the change event
        // (16) through.
        int index = table("Keys", rect_of(10, 10, 390, 10 + height), rows_text(rows, columns), CELL_CHANGED | 1,
                          nullptr, record);
        // The object is changed in a copy and written back. The flags are assigned and not added,
        // so whatever table() set there is replaced.
        FormObject o = object_at(*record, index);
        o.flags = static_cast<WORD>(OBJECT_SELECTABLE | (editable ? OBJECT_EDITABLE : 0));
        o.action = action_block("CSCRIPT", "cell");
        set_object(*record, index, o);
        // The record is passed on explicitly because the keyboard move test uses a record of its
        // own for each case and not m_record.
        edit_style(index, [&](TableStyle& s, TableColumn*) {
            s.column_count = static_cast<WORD>(columns);
            s.scroll_forced = 0;
            s.control.option_95 = scroll == Scroll::HV || scroll == Scroll::H;
            s.control.option_93 = scroll == Scroll::HV || scroll == Scroll::V;
        }, *record);
        return index;
    }
    // Opens the form with a file name, which the native handler's call
    // carries.
    void open_named_form()
    {
        open_form();
        // The form's state block is reached through the window handle, so the name can be set
        // after open_form() and not before. It has to be there before the first key, since a key
        // may already call the handler.
        LockedBlock<FormWindowState> state(form_state_block(m_form));
        std::strcpy(state->window_file_name, "KEYS.ZNL");
    }
    void focus(HWND table)
    {
        // Pumping right after SetFocus lets the table finish what the focus starts, such as
        // scrolling to the selected cell, before a test reads the style.
        SetFocus(table);
        pump_input();
    }
    Cell selection(int index, HGLOBAL record = 0)
    {
        TableStyle s = style_of(index, record);
        // The style keeps the position in WORDs; reading them as signed makes a stored 0xFFFF come
        // out as -1 and not as 65535.
        return {static_cast<int16_t>(s.selected_row), static_cast<int16_t>(s.selected_column)};
    }
    // Modifiers go down before the key and come up after it in the opposite order. With both set
    // the queue holds Ctrl down, Shift down, key down, key up, Shift up, Ctrl up, and one pump
    // then handles them all.
    void press(BYTE key, bool control = false, bool shift = false)
    {
        if (control)
            platform::inject_key(VK_CONTROL, true);
        if (shift)
            platform::inject_key(VK_SHIFT, true);
        platform::inject_key(key, true);
        platform::inject_key(key, false);
        if (shift)
            platform::inject_key(VK_SHIFT, false);
        if (control)
            platform::inject_key(VK_CONTROL, false);
        pump_input();
    }
    // The characters are queued together and pumped once. When the first one opens the cell
    // editor, the rest are already waiting, so the editor must have the focus by the time they are
    // handled for a text such as "kept" to arrive whole.
    void type(const std::string& text)
    {
        for (char c : text)
            platform::inject_char(static_cast<BYTE>(c));
        pump_input();
    }
    std::string cell_text(int index, int row, int column)
    {
        // The buffer starts empty, so a call that writes nothing reads as an empty cell. It is too
        // small for the 300 character cell of a later test, which fetches its text as a block
        // instead.
        char text[256] = "";
        // The row goes into the low word and the column into the high word: cell (2, 3) is
        // 0x00030002.
        get_table_cell_text(m_form, index, MAKELONG(row, column), text, sizeof text);
        return text;
    }
    // An editable table with cell (2, 2) selected and the focus.
    int editing_table()
    {
        int index = keyed_table(&m_record, Scroll::HV, true);
        // The selection is set before the form opens and the focus arrives, because a table
        // without a selected cell gets its first visible cell selected by the focus.
        edit_style(index, [](TableStyle& s, TableColumn*) {
            s.selected_row = 2;
            s.selected_column = 2;
        });
        open_named_form();
        focus(window_of(index));
        return index;
    }
};

// Runs one key press per entry on a fresh table of 5 rows and 4 columns, so {5, 4} is the last
// cell. For instance, Right at {2, 4} with column 2 as the first visible one runs past the last
// column, lands on {3, 1}, and has to scroll back until column 1 is the first again.
TEST_F(TableKeyboard, KeysMoveTheCellByTheScrollMode)
{
    const struct {
        const char* name;
        Scroll scroll;
        // An editable table is also one that may grow: the entries that append a row set this, and
        // the same keys on a fixed table leave the cell where it is.
        bool editable;
        Cell start;
        int first_column; // the first visible column at the start
        BYTE key;
        bool control, shift;
        Cell expected;
        // Any number above 5 says that the key appended a row, and the loop then checks that the
        // new row is empty.
        int rows_after;      // the row count afterwards
        // Last and with a default, so that entries which do not care about scrolling can leave it
        // out.
        int first_after = 0; // the first visible column afterwards (0: not checked)
    } cases[] = {
        {"HV Down", Scroll::HV, false, {1, 1}, 1, VK_DOWN, false, false, {2, 1}, 5},
        {"HV Down stops at the row count", Scroll::HV, false, {5, 2}, 1, VK_DOWN, false, false, {5, 2}, 5},
        {"HV Up stops at row 1", Scroll::HV, false, {1, 2}, 1, VK_UP, false, false, {1, 2}, 5},
        {"HV Right wraps and scrolls to the first column", Scroll::HV, false, {2, 4}, 2, VK_RIGHT, false, false,
         {3, 1}, 5, 1},
        {"HV Right on the last cell stays", Scroll::HV, false, {5, 4}, 1, VK_RIGHT, false, false, {5, 4}, 5},
        {"HV Left wraps back and scrolls to the last column", Scroll::HV, false, {3, 1}, 1, VK_LEFT, false, false,
         {2, 4}, 5, 4},
        {"HV Tab", Scroll::HV, false, {1, 1}, 1, VK_TAB, false, false, {1, 2}, 5},
        {"HV Shift+Tab", Scroll::HV, false, {1, 2}, 1, VK_TAB, false, true, {1, 1}, 5},
        {"HV Enter moves right", Scroll::HV, false, {2, 2}, 1, VK_RETURN, false, false, {2, 3}, 5},
        {"HV Enter on the last cell appends a row", Scroll::HV, true, {5, 4}, 1, VK_RETURN, false, false, {6, 1}, 6},
        {"HV Enter on the last cell of a fixed table stays", Scroll::HV, false, {5, 4}, 1, VK_RETURN, false, false,
         {5, 4}, 5},
        {"HV Ctrl+Enter moves down", Scroll::HV, false, {2, 2}, 1, VK_RETURN, true, false, {3, 2}, 5},
        {"HV Ctrl+Enter below the last row appends", Scroll::HV, true, {5, 2}, 1, VK_RETURN, true, false, {6, 2}, 6},
        {"HV Ctrl+Enter on the last row of a fixed table", Scroll::HV, false, {5, 2}, 1, VK_RETURN, true, false,
         {5, 2}, 5},
        {"Home", Scroll::HV, false, {3, 3}, 1, VK_HOME, false, false, {3, 1}, 5},
        {"Ctrl+Home", Scroll::HV, false, {3, 3}, 1, VK_HOME, true, false, {1, 1}, 5},
        {"End", Scroll::HV, false, {3, 2}, 1, VK_END, false, false, {3, 4}, 5},
        {"Ctrl+End", Scroll::HV, false, {2, 2}, 1, VK_END, true, false, {5, 4}, 5},
        {"Insert does not move", Scroll::HV, false, {2, 2}, 1, VK_INSERT, false, false, {2, 2}, 5},
        {"V Enter on the last column goes to the next row", Scroll::V, false, {2, 4}, 1, VK_RETURN, false, false,
         {3, 1}, 5},
        {"V Enter on the last cell appends", Scroll::V, true, {5, 4}, 1, VK_RETURN, false, false, {6, 1}, 6},
        {"V Tab goes on to the next row", Scroll::V, false, {2, 4}, 1, VK_TAB, false, false, {3, 1}, 5},
        {"V Left goes back to the previous row", Scroll::V, false, {3, 1}, 1, VK_LEFT, false, false, {2, 4}, 5},
        {"H Enter is the next column", Scroll::H, false, {2, 4}, 1, VK_RETURN, false, false, {3, 1}, 5},
        {"H Enter on the last cell appends nothing", Scroll::H, true, {5, 4}, 1, VK_RETURN, false, false, {5, 4}, 5},
        {"N Right on the last cell stays", Scroll::N, false, {5, 4}, 1, VK_RIGHT, false, false, {5, 4}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A record for each case keeps the selection, the scroll position and appended rows of one
        // case out of the next.
        HGLOBAL record = new_record();
        int index = keyed_table(&record, c.scroll, c.editable);
        edit_style(index, [&](TableStyle& s, TableColumn*) {
            s.selected_row = static_cast<WORD>(c.start.first);
            s.selected_column = static_cast<WORD>(c.start.second);
            s.first_visible_column = static_cast<WORD>(c.first_column);
        }, record);
        HWND form = open_window(&record);
        HWND window = window_of(index, record);
        focus(window);
        // If the focus itself moved the cell, the result of the key would prove nothing, so the
        // start is checked first. A failed ASSERT leaves the whole test, and the remaining cases
        // do not run.
        ASSERT_EQ(selection(index, record), c.start) << "the focus keeps the cell";
        press(c.key, c.control, c.shift);
        EXPECT_EQ(selection(index, record), c.expected);
        EXPECT_EQ(int{style_of(index, record).row_count}, c.rows_after);
        if (c.first_after) {
            EXPECT_EQ(int{style_of(index, record).first_visible_column}, c.first_after);
        }
        if (c.rows_after > 5) {
            // The buffer starts with "x" so that a call that leaves it alone fails the check for
            // an empty text.
            char text[8] = "x";
            get_table_cell_text(form, index, MAKELONG(c.rows_after, 1), text, sizeof text);
            EXPECT_STREQ(text, "") << "an empty row";
        }
        // This window belongs to the case, so it is closed here and the next case starts without
        // it. An EXPECT that fails above still reaches this line.
        DestroyWindow(form);
    }
}

TEST_F(TableKeyboard, WithoutScrollingTheLastPaintedRowIsTheLast)
{
    // Three rows and part of a fourth show; the bars are off.
    int index = keyed_table(&m_record, Scroll::N, false, 10, 4, 4 * ROW + 10);
    // The table has 10 rows while the selection starts at 3, so the stop that follows comes from
    // what was painted and not from the row count.
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.selected_row = 3;
        s.selected_column = 1;
    });
    open_named_form();
    focus(window_of(index));
    // The title takes one ROW and three rows take the next three; the 10 pixels left over show the
    // top of row 4, which counts as painted.
    ASSERT_EQ(int{style_of(index).last_painted_row}, 4);
    press(VK_DOWN);
    EXPECT_EQ(selection(index), Cell(4, 1));
    press(VK_DOWN);
    EXPECT_EQ(selection(index), Cell(4, 1)) << "Down on the last painted row stays";
    EXPECT_EQ(int{style_of(index).first_visible_row}, 1) << "nothing scrolls";
}

TEST_F(TableKeyboard, PagesAndTheFocusScrollTheCellIntoView)
{
    // With 40 rows and 8 columns, cell (30, 7) lies outside the view at first, so the focus has to
    // scroll both ways to show it.
    int index = keyed_table(&m_record, Scroll::HV, false, 40, 8);
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.selected_row = 30;
        s.selected_column = 7;
    });
    open_named_form();
    focus(window_of(index));
    TableStyle s = style_of(index);
    // Row 30 must lie between the first visible and the last painted row. That alone would accept
    // a row cut off at the bottom, so the cell's rectangle is compared with the client area
    // further down.
    EXPECT_LE(int{s.first_visible_row}, 30);
    EXPECT_GE(int{s.last_painted_row}, 30) << "the focus brought the cell into view";
    RECT client;
    GetClientRect(window_of(index), &client);
    RECT shown;
    TableLayout layout{client, ROW, ROW, NUMBERS};
    LockedBlock<const TableStyle> style(object(index).style);
    // The column records follow the style directly in the same block, so style.get() + 1 is where
    // they begin. The ASSERT keeps the test from reading the rectangle when the function reports
    // failure.
    ASSERT_TRUE(table_cell_rect(*style, reinterpret_cast<const TableColumn*>(style.get() + 1), layout, 30, 7, &shown));
    EXPECT_LE(shown.right, client.right) << "wholly inside the client area";
    EXPECT_LE(shown.bottom, client.bottom);

    // A page is 8 rows at this height: Page Up goes from 30 to 22, and Page Down further below
    // goes from 1 to 9. The column stays the same in both.
    press(VK_PRIOR);
    EXPECT_EQ(selection(index), Cell(22, 7));
    press(VK_HOME, true);
    EXPECT_EQ(selection(index), Cell(1, 1));
    EXPECT_EQ(int{style_of(index).first_visible_row}, 1);
    EXPECT_EQ(int{style_of(index).first_visible_column}, 1);
    press(VK_NEXT);
    EXPECT_EQ(selection(index), Cell(9, 1));
    // Page Down moves the view along with the cell, so row 9 is now at the top and not merely
    // somewhere in view.
    EXPECT_EQ(int{style_of(index).first_visible_row}, 9);
}

// Counts the paints of a table window, whose own procedure it passes them
// on to.
WNDPROC s_table_proc = nullptr;
// Set to zero just before a key press, so that it counts the paints of that key.
int s_table_paints = 0;
// It forwards every message, WM_PAINT included, so the table still draws itself. s_table_proc has
// to be set before this procedure is installed, since the next message already goes through it.
LRESULT CALLBACK counting_paints(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_PAINT)
        ++s_table_paints;
    return CallWindowProc(s_table_proc, window, message, wparam, lparam);
}

// An arrow key after the thumb went far from the cell brings the cell back
// into view where single steps would have brought it, in a few paints and
// not one a row.
TEST_F(TableKeyboard, AKeyAfterAFarScrollBringsTheCellBackAtOnce)
{
    const int rows = 3000;
    int index = keyed_table(&m_record, Scroll::HV, false, rows, 2);
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.selected_row = 1;
        s.selected_column = 1;
    });
    open_named_form();
    HWND window = window_of(index);
    focus(window);
    TableStyle at_top = style_of(index);
    // The height of the view is measured in rows at the top of the table and not worked out from
    // pixels; the same distance is expected again at the end, after the jump down.
    int painted_beyond_first = at_top.last_painted_row - at_top.first_visible_row;
    ASSERT_GT(painted_beyond_first, 3);
    // The old procedure is saved before the new one goes in, because counting_paints calls it
    // through this variable.
    s_table_proc = wndproc_from_long(GetWindowLong(window, GWL_WNDPROC));
    SetWindowLong(window, GWL_WNDPROC, wndproc_to_long(counting_paints));

    // The thumb position travels in the low word of lparam, as in the 16-bit form of the message.
    // The view is now around row 2900 while the selected cell is still in row 1.
    SendMessage(window, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(2900, 0));
    s_table_paints = 0;
    press(VK_DOWN);
    EXPECT_EQ(selection(index), Cell(2, 1));
    // Down moves the cell from row 1 to row 2 and the view comes up from below, so it stops as
    // soon as row 2 appears at its upper edge. Row 1 stays just out of view.
    EXPECT_EQ(int{style_of(index).first_visible_row}, 2) << "the cell's row came back as the first";
    EXPECT_LT(s_table_paints, 10);

    // Now the other direction: the view returns to the top and the selection is written straight
    // into the style at row 2500. Down makes it 2501, and the view, coming from above, stops once
    // that row is the last painted one.
    SendMessage(window, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(1, 0));
    edit_style(index, [](TableStyle& s, TableColumn*) { s.selected_row = 2500; });
    s_table_paints = 0;
    press(VK_DOWN);
    EXPECT_EQ(selection(index), Cell(2501, 1));
    TableStyle after = style_of(index);
    EXPECT_EQ(int{after.last_painted_row}, 2501) << "the row came up as far as the last painted";
    EXPECT_EQ(after.last_painted_row - after.first_visible_row, painted_beyond_first);
    EXPECT_LT(s_table_paints, 10);
    // The table gets its own procedure back before the fixture tears down. Only EXPECTs stand
    // between the installation and this line; an ASSERT there could leave the test with the
    // counting procedure still in place.
    SetWindowLong(window, GWL_WNDPROC, wndproc_to_long(s_table_proc));
}

TEST_F(TableKeyboard, SpaceClicksCtrlLetterClicksTheAcceleratorAndCtrlTabLeaves)
{
    int index = keyed_table(&m_record, Scroll::HV, false);
    // The edit box is added right after the table, which makes it the object that Ctrl+Tab should
    // reach at the end.
    int edit = add(ObjectKind::EditBox, "Next", 0, rect_of(10, 260, 100, 280));
    init_object_properties(m_record, kind_code(ObjectKind::EditBox), static_cast<int16_t>(edit));
    int button = add(ObjectKind::Button, "Go", 1, rect_of(120, 260, 200, 280), "clicked");
    init_object_properties(m_record, kind_code(ObjectKind::Button), static_cast<int16_t>(button));
    // The letter is enough to reach the button while the table has the focus: Ctrl+G posts the
    // button's event 1 and leaves the table's cell alone.
    change(button, [](FormObject& o) { o.accel_key = 'G'; });
    open_named_form();
    focus(window_of(index));
    press('G', true);
    EXPECT_EQ(posted(), PostedEvents({{button, 1}})) << "Ctrl+G";
    EXPECT_EQ(selection(index), Cell(1, 1)) << "the focus selected the first visible cell";
    // Emptied so that the comparison below sees the Space key's event and nothing from the focus
    // or Ctrl+G.
    handled().clear();
    press(VK_SPACE);
    EXPECT_EQ(handled(), (std::vector<std::pair<WORD, std::string>>{{1, "r1c1"}})) << "Space clicks the cell";
    capture();
    EXPECT_EQ(pixel(window_of(index), cell(1, 1).left + 3, cell(1, 1).top + 3), BLACK) << "its mark as before";
    press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), window_of(edit));
}

TEST_F(TableKeyboard, ALetterOpensTheEditorHoldingItAndEscapeDiscards)
{
    int index = editing_table();
    type("q");
    HWND editor = cell_editor_window();
    ASSERT_NE(editor, 0);
    EXPECT_EQ(GetParent(editor), window_of(index));
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_EQ(GetDlgCtrlID(editor), 31953);
    EXPECT_EQ(title(editor), "q");
    // EM_GETSEL returns the start in the low word and the end in the high word. Both being 1 means
    // nothing is selected and the caret stands behind the "q", so what is typed next is appended
    // and not written over it.
    EXPECT_EQ(static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0)), DWORD{MAKELONG(1, 1)}) << "caret after it";
    ASSERT_FALSE(handled().empty());
    EXPECT_EQ(handled().front().first, BEFORE_EDIT) << "event 17 first";
    // The editor now holds "quit", so Escape has a real change to throw away.
    type("uit");
    press(VK_ESCAPE);
    EXPECT_EQ(cell_editor_window(), 0);
    EXPECT_EQ(cell_text(index, 2, 2), "r2c2") << "discarded";
    EXPECT_EQ(GetFocus(), window_of(index));
}

TEST_F(TableKeyboard, TabStoresMovesRightAndRaisesTheChange)
{
    int index = editing_table();
    press(VK_BACK);
    ASSERT_NE(cell_editor_window(), 0);
    EXPECT_EQ(title(cell_editor_window()), "") << "Backspace opens it empty";
    type("new");
    // Opening the editor has already raised event 17; with the log emptied here, the size of 1
    // below shows that Tab raised the change event and nothing else.
    handled().clear();
    press(VK_TAB);
    EXPECT_EQ(cell_editor_window(), 0);
    EXPECT_EQ(cell_text(index, 2, 2), "new");
    EXPECT_EQ(selection(index), Cell(2, 3));
    ASSERT_EQ(handled().size(), 1u);
    EXPECT_EQ(handled()[0], std::make_pair(CELL_CHANGED, std::string("new"))) << "event 16 with the new text";

    press(VK_INSERT);
    ASSERT_NE(cell_editor_window(), 0);
    EXPECT_EQ(title(cell_editor_window()), "r2c3") << "Insert opens it with the cell's text";
    // Enter closes the editor and moves right from (2, 3) to (2, 4), the last column, where Delete
    // opens the editor next.
    press(VK_RETURN);
    EXPECT_EQ(selection(index), Cell(2, 4)) << "Enter stored and moved on";
    press(VK_DELETE);
    EXPECT_EQ(title(cell_editor_window()), "") << "Delete opens it empty";
    // Down in the editor stores and moves to the row below in the same column, where Tab and Enter
    // went to the right.
    press(VK_DOWN);
    EXPECT_EQ(cell_text(index, 2, 4), "") << "and the empty text is stored";
    EXPECT_EQ(selection(index), Cell(3, 4));
}

TEST_F(TableKeyboard, EventSeventeenMayStopTheOpening)
{
    int index = editing_table();
    // Set after the form is open and just before the key, so the table is still editable up to the
    // moment event 17 arrives.
    refuse_editing() = true;
    type("z");
    EXPECT_EQ(cell_editor_window(), 0);
    EXPECT_FALSE(object_is_editable(object(index)));
    // The one event carries the cell's old text, not the typed letter. No event 16 follows, since
    // nothing was stored.
    EXPECT_EQ(handled(), (std::vector<std::pair<WORD, std::string>>{{BEFORE_EDIT, "r2c2"}}));
    EXPECT_EQ(cell_text(index, 2, 2), "r2c2");
}

TEST_F(TableKeyboard, CtrlTabInTheEditorStoresAndLeavesTheTable)
{
    int index = keyed_table(&m_record, Scroll::HV, true);
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.selected_row = 2;
        s.selected_column = 2;
    });
    // Both objects have to be in the record before the form opens, and the edit box comes after
    // the table so that Ctrl+Tab leads to it.
    int edit = add(ObjectKind::EditBox, "Next", 0, rect_of(10, 260, 100, 280));
    init_object_properties(m_record, kind_code(ObjectKind::EditBox), static_cast<int16_t>(edit));
    open_named_form();
    focus(window_of(index));
    type("w");
    ASSERT_NE(cell_editor_window(), 0);
    // With Ctrl held, Tab stores as it does alone, but leaves the table instead of going to the
    // next cell.
    press(VK_TAB, true);
    EXPECT_EQ(cell_editor_window(), 0);
    EXPECT_EQ(cell_text(index, 2, 2), "w");
    EXPECT_EQ(GetFocus(), window_of(edit));
}

TEST_F(TableKeyboard, AClickOnAnotherObjectClosesTheEditorStoring)
{
    int index = keyed_table(&m_record, Scroll::HV, true);
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.selected_row = 1;
        s.selected_column = 1;
    });
    // The table ends at y = 250, so this box from 255 to 295 lies clear of it, and the click at
    // (30, 262) hits the box.
    int edit = add(ObjectKind::EditBox, "Other", 0, rect_of(10, 255, 380, 295));
    init_object_properties(m_record, kind_code(ObjectKind::EditBox), static_cast<int16_t>(edit));
    open_named_form();
    focus(window_of(index));
    type("kept");
    ASSERT_NE(cell_editor_window(), 0);
    click_at(POINT{30, 262});
    EXPECT_EQ(cell_editor_window(), 0);
    EXPECT_EQ(cell_text(index, 1, 1), "kept");
    // Escape gives the focus back to the table, but here the click has already moved it. Closing
    // the editor must not pull it back.
    EXPECT_EQ(GetFocus(), window_of(edit)) << "the focus stays where it went";
}

TEST_F(TableKeyboard, ACellLongerThanTheEditorIsNeverCut)
{
    std::string long_cell(300, 'a');
    // The text is 297 times "a" and then "end", so a cell cut short anywhere would lose its
    // recognisable tail.
    long_cell.replace(297, 3, "end");
    int index = keyed_table(&m_record, Scroll::HV, true);
    open_named_form();
    table_set_cell(m_form, index, 1, 1, long_cell.c_str());
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.selected_row = 1;
        s.selected_column = 1;
    });
    focus(window_of(index));
    // The list of beeps is compared by its growth, so beeps from earlier steps do not matter.
    size_t beeps = platform::message_beeps().size();
    press(VK_INSERT);
    EXPECT_EQ(cell_editor_window(), 0) << "no editor on it";
    EXPECT_EQ(platform::message_beeps().size(), beeps + 1) << "a beep instead";
    // The caller owns the returned block and frees it. The LockedBlock sits in a scope of its own
    // so that the lock is gone before GlobalFree.
    HGLOBAL whole = table_get_cell(m_form, index, 1, 1, FALSE);
    ASSERT_NE(whole, 0);
    {
        LockedBlock<const char> text(whole);
        EXPECT_EQ(std::string(text.get()), long_cell) << "all 300 characters";
    }
    GlobalFree(whole);
    // A typed letter opens the editor with that letter and not with the cell's text, so the length
    // of the old text is no obstacle.
    type("b");
    ASSERT_NE(cell_editor_window(), 0) << "typing replaces the cell, as asked";
    press(VK_RETURN);
    EXPECT_EQ(cell_text(index, 1, 1), "b");
}

// The editor shows a cell without its colour code and trailing blanks: left
// unchanged, it writes nothing back, so the cell keeps them; a change
// replaces the cell.
TEST_F(TableKeyboard, AnUnchangedEditLeavesTheCellAsItWas)
{
    // The literal is split because a hex escape takes all hex digits that follow; written as one,
    // the 14 would become part of the escape.
    const std::string coloured = "\x1b" "14 blue ";
    int index = editing_table();
    table_set_cell(m_form, index, 2, 2, coloured.c_str());
    // Reads the table's stored data directly, where the colour code and the blanks are still
    // visible.
    auto content = [&] { return text_of_handle(object(index).data); };
    // Searching with the TAB that ends the cell pins down the trailing blank too: without it,
    // "blue" would be followed by the TAB at once.
    ASSERT_NE(content().find(coloured + "\t"), std::string::npos);

    press(VK_INSERT);
    ASSERT_NE(cell_editor_window(), 0);
    EXPECT_EQ(title(cell_editor_window()), " blue") << "no colour code, no trailing blank";
    handled().clear();
    press(VK_RETURN);
    EXPECT_EQ(cell_editor_window(), 0);
    EXPECT_NE(content().find(coloured + "\t"), std::string::npos) << "colour code and blanks kept";
    EXPECT_EQ(selection(index), Cell(2, 3)) << "Enter moved on";

    // Enter moved on to (2, 3), so Left goes back to the cell under test.
    press(VK_LEFT);
    press(VK_INSERT);
    // End puts the caret behind the text, so the "s" is appended. The editor then holds a blank
    // and "blues", which comes back from the table without the leading blank.
    press(VK_END);
    type("s");
    press(VK_RETURN);
    EXPECT_EQ(cell_text(index, 2, 2), "blues") << "a change is stored";
}

// A cell can hold no data separator and no TAB: typed or pasted into the
// editor they would end the cell and push the rest of the row one column
// on, so the editor refuses them with a beep. A paste takes the clipboard's
// first line only, so a separator on a later line does not count. Typed
// over a cell, the separator opens no editor.
TEST_F(TableKeyboard, TheEditorRefusesTheDataSeparatorTypedOrPasted)
{
    int index = editing_table();
    size_t beeps = platform::message_beeps().size();
    const std::string before = cell_text(index, 2, 2);
    type(";");
    EXPECT_EQ(cell_editor_window(), 0) << "a separator typed over the cell opens no editor";
    EXPECT_EQ(platform::message_beeps().size(), beeps + 1);
    EXPECT_EQ(cell_text(index, 2, 2), before);
    beeps = platform::message_beeps().size();
    // The "a" opens the editor, the separator is refused with the one beep, and "b" still arrives
    // after it, giving "ab".
    type("a;b");
    ASSERT_NE(cell_editor_window(), 0);
    EXPECT_EQ(title(cell_editor_window()), "ab");
    EXPECT_EQ(platform::message_beeps().size(), beeps + 1);

    // The order matters, as the editor stays open and keeps its text from one entry to the next:
    // two refused pastes leave "ab", then the third adds "x" from its first line.
    const struct {
        const char* clipboard;
        const char* editor;
    } pastes[] = {
        {"x;y", "ab"},
        {"x\ty", "ab"},
        {"x\r\ny;z", "abx"},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.clipboard);
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        // After this call the clipboard owns the block, so it is not freed here.
        SetClipboardData(CF_TEXT, text_block(p.clipboard));
        CloseClipboard();
        beeps = platform::message_beeps().size();
        press(VK_END);
        // Shift+Insert is the paste key; End before it makes sure the text is added at the end.
        press(VK_INSERT, false, true);
        EXPECT_EQ(title(cell_editor_window()), p.editor);
        // A refused paste leaves "ab" and beeps once, while the accepted one beeps not at all, so
        // the expected text tells which number applies.
        EXPECT_EQ(platform::message_beeps().size(), beeps + (std::strcmp(p.editor, "ab") == 0 ? 1 : 0));
    }
    // Sent as a message, this text comes neither from the keyboard nor from the clipboard, so it
    // checks that the refusal covers that way in as well.
    SendMessage(cell_editor_window(), EM_REPLACESEL, 0, pointer_to_lparam("1;2"));
    EXPECT_EQ(title(cell_editor_window()), "abx") << "a replacement holding the separator is refused too";
    press(VK_RETURN);
    EXPECT_EQ(cell_text(index, 2, 2), "abx");
    // A separator that slipped through would have pushed these two cells a column to the right.
    EXPECT_EQ(cell_text(index, 2, 3), "r2c3") << "the row's other cells stay in their columns";
    EXPECT_EQ(cell_text(index, 2, 4), "r2c4");
}

} // namespace
