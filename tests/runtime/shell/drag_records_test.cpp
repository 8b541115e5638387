// Drag records between two form windows on the headless display: the record
// that the source posts, what the receiver fills in for the object and item
// under the drop point, the action it runs and the kept copy.
#include "form_events_fixture.h"

#include "controls/controls.h"
#include "shell/drag_records.h"
#include "forms/forms.h"

#include "win/controls.h"
#include "win/messages.h"

namespace {

// Drags an edit box from one form window onto another and checks the record that results. drop_at
// starts the drag and pumps messages until the target has filled in the record and run the action
// of the object hit, which shows as a new window title. The tests then read the kept copy with
// get_last_drop_record. That copy outlives a single test, so the fixture discards it with
// drop_dragged_object(0) both before and after each one.
class DragRecords : public FormEventsTest {
protected:
    void SetUp() override
    {
        FormEventsTest::SetUp();
        add(ObjectKind::EditBox, "Src", 1, rect(10, 10, 110, 40));
        m_source = open_form();
        HWND source_edit = object_at(form_window_record(m_source), 0).control;
        ASSERT_NE(source_edit, 0);
        // The controls exist only once the form is open, so the text is set now. Offset 8 lies
        // past "first\r\n" (7 characters) and the "s", which makes the caret row 2, column 2 when
        // counted from 1.
        SetWindowText(source_edit, "first\r\nsecond");
        SendMessage(source_edit, EM_SETSEL, 0, MAKELONG(8, 8));
        m_target_record = new_record();
        add_main(1, &m_target_record);
        add(ObjectKind::Rectangle, "Target", 1, rect(10, 10, 110, 60), "target ran", &m_target_record);
        m_list = add(ObjectKind::ListBox, "List", 1, rect(150, 10, 250, 200), "list ran", &m_target_record);
        init_object_properties(m_target_record, kind_code(ObjectKind::ListBox), static_cast<int16_t>(m_list));
        add(ObjectKind::EditBox, "Edit", 1, rect(10, 100, 110, 130), nullptr, &m_target_record);
        // Opened after its last object is added, since opening creates the controls; the list
        // items can only be sent after that.
        m_target = open_window(&m_target_record, 500, 100);
        HWND list = object_at(form_window_record(m_target), m_list).control;
        ASSERT_NE(list, 0);
        for (const char* item : {"one", "two", "three"})
            SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(item));
        drop_dragged_object(0);
    }
    void TearDown() override
    {
        drop_dragged_object(0);
        FormEventsTest::TearDown();
    }
    static RECT rect(int left, int top, int right, int bottom)
    {
        RECT r;
        SetRect(&r, left, top, right, bottom);
        return r;
    }
    // Drags "Src" to a point of the target's client area and lets the
    // target receive the record.
    void drop_at(POINT client)
    {
        // A copy, because ClientToScreen overwrites its argument. The drag takes screen
        // coordinates, while the record is later expected to hold the client point again.
        POINT screen = client;
        ClientToScreen(m_target, &screen);
        begin_object_drag(m_source, "Src", m_target, screen);
        // The record travels as a posted message, so nothing has reached the target until the
        // queue is pumped.
        pump_all();
    }
    // Gives a point inside the item, counted from 0, in client coordinates of the target as
    // drop_at wants them. LB_GETITEMRECT answers relative to the list, so the point goes through
    // screen coordinates to change windows.
    POINT list_item_point(int item)
    {
        HWND list = object_at(form_window_record(m_target), m_list).control;
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, item, pointer_to_lparam(&r));
        POINT p{static_cast<int16_t>(r.left + 5), static_cast<int16_t>((r.top + r.bottom) / 2)};
        ClientToScreen(list, &p);
        ScreenToClient(m_target, &p);
        return p;
    }

    HWND m_source = 0;
    HWND m_target = 0;
    HGLOBAL m_target_record = 0;
    int m_list = -1;
};

