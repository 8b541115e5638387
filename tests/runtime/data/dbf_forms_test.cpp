// Records of table slot 1 on a real form window: the DB commands run from
// the actions of its buttons, the boxes filled in the order of the form and
// written back.
#include "dbf_fixture.h"

#include "controls/input_box.h"
#include "user/message_box_answers.h"

#include <filesystem>

using dbf_test::DbfTest;
using dbf_test::run_python;
using dbf_test::ToolRun;

namespace {

// Four field boxes (an Edit Box, an Input Box, two Edit Boxes) and a button
// per command, each running its command on click with the table file as
// second argument.
std::string form_source(const std::string& table_path)
{
    // The path ends up inside a quoted argument of the button's action, so a backslash is written
    // twice there: D:\T.DBF goes out as D:\\T.DBF.
    std::string table;
    for (char c : table_path)
        table += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::string source = "caption \"Records\"\nposition 10 10\nsize 600 400\n\nobject MenuItem 1 \"Main\"\n";
    const char* boxes[] = {"EditBox 2 \"First\"", "InputBox 3 \"Second\"", "EditBox 4 \"Third\"", "EditBox 5 \"Fourth\""};
    // The boxes are 20 high and 30 apart, with their tops at 10, 40, 70 and 100. The loop leaves
    // 130 in top, and the column of buttons starts from there.
    int top = 10;
    for (const char* box : boxes) {
        source += "\nobject " + std::string(box) + "\nrect 10 " + std::to_string(top) + " 200 " +
                  std::to_string(top + 20) + "\n";
        // The test looks at the object kind at the start of the text, not at the title, so just
        // "InputBox 3" gets style 406 with its length limit of 60. The three Edit Boxes get style
        // 105.
        source += std::string(box).starts_with("Input") ? "style 406\nstyle.option_99 255\nstyle.max_length 60\n"
                                                        : "style 105\nstyle.window_style 0x40810080\n";
        top += 30;
    }
    const char* commands[] = {"DBACCESS", "DBFIRST", "DBNEXT", "DBPRIOR", "DBLAST", "DBAPPEND", "DBWRITE", "DBCUR"};
    // The numbers go on after the menu item (1) and the boxes (2 to 5), so the eight buttons take
    // 6 to 13. Another box in the list above would need a higher start here.
    int id = 6;
    for (const char* command : commands) {
        // The command is both the title of the button and the command of its action. click()
        // passes that same text to index_of(), so the two must stay the same.
        source += "\nobject Button " + std::to_string(id++) + " \"" + command + "\"\nrect 300 " +
                  std::to_string(top) + " 400 " + std::to_string(top + 20) +
                  "\nevents 1\nflags 0x2\nstyle 105\nstyle.window_style 0x40010000\naction \"" + command +
                  "\" \"\" \"" + table + "\"\n";
        top += 25;
    }
    return source;
}

class DbfForms : public DbfTest {
protected:
    // Runs the object's click action directly, without a mouse message, so the command has done
    // its work when this returns.
    void click(const char* command) { run_object_action(form, index_of(command), EVENT_CLICK); }

    // Reads the text from the window itself, so a test sees what the form shows and not what the
    // record buffer holds.
    std::string box(const char* name) const
    {
        char text[dbf_text_size];
        GetWindowText(find_object_window(name), text, sizeof text);
        return text;
    }
    // Joins the boxes in form order, which is also the order of the fields: a blank record gives
    // "|||", and a value shown in the wrong box changes the result.
    std::string boxes() const { return box("First") + "|" + box("Second") + "|" + box("Third") + "|" + box("Fourth"); }
    void type_into(const char* name, const char* text) const { SetWindowText(find_object_window(name), text); }
};

} // namespace

