// Scroll Bar, option-list and Custom Control objects made into controls:
// the scroll range from the data block, the option list taking over its
// item block, and Custom Controls of a class from a control DLL of
// ZENDREL.INI or, without it, bordered "static" windows.
#include "controls_fixture.h"
#include "controls/custom_control.h"
#include "controls/option_list.h"
#include "shell/object_values.h"

#include "win/kernel_text.h"
#include "win/profile.h"

#include <cstring>

namespace {

using ControlKinds = ControlsTest;

// The window's class name in lower case.
std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassName(window, name, sizeof name);
    // Windows ignores case in class names, so lowering it lets tests compare with == however a
    // class was spelled when registered.
    AnsiLower(name);
    return name;
}

TEST_F(ControlKinds, AScrollBarTakesItsRangeFromTheDataBlock)
{
    // The block is two words, minimum then maximum. They are signed: -5 is stored as 65531 and has
    // to come back as -5. Without a block the range is 0 to 255.
    const struct {
        const char* name;
        std::vector<WORD> data;
        int minimum, maximum;
    } cases[] = {
        {"range 10 to 20", {10, 20}, 10, 20},
        {"a negative minimum", {static_cast<WORD>(-5), 5}, -5, 5},
        {"no data block", {}, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int index = add(ObjectKind::ScrollBar, rect_of(10, 10, 200, 30));
        if (!c.data.empty()) {
            FormObject object = object_at(m_record, index);
            // The size is in bytes, two for each WORD: 4 for a range.
            object.data = block_of(c.data.data(), c.data.size() * 2);
            set_object(m_record, index, object);
        }
        HWND bar = make_control(index);
        ASSERT_NE(bar, 0);
        EXPECT_EQ(class_of(bar), "scrollbar");
        int minimum = -1, maximum = -1;
        GetScrollRange(bar, SB_CTL, &minimum, &maximum);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        // The two sides must differ: with a block given, "data is 0" is false and "block given" is
        // true; without one it is the reverse. So the record keeps its block, and none is
        // invented.
        EXPECT_NE(object_at(m_record, index).data == 0, !c.data.empty()) << "the data block stays";
        // WS_VISIBLE is masked out so that the comparison does not depend on whether the bar is
        // shown.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(bar, GWL_STYLE)) & ~WS_VISIBLE, 0x40010000 | WS_CLIPSIBLINGS);
    }
}

TEST_F(ControlKinds, AnOptionListOwnsItsItemBlockAfterCreation)
{
    int with_items = add(ObjectKind::OptionList, rect_of(10, 10, 200, 100));
    FormObject object = object_at(m_record, with_items);
    // Each item ends in a zero and one more zero closes the block: 4 + 6 + 5 bytes of items and
    // the literal's own terminator make 16.
    object.data = block_of("red\0green\0blue\0", 16);
    set_object(m_record, with_items, object);
    int without = add(ObjectKind::OptionList, rect_of(10, 110, 200, 200));

    HWND list = make_control(with_items);
    ASSERT_NE(list, 0);
    EXPECT_EQ(class_of(list), "znloptionlist");
    // The record gives up the handle when the list takes the block over; were both to keep it, the
    // block would have two owners.
    EXPECT_EQ(object_at(m_record, with_items).data, 0);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    char text[16] = {};
    SendMessage(list, LB_GETTEXT, 2, pointer_to_lparam(text));
    EXPECT_STREQ(text, "blue");
    // An object without an item block still becomes a list, just with no items.
    HWND empty = make_control(without);
    ASSERT_NE(empty, 0);
    EXPECT_EQ(SendMessage(empty, LB_GETCOUNT, 0, 0), 0);

    // It reports selections to the form as a list box does.
    form_log().clear();
    // The point lies 3 below the list's top, inside its first row.
    SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 3));
    SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 3));
    pump();
    EXPECT_FALSE(commands_with(LBN_SELCHANGE).empty());
}

