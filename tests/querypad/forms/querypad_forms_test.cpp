// QUERYPAD's forms: the program stays running on its main menu, opened from
// QUERYPAD.ZNR beside it; every builder form opens from the run file at an
// object of the main menu with live controls, fits what its handler needs
// (the form checker on the live form record), starts with the objects
// visible or hidden as its handler expects and its tables with their
// columns; and a few landmark pixels show the form painted. The builder's
// handlers are not part of this test program: the forms run without them.
#include "form_check.h"
#include "form_source.h"
#include "querypad_forms.h"
#include "report_font_ids.h"
#include "support/client_pixels.h"
#include "support/form_driver.h"

#include "form_record.h"
#include "form_window_words.h"
#include "native_api.h"
#include "forms/forms.h"
#include "shell/object_drawing.h"

#include "win/dialogs.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using testing_support::DriverStart;
using testing_support::FormDriver;

constexpr uint32_t FORM_GREY = 0xC0C0C0;

// The forms by base name, each with the main-menu object it opens at, and
// whether its handler opens it with MODALPOPUP.
struct OpenedForm {
    const char* base;
    int16_t anchor;
};

const OpenedForm opened_forms[] = {
    {"sqlquer", 5},  {"sqlmodif", 12}, {"sqlcreat", 16}, {"sqldropm", 31}, {"sqltasel", 5},
    {"sqltabns", 5}, {"sqltinfo", 12}, {"sqlcjoin", 5},  {"sqlcol", 5},    {"sqllab", 5},
    {"sqlhead", 5},  {"sqlagf", 5},    {"sqlsquer", 5},  {"sqlhjoin", 5},  {"sqljoin", 5},
    {"sqlbool", 5},  {"sqlresu", 5},   {"sqlrep", 5},    {"sqlpage", 5},   {"sqlagre", 5},
    {"sqlinval", 16}, {"sqldview", 31}, {"sqldtabl", 31}, {"sqlorder", 5},  {"sqlupdat", 12},
    {"sqldelet", 12},
};

// Objects that start hidden though they are no working objects: the
// handlers show them only on a condition. The query window's link lines
// are added below.
const std::map<std::string, std::set<std::string>> hidden_at_start_but_lines = {
    {"sqlquer",
     {"table1", "table2", "table3", "table4", "syn1", "syn2", "syn3", "syn4", "alias1", "alias2", "alias3", "alias4",
      "link12", "link13", "link14", "link23", "link24", "link34", "agg", "colhead", "ediresu", "grcond", "having",
      "info", "editor", "ordvarlis"}},
    {"sqlresu", {"resultable"}},
    {"sqlcreat", {"#53", "#55", "#64", "#67", "#71", "#75", "#76"}},
    {"sqlinval", {"table0", "worklist"}},
    {"sqlupdat",
     {"table0", "table1", "table2", "table3", "table4", "syn0", "syn1", "syn2", "syn3", "syn4", "alias0", "alias1",
      "alias2", "alias3", "alias4", "info", "editor"}},
    {"sqldelet",
     {"table1", "table2", "table3", "table4", "syn1", "syn2", "syn3", "syn4", "alias1", "alias2", "alias3", "alias4",
      "info", "editor"}},
    {"sqlbool", {"caller"}},
    {"sqlrep", {"titlestyle", "headerstyle", "footerstyle"}},
    {"sqlsquer", {"sqwindow", "sqcol", "sqrow", "sqtable", "sqreturnedit"}},
};

std::set<std::string> hidden_at_start(const std::string& form)
{
    auto found = hidden_at_start_but_lines.find(form);
    std::set<std::string> names = found == hidden_at_start_but_lines.end() ? std::set<std::string>{} : found->second;
    if (form == "sqlquer")
        for (const char* pair : {"12", "13", "14", "23", "24", "34"})
            for (char line = '1'; line <= '4'; ++line)
                names.insert(std::string("line") + pair + line);
    return names;
}

