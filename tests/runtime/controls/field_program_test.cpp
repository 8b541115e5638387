// The field procedures that a save makes of a form's Input Boxes and Data
// Fields: the exact script text, the reference marks, the failures that
// lose the field options, and the compile by the real CODEWELL into the
// module that the form file carries.
#include "controls/controls.h"
#include "controls/input_box.h"
#include "runtime/forms/form_fixture.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "win/kernel_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::dos_path_of;
using testing_support::TempDir;

namespace {

// The kind word that add_input_box stores as procedure_kind and add_data_field as procedure_word.
// A control has a range text, "minimum;maximum"; an evaluation has an expression. The word 0
// stands for a field without a procedure.
constexpr WORD CONTROL = 1;
constexpr WORD EVALUATION = 2;

// The buffer holds 511 characters and snprintf cuts longer text without a sign, so the expected
// procedures are joined from short pieces instead of being formatted in one call. Arguments go
// through C varargs: pass c_str(), never a std::string.
template <typename... Args> std::string format(const char* format, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Binary mode keeps CR LF pairs and zero bytes as they are. A file that does not open gives an
// empty string, not a failure.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The texts of the procedures as the generator must write them, put
// together from the format strings of each line.
std::string field_read(bool numeric, const std::string& name)
{
    // A numeric Qty is read as Val(GetCurText$("Qty")), a text field by the inner call alone.
    return numeric ? "Val(GetCurText$(\"" + name + "\"))" : "GetCurText$(\"" + name + "\")";
}

// One call a line, in the order given, since the expected source is compared as exact text. An
// empty list gives an empty string.
std::string reference_calls(const std::vector<std::string>& procedures)
{
    std::string calls;
    for (const std::string& p : procedures)
        calls += format(" %s\r\n", p.c_str());
    return calls;
}

// The procedure that checks a field against its range. It stores the given limits under ~~C_MIN
// and ~~C_MAX, then sets ~~C_RET to 0 when the field lies outside them. An absent limit is nullopt
// and leaves out its assignment and its test; the callers pass at least one limit.
std::string expected_control(const std::string& procedure, const std::string& field, bool numeric,
                             const std::string& calls, std::optional<std::string> minimum,
                             std::optional<std::string> maximum)
{
    const char* v = numeric ? "i#" : "i$";
    const char* gv = numeric ? "GetVal" : "GetString$";
    const char* sv = numeric ? "SetVal" : "SetString";
    std::string read = field_read(numeric, field);
    // The read is split around the field name so that the tests can be formatted from its parts.
    // Head, name and tail joined give field_read's text again.
    std::string head = read.substr(0, read.find(field)), tail = read.substr(read.find(field) + field.size());
    std::string min_test = format(" %s%s%s >= %s(\"%s\")", head.c_str(), field.c_str(), tail.c_str(), gv, "~~C_MIN");
    std::string max_test = format(" %s%s%s <= %s(\"%s\")", head.c_str(), field.c_str(), tail.c_str(), gv, "~~C_MAX");
    // A control procedure has its DECLARE directly before its SUB, unlike an evaluation procedure,
    // whose DECLARE stands at the start of the source. ~~C_TYP then gets 1 for a numeric field and
    // 0 for text.
    std::string text = format("\r\nDECLARE SUB %s()\r\nSUB %s()\r\n", procedure.c_str(), procedure.c_str()) + calls +
                       format(numeric ? "\r\n Ok=SetVal(\"%s\",1)\r\n" : "\r\n Ok=SetVal(\"%s\",0)\r\n", "~~C_TYP");
    // The limit goes through the variable i# or i$ before it is stored, so it may be an expression
    // as well as a constant. ~~C_TST is 0 while the minimum is worked out.
    if (minimum)
        text += format("\r\n %s=", v) + *minimum + format("\r\n Ok=SetVal(\"%s\",%d)\r\n", "~~C_TST", 0) +
                format("\r\n Ok=%s(\"%s\", %s)\r\n", sv, "~~C_MIN", v);
    // ~~C_TST is 3 for a maximum that follows a minimum and 1 for a maximum alone: "1;100" writes
    // 0 and then 3, ";10" writes only 1.
    if (maximum)
        text += format("\r\n %s=", v) + *maximum + format("\r\n Ok=SetVal(\"%s\",%d)\r\n", "~~C_TST", minimum ? 3 : 1) +
                format("\r\n Ok=%s(\"%s\", %s)\r\n", sv, "~~C_MAX", v);
    // With both limits the value is judged only if minimum <= maximum. For "1;100" a value of 150
    // passes the first test and fails the second, so the condition holds and ~~C_RET becomes 0;
    // for a reversed range such as "100;1" the AND is false and no value is refused.
    if (minimum && maximum)
        text += format("IF( %s(\"%s\") <= %s(\"%s\"))\r\n   AND\r\n  (NOT(", gv, "~~C_MIN", gv, "~~C_MAX") + min_test +
                " )\r\n    OR\r\n    NOT(" + max_test;
    else
        text += std::string("IF (\r\n    NOT(") + (minimum ? min_test : max_test);
    return text + format(" )\r\n   )\r\nTHEN\r\n r=SetVal(\"%s\",0)\r\nEND IF", "~~C_RET") + "\r\nEND SUB\r\n";
}

// The procedure that works out a field: it calls the procedures of the fields it reads, assigns
// the expression to i# or i$ and hands the result to AddLine under the field's name, through STR$
// if numeric. The caller passes the expression with its field names already turned into reads.
std::string expected_evaluation(const std::string& procedure, const std::string& field, bool numeric,
                                const std::string& calls, const std::string& converted)
{
    const char* v = numeric ? "i#" : "i$";
    return format("\r\nSUB %s()\r\n", procedure.c_str()) + calls + format("\r\n %s=", v) + converted +
           format(numeric ? "\r\n Ok=AddLine(\"%s\",STR$(%s))" : "\r\n Ok=AddLine(\"%s\",%s)", field.c_str(), v) +
           "\r\nEND SUB\r\n";
}

// The forward declaration of an evaluation procedure, whose SUB from expected_evaluation has none
// of its own.
std::string declared(const std::string& procedure) { return format("DECLARE SUB %s()\r\n", procedure.c_str()); }
// An empty procedure for a field that is referenced but has no evaluation, so that the call in the
// referring procedure has a target.
std::string stub(const std::string& procedure)
{
    return format("\r\nDECLARE SUB %s()\r\nSUB %s()\r\nEND SUB\r\n", procedure.c_str(), procedure.c_str());
}

// Gives each test its own temporary, current and save directories, so that a file left by a
// compile shows up as an unexpected name. TMPDIR and the current directory belong to the whole
// process and are put back in TearDown.
class FieldProgram : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        m_record = new_form_record();
        const char* tmp = std::getenv("TMPDIR");
        // The value is copied because the setenv below may invalidate the pointer from getenv. An
        // unset variable stays nullopt, which differs from one set to an empty text.
        if (tmp)
            m_old_tmpdir = tmp;
        setenv("TMPDIR", m_temporary.path().c_str(), 1);
        // Drive 3 is C:. The directory is written behind the three characters "C:\", which makes a
        // full path that TearDown can change back to.
        char current[DOS_MAX_PATH] = "C:\\";
        _dos_getcurdir(3, current + 3);
        m_old_directory = current;
        ASSERT_EQ(_dos_chdir(dos_path_of(m_current.path()).c_str()), 0u);
        // Answers left by an earlier test would otherwise be taken by this test's boxes.
        platform::clear_message_box_answers();
        // The list of shown boxes is not emptied here, so the tests compare its size with this
        // starting count.
        m_boxes = platform::shown_message_boxes().size();
    }
    void TearDown() override
    {
        // Leaves the test's directory before the TempDir members are destroyed, which happens only
        // after TearDown.
        _dos_chdir(m_old_directory.c_str());
        if (m_old_tmpdir)
            setenv("TMPDIR", m_old_tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        // The record must be a live handle here: a test that replaces m_record frees the old one
        // itself and stores the new one.
        free_form_record(m_record);
        FormFileTest::TearDown();
    }

    // Adds an Input Box and returns its index. The procedure text lies inside the style block
    // itself, cut to the size of its array.
    int add_input_box(const char* name, DWORD input_type, WORD kind, const char* text)
    {
        int index = add_object(&m_record, ObjectKind::InputBox, name);
        InputBoxStyle style{};
        // The flag and the kind go together: kind 0 leaves the flag clear, and then a range text
        // in the style gives no procedure.
        style.input_type = input_type | (kind ? DWORD{INPUT_FIELD_PROCEDURE} : DWORD{0});
        style.procedure_kind = kind;
        std::snprintf(style.procedure_text, sizeof style.procedure_text, "%s", text);
        // The object is a copy, so the new style reaches the record only through set_object.
        FormObject object = object_at(m_record, index);
        object.style = block_of(&style, sizeof style);
        set_object(m_record, index, object);
        return index;
    }
    // Adds a Data Field and returns its index. Unlike an Input Box, its style refers to a separate
    // heap copy of the procedure text.
    int add_data_field(const char* name, FieldValueType type, WORD word, const char* text)
    {
        int index = add_object(&m_record, ObjectKind::DataField, name);
        FieldValue field{};
        field.value_type = static_cast<WORD>(type);
        field.procedure_word = word;
        field.procedure_text = heap_strdup(0, text);
        FormObject object = object_at(m_record, index);
        object.style = block_of(&field, sizeof field);
        set_object(m_record, index, object);
        return index;
    }
    // The form with a field of every case, and the source it must give.
    std::string add_every_case()
    {
        // The order of these calls is part of the test: procedures come out in object order, and
        // an object's id can become part of a procedure name.
        add_input_box("Qty", INPUT_NUMERIC, CONTROL, "1;100");
        add_input_box("Code", INPUT_FORMATTED_NUMBER, CONTROL, ";10");
        add_input_box("Low", INPUT_NUMERIC, CONTROL, "5;");
        add_data_field("Price", FieldValueType::Real, 0, "");
        add_data_field("Total", FieldValueType::Real, EVALUATION, "Price*Qty");
        // A Data Field with a control kind gets no control procedure. Name appears in the expected
        // source only as a stub, because Initial reads it.
        add_data_field("Name", FieldValueType::Text, CONTROL, "1;2");
        int long_one = add_data_field("AVeryLongNameXYZ", FieldValueType::Integer, EVALUATION, "Qty+1");
        // The seventh object has id 7, and its 16-letter name is replaced by that id in five
        // digits: E_00007.
        EXPECT_EQ(object_at(m_record, long_one).id, 7);
        // STR$ and Len are followed by a parenthesis, Len even after a blank, and so are taken as
        // functions; only Name becomes a read.
        add_data_field("Initial", FieldValueType::Text, EVALUATION, "STR$(Len (Name))");
        // Qty inside the quotes stays plain text and gets no call, while Code outside them is a
        // reference. The dot in the field's own name becomes an underscore in E_Order_Total.
        add_data_field("Order.Total", FieldValueType::Text, EVALUATION, "\"(Qty) \" + Code");
        add_input_box("Note", 0, 0, "");
        // The limits keep their quotes, and the alphanumeric type selects the string forms i$,
        // GetString$ and SetString.
        add_input_box("Order.Code", INPUT_ALPHANUMERIC, CONTROL, "\"A\";\"ZZ\"");
        // Ahead of the procedures, each evaluation field gives its DECLARE, preceded by stubs for
        // referenced fields not yet written. Total brings in E_Price and E_Qty; the long-named
        // field also reads Qty but adds no second stub.
        return stub("E_Price") + stub("E_Qty") + declared("E_Total") + declared("E_00007") + stub("E_Name") +
               declared("E_Initial") + stub("E_Code") + declared("E_Order_Total") +
               expected_control("C_Qty", "Qty", true, "", "1", "100") +
               expected_control("C_Code", "Code", true, "", std::nullopt, "10") +
               expected_control("C_Low", "Low", true, "", "5", std::nullopt) +
               expected_evaluation("E_Total", "Total", true, reference_calls({"E_Price", "E_Qty"}),
                                   field_read(true, "Price") + "*" + field_read(true, "Qty")) +
               expected_evaluation("E_00007", "AVeryLongNameXYZ", true, reference_calls({"E_Qty"}),
                                   field_read(true, "Qty") + "+1") +
               expected_evaluation("E_Initial", "Initial", false, reference_calls({"E_Name"}),
                                   "STR$(Len (" + field_read(false, "Name") + "))") +
               expected_evaluation("E_Order_Total", "Order.Total", false, reference_calls({"E_Code"}),
                                   "\"(Qty) \" + " + field_read(false, "Code")) +
               expected_control("C_Order_Code", "Order.Code", false, "", "\"A\"", "\"ZZ\"");
    }
    // Collects names into a set, so the comparison does not depend on object order.
    std::set<std::string> marked_objects()
    {
        std::set<std::string> marked;
        LockedBlock<FormRecord> form(m_record);
        for (WORD i = 0; i < form->object_count; ++i)
            if (form_objects(form.get())[i].field_options & FIELD_OPTION_REFERENCED)
                marked.insert(heap_text(form_objects(form.get())[i].name));
        return marked;
    }
    HGLOBAL module() { return LockedBlock<FormRecord>(m_record)->procedures_handle; }
    // The bytes of the whole module block, including its closing zero. A record without a module
    // gives an empty string.
    std::string module_bytes(HGLOBAL record)
    {
        HGLOBAL block = LockedBlock<FormRecord>(record)->procedures_handle;
        LockedBlock<const char> bytes(block);
        return bytes ? std::string(bytes.get(), bytes.size()) : std::string();
    }
    std::string program_directory() { return dos_path_of(std::string(ZENDREL_BINARY_DIR) + "/bin"); }
    // The "Field options are lost" box shown since the test began: exactly
    // one, task-modal with the default caption and no icon.
    void expect_options_lost_once()
    {
        const auto& boxes = platform::shown_message_boxes();
        // ASSERT leaves only this helper, not the calling test, but it keeps back() from being
        // reached when no box was shown.
        ASSERT_EQ(boxes.size(), m_boxes + 1);
        EXPECT_EQ(boxes.back().text, "Field options are lost");
        EXPECT_EQ(boxes.back().caption, "Error");
        EXPECT_EQ(boxes.back().style, UINT{MB_OK | MB_TASKMODAL});
    }
    // Names that a test puts in the current directory itself must be listed in m_current_expected
    // first; by default both directories must be empty.
    void expect_nothing_left()
    {
        EXPECT_TRUE(m_temporary.names().empty());
        EXPECT_EQ(m_current.names(), m_current_expected);
    }

    TempDir m_temporary;
    TempDir m_current;
    // Form files are saved here and not in the current directory, whose contents
    // expect_nothing_left checks.
    TempDir m_saved;
    TempDir m_programs; // a program directory without CODEWELL
    std::vector<std::string> m_current_expected;
    std::optional<std::string> m_old_tmpdir;
    std::string m_old_directory;
    size_t m_boxes = 0;
    // Owned by the fixture from SetUp to TearDown.
    HGLOBAL m_record = 0;
};

TEST_F(FieldProgram, WritesTheProceduresOfEveryFieldWithTheirDeclarationsFirst)
{
    std::string expected = add_every_case();
    {
        LockedBlock<FormRecord> form(m_record);
        // Index 4 is the fifth object added. No expression names Total, so a mark that survives
        // generation would show up in marked_objects.
        form_objects(form.get())[4].field_options |= FIELD_OPTION_REFERENCED; // Total: cleared again
    }
    std::string source;
    ASSERT_TRUE(generate_form_control_source(m_record, &source));
    EXPECT_EQ(source, expected);
    EXPECT_EQ(marked_objects(), (std::set<std::string>{"Price", "Qty", "Name", "Code"}));
}

// One call a referenced field, whatever the case of its name, and none for
// the field itself; a name that another one begins with is a field of its
// own, and the letters of a number are no field.
TEST_F(FieldProgram, AnExpressionCallsEachReferencedFieldOnce)
{
    add_data_field("Price", FieldValueType::Real, 0, "");
    // The second spelling, price, keeps its case in the read but leads to the same E_Price, which
    // is called once. Pri is no object of the form and still gets a stub and a call; Total reads
    // itself without one.
    add_data_field("Total", FieldValueType::Real, EVALUATION, "Price*price+Pri+Total+1.5E3");
    std::string source;
    ASSERT_TRUE(generate_form_control_source(m_record, &source));
    EXPECT_EQ(source, stub("E_Price") + stub("E_Pri") + declared("E_Total") +
                          expected_evaluation("E_Total", "Total", true, reference_calls({"E_Price", "E_Pri"}),
                                              field_read(true, "Price") + "*" + field_read(true, "price") + "+" +
                                                  field_read(true, "Pri") + "+" + field_read(true, "Total") +
                                                  "+1.5E3"));
}

// A range without both sides or without its ";", a type suffix inside an
// identifier, or a long name that names no field: the whole generation
// stops with "Field options are lost" and the form keeps no module.
TEST_F(FieldProgram, AFieldThatCannotBeWrittenLosesTheFieldOptions)
{
    struct Case {
        WORD kind;
        const char* text;
    };
    // The first three are ranges, the last two expressions. In " ; " the separator is there but
    // both sides are blank.
    for (Case c : {Case{CONTROL, "5"}, Case{CONTROL, " ; "}, Case{CONTROL, "1;Max%x"}, Case{EVALUATION, "A$b+1"},
                   Case{EVALUATION, "ANameOfSixteenCh+1"}}) {
        SCOPED_TRACE(c.text);
        // A fresh record for each case, so that neither a field nor a module from the case before
        // can affect the result.
        free_form_record(m_record);
        m_record = new_form_record();
        add_input_box("Qty", INPUT_NUMERIC, c.kind, c.text);
        // This field is valid by itself; it shows that one bad field is enough to stop the
        // generation for the others too.
        add_input_box("Other", INPUT_NUMERIC, EVALUATION, "Qty");
        std::string source;
        EXPECT_FALSE(generate_form_control_source(m_record, &source));
        // Counted again after the direct call, so that only a box from build_form_control_program
        // is measured.
        m_boxes = platform::shown_message_boxes().size();
        // The answer must be queued before the call that shows the box.
        platform::queue_message_box_answer(IDOK);
        build_form_control_program(m_record);
        expect_options_lost_once();
        EXPECT_EQ(module(), HGLOBAL(0));
    }
    expect_nothing_left();
}

TEST_F(FieldProgram, AFormWithoutFieldProceduresStartsNoCompiler)
{
    // Two fields that look as if they had procedures: Qty has a range text but kind 0, and Name is
    // a Data Field with a control kind, which writes nothing.
    add_input_box("Qty", INPUT_NUMERIC, 0, "1;100");
    add_data_field("Name", FieldValueType::Text, CONTROL, "1;2");
    // Starts with text so that the check below proves that generation empties the string even when
    // it has nothing to write.
    std::string source = "not cleared";
    ASSERT_TRUE(generate_form_control_source(m_record, &source));
    EXPECT_EQ(source, "");
    std::string name = dos_path_of(m_saved.file("PLAIN.ZNL"));
    char buffer[DOS_MAX_PATH] = {};
    // save_form_file takes a writable buffer. string::copy adds no terminating zero, so the last
    // byte of the zeroed array is left out of the copy.
    name.copy(buffer, sizeof buffer - 1);
    ASSERT_EQ(save_form_file(m_record, buffer), 1);
    EXPECT_EQ(module(), HGLOBAL(0));
    EXPECT_EQ(platform::shown_message_boxes().size(), m_boxes);
    expect_nothing_left();
}

// The save compiles the procedures with the real CODEWELL; the module
// travels in the file, and a form loaded and saved again gives the same
// bytes. A stale module in the current directory is never taken.
TEST_F(FieldProgram, ASaveCompilesTheProceduresIntoTheFormFile)
{
    add_every_case();
    // A leftover module under the name that a compile could pick up; its text must not appear in
    // the saved module.
    std::ofstream(m_current.file("~CTRL.ZNX")) << "STALE";
    m_current_expected = {"~CTRL.ZNX"};
    std::string name = dos_path_of(m_saved.file("FIELDS.ZNL"));
    char buffer[DOS_MAX_PATH] = {};
    name.copy(buffer, sizeof buffer - 1);
    ASSERT_EQ(save_form_file(m_record, buffer), 1);
    EXPECT_EQ(platform::shown_message_boxes().size(), m_boxes);
    std::string compiled = module_bytes(m_record);
    // More than the closing zero alone, so the module has content.
    ASSERT_GT(compiled.size(), 1u);
    EXPECT_EQ(compiled.back(), '\0');
    EXPECT_EQ(compiled.find("STALE"), std::string::npos);
    std::string first = file_bytes(m_saved.file("FIELDS.ZNL"));

    HGLOBAL loaded = load_form_file(name.c_str());
    ASSERT_NE(loaded, HGLOBAL(0));
    // The module survives the round trip through the file, before the second save has a chance to
    // build it again.
    EXPECT_EQ(module_bytes(loaded), compiled);
    std::string again = dos_path_of(m_saved.file("AGAIN.ZNL"));
    char again_buffer[DOS_MAX_PATH] = {};
    again.copy(again_buffer, sizeof again_buffer - 1);
    ASSERT_EQ(save_form_file(loaded, again_buffer), 1);
    free_form_record(loaded);
    EXPECT_EQ(file_bytes(m_saved.file("AGAIN.ZNL")), first);
    expect_nothing_left();
}

// A source that CODEWELL rejects, or a program directory without CODEWELL,
// gives no module; the save goes on and tells that the options are lost.
TEST_F(FieldProgram, ACompileThatGivesNoModuleLeavesTheFormWithout)
{
    std::ofstream(m_current.file("~CTRL.ZNX")) << "STALE";
    m_current_expected = {"~CTRL.ZNX"};
    // The expression names no field, so the generator accepts it and the failure comes from the
    // compiler.
    add_data_field("Total", FieldValueType::Real, EVALUATION, "1 +* (");
    std::string name = dos_path_of(m_saved.file("BROKEN.ZNL"));
    char buffer[DOS_MAX_PATH] = {};
    name.copy(buffer, sizeof buffer - 1);
    platform::queue_message_box_answer(IDOK);
    // The save itself still reports success; only the module is missing.
    ASSERT_EQ(save_form_file(m_record, buffer), 1);
    expect_options_lost_once();
    EXPECT_EQ(module(), HGLOBAL(0));

    // Calls the compile step directly with a valid source, so that the program directory is the
    // only difference between the two calls below.
    std::string good = expected_evaluation("E_Total", "Total", true, "", "1+2");
    EXPECT_EQ(compile_field_procedures(declared("E_Total") + good, dos_path_of(m_programs.path()).c_str()),
              HGLOBAL(0));
    HGLOBAL compiled = compile_field_procedures(declared("E_Total") + good, program_directory().c_str());
    EXPECT_NE(compiled, HGLOBAL(0)) << "the same source compiles with CODEWELL at hand";
    // The returned block belongs to the caller.
    GlobalFree(compiled);
    expect_nothing_left();
}

// The temporary directory's path may hold accented letters (a user's home
// named José): the compile works there and leaves nothing behind.
TEST_F(FieldProgram, ACompileInATemporaryDirectoryWithAccentedLettersGivesItsModule)
{
    // The two bytes are the UTF-8 form of the accented letter.
    std::string accented = m_temporary.file("Jos\xC3\xA9");
    ASSERT_EQ(mkdir(accented.c_str(), 0700), 0);
    setenv("TMPDIR", accented.c_str(), 1);
    std::string good = expected_evaluation("E_Total", "Total", true, "", "1+2");
    HGLOBAL compiled = compile_field_procedures(declared("E_Total") + good, program_directory().c_str());
    EXPECT_NE(compiled, HGLOBAL(0));
    GlobalFree(compiled);
    // TMPDIR must point away from the directory before it is removed.
    setenv("TMPDIR", m_temporary.path().c_str(), 1);
    // rmdir succeeds only on an empty directory, so a 0 proves that the compile removed its own
    // files.
    EXPECT_EQ(rmdir(accented.c_str()), 0) << "the work directory and its files are gone";
    expect_nothing_left();
}

// The temporary directory is shared: another user may have made, under
// every name a clock-and-process number gives in the seconds around the
// compile, a directory with a file of theirs. The compile works in a
// directory of its own all the same and leaves theirs as they are.
TEST_F(FieldProgram, ACompileTakesNoDirectoryAnotherUserMadeFirst)
{
    std::vector<std::string> theirs;
    unsigned now = static_cast<unsigned>(std::time(nullptr));
    // Covers 33 seconds, from two before now to thirty after, so that a compile that starts a
    // little later still meets taken names.
    for (unsigned second = now - 2; second <= now + 30; ++second) {
        // The low 16 bits of second XOR process number: 0x12345678 with process 0x1234 gives
        // 0x444C and the name ~FPC444C.
        std::string name = format("~FPC%04X", (second ^ static_cast<unsigned>(getpid())) & 0xFFFF);
        // A name that cannot be made is skipped and not recorded, so the list holds just the
        // directories made here.
        if (mkdir(m_temporary.file(name).c_str(), 0777) != 0)
            continue;
        std::ofstream(m_temporary.file(name + "/~CTRL.ZNS")) << "theirs";
        theirs.push_back(name);
    }
    std::string good = expected_evaluation("E_Total", "Total", true, "", "1+2");
    HGLOBAL compiled = compile_field_procedures(declared("E_Total") + good, program_directory().c_str());
    EXPECT_NE(compiled, HGLOBAL(0));
    GlobalFree(compiled);
    // XOR does not keep the order of the seconds, and the vectors are compared element by element,
    // so the names are sorted first.
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(m_temporary.names(), theirs) << "the compile's own directory is gone, theirs stay";
    for (const std::string& name : theirs) {
        EXPECT_EQ(file_bytes(m_temporary.file(name + "/~CTRL.ZNS")), "theirs") << name;
        // The file goes first, because rmdir refuses a directory that still has entries.
        std::remove(m_temporary.file(name + "/~CTRL.ZNS").c_str());
        rmdir(m_temporary.file(name).c_str());
    }
}

} // namespace
