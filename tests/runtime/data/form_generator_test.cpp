// Forms and scripts generated from form definitions that the tests write
// as table files: the objects, names, rectangles and property blocks of the
// form file read back, the row-by-row order of a repeated panel, the
// script line by line, the [FormGen] settings, and what refuses to
// generate.
#include "data/form_generator.h"
#include "sql_form_fixture.h"
#include "runtime/script/run_fixture.h"

#include "native_api.h"
#include "user/message_box_answers.h"
#include "win/profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using sql_test::SqlFormTest;

namespace {

// A definition: section 1 rows (panel, table, column, type, precision,
// length, scale, key, show, repeated), "~~" and "1", section 2 rows.
std::string definition(const std::vector<std::string>& fields, const std::vector<std::string>& links = {})
{
    // Items in a row are separated by tabs and rows end in CR LF. The separator lines are written
    // even when there are no links, so a definition without links keeps the same sections.
    std::string text;
    for (const std::string& row : fields)
        text += row + "\r\n";
    text += "~~\t1\r\n";
    for (const std::string& row : links)
        text += row + "\r\n";
    text += "~~\r\n~~\r\n";
    return text;
}

// Orders: a key, a name and a decimal total one under the other; Lines:
// three rows of two shown columns and a hidden one.
const std::vector<std::string> order_fields = {
    "Orders\torders\tid\t4\t10\t4\t0\t1\t1\t1",
    "Orders\torders\tname\t12\t0\t20\t0\t\t1\t1",
    "Orders\torders\ttotal\t3\t8\t10\t2\t\t1\t1",
    "Lines\tlines\tproduct\t12\t0\t10\t0\t\t1\t3",
    "Lines\tlines\tqty\t5\t5\t2\t0\t\t1\t3",
    "Lines\tlines\torder_id\t4\t10\t4\t0\t1\t0\t3",
};
// The second link leads to a panel that no field row defines. It is there to show what the script
// gets for it: Pid0 in place of a panel number.
const std::vector<std::string> order_links = {"Orders\tLines\tid\torder_id\t2", "Orders\tNowhere\tid\tx\t1"};

// An object of a form file read back.
struct Object {
    std::string name;
    WORD kind;
    RECT rect;
    WORD flags;
    // Read for Data Fields; for objects of another kind it stays zeroed.
    FieldValue field;
    std::string label;  // a Data Field's data: the text drawn as its label
};

// A test writes DEF.ZFD with write_definition, runs generate, and then looks at the results:
// objects_of loads the form file, text_of reads the script.
class FormGenerator : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        open_form();
    }
    void TearDown() override
    {
        // A null key removes the whole [FormGen] section, so settings written by one test do not
        // change the forms that the next one generates.
        WritePrivateProfileString("FormGen", nullptr, nullptr, "ZNLEDIT.INI");
        SqlFormTest::TearDown();
    }

    void write_definition(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the CR LF line ends exactly as given, and a NUL byte is written after
        // the text.
        std::ofstream(dir.file(name), std::ios::binary) << text << '\0';
    }

    // Generates from DEF.ZFD into the output name: the result, with the
    // names the buffers received.
    int generate(const std::string& output, std::string* chosen = nullptr)
    {
        char definition_name[256];
        char form_name[256];
        // The definition is named without its extension although the file is DEF.ZFD, so each call
        // also relies on the generator to add it.
        std::snprintf(definition_name, sizeof definition_name, "%s", dir.dos_file("DEF").c_str());
        // The form name goes in and comes out through this buffer. An empty one lets the generator
        // derive the name from the definition, which gives DEF.ZNL.
        std::snprintf(form_name, sizeof form_name, "%s", output.c_str());
        int result = generate_form_from_definition(form, definition_name, form_name);
        // The name is handed back whatever the result was, so a caller has to look at the result
        // first.
        if (chosen)
            *chosen = form_name;
        return result;
    }

    std::vector<Object> objects_of(const std::string& file) const
    {
        std::vector<Object> objects;
        HGLOBAL record = load_form_file(dir.dos_file(file).c_str());
        {
        // The inner braces end the lock before the record is freed below. This local form also
        // hides the fixture's open form of the same name.
        LockedBlock<FormRecord> form{record};
        // If the record cannot be locked the loop does not run, and the caller gets an empty list.
        for (int i = 0; form && i < form->object_count; ++i) {
            const FormObject& object = form_objects(form.get())[i];
            // Everything is copied out of the record, since its blocks are gone once the record is
            // freed. An object without a name gets an empty string.
            Object copy{heap_text(object.name) ? heap_text(object.name) : "", object.kind, object.rect, object.flags,
                        {}, {}};
            // The style block is read as a FieldValue just for Data Fields, because what it holds
            // depends on the kind of the object.
            if (object.kind == static_cast<WORD>(ObjectKind::DataField)) {
                if (LockedBlock<const FieldValue> field{object.style})
                    copy.field = *field;
                // The length is bounded by the size of the block, so a label that fills it without
                // a terminating NUL is not read past its end.
                if (LockedBlock<const char> label{object.data})
                    copy.label.assign(label.get(), strnlen(label.get(), label.size()));
            }
            objects.push_back(copy);
        }
        }
        if (record)
            free_form_record(record);
        return objects;
    }
    std::string text_of(const std::string& file) const
    {
        // Binary mode leaves CR LF visible to the comparisons. A file that cannot be opened reads
        // as an empty string.
        std::ifstream in(dir.file(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

std::vector<std::string> names_of(const std::vector<Object>& objects)
{
    std::vector<std::string> names;
    for (const auto& object : objects)
        names.push_back(object.name);
    return names;
}

} // namespace

TEST_F(FormGenerator, ADefinitionBecomesAFormOfPanelsFieldsAndButtonsAndItsScript)
{
    write_definition("DEF.ZFD", definition(order_fields, order_links));
    std::string chosen;
    ASSERT_EQ(generate("", &chosen), 1);
    std::string form_file = dir.dos_file("DEF.ZNL");
    // The path is upper-cased in place, to compare with the name that the generator wrote back.
    AnsiUpper(form_file.data());
    EXPECT_EQ(chosen, form_file) << "upper-cased";
    std::vector<Object> objects = objects_of("DEF.ZNL");
    // The order is Main, the panels, their fields and the buttons. A repeated panel is written row
    // by row, all columns of row 1 before row 2. The indexes used below follow from this: 3 to 5
    // are the Orders fields, 6 to 8 the first Lines row, 9 to 11 the second.
    EXPECT_EQ(names_of(objects),
              (std::vector<std::string>{"Main", "Orders", "Lines", "Orders.id", "Orders.name", "Orders.total",
                                        "Lines.product.1", "Lines.qty.1", "Lines.order_id.1", "Lines.product.2",
                                        "Lines.qty.2", "Lines.order_id.2", "Lines.product.3", "Lines.qty.3",
                                        "Lines.order_id.3", "PFirst", "PPrevious", "PNext", "PLast", "PConnect"}));

    LONG base = GetDialogBaseUnits();
    // With a base height of 16 a row is 17 pixels: id runs from 34 to 68, and name starts at 34 +
    // 34 + 1 = 69.
    int row = HIWORD(base) + 1;
    const Object& id = objects[3];
    EXPECT_EQ(id.rect.left, LOWORD(base));
    EXPECT_EQ(id.rect.top, 2 * row);
    EXPECT_EQ(id.rect.bottom - id.rect.top, 2 * row);
    EXPECT_EQ(objects[4].rect.top, id.rect.top + 2 * row + 1) << "single fields one under the other";
    const Object& product1 = objects[6];
    const Object& qty1 = objects[7];
    // The repeated panel continues below the last single field, with the same gap of one pixel.
    EXPECT_EQ(product1.rect.top, objects[5].rect.top + 2 * row + 1);
    EXPECT_EQ(qty1.rect.top, product1.rect.top) << "repeated columns side by side";
    EXPECT_EQ(qty1.rect.left, product1.rect.right + 1);
    EXPECT_EQ(objects[9].rect.top, product1.rect.bottom) << "the second row under the first";
    // A further row is a single line of row + 1 pixels, about half the height of a field that has
    // a label above its value.
    EXPECT_EQ(objects[9].rect.bottom - objects[9].rect.top, row + 1);
    EXPECT_EQ(objects[8].rect.left, qty1.rect.right + 1) << "the hidden column stands after the shown ones";
    EXPECT_TRUE(objects[8].flags & OBJECT_HIDDEN);
    EXPECT_FALSE(objects[7].flags & OBJECT_HIDDEN);

    // Property blocks: the decimal total, the first row, a further row.
    const FieldValue& total = objects[5].field;
    // The total column has type 3, length 10 and scale 2 in the definition; the length returns as
    // max_length and the scale as format_parameter.
    EXPECT_EQ(int{total.value_type}, GENERATED_DECIMAL);
    EXPECT_EQ(int{total.carried_180}, 0x3000);
    EXPECT_EQ(int{total.max_length}, 10);
    EXPECT_EQ(int{total.format_family}, 1);
    EXPECT_EQ(int{total.format_parameter}, 2);
    EXPECT_EQ(int{total.format_variant}, 4);
    EXPECT_EQ(int{total.layout}, 16);
    EXPECT_EQ(int{total.label.draw_text_format}, 0x20);
    DWORD frame = 0;
    // The four bytes from text_effects on are read as one DWORD, so the frame can be compared as a
    // single number.
    std::memcpy(&frame, &total.label.text_effects, sizeof frame);
    EXPECT_EQ(frame, 0x0F010004u) << "Style 1,1,4,0";
    COLORREF label_color = total.label.text_color;
    COLORREF fill_color = total.value_style.fill_color;
    EXPECT_EQ(label_color, RGB(0, 0, 128));
    EXPECT_EQ(fill_color, RGB(192, 192, 192));
    EXPECT_EQ(int{total.label.fill_pattern}, 42);
    // A repeated field differs from a single one in these values: layout 17 against 16 and draw
    // format 0x21 against 0x20 for total.
    EXPECT_EQ(int{product1.field.layout}, 17);
    EXPECT_EQ(int{product1.field.label.draw_text_format}, 0x21);
    EXPECT_EQ(int{product1.field.carried_180}, 0x80);
    EXPECT_EQ(objects[5].label, "total");
    EXPECT_EQ(product1.label, "product") << "the first row of a repeated field heads its column";
    EXPECT_EQ(objects[9].label, "") << "a further row, one line high, shows its value without a label over it";
    EXPECT_EQ(int{objects[10].field.value_type}, GENERATED_INTEGER) << "qty, row 2";
    // The limit is one more than the precision of 5 and is not the column's length, which is 2.
    EXPECT_EQ(int{objects[10].field.max_length}, 6);

    EXPECT_EQ(text_of("DEF.ZNS"), "DECLARE SUB PConnect(Event)\r\n"
                                  "SUB PConnect(Event)\r\n"
                                  "  hWnd=WinGetHandle()\r\n"
                                  "  ConnectNb= 1\r\n"
                                  "  SQLCONNECT2(ConnectNb)\r\n"
                                  "  Pid1=PanelAccess(hWnd,1,\"Orders\",ConnectNb,\"id\",\"orders\")\r\n"
                                  "  PanelSetOrderBy(Pid1,\"id\")\r\n"
                                  "  Pid2=PanelAccess(hWnd,2,\"Lines\",ConnectNb,\"order_id\",\"lines\")\r\n"
                                  "  PanelSetOrderBy(Pid2,\"order_id\")\r\n"
                                  "  Ok=PanelLink(Pid1,Pid2,\"id\",\"order_id\")\r\n"
                                  "  Ok=PanelLink(Pid1,Pid0,\"id\",\"x\")\r\n"
                                  "  NbRows=PanelRequest(Pid1)\r\n"
                                  "END SUB\r\n"
                                  "DECLARE SUB PFirst()\r\nSUB PFirst()\r\n  PanelFirst(Pid1)\r\nEND SUB\r\n"
                                  "DECLARE SUB PPrevious()\r\nSUB PPrevious()\r\n  PanelPrior(Pid1)\r\nEND SUB\r\n"
                                  "DECLARE SUB PNext()\r\nSUB PNext()\r\n  PanelNext(Pid1)\r\nEND SUB\r\n"
                                  "DECLARE SUB PLast()\r\nSUB PLast()\r\n  PanelLast(Pid1)\r\nEND SUB\r\n");
    // The generator works inside the open form it is given, so its helper object must not be left
    // behind there.
    EXPECT_EQ(find_object_by_name(form, "_HIDTDESC_", nullptr, nullptr), -1) << "the hidden table is gone";
}

// CODEWELL, started from the program's directory, compiles the script
// beside the form, in a directory whose name holds a blank too.
TEST_F(FormGenerator, TheScriptCompilesAndQuotesInNamesStayInsideTheirStrings)
{
    // The panel name holds quotes, which the script has to double. A single quote mark left as it
    // is would end the string in the PanelAccess line early.
    write_definition("DEF.ZFD", definition({"Say \"hi\"\torders\tid\t4\t10\t4\t0\t1\t1\t1"}));
    ASSERT_EQ(generate(dir.dos_file("Q")), 1);
    EXPECT_NE(text_of("Q.ZNS").find("PanelAccess(hWnd,1,\"Say \"\"hi\"\"\",ConnectNb,\"id\",\"orders\")"),
              std::string::npos);
    // The .ZNX file is the compiler's result, so its existence shows that the generated script was
    // accepted.
    EXPECT_TRUE(std::filesystem::exists(dir.file("Q.ZNX"))) << "CODEWELL compiled the script";

    std::filesystem::create_directories(dir.file("TWO WORDS"));
    ASSERT_EQ(generate(dir.dos_file("TWO WORDS\\F")), 1);
    // The generator was given the path with a backslash; the test looks for the same file with a
    // forward slash.
    EXPECT_TRUE(std::filesystem::exists(dir.file("TWO WORDS/F.ZNX")));
}

TEST_F(FormGenerator, FieldsOfAnAllHiddenPanelStayAtItsFirstPlaceAndScriptsReachTheGenerator)
{
    // Both columns have 0 as their show item, so the panel has no shown field after which the
    // hidden ones could be placed.
    write_definition("DEF.ZFD", definition({"Keys\tk\ta\t4\t10\t4\t0\t1\t0\t1",
                                            "Keys\tk\tb\t4\t10\t4\t0\t\t0\t1"}));
    script_test::Outcome out =
        script_test::run_main(dir, " r = GenerateForm(\"" + dir.dos_file("DEF") + "\", \"\")\n", form);
    // The result tells that the script ran to its end; what GenerateForm returned is in the
    // variable, checked on the next line.
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("R"), 1);
    std::vector<Object> objects = objects_of("DEF.ZNL");
    // Main and the panel take the indexes 0 and 1, so the two fields are 2 and 3.
    ASSERT_EQ(names_of(objects)[2], "Keys.a");
    EXPECT_TRUE(EqualRect(&objects[2].rect, &objects[3].rect));
    EXPECT_TRUE(objects[2].flags & OBJECT_HIDDEN);

    // Native handlers reach it through the C API.
    char definition_name[256];
    char form_name[256];
    // Here the definition is named with its extension, while generate leaves it out; both ways
    // have to work.
    std::snprintf(definition_name, sizeof definition_name, "%s", dir.dos_file("DEF.ZFD").c_str());
    // A new output name keeps the files of the first generation out of the way, so no question
    // about existing files comes up.
    std::snprintf(form_name, sizeof form_name, "%s", dir.dos_file("BY_API").c_str());
    EXPECT_EQ(api_generate_form_from_definition(form, definition_name, form_name), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("BY_API.ZNL")));
}