// Column counts the handlers rely on.
const struct {
    const char* form;
    const char* table;
    int columns;
} table_columns[] = {
    {"sqltinfo", "tmptab", 12},      {"sqlquer", "tbcols", 12},        {"sqlquer", "curjoins", 3},
    {"sqlresu", "resultable", 12},   {"sqlhjoin", "curjoins", 3},      {"sqlhjoin", "bintable", 3},
    {"sqlrep", "computefonts", 8},   {"sqlcreat", "resultable", 7},    {"sqlcreat", "datatypes", 6},
    {"sqlinval", "sqllisret", 12},   {"sqlupdat", "sqllisret", 12},    {"sqlupdat", "sqllisret1", 12},
    {"sqldelet", "sqllisret", 12},   {"sqldelet", "sqllisret1", 12},   {"sqlorder", "order", 3},
};

// Texts the handlers find in objects when a form opens.
const struct {
    const char* form;
    const char* object;
    const char* text;
} initial_texts[] = {
    {"sqlquer", "returnwind", "0"},  {"sqlquer", "intoview", "yes"},  {"sqlquer", "inscol", "Add col"},
    {"sqlquer", "grcond", "Having:"}, {"sqlhjoin", "joinop", "="},     {"sqlbool", "sizer", "Expand"},
    {"sqlupdat", "returnwind", "0"}, {"sqldelet", "returnwind", "0"},
};

const NeededForm* needed_form(const std::string& base)
{
    const NeededForms& forms = querypad_needed_forms();
    for (size_t i = 0; i < forms.count; ++i)
        if (strcasecmp(forms.forms[i].base_name, base.c_str()) == 0)
            return &forms.forms[i];
    return nullptr;
}

class QuerypadForms : public testing::Test {
protected:
    void SetUp() override
    {
        DriverStart start;
        start.directory = PROGRAM_DIRECTORY;
        ASSERT_TRUE(driver.start(start)) << "the default application, QUERYPAD.ZNR, opened";
        main_menu = driver.form("querypad");
        ASSERT_NE(main_menu, 0);
    }

    // Opens the form at the main menu's object as its handler does, runs
    // `check` on it while it is open and closes it again.
    void open_and_check(const OpenedForm& opened, const std::function<void(HWND)>& check)
    {
        std::string file = std::string(opened.base) + ".ZNL";
        const NeededForm* needed = needed_form(opened.base);
        bool modal = needed && (needed->flags & NEED_FORM_MODAL);
        bool checked = false;
        driver
            .then([&] {
                if (modal)
                    api_modalpopup(main_menu, opened.anchor, file.c_str());
                else
                    api_popup(main_menu, opened.anchor, file.c_str());
            })
            .then(
                [&] {
                    HWND form = driver.form(opened.base);
                    check(form);
                    checked = true;
                    api_close(form);
                },
                [&] { return driver.form(opened.base) != 0; })
            .run();
        EXPECT_TRUE(checked) << "it opened";
        EXPECT_EQ(driver.form(opened.base), 0) << "it closed";
    }

    FormDriver driver;
    HWND main_menu = 0;
};

TEST_F(QuerypadForms, TheMainMenuIsTheStartFormAndFitsItsHandler)
{
    EXPECT_EQ(driver.caption("querypad"), "QUERYPAD");
    HGLOBAL record = reinterpret_cast<HGLOBAL>(GetWindowWord(main_menu, FORM_WORD_RECORD));
    EXPECT_EQ(check_form(record, "querypad", needed_form("querypad")), std::vector<std::string>{});
    EXPECT_TRUE(driver.is_visible("querypad", "Refresh"));
    EXPECT_FALSE(driver.is_visible("querypad", "DBTABLES"));
    EXPECT_GE(api_get_column_count(main_menu, "DBTABLES"), 12) << "the catalog request's columns";
    driver.capture("querypad", "querypad.png");
}

// The live record's object of a name (case ignored), or of an id when the
// name is empty; nullptr when there is none.
const FormObject* live_object(FormRecord* record, const std::string& name, WORD id)
{
    FormObject* objects = form_objects(record);
    for (WORD i = 0; i < record->object_count; ++i) {
        const char* text = heap_text(objects[i].name);
        if (name.empty() ? objects[i].id == id : (text && strcasecmp(text, name.c_str()) == 0))
            return &objects[i];
    }
    return nullptr;
}

// Each name an entry stands for; an entry by id stands for one nameless one.
std::vector<std::string> names_of(const NeededObject& entry)
{
    return entry.name ? needed_object_names(entry) : std::vector<std::string>{""};
}

