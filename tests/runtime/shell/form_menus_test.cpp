// Menu bars built from a form's menu text: titles, items, separators and
// cascades, and the command ids taken from the form's menu item objects.
#include "form_window_fixture.h"
#include "shell/object_actions.h"
#include "display/display_control.h"
#include "shell/form_frame.h"
#include "shell/form_menu_text.h"
#include "win/menus.h"
#include "win/user.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds menu bars from lines of text and checks their items, cascades and command ids, first by
// calling build_form_menu on a bare record, then through a form window whose bar is driven by
// keys. A line without indentation makes a title on the bar and an indented one an item under it;
// the name after the comma is looked up among the form's menu item objects and supplies the id.
// Objects must therefore be in the record before the text is built. The fixture frees the record,
// while a test destroys the bars it gets.
class FormMenus : public FormTest {
protected:
    HGLOBAL record = 0;
    void SetUp() override
    {
        FormTest::SetUp();
        record = new_form_record();
    }
    void TearDown() override
    {
        free_form_record(record);
        FormTest::TearDown();
    }
    // Returns the object's id and not its index, because the id is what the built menu items
    // carry.
    WORD add_menu_object(const char* name)
    {
        int index = add_object(&record, ObjectKind::MenuItem, name);
        LockedBlock<FormRecord> form(record);
        return form_objects(form.get())[index].id;
    }
    // Can be called several times in one test: the text block of the call before is freed, and an
    // empty text is stored as handle 0.
    HMENU build(const std::string& text)
    {
        LockedBlock<FormRecord> form(record);
        if (form->menu_handle)
            GlobalFree(form->menu_handle);
        form->menu_handle = text.empty() ? 0 : text_block(text);
        form.~LockedBlock();
        return build_form_menu(record);
    }
};

std::string text_at(HMENU menu, int position)
{
    // Starts out empty, so a position without text yields an empty string; longer texts are cut to
    // 80 characters.
    char text[81] = "";
    GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

bool is_separator(HMENU menu, int position)
{
    // Check the item count first: for a position that does not exist GetMenuState returns -1,
    // which has the separator bit set too.
    return (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

} // namespace

TEST_F(FormMenus, TitlesItemsAndSeparatorsWithTheIdsOfTheirObjects)
{
    WORD open = add_menu_object("MnuOpen");
    WORD exit = add_menu_object("MnuExit");
    WORD help = add_menu_object("MnuHelp");
    add_object(&record, ObjectKind::Button, "MnuFake");  // not a menu item object
    // The names differ in case from their objects, blanks stand around the commas and after a
    // name, and the indentation is spaces or a tab; none of this may change the result. The "_"
    // line becomes a separator although it names an object.
    HMENU bar = build("File\r\n  Open, mnuopen\r\n\t_ , MnuExit\r\n   Exit ,  MNUEXIT   \r\nHelp,MnuHelp\r\n");
    ASSERT_NE(bar, 0);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(text_at(bar, 0), "File");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(text_at(file, 0), "Open");
    EXPECT_EQ(GetMenuItemID(file, 0), open);
    EXPECT_TRUE(is_separator(file, 1));
    EXPECT_EQ(text_at(file, 2), "Exit");
    EXPECT_EQ(GetMenuItemID(file, 2), exit);
    EXPECT_EQ(text_at(bar, 1), "Help");
    // A title with no items under it is a command on the bar itself, so it has an id and no popup.
    EXPECT_EQ(GetSubMenu(bar, 1), 0);
    EXPECT_EQ(GetMenuItemID(bar, 1), help);
    DestroyMenu(bar);
}

TEST_F(FormMenus, LinesWithoutANameTakeTheDefaultMenuId)
{
    add_menu_object("Known");
    // Found by its name, this object lends its id to lines that name no object or an unknown one.
    WORD fallback = add_menu_object("defaultmenu");
    // A comma that opens the line separates nothing and stays in the text, a comma at the end is
    // dropped, and a name that matches no menu item object is still cut off.
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"  No comma", "No comma"},
        {"  ,first comma only", ",first comma only"},
        {"  Ends with a comma,", "Ends with a comma"},
        {"  Unknown, Nobody", "Unknown"},
        {"  Mnu, FakeButton", "Mnu"},
    };
    // The name exists, but on a Button, so the last case falls back to the default because of the
    // object's kind.
    add_object(&record, ObjectKind::Button, "FakeButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HMENU bar = build(std::string("Title\n") + c.line + "\n");
        ASSERT_NE(bar, 0);
        HMENU popup = GetSubMenu(bar, 0);
        ASSERT_EQ(GetMenuItemCount(popup), 1);
        EXPECT_EQ(text_at(popup, 0), c.text);
        EXPECT_EQ(GetMenuItemID(popup, 0), fallback);
        DestroyMenu(bar);
    }
}

