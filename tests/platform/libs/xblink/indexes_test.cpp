// Indexes: what XBLINK builds and changes, libdbd-xbase-perl's XBase::Index
// lists with the same keys and records; seeks and walks; damaged indexes.
#include "xblink_fixture.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

using namespace xblink_testing;

namespace {

using Listing = std::vector<std::pair<std::string, DWORD>>;

// The keys and records of an index as XBase::Index lists them.
Listing perl_listing(const std::string& host_index)
{
    // The single quotes keep the shell from expanding Perl's variables. The path is appended
    // unquoted as the script's argument, so it must not contain spaces.
    ToolRun run = run_tool("perl -MXBase::Index -e '"
                           "my $i = XBase::Index->new(shift) or die XBase::Index->errstr; $i->prepare_select;"
                           " while (my ($k, $v) = $i->fetch) { print \"$k\\t$v\\n\" }' " +
                           host_index);
    EXPECT_EQ(run.status, 0) << run.output;
    Listing listing;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the last tab, so a key that holds a tab itself stays whole.
        size_t tab = line.rfind('\t');
        listing.push_back({line.substr(0, tab), static_cast<DWORD>(std::stoul(line.substr(tab + 1)))});
    }
    return listing;
}

// The keys through ordinals 25 and 23, or 26 and 24 read back to front.
Listing walk(WORD index, bool is_backwards = false)
{
    Listing listing;
    char key[XB_KEY_TEXT_SIZE];
    DWORD record = 0;
    // Going to the top or bottom leaves the position outside the keys, so the first step inward
    // returns the first or last key and the loop needs no special start.
    EXPECT_EQ(is_backwards ? xb_go_bottom(index) : xb_go_top(index), XB_OK);
    int result;
    while ((result = is_backwards ? xb_prior_key(index, key, &record) : xb_next_key(index, key, &record)) == XB_OK)
        listing.push_back({key, record});
    // The loop stops on any result but XB_OK. This check tells the ordinary end of the keys from
    // an error midway.
    EXPECT_EQ(result, XB_NO_KEY);
    // Turned round so that both directions can be compared with the same expected listing.
    if (is_backwards)
        std::reverse(listing.begin(), listing.end());
    return listing;
}

// Removes the padding of fixed-width keys. For text of spaces only, find_last_not_of gives npos,
// and npos + 1 wraps to 0, so everything is erased.
std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// to_chars writes the shortest text that reads back as the same double, so 0.5 gives "0.5" and
// -1000 gives "-1000" without trailing zeros.
std::string number_text(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

class Indexes : public XblinkTest {};

} // namespace

