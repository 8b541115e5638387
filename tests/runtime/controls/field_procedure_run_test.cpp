// The field procedures of a form saved with its compiled module, run on a
// live form window: the range check when a box is left by Enter, the
// Evaluation procedures, the cut of procedures that call each other, and
// switching field control.
#include "form_controls_fixture.h"

#include "controls/data_field.h"
#include "controls/input_box.h"
#include "kernel/memory_blocks.h"
#include "user/message_box_answers.h"

#include <cstring>

namespace {

// These values go into a box's procedure_kind. CONTROL also serves as a Data Field's procedure
// word, where FIELD_INPUT_CONTROL_OFF can be joined to it and taken away again while CONTROL stays
// set.
constexpr WORD CONTROL = 1;
constexpr WORD EVALUATION = 2;
constexpr UINT RANGE_BOX_STYLE = MB_OK | MB_ICONSTOP | MB_TASKMODAL;

// Taken before and after a run and compared, so a global block that the run leaves behind shows as
// a higher count.
uint32_t live_global_blocks() { return platform::global_blocks().live_count(); }

// A stand-in debugger window that counts what the debugger link sends it.
int debugger_messages = 0;
LRESULT CALLBACK count_debugger_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Only WM_COMMAND is counted; the messages that creating and destroying the window send pass
    // by uncounted.
    if (message == WM_COMMAND)
        ++debugger_messages;
    return DefWindowProc(window, message, wparam, lparam);
}