TEST_F(ControlKinds, AnOptionListsValueIsItsItemsAndAnAssignedValueReplacesThem)
{
    int index = add(ObjectKind::OptionList, rect_of(10, 10, 200, 100));
    FormObject object = object_at(m_record, index);
    object.data = block_of("red\0green\0", 11);
    set_object(m_record, index, object);
    HWND list = make_control(index);
    ASSERT_NE(list, 0);
    // The returned text belongs to the caller, so it is copied out, unlocked and freed. A null
    // handle becomes "(none)", which cannot be mistaken for an empty value.
    auto value = [&] {
        HGLOBAL text = get_object_value_text(m_record, index, 0);
        std::string result = text ? static_cast<const char*>(GlobalLock(text)) : "(none)";
        if (text) {
            GlobalUnlock(text);
            GlobalFree(text);
        }
        return result;
    };
    EXPECT_EQ(value(), "red\r\ngreen");
    // Both lists have two items, so the count alone would not show the replacement; the text does.
    // A ';' in the assigned text reads back as a tab.
    assign_object_value(m_form, index, new_text_block("small;S\r\nlarge;L"), VALUE_TEXT, FALSE);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(value(), "small\tS\r\nlarge\tL");
}

class CustomControls : public ControlsTest {
protected:
    // The loaded classes outlive a test object, so they are released here; one left over would be
    // found by the next test that expects -1 for its class.
    void TearDown() override
    {
        exit_custom_controls();
        ControlsTest::TearDown();
    }
    // A Custom Control of the class with a data text.
    int add_custom(const char* class_name, DWORD window_style, const char* text)
    {
        int index = add(ObjectKind::CustomControl, rect_of(10, 10, 120, 40), text);
        // The style block is changed in place through its handle, so no set_object is needed
        // afterwards.
        LockedBlock<CustomControlStyle> style(object_at(m_record, index).style);
        std::strcpy(style->class_name, class_name);
        style->control.window_style = window_style;
        return index;
    }
    // Each entry needs a key of its own, as writing an existing key replaces its value. They all
    // name the same DLL, which is enough to fill the list.
    static void register_dlls(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::string key = "meter" + std::to_string(i);
            WritePrivateProfileString("CustomControl", key.c_str(), "zctltest.dll", "ZENDREL.INI");
        }
    }
};

TEST_F(CustomControls, AClassOfALoadedControlDllMakesTheControlAndOneEntryServesItsControls)
{
    // The entry has to be in ZENDREL.INI before init_custom_controls reads the section.
    register_dlls(1);
    EXPECT_EQ(init_custom_controls(), 1);
    constexpr DWORD meter_style = WS_CHILD | WS_TABSTOP | 0x0007;
    // The two controls spell the class differently, and still both must be made from the one
    // registered entry.
    int first = add_custom("ZTestMeter", meter_style, "42 %");
    int second = add_custom("ztestmeter", meter_style, "7 %");

    HWND a = make_control(first);
    HWND b = make_control(second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(class_of(a), "ztestmeter");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(a, GWL_STYLE)) & ~WS_VISIBLE, meter_style);
    EXPECT_EQ(text_of(a), "42 %");
    EXPECT_EQ(text_of(b), "7 %");
    EXPECT_EQ(object_at(m_record, first).data, 0) << "the text lives in the window";

    int index = find_control_class("ZTESTMETER");
    ASSERT_GE(index, 0);
    EXPECT_EQ(find_control_class("ZTestMeter"), index);
    ControlClassEntry entry{};
    ASSERT_EQ(get_control_class_entry(index, &entry), 1);
    DWORD default_style = entry.default_style;
    EXPECT_EQ(default_style, DEFAULT_CUSTOM_STYLE);
    WNDPROC class_proc = entry.class_proc;
    ASSERT_NE(class_proc, nullptr);
    EXPECT_EQ(get_class_window_proc("ZTestMeter"), class_proc);
    // The next index is unused, so the second control added no entry.
    EXPECT_EQ(get_control_class_entry(index + 1, &entry), 0);
    // Both windows share one window procedure, so it has to tell them apart by their handles.
    EXPECT_EQ(GetWindowLong(a, GWL_WNDPROC), GetWindowLong(b, GWL_WNDPROC));

    // Messages pass through the subclass procedure to the class.
    SetWindowText(a, "43 %");
    EXPECT_EQ(text_of(a), "43 %");

    // A new Custom Control of a registered class (its sub-kind) takes the
    // class's style and name.
    int fresh = add_object(&m_record, ObjectKind::CustomControl);
    FormObject object = object_at(m_record, fresh);
    // The sub-kind is the index of the class entry. It must be in the record before
    // init_object_properties, which picks the class by it.
    object.sub_kind = static_cast<WORD>(index);
    set_object(m_record, fresh, object);
    init_object_properties(m_record, kind_code(ObjectKind::CustomControl), static_cast<int16_t>(fresh));
    LockedBlock<CustomControlStyle> style(object_at(m_record, fresh).style);
    ASSERT_TRUE(style);
    DWORD window_style = style->control.window_style;
    EXPECT_EQ(window_style, DEFAULT_CUSTOM_STYLE | WS_CHILD);
    EXPECT_STREQ(style->class_name, "ZTestMeter");
}