TEST_F(DbfForms, TheCommandsMoveThroughTheTableAndShowEachRecord)
{
    // These two settings make dates show as day.month.year, so 15 March 1995 reads 15.03.95. They
    // are set before a date is shown or typed.
    date_order = 1;
    date_separator = '.';
    open_form(form_source(make_people()));
    // A text of its own in the box tells a form left alone from one that was blanked: without it
    // the box would be empty in both cases.
    type_into("First", "kept");
    click("DBFIRST");
    EXPECT_EQ(box("First"), "kept") << "no table is open: the move fails and the form stays";

    // Opening the table also shows a record. It is record 2, because record 1 is deleted.
    click("DBACCESS");
    EXPECT_EQ(boxes(), "Bob|    2|    2.25|15.03.95");
    click("DBNEXT");
    EXPECT_EQ(boxes(), "M\xFCller|    3|    3.00|01.06.25");
    // The first step goes from record 3 back to 2. The second finds just the deleted record 1
    // before it, so Bob stays on the form.
    click("DBPRIOR");
    click("DBPRIOR");
    EXPECT_EQ(boxes(), "Bob|    2|    2.25|15.03.95") << "the first undeleted record stays";
    click("DBLAST");
    EXPECT_EQ(boxes(), "Zoe|    4|    4.75|");
    click("DBNEXT");
    EXPECT_EQ(boxes(), "|||") << "past the last record: a blank one";

    // The boxes are filled after DBAPPEND, which starts a blank record, and their texts reach the
    // table with DBWRITE. The table held five records, so the new one is number 6.
    click("DBAPPEND");
    type_into("First", "Neu");
    type_into("Second", "9");
    type_into("Third", "1.5");
    type_into("Fourth", "24.12.24");
    click("DBWRITE");
    EXPECT_EQ(dbf_record_count(1), 6);
    click("DBFIRST");
    click("DBCUR");
    EXPECT_EQ(box("First"), "Bob");
    // Moves the slot behind the form's back. DBCUR then has to show record 6, which proves that it
    // reads the slot's current record and does not just keep the boxes. "1.5" comes back as 1.50,
    // with the two decimals of its field.
    dbf_goto(1, 6);
    click("DBCUR");
    EXPECT_EQ(boxes(), "Neu|    9|    1.50|24.12.24");
    // The tables are closed before another program reads the file. The two None values at the end
    // of the row are the fields beyond the four boxes.
    dbf_close_all();
    EXPECT_NE(dbfread_rows("PEOPLE.DBF").find("['Neu', 9, 1.5, datetime.date(2024, 12, 24), None, None]"),
              std::string::npos);
}

TEST_F(DbfForms, WritingStoresTheBoxesThatHaveFields)
{
    // The table gets two fields for four boxes. First and Second are stored, while the texts in
    // Third and Fourth have no field to go to and must not stop the write.
    ASSERT_EQ(dbf_define_field("a", 'C', 5, 0), 1);
    ASSERT_EQ(dbf_define_field("b", 'C', 5, 0), 1);
    ASSERT_EQ(dbf_create_table(dos("TWO.DBF").c_str()), 1);
    open_form(form_source(dos("TWO.DBF")));
    click("DBACCESS");
    click("DBAPPEND");
    type_into("First", "one");
    type_into("Second", "two");
    type_into("Third", "three");
    type_into("Fourth", "four");
    click("DBWRITE");
    dbf_close_all();
    EXPECT_EQ(dbfread_rows("TWO.DBF"), "['one', 'two']\n");
}

TEST_F(DbfForms, AnUntouchedDateKeepsItsCentury)
{
    date_order = 1;
    date_separator = '.';
    open_form(form_source(make_people()));
    click("DBACCESS");
    // The search starts at record 1 and returns the number of the record found, and it fills the
    // boxes as well, as the date read next shows.
    EXPECT_EQ(dbf_locate_to_form(form, 1, "M\xFCller", 1), 3);
    EXPECT_EQ(box("Fourth"), "01.06.25");
    // The box shows 25 for 1925. Read as a newly typed date, 01.06.25 would mean 2025, so the
    // write has to notice that the text is still the one shown.
    click("DBWRITE");
    dbf_close_all();
    EXPECT_NE(dbfread_rows("PEOPLE.DBF").find("datetime.date(1925, 6, 1)"), std::string::npos);
}

// A record with a value its field refuses would be written with that
// field's old value: it is not written, a beep says so and the focus goes
// to the box.
TEST_F(DbfForms, ARecordWithAValueItsFieldRefusesIsNotWritten)
{
    date_order = 1;
    date_separator = '.';
    const std::string table = make_people();
    // The rows as they were before a write was tried. The comparison at the end also catches a
    // record that was stored in part.
    const std::string before = dbfread_rows("PEOPLE.DBF");
    open_form(form_source(table));
    click("DBACCESS");
    struct Case {
        const char* box;
        const char* text;
    };
    // One value per kind of refusal: a day that February does not have, nine digits for a number
    // field five wide, and a text that is no number.
    for (const Case& refused : {Case{"Fourth", "31.02.95"}, Case{"Second", "123456789"}, Case{"Third", "many"}}) {
        SCOPED_TRACE(refused.box);
        // Shows the record again, which clears the refused text of the case before. Otherwise
        // 31.02.95 would still stand in Fourth during the second case, and the focus could go to
        // the wrong box.
        click("DBCUR");
        // This value would be accepted on its own. It must stay out of the table too when a later
        // box is refused.
        type_into("First", "Robert");
        type_into(refused.box, refused.text);
        // The count goes on over the cases, so the beep is checked as a difference.
        size_t beeps = platform::message_beeps().size();
        click("DBWRITE");
        EXPECT_EQ(platform::message_beeps().size(), beeps + 1);
        EXPECT_EQ(GetFocus(), find_object_window(refused.box));
    }
    dbf_close_all();
    EXPECT_EQ(dbfread_rows("PEOPLE.DBF"), before);
}