TEST_F(FormGenerator, WhatGeneratesNothing)
{
    // No row names a column.
    write_definition("DEF.ZFD", definition({"Orders\torders\t\t4", "Orders\torders"}));
    // The first row has an empty column item and the second ends after its table, so there is
    // nothing to build a field from.
    EXPECT_EQ(generate(""), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("DEF.ZNL")));

    // The user keeps the files that are there.
    write_definition("DEF.ZFD", definition(order_fields));
    std::ofstream(dir.file("DEF.ZNS")) << "kept";
    // The answer is queued before the call, because the box is answered while generate is still
    // running. An existing script alone is enough to raise the question, as there is no form file
    // at this point.
    platform::queue_message_box_answer(IDCANCEL);
    EXPECT_EQ(generate(""), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("DEF.ZNL")));
    EXPECT_EQ(text_of("DEF.ZNS"), "kept");

    // A script that cannot be created: 0, and no compiler runs.
    std::filesystem::create_directories(dir.file("S.ZNS"));
    // A directory already has the name of the script, so a file of that name cannot be created.
    EXPECT_EQ(generate(dir.dos_file("S")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("S.ZNX")));
    // The helper object is removed after failed runs as well as after successful ones.
    EXPECT_EQ(find_object_by_name(form, "_HIDTDESC_", nullptr, nullptr), -1);
}