TEST_F(FormMenus, DoubleArrowItemsCascadeFromTheItemBeforeThem)
{
    WORD colours = add_menu_object("Colours");
    WORD fonts = add_menu_object("Fonts");
    WORD close = add_menu_object("Close");
    // Options is written as an ordinary item, but the three ">>" lines after it turn it into a
    // popup that holds them. View therefore has two entries, Options and Close. The lines end in a
    // bare CR here.
    HMENU bar = build("View\r  Options\r  >> Colours, Colours\r  >>_\r  >>   Fonts,Fonts\r  Close, Close\r"
                      "Edit\r  >>Lonely\r");
    ASSERT_NE(bar, 0);
    HMENU view = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(view), 2);
    EXPECT_EQ(text_at(view, 0), "Options");
    HMENU options = GetSubMenu(view, 0);
    ASSERT_NE(options, 0);
    ASSERT_EQ(GetMenuItemCount(options), 3);
    EXPECT_EQ(text_at(options, 0), "Colours");
    EXPECT_EQ(GetMenuItemID(options, 0), colours);
    EXPECT_TRUE(is_separator(options, 1));
    EXPECT_EQ(text_at(options, 2), "Fonts");
    EXPECT_EQ(GetMenuItemID(options, 2), fonts);
    EXPECT_EQ(text_at(view, 1), "Close");
    EXPECT_EQ(GetMenuItemID(view, 1), close);
    // A ">>" item with no item before it keeps its text.
    HMENU edit = GetSubMenu(bar, 1);
    ASSERT_EQ(GetMenuItemCount(edit), 1);
    EXPECT_EQ(text_at(edit, 0), ">>Lonely");
    DestroyMenu(bar);
}

TEST_F(FormMenus, NoMenuTextOrItemsBeforeAnyTitleGiveNoBar)
{
    EXPECT_EQ(build(""), 0);
    // One item ahead of the first title is enough to give no bar, even though a proper title
    // follows.
    EXPECT_EQ(build("  Orphan item\r\nTitle\r\n"), 0);
    // Empty lines are skipped and make no titles, so the bar has a single entry.
    HMENU bar = build("\r\n\r\nOnly\r\n");
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(text_at(bar, 0), "Only");
    DestroyMenu(bar);
}

TEST(FormMenuText, LinesEndAtCrLfOrCrLfAndHoldAtMost81Characters)
{
    std::string text = "zero\r\none\rtwo\nthree";
    EXPECT_EQ(find_text_line(0, text), 0u);
    EXPECT_EQ(find_text_line(1, text), 6u);
    EXPECT_EQ(find_text_line(2, text), 10u);
    EXPECT_EQ(find_text_line(3, text), 14u);
    EXPECT_EQ(find_text_line(4, text), text.size());

    size_t next = 0;
    MenuLine line = read_menu_line(std::string(100, 'x') + "\nrest", 0, &next);
    EXPECT_EQ(line.text, std::string(81, 'x'));
    // Only the returned text is cut. The next position still lies past the whole line, 100
    // characters and the LF, so the tail is not read as a line of its own.
    EXPECT_EQ(next, 101u);
}

namespace {

// A menu item object whose click runs SETTITLE with the text.
void add_titling_item(HGLOBAL* record, const char* name, const std::string& title)
{
    int index = add_object(record, ObjectKind::MenuItem, name);
    FormObject object = object_at(*record, index);
    object.event_mask = 1;
    // The block holds the command name, zeros up to ACTION_ARGUMENT_OFFSET, then the title. The
    // extra byte stays 0 and ends the title, which is copied without its terminator.
    std::vector<char> action(ACTION_ARGUMENT_OFFSET + title.size() + 1, '\0');
    std::memcpy(action.data(), "SETTITLE", 8);
    std::memcpy(action.data() + ACTION_ARGUMENT_OFFSET, title.data(), title.size());
    object.action = block_of(action.data(), action.size());
    // The changes were made to a local copy and reach the record only through this call.
    set_object(*record, index, object);
}

// The keys are queued first: the menu bar reads them in its own loop.
void press(std::initializer_list<BYTE> keys)
{
    for (BYTE key : keys) {
        platform::inject_key(key, true);
        platform::inject_key(key, false);
    }
    MSG m;
    // Window handle 0 takes messages for any window of the thread; the loop ends once the queue is
    // empty.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

class FormMenuBar : public FormWindowTest {};

} // namespace

TEST_F(FormMenuBar, ChoosingABarCommandRunsItsObjectsAction)
{
    std::string file = write_form("MENU.ZNL", {50, 50, 450, 350}, [](HGLOBAL* record) {
        add_titling_item(record, "MnuOpen", "open chosen");
        add_titling_item(record, "MnuHelp", "help chosen");
        LockedBlock<FormRecord> form(*record);
        std::strcpy(form->caption, "Menus");
        form->menu_handle = text_block("File\r\n  Open, MnuOpen\r\nHelp, MnuHelp\r\n");
    });
    HWND form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
    ASSERT_NE(form, 0);
    ASSERT_NE(GetMenu(form), 0);
    SetActiveWindow(form);
    // Help has no items under it, so Enter runs its command at once. If the right arrow were lost,
    // Enter would act on File and the title would not become "help chosen".
    press({VK_F10, VK_RIGHT, VK_RETURN});  // the bar with File highlighted, then Help
    char title[64] = "";
    GetWindowText(form, title, sizeof title);
    EXPECT_STREQ(title, "help chosen");
}
