// The form checker: a form that fits its handler's table passes, and each
// fault a form can have against the table gives one finding that names the
// form, the object and the rule.
#include "form_check.h"
#include "form_source.h"

#include "forms/forms.h"
#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A handler's table: every kind of need once.
const NeededObject orders_objects[] = {
    {"Main", 0, NeededKind::Main, {1, 2}, 0, 0, 0, 0, 0},
    {"Execute", 2, NeededKind::PushButton, {1}, NEED_CSCRIPT, 0, 0, 0, 0},
    {"Fields", 0, NeededKind::List, {1, 2}, NEED_DRAG_SOURCE | NEED_ACTS_ON_DROP | NEED_POSITIONS, 0, 0, 0, 0},
    {"Bin", 0, NeededKind::Any, {512}, 0, 0, 0, 0, 0},
    {"Name", 0, NeededKind::Edit, {0x80, 0x81, 0x82}, 0, 0, 0, 0, 0},
    {"Password", 0, NeededKind::Edit, {}, NEED_PASSWORD, 0, 0, 0, 0},
    {"Work", 0, NeededKind::Table, {}, NEED_HIDDEN, 0, 0, 0, 0},
    {"table%d", 0, NeededKind::Table, {}, 0, 1, 2, 0, 0},
    {nullptr, 20, NeededKind::MenuItem, {1}, 0, 0, 0, 0, 0},
};
// NEED_FORM_MODAL marks the form as one opened with MODALPOPUP, which lets the case with
// window-style 0x40CC0000 (WS_CHILD set) yield a finding while the fitting 0x80CC0000 yields none.
// The object count comes from the array, so a new row needs no change here.
const NeededForm orders_form{"orders", orders_objects, std::size(orders_objects), NEED_FORM_MODAL};

// The objects of the fitting form, one source block each, so that a fault
// replaces one block.
std::vector<std::pair<std::string, std::string>> fitting_blocks()
{
    // The first string of each pair is only a key for source_with; "form" and "menu" are keys, not
    // object names. The masks follow from the table: "Fields" needs events 1 and 2 plus 32 for the
    // drop, so 0x23, and "Name" needs 2 for event 0x80 and 1 for 0x81 and 0x82, so 0x3. "table1"
    // and "table2" answer the one row "table%d" with its range 1 to 2. "Spare" has no row at all:
    // it shows that an extra object is no fault, and gives the cases that need an additional
    // object a block to replace.
    return {
        {"form", "caption \"Orders\"\nposition 10 10\nsize 400 300\nwindow-style 0x80CC0000\n"},
        {"Main", "object MenuItem 1 \"Main\"\nevents 0x3\n"},
        {"Execute", "object Button 2 \"Execute\"\nrect 10 10 100 40\nevents 0x1\nstyle 105\n"
                    "style.window_style 0x40010000\naction \"CSCRIPT\" \"\" \"\"\ndata \"Execute\"\n"},
        {"Fields", "object ListBox 3 \"Fields\"\nrect 10 50 100 150\nevents 0x23\nflags 0x4\nstyle 105\n"
                   "style.window_style 0x40A10001\n"},
        {"Bin", "object Rectangle 4 \"Bin\"\nrect 110 50 150 90\nevents 0x200\n"},
        {"Name", "object EditBox 5 \"Name\"\nrect 10 160 200 180\nevents 0x3\nstyle 105\n"
                 "style.window_style 0x40810080\n"},
        {"Password", "object EditBox 6 \"Password\"\nrect 10 190 200 210\nstyle 105\n"
                     "style.window_style 0x408100A0\n"},
        {"Work", "object Table 7 \"Work\"\nrect 0 0 10 10\nflags 0x1\nstyle 722\n"},
        {"table1", "object Table 8 \"table1\"\nrect 210 10 390 100\nstyle 722\n"},
        {"table2", "object Table 9 \"table2\"\nrect 210 110 390 200\nstyle 722\n"},
        {"menu", "object MenuItem 20 \"\"\nevents 0x1\n"},
        {"Spare", "object Table 21 \"Spare\"\nrect 210 210 390 290\nstyle 722\n"},
    };
}

// Joins the blocks in their order, with the text of the one named block exchanged. A name that
// matches no block leaves the fitting form unchanged, so a misspelt key in a fault case shows up
// as a case without findings.
std::string source_with(const std::string& block, const std::string& replacement)
{
    std::string source;
    // The block texts already end their last line, so this extra newline leaves an empty line
    // between two blocks.
    for (const auto& [name, text] : fitting_blocks())
        source += (name == block ? replacement : text) + "\n";
    return source;
}

