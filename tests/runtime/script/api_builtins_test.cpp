// The built-ins that share their implementation with the C API of native
// handlers, called by a compiled script on a real MDI frame form: each gives
// what its C API twin gives; the script-memory ones write only into a block
// that holds all they write.
#include "native_api.h"
#include "script/script_memory.h"

#include "controls/controls.h"
#include "run_fixture.h"
#include "runtime/shell/form_window_fixture.h"
#include "forms/forms.h"
#include "shell/shell.h"
#include "support/icon_files.h"
#include "win/controls.h"
#include "win/shell.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using namespace script_test;

namespace {

class ApiBuiltins : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        std::string frame = write_form("FRAME.ZNL", {0, 0, 600, 450}, [](HGLOBAL* record) {
            // The add returns the object's index, which init_object_properties needs to find the
            // object in the record. The handle is passed again by value afterwards, as the add may
            // have changed it.
            int level = add_object(record, ObjectKind::ScrollBar, "Level");
            init_object_properties(*record, kind_code(ObjectKind::ScrollBar), static_cast<int16_t>(level));
            int notes = add_object(record, ObjectKind::EditBox, "Notes");
            init_object_properties(*record, kind_code(ObjectKind::EditBox), static_cast<int16_t>(notes));
            add_object(record, ObjectKind::MenuItem, "Quit");
            // The temporary lock lasts to the end of this statement, so the record is unlocked
            // again before the lambda returns it to write_form.
            LockedBlock<FormRecord>(*record)->form_options = FORM_OPTION_MDI_FRAME;
        });
        std::string child = write_form("CHILD.ZNL", {0, 0, 200, 150}, [](HGLOBAL* record) {
            LockedBlock<FormRecord>(*record)->form_options = FORM_OPTION_MDI_CHILD;
        });
        form = create_form_window(main_window, frame.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
        // The frame has to exist first, since it is passed as the parent of the MDI child. The
        // child's handle is kept for the MdiGetActive check.
        m_child = create_form_window(form, child.c_str(), FORM_OPEN_POPUP);
        ASSERT_NE(m_child, 0);
        // This build gives Scroll Bar objects no control of their own.
        int index = find_object_by_name(form, "Level", nullptr, nullptr);
        // This is a copy of the object. The control handle put into it below reaches the form only
        // through set_object, and without that call the scroll range functions would find no
        // control.
        FormObject level = object_at(form_window_record(form), index);
        if (!IsWindow(level.control)) {
            level.control =
                CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 20, form, level.id, 0, nullptr);
            set_object(form_window_record(form), index, level);
        }
        // Stands in for the command line of a program start; COMMAND$ is expected to give this
        // text back.
        std::strcpy(startup_command_line, "ORDERS.ZNR");
    }

    // Runs the statements as the main program with the frame form as its window. The tests then
    // read the variables by capital names, with the $ kept for strings.
    Outcome run(const std::string& statements) { return run_main(m_dir, statements, form); }

    HWND form = 0;
    HWND m_child = 0;
};

} // namespace

