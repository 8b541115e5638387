#include "form_source.h"

#include "runtime/forms/picture_fixture.h"
#include "runtime/forms/sample_form.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class FormSource : public FormFileTest {
protected:
    HGLOBAL compile(const std::string& source)
    {
        FormSourceResult result = compile_form_source(source);
        EXPECT_NE(result.record, 0) << result.error;
        return result.record;
    }

    // The source of a form file image, as the reverse prints it.
    std::string print_image(const std::vector<BYTE>& image)
    {
        HGLOBAL record = read(image);
        std::string source = print_form_source(record);
        free_form_record(record);
        return source;
    }
};

// Every kind with the fields a source names: texts, fonts, input types,
// a class name, table columns, a data field's texts.
const char* const every_kind_source = R"(caption "Customers"
position 20 30
size 600 400
extent 800 600
options 0x1
window-style 0x80CC0000
color 0xFF000000
menu "&File\r\n"

object Selection 1 "FID1"
rect 0 0 10 10

object Rectangle 2 "Frame"
rect 5 5 300 200
style 88
style.pen_width 2
style.border_color 0xFF
style.fill_pattern 41

object RoundRectangle 3 "Round"
rect 10 10 50 50

object Ellipse 4 "Dot"
rect 10 10 50 50

object Line 5 "Rule"
rect 0 100 600 100

object EditBox 6 "Notes"
rect 10 220 300 300
events 0x10
flags 0x8
style 105
style.font.height -240
style.font.weight 400
style.font.face "MS Sans Serif"
style.fill_color 0xFFFFFF
style.option_91 1
style.option_93 1
style.option_95 1
style.window_style 0x40B100C4
data "Delivered on Monday"

object Table 7 "Orders"
rect 310 10 590 200
style 722
style.default_column_width 80
style.row_height 13
style.first_visible_row 1
style.first_visible_column 1
style.row_count 10
style.column_count 2
column 0 40 "" 0
column 1 80 "Item" 0
column 2 120 "Price" 4
data "Tea\t1.20\rCake\t2.50"

object PictureTextBox 8 "Caption"
rect 10 310 200 330
data "Customer list"

object Group 9 "Shapes"
rect 0 0 50 50
data x"020003000400"

object MenuItem 10 "Main"
rect 0 0 0 0
events 0x1

object InputBox 11 "Name"
rect 10 340 200 360
accelerator 0x11 0x4E
style 406
style.option_91 1
style.option_99 255
style.input_type 0x1080
style.max_length 30
style.template "UUaaaaaaaaaa"
style.help_text "The customer's name"
data "Ada"

object Button 12 "Ok"
rect 400 340 480 370
flags 0x2
style 105
style.window_style 0x40010000
action "CHAIN" "orders" "orders.znl"
data "OK"

object ListBox 13 "Cities"
rect 210 220 300 300
style 105
style.option_99 1
style.window_style 0x40A10183
action 200 "SHOW" "Ok" ""
data "London\r\nParis"

object ComboBox 14 "Country"
rect 210 310 300 330
style 105
style.window_style 0x40210003

object ScrollBar 15 "Zoom"
rect 310 210 590 225
style 105
style.window_style 0x40010000
data x"0a001400"

object DataField 16 "Total"
rect 310 240 590 260
style 242
style.value_style.font.face "Courier"
style.layout 64
style.max_length 20
style.value_text "12.50"
style.procedure_text "0;100"
style.procedure_word 0x1
style.help_text "The order's total"
data "Total:"

object Panel 17 "Panel"
rect 0 0 600 400

object ExtendedTable 18 "Sheet"
rect 310 270 590 330
style 105
style.window_style 0x40B10080
data x"5a4e4c4700010203"

object OptionList 19 "Options"
rect 10 370 200 390
style 105
style.window_style 0x40810000
data x"01020304"

object LockedGroup 20 "Locked"
rect 0 0 10 10
data x"01000200"

object CustomControl 21 "Dial"
rect 500 10 590 100
sub-kind 0x1
companion 5
style 393
style.window_style 0x50800000
style.class_name "KDial"
action "SCRIPT" "" ""
)";

TEST_F(FormSource, ASourceSavedAndPrintedComesBackAsItWas)
{
    HGLOBAL record = compile(every_kind_source);
    ASSERT_NE(record, 0);
    EXPECT_EQ(print_image(write(record)), every_kind_source);
    free_form_record(record);
}