HWND open_stand_in_debugger()
{
    WNDCLASS window_class{};
    window_class.lpfnWndProc = count_debugger_messages;
    window_class.lpszClassName = "FieldTestDebugger";
    RegisterClass(&window_class);
    // The popup has no WS_VISIBLE and so stays hidden. The caller stores it in debugger_window,
    // and TearDown destroys it from there.
    return CreateWindow("FieldTestDebugger", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

// A test first adds its objects to m_record with box() and data_field(), then calls opened(); from
// then on it works on the live window. The record must be complete before opened(), because the
// save it makes there compiles the procedures.
class FieldProcedures : public FormControls {
protected:
    void SetUp() override
    {
        FormControls::SetUp();
        add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
        platform::clear_message_box_answers();
        // The list of shown boxes outlives a single test, so the mark starts at its present end
        // and boxes of earlier tests are not reported as new.
        m_boxes = platform::shown_message_boxes().size();
    }
    void TearDown() override
    {
        // debug_mode, debugger_window and module_name_block are globals. They are put back here
        // and not in the test, because a failed ASSERT leaves the test early but still reaches
        // TearDown.
        debug_mode = 0;
        if (debugger_window)
            DestroyWindow(debugger_window);
        debugger_window = 0;
        if (module_name_block)
            GlobalFree(module_name_block);
        module_name_block = 0;
        FormControls::TearDown();
    }

    // An Input Box in the next row, with a procedure when `kind` is set.
    int box(const char* name, DWORD type, WORD kind = 0, const char* text = "")
    {
        // Each row is 30 high and its box 24, so boxes never overlap: the first spans 10 to 34,
        // the second 40 to 64.
        int top = 10 + 30 * m_rows++;
        int index = add(ObjectKind::InputBox, name, rect_of(10, top, 200, top + 24));
        set_events(index, 0x0003);
        LockedBlock<InputBoxStyle> style(object_at(m_record, index).style);
        // The flag and procedure_kind go together: with kind 0 the box carries neither, and its
        // text stays empty by default.
        style->input_type = type | (kind ? DWORD{INPUT_FIELD_PROCEDURE} : 0);
        style->max_length = 20;
        style->procedure_kind = kind;
        // A text longer than the style's buffer is cut to fit and still ends in a zero.
        std::snprintf(style->procedure_text, sizeof style->procedure_text, "%s", text);
        return index;
    }
    int data_field(const char* name, WORD word)
    {
        // Data Fields stand in a column of their own from 220 on, right of the boxes, which end at
        // 200, and count their rows separately.
        int index = add(ObjectKind::DataField, name, rect_of(220, 10 + 30 * m_fields, 400, 34 + 30 * m_fields));
        ++m_fields;
        FieldValue field{};
        field.value_type = static_cast<WORD>(FieldValueType::Text);
        field.procedure_word = word;
        FormObject object = object_at(m_record, index);
        // The style block that the object already has is freed before its handle is overwritten,
        // or nothing would refer to it any more.
        if (object.style)
            GlobalFree(object.style);
        object.style = block_of(&field, sizeof field);
        // `object` is a local copy, so the new style handle reaches the record only through this
        // call.
        set_object(m_record, index, object);
        return index;
    }
    WORD procedure_word(HWND form, int index)
    {
        // Reads the record attached to the window, not m_record, so a test sees what switching
        // field control did to the open form.
        return LockedBlock<FieldValue>(object_at(GetWindowWord(form, FORM_WORD_RECORD), index).style)->procedure_word;
    }
    HWND opened()
    {
        HWND form = open_form();
        EXPECT_NE(form, 0);
        // A form that failed to open gives 0 here instead of locking a missing record. The checks
        // do not stop the test, so callers still assert the handle.
        HGLOBAL compiled = form ? LockedBlock<FormRecord>(form_window_record(form))->procedures_handle : 0;
        EXPECT_NE(compiled, HGLOBAL(0)) << "the save compiled the field procedures";
        return form;
    }
    // Gives the box a value and leaves it with Enter: whether the form heard
    // of the Enter.
    bool leave_with_enter(HWND form, const char* name, const char* value)
    {
        HWND control = control_named(form, name);
        SetWindowText(control, value);
        SetFocus(control);
        pump();
        // The events caused by setting the text and the focus are read and dropped, so that what
        // is read after the key comes from Enter alone.
        events_of(form);
        key(VK_RETURN);
        // The focus is expected to stay in the box whether or not the value is in range; only the
        // form's events tell the two cases apart.
        EXPECT_EQ(GetFocus(), control) << name;
        return !events_of(form).empty();
    }
    // Returns the boxes shown since the last call and moves the mark to the end, so each is
    // reported once. With the mark at 3 and 5 boxes shown, the last two come back.
    std::vector<platform::ShownMessageBox> new_boxes()
    {
        const auto& all = platform::shown_message_boxes();
        std::vector<platform::ShownMessageBox> shown(all.begin() + static_cast<long>(m_boxes), all.end());
        m_boxes = all.size();
        return shown;
    }

    int m_rows = 0;
    int m_fields = 0;
    size_t m_boxes = 0;
};

// Covers ranges with both limits, a lower one only and an upper one only. The message has a line
// for each limit that is given: numbers with two decimals, texts in quotes.
TEST_F(FieldProcedures, LeavingABoxOutsideItsRangeShowsTheRangeAndKeepsTheFocus)
{
    box("Qty", INPUT_NUMERIC, CONTROL, "1;100");
    box("Code", INPUT_ALPHANUMERIC, CONTROL, "\"B\";\"M\"");
    box("Low", INPUT_NUMERIC, CONTROL, "5;");
    box("High", INPUT_NUMERIC, CONTROL, ";10");
    HWND form = opened();
    ASSERT_NE(form, 0);

    struct Case {
        const char* field;
        const char* value;
        const char* message; // nullptr: in range
    };
    const Case cases[] = {
        {"Qty", "0", "Min = 1.00\r\nMax = 100.00"},
        {"Qty", "50", nullptr},
        {"Qty", "101", "Min = 1.00\r\nMax = 100.00"},
        {"Code", "Z", "Min = \"B\"\r\nMax = \"M\""},
        {"Code", "C", nullptr},
        {"Low", "1", "Min = 5.00"},
        {"Low", "7", nullptr},
        {"High", "11", "Max = 10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        size_t beeps = platform::message_beeps().size();
        // An answer is queued only where a box is expected; one queued for a value in range would
        // be left over for a later case.
        if (c.message)
            platform::queue_message_box_answer(IDOK);
        bool heard = leave_with_enter(form, c.field, c.value);
        auto shown = new_boxes();
        EXPECT_EQ(heard, c.message == nullptr) << "only a value in range leaves the box";
        if (!c.message) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].caption, "Out of Range!");
        EXPECT_EQ(shown[0].style, RANGE_BOX_STYLE);
        ASSERT_GT(platform::message_beeps().size(), beeps);
        // The count taken before Enter is the index of the first new beep.
        EXPECT_EQ(platform::message_beeps()[beeps], 0u) << "the beep comes before the box";
    }
    DestroyWindow(form);
}

// A text range cuts each side to 100 characters in the message.
TEST_F(FieldProcedures, ALongTextRangeShowsItsFirstHundredCharacters)
{
    std::string low(110, 'B'), high(110, 'M');
    // The range text is 112 + 1 + 12 = 125 characters with its quotes and semicolon, and box()
    // must be able to store it whole. Only the lower limit exceeds 100, so the message shows one
    // side cut and the other complete.
    box("Code", INPUT_ALPHANUMERIC, CONTROL, ("\"" + low + "\";\"" + high.substr(0, 10) + "\"").c_str());
    HWND form = opened();
    ASSERT_NE(form, 0);
    platform::queue_message_box_answer(IDOK);
    EXPECT_FALSE(leave_with_enter(form, "Code", "A"));
    auto shown = new_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Min = \"" + low.substr(0, 100) + "\"\r\nMax = \"" + high.substr(0, 10) + "\"");
    DestroyWindow(form);
}