TEST_F(ApiBuiltins, AScriptGetsWhatTheCApiGives)
{
    // One image only, so that index 0 can succeed and index 1 must fail. The file is written
    // through its host path, while the script gets the DOS form of the same path.
    ASSERT_TRUE(testing_support::write_icon_file(m_dir.file("FORM.ICO"), {{32, 16}}));
    std::string icon_file = m_dir.dos_file("FORM.ICO");
    std::string saved = m_dir.dos_file("SAVED.ZNL");
    // The order of the statements counts: property 20 is set before it is read, the range before
    // it is fetched, and the icon extracted into i is the one handed to SetFormIcon.
    Outcome out = run(" w = WinGetHandle(\"\")\n"
                      " k = GetProperty(\"Level\", 3)\n"
                      " s = SetProperty(\"Level\", 20, 7)\n"
                      " b = GetProperty(\"Level\", 20)\n"
                      " n$ = GetTextProperty$(\"Level\", 1)\n"
                      " u = SetTextProperty(\"\", 129, \"Orders\")\n"
                      " t$ = GetTextProperty$(\"\", 129)\n"
                      " r = SetScrollRange(\"Level\", 5, 50)\n"
                      " g = GetScrollRange(\"Level\")\n"
                      " a = MdiGetActive()\n"
                      " c$ = COMMAND$()\n"
                      " f = RefuseClose()\n"
                      " v = SaveForm(w, \"" + saved + "\")\n"
                      " i = ExtractIcon(\"" + icon_file + "\", 0)\n"
                      " e = ExtractIcon(\"" + icon_file + "\", 1)\n"
                      " o = SetFormIcon(i)\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    // The cast to WORD widens the handle without a sign, which is how the script's long is
    // expected to hold it.
    EXPECT_EQ(out.long_of("W"), static_cast<WORD>(form));
    EXPECT_EQ(out.long_of("K"), 557);
    // The literal and the C API are both compared, so a mistake in the shared implementation
    // cannot hide behind two equal wrong answers.
    EXPECT_EQ(out.long_of("K"), api_get_property(form, "Level", 3));
    EXPECT_EQ(out.long_of("S"), 1);
    EXPECT_EQ(out.long_of("B"), 7);
    EXPECT_EQ(api_get_property(form, "Level", 20), 7);
    EXPECT_EQ(out.string_of("N$"), "Level");
    EXPECT_EQ(out.long_of("U"), 1);
    EXPECT_EQ(out.string_of("T$"), "Orders");
    char title[64] = "";
    GetWindowText(form, title, sizeof title);
    EXPECT_STREQ(title, "Orders");
    EXPECT_EQ(out.long_of("R"), 1);
    // One long carries both ends of the range, the minimum in the low word and the maximum in the
    // high word: 50 * 65536 + 5 = 3276805.
    EXPECT_EQ(out.long_of("G"), MAKELONG(5, 50));
    EXPECT_EQ(out.long_of("G"), api_get_scroll_range(form, "Level"));
    EXPECT_EQ(out.long_of("A"), static_cast<WORD>(m_child));
    EXPECT_EQ(out.long_of("A"), static_cast<WORD>(api_mdi_get_active(form)));
    EXPECT_EQ(out.string_of("C$"), "ORDERS.ZNR");
    EXPECT_EQ(out.long_of("F"), 1);
    EXPECT_EQ(get_close_refused(form), 1);
    EXPECT_EQ(out.long_of("V"), 1);
    // The file is read back as a record of its own, which the test owns and has to free.
    HGLOBAL reread = load_form_file(saved.c_str());
    ASSERT_NE(reread, 0) << "the saved form reads back";
    // The count is copied out in one statement, so the temporary lock is gone before the record is
    // freed.
    WORD objects = LockedBlock<FormRecord>(reread)->object_count;
    EXPECT_EQ(objects, 3);
    free_form_record(reread);
    // ExtractIcon gives 1 for a file that is not of a kind that holds icons, so only a value above
    // 1 is an icon handle.
    EXPECT_GT(out.long_of("I"), 1);
    EXPECT_EQ(out.long_of("E"), 0) << "the file has one icon";
    EXPECT_EQ(out.long_of("O"), 1);
    EXPECT_EQ(api_get_property(form, "", 128), out.long_of("I"));
}

TEST_F(ApiBuiltins, ObjectsGoToTheClipboardAndBackButMenuItemsDoNot)
{
    ASSERT_EQ(api_set_whole_value(form, "Notes", "copied"), 1);
    // The text is replaced between copy and paste, so a paste that did nothing would leave
    // "replaced". The two refused calls come in between, so a refused copy that emptied or
    // overwrote the clipboard would show up in v$.
    Outcome out = run(" c = CopyToClipboard(\"Notes\")\n"
                      " s = SetText(\"Notes\", \"replaced\")\n"
                      " m = CopyToClipboard(\"Quit\")\n"
                      " q = PasteFromClipboard(\"Quit\")\n"
                      " p = PasteFromClipboard(\"Notes\")\n"
                      " v$ = GetCurText$(\"Notes\")\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("C"), 1);
    EXPECT_EQ(out.long_of("M"), 0) << "a Menu Item is not copied";
    EXPECT_EQ(out.long_of("Q"), 0) << "nor pasted into";
    EXPECT_EQ(out.long_of("P"), 1);
    EXPECT_EQ(out.string_of("V$"), "copied") << "the copy made before the Menu Item was refused";
}

TEST_F(ApiBuiltins, ScriptMemoryIsWrittenOnlyWhenAllThatIsWrittenFits)
{
    // The value takes 18 bytes with its terminating zero: the small block is too short for it and
    // the large one has 46 bytes to spare, which are checked for stray writes.
    FarPtr small = allocate_script_memory(8);
    FarPtr large = allocate_script_memory(64);
    ASSERT_NE(small, 0);
    ASSERT_NE(large, 0);
    ASSERT_EQ(api_set_whole_value(form, "Notes", "longer than eight"), 1);
    // The addresses go into the script as decimal numbers. In the third read the start lies inside
    // the large block but the end does not, as 50 + 18 = 68 is more than 64, so checking the start
    // alone would let it through.
    std::string statements = " w = WinGetHandle(\"\")\n"
                             " n = GetValueLength(w, \"Notes\")\n"
                             " x = GetValueToBuffer(w, \"Notes\", " + std::to_string(small) + ")\n"
                             " y = GetValueToBuffer(w, \"Notes\", " + std::to_string(large) + ")\n"
                             " z = GetValueToBuffer(w, \"Notes\", " + std::to_string(large + 50) + ")\n"
                             " p = GetPaintStruct(" + std::to_string(small) + ")\n"
                             " q = SetValueFromBuffer(w, \"Notes\", " + std::to_string(large) + ", 100)\n";
    Outcome out = run(statements);
    ASSERT_EQ(out.result, 1) << out.fault;
    // "longer than eight" has 17 characters, and the length counts the terminating zero as well.
    EXPECT_EQ(out.long_of("N"), 18);
    EXPECT_EQ(out.long_of("X"), 0) << "eight bytes hold no text of 18";
    EXPECT_EQ(out.long_of("Y"), 18);
    EXPECT_EQ(out.long_of("Z"), 0) << "the block ends 14 bytes after the address";
    EXPECT_EQ(out.long_of("P"), 0) << "the paint block takes 32 bytes";
    EXPECT_EQ(out.long_of("Q"), 0) << "100 bytes run past the block";
    // Both the refused text and the refused paint block were aimed here; a part written before the
    // refusal would leave a byte that is not zero.
    for (int32_t offset = 0; offset < 8; ++offset)
        EXPECT_EQ(script_memory_byte(small, offset), 0) << offset;
    EXPECT_EQ(std::string(static_cast<const char*>(far_to_native(large, 18))), "longer than eight");
    // Covers the bytes behind the one successful write, including offsets 50 to 63, where the
    // refused third read would have landed.
    for (int32_t offset = 18; offset < 64; ++offset)
        EXPECT_EQ(script_memory_byte(large, offset), 0) << offset;
    // Had the 100 bytes been taken, the length would probably differ from the 18 measured before,
    // so the refusal came before the control was touched.
    EXPECT_EQ(api_get_value_length(form, "Notes"), 18) << "the value was not replaced";
    free_script_memory(small);
    free_script_memory(large);
}

TEST_F(ApiBuiltins, AValueOfMoreThan32767BytesIsMeasuredWholeAndWrittenOnlyWhereItFits)
{
    std::string big_form = write_form("BIG.ZNL", {0, 0, 200, 150},
                                      [](HGLOBAL* record) { add_object(record, ObjectKind::PictureTextBox, "Big"); });
    // A form of its own for the large value, opened with the frame as parent.
    HWND big = create_form_window(form, big_form.c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(big, 0);
    // 40,000 is more than a signed 16-bit length can hold, where it would turn into 40000 - 65536
    // = -25536. A length kept in such a type would let the text pass as fitting into the small
    // block.
    const std::string value(40000, 'z');
    ASSERT_EQ(api_set_value_from_buffer(big, "Big", value.c_str(), static_cast<int32_t>(value.size())), 1);
    FarPtr small = allocate_script_memory(16);
    // Exactly the text and its terminating zero, so a check that asks for one byte too many would
    // refuse this block.
    FarPtr whole = allocate_script_memory(40001);
    ASSERT_NE(small, 0);
    ASSERT_NE(whole, 0);
    // Calls run_main directly, because run() would pass the frame form as the window instead of
    // big.
    Outcome out = run_main(m_dir,
                           " w = WinGetHandle(\"\")\n"
                           " n = GetValueLength(w, \"Big\")\n"
                           " x = GetValueToBuffer(w, \"Big\", " + std::to_string(small) + ")\n"
                           " y = GetValueToBuffer(w, \"Big\", " + std::to_string(whole) + ")\n",
                           big);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("N"), 40001);
    EXPECT_EQ(out.long_of("X"), 0) << "16 bytes hold no text of 40,000";
    for (int32_t offset = 0; offset < 16; ++offset)
        EXPECT_EQ(script_memory_byte(small, offset), 0) << offset;
    EXPECT_EQ(out.long_of("Y"), 40001);
    // The string is built up to the first zero byte, so equality also proves that the terminator
    // stands right behind the 40,000 characters.
    EXPECT_EQ(std::string(static_cast<const char*>(far_to_native(whole, 40001))), value);
    free_script_memory(small);
    free_script_memory(whole);
}