// Every object of a control kind has its control window, shown unless the
// object is hidden.
void expect_live_controls(FormRecord* record)
{
    FormObject* objects = form_objects(record);
    for (WORD i = 0; i < record->object_count; ++i) {
        const FormObject& object = objects[i];
        if (!is_control_kind(object.kind) || object.kind == static_cast<WORD>(ObjectKind::MenuItem))
            continue;
        SCOPED_TRACE("object " + std::to_string(object.id));
        ASSERT_NE(object.control, 0) << "a live control";
        EXPECT_EQ(IsWindowVisible(object.control) != 0, !(object.flags & OBJECT_HIDDEN));
    }
}

TEST_F(QuerypadForms, EveryFormOpensLiveWithTheObjectsItsHandlerNeeds)
{
    for (const OpenedForm& opened : opened_forms) {
        SCOPED_TRACE(opened.base);
        open_and_check(opened, [&](HWND form) {
            ASSERT_NE(form, 0);
            HGLOBAL record = reinterpret_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD));
            const NeededForm* needed = needed_form(opened.base);
            EXPECT_EQ(check_form(record, opened.base, needed), std::vector<std::string>{});
            RECT frame{};
            GetWindowRect(form, &frame);
            EXPECT_LE(frame.right, 1024) << "it opens on a 1024x768 screen";
            EXPECT_LE(frame.bottom, 768);
            LockedBlock<FormRecord> live(record);
            ASSERT_TRUE(live);
            expect_live_controls(live.get());
            for (const auto& t : table_columns) {
                if (std::string(t.form) == opened.base) {
                    EXPECT_EQ(api_get_column_count(form, t.table), t.columns) << t.table;
                }
            }
            for (const auto& t : initial_texts) {
                if (std::string(t.form) == opened.base) {
                    EXPECT_EQ(driver.value(opened.base, t.object), t.text) << t.object;
                }
            }
            if (!needed)
                return;
            std::set<std::string> hidden = hidden_at_start(opened.base);
            for (size_t i = 0; i < needed->object_count; ++i) {
                const NeededObject& entry = needed->objects[i];
                for (const std::string& name : names_of(entry)) {
                    std::string label = name.empty() ? "#" + std::to_string(entry.id) : name;
                    SCOPED_TRACE(label);
                    const FormObject* object = live_object(live.get(), name, entry.id);
                    ASSERT_NE(object, nullptr);
                    bool expect_hidden = (entry.flags & NEED_HIDDEN) || hidden.count(label);
                    EXPECT_EQ((object->flags & OBJECT_HIDDEN) != 0, expect_hidden);
                }
            }
        });
    }
}

TEST_F(QuerypadForms, TheDropMenuOpensTheFormsThatDropTablesAndViews)
{
    ASSERT_NE(api_popup(main_menu, 31, "sqldropm.ZNL"), 0);
    driver.run();
    ASSERT_NE(driver.form("sqldropm"), 0);
    driver.click("sqldropm", "droptables").run();
    EXPECT_NE(driver.form("sqldtabl"), 0);
    driver.click("sqldropm", "dropviews").run();
    EXPECT_NE(driver.form("sqldview"), 0);
}

// The client rectangle of an object of the form, from its screen rectangle.
RECT client_rect_of(FormDriver& driver, HWND form, const std::string& base, const std::string& name)
{
    RECT r = driver.screen_rect(base, name);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
}

int area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

RECT rect(int left, int top, int right, int bottom)
{
    RECT r{};
    SetRect(&r, left, top, right, bottom);
    return r;
}

// A push button and a table of each form that has one, whose pixels the
// landmarks read.
const struct {
    const char* form;
    const char* button;
    const char* table;
} landmarks[] = {
    {"sqlquer", "exec", "resultable"},   {"sqlmodif", "refresh", nullptr}, {"sqlcreat", "generate", "resultable"},
    {"sqldropm", "close", nullptr},      {"sqltasel", "ok", nullptr},      {"sqltabns", "ok", nullptr},
    {"sqltinfo", "close", nullptr},      {"sqlcjoin", "ok", nullptr},      {"sqlcol", "ok", nullptr},
    {"sqllab", "ok", nullptr},           {"sqlhead", "ok", nullptr},       {"sqlagf", "remove", nullptr},
    {"sqlsquer", "ok", nullptr},         {"sqlhjoin", "ok", "curjoins"},   {"sqljoin", "ok", nullptr},
    {"sqlbool", "store", nullptr},       {"sqlresu", "printall", nullptr}, {"sqlrep", "save", "table"},
    {"sqlpage", "ok", nullptr},          {"sqlagre", "ok", "table"},       {"sqlinval", "generate", nullptr},
    {"sqldview", "refresh", nullptr},    {"sqldtabl", "refresh", nullptr}, {"sqlorder", "ok", "order"},
    {"sqlupdat", "generate", "curjoins"}, {"sqldelet", "generate", "fromtable"},
};

