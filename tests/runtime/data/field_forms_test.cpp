// The field list and the two forms laid out from it, read back from the
// saved form files. The expected rectangles are worked out here from the
// metrics the layouts are defined by: the dialog base units, the system
// font for dBASE forms and the default font of new objects for SQL forms.
#include "object_records_fixture.h"

#include "controls/input_box.h"

#include <cstdio>
#include <filesystem>

using records_test::CharacterWidths;
using records_test::ObjectRecordTest;
using records_test::PrintedObject;
using records_test::rect_text;

namespace {

int base_width() { return LOWORD(GetDialogBaseUnits()); }
int base_height() { return HIWORD(GetDialogBaseUnits()); }

// The stock font belongs to the system, so nothing is deleted here, unlike the font that
// default_font_widths creates for itself.
CharacterWidths system_font_widths() { return records_test::widths_of(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))); }

CharacterWidths default_font_widths()
{
    LOGFONT font = make_default_font();
    // The default font states its height in twips, while CreateFontIndirect takes pixels, so the
    // height is converted at the vertical screen resolution before the font is made.
    font.lfHeight = static_cast<int16_t>(twips_to_pixels(font.lfHeight, screen_dpi_y));
    HFONT handle = CreateFontIndirect(&font);
    CharacterWidths widths = records_test::widths_of(handle);
    // The font can go as soon as it is measured, because the widths are returned by value.
    DeleteObject(handle);
    return widths;
}

} // namespace

class FieldListTest : public ObjectRecordTest {};