// Each switching call returns the state before it, so a second switch-off returns 0. Names are
// matched without regard to case, as "qty" finds Qty.
TEST_F(FieldProcedures, SwitchingFieldControlOffSkipsTheCheckAndLeavesDataFieldsAlone)
{
    box("Qty", INPUT_NUMERIC, CONTROL, "1;100");
    box("Low", INPUT_NUMERIC, CONTROL, "5;");
    int on = data_field("Kept", CONTROL);
    int off = data_field("Off", CONTROL | FIELD_INPUT_CONTROL_OFF);
    box("Plain", INPUT_NUMERIC);
    HWND form = opened();
    ASSERT_NE(form, 0);

    EXPECT_EQ(disable_field_control(form, "qty"), 1) << "the box's control was on";
    EXPECT_EQ(disable_field_control(form, "qty"), 0);
    // 0 lies below the minimum of 1, yet Enter reaches the form because the check is off.
    EXPECT_TRUE(leave_with_enter(form, "Qty", "0"));
    EXPECT_TRUE(new_boxes().empty());
    EXPECT_EQ(procedure_word(form, on), CONTROL);
    EXPECT_EQ(procedure_word(form, off), CONTROL | FIELD_INPUT_CONTROL_OFF);
    EXPECT_EQ(disable_field_control(form, "Nothing"), 0);
    EXPECT_EQ(disable_field_control(form, "MAIN"), 0) << "not a field";

    // A Data Field named by its id switches through its procedure word.
    char id_text[8];
    std::snprintf(id_text, sizeof id_text, "%u", unsigned{object_at(GetWindowWord(form, FORM_WORD_RECORD), on).id});
    EXPECT_EQ(disable_field_control(form, id_text), 1);
    EXPECT_EQ(procedure_word(form, on), CONTROL | FIELD_INPUT_CONTROL_OFF);
    EXPECT_EQ(enable_field_control(form, "Off"), 1);
    EXPECT_EQ(procedure_word(form, off), CONTROL);

    // Checked over every field: Qty fails first, and the walk ends there, so
    // Low is never checked and never switched.
    disable_field_control(form, "Low");
    SetWindowText(control_named(form, "Qty"), "0");
    // 1 is below Low's minimum of 5, so a walk that went on past Qty would show a second box.
    SetWindowText(control_named(form, "Low"), "1");
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(enable_field_control_checked(form, ""), 0);
    auto shown = new_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Min = 1.00\r\nMax = 100.00");
    // The failed check still leaves Qty's control switched on, and the focus moves to Qty so that
    // its value can be corrected.
    EXPECT_TRUE(is_input_control_on(control_named(form, "Qty")));
    EXPECT_FALSE(is_input_control_on(control_named(form, "Low")));
    EXPECT_EQ(GetFocus(), control_named(form, "Qty"));

    // With the values in range every box passes; one box named with the
    // check answers its check.
    SetWindowText(control_named(form, "Qty"), "5");
    SetWindowText(control_named(form, "Low"), "6");
    EXPECT_EQ(enable_field_control_checked(form, ""), 1);
    EXPECT_TRUE(is_input_control_on(control_named(form, "Low")));
    EXPECT_EQ(enable_field_control_checked(form, "Plain"), 1) << "no procedure: the previous state";
    EXPECT_TRUE(new_boxes().empty());
    // An empty name stands for the whole form, Data Fields included: the next line finds "Off"
    // switched off again.
    EXPECT_EQ(disable_field_control(form, ""), 1);
    EXPECT_EQ(procedure_word(form, off), CONTROL | FIELD_INPUT_CONTROL_OFF);
    DestroyWindow(form);
}