// Compiles the source, checks the record against orders_form and frees the record again; the
// findings are strings of their own and outlive it. It must run between create_runtime_heaps and
// destroy_runtime_heaps, which the FormCheck fixture sees to.
std::vector<std::string> findings_of(const std::string& source)
{
    FormSourceResult compiled = compile_form_source(source);
    // An ASSERT would not compile in a function that returns a value, so the failure is recorded
    // here and the next lines leave by hand before the null record reaches check_form. The text
    // returned then matches neither an empty list nor an expected finding, so the caller's
    // comparison fails too.
    EXPECT_NE(compiled.record, 0) << compiled.error;
    if (!compiled.record)
        return {"(the source does not compile)"};
    // The form's name is handed over beside the record, and it is what the expected findings begin
    // with ("orders: ...").
    std::vector<std::string> findings = check_form(compiled.record, "orders", &orders_form);
    free_form_record(compiled.record);
    return findings;
}

// Gives each test fresh runtime heaps, so no record can pass from one test to the next. Tests that
// compile or load forms in this process use it; those that start the formcheck program as a
// process of its own do without.
class FormCheck : public testing::Test {
protected:
    void SetUp() override { create_runtime_heaps(); }
    void TearDown() override { destroy_runtime_heaps(); }
};

// Two option buttons after one another, the first and the second with the
// given window styles.
std::string option_buttons(const char* first_style, const char* second_style)
{
    // Meant to take the place of the "Spare" block: it reuses that block's id 21 and adds 22,
    // which no other block has. The styles the tests pass differ in the bit 0x00020000 (WS_GROUP),
    // which says which of the two buttons begins the group.
    return std::string("object Button 21 \"Spare\"\nrect 210 210 300 230\nstyle 105\nstyle.window_style ") +
           first_style + "\n\nobject Button 22 \"Other\"\nrect 210 240 300 260\nstyle 105\nstyle.window_style " +
           second_style + "\n";
}

TEST_F(FormCheck, AFormThatFitsItsTableHasNoFindings)
{
    // No block has an empty name, so this is the fitting form as it stands.
    EXPECT_EQ(findings_of(source_with("", "")), std::vector<std::string>{});
    // WS_GROUP sits on the second button here (0x40030009) and the pair passes; the fault case
    // below passes the same two styles the other way round and expects a finding.
    EXPECT_EQ(findings_of(source_with("Spare", option_buttons("0x40010009", "0x40030009"))),
              std::vector<std::string>{})
        << "a group of option buttons that begins at its last button";
}