// A form file keeps coordinates in 16-bit twips (about 2184 pixels at
// 96 dpi): a definition whose fields would lie beyond is not generated,
// and the user is told which field goes too far, where the form would
// have stacked the far fields at its edge.
// A form keeps an object's name to 70 characters: a field whose name
// would be cut could never be found by its panel, so such a definition
// generates nothing, and the user is told which field it is.
TEST_F(FormGenerator, AFieldWhoseNameAFormCannotKeepGeneratesNothing)
{
    // The row number counts towards the limit. In the last case the names of rows 1 to 9 have 30 +
    // 1 + 37 + 2 = 70 characters and would fit; the name of row 10 has 71, and that one name is
    // enough to refuse the whole definition.
    const struct {
        size_t panel, column;
        const char* repeated;
        bool generated;
    } cases[] = {
        {40, 29, "1", true},   // "panel.column", 70 characters
        {40, 30, "1", false},  // 71
        {30, 36, "10", true},  // "panel.column.10", 70
        {30, 37, "10", false}, // 71
    };
    for (const auto& c : cases) {
        std::string panel(c.panel, 'p'), column(c.column, 'c');
        SCOPED_TRACE(panel.size() + column.size());
        write_definition("DEF.ZFD", definition({panel + "\tt\t" + column + "\t4\t10\t4\t0\t1\t1\t" + c.repeated}));
        // Files from the case before are removed, since they would raise the question about
        // existing files and upset the checks on what was written.
        std::filesystem::remove(dir.file("DEF.ZNL"));
        std::filesystem::remove(dir.file("DEF.ZNS"));
        // An answer is queued just for the cases that show a box, so none is left over for a later
        // case.
        if (!c.generated)
            platform::queue_message_box_answer(IDOK);
        // The list of shown boxes grows through the whole run, so the test compares with the count
        // taken before the call.
        size_t boxes = platform::shown_message_boxes().size();
        EXPECT_EQ(generate(""), c.generated ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(dir.file("DEF.ZNS")), c.generated);
        if (c.generated) {
            std::vector<std::string> names = names_of(objects_of("DEF.ZNL"));
            // A field with one row gets no row number in its name; for ten rows the name looked
            // for is that of the last one, which is the longest.
            std::string last = panel + "." + column + (c.repeated == std::string("1") ? "" : "." + std::string(c.repeated));
            EXPECT_NE(std::find(names.begin(), names.end(), last), names.end()) << "kept whole";
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("DEF.ZNL")));
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        std::string told = platform::shown_message_boxes().back().text;
        // The message names the field as panel.column, without the row number that made the name
        // too long.
        EXPECT_NE(told.find("is not generated: the name of its field " + panel + "." + column), std::string::npos)
            << told;
    }
}