TEST_F(DbfForms, TheLastFormWindowClosesEveryTableAndIndex)
{
    open_form();
    std::string people = make_people();
    // A mode other than 0, so that the last check can tell a reset mode from one that was left
    // alone.
    dbf_set_open_mode(1);
    int slot = dbf_open_first(people.c_str());
    ASSERT_EQ(dbf_create_index(people.c_str(), dos("PEOPLE.NDX").c_str(), 1, 'C'), 1);
    int index = dbf_open_index(dos("PEOPLE.NDX").c_str());
    ASSERT_GT(index, 0);
    // This is the one form window open here, so destroying it has to release the slots. The record
    // count and key length of 0 below are what closed slots give.
    DestroyWindow(form);
    EXPECT_EQ(dbf_record_count(slot), 0);
    EXPECT_EQ(dbf_index_key_length(index), 0);
    EXPECT_EQ(dbf_set_open_mode(0), 0);
}

TEST_F(DbfForms, AFormLaidOutForATableHasALabelAndATypedInputBoxPerField)
{
    open_form();
    // Fourteen fields with the types C, N, D, L and M, some of them more than once, so that the
    // form has to find room for a long list of boxes.
    std::string fields = "name C(20); city C(15); zip C(5); qty N(5,0); price N(9,2); rate N(6,3); born D;"
                         " joined D; active L; member L; notes M; remark M; code C(1); total N(12,2)";
    ToolRun made = run_python("import dbf\nfrom datetime import date\n"
                              "t = dbf.Table(\"" + host("WIDE14.DBF") + "\", \"" + fields +
                              "\", dbf_type=\"db3\", codepage=\"cp850\")\nt.open(dbf.READ_WRITE)\n"
                              "for i in range(100): t.append((\"n%d\" % i, \"c\", \"z\", i, i / 4, 0.5, date(1990, 1, 1),"
                              " None, True, False, \"m\", \"\", \"x\", i * 2))\n"
                              "t.close()\n");
    ASSERT_EQ(made.status, 0) << made.output;
    // The form name goes in without an extension, and the call writes WIDE14.ZNL, which is opened
    // as a window next.
    ASSERT_EQ(generate_form_from_dbf(form, dos("WIDE14").c_str(), dos("WIDE14.DBF").c_str()), 1);

    HWND generated = create_form_window(form, dos("WIDE14.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(generated, 0);
    const struct {
        const char* name;
        DWORD input_type;
    } expected[] = {
        {"NAME", 0}, {"CITY", 0}, {"ZIP", 0}, {"QTY", INPUT_NUMERIC}, {"PRICE", INPUT_NUMERIC},
        {"RATE", INPUT_NUMERIC}, {"BORN", INPUT_DATE}, {"JOINED", INPUT_DATE}, {"ACTIVE", INPUT_LOGIC},
        {"MEMBER", INPUT_LOGIC}, {"NOTES", 0}, {"REMARK", 0}, {"CODE", 0}, {"TOTAL", INPUT_NUMERIC},
    };
    for (const auto& field : expected) {
        SCOPED_TRACE(field.name);
        WORD kind = 0;
        // The label carries the field name with an underscore added: NAME_ stands beside the box
        // NAME.
        EXPECT_GE(find_object_by_name(generated, (std::string(field.name) + "_").c_str(), &kind, nullptr), 0);
        EXPECT_EQ(kind, static_cast<WORD>(ObjectKind::PictureTextBox)) << "the label";
        int index = find_object_by_name(generated, field.name, &kind, nullptr);
        ASSERT_GE(index, 0);
        EXPECT_EQ(kind, static_cast<WORD>(ObjectKind::InputBox));
        FormObject box{};
        ASSERT_TRUE(copy_form_object(generated, index, &box));
        EXPECT_NE(box.control, 0) << "shown as a window";
        // The style is held as a memory block that must be locked to be read. The lock lasts as
        // long as this object, to the end of the loop body.
        LockedBlock<const InputBoxStyle> style(box.style);
        ASSERT_TRUE(style);
        DWORD input_type = style->input_type;
        EXPECT_EQ(input_type, field.input_type);
    }
    DestroyWindow(generated);

    // The form file cannot be written: the save reports it in a box.
    size_t boxes = platform::shown_message_boxes().size();
    // The answer is queued first because the box comes up inside the call below.
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(generate_form_from_dbf(form, dos("NOWHERE\\WIDE14").c_str(), dos("WIDE14.DBF").c_str()), 0);
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    // With no table to read, the call fails before a form file exists.
    EXPECT_EQ(generate_form_from_dbf(form, dos("OTHER").c_str(), dos("MISSING.DBF").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(host("OTHER.ZNL")));
}