// Every case spoils one block and leaves the rest fitting, so a check that reports one fault
// twice, or reports a sound object as well, fails the count. The cases also pin finer rules:
// "TABLE1" counts as a second "table1", so names match without regard to case, and "Execute" under
// id 23 is told as a wrong id, not as a missing object.
TEST_F(FormCheck, EachFaultGivesOneFindingNamingFormObjectAndRule)
{
    // `replacement` is a std::string because option_buttons returns a temporary, to which a plain
    // pointer would be left dangling. `finding` need only be the beginning of the expected text.
    const struct {
        const char* fault;
        const char* block;
        std::string replacement;
        const char* finding;
    } faults[] = {
        {"a missing name", "Bin", "object Rectangle 4 \"Bucket\"\nrect 110 50 150 90\nevents 0x200\n",
         "orders: \"Bin\": is missing"},
        {"a duplicated name", "Spare", "object Table 21 \"TABLE1\"\nrect 210 210 390 290\nstyle 722\n",
         "orders: \"table1\": appears 2 times"},
        {"a wrong kind", "table2",
         "object ListBox 9 \"table2\"\nrect 210 110 390 200\nstyle 105\nstyle.window_style 0x40A10001\n",
         "orders: \"table2\": must be a Table or Extended Table, not a List Box"},
        {"a push button that is a check box", "Execute",
         "object Button 2 \"Execute\"\nrect 10 10 100 40\nevents 0x1\nstyle 105\nstyle.window_style 0x40010003\n"
         "action \"CSCRIPT\" \"\" \"\"\n",
         "orders: \"Execute\": must be a push button"},
        {"a named object under another id than the handler's", "Execute",
         "object Button 23 \"Execute\"\nrect 10 10 100 40\nevents 0x1\nstyle 105\nstyle.window_style 0x40010000\n"
         "action \"CSCRIPT\" \"\" \"\"\n",
         "orders: \"Execute\": has id 23, but the handler tells it by id 2"},
        {"a mask without the event", "Main", "object MenuItem 1 \"Main\"\nevents 0x1\n",
         "orders: \"Main\": its event mask 0x0001 does not admit event 2 (it needs 0x0002)"},
        {"a drag source without flag 0x04", "Fields",
         "object ListBox 3 \"Fields\"\nrect 10 50 100 150\nevents 0x23\nstyle 105\nstyle.window_style 0x40A10001\n",
         "orders: \"Fields\": is dragged by the handler's user and must be a drag source (flag 0x04)"},
        {"a drop on the form without bit 32", "Fields",
         "object ListBox 3 \"Fields\"\nrect 10 50 100 150\nevents 0x3\nflags 0x4\nstyle 105\n"
         "style.window_style 0x40A10001\n",
         "orders: \"Fields\": its handler takes the drop, so its event mask 0x0003 must admit event 32"},
        {"an Enter case without the mask value 2", "Name",
         "object EditBox 5 \"Name\"\nrect 10 160 200 180\nevents 0x1\nstyle 105\nstyle.window_style 0x40810080\n",
         "orders: \"Name\": its event mask 0x0001 does not admit event 128 (it needs 0x0002)"},
        {"a drag-record target without 0x200", "Bin", "object Rectangle 4 \"Bin\"\nrect 110 50 150 90\nevents 0x20\n",
         "orders: \"Bin\": its event mask 0x0020 does not admit event 512 (it needs 0x0200)"},
        {"a sorted position list", "Fields",
         "object ListBox 3 \"Fields\"\nrect 10 50 100 150\nevents 0x23\nflags 0x4\nstyle 105\n"
         "style.window_style 0x40A10003\n",
         "orders: \"Fields\": the handler reads its item numbers as positions, so it must not be sorted (LBS_SORT)"},
        {"a password field without the password style", "Password",
         "object EditBox 6 \"Password\"\nrect 10 190 200 210\nstyle 105\nstyle.window_style 0x40810080\n",
         "orders: \"Password\": holds a password and must have the password style (ES_PASSWORD)"},
        {"a working object that shows", "Work", "object Table 7 \"Work\"\nrect 0 0 10 10\nstyle 722\n",
         "orders: \"Work\": is a working object of the handler and must be hidden (flag 0x01)"},
        {"an object said to run the handler that does not", "Execute",
         "object Button 2 \"Execute\"\nrect 10 10 100 40\nevents 0x1\nstyle 105\nstyle.window_style 0x40010000\n"
         "action \"CLOSE\" \"\" \"\"\n",
         "orders: \"Execute\": must run the native handler (action \"CSCRIPT\"), not \"CLOSE\""},
        {"a \"CSCRIPT\" object missing from the table", "Spare",
         "object Button 21 \"Spare\"\nrect 210 210 390 290\nevents 0x1\nstyle 105\n"
         "style.window_style 0x40010000\naction \"CSCRIPT\" \"\" \"\"\n",
         "orders: \"Spare\": carries \"CSCRIPT\" but no entry of the handler's table says so"},
        {"a missing object by id", "menu", "object MenuItem 22 \"\"\nevents 0x1\n", "orders: #20: is missing"},
        {"option buttons whose group begins at the first", "Spare", option_buttons("0x40030009", "0x40010009"),
         "orders: \"Other\": follows the option button \"Spare\" but falls into another group"},
        {"a child form opened modally", "form",
         "caption \"Orders\"\nposition 10 10\nsize 400 300\nwindow-style 0x40CC0000\n",
         "orders: (the form): is opened with MODALPOPUP but is a child window (WS_CHILD)"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.fault);
        std::vector<std::string> findings = findings_of(source_with(fault.block, fault.replacement));
        // The count is asserted because findings[0] is read next; a wrong count ends the whole
        // test, so the faults after it are not tried in that run.
        ASSERT_EQ(findings.size(), 1u) << testing::PrintToString(findings);
        // rfind with position 0 looks only at the start of the string, so it gives 0 exactly when
        // the finding begins with the expected text.
        EXPECT_EQ(findings[0].rfind(fault.finding, 0), 0u) << findings[0];
    }
}

TEST(FormCheckRules, NamesOfFormatsAndTheMaskBitsOfEvents)
{
    // Two "%d" take the two ranges 1 to 2 and 3 to 4, and the second number runs fastest: link13,
    // link14, link23, link24.
    NeededObject links{"link%d%d", 0, NeededKind::Any, {}, 0, 1, 2, 3, 4};
    EXPECT_EQ(needed_object_names(links), (std::vector<std::string>{"link13", "link14", "link23", "link24"}));
    // An entry without a name is looked up by its id, so it has no names to list.
    NeededObject by_id{nullptr, 7, NeededKind::Any, {}, 0, 0, 0, 0, 0};
    EXPECT_TRUE(needed_object_names(by_id).empty());

    // Each pair is an event and the mask bits that admit it. An event is not always its own bit:
    // 0x80 needs 2, while 0x81 and 0x82 need 1, and 17 and 22 share bit 16 as 65 and 70 share 64.
    // Events 3 and 23 have no bit and give 0.
    const std::pair<WORD, WORD> events[] = {
        {1, 1},    {32, 32},   {1024, 1024}, {0x80, 2}, {0x81, 1}, {0x82, 1}, {17, 16},
        {22, 16},  {65, 64},   {70, 64},     {512, 0x200}, {0x4000, 0x4000}, {23, 0}, {3, 0},
    };
    for (auto [event, bits] : events)
        EXPECT_EQ(mask_bits_for_event(event), bits) << "event " << event;
}

} // namespace