TEST_F(FormGenerator, FieldsBeyondWhatAFormFileHoldsGenerateNothing)
{
    // Makes count shown columns c1, c2 and so on in one panel, without a key. The width item is
    // the column's length, and repeated decides between fields one under the other and columns
    // side by side.
    auto fields = [](int count, const char* width, const char* repeated) {
        std::vector<std::string> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back("Big\tbig\tc" + std::to_string(i) + "\t1\t0\t" + width + "\t0\t\t1\t" + repeated);
        return rows;
    };
    // With rows of 17 pixels a single field takes 35, so 80 of them need about 2800 pixels against
    // a reach of 2184. Which field is the first beyond depends on the font, so the expected text
    // stops at "Big.c", except where c1 is the only column.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        const char* beyond;
    } too_large[] = {
        {"80 fields one under the other", fields(80, "10", "1"), "Big.c"},
        {"wide columns side by side", fields(12, "50", "3"), "Big.c"},
        {"a column of 300 repeated rows", fields(1, "10", "300"), "Big.c1"},
    };
    for (const auto& c : too_large) {
        SCOPED_TRACE(c.name);
        write_definition("DEF.ZFD", definition(c.rows));
        platform::queue_message_box_answer(IDOK);
        size_t boxes = platform::shown_message_boxes().size();
        EXPECT_EQ(generate(""), 0);
        EXPECT_FALSE(std::filesystem::exists(dir.file("DEF.ZNL")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("DEF.ZNS")));
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        std::string told = platform::shown_message_boxes().back().text;
        EXPECT_NE(told.find("is not generated: its field " + std::string(c.beyond)), std::string::npos) << told;
    }
    // A form that fits is generated, its last field inside the file's reach;
    // fields below or right of the window get the scroll bar of that axis,
    // a form whose fields all fit in the window none.
    auto window_style = [this] {
        // Reads the style from the saved file, so the test sees what was stored and not the state
        // of an open window.
        HGLOBAL record = load_form_file(dir.dos_file("DEF.ZNL").c_str());
        DWORD style = 0;
        if (LockedBlock<FormRecord> form{record})
            style = form->window_style;
        if (record)
            free_form_record(record);
        // The other style bits are masked out, so a case can compare with the scroll bars alone.
        return style & (WS_VSCROLL | WS_HSCROLL);
    };
    // Forty fields of 35 pixels come to about 1400: beyond the window but within the file's reach,
    // which is why this form is generated and gets a vertical bar.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        DWORD bars;
    } fitting[] = {
        {"40 fields one under the other", fields(40, "10", "1"), WS_VSCROLL},
        {"5 wide columns side by side", fields(5, "50", "2"), WS_HSCROLL},
        {"3 fields", fields(3, "10", "1"), 0},
    };
    for (const auto& c : fitting) {
        SCOPED_TRACE(c.name);
        write_definition("DEF.ZFD", definition(c.rows));
        std::filesystem::remove(dir.file("DEF.ZNL"));
        std::filesystem::remove(dir.file("DEF.ZNS"));
        ASSERT_EQ(generate(""), 1);
        EXPECT_EQ(window_style(), c.bars);
    }
    write_definition("DEF.ZFD", definition(fields(40, "10", "1")));
    std::filesystem::remove(dir.file("DEF.ZNL"));
    std::filesystem::remove(dir.file("DEF.ZNS"));
    ASSERT_EQ(generate(""), 1);
    std::vector<Object> objects = objects_of("DEF.ZNL");
    // Main, one panel, forty fields and five buttons. The fields start at index 2, so the last one
    // is 41.
    ASSERT_EQ(objects.size(), 1u + 1u + 40u + 5u);
    // Were far fields stacked at the edge, the two tops would be equal, so the comparison is
    // strict.
    EXPECT_GT(objects[41].rect.top, objects[40].rect.top) << "the last field stands under the one before";
}

