// The grid's data block: saving and loading give an equal grid, and a
// damaged block is refused whole, leaving the grid empty.
#include "grid_fixture.h"

#include "byte_reader.h"
#include "win/gdi.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace grid_tests;

namespace {

// Blocks of bytes go into a grid and the grid is read back through the fixture's helpers. The
// bytes come from three places: saved copies what a grid writes out of its global memory, block_of
// builds a small valid block by hand, and a fixture folder holds ready files. The vector they
// travel in owns its bytes, so a test can compare, cut or lengthen a block after the global memory
// is freed. A load that succeeds must replace what the grid held; after a refused one,
// expect_empty looks for leftovers of the old content and of the block.
std::vector<uint8_t> saved(HWND grid)
{
    DWORD size = 0;
    HGLOBAL block = save_grid_data(grid, &size, 0);
    EXPECT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), size);
    const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> copy(bytes, bytes + size);
    GlobalUnlock(block);
    GlobalFree(block);
    return copy;
}

// An empty vector is passed on as size 0, with a data pointer that may be null; the loop over cut
// blocks starts with that case.
BOOL load(HWND grid, const std::vector<uint8_t>& bytes)
{
    return load_grid_data(grid, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// The fields of a small block, laid out as the format says; each damaged
// case below changes one of them.
struct BlockFields {
    const char* texts = nullptr; // written with its NUL before the fields, as version 2 has them
    char signature[5] = "ZGRD";
    uint16_t version = 1;
    uint16_t columns = 3, rows = 2;
    uint16_t default_font = 1;
    // Changing this count does not change what block_of writes: one font record follows either
    // way, so 40000 claims far more fonts than the block has bytes for.
    uint16_t font_count = 1;
    // Axis 0 makes the size a column width, so the defaults give column 2 a width of 4.0. Axis 2
    // must be refused.
    uint8_t size_axis = 0;
    uint16_t size_number = 2;
    double size = 4.0;
    uint16_t title_number = 3;
    uint32_t title_length = 4; // "Town"
    uint32_t cell_count = 2;
    uint16_t first_column = 1, first_row = 1;
    // The flags tell which parts follow a cell's position, and block_of writes a background, a
    // text length and the text here whatever they say. A changed flag therefore no longer matches
    // the bytes after it.
    uint8_t first_flags = 1 | 2; // text and background
    uint16_t second_column = 3, second_row = 2;
    uint8_t second_flags = 8; // font
    uint16_t second_font = 1;
};

std::vector<uint8_t> block_of(const BlockFields& f)
{
    ByteWriter out;
    // The added 1 writes the closing NUL, which parts the texts from the signature. Without texts
    // nothing is written here, not even the NUL, and the block begins with the signature.
    if (f.texts)
        out.append(f.texts, std::strlen(f.texts) + 1);
    out.append(f.signature, 4);
    out.u16(f.version);
    out.u16(f.columns);
    out.u16(f.rows);
    out.u32(GRID_DEFAULT_COLOR); // default background
    out.u32(RGB(0, 0, 128));     // default text colour
    out.u16(f.default_font);
    out.u16(f.font_count);
    LOGFONT font{};
    font.lfHeight = -13;
    std::strcpy(font.lfFaceName, "Arial");
    out.record(font);
    out.u16(1); // one size
    out.u8(f.size_axis);
    out.u16(f.size_number);
    out.append(&f.size, sizeof f.size);
    out.u32(1); // one title: column 3
    out.u8(0);
    out.u16(f.title_number);
    out.u32(f.title_length);
    out.append("Town", 4);
    out.u32(f.cell_count);
    out.u16(f.first_column);
    out.u16(f.first_row);
    out.u8(f.first_flags);
    out.u32(RGB(255, 0, 0)); // background
    out.u32(2);              // text length
    out.append("ab", 2);
    out.u16(f.second_column);
    out.u16(f.second_row);
    out.u8(f.second_flags);
    out.u16(f.second_font);
    return out.bytes();
}

// A failing ASSERT returns from this function but not from the test, so a caller's loop goes on
// with its next case. The walk uses the counts the grid has at the time, 10 by 10 after a refused
// load.
void expect_empty(HWND grid)
{
    for (int row = 1; row <= get_row_count(grid); ++row)
        for (int column = 1; column <= get_column_count(grid); ++column)
            ASSERT_EQ(text_at(grid, column, row), "") << column << ", " << row;
    EXPECT_EQ(text_at(grid, 1, GRID_HEADER), "");
    // The block from block_of sets a default text colour of RGB(0, 0, 128), so this also catches a
    // load that took over the defaults before it failed.
    EXPECT_EQ(colors_at(grid, 1, 1), std::make_pair(GRID_DEFAULT_COLOR, GRID_DEFAULT_COLOR));
    EXPECT_DOUBLE_EQ(get_column_width(grid, 1), 10.0);
}

TEST_F(GridTest, SavingAndLoadingGivesAnEqualGrid)
{
    set_column_count(grid, 12);
    set_row_count(grid, 40);
    // 70000 is more than 16 bits can hold: a length stored in a WORD would come back as 70000 -
    // 65536 = 4464.
    std::string long_text(70000, 'q');
    set_cell_text(grid, 1, 1, "Oslo");
    set_cell_text(grid, 12, 40, long_text.c_str());
    set_cell_text(grid, 5, GRID_HEADER, "Price");
    set_cell_text(grid, GRID_HEADER, 7, "Total");
    set_cell_colors(grid, GRID_WHOLE, GRID_WHOLE, RGB(250, 250, 200), GRID_DEFAULT_COLOR);
    set_cell_colors(grid, 2, 3, RGB(255, 0, 0), RGB(0, 0, 255));
    HFONT courier = make_font("Courier", 20);
    set_cell_font(grid, 4, 4, courier, 0);
    DeleteObject(courier);
    set_column_width(grid, 3, 2.5);
    set_column_width(grid, GRID_HEADER, 7.0);
    set_row_height(grid, 9, 30.0);
    // Hidden cells past a count are not saved.
    set_cell_text(grid, 12, 39, "hidden");
    // Going down to 38 hides rows 39 and 40, and going back up to 40 shows them empty. That also
    // drops the long text in row 40, so it has to be set once more before saving.
    set_row_count(grid, 38);
    set_row_count(grid, 40);
    set_cell_text(grid, 12, 40, long_text.c_str());

    std::vector<uint8_t> bytes = saved(grid);
    HWND copy = make(GRID_CLASS, "", 0, 10, 10, 200, 100, 8);
    set_cell_text(copy, 1, 2, "replaced");
    ASSERT_TRUE(load(copy, bytes));
    EXPECT_EQ(get_column_count(copy), 12);
    EXPECT_EQ(get_row_count(copy), 40);
    EXPECT_EQ(text_at(copy, 1, 1), "Oslo");
    EXPECT_EQ(text_at(copy, 1, 2), "");
    EXPECT_EQ(text_at(copy, 12, 40), long_text);
    EXPECT_EQ(text_at(copy, 12, 39), "");
    EXPECT_EQ(text_at(copy, 5, GRID_HEADER), "Price");
    EXPECT_EQ(text_at(copy, GRID_HEADER, 7), "Total");
    EXPECT_EQ(colors_at(copy, 2, 3), std::make_pair(RGB(255, 0, 0), RGB(0, 0, 255)));
    EXPECT_EQ(colors_at(copy, 9, 9), std::make_pair(RGB(250, 250, 200), GRID_DEFAULT_COLOR));
    EXPECT_DOUBLE_EQ(get_column_width(copy, 3), 2.5);
    EXPECT_DOUBLE_EQ(get_column_width(copy, GRID_HEADER), 7.0);
    EXPECT_DOUBLE_EQ(get_row_height(copy, 9), 30.0);
    // Comparing a second save with the first covers what no getter above reads back, such as the
    // font of cell (4, 4). It needs equal grids to save equal bytes.
    EXPECT_EQ(saved(copy), bytes) << "fonts and all";
}

// Version 1 is the block of older forms; version 2 has the cells' texts
// before its fields, which only the fields fill the grid from.
TEST_F(GridTest, ReadsTheBlocksItsFormatDescribes)
{
    BlockFields with_texts;
    with_texts.version = 2;
    // The texts begin with the signature's own letters, so finding those four letters is not
    // enough to tell where the fields start.
    with_texts.texts = "ZGRD\x01 not these\r\n";
    for (const BlockFields& fields : {BlockFields{}, with_texts}) {
        SCOPED_TRACE(fields.version);
        ASSERT_TRUE(load(grid, block_of(fields)));
        EXPECT_EQ(get_column_count(grid), 3);
        EXPECT_EQ(text_at(grid, 1, 1), "ab");
        // The red background is the cell's own. Its flags give it no text colour, so that one
        // comes from the block's default.
        EXPECT_EQ(colors_at(grid, 1, 1), std::make_pair(RGB(255, 0, 0), RGB(0, 0, 128)));
        EXPECT_EQ(text_at(grid, 3, GRID_HEADER), "Town");
        EXPECT_DOUBLE_EQ(get_column_width(grid, 2), 4.0);
    }
}

// The texts that open a block are the cells within the counts as the text
// import reads them: rows ended by CR-LF, cells up to a row's last text,
// separators inside a text made blanks; titles and hidden cells left out.
TEST_F(GridTest, OpensTheBlockWithTheCellsAsText)
{
    set_column_count(grid, 3);
    set_row_count(grid, 3);
    set_cell_text(grid, 1, 1, "Ann");
    set_cell_text(grid, 3, 1, "a\tb\rc\nd");
    set_cell_colors(grid, 2, 2, RGB(255, 0, 0), GRID_DEFAULT_COLOR);
    set_cell_text(grid, 2, 3, "last");
    set_cell_text(grid, 1, GRID_HEADER, "Name");
    set_cell_text(grid, 4, 1, "hidden");
    set_column_count(grid, 3);
    std::vector<uint8_t> bytes = saved(grid);
    // Row 1 keeps an empty place for column 2 because column 3 has text. Row 2 has a coloured cell
    // but no text and gives a bare line end; row 3 stops after column 2, with no tab for column 3.
    std::string texts = "Ann\t\ta b c d\r\n\r\n\tlast\r\n";
    ASSERT_GT(bytes.size(), texts.size() + 7);
    // The 7 bytes are the NUL, four signature letters and a two-byte version, low byte first. The
    // length is passed to the string because a literal that starts with NUL would otherwise give
    // an empty one.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(texts.size() + 7)),
              texts + std::string("\0ZGRD\x02\0", 7));
}

TEST_F(GridTest, RefusesADamagedBlockWholeAndLeavesTheGridEmpty)
{
    // Each damage function gets fresh valid fields. A huge length checks the bounds arithmetic
    // too: 0xFFFFFFF0 added to a 32-bit position of 16 wraps round to 0. The case named out of
    // order puts the second cell at column 1, row 1, where the first one is, so a repeated cell
    // counts as out of order.
    const struct {
        const char* name;
        void (*damage)(BlockFields&);
    } cases[] = {
        {"signature", [](BlockFields& f) { f.signature[3] = 'X'; }},
        {"version", [](BlockFields& f) { f.version = 3; }},
        {"version 2 without texts", [](BlockFields& f) { f.version = 2; }},
        {"version 1 after texts", [](BlockFields& f) { f.texts = "a\r\n"; }},
        {"no columns", [](BlockFields& f) { f.columns = 0; }},
        {"too many columns", [](BlockFields& f) { f.columns = GRID_MAX_COLUMNS + 1; }},
        {"too many rows", [](BlockFields& f) { f.rows = GRID_MAX_ROWS + 1; }},
        {"default font past the fonts", [](BlockFields& f) { f.default_font = 2; }},
        {"fonts past the end", [](BlockFields& f) { f.font_count = 40000; }},
        {"size axis", [](BlockFields& f) { f.size_axis = 2; }},
        {"size past the columns", [](BlockFields& f) { f.size_number = 4; }},
        {"negative size", [](BlockFields& f) { f.size = -1.0; }},
        {"size no number", [](BlockFields& f) { f.size = std::nan(""); }},
        {"title of column 0", [](BlockFields& f) { f.title_number = 0; }},
        {"title past the end", [](BlockFields& f) { f.title_length = 0xFFFFFFF0u; }},
        {"cells past the end", [](BlockFields& f) { f.cell_count = 0x7FFFFFFF; }},
        {"cell past the columns", [](BlockFields& f) { f.second_column = 4; }},
        {"cell past the rows", [](BlockFields& f) { f.second_row = 3; }},
        {"cell in row 0", [](BlockFields& f) { f.first_row = 0; }},
        {"cells out of order", [](BlockFields& f) { f.second_row = 1, f.second_column = 1; }},
        {"cell without flags", [](BlockFields& f) { f.second_flags = 0; }},
        {"unknown flag", [](BlockFields& f) { f.second_flags = 8 | 16; }},
        {"font 0", [](BlockFields& f) { f.second_font = 0; }},
        {"font past the fonts", [](BlockFields& f) { f.second_font = 2; }},
        {"one cell fewer than there are", [](BlockFields& f) { f.cell_count = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text and width are put back for every case, since the refusal before has just
        // wiped them; without them an untouched grid would pass for an emptied one.
        set_cell_text(grid, 2, 2, "old");
        set_column_width(grid, 1, 3.0);
        BlockFields fields;
        c.damage(fields);
        EXPECT_FALSE(load(grid, block_of(fields)));
        expect_empty(grid);
        EXPECT_EQ(get_column_count(grid), 10) << "the counts stay";
    }

    // Every block cut short, and one byte too many.
    std::vector<uint8_t> whole = block_of(BlockFields{});
    // This runs from the empty block up to one byte short of the whole, so no field may be read
    // without checking that its bytes are there.
    for (size_t length = 0; length < whole.size(); ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        ASSERT_FALSE(load(grid, cut)) << length;
    }
    whole.push_back(0);
    EXPECT_FALSE(load(grid, whole));
    EXPECT_FALSE(load_grid_data(grid, nullptr, 10));
}

TEST_F(GridTest, RefusesTheDamagedBlocksKeptAsFixtures)
{
    std::filesystem::path folder = std::filesystem::path(ZENDREL_SOURCE_DIR) / "tests/fixtures/grid_blocks";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        set_cell_text(grid, 1, 1, "old");
        EXPECT_FALSE(load(grid, bytes));
        expect_empty(grid);
        ++files;
    }
    // An empty folder would run the loop zero times and pass without testing anything.
    EXPECT_GT(files, 0);
}

} // namespace