TEST_F(FieldListTest, GrowsKeepsTheLongestNameAndCutsWhatIsTooLong)
{
    // The field list is state shared between calls and takes no handle, so the test empties it
    // before it counts entries.
    reset_field_list();
    EXPECT_EQ(get_field(0, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << "an empty list";
    const std::string long_name(80, 'L');
    for (int i = 0; i < 12; ++i) {
        std::string name = i == 7 ? long_name : "F" + std::to_string(i);
        // Entry 3 carries all the values that do not fit (a 44-character text, width 300, decimals
        // -2) and entry 7 the 80-character name. The other ten have short names, no text, their
        // index as width and 1 as decimals.
        ASSERT_EQ(append_field(name.c_str(), i == 3 ? "a text far longer than thirty-one characters" : nullptr,
                               FIELD_LIST_DATE, i == 3 ? 300 : i, i == 3 ? -2 : 1),
                  1);
    }
    EXPECT_EQ(field_count(), 12);
    // The longest name is measured after the cut: entry 7 came in with 80 characters and counts as
    // 70.
    EXPECT_EQ(longest_field_name(), 70) << "names keep 70 characters, as the names of objects do";
    char name[FIELD_NAME_SIZE];
    char text[FIELD_TEXT_SIZE];
    DWORD flags = 0;
    int width = 0;
    int decimals = 0;
    ASSERT_EQ(get_field(3, name, text, &flags, &width, &decimals), 1);
    EXPECT_STREQ(name, "F3");
    EXPECT_EQ(std::string(text), std::string("a text far longer than thirty-one characters").substr(0, 31));
    EXPECT_EQ(flags, FIELD_LIST_DATE);
    // The width is clamped and does not wrap: 300 reduced to a byte would read back as 44. The
    // negative decimals of the same entry are clamped as well, to 0.
    EXPECT_EQ(width, 255) << "a width beyond a byte is the widest one";
    EXPECT_EQ(decimals, 0);
    // Outputs the caller does not want may be null, here the flags and the decimals. The text of
    // this entry was appended as null and reads back as an empty string.
    ASSERT_EQ(get_field(7, name, text, nullptr, &width, nullptr), 1);
    EXPECT_EQ(std::string(name), long_name.substr(0, 70));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(width, 7);
    // Twelve entries have the indexes 0 to 11, so 12 is the first one refused.
    EXPECT_EQ(get_field(12, name, nullptr, nullptr, nullptr, nullptr), 0) << "past the end";
    reset_field_list();
    EXPECT_EQ(field_count(), 0);
    EXPECT_EQ(longest_field_name(), 0);
}

// The fields of both layouts: a number, a number with decimals (a decimal
// input in dBASE forms), a date, a logical, a text and a text wider than 50.
struct SampleField {
    const char* name;
    const char* picture;
    // Each layout reads the flags in its own terms, INPUT_ values for dBASE and FIELD_LIST_ values
    // for SQL, so a sample holds one set for each and fill_list picks the one that suits the form
    // under test.
    DWORD dbf_flags;
    DWORD sql_flags;
    int width;
    int decimals;
};

// The order counts: input_widths and value_types in the tests below run parallel to this table by
// index. A new row needs an entry in both, and changes the label width taken from "REMARKS" and
// the totals of 71 and 41 fields.
const SampleField sample_fields[] = {
    {"QTY", "", INPUT_NUMERIC, FIELD_LIST_NUMBER, 6, 0},
    {"PRICE", "", INPUT_FORMATTED_NUMBER, FIELD_LIST_NUMBER, 9, 2},
    {"TOTAL", "", INPUT_FORMATTED_NUMBER, FIELD_LIST_DECIMAL, 12, 2},
    {"BORN", "", INPUT_DATE, FIELD_LIST_DATE, 8, 0},
    {"MEMBER", "", INPUT_LOGIC, FIELD_LIST_LOGICAL, 1, 0},
    {"CODE", ">A9", 0, 0, 2, 0},
    {"REMARKS", "", 0, 0, 200, 0},
};

// Tests fill the shared field list, lay out a form file from it and read the objects back, so
// fill_list has to run before each layout.
class FieldFormTest : public ObjectRecordTest {
protected:
    // Starts from an empty list, so it may be called again within a test. An ASSERT in here leaves
    // this helper alone and does not end the test that called it.
    void fill_list(bool for_sql, int copies = 1)
    {
        reset_field_list();
        for (int copy = 0; copy < copies; ++copy) {
            for (const SampleField& f : sample_fields) {
                // Several copies need distinct names, so the copy number is appended: with ten
                // copies QTY becomes QTY0 to QTY9, and the longest name grows from 7 to 8
                // characters.
                std::string name = copies == 1 ? f.name : f.name + std::to_string(copy);
                ASSERT_EQ(append_field(name.c_str(), f.picture, for_sql ? f.sql_flags : f.dbf_flags, f.width,
                                       f.decimals),
                          1);
            }
        }
    }

    bool file_exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
};

TEST_F(FieldFormTest, DbfFormHasALabelAndAnInputPerField)
{
    fill_list(false);
    // The name is passed without an extension, and the layout is expected to write CUST.ZNL.
    std::string file = dir.dos_file("CUST");
    ASSERT_EQ(layout_field_form(main_window, file.c_str()), 1);
    EXPECT_EQ(field_count(), 0) << "the list is freed";
    ASSERT_TRUE(file_exists("CUST.ZNL"));
    std::vector<PrintedObject> objects = printed_file(dir.dos_file("CUST.ZNL"));
    ASSERT_EQ(objects.size(), 2 * std::size(sample_fields));

    CharacterWidths chars = system_font_widths();
    int h = base_height();
    // With a base height of 16 and a border of 1, a row is 16 + 4 + 2 = 22 pixels and the step to
    // the next field 22 + 5 = 27. Inputs then start at 22, 49, 76, and labels a quarter row lower,
    // at 27, 54, 81.
    int row = h + h / 4 + 2 * GetSystemMetrics(SM_CYBORDER);
    int step = row + row / 4;
    int label_left = base_width();
    // All labels share the width of the longest name plus two characters, so the inputs line up.
    // With a base width of 8 the labels run from 8 to 80 and the inputs start at 84.
    int label_right = label_left + base_width() * (7 + 2); // "REMARKS"
    int input_left = label_right + base_width() / 2;
    // The character that sets the width depends on the field: digits for plain numbers, seven
    // digits and a separator for the date of width 8, the widest character for the two very short
    // fields, and the broad one for the rest. REMARKS is 200 wide but is drawn as 50.
    const int input_widths[] = {6 * chars.digit, 9 * chars.broad, 12 * chars.broad,
                                7 * chars.digit + chars.separator, 1 * chars.wide, 2 * chars.wide, 50 * chars.broad};
    for (size_t i = 0; i < std::size(sample_fields); ++i) {
        const SampleField& f = sample_fields[i];
        SCOPED_TRACE(f.name);
        // Labels go before the controls, so they come first, in field order.
        const PrintedObject& label = objects[i];
        EXPECT_EQ(label.kind, "PictureTextBox");
        EXPECT_EQ(label.name, std::string(f.name) + "_");
        EXPECT_EQ(label["sub-kind"], "0x1");
        EXPECT_EQ(label["data"], "\"" + std::string(f.name) + "\"");
        int top = static_cast<int>(i) * step;
        EXPECT_EQ(label["rect"], rect_text(label_left, row + row / 4 + top, label_right, row + row / 4 + top + row));
        const PrintedObject& input = objects[std::size(sample_fields) + i];
        EXPECT_EQ(input.kind, "InputBox");
        EXPECT_EQ(input.name, f.name);
        // The file stores all labels ahead of all inputs, yet the ids run in pairs: an input has
        // the id right after that of its own label.
        EXPECT_EQ(input.id, label.id + 1);
        EXPECT_EQ(input["events"], "0x3");
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%X", static_cast<unsigned>(f.dbf_flags));
        // A style member that is zero or empty is not printed and reads back as an empty string,
        // hence the conditional expectations here and for the decimals and the template.
        EXPECT_EQ(input["style.input_type"], f.dbf_flags ? flags : "");
        EXPECT_EQ(input["style.max_length"], std::to_string(f.width));
        EXPECT_EQ(input["style.decimals"], f.decimals ? std::to_string(f.decimals) : "");
        EXPECT_EQ(input["style.template"], *f.picture ? "\"" + std::string(f.picture) + "\"" : "");
        EXPECT_EQ(input["rect"],
                  rect_text(input_left, row + top, input_left + input_widths[i] + h / 2, row + top + row));
    }
}

TEST_F(FieldFormTest, SqlFormHasADataFieldPerColumnAndItsButtons)
{
    fill_list(true);
    std::string file = dir.dos_file("orders.znl");
    ASSERT_EQ(layout_sql_field_form(main_window, file.c_str(), "ORDERS"), 1);
    ASSERT_TRUE(file_exists("orders.znl")) << "a name that ends in .ZNL keeps its name";
    std::vector<PrintedObject> objects = printed_file(file);
    // The Main object, seven data fields and eleven buttons make 19 objects, stored in that order.
    ASSERT_EQ(objects.size(), 1 + std::size(sample_fields) + 11);

    const PrintedObject& main = objects[0];
    EXPECT_EQ(main.name, "Main");
    EXPECT_EQ(main["flags"], "") << "not hidden: a hidden Main object keeps its form hidden";
    EXPECT_EQ(main["action"], "255 \"SENDCLICK\" \"connect;access;query\" \"\"");

    CharacterWidths chars = default_font_widths();
    int h = chars.height;
    // Rows here come from the default font and have no border added. A height of 16 gives a row of
    // 20, so fields start at 40, 81 and 122: each is two rows high, with one pixel between them.
    int row = h + h / 4;
    int left = base_width();
    // PRICE is flagged as a number, like QTY, but its two decimals give it the value type of the
    // decimal TOTAL.
    const char* const value_types[] = {"1", "2", "2", "4", "3", "", ""};
    for (size_t i = 0; i < std::size(sample_fields); ++i) {
        const SampleField& f = sample_fields[i];
        SCOPED_TRACE(f.name);
        const PrintedObject& field = objects[1 + i];
        EXPECT_EQ(field.kind, "DataField");
        EXPECT_EQ(field.name, f.name);
        EXPECT_EQ(field["data"], "\"" + std::string(f.name) + "\"");
        EXPECT_EQ(field["style.value_type"], value_types[i]);
        EXPECT_EQ(field["style.max_length"], std::to_string(f.width));
        int top = 2 * row + static_cast<int>(i) * (2 * row + 1);
        // A field holds both its name and its value, so it is as wide as the wider of the two.
        // MEMBER, one character wide, is a case where the name can decide.
        int name_right = left + chars.wide * static_cast<int>(std::strlen(f.name));
        int value_right = left + chars.broad * std::min(f.width, 50) + h / 2;
        EXPECT_EQ(field["rect"], rect_text(left, top, std::max(name_right, value_right), top + 2 * row));
    }

    // Access is the one button with arguments: QTY, the first field of the list, and ORDERS, the
    // table name given to the layout.
    const struct {
        const char* name;
        const char* action;
    } buttons[] = {
        {"First", "\"FORMFIRST\" \"\" \"\""},     {"Previous", "\"FORMPRIOR\" \"\" \"\""},
        {"Next", "\"FORMNEXT\" \"\" \"\""},       {"Last", "\"FORMLAST\" \"\" \"\""},
        {"Query", "\"FORMREQUEST\" \"\" \"\""},   {"Clear", "\"FORMCLEAR\" \"\" \"\""},
        {"Update", "\"FORMUPDATE\" \"\" \"\""},   {"Delete", "\"FORMDELETE\" \"\" \"\""},
        {"Insert", "\"FORMINSERT\" \"\" \"\""},   {"Connect", "\"SQLCONNECT\" \"\" \"\""},
        {"Access", "\"SQLACCESS\" \"QTY\" \"ORDERS\""},
    };
    int width = 7 * chars.broad;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].name);
        const PrintedObject& button = objects[1 + std::size(sample_fields) + i];
        EXPECT_EQ(button.kind, "Button");
        EXPECT_EQ(button.name, buttons[i].name);
        EXPECT_EQ(button["action"], std::string("255 ") + buttons[i].action);
        // The first ten buttons form one line; the eleventh, Access, goes under the tenth, at the
        // same x and one row plus one pixel down.
        size_t place = i < 10 ? i : 9;
        int x = static_cast<int>(place) * (width + 1);
        int y = i < 10 ? 0 : row + 1;
        EXPECT_EQ(button["rect"], rect_text(x, y, x + width, y + row));
    }
    EXPECT_EQ(named(objects, "First")->fields.at("data"), "\"|<<\"");
    EXPECT_EQ(named(objects, "Last")->fields.at("data"), "\">>|\"");
}