TEST_F(Indexes, AnIndexOverATableHoldsEveryRecordInKeyThenRecordOrder)
{
    WORD table = create_and_open("STOCK.DBF", {field("NAME", 'C', 8), field("AMOUNT", 'N', 7, 1)});
    std::mt19937 random(7);
    Listing by_name;
    std::vector<std::pair<double, DWORD>> by_amount;
    for (DWORD n = 1; n <= 700; ++n) {
        std::string name = "N" + std::to_string(random() % 150);
        // Amounts run from -1000 to 999.5 in halves. The widest, "-1000.0", just fills the field's
        // 7 characters.
        double amount = static_cast<int>(random() % 4000) * 0.5 - 1000;
        // Every ninth record is appended with the last argument true. It is still added to the
        // expected lists, because the index must hold it too.
        append(table, {name, number_text(amount)}, n % 9 == 0);
        by_name.push_back({name, n});
        by_amount.push_back({amount, n});
    }
    xb_close_table(table);
    // Compares keys only. Records were added in rising order and the sort is stable, so equal
    // names keep their records rising, which is the order the index must show. With 700 records
    // and at most 150 names, equal keys are certain.
    std::stable_sort(by_name.begin(), by_name.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::stable_sort(by_amount.begin(), by_amount.end(), [](auto& a, auto& b) { return a.first < b.first; });

    // Fields count from 1, so 1 is NAME and 2 is AMOUNT; 3, tried at the end, lies past the last
    // field.
    ASSERT_EQ(xb_create_index(dos("STOCK.DBF").c_str(), dos("NAME.NDX").c_str(), 1, 'C'), XB_OK);
    Listing perl = perl_listing(host("NAME.NDX"));
    for (auto& [key, record] : perl)
        key = trimmed(key);
    EXPECT_EQ(perl, by_name);
    WORD index = 0;
    ASSERT_EQ(xb_open_index(dos("NAME.NDX").c_str(), 0, &index), XB_OK);
    Listing forwards = walk(index), backwards = walk(index, true);
    for (Listing* listing : {&forwards, &backwards})
        for (auto& [key, record] : *listing)
            key = trimmed(key);
    EXPECT_EQ(forwards, by_name);
    EXPECT_EQ(backwards, by_name);
    char type = 0, expression[256];
    WORD per_page = 0, length = 0;
    ASSERT_EQ(xb_describe_index(index, &type, expression, &per_page, &length), XB_OK);
    EXPECT_EQ(type, 'C');
    EXPECT_STREQ(expression, "NAME");
    EXPECT_EQ(length, 8);
    xb_close_index(index);

    ASSERT_EQ(xb_create_index(dos("STOCK.DBF").c_str(), dos("AMOUNT.NDX").c_str(), 2, 'N'), XB_OK);
    Listing numbers;
    for (auto& [amount, record] : by_amount)
        numbers.push_back({number_text(amount), record});
    EXPECT_EQ(perl_listing(host("AMOUNT.NDX")), numbers);
    EXPECT_EQ(xb_create_index(dos("STOCK.DBF").c_str(), dos("X.NDX").c_str(), 1, 'N'), XB_BAD_ARGUMENT)
        << "a numeric key needs a numeric field";
    EXPECT_EQ(xb_create_index(dos("STOCK.DBF").c_str(), dos("X.NDX").c_str(), 3, 'C'), XB_BAD_ARGUMENT);
}

TEST_F(Indexes, KeysAddedAndDeletedSplitAndMergePagesAndStayListed)
{
    WORD table = create_and_open("EMPTY.DBF", {field("CODE", 'C', 20)});
    xb_close_table(table);
    ASSERT_EQ(xb_create_index(dos("EMPTY.DBF").c_str(), dos("CODE.NDX").c_str(), 1, 'C'), XB_OK);
    WORD index = 0;
    ASSERT_EQ(xb_open_index(dos("CODE.NDX").c_str(), 0, &index), XB_OK);
    EXPECT_TRUE(walk(index).empty());

    std::mt19937 random(11);
    Listing held;
    for (DWORD record = 1; record <= 3000; ++record) {
        // 3000 records share at most 1000 codes, so many keys differ only by their record.
        std::string code = "K" + std::to_string(random() % 1000);
        ASSERT_EQ(xb_add_key(index, code.c_str(), record), XB_OK);
        // Keys are listed at the full width of 20, so the expected text is padded: "K7" gets 18
        // spaces. The key was added without them.
        held.push_back({code + std::string(20 - code.size(), ' '), record});
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(perl_listing(host("CODE.NDX")), held);
    EXPECT_EQ(walk(index), held);

    // Shuffled so that deletions strike all over the index and not from one end. 2900 of the 3000
    // entries go, leaving 100, which forces pages to empty.
    std::shuffle(held.begin(), held.end(), random);
    Listing removed(held.begin(), held.begin() + 2900);
    held.erase(held.begin(), held.begin() + 2900);
    for (auto& [key, record] : removed)
        ASSERT_EQ(xb_delete_key(index, key.c_str(), record), XB_OK) << key << " " << record;
    std::sort(held.begin(), held.end());
    EXPECT_EQ(perl_listing(host("CODE.NDX")), held);
    EXPECT_EQ(walk(index, true), held);
    // Record numbers are unique here, so this pair is really gone even if its code is still held
    // for another record.
    EXPECT_EQ(xb_delete_key(index, removed[0].first.c_str(), removed[0].second), XB_NO_KEY);
    xb_close_index(index);
}

TEST_F(Indexes, SeeksFindTheFirstEqualKeyOrTheNextGreater)
{
    WORD table = create_and_open("S.DBF", {field("K", 'C', 4)});
    xb_close_table(table);
    ASSERT_EQ(xb_create_index(dos("S.DBF").c_str(), dos("S.NDX").c_str(), 1, 'C'), XB_OK);
    WORD index = 0;
    ASSERT_EQ(xb_open_index(dos("S.NDX").c_str(), 0, &index), XB_OK);
    // Keys go in out of order, and the second B with record 2 reports XB_OK without adding an
    // entry.
    for (auto [key, record] : std::vector<std::pair<const char*, DWORD>>{{"B", 5}, {"D", 9}, {"B", 2}, {"B", 2}})
        ASSERT_EQ(xb_add_key(index, key, record), XB_OK);
    EXPECT_EQ(walk(index), (Listing{{"B   ", 2}, {"B   ", 5}, {"D   ", 9}})) << "a key is held once a record";

    // An exact match stops at its lowest record, so "B" gives 2 and not 5. A missing key stops at
    // the next greater one, "C" at "D". "E" lies beyond the last key, which leaves no current key.
    const struct {
        const char* key;
        int result;
        DWORD record;
        const char* current;
    } seeks[] = {
        {"B", XB_OK, 2, "B   "}, {"A", XB_NEXT_KEY, 2, "B   "}, {"C", XB_NEXT_KEY, 9, "D   "},
        {"D   ", XB_OK, 9, "D   "}, {"E", XB_NO_KEY, 0, nullptr},
    };
    for (const auto& c : seeks) {
        SCOPED_TRACE(c.key);
        DWORD record = 0;
        char key[XB_KEY_TEXT_SIZE];
        EXPECT_EQ(xb_seek_key(index, c.key, &record), c.result);
        EXPECT_EQ(record, c.record);
        if (c.current) {
            ASSERT_EQ(xb_current_key(index, key, &record), XB_OK);
            EXPECT_STREQ(key, c.current);
        } else {
            EXPECT_EQ(xb_current_key(index, key, &record), XB_NO_KEY);
        }
    }
    DWORD record = 0;
    char key[XB_KEY_TEXT_SIZE];
    ASSERT_EQ(xb_seek_key(index, "B", &record), XB_OK);
    // The walk goes from B/2 to B/5, back to B/2, then off the front with XB_NO_KEY. Stepping
    // forwards from there must return B/2 again and not skip it.
    ASSERT_EQ(xb_next_key(index, key, &record), XB_OK);
    EXPECT_EQ(record, 5u);
    ASSERT_EQ(xb_prior_key(index, key, &record), XB_OK);
    EXPECT_EQ(xb_prior_key(index, key, &record), XB_NO_KEY);
    EXPECT_EQ(xb_next_key(index, key, &record), XB_OK) << "from before the first key";
    EXPECT_EQ(record, 2u);
    xb_close_index(index);
}

TEST_F(Indexes, DamagedIndexesGiveAnErrorAndNeverLoop)
{
    // At most five 100-byte keys fit a 512-byte page, so 40 records need several pages and the
    // root has to point at others.
    WORD table = create_and_open("D.DBF", {field("K", 'C', 100)});
    for (int n = 0; n < 40; ++n)
        append(table, {std::to_string(n)});
    xb_close_table(table);
    ASSERT_EQ(xb_create_index(dos("D.DBF").c_str(), dos("GOOD.NDX").c_str(), 1, 'C'), XB_OK);
    std::ifstream in(host("GOOD.NDX"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(good.size(), 4 * 512u);
    uint32_t root;
    std::memcpy(&root, good.data(), 4);
    // Works on a copy and replaces as many bytes as it puts in, so the file's length and all other
    // bytes stay as in the good index.
    auto with = [&](size_t at, std::string bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
    auto u32 = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // Header damage must be refused at opening. The two cases that open have a sound header but a
    // bad root page, which shows only when that page is read. Two-byte values are built with an
    // explicit length because a plain literal would stop at its zero byte.
    const struct {
        const char* name;
        std::string bytes;
        int open_result;
    } cases[] = {
        {"empty", "", XB_DAMAGED},
        {"root 0", with(0, u32(0)), XB_DAMAGED},
        {"root past the pages", with(0, u32(999)), XB_DAMAGED},
        {"pages past the file", with(4, u32(9999)), XB_DAMAGED},
        {"key length 0", with(12, std::string("\0\0", 2)), XB_DAMAGED},
        {"key length 101", with(12, std::string("\x65\0", 2)), XB_DAMAGED},
        {"entries smaller than keys", with(18, std::string("\x10\0", 2)), XB_DAMAGED},
        {"key type 2", with(16, std::string("\x02\0", 2)), XB_DAMAGED},
        {"a root that points at itself", with(root * 512 + 4, u32(root)), XB_OK},
        {"a root of too many keys", with(root * 512, u32(50)), XB_OK},
        {"a page cut short", good.substr(0, good.size() - 100), XB_DAMAGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncating drops the previous case's bytes, and the temporary stream closes the file
        // before it is opened as an index.
        std::ofstream(host("BAD.NDX"), std::ios::binary | std::ios::trunc) << c.bytes;
        WORD index = 0;
        EXPECT_EQ(xb_open_index(dos("BAD.NDX").c_str(), 0, &index), c.open_result);
        if (c.open_result != XB_OK)
            continue;
        char key[XB_KEY_TEXT_SIZE];
        DWORD record;
        // Walking, seeking and adding each go through the bad root. With a root that is its own
        // child, a descent without a check would never reach a leaf.
        EXPECT_EQ(xb_next_key(index, key, &record), XB_DAMAGED);
        EXPECT_EQ(xb_seek_key(index, " ", &record), XB_DAMAGED);
        EXPECT_EQ(xb_add_key(index, " ", 41), XB_DAMAGED);
        xb_close_index(index);
    }
}