TEST_F(FormGenerator, SettingsOfTheFormGenSection)
{
    // Each case writes one key and checks what the reader makes of it. Font sizes 0 and 81 fall
    // back to 8, while 12 is kept. A colour part above 255 keeps its low byte, so 300 becomes 44,
    // and blanks separate parts as commas do. A colour with two parts gives the default.
    const struct {
        const char* key;
        const char* value;
        std::function<bool(const FormGenSettings&)> holds;
    } cases[] = {
        {"ScreenType", "8", [](const FormGenSettings& s) { return s.form_width == 819 && s.form_height == 614; }},
        {"ScreenType", "s", [](const FormGenSettings& s) { return s.form_width == 800 && s.form_height == 600; }},
        {"FontSize", "0", [](const FormGenSettings& s) { return s.font_size == 8; }},
        {"FontSize", "81", [](const FormGenSettings& s) { return s.font_size == 8; }},
        {"FontSize", "12", [](const FormGenSettings& s) { return s.font_size == 12; }},
        {"ObjectColor", "-1,0,0",
         [](const FormGenSettings& s) { return s.object_color == RGB(192, 192, 192) && s.back_mode == 41; }},
        {"LabelColor", "300 ,1 2",
         [](const FormGenSettings& s) { return s.label_color == RGB(44, 1, 2); }},
        {"BorderColor", "1,2", [](const FormGenSettings& s) { return s.border_color == RGB(128, 128, 128); }},
        {"Style", "0,0,0,7",
         [](const FormGenSettings& s) {
             // A first number of 0 gives frame width 0 and frame kind 5. The label frame and the
             // frame of further rows then differ, and the fourth number, 7, becomes the value
             // frame.
             return s.frame_width == 0 && frame_kind(s) == 5 && s.label_frame == 0x8F000000u &&
                    s.further_frame == 0x8B000000u && s.value_frame == 7;
         }},
        {"Style", "2,1", [](const FormGenSettings& s) { return s.frame_width == 1 && s.label_frame == 0x0F010004u; }},
    };
    // The expected sizes, such as 819 by 614, are stated for 96 dpi, so the test stops at once on
    // another resolution.
    ASSERT_EQ(screen_dpi_x, 96);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The section is cleared first, or the key of the case before would still be set next to
        // the new one.
        WritePrivateProfileString("FormGen", nullptr, nullptr, "ZNLEDIT.INI");
        WritePrivateProfileString("FormGen", c.key, c.value, "ZNLEDIT.INI");
        // The settings start zeroed, so the defaults that the cases expect must have been put
        // there by the reader.
        FormGenSettings settings{};
        read_formgen_settings(&settings);
        EXPECT_TRUE(c.holds(settings));
    }
}