// Evaluations fill fields from others in object order. EvaluateFields runs
// from inside a field's own Evaluation, whose second run the guard refuses.
TEST_F(FieldProcedures, EvaluationsFillFieldsInObjectOrderUpToTheNamedField)
{
    box("Price", INPUT_NUMERIC);
    box("Double", INPUT_NUMERIC, EVALUATION, "Price*2");
    box("Qty", INPUT_NUMERIC);
    box("Total", INPUT_NUMERIC, EVALUATION, "Price*Qty");
    int trigger = box("Trigger", INPUT_NUMERIC, EVALUATION, "EvaluateFields(\"\")+1");
    HWND form = opened();
    ASSERT_NE(form, 0);
    HWND price = control_named(form, "Price"), qty = control_named(form, "Qty");
    HWND total = control_named(form, "Total"), twice = control_named(form, "Double");
    // The results are emptied along with the new inputs, so a value left from an earlier run
    // cannot pass for a fresh one.
    auto reset = [&](const char* p, const char* q) {
        SetWindowText(price, p);
        SetWindowText(qty, q);
        SetWindowText(total, "");
        SetWindowText(twice, "");
    };
    // Compares as numbers, so the checks do not depend on how many decimals a box shows.
    auto value = [](HWND box) { return std::atof(text_of(box).c_str()); };

    reset("3", "4");
    // Double comes before Total in object order, so the walk fills it with 3*2 = 6 and ends before
    // Total.
    EXPECT_EQ(run_evaluation_procedures(form, "double"), 1);
    EXPECT_EQ(value(twice), 6);
    EXPECT_EQ(text_of(total), "") << "the walk stopped after the named field";

    reset("3", "5");
    EXPECT_EQ(run_evaluation_procedures(form, nullptr), 1);
    EXPECT_EQ(value(total), 15);

    reset("2", "7");
    // The message with -1 runs the Evaluations of the whole form, like the direct call with
    // nullptr: 2*7 = 14 and 2*2 = 4.
    SendMessage(form, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(value(total), 14);
    EXPECT_EQ(value(twice), 4);

    reset("6", "7");
    SetWindowText(control_named(form, "Trigger"), "");
    EXPECT_EQ(run_field_procedure(form, trigger, "E_Trigger"), 1);
    EXPECT_EQ(value(total), 42) << "EvaluateFields ran the form's Evaluations";
    EXPECT_EQ(value(twice), 12);
    // EvaluateFields returns 1 and the expression adds 1, which gives 2.
    EXPECT_EQ(value(control_named(form, "Trigger")), 2) << "the inner walk did not run E_Trigger again";
    EXPECT_TRUE(new_boxes().empty());
    DestroyWindow(form);
}

// E_A calls E_B, whose call of E_A ends the run: nothing loops, nothing is
// shown, and the guard leaves no block behind.
TEST_F(FieldProcedures, ProceduresThatCallEachOtherEndTheRunQuietly)
{
    box("A", INPUT_NUMERIC, EVALUATION, "B+1");
    box("B", INPUT_NUMERIC, EVALUATION, "A+1");
    box("C", INPUT_NUMERIC, EVALUATION, "5");
    HWND form = opened();
    ASSERT_NE(form, 0);
    EXPECT_EQ(run_evaluation_procedures(form, "C"), 1); // loads the module
    // Counted only after the first run, since the loaded module stays in memory and its blocks
    // would otherwise look like a leak.
    uint32_t blocks = live_global_blocks();
    // C already holds 5 from the loading run; emptied, it can get the value back only if the walk
    // passes A and B.
    SetWindowText(control_named(form, "C"), "");
    EXPECT_EQ(run_evaluation_procedures(form, ""), 1);
    EXPECT_EQ(text_of(control_named(form, "A")), "");
    EXPECT_EQ(text_of(control_named(form, "B")), "");
    EXPECT_EQ(std::atof(text_of(control_named(form, "C")).c_str()), 5) << "the walk goes on after a cut run";
    EXPECT_TRUE(new_boxes().empty());
    EXPECT_EQ(field_procedures_running, 0);
    EXPECT_EQ(live_global_blocks(), blocks);
    DestroyWindow(form);
}

// A field procedure runs outside the debugger and gives the debug mode back,
// also when it cannot run.
TEST_F(FieldProcedures, TheDebugModeIsOffWhileAFieldProcedureRuns)
{
    box("Price", INPUT_NUMERIC);
    box("Total", INPUT_NUMERIC, EVALUATION, "Price*3");
    HWND form = opened();
    ASSERT_NE(form, 0);
    SetWindowText(control_named(form, "Price"), "2");
    debugger_window = open_stand_in_debugger();
    module_name_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 128);
    // The counter is global to the tests, so it starts from 0 here, after the window exists and
    // before debug mode goes on.
    debugger_messages = 0;
    debug_mode = 1;
    EXPECT_EQ(run_evaluation_procedures(form, nullptr), 1);
    EXPECT_EQ(std::atof(text_of(control_named(form, "Total")).c_str()), 6);
    EXPECT_EQ(debug_mode, 1);
    EXPECT_EQ(debugger_messages, 0) << "the debugger never heard of the run";
    // No procedure has this name, so the run fails; the debug mode and the running count must be
    // restored on this path too.
    EXPECT_EQ(run_field_procedure(form, 2, "E_NoSuchField"), 0);
    EXPECT_EQ(debug_mode, 1);
    EXPECT_EQ(field_procedures_running, 0);
    DestroyWindow(form);
}

} // namespace