TEST_F(FieldFormTest, FieldsPastAColumnStartTheNext)
{
    // 71 dBASE fields (ten copies of the seven and one more), 41 SQL columns.
    fill_list(false, 10);
    ASSERT_EQ(append_field("LAST", "", 0, 4, 0), 1);
    std::string dbf = dir.dos_file("WIDE.ZNL");
    ASSERT_EQ(layout_field_form(main_window, dbf.c_str()), 1);
    std::vector<PrintedObject> objects = printed_file(dbf);
    ASSERT_EQ(objects.size(), 142u);
    int widest = 0;
    // The 71 labels take indexes 0 to 70 and the inputs 71 to 141. The loop stops before 141, the
    // input that opens the second column, because that column starts from the widest right edge of
    // the first seventy.
    for (size_t i = 71; i < 141; ++i) {
        int left, top, right, bottom;
        ASSERT_EQ(std::sscanf(objects[i]["rect"].c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
        widest = std::max(widest, right);
    }
    int h = base_height();
    int row = h + h / 4 + 2 * GetSystemMetrics(SM_CYBORDER);
    int label_left = base_width() + widest;
    int label_right = label_left + base_width() * (8 + 2); // "REMARKS9"
    // The 71st label is back at the height of the first one, moved right by the first column's
    // extent.
    EXPECT_EQ(objects[70]["rect"], rect_text(label_left, row + row / 4, label_right, row + row / 4 + row));
    int input_left = label_right + base_width() / 2;
    EXPECT_EQ(objects[141]["rect"],
              rect_text(input_left, row, input_left + 4 * system_font_widths().broad + h / 2, 2 * row));

    // Five copies of seven fields and the six extra ones make 41, one more than an SQL column
    // takes.
    fill_list(true, 5);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(append_field(("EXTRA" + std::to_string(i)).c_str(), "", 0, 3, 0), 1);
    std::string sql = dir.dos_file("TALL.ZNL");
    ASSERT_EQ(layout_sql_field_form(main_window, sql.c_str(), "T"), 1);
    objects = printed_file(sql);
    ASSERT_EQ(objects.size(), 1u + 41 + 11);
    widest = 0;
    // Index 0 is the Main object, so the forty fields of the first column are 1 to 40 and the
    // field that starts the second column is 41.
    for (size_t i = 1; i <= 40; ++i) {
        int left, top, right, bottom;
        ASSERT_EQ(std::sscanf(objects[i]["rect"].c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
        widest = std::max(widest, right);
    }
    CharacterWidths chars = default_font_widths();
    int sql_row = chars.height + chars.height / 4;
    int left = base_width() + widest;
    int right = std::max(left + chars.wide * 6, left + chars.broad * 3 + chars.height / 2); // "EXTRA5"
    EXPECT_EQ(objects[41].name, "EXTRA5");
    EXPECT_EQ(objects[41]["rect"], rect_text(left, 2 * sql_row, right, 4 * sql_row));
}

TEST_F(FieldFormTest, ARecordThatCannotGrowStopsTheLayout)
{
    fill_list(false, 2);
    HGLOBAL locked = new_form_record();
    // A locked block cannot move, so it cannot grow past its 20 objects.
    ASSERT_NE(GlobalLock(locked), nullptr);
    // Two copies are 14 fields. The dBASE form needs 28 objects for them and the SQL form 26
    // (Main, 14 fields, 11 buttons), both more than the 20 in the record, so both layouts have to
    // grow it and must return 0 when they cannot.
    EXPECT_EQ(lay_out_dbf_fields(main_window, &locked), 0);
    EXPECT_EQ(lay_out_sql_fields(main_window, &locked, "T"), 0);
    GlobalUnlock(locked);
    // After both failures the record still has its old count, so it remains a valid record that
    // can be freed.
    EXPECT_EQ(WORD{LockedBlock<FormRecord>(locked)->object_count}, 20);
    free_form_record(locked);
}
