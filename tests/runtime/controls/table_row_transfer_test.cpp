// One row of a Table or Extended Table moved into the form's objects whose
// names are its column titles, by each receiving kind, and back into a row,
// on a form window of the headless display; from compiled scripts and from
// a native handler through the C API.
#include "form_controls_fixture.h"

#include "controls/input_box.h"
#include "native_api.h"
#include "runtime/script/run_fixture.h"
#include "shell/native_handler.h"

#include "win/controls.h"

namespace {

// open_transfer_form passes this style and also writes CHECK_BOX_TYPE into the control's style
// block to get the check box named "Agree".
constexpr DWORD CHECK_BOX_STYLE = 0x40010003;
// The list must keep the order it is given: "apple" is the second entry of pear, apple, plum, and
// a test expects row 2 for it.
constexpr DWORD UNSORTED_LIST_STYLE = 0x40A10181;
constexpr BYTE CHECK_BOX_TYPE = 1;
// The numeric Input Box lays its number out right-aligned in this many
// places.
constexpr WORD AMOUNT_DIGITS = 4;
// A name as long as names are kept, and a longer title that begins with it
// (a grid's titles may be that long).
const std::string LONG_NAME(70, 'L');
// 75 characters, of which the first 70 are exactly the object's name.
const std::string LONG_TITLE = LONG_NAME + "ONGER";

// The titles of the source table, and its rows: row 1 takes every kind,
// rows 2 and 3 clear them, row 4 survives a round trip unchanged.
const std::vector<std::string> titles = {"Notes", "Amount", "Agree", "Caption", "Fruit", "Colour",
                                         "Options", "Picked", "Sheet", "Remark"};
// The cells stand in the order of the titles, and each row needs one for every title, because
// open_transfer_form indexes them by the titles' count. Row 4 uses the forms that the objects give
// back, "1234" without a comma and "1" for a checked box; that is why it can be compared after a
// round trip.
const std::vector<std::vector<std::string>> rows = {
    {"first\nsecond", "1,234", "Yes", "Press", "apple", "green", "plain", "r2c1", "s3c2", "note"},
    {"", "", "No", "", "", "", "", "", "", ""},
    {"", "", "", "", "", "", "", "", "", ""},
    {"a\nb", "1234", "1", "Go", "plum", "red", "plain", "r1c2", "s1c1", "text"},
};

// Sets up one form with two source tables, "People" and "Ledger", and an object for each of the
// titles. The helpers reach the objects by name through the open window, so they can be used after
// open_transfer_form and not before.
class RowTransfer : public FormControls {
protected:
    // Works in two stages: objects and their styles go into the record before the window opens,
    // then titles and cells are written through the open window. It returns 0 if the form did not
    // open, which the tests check first.
    HWND open_transfer_form()
    {
        add(ObjectKind::Table, "People", rect_of(10, 10, 400, 100));
        add(ObjectKind::ExtendedTable, "Ledger", rect_of(10, 110, 400, 200));
        add(ObjectKind::EditBox, "Notes", rect_of(410, 10, 600, 60), nullptr, 0x50B100C4);
        int amount = add(ObjectKind::InputBox, "Amount", rect_of(410, 70, 600, 90));
        {
            // The inner scope unlocks the style block before further objects are added to the
            // record.
            LockedBlock<InputBoxStyle> style(object_at(m_record, amount).style);
            style->input_type = INPUT_NUMERIC;
            style->max_length = AMOUNT_DIGITS;
        }
        int agree = add(ObjectKind::Button, "Agree", rect_of(410, 100, 600, 120), "I agree", CHECK_BOX_STYLE);
        // The temporary lock lasts to the end of this statement, so nothing stays locked while the
        // form is opened.
        LockedBlock<ControlStyle>(object_at(m_record, agree).style)->button_type = CHECK_BOX_TYPE;
        add(ObjectKind::Button, "Caption", rect_of(410, 130, 600, 150), "Push");
        add(ObjectKind::ListBox, "Fruit", rect_of(10, 210, 150, 280), "pear\r\napple\r\nplum", UNSORTED_LIST_STYLE);
        add(ObjectKind::ComboBox, "Colour", rect_of(160, 210, 300, 280), "red\r\ngreen");
        add(ObjectKind::OptionList, "Options", rect_of(310, 210, 450, 280), "a\tb\r\nplain");
        add(ObjectKind::Table, "Picked", rect_of(10, 290, 200, 380));
        add(ObjectKind::ExtendedTable, "Sheet", rect_of(210, 290, 450, 380));
        add(ObjectKind::Rectangle, "Remark", rect_of(460, 290, 500, 320));
        add(ObjectKind::Rectangle, LONG_NAME.c_str(), rect_of(460, 330, 500, 360));
        // This button takes no part in the transfer, as no title bears its name. Its action is
        // there for the test that runs a native handler.
        int go = add(ObjectKind::Button, "Go", rect_of(460, 370, 520, 390), "Go");
        set_action(go, "CSCRIPT");
        m_form = open_form();
        if (!m_form)
            return 0;
        // The titles are joined with TABs and given to "People" before its cells are filled,
        // because the number of columns follows from the titles.
        std::string title_line;
        for (const std::string& title : titles)
            title_line += (title_line.empty() ? "" : "\t") + title;
        give_titles("People", title_line);
        give_titles("Picked", "A\tB");
        // The vectors count from 0 and the table's rows and columns from 1, hence the + 1 on both.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < titles.size(); ++c)
                set_cell("People", static_cast<int>(r + 1), static_cast<int>(c + 1), rows[r][c]);
        // The texts name their own place, so a cell of "People" that holds "r2c1" should make cell
        // (2, 1) of "Picked" the current one. "Sheet" works the same way with "s3c2" and (3, 2).
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                set_cell("Picked", r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                set_cell("Sheet", r, c, "s" + std::to_string(r) + "c" + std::to_string(c));
        return m_form;
    }

    void set_action(int index, const char* keyword)
    {
        FormObject object = object_at(m_record, index);
        object.event_mask = 1;
        // The buffer is zeroed and one byte longer than the offset of the argument, so the
        // argument is an empty text with its terminator.
        BYTE action[ACTION_ARGUMENT_OFFSET + 1] = {};
        std::strcpy(reinterpret_cast<ActionRecord*>(action)->keyword, keyword);
        object.action = block_of(action, sizeof action);
        set_object(m_record, index, object);
    }
    // The titles of a Table or Extended Table, TAB between them; the
    // columns follow them.
    void give_titles(const char* name, const std::string& line)
    {
        // The block stays with this function, which frees it after the call.
        HGLOBAL block = new_text_block(line);
        set_table_column_headers(m_form, index_of(name), block);
        GlobalFree(block);
    }
    void set_cell(const char* name, int row, int column, const std::string& text)
    {
        // A failure names the table and the cell and lets the filling go on, so one run shows all
        // the cells that could not be set.
        EXPECT_EQ(set_object_value(m_form, name, row, column, text.c_str()), 1) << name << " " << row << "," << column;
    }
    std::string cell(const char* name, int row, int column)
    {
        // The "?" makes a call that writes nothing visible, as it differs from an empty value.
        // Tests pass -1 for row and column when they want the current value of an Input Box, a
        // Combo Box or an Option List.
        char out[OBJECT_TEXT_SIZE] = "?";
        get_object_value(m_form, name, out, row, column);
        return out;
    }
    std::string whole_value(const char* name)
    {
        // Fetches the value as a block and not through a fixed buffer; the caller owns the block,
        // so it is freed once the text is copied.
        HGLOBAL text = get_object_value_text(form_window_record(m_form), index_of(name), 0);
        std::string value = text_of_handle(text);
        if (text)
            GlobalFree(text);
        return value;
    }
    int index_of(const char* name) { return find_object_by_name(m_form, name, nullptr, nullptr); }
    int current(const char* name, BuiltinCode query) { return query_object_position(m_form, name, query); }
    std::pair<int, int> current_cell(const char* name)
    {
        return {current(name, BuiltinCode::GetCurRow), current(name, BuiltinCode::GetCurCol)};
    }
    // Reads as many columns as there are titles, so the result can be compared directly with an
    // entry of rows.
    std::vector<std::string> row_of(const char* name, int row)
    {
        std::vector<std::string> cells;
        for (size_t c = 1; c <= titles.size(); ++c)
            cells.push_back(cell(name, row, static_cast<int>(c)));
        return cells;
    }

    HWND m_form = 0;
};

TEST_F(RowTransfer, EachKindTakesItsCellOfTheRow)
{
    ASSERT_NE(open_transfer_form(), 0);
    // The result is the number of objects that took a cell. Here it equals the number of titles,
    // so none was passed over.
    EXPECT_EQ(list_row_to_fields(m_form, "People", 1), static_cast<int>(titles.size()));
    // The cell keeps its lines apart with a bare line feed, while the Edit Box gives them back
    // with CRLF.
    EXPECT_EQ(whole_value("Notes"), "first\r\nsecond");
    // With the comma the number has five characters and the box has four places, so it fits only
    // because the comma is dropped.
    EXPECT_EQ(cell("Amount", -1, -1), "1234") << "a numeric Input Box drops the commas";
    EXPECT_EQ(get_object_check(m_form, "Agree"), 1);
    EXPECT_EQ(cell("Caption", 1, 1), "Press");
    EXPECT_EQ(current("Fruit", BuiltinCode::GetCurRow), 2);
    EXPECT_EQ(cell("Colour", -1, -1), "green");
    EXPECT_EQ(cell("Options", -1, -1), "plain");
    EXPECT_EQ(current_cell("Picked"), std::make_pair(2, 1));
    EXPECT_EQ(current_cell("Sheet"), std::make_pair(3, 2));
    EXPECT_EQ(whole_value("Remark"), "note");

    // "No" and an empty cell uncheck; empty texts clear the selections.
    EXPECT_EQ(list_row_to_fields(m_form, "People", 2), static_cast<int>(titles.size()));
    EXPECT_EQ(get_object_check(m_form, "Agree"), 0);
    EXPECT_EQ(current("Fruit", BuiltinCode::GetCurRow), 0);
    EXPECT_EQ(current("Options", BuiltinCode::GetCurRow), 0);
    EXPECT_EQ(current_cell("Picked"), std::make_pair(0, 0));
    EXPECT_EQ(current_cell("Sheet"), std::make_pair(0, 0));
    EXPECT_EQ(whole_value("Notes"), "");
    // Row 2 has already unchecked the box, so row 1 is loaded again to check it; otherwise the
    // empty cell of row 3 would have nothing to change.
    list_row_to_fields(m_form, "People", 1);
    EXPECT_EQ(list_row_to_fields(m_form, "People", 3), static_cast<int>(titles.size()));
    EXPECT_EQ(get_object_check(m_form, "Agree"), 0) << "an empty cell unchecks";

    // From a grid an Edit Box takes the cell's lines one by one, and a name
    // of 70 characters matches the longer title.
    give_titles("Ledger", "Notes\tAgree\tNobody\t" + LONG_TITLE);
    set_cell("Ledger", 1, 1, "x\ny");
    set_cell("Ledger", 1, 2, "true");
    set_cell("Ledger", 1, 4, "long name");
    // Four titles but three objects: "Nobody" names nothing on the form and is passed over without
    // stopping the columns after it.
    EXPECT_EQ(list_row_to_fields(m_form, "Ledger", 1), 3);
    EXPECT_EQ(whole_value("Notes"), "x\r\ny");
    EXPECT_EQ(get_object_check(m_form, "Agree"), 1);
    EXPECT_EQ(whole_value(LONG_NAME.c_str()), "long name");
    // This title has 69 times "L" before "ONGER", so its 70th character is an "O" where the name
    // has an "L". The match fails, and the two objects left are "Notes" and "Agree".
    give_titles("Ledger", "Notes\tAgree\tNobody\t" + LONG_NAME.substr(1) + "ONGER");
    EXPECT_EQ(list_row_to_fields(m_form, "Ledger", 1), 2) << "a title that the name does not begin";

    // Sources are Tables and Extended Tables only.
    EXPECT_EQ(list_row_to_fields(m_form, "Fruit", 1), 0);
    EXPECT_EQ(list_row_to_fields(m_form, "Missing", 1), 0);
}

TEST_F(RowTransfer, ARowThroughTheFieldsAndBackIsUnchanged)
{
    ASSERT_NE(open_transfer_form(), 0);
    const int count = static_cast<int>(titles.size());
    EXPECT_EQ(list_row_to_fields(m_form, "People", 4), count);
    // The row is written two below the last one, so the table has to grow by rows 5 and 6, and row
    // 5 must come out empty.
    EXPECT_EQ(fields_to_list_row(m_form, "People", 6), count);
    EXPECT_EQ(row_of("People", 6), rows[3]);
    // A vector built from a count alone holds that many empty strings, one for each column.
    EXPECT_EQ(row_of("People", 5), std::vector<std::string>(titles.size())) << "other rows stay empty";

    // Into a grid: only the columns with a named object are written.
    give_titles("Ledger", "Amount\tNobody\tRemark");
    // The fields still hold row 4 of "People", so "Amount" and "Remark" are written from there.
    // The column "Nobody" is neither written nor counted.
    EXPECT_EQ(fields_to_list_row(m_form, "Ledger", 2), 2);
    EXPECT_EQ(cell("Ledger", 2, 1), "1234");
    EXPECT_EQ(cell("Ledger", 2, 2), "");
    EXPECT_EQ(cell("Ledger", 2, 3), "text");
    EXPECT_EQ(fields_to_list_row(m_form, "Fruit", 1), 0);
}

TEST_F(RowTransfer, ScriptsCallBothBuiltIns)
{
    ASSERT_NE(open_transfer_form(), 0);
    // The form window is passed along so that the script's built-ins find their objects on it. The
    // last call names an Edit Box, which is no valid source, and is expected to give 0.
    script_test::Outcome out = script_test::run_main(m_dir,
                                                     " n = ListRowToFields(\"People\", 4)\n"
                                                     " m = FieldsToListRow(\"People\", 7)\n"
                                                     " t$ = GetText$(\"People\", 7, 2)\n"
                                                     " z = ListRowToFields(\"Notes\", 1)\n",
                                                     m_form);
    ASSERT_EQ(out.result, 1) << out.fault;
    // The script writes its variables in small letters, but the results are asked for in capitals.
    EXPECT_EQ(out.long_of("N"), static_cast<int>(titles.size()));
    EXPECT_EQ(out.long_of("M"), static_cast<int>(titles.size()));
    EXPECT_EQ(out.string_of("T$"), "1234");
    EXPECT_EQ(out.long_of("Z"), 0);
}

struct HandlerResults {
    // Both start at -1, so a handler that never ran cannot be mistaken for one whose transfer
    // moved nothing and returned 0.
    int filled = -1;
    int stored = -1;
};
HandlerResults& handler_results()
{
    // The dispatcher is a plain function without access to the test object, so it hands its
    // results over through this static.
    static HandlerResults results;
    return results;
}

int transferring_dispatcher(HWND form, int16_t, WORD, const char*, const char*, const char*)
{
    // The fields are filled from row 4 before they are stored into row 8; the other way round, row
    // 8 would get whatever the fields held before.
    handler_results().filled = api_list_row_to_fields(form, "People", 4);
    handler_results().stored = api_fields_to_list_row(form, "People", 8);
    return 1;
}

TEST_F(RowTransfer, ANativeHandlerCallsBothThroughTheCApi)
{
    ASSERT_NE(open_transfer_form(), 0);
    // The static keeps its values between tests, so it is set back to -1 first.
    handler_results() = {};
    set_native_dispatcher(transferring_dispatcher);
    // The dispatcher is removed on the next line, so the handler has to run within this call, and
    // the results can be read without pumping messages.
    EXPECT_EQ(post_object_event(m_form, "Go", 1, 0), 1);
    set_native_dispatcher(nullptr);
    EXPECT_EQ(handler_results().filled, static_cast<int>(titles.size()));
    EXPECT_EQ(handler_results().stored, static_cast<int>(titles.size()));
    EXPECT_EQ(row_of("People", 8), rows[3]);
}

} // namespace
