/*
 * Checks that metafile bytes written in memory parse back to the same records, and that damaged
 * ones are refused. two_records builds the sample with MetafileWriter, opening and closing each
 * record around its parameters, and the tests pass those bytes to parse_metafile whole, prefixed,
 * altered or cut short. Sizes inside the format count 16-bit words, while offsets in the tests are
 * bytes.
 */
#include "gdi/metafile_format.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The bytes are an 18-byte header, a line record of 5 words at 18, a text record of 8 words at 28,
// and a 3-word end record at 44, 50 in all.
std::vector<uint8_t> two_records()
{
    MetafileWriter writer;
    writer.begin_record(META_LINETO);
    writer.add_word(20); // y
    writer.add_word(static_cast<WORD>(-10)); // x
    writer.end_record();
    writer.begin_record(META_TEXTOUT);
    writer.add_word(3);
    // Three characters are padded to two words, so the 7 that follows is parameter word 3.
    writer.add_bytes("abc", 3);
    writer.add_word(7);
    writer.add_word(8);
    writer.end_record();
    writer.set_object_count(2);
    return writer.finish(1);
}

} // namespace

TEST(MetafileFormat, WrittenRecordsReadBack)
{
    std::vector<uint8_t> bits = two_records();
    ParsedMetafile parsed;
    std::string error;
    ASSERT_TRUE(parse_metafile(bits, parsed, error)) << error;
    EXPECT_EQ(parsed.header.mtSize * 2, bits.size());
    EXPECT_EQ(parsed.header.mtNoObjects, 2);
    EXPECT_EQ(parsed.header.mtMaxRecord, 8u); // the text record: 3 + 1 + 2 + 2 words
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].function, META_LINETO);
    // The value was written as an unsigned WORD; sword gives the sign back.
    EXPECT_EQ(parsed.records[0].sword(1), -10);
    EXPECT_EQ(parsed.records[1].param_words(), 5u);
    // The text starts 2 bytes in, behind the word that holds its length.
    EXPECT_EQ(std::memcmp(parsed.records[1].params.data() + 2, "abc", 3), 0);
    EXPECT_EQ(parsed.records[1].word(4), 8);
    EXPECT_EQ(parsed.records[1].word(99), 0); // past the record
}

TEST(MetafileFormat, PlaceableHeaderIsSkipped)
{
    std::vector<uint8_t> bits = two_records();
    // Only the key is filled in, so the 22-byte prefix has to be recognised by that alone.
    std::vector<uint8_t> file(22, 0);
    DWORD key = PLACEABLE_KEY;
    std::memcpy(file.data(), &key, 4);
    file.insert(file.end(), bits.begin(), bits.end());
    ParsedMetafile parsed;
    std::string error;
    ASSERT_TRUE(parse_metafile(file, parsed, error)) << error;
    EXPECT_EQ(parsed.bits_offset, 22u);
    ASSERT_EQ(parsed.records.size(), 2u);
    // Record offsets count from the metafile header, not from the start of the file, where this
    // record lies at 22 + 18 = 40.
    EXPECT_EQ(parsed.records[0].offset, 18u);
}

TEST(MetafileFormat, RefusesDamagedMetafiles)
{
    std::vector<uint8_t> good = two_records();
    // Changes one byte in a copy, so each case has a single fault and good stays intact.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Byte 18 is the low byte of the first record's size, normally 5 words. 0xFF claims 510 bytes,
    // more than the whole metafile, and 2 is less than the 3 words of size and function.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"empty", {}},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"type 3", with(0, 3)},
        {"header size 8", with(2, 8)},
        {"record past the end", with(18, 0xFF)},
        {"record smaller than its header", with(18, 2)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        ParsedMetafile parsed;
        std::string error;
        EXPECT_FALSE(parse_metafile(c.bytes, parsed, error));
        EXPECT_FALSE(error.empty());
    }
    // A file that ends without the end record still reads to its last record.
    ParsedMetafile parsed;
    std::string error;
    // Drops the 6 bytes of the end record, while the size in the header still includes them.
    EXPECT_TRUE(parse_metafile(std::span(good).first(good.size() - 6), parsed, error));
    EXPECT_EQ(parsed.records.size(), 2u);
}