// The width in pixels of a label's text as the painter draws it on one
// line: the columns it marks on a white monochrome strip twice the
// label's width, from the first to the last.
int drawn_text_width(const FormObject& label)
{
    int width = 2 * (label.rect.right - label.rect.left) + 16, height = label.rect.bottom - label.rect.top;
    RECT strip{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw_object_text(dc, label.data, strip, label.style, FALSE);
    SelectObject(dc, old);
    size_t row_bytes = static_cast<size_t>((width + 15) / 16 * 2); // rows of whole words, white bits set
    std::vector<uint8_t> bits(row_bytes * static_cast<size_t>(height));
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    DeleteObject(bitmap);
    DeleteDC(dc);
    int first = width, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!(bits[static_cast<size_t>(y) * row_bytes + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8)))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < first ? 0 : last - first + 1;
}

// A label on one line shows its whole text: none runs past its rectangle
// into the field beside it.
void expect_labels_hold_their_texts(HWND form)
{
    HGLOBAL record = reinterpret_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD));
    LockedBlock<FormRecord> live(record);
    ASSERT_TRUE(live);
    const FormObject* objects = form_objects(live.get());
    for (WORD i = 0; i < live->object_count; ++i) {
        const FormObject& object = objects[i];
        if (object.kind != static_cast<WORD>(ObjectKind::PictureTextBox) ||
            picture_kind(object.sub_kind) == PICTURE_BITMAP || picture_kind(object.sub_kind) == PICTURE_METAFILE ||
            (object.flags & OBJECT_HIDDEN) || !object.data || !object.style)
            continue;
        {
            LockedBlock<ObjectStyle> style(object.style);
            if (!style || (style->draw_text_format & DT_WORDBREAK))
                continue;
        }
        EXPECT_LE(drawn_text_width(object), object.rect.right - object.rect.left) << "object " << object.id;
    }
}

TEST_F(QuerypadForms, EachFormIsPaintedWithItsBackgroundButtonsTableTitlesAndWholeLabels)
{
    for (const auto& landmark : landmarks) {
        SCOPED_TRACE(landmark.form);
        const OpenedForm* opened = nullptr;
        for (const OpenedForm& f : opened_forms)
            if (std::string(f.base) == landmark.form)
                opened = &f;
        ASSERT_NE(opened, nullptr);
        open_and_check(*opened, [&](HWND form) {
            driver.capture(landmark.form, std::string(landmark.form) + ".png");
            expect_labels_hold_their_texts(form);
            RECT client{};
            GetClientRect(form, &client);
            RECT corner = rect(client.right - 6, client.bottom - 6, client.right - 2, client.bottom - 2);
            EXPECT_EQ(count_client_pixels(form, corner, FORM_GREY), area(corner)) << "the form's grey background";

            RECT button = client_rect_of(driver, form, landmark.form, landmark.button);
            ASSERT_GT(area(button), 0);
            EXPECT_GT(count_client_pixels(form, button, FORM_GREY), area(button) / 2) << "a grey button face";
            EXPECT_GT(count_client_pixels(form, button, 0x000000), 0) << "its frame and caption";
            EXPECT_GT(count_client_pixels(form, button, 0xFFFFFF), 0) << "its lit edge";
            if (!landmark.table)
                return;
            RECT table = client_rect_of(driver, form, landmark.form, landmark.table);
            ASSERT_GT(area(table), 0);
            RECT title_row = rect(table.left + 2, table.top + 2, table.right - 2, table.top + 10);
            EXPECT_GT(count_client_pixels(form, title_row, FORM_GREY), area(title_row) / 2) << "the title row";
            RECT cells = rect(table.left + 30, table.top + 30, table.right - 20, table.bottom - 20);
            EXPECT_GT(count_client_pixels(form, cells, 0xFFFFFF), area(cells) / 2) << "white cells";
        });
    }
}

