// Data Fields by name on a real form window with a field of each value type
// and the form's edit templates: values read in display form (picture text
// through its template) and in edit form, set from display and edit texts,
// each case from a compiled script and through the C API, and the field
// redrawn only when its value changed.
#include "shell/shell.h"

#include "controls/controls.h"
#include "controls/input_box.h"
#include "forms/forms.h"
#include "native_api.h"
#include "object_styles.h"
#include "run_fixture.h"
#include "runtime/controls/data_field_fixture.h"
#include "runtime/shell/form_window_fixture.h"
#include "support/client_pixels.h"
#include "win/gdi.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace script_test;

namespace {

// Set as the text colour of the values, so red pixels inside a field show that its value was
// drawn.
constexpr COLORREF VALUE_COLOR = RGB(255, 0, 0);
// The form's template list holds "(999)999-9999" at this index.
constexpr WORD PHONE_TEMPLATE = 1;

struct FieldEntry {
    const char* name;
    FieldValueType type;
    const char* value;  // in edit form
    // Goes into format_variant. For picture text it is the index of the template; for the others
    // it picks the display format: 1 shows 1234567 as 1,234,567, and 3 puts the day of a date
    // first.
    WORD variant;
};

const FieldEntry fields[] = {
    {"Name", FieldValueType::Text, "Smith", 0},
    {"Count", FieldValueType::Integer, "1234567", 1},
    {"Price", FieldValueType::Real, "2.5", 0},
    {"Phone", FieldValueType::PictureText, "5551234567", PHONE_TEMPLATE},
    {"Day", FieldValueType::Date, "01/07/1993", 3},
    {"At", FieldValueType::Time, "9:30", 0},
};

// The buffer starts as "?" so that a call that writes nothing is told apart from one that writes
// an empty text, as expected for a name the form does not have.
std::string api_text(HWND form, const char* name, int16_t row, int16_t column)
{
    char out[256] = "?";
    api_get_value(form, name, out, row, column);
    return out;
}

std::string number(int value) { return std::to_string(value); }

class FieldByName : public FormWindowTest {
protected:
    // Writes the form file that the tests open. The base class has to be set up first, and the
    // settings are fixed before any value is parsed, so separators and date order do not depend on
    // the machine.
    void SetUp() override
    {
        FormWindowTest::SetUp();
        use_us_settings();
        m_file = write_form("FIELDS.ZNL", {0, 0, 600, 400}, [](HGLOBAL* record) {
            int top = 10;
            for (const FieldEntry& entry : fields) {
                int index = add_object(record, ObjectKind::DataField, entry.name);
                FieldValue field = field_of_layout(FIELD_LAYOUT_VALUE_BELOW);
                set_field_value_type(field, static_cast<WORD>(entry.type));
                field.format_variant = entry.variant;
                field.max_length = 40;
                field.value_style.text_color = VALUE_COLOR;
                field.label.fill_pattern = 41;
                // The object is read as a copy, so the changes below take effect when set_object
                // puts it back.
                FormObject object = object_at(*record, index);
                object.rect = {10, static_cast<int16_t>(top), 300, static_cast<int16_t>(top + 50)};
                // Fields are 50 high and 55 apart: the six begin at 10, 65, 120 and so on up to
                // 285. They must not overlap, since a test paints over one field's rectangle and
                // counts the pixels in it.
                top += 55;
                object.data = text_block(std::string(entry.name) + " label");
                object.style = block_of(&field, sizeof field);
                set_object(*record, index, object);
                EXPECT_EQ(set_field_value_from_text(object.style, heap_strdup(0, entry.value), FALSE), 1);
            }
            HGLOBAL templates = 0;
            // The Phone field was given its template index in the loop above, before the list
            // existed, so the first template added must get index 1.
            EXPECT_EQ(add_edit_template(&templates, "(999)999-9999"), PHONE_TEMPLATE);
            LockedBlock<FormRecord>(*record)->template_handle = templates;
        });
    }

    // Loads the form from the file again, so a form starts with the values of the table whatever
    // an earlier one was set to. UpdateWindow paints it at once, without waiting for a message
    // loop; later pixel counts rely on that.
    HWND open_form()
    {
        HWND form = create_form_window(main_window, m_file.c_str(), FORM_OPEN_START);
        if (form)
            UpdateWindow(form);
        return form;
    }