namespace {

// The form "checked" in the test's run file also holds a "CSCRIPT" object "Stray"; it is left out
// of this table on purpose, since the test below expects it as a finding.
const NeededObject checked_objects[] = {
    {"Main", 0, NeededKind::Main, {1}, 0, 0, 0, 0, 0},
    {"Run", 0, NeededKind::PushButton, {1}, NEED_CSCRIPT, 0, 0, 0, 0},
};
// "ghost" is a form the run file does not hold, so its null table with count 0 is enough. The
// tests pass the length of this array as a plain 2, which has to change along with it.
const NeededForm checked_forms[] = {
    {"checked", checked_objects, std::size(checked_objects), 0},
    {"ghost", nullptr, 0, 0},
};

TEST_F(FormCheck, APackedRunFileIsReadWithEveryFormItHolds)
{
    std::vector<std::string> findings = check_run_file(CHECKED_RUN_FILE, NeededForms{checked_forms, 2});
    // The whole list is compared, so the order counts as well: the finding on the form that was
    // read comes before the one on the form that is absent.
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "checked: \"Stray\": carries \"CSCRIPT\" but no entry of the handler's table says so",
                            "ghost: the run file has no form of this name",
                        }));
    // A form source is no packed run file, and that is the only finding: "ghost" is not reported
    // as missing from a file that could not be read as one.
    findings = check_run_file(ZENDREL_SOURCE_DIR "/tests/fixtures/forms/SAMPLE.FRM", NeededForms{checked_forms, 2});
    EXPECT_EQ(findings, (std::vector<std::string>{"not a run file"}));
}

TEST(FormCheckProgram, EndsWithOneAndPrintsTheFindingsOfARunFile)
{
    // The program's own tables have no forms yet, so only the stray
    // "CSCRIPT" objects of the test's run file are findings.
    std::string out = testing_support::command_output(std::string(FORMCHECK_PROGRAM) + " querypad " +
                                                      CHECKED_RUN_FILE + " 2>&1; echo status=$?");
    // "Run" is a finding here although it fits checked_objects above, because the program judges
    // by its own tables and not by this test's.
    EXPECT_NE(out.find("checked: \"Run\": carries \"CSCRIPT\""), std::string::npos) << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
    // Arguments the program does not accept bring the usage text and status 2, which a caller can
    // tell from the 1 that stands for findings.
    out = testing_support::command_output(std::string(FORMCHECK_PROGRAM) + " nothing x 2>&1; echo status=$?");
    EXPECT_NE(out.find("usage: formcheck"), std::string::npos) << out;
    EXPECT_NE(out.find("status=2"), std::string::npos) << out;
}

// A relative name counts from the working directory, whatever a stale PWD
// says; what is no file is told, never a crash.
TEST(FormCheckProgram, ReadsRelativeNamesFromTheWorkingDirectoryAndRefusesADirectory)
{
    std::string packed = std::filesystem::path(CHECKED_RUN_FILE).parent_path().string();
    // FORMCHECK_PROGRAM is joined to its neighbours as adjacent string literals, so it must be
    // defined as a quoted string. PWD=/ is set after the cd and for this one command only, so it
    // contradicts the real working directory.
    std::string run_in_packed = "cd '" + packed + "' && PWD=/ " FORMCHECK_PROGRAM " querypad ";
    std::string out = testing_support::command_output(run_in_packed + "CHECKED.ZNR 2>&1; echo status=$?");
    // The finding is led by the file name as it was given on the command line, not by a full path.
    EXPECT_NE(out.find("CHECKED.ZNR: checked: \"Run\": carries \"CSCRIPT\""), std::string::npos) << out;
    out = testing_support::command_output(run_in_packed + ". 2>&1; echo status=$?");
    // The output is compared whole, where the other checks search for a part, so a second mention
    // of the name or an additional line would fail.
    EXPECT_EQ(out, ".: is a directory\nstatus=1\n") << "the file is named once";
}

} // namespace