// The letter a caption underlines ("&Execute": E), upper-cased; 0 for none.
char underlined_letter(const char* caption)
{
    for (const char* p = caption; *p; ++p) {
        if (*p == '&' && p[1] == '&')
            ++p;
        else if (*p == '&')
            return static_cast<char>(toupper(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

// A form's keys are Ctrl and a letter: a caption's underlined letter is
// the key of its object and of no other, and none is a letter that Enter,
// Tab, Backspace or Esc look for (Ctrl+M, I, H, [), which would click the
// object at those keys, nor, on a form where text is typed, a letter of
// the clipboard's and undo's keys (Ctrl+C, V, X, Z), which its user presses
// in a box.
void expect_underlined_letters_are_keys(FormRecord* record)
{
    FormObject* objects = form_objects(record);
    bool takes_text = std::any_of(objects, objects + record->object_count, [](const FormObject& o) {
        if (o.flags & OBJECT_HIDDEN) // a working table
            return false;
        for (ObjectKind kind : {ObjectKind::EditBox, ObjectKind::InputBox, ObjectKind::ComboBox, ObjectKind::Table})
            if (o.kind == static_cast<WORD>(kind))
                return true;
        return false;
    });
    std::string refused = takes_text ? "MIH[CVXZ" : "MIH[";
    for (WORD i = 0; i < record->object_count; ++i) {
        char caption[256] = "";
        if (!objects[i].control || !GetWindowText(objects[i].control, caption, sizeof caption))
            continue;
        char letter = underlined_letter(caption);
        if (!letter)
            continue;
        SCOPED_TRACE(caption);
        EXPECT_EQ(objects[i].accel_key, static_cast<BYTE>(letter));
        EXPECT_EQ(std::count_if(objects, objects + record->object_count,
                                [&](const FormObject& o) { return o.accel_key == objects[i].accel_key; }),
                  1)
            << "one object has the key";
        EXPECT_EQ(refused.find(letter), std::string::npos);
    }
}

TEST_F(QuerypadForms, EveryUnderlinedLetterIsAKeyOfItsObject)
{
    {
        LockedBlock<FormRecord> live(reinterpret_cast<HGLOBAL>(GetWindowWord(main_menu, FORM_WORD_RECORD)));
        ASSERT_TRUE(live);
        SCOPED_TRACE("querypad");
        expect_underlined_letters_are_keys(live.get());
    }
    for (const OpenedForm& opened : opened_forms) {
        SCOPED_TRACE(opened.base);
        open_and_check(opened, [&](HWND form) {
            LockedBlock<FormRecord> live(reinterpret_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD)));
            ASSERT_TRUE(live);
            expect_underlined_letters_are_keys(live.get());
        });
    }
}

// The query window's hint about the table boxes shows under an empty slot:
// once the slots' grids are shown nothing of it is drawn beside them.
TEST_F(QuerypadForms, TheSlotHintIsCoveredByTheGridsOnceTheyShow)
{
    open_and_check(opened_forms[0], [&](HWND form) {
        RECT first = client_rect_of(driver, form, "sqlquer", "table1");
        ASSERT_GT(area(first), 0);
        EXPECT_LT(count_client_pixels(form, first, FORM_GREY), area(first)) << "the hint under the empty slot";
        for (const char* grid : {"table1", "table2"})
            api_show(form, grid);
        RECT left = client_rect_of(driver, form, "sqlquer", "table1");
        RECT right = client_rect_of(driver, form, "sqlquer", "table2");
        RECT gap = rect(left.right, left.top, right.left, left.bottom);
        RECT beyond = rect(right.right, right.top, client_rect_of(driver, form, "sqlquer", "table4").right,
                           right.bottom);
        for (const RECT& strip : {gap, beyond}) {
            ASSERT_GT(area(strip), 0);
            EXPECT_EQ(count_client_pixels(form, strip, FORM_GREY), area(strip)) << "only the form's grey";
        }
    });
}

// A form whose edit box would store its value at every key: the checker
// names the form, the object and the event its handler needs.
TEST(QuerypadFormCheck, AnEditBoxThatStoresOnValueChangedFailsTheCheck)
{
    create_runtime_heaps();
    read_screen_resolution();
    std::ifstream in(ZENDREL_SOURCE_DIR "/forms/querypad/SQLQUER.FRM");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t object = source.find("object EditBox 205 \"ediresu\"");
    ASSERT_NE(object, std::string::npos);
    size_t events = source.find("events 0x2\n", object);
    ASSERT_NE(events, std::string::npos);
    source.replace(events, 11, "events 0x10\n");
    FormSourceResult compiled = compile_form_source(source);
    ASSERT_NE(compiled.record, 0) << compiled.error;
    std::vector<std::string> findings = check_form(compiled.record, "sqlquer", needed_form("sqlquer"));
    free_form_record(compiled.record);
    destroy_runtime_heaps();
    ASSERT_EQ(findings.size(), 1u) << testing::PrintToString(findings);
    EXPECT_EQ(findings[0], "sqlquer: \"ediresu\": its event mask 0x0010 does not admit event 128 (it needs 0x0002)");
}

// The CTLCOLOR_ type a control of the kind asks its form for when it
// paints its text, or -1 when it shows no text the user types or picks:
// push buttons and group boxes keep the button face.
int text_paint_type(const FormObject& object)
{
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox:
    case ObjectKind::InputBox:
    case ObjectKind::ComboBox: return CTLCOLOR_EDIT;
    case ObjectKind::ListBox: return CTLCOLOR_LISTBOX;
    case ObjectKind::Button: {
        LONG type = GetWindowLong(object.control, GWL_STYLE) & 0x0F;
        bool marked = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                      type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
        return marked ? CTLCOLOR_BTN : -1;
    }
    default: return -1;
    }
}

uint32_t pixel_of(COLORREF colour)
{
    return static_cast<uint32_t>(GetRValue(colour)) << 16 | static_cast<uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

// Every shown edit, list and combo box and option button draws its text
// in another colour than its background, and that background is what the
// control painted.
void expect_controls_readable(HWND form)
{
    HGLOBAL record = reinterpret_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD));
    std::vector<std::pair<WORD, HWND>> controls;
    std::vector<int> types;
    {
        LockedBlock<FormRecord> live(record);
        ASSERT_TRUE(live);
        const FormObject* objects = form_objects(live.get());
        for (WORD i = 0; i < live->object_count; ++i) {
            int type = objects[i].control && IsWindowVisible(objects[i].control) ? text_paint_type(objects[i]) : -1;
            if (type >= 0) {
                controls.emplace_back(objects[i].id, objects[i].control);
                types.push_back(type);
            }
        }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(controls[i].first));
        HWND control = controls[i].second;
        HDC dc = CreateCompatibleDC(0);
        HBRUSH brush = static_cast<HBRUSH>(
            SendMessage(form, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELONG(control, types[i])));
        COLORREF text = GetTextColor(dc);
        DeleteDC(dc);
        LOGBRUSH background{};
        ASSERT_NE(brush, 0) << "the form gives the control its colours";
        ASSERT_NE(GetObject(brush, sizeof background, &background), 0);
        EXPECT_NE(text & 0xFFFFFF, background.lbColor & 0xFFFFFF) << "text colour equals the background";
        // A child form is captured in the top-level window that holds it.
        HWND top = form;
        while (GetWindowLong(top, GWL_STYLE) & WS_CHILD)
            top = GetParent(top);
        RECT shown{};
        GetWindowRect(control, &shown);
        POINT origin{0, 0};
        ClientToScreen(top, &origin);
        OffsetRect(&shown, -origin.x, -origin.y);
        InflateRect(&shown, -2, -2);
        EXPECT_GT(count_client_pixels(top, shown, pixel_of(background.lbColor)), 0) << "painted with it";
    }
}