TEST_F(FormSource, APrintedFormCompilesToTheSameFile)
{
    HGLOBAL sample = make_sample_form();
    std::vector<BYTE> image = write(sample);
    std::string source = print_image(image);
    HGLOBAL compiled = compile(source);
    ASSERT_NE(compiled, 0);
    EXPECT_EQ(write(compiled), image);
    free_form_record(compiled);
    free_form_record(sample);
}

std::string hex_bytes(const std::vector<BYTE>& bytes)
{
    std::string text = "x\"";
    char digits[3];
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text + "\"";
}

// A bitmap and a metafile picture are printed as their form-file blocks and
// compile back to the same pictures.
TEST_F(FormSource, PicturesComeBackThroughTheirSource)
{
    std::vector<BYTE> rows = {0x23, 0, 0, 0, 0x01, 0, 0, 0};
    std::vector<BYTE> metafile = {8, 0, 100, 0, 100, 0, 0, 0};
    std::vector<BYTE> bits = sample_metafile_bits();
    metafile.insert(metafile.end(), bits.begin(), bits.end());
    std::string source = "object PictureTextBox 1 \"Bitmap\"\nrect 0 0 20 20\nsub-kind 0x2\ndata " +
                         hex_bytes(bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, rows)) +
                         "\n\nobject Button 2 \"Metafile\"\nrect 0 0 20 20\nsub-kind 0x3\ndata " +
                         hex_bytes(metafile) + "\n";
    HGLOBAL record = compile(source);
    ASSERT_NE(record, 0);
    std::vector<BYTE> image = write(record);
    std::string printed = print_image(image);
    HGLOBAL again = compile(printed);
    ASSERT_NE(again, 0);
    EXPECT_EQ(write(again), image) << printed;
    EXPECT_EQ(bitmap_pixels(static_cast<HBITMAP>(object_at(again, 0).data)),
              (std::vector<std::vector<COLORREF>>{{RGB(255, 0, 0), RGB(0, 255, 0)},
                                                  {RGB(0, 0, 255), RGB(255, 255, 255)}}));
    {
        LockedBlock<const METAFILEPICT> picture(object_at(again, 1).data);
        ASSERT_TRUE(picture);
        EXPECT_EQ(metafile_bits(picture->hMF), bits);
    }
    free_form_record(again);
    free_form_record(record);
}

// Bytes of a style record that no field names come back through the
// source: slack behind a head, the start of a field that the record's end
// cuts off, and what follows a Table's last whole column.
TEST_F(FormSource, StyleBytesThatNoFieldNamesComeBack)
{
    HGLOBAL record = compile("object Rectangle 1 \"Slack\"\nstyle 96\n\nobject Button 2 \"Cut\"\nstyle 92\n\n"
                             "object Table 3 \"Part\"\nstyle 400\n");
    ASSERT_NE(record, 0);
    for (int index : {0, 1, 2}) {
        LockedBlock<BYTE> style(object_at(record, index).style);
        style.get()[style.size() - 1] = 0x5A;
    }
    std::vector<BYTE> image = write(record);
    std::string printed = print_image(image);
    HGLOBAL again = compile(printed);
    ASSERT_NE(again, 0);
    EXPECT_EQ(write(again), image) << printed;
    free_form_record(again);
    free_form_record(record);
}