TEST_F(DragRecords, ReceiverFillsInTheObjectAndItemUnderTheDropPoint)
{
    struct Case {
        const char* where;
        POINT point;
        const char* target_name;
        WORD row, column;
        const char* title;
    };
    // Rows and columns count from 1, and 0 means no item was hit: list item 1 gives row 2, while a
    // point in the list below "three" gives 0. A drop outside the other objects goes to "Main".
    // "Edit" has no action, so its title stays "Form".
    const Case cases[] = {
        {"drawn object", {50, 30}, "Target", 0, 0, "target ran"},
        {"empty area", {300, 250}, "Main", 0, 0, "main ran"},
        {"control of another kind", {50, 115}, "Edit", 1, 1, "Form"},
        {"list item", list_item_point(1), "List", 2, 1, "list ran"},
        {"list below its last item", {200, 190}, "List", 0, 0, "list ran"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Resets the title, or the one left by the previous case could hide an action that did not
        // run.
        SetWindowText(m_target, "Form");
        drop_at(c.point);
        DragRecord record{};
        ASSERT_EQ(get_last_drop_record(0, &record), 1);
        EXPECT_EQ(record.size, sizeof(DragRecord));
        EXPECT_EQ(record.event, 32);
        EXPECT_EQ(record.source_window, m_source);
        EXPECT_STREQ(record.source_name, "Src");
        EXPECT_EQ(record.source_row, 2);
        EXPECT_EQ(record.source_column, 2);
        EXPECT_EQ(record.target_window, m_target);
        EXPECT_EQ(record.drop_x, c.point.x);
        EXPECT_EQ(record.drop_y, c.point.y);
        EXPECT_STREQ(record.target_name, c.target_name);
        EXPECT_EQ(record.drop_row, c.row);
        EXPECT_EQ(record.drop_column, c.column);
        EXPECT_EQ(title(m_target), c.title);
    }
}

TEST_F(DragRecords, KeptCopyAnswersEveryQueryUntilFreed)
{
    DragRecord record{};
    EXPECT_EQ(get_last_drop_record(0, &record), 0);
    drop_at(list_item_point(2));
    // Reading does not use up the copy: each query gets row 3 for item 2, until the discard below
    // makes the next query answer 0.
    for (int query = 0; query < 3; ++query) {
        DragRecord again{};
        ASSERT_EQ(get_last_drop_record(0, &again), 1);
        EXPECT_EQ(again.drop_row, 3);
    }
    EXPECT_EQ(drop_dragged_object(0), 0);
    EXPECT_EQ(get_last_drop_record(0, &record), 0);
}

TEST_F(DragRecords, BlocksThatHoldNoRecordToAFormAreFreedAndIgnored)
{
    // Ten bytes are too few for a DragRecord, so this block must be refused on its size alone.
    HGLOBAL short_block = GlobalAlloc(GHND, 10);
    EXPECT_EQ(drop_dragged_object(short_block), 0);
    HGLOBAL to_no_form = GlobalAlloc(GHND, sizeof(DragRecord));
    {
        // The inner scope unlocks the block before it is handed over. Its size is right, and only
        // the target, a window that is no form, makes it unacceptable.
        LockedBlock<DragRecord> record(to_no_form);
        record->size = sizeof(DragRecord);
        record->target_window = main_window;
    }
    EXPECT_EQ(drop_dragged_object(to_no_form), 0);
    DragRecord record{};
    EXPECT_EQ(get_last_drop_record(0, &record), 0);
    // A size of 0 shows that the handle is no longer valid: drop_dragged_object takes ownership
    // even of blocks it refuses, so callers must not free them.
    EXPECT_EQ(GlobalSize(short_block), 0u);
    EXPECT_EQ(GlobalSize(to_no_form), 0u);
}

TEST_F(DragRecords, FormWindowsAreKnownByClassAndRecord)
{
    EXPECT_EQ(is_form_window(m_target), 1);
    EXPECT_EQ(is_form_window(main_window), 0);
    EXPECT_EQ(is_form_window(0), 0);
    HWND list = object_at(form_window_record(m_target), m_list).control;
    EXPECT_EQ(is_form_window(list), 0);
    HGLOBAL record = GetWindowWord(m_target, FORM_WORD_RECORD);
    // The class stays the same and only the record is taken away, which shows that the class alone
    // is not enough. The word is put back at the end so that teardown meets a complete form
    // window.
    SetWindowWord(m_target, FORM_WORD_RECORD, 0);
    EXPECT_EQ(is_form_window(m_target), 0);
    SetWindowWord(m_target, FORM_WORD_RECORD, record);
}

} // namespace