// A push button's caption, without its mnemonic marks, fits between its
// edges in the button's font.
void expect_caption_fits(HWND button)
{
    char text[128] = {};
    GetWindowText(button, text, sizeof text);
    std::string shown;
    for (const char* c = text; *c; ++c)
        if (*c != '&' || c[1] == '&')
            shown += *c == '&' ? *++c : *c;
    HDC dc = GetDC(button);
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(button, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    RECT client{};
    GetClientRect(button, &client);
    EXPECT_LE(extent.cx + 2, client.right) << "the caption \"" << shown << "\" fits its button";
}

// Every shown control lies whole inside the form's client area, where the
// user sees all of it, and push buttons show their whole captions.
void expect_controls_inside(HWND form)
{
    RECT client{};
    GetClientRect(form, &client);
    HGLOBAL record = reinterpret_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD));
    LockedBlock<FormRecord> live(record);
    ASSERT_TRUE(live);
    const FormObject* objects = form_objects(live.get());
    for (WORD i = 0; i < live->object_count; ++i) {
        HWND control = objects[i].control;
        if (!control || objects[i].kind == static_cast<WORD>(ObjectKind::MenuItem) || !IsWindowVisible(control))
            continue;
        RECT shown{};
        GetWindowRect(control, &shown);
        POINT origin{0, 0};
        ClientToScreen(form, &origin);
        OffsetRect(&shown, -origin.x, -origin.y);
        EXPECT_TRUE(shown.left >= 0 && shown.top >= 0 && shown.right <= client.right && shown.bottom <= client.bottom)
            << "object " << objects[i].id << " at " << shown.left << "," << shown.top << "-" << shown.right << ","
            << shown.bottom << " runs out of the client area " << client.right << "x" << client.bottom;
        if (objects[i].kind == static_cast<WORD>(ObjectKind::Button) && text_paint_type(objects[i]) < 0)
            expect_caption_fits(control);
    }
}