// A Data Field given no value is empty: its type's null value, not 0. A
// value of zeros is a value and comes back through the printer.
TEST_F(FormSource, ADataFieldWithoutAValueStartsEmpty)
{
    const struct {
        int type;
        std::vector<BYTE> value;
    } cases[] = {
        {1, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
        {2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F}},
        {4, {0, 0, 0, 0, 0, 0, 0, 0}},
        {5, {24, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::string field = "object DataField 1 \"F\"\nrect 0 0 10 10\nstyle 242\nstyle.value_type " +
                            std::to_string(c.type) + "\n";
        HGLOBAL record = compile(field);
        ASSERT_NE(record, 0);
        {
            LockedBlock<const FieldValue> style(object_at(record, 0).style);
            EXPECT_EQ(std::vector<BYTE>(style->value, style->value + 8), c.value);
        }
        EXPECT_EQ(print_image(write(record)).find("style.value "), std::string::npos);
        free_form_record(record);

        HGLOBAL zero = compile(field + "style.value x\"0000000000000000\"\n");
        ASSERT_NE(zero, 0);
        std::vector<BYTE> image = write(zero);
        HGLOBAL again = compile(print_image(image));
        ASSERT_NE(again, 0);
        EXPECT_EQ(write(again), image);
        free_form_record(again);
        free_form_record(zero);
    }
}

TEST_F(FormSource, ThePrinterKeepsIdsCapacityAndTheLastId)
{
    const char* source = "caption \"\"\nposition 0 0\nsize 0 0\nextent 0 0\nwindow-style 0x0\ncolor 0x0\n"
                         "capacity 60\nlast-id 40\n\nobject Rectangle 7 \"\"\nrect 0 0 0 0\n\n"
                         "object Ellipse 3 \"Second\"\nrect 1 2 3 4\n";
    HGLOBAL record = compile(source);
    ASSERT_NE(record, 0);
    EXPECT_EQ(GlobalSize(record), 184u + 60 * 82);
    EXPECT_EQ(object_ids(record), (std::vector<WORD>{7, 3}));
    EXPECT_EQ(print_image(write(record)), source);
    free_form_record(record);
}

TEST_F(FormSource, CoordinatesUpToWhatAFormFileHoldsComeBack)
{
    const char* source = "caption \"\"\nposition -2184 0\nsize 2184 2184\nextent 0 0\nwindow-style 0x0\n"
                         "color 0x0\n\nobject Rectangle 1 \"\"\nrect -2184 -2184 2184 2184\n";
    HGLOBAL record = compile(source);
    ASSERT_NE(record, 0);
    EXPECT_EQ(print_image(write(record)), source);
    free_form_record(record);
}

TEST_F(FormSource, BadSourcesAreRefusedWithTheirLine)
{
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"caption \"open", "line 1: a text is not closed"},
        {"colour 5", "line 1: 'colour' is no form field"},
        {"caption \"" "0123456789012345678901234567890123456789X\"", "line 1: caption holds at most 40 characters"},
        {"\nobject Circle 1 \"\"", "line 2: 'Circle' is no object kind"},
        {"object Rectangle 0 \"\"", "line 1: an object id is a number from 1 to 65535"},
        {"object Rectangle 1 \"\"\nobject Ellipse 1 \"\"", "line 2: object id 1 is given twice"},
        {"object Rectangle 1 \"\"\nrect 1 2 3", "line 2: rect takes 4 numbers"},
        {"object Rectangle 1 \"\"\nflags 0x10000", "line 2: flags takes numbers of 2 bytes"},
        {"object Rectangle 1 \"\"\nstyle.window_style 1", "line 2: 'window_style' is no style field of this kind"},
        {"object Button 1 \"\"\nstyle 90\nstyle.window_style 1", "line 3: the style record of 90 bytes has no"},
        {"object DataField 1 \"\"\nstyle 100", "line 2: a data field's style has 242 bytes"},
        {"object Rectangle 1 \"\"\nstyle 87", "line 2: style takes a size from 88 to 65535"},
        {"object Rectangle 1 \"\"\nstyle 88\nstyle.tail x\"00\"", "line 3: the style record of 88 bytes has no tail"},
        {"object Rectangle 1 \"\"\nstyle 90\nstyle.tail x\"00\"", "line 3: tail takes 2 bytes"},
        {"object DataField 1 \"\"\nstyle.value_text \"x\"\nstyle.value_type 1",
         "line 3: value_text is given for a value type without text"},
        {"object Rectangle 1 \"\"\ncolumn 1 80 \"A\" 0", "line 2: only Tables have columns"},
        {"object Button 1 \"\"\naction \"CHAIN\" \"x\"", "line 2: action takes [size] keyword target argument"},
        {"last-id 1\nobject Rectangle 2 \"\"", "line 2: last-id 1 is below the highest object id"},
        {"object Rectangle 1 \"\"\ndata 5", "line 2: data takes a text or a byte string"},
        {"object PictureTextBox 1 \"\"\ndata \"not a BMP\"\nsub-kind 0x2",
         "line 2: the data of a bitmap picture is no BMP image"},
        {"object Button 1 \"\"\nsub-kind 0x3\ndata x\"0800\"\nobject Line 2 \"\"",
         "line 3: the data of a metafile picture is no metafile"},
        {"object Rectangle 1 \"\"\nreserved-2 x\"00\"", "line 2: reserved-2 takes 8 bytes"},
        // At 96 dpi a pixel is 15 twips: 2184 pixels are the most a form file holds.
        {"size 2185 100", "line 1: size value 2185 is beyond the 32767 twips a form file holds"},
        {"object Rectangle 1 \"\"\nrect 0 -2185 10 10", "line 2: rect value -2185 is beyond the 32767 twips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        FormSourceResult result = compile_form_source(c.source);
        EXPECT_EQ(result.record, 0);
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    }
}

// The object array's 16-bit capacity grows by 20, so 65520 objects fill a
// form; one more is refused for that, not for want of memory.
TEST_F(FormSource, AFormHoldsAtMost65520Objects)
{
    std::string source;
    for (int id = 1; id <= 65521; ++id)
        source += "object Line " + std::to_string(id) + " \"\"\n";
    FormSourceResult result = compile_form_source(source);
    EXPECT_EQ(result.record, 0);
    EXPECT_EQ(result.error, "line 65521: a form holds at most 65520 objects");
}

} // namespace