TEST_F(CustomControls, TheSampleDllOfTheDefaultSettingsServesTwoSwitchesWithOneEntry)
{
    // No DLL is registered by the test: the entry comes from the default settings.
    ASSERT_EQ(init_custom_controls(), 1) << "a fresh Windows directory names KSWITCH.DLL";
    int first = add_custom("KctlSwitch", WS_CHILD | WS_TABSTOP, "One");
    int second = add_custom("KctlSwitch", WS_CHILD | WS_TABSTOP, "Two");
    HWND a = make_control(first);
    HWND b = make_control(second);
    EXPECT_EQ(class_of(a), "kctlswitch");
    EXPECT_EQ(GetWindowLong(a, GWL_WNDPROC), GetWindowLong(b, GWL_WNDPROC));
    int index = find_control_class("KctlSwitch");
    ASSERT_GE(index, 0);
    ControlClassEntry entry{};
    EXPECT_EQ(get_control_class_entry(index + 1, &entry), 0) << "one entry for both";
    // Only the second switch is set. The first staying at 0 shows that the state belongs to each
    // window, though entry and procedure are shared.
    SendMessage(b, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
}

TEST_F(CustomControls, WithoutTheDllTheControlIsABorderedStatic)
{
    // Neither register_dlls nor init_custom_controls is called, so no class is loaded.
    int index = add_custom("ZTestMeter", WS_CHILD | 0x0007, "42 %");
    HWND control = make_control(index);
    ASSERT_NE(control, 0);
    EXPECT_EQ(class_of(control), "static");
    // The wanted style is replaced as a whole: the low bits 0x0007 were meant for the missing
    // class and would mean something else to a "static" window.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & ~WS_VISIBLE, DEFAULT_CUSTOM_STYLE);
    EXPECT_EQ(text_of(control), "42 %");
    // Falling back to "static" does not register the wanted class.
    EXPECT_EQ(find_control_class("ZTestMeter"), -1);
    SetWindowText(control, "gone");
    EXPECT_EQ(text_of(control), "gone");
}

TEST_F(CustomControls, TheDllListHoldsAHundredAndExitFreesThem)
{
    const struct {
        int keys;
        int result;
    } cases[] = {{100, 1}, {101, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // A null key deletes the whole section. Otherwise the default entry, or the keys of the
        // round before, would add to the count, and 100 keys would already be too many.
        WritePrivateProfileString("CustomControl", nullptr, nullptr, "ZENDREL.INI");
        register_dlls(c.keys);
        EXPECT_EQ(init_custom_controls(), c.result);
        // Holds in the round of 101 as well: a result of 0 reports the overflow, but the DLLs
        // loaded up to then stay usable and still have to be freed.
        EXPECT_GE(find_control_class("ZTestMeter"), 0);
        EXPECT_EQ(exit_custom_controls(), 1);
        EXPECT_EQ(find_control_class("ZTestMeter"), -1) << "the DLL was freed with its class";
    }
}

} // namespace