// Each form of QUERYPAD's and FORMLINK's run files: the program whose run
// file holds it, the object it opens at (-1: the start form), and whether
// its handler fits its controls to the window when it opens (a table
// window's list is made two pixels wider than its client area).
const struct {
    const char* program;
    const char* form;
    int16_t anchor;
    bool fitted_by_handler = false;
} painted_forms[] = {
    {"querypad", "querypad", -1}, {"querypad", "sqlquer", 5},   {"querypad", "sqlmodif", 12},
    {"querypad", "sqlcreat", 16}, {"querypad", "sqldropm", 31}, {"querypad", "sqltasel", 5},
    {"querypad", "sqltabns", 5},  {"querypad", "sqltinfo", 12}, {"querypad", "sqlcjoin", 5},
    {"querypad", "sqlcol", 5},    {"querypad", "sqllab", 5},    {"querypad", "sqlhead", 5},
    {"querypad", "sqlagf", 5},    {"querypad", "sqlsquer", 5},  {"querypad", "sqlhjoin", 5},
    {"querypad", "sqljoin", 5},   {"querypad", "sqlbool", 5},   {"querypad", "sqlresu", 5},
    {"querypad", "sqlrep", 5},    {"querypad", "sqlpage", 5},   {"querypad", "sqlagre", 5},
    {"querypad", "sqlinval", 16}, {"querypad", "sqldview", 31}, {"querypad", "sqldtabl", 31},
    {"querypad", "sqlorder", 5},  {"querypad", "sqlupdat", 12}, {"querypad", "sqldelet", 12},
    {"FORMLINK", "formlink", -1}, {"FORMLINK", "SCROLL", 0},    {"FORMLINK", "LISTWND", 0, true},
    {"FORMLINK", "BUTWND", 0},    {"FORMLINK", "JOINSEL", 0},   {"FORMLINK", "GENFORM", 0},
    {"FORMLINK", "DDFORM", 0},    {"FORMLINK", "LOGON", 0},     {"FORMLINK", "FOPTION", 0},
    {"FORMLINK", "PANELDEL", 0},  {"FORMLINK", "ZQABOUT", 0},   {"FORMLINK", "PREVIEW", 0},
};