namespace {

// Runs formsrc with the arguments (a shell's words) in the directory: its
// exit status and what it wrote on standard error (and standard output).
// Its PWD names another directory, as a stale one would: the tool must go
// by its working directory. `environment` is put before the command.
int run_formsrc_in(const testing_support::TempDir& dir, const std::string& arguments, std::string* output,
                   const std::string& environment = "")
{
    std::string command = "cd '" + dir.path() + "' && PWD=/ ZENDREL_DISPLAY=headless " + environment +
                          " timeout 60 " ZENDREL_BINARY_DIR "/bin/formsrc 2>&1 " + arguments;
    FILE* run = popen(command.c_str(), "r");
    if (!run)
        return -1;
    char chunk[256];
    while (size_t n = fread(chunk, 1, sizeof chunk, run))
        output->append(chunk, n);
    int status = pclose(run);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run_formsrc(const testing_support::TempDir& dir, const char* source, const char* form, std::string* output)
{
    return run_formsrc_in(dir, "compile '" + dir.file(source) + "' '" + dir.file(form) + "'", output);
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// formsrc is a build tool: a form file it cannot write (here one with the
// read-only attribute) is told on standard error, never in a message box
// that no one would answer, and it ends with 1.
TEST(FormsrcProgram, AFailureGoesToStandardErrorAndEndsWithOne)
{
    testing_support::TempDir dir;
    std::ofstream(dir.file("FORM.FRM")) << "caption \"Form\"\n";
    std::ofstream(dir.file("FORM.ZNL")) << "old form";
    chmod(dir.file("FORM.ZNL").c_str(), 0444);
    std::string output;
    EXPECT_EQ(run_formsrc(dir, "FORM.FRM", "FORM.ZNL", &output), 1);
    EXPECT_NE(output.find("FORM.ZNL: the file is read-only (DOS error 5)"), std::string::npos) << output;
    EXPECT_EQ(file_text(dir.file("FORM.ZNL")), "old form");
}

// A form source whose fields have Control or Evaluation procedures gets
// them compiled into its form file; one whose range cannot be written ends
// with 1 and says so, with no box for anyone to answer.
TEST(FormsrcProgram, FieldProceduresAreCompiledIntoTheFormFile)
{
    testing_support::TempDir dir;
    const char* fields = "caption \"Form\"\n\n"
                         "object InputBox 1 \"Qty\"\nrect 10 10 100 30\nstyle 406\n"
                         "style.input_type 0x1004\nstyle.procedure_kind 1\nstyle.procedure_text \"%s\"\n";
    char text[512];
    std::snprintf(text, sizeof text, fields, "1;100");
    std::ofstream(dir.file("GOOD.FRM")) << text;
    std::snprintf(text, sizeof text, fields, "5");
    std::ofstream(dir.file("BAD.FRM")) << text;

    std::string output;
    ASSERT_EQ(run_formsrc(dir, "GOOD.FRM", "GOOD.ZNL", &output), 0) << output;
    create_runtime_heaps();
    HGLOBAL record = load_form_file(testing_support::dos_path_of(dir.file("GOOD.ZNL")).c_str());
    ASSERT_NE(record, 0);
    HGLOBAL module = LockedBlock<FormRecord>(record)->procedures_handle;
    EXPECT_NE(module, HGLOBAL(0));
    free_form_record(record);
    destroy_runtime_heaps();

    output.clear();
    EXPECT_EQ(run_formsrc(dir, "BAD.FRM", "BAD.ZNL", &output), 1);
    EXPECT_NE(output.find("Field options are lost"), std::string::npos) << output;
}

// Relative names count from the working directory whatever the
// environment says of it; what cannot be read or written is told, and ends
// with 1, and an old source is kept when its new text does not fit on the
// disk.
TEST(FormsrcProgram, NamesCountFromTheWorkingDirectoryAndEveryFailureIsTold)
{
    testing_support::TempDir dir;
    std::ofstream(dir.file("FORM.FRM")) << "caption \"Form\"\n";
    std::filesystem::create_directory(dir.file("SUB"));
    const struct {
        const char* arguments;
        int status;
        const char* output; // a part of what it says
    } cases[] = {
        {"compile FORM.FRM FORM.ZNL", 0, ""},
        {"compile SUB/../FORM.FRM SUB/FORM.ZNL", 0, ""},
        {"print SUB/FORM.ZNL COPY.FRM", 0, ""},
        {"compile SUB FORM.ZNL", 1, "SUB: is a directory"},
        {"compile GONE.FRM FORM.ZNL", 1, "GONE.FRM: cannot be read"},
        {"print GONE.ZNL", 1, "GONE.ZNL: cannot be read\n"},
        {"print SUB", 1, "SUB: is a directory\n"},
        {"print FORM.ZNL SUB", 1, "SUB: is a directory"},
        {"print FORM.ZNL GONE/COPY.FRM", 1, "GONE/COPY.FRM: cannot be written"},
        {"print FORM.ZNL > /dev/full", 1, "FORM.ZNL: its source cannot be written to standard output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(run_formsrc_in(dir, c.arguments, &output), c.status) << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << output;
    }
    EXPECT_EQ(file_text(dir.file("FORM.ZNL")), file_text(dir.file("SUB/FORM.ZNL")));
    EXPECT_EQ(file_text(dir.file("COPY.FRM")).rfind("caption \"Form\"\n", 0), 0u);

    std::ofstream(dir.file("OLD.FRM")) << "caption \"Old\"\n";
    std::string output;
    {
        testing_support::FullDisk full(16);
        EXPECT_EQ(run_formsrc_in(dir, "print FORM.ZNL OLD.FRM", &output), 1);
    }
    EXPECT_NE(output.find("OLD.FRM: cannot be written whole"), std::string::npos) << output;
    EXPECT_EQ(file_text(dir.file("OLD.FRM")), "caption \"Old\"\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"COPY.FRM", "FORM.FRM", "FORM.ZNL", "OLD.FRM", "SUB"}));
}

// Host names reach the form-file functions through the runtime's drives,
// wherever they put C:; a path no drive holds is told.
TEST(FormsrcProgram, NamesGoThroughTheRuntimesDrives)
{
    testing_support::TempDir dir, outside;
    std::ofstream(dir.file("FORM.FRM")) << "caption \"Form\"\n";
    const std::string drives = "ZENDREL_DRIVES='C:=" + dir.path() + "'";
    const struct {
        std::string arguments;
        int status;
        std::string output; // a part of what it says
    } cases[] = {
        {"compile FORM.FRM FORM.ZNL", 0, ""},
        {"print FORM.ZNL COPY.FRM", 0, ""},
        {"compile FORM.FRM '" + outside.file("FORM.ZNL") + "'", 1, "FORM.ZNL: no DOS drive holds the path"},
        {"print '" + outside.file("FORM.ZNL") + "'", 1, "FORM.ZNL: no DOS drive holds the path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(run_formsrc_in(dir, c.arguments, &output, drives), c.status) << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << output;
    }
    EXPECT_EQ(file_text(dir.file("COPY.FRM")).rfind("caption \"Form\"\n", 0), 0u);
    EXPECT_TRUE(outside.names().empty());
}

} // namespace