    std::string m_file;
};

struct Read {
    const char* name;
    // Picks the form of the text: 2 reads the edit form, 0 the label or the name, and other rows,
    // negative ones included, the display form.
    int row;
    int column;
    const char* expected;
};

// The edit form is normalised and need not be the text first given: 9:30 reads back as 09:30:00.
// The date has month 1 and day 7 in edit form, so its display form, day first, is 07/01/1993.
const Read every_read[] = {
    {"Name", 1, 1, "Smith"},
    {"Name", 2, 1, "Smith"},
    {"Name", 0, 3, "Name label"},  // row 0: the label, whole
    {"Name", 0, 0, "Name"},        // the object's name
    {"Count", -1, -1, "1,234,567"},
    {"Count", 2, 1, "1234567"},
    {"Count", 9, 5, "1,234,567"},  // any row but 2 and 0 reads the display form
    {"Count", -3, 1, "1,234,567"},
    {"Price", 1, 1, "2.5"},
    {"Price", 2, 1, "2.5"},
    {"Phone", 1, 1, "(555)123-4567"},
    {"Phone", 2, 1, "5551234567"},
    {"Day", 1, 1, "07/01/1993"},
    {"Day", 2, 1, "01/07/1993"},
    {"At", 1, 1, "09:30"},
    {"At", 2, 1, "09:30:00"},
    {"Missing", 1, 1, ""},
};

TEST_F(FieldByName, ValuesReadInDisplayAndEditForm)
{
    HWND form = open_form();
    ASSERT_NE(form, 0);
    std::string statements;
    for (size_t i = 0; i < std::size(every_read); ++i) {
        const Read& r = every_read[i];
        // Builds one statement per entry, with the entry's index in the variable name, such as T0$
        // = GetText$("Name", 1, 1). One run then answers all 17 reads, T0$ to T16$, and the second
        // loop matches them up by the same index.
        statements += " T" + number(static_cast<int>(i)) + "$ = GetText$(\"" + r.name + "\", " + number(r.row) + ", " +
                      number(r.column) + ")\n";
    }
    Outcome out = run_main(m_dir, statements, form);
    ASSERT_EQ(out.result, 1) << out.fault;
    for (size_t i = 0; i < std::size(every_read); ++i) {
        const Read& r = every_read[i];
        SCOPED_TRACE(std::string(r.name) + " " + number(r.row) + "," + number(r.column));
        EXPECT_EQ(out.string_of("T" + number(static_cast<int>(i)) + "$"), r.expected) << "from a script";
        EXPECT_EQ(api_text(form, r.name, static_cast<int16_t>(r.row), static_cast<int16_t>(r.column)), r.expected)
            << "through the C API";
    }
    DestroyWindow(form);
}

struct SetCase {
    const char* name;
    const char* statement;                 // assigns R
    std::function<int(HWND)> api;          // the same through the C API
    // 1 when the value changed, 0 when the text was refused or gave the value already there.
    int result;
    std::vector<Read> reads;               // afterwards
};

TEST_F(FieldByName, ValuesSetFromDisplayAndEditTexts)
{
    // Row 2 takes the edit text, row 0 the label, and other rows from -1 up the display text; -2
    // is refused, though reading accepts -3. A display text may stop early, so (555)12 leaves
    // 55512, but 555-1234 lacks the template's opening bracket and leaves the old value. The edit
    // form keeps what the display rounds: 19.75 is shown as 19.8.
    const SetCase cases[] = {
        {"picture text from its display text", "R = SetText(\"Phone\", \"(555)987-6543\")",
         [](HWND f) { return api_set_whole_value(f, "Phone", "(555)987-6543"); }, 1,
         {{"Phone", 2, 1, "5559876543"}, {"Phone", 1, 1, "(555)987-6543"}}},
        {"picture text from a short display text", "R = SetCellText(\"Phone\", \"(555)12\", 1, 1)",
         [](HWND f) { return api_set_value(f, "Phone", "(555)12", 1, 1); }, 1, {{"Phone", 2, 1, "55512"}}},
        {"picture text from its edit text", "R = SetCellText(\"Phone\", \"5550001111\", 2, 1)",
         [](HWND f) { return api_set_value(f, "Phone", "5550001111", 2, 1); }, 1,
         {{"Phone", 1, 1, "(555)000-1111"}}},
        {"no picture text from a display text its template does not show",
         "R = SetCellText(\"Phone\", \"555-1234\", 1, 1)",
         [](HWND f) { return api_set_value(f, "Phone", "555-1234", 1, 1); }, 0, {{"Phone", 2, 1, "5551234567"}}},
        {"an integer", "R = SetText(\"Count\", \"42\")", [](HWND f) { return api_set_whole_value(f, "Count", "42"); },
         1, {{"Count", 2, 1, "42"}, {"Count", 1, 1, "42"}}},
        {"an integer from its edit text", "R = SetCellText(\"Count\", \"-1000\", 2, 1)",
         [](HWND f) { return api_set_value(f, "Count", "-1000", 2, 1); }, 1, {{"Count", 1, 1, "-1,000"}}},
        {"the same integer changes nothing", "R = SetCellText(\"Count\", \"1234567\", 2, 1)",
         [](HWND f) { return api_set_value(f, "Count", "1234567", 2, 1); }, 0, {{"Count", 2, 1, "1234567"}}},
        {"no integer from a word", "R = SetText(\"Count\", \"many\")",
         [](HWND f) { return api_set_whole_value(f, "Count", "many"); }, 0, {{"Count", 2, 1, "1234567"}}},
        {"a real", "R = SetCellText(\"Price\", \"19.75\", 2, 1)",
         [](HWND f) { return api_set_value(f, "Price", "19.75", 2, 1); }, 1, {{"Price", 1, 1, "19.8"}, {"Price", 2, 1, "19.75"}}},
        {"a date", "R = SetCellText(\"Day\", \"12/25/2026\", 2, -1)",
         [](HWND f) { return api_set_value(f, "Day", "12/25/2026", 2, -1); }, 1,
         {{"Day", 2, 1, "12/25/2026"}, {"Day", 1, 1, "25/12/2026"}}},
        {"a time", "R = SetText(\"At\", \"14:05\")", [](HWND f) { return api_set_whole_value(f, "At", "14:05"); }, 1,
         {{"At", 2, 1, "14:05:00"}}},
        {"a text", "R = SetCellText(\"Name\", \"Jones\", 5, 1)",
         [](HWND f) { return api_set_value(f, "Name", "Jones", 5, 1); }, 1, {{"Name", 1, 1, "Jones"}}},
        {"the label", "R = SetCellText(\"Name\", \"Client\", 0, 1)",
         [](HWND f) { return api_set_value(f, "Name", "Client", 0, 1); }, 1,
         {{"Name", 0, 1, "Client"}, {"Name", 1, 1, "Smith"}}},
        {"no row below -1", "R = SetCellText(\"Name\", \"Jones\", -2, 1)",
         [](HWND f) { return api_set_value(f, "Name", "Jones", -2, 1); }, 0, {{"Name", 1, 1, "Smith"}}},
        {"a deleted line empties the value", "R = DeleteLine(\"Count\", 1)",
         [](HWND f) { return api_delete_item(f, "Count", 1); }, 1, {{"Count", 2, 1, ""}, {"Count", 1, 1, ""}}},
        {"an added line sets the value", "R = AddLine(\"Count\", \"8\")",
         [](HWND f) { return api_add_item(f, "Count", "8"); }, 1, {{"Count", 2, 1, "8"}}},
        {"an inserted line at row 2 sets the edit text", "R = InsertLine(\"Phone\", \"5552223333\", 2)",
         [](HWND f) { return api_insert_item(f, "Phone", "5552223333", 2); }, 1,
         {{"Phone", 1, 1, "(555)222-3333"}}},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script and the C API both get a newly opened form: on a shared one the second call
        // would set the value already there and return 0 instead of 1.
        for (bool from_script : {true, false}) {
            SCOPED_TRACE(from_script ? "from a script" : "through the C API");
            HWND form = open_form();
            ASSERT_NE(form, 0);
            int result = 0;
            if (from_script) {
                Outcome out = run_main(m_dir, std::string(" ") + c.statement + "\n", form);
                ASSERT_EQ(out.result, 1) << out.fault;
                result = out.long_of("R");
            } else {
                result = c.api(form);
            }
            EXPECT_EQ(result, c.result);
            for (const Read& r : c.reads)
                EXPECT_EQ(api_text(form, r.name, static_cast<int16_t>(r.row), static_cast<int16_t>(r.column)),
                          r.expected)
                    << r.name << " " << r.row;
            DestroyWindow(form);
        }
    }
}

// The field's value is drawn again only when it changed: a mark painted
// over the field stays while the same value is set and goes when another
// one is, which then shows in the value colour.
TEST_F(FieldByName, TheFieldIsRedrawnOnlyWhenItsValueChanged)
{
    HWND form = open_form();
    ASSERT_NE(form, 0);
    FormObject count{};
    read_object(form_window_record(form), find_object_by_name(form, "Count", nullptr, nullptr), &count);
    RECT area = count.rect;
    auto pixels_in_field = [&](COLORREF colour) {
        // A COLORREF holds red in its lowest byte, the pixel counter expects it in the highest of
        // three, so the channels are put in the other order: RGB(255, 0, 0) is 0x0000FF and
        // becomes 0xFF0000.
        return count_client_pixels(form, area, GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour));
    };
    const COLORREF mark = RGB(0, 0, 255);
    HDC dc = GetDC(form);
    HBRUSH brush = CreateSolidBrush(mark);
    // Painted straight into the window without invalidating it, so the mark stays until something
    // draws the field.
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(form, dc);
    // FillRect leaves out the right and bottom edges, so the count is width times height with
    // nothing added.
    const int marked = (area.right - area.left) * (area.bottom - area.top);
    ASSERT_EQ(pixels_in_field(mark), marked);

    EXPECT_EQ(api_set_value(form, "Count", "1234567", 2, 1), 0);
    EXPECT_EQ(pixels_in_field(mark), marked) << "the same value draws nothing";
    // Row 2 expects the edit form, and there the thousands separators of the display form make the
    // text invalid.
    EXPECT_EQ(api_set_value(form, "Count", "1,234,567", 2, 1), 0) << "no integer";
    EXPECT_EQ(pixels_in_field(mark), marked);

    EXPECT_EQ(api_set_value(form, "Count", "98", 2, 1), 1);
    // No messages are dispatched in between, so this also shows that the call itself draws the
    // field.
    EXPECT_EQ(pixels_in_field(mark), 0) << "the changed field is drawn again";
    EXPECT_GT(pixels_in_field(VALUE_COLOR), 0);
    DestroyWindow(form);
}

} // namespace