TEST(BothProgramsForms, EveryFormShowsItsControlsWholeAndReadable)
{
    for (const char* program : {"querypad", "FORMLINK"}) {
        FormDriver driver;
        DriverStart start;
        start.directory = PROGRAM_DIRECTORY;
        if (std::string(program) == "FORMLINK") {
            start.build = RuntimeBuild{"FORMLINK", 0};
            start.command_line = "FORMLINK.ZNR";
        }
        ASSERT_TRUE(driver.start(start)) << program;
        HWND main_form = driver.form(program);
        ASSERT_NE(main_form, 0);
        for (const auto& painted : painted_forms) {
            if (std::string(painted.program) != program)
                continue;
            SCOPED_TRACE(painted.form);
            if (painted.anchor >= 0) {
                ASSERT_NE(api_popup(main_form, painted.anchor, (std::string(painted.form) + ".ZNL").c_str()), 0);
                driver.run();
            }
            HWND form = driver.form(painted.form);
            ASSERT_NE(form, 0);
            driver.capture(painted.form, std::string(program) + "-" + painted.form + ".png");
            expect_controls_readable(form);
            if (!painted.fitted_by_handler)
                expect_controls_inside(form);
            expect_labels_hold_their_texts(form);
            if (painted.anchor >= 0 && !(GetWindowLong(form, GWL_STYLE) & WS_CHILD)) {
                api_close(form);
                driver.run();
            }
        }
    }
}

// QUERYPAD started, with its query window open.
class QueryWindowForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriverStart start;
        start.directory = PROGRAM_DIRECTORY;
        ASSERT_TRUE(driver.start(start));
        ASSERT_NE(api_popup(driver.form("querypad"), 5, "sqlquer.ZNL"), 0);
        driver.run();
        query = driver.form("sqlquer");
        ASSERT_NE(query, 0);
    }
    FormDriver driver;
    HWND query = 0;
};

// A link button shows its stored link whole, the "> " mark included, for
// two column names of twelve characters: a caption that does not fit is
// cut on both sides, and the mark that tells a stored link goes first.
TEST_F(QueryWindowForm, LinkButtonsHoldAStoredLinkOfTwoLongNames)
{
    for (const char* link : {"link12", "link13", "link14", "link23", "link24", "link34"}) {
        SCOPED_TRACE(link);
        api_display(query, link, "> order_number --> order_number");
        HWND button = static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(query, link)));
        ASSERT_NE(button, 0);
        expect_caption_fits(button);
    }
}

// The Execute button holds the caption it takes in a sub-query editor.
TEST_F(QueryWindowForm, TheExecuteButtonHoldsItsSubQueryCaption)
{
    api_display(query, "exec", "Insert subq");
    HWND button = static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(query, "exec")));
    ASSERT_NE(button, 0);
    expect_caption_fits(button);
}

BOOL CALLBACK plain_dialog(HWND, UINT message, WPARAM, LPARAM) noexcept { return message == WM_INITDIALOG; }

std::string window_text(HWND window)
{
    char text[80] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

std::string class_of(HWND window)
{
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

TEST(ReportFontDialog, LoadsFromQuerypadsResourcesWithItsControls)
{
    HWND dialog = CreateDialog(GetModuleHandle(nullptr), "RptFontDlg", 0, plain_dialog);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(window_text(dialog), "Select Font...");
    RECT units{0, 0, 220, 168};
    MapDialogRect(dialog, &units);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    const struct {
        int id;
        const char* window_class;
        const char* text;
    } controls[] = {
        {RPTFONT_SLOT_1, "Button", "&1."},        {RPTFONT_SLOT_2, "Button", "&2."},
        {RPTFONT_SLOT_3, "Button", "&3."},        {RPTFONT_SLOT_4, "Button", "&4."},
        {RPTFONT_NORMAL, "Button", "&Normal"},    {RPTFONT_BOLD, "Button", "&Bold"},
        {RPTFONT_ITALIC, "Button", "&Italic"},    {RPTFONT_UNDERLINE, "Button", "&Underline"},
        {RPTFONT_STRIKEOUT, "Button", "&StrikeOut"}, {RPTFONT_FACE_EDIT, "Edit", ""},
        {RPTFONT_FACE_LIST, "ListBox", ""},       {RPTFONT_SIZE_EDIT, "Edit", ""},
        {RPTFONT_SIZE_LIST, "ListBox", ""},       {RPTFONT_PRINTER_FONTS, "Button", "&Printer Fonts"},
        {RPTFONT_REPLACE, "Button", "&Replace"},  {IDOK, "Button", "OK"},
        {IDCANCEL, "Button", "Cancel"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, 0);
        EXPECT_EQ(strcasecmp(class_of(control).c_str(), c.window_class), 0) << class_of(control);
        EXPECT_EQ(window_text(control), c.text);
        EXPECT_TRUE(GetWindowLong(control, GWL_STYLE) & WS_VISIBLE);
    }
    DestroyWindow(dialog);
}

} // namespace
