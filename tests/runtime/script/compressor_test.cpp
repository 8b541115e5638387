// The outside compressor: the command line that starts FOLDEX, and files
// compressed and expanded by FOLDEX started as a program, through the C API
// and a compiled script, read by gzip and from gzip's files; damaged inputs
// and failed writes never touch the destination.
#include "native_api.h"
#include "run_fixture.h"
#include "script/script_services.h"

#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace script_test;
using testing_support::TempDir;
using testing_support::read_file_bytes;
using testing_support::write_file_bytes;

namespace {

// Tests by opening for reading, so a file that cannot be read counts as missing.
bool exists(const std::string& host) { return std::ifstream(host).good(); }

// Bytes that compress a little: a counter mixed with a pattern.
std::string sample_bytes(size_t size)
{
    // The bytes depend only on the size, so a test can call this again to get the expected
    // contents instead of keeping them. Each seventh byte is the top byte of a generator that
    // advances at every index; the others are i / 97, which gives long runs of equal values: 0 up
    // to index 96, then 1 up to 193.
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>((i % 7 == 0) ? (state >> 24) : (i / 97));
    }
    return bytes;
}

// Each file has two names here: `host` gives the path the test itself reads and writes, `dos` the
// name handed to the API. Every test gets its own fixture object and so its own directory.
class Compressor : public testing::Test {
protected:
    std::string host(const std::string& name) const { return m_dir.file(name); }
    std::string dos(const std::string& name) const { return m_dir.dos_file(name); }
    // Takes names relative to the directory. The API answers 1 for success and 0 for failure.
    int compress(const std::string& from, const std::string& to, const char* extra = "")
    {
        return api_compress(dos(from).c_str(), dos(to).c_str(), extra);
    }
    int expand(const std::string& from, const std::string& to)
    {
        return api_expand(dos(from).c_str(), dos(to).c_str(), "");
    }

    TempDir m_dir;
};

} // namespace

TEST(CompressorCommandLine, NamesTheProgramBesideTheRuntimeAndNeverCutsALine)
{
    const std::string long_name(150, 'N');
    // Flag 0 gives /C, and both 1 and 7 give /D. The extra text goes in unchanged between two
    // blanks, so three blanks become five, while an empty or null one adds nothing. The 22 is the
    // line without its source name: 14 characters up to the blank after FOLDEX and 8 from the
    // blank before B.GZ. So 177 letters make 199 characters and 178 make 200.
    const struct {
        const char* extra;
        int flag;
        std::string source;
        std::string expected;
    } cases[] = {
        {"", 0, "A.TXT", "C:\\BIN\\FOLDEX A.TXT B.GZ /C"},
        {"9", 0, "A.TXT", "C:\\BIN\\FOLDEX A.TXT B.GZ 9 /C"},
        {"   ", 0, "A.TXT", "C:\\BIN\\FOLDEX A.TXT B.GZ     /C"},
        {"", 1, "A.TXT", "C:\\BIN\\FOLDEX A.TXT B.GZ /D"},
        {nullptr, 7, "A.TXT", "C:\\BIN\\FOLDEX A.TXT B.GZ /D"},
        // 199 characters fit the 200 bytes with the NUL; 200 do not.
        {"", 0, std::string(199 - 22, 'S'), "C:\\BIN\\FOLDEX " + std::string(199 - 22, 'S') + " B.GZ /C"},
        {"", 0, std::string(200 - 22, 'S'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // A line that does not fit comes back empty; a cut one could name another file or lose its
        // switch.
        EXPECT_EQ(compressor_command_line("C:\\BIN\\", c.source.c_str(), "B.GZ", c.extra, c.flag), c.expected);
    }
    // A blank in the program's directory or in a name keeps each one argument.
    EXPECT_EQ(compressor_command_line("C:\\MY BIN\\", "C:\\MY DATA\\A.TXT", "C:\\MY DATA\\B.GZ", "9", 0),
              "\"C:\\MY BIN\\FOLDEX\" \"C:\\MY DATA\\A.TXT\" \"C:\\MY DATA\\B.GZ\" 9 /C");
}

// Both the directory and the file names hold a blank, so an argument split at a blank would break
// either step.
TEST_F(Compressor, NamesWithBlanksRoundTrip)
{
    ASSERT_EQ(mkdir(host("MY DATA").c_str(), 0700), 0);
    write_file_bytes(host("MY DATA/PLAIN FILE.BIN"), sample_bytes(5000));
    ASSERT_EQ(compress("MY DATA/PLAIN FILE.BIN", "MY DATA/PACKED FILE.GZ"), 1);
    ASSERT_EQ(expand("MY DATA/PACKED FILE.GZ", "MY DATA/BACK FILE.BIN"), 1);
    EXPECT_EQ(read_file_bytes(host("MY DATA/BACK FILE.BIN")), sample_bytes(5000));
}

// The program's arguments are host text (UTF-8), the names in them DOS
// names of the Windows character set.
TEST_F(Compressor, NamesWithAccentedLettersRoundTrip)
{
    // The same names in UTF-8 on the host and in Windows-1252 for DOS.
    ASSERT_EQ(mkdir(host("Donn\xC3\xA9" "es").c_str(), 0700), 0);
    // The literals are split before "es" because a hex escape takes in every hex digit that
    // follows, and "e" is one.
    write_file_bytes(host("Donn\xC3\xA9" "es/caf\xC3\xA9.bin"), sample_bytes(3000));
    ASSERT_EQ(compress("Donn\xE9" "es/caf\xE9.bin", "Donn\xE9" "es/r\xE9sum\xE9.gz"), 1);
    // The round trip alone would also pass if both steps used the same wrongly converted name;
    // this looks for the packed file under its UTF-8 name.
    EXPECT_TRUE(exists(host("Donn\xC3\xA9" "es/r\xC3\xA9sum\xC3\xA9.gz")));
    ASSERT_EQ(expand("Donn\xE9" "es/r\xE9sum\xE9.gz", "Donn\xE9" "es/na\xEFve.bin"), 1);
    EXPECT_EQ(read_file_bytes(host("Donn\xC3\xA9" "es/na\xC3\xAFve.bin")), sample_bytes(3000));
}

TEST_F(Compressor, FilesRoundTripThroughFoldexAndGzipReadsAndWritesTheSameFiles)
{
    // 1024 bytes in which each value occurs four times, so a NUL taken as an end or a converted
    // line end would show.
    std::string every_byte;
    for (int repeat = 0; repeat < 4; ++repeat)
        for (int b = 0; b < 256; ++b)
            every_byte.push_back(static_cast<char>(b));
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"EMPTY", ""}, {"BYTES.BIN", every_byte}, {"LARGE.BIN", sample_bytes(50u << 20)}};
    // PACKED.GZ and BACK.BIN are used again in each round, so from the second round on both steps
    // must replace an existing file.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        write_file_bytes(host(f.name), f.bytes);
        ASSERT_EQ(compress(f.name, "PACKED.GZ"), 1);
        ASSERT_EQ(expand("PACKED.GZ", "BACK.BIN"), 1);
        // Compared inside EXPECT_TRUE, so a mismatch does not print 50 MB of bytes.
        EXPECT_TRUE(read_file_bytes(host("BACK.BIN")) == f.bytes);
        // A pipe's status is that of its last command, here cmp, which gives 0 only for identical
        // contents.
        EXPECT_EQ(std::system(("gzip -dc " + host("PACKED.GZ") + " | cmp -s - " + host(f.name)).c_str()), 0);
    }
    ASSERT_EQ(std::system(("gzip -9c " + host("BYTES.BIN") + " > " + host("GZIP.GZ")).c_str()), 0);
    ASSERT_EQ(expand("GZIP.GZ", "FROM_GZIP.BIN"), 1);
    EXPECT_EQ(read_file_bytes(host("FROM_GZIP.BIN")), every_byte);

    Outcome out = run_main(m_dir, " c = Compress(\"" + dos("BYTES.BIN") + "\", \"" + dos("SCRIPT.GZ") +
                                      "\", \"9\")\n e = Expand(\"" + dos("SCRIPT.GZ") + "\", \"" +
                                      dos("SCRIPT.BIN") + "\", \"\")\n");
    ASSERT_EQ(out.fault, "");
    EXPECT_EQ(out.long_of("C"), 1);
    EXPECT_EQ(out.long_of("E"), 1);
    EXPECT_EQ(read_file_bytes(host("SCRIPT.BIN")), every_byte);
}

TEST_F(Compressor, DamagedInputsAndFailedWritesLeaveTheDestinationAsItWas)
{
    write_file_bytes(host("PLAIN.BIN"), sample_bytes(200000));
    ASSERT_EQ(compress("PLAIN.BIN", "GOOD.GZ"), 1);
    const std::string good = read_file_bytes(host("GOOD.GZ"));
    std::string flipped = good;
    // One changed bit in the middle of the file, far from header and trailer.
    flipped[good.size() / 2] ^= 0x01;
    std::string wrong_length = good;
    // A gzip file ends with the length of its plain data, lowest byte first. This changes the top
    // byte of that length and leaves the data and its checksum intact.
    wrong_length[good.size() - 1] ^= 0x01;
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"no gzip signature", "plain text, not compressed"},
        {"a cut header", good.substr(0, 5)},
        {"cut data", good.substr(0, good.size() / 2)},
        {"a flipped data byte", flipped},
        {"a wrong length in the trailer", wrong_length},
    };
    // Each damaged file is expanded twice: over an existing file, which must keep its contents,
    // and to a new name, which must not appear.
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        write_file_bytes(host("DAMAGED.GZ"), c.bytes);
        write_file_bytes(host("KEPT.BIN"), "the old destination");
        EXPECT_EQ(expand("DAMAGED.GZ", "KEPT.BIN"), 0);
        EXPECT_EQ(read_file_bytes(host("KEPT.BIN")), "the old destination");
        EXPECT_EQ(expand("DAMAGED.GZ", "NONE.BIN"), 0);
        EXPECT_FALSE(exists(host("NONE.BIN")));
    }

    // A destination left by an earlier run is no success.
    write_file_bytes(host("OLD.GZ"), "an earlier run's output");
    EXPECT_EQ(api_compress(dos("PLAIN.BIN").c_str(), dos("OLD.GZ").c_str(), "12"), 0) << "no such level";
    EXPECT_EQ(read_file_bytes(host("OLD.GZ")), "an earlier run's output");

    // A compressor that cannot write: the limit on file sizes passes to it.
    int result = 0;
    {
        // The limit holds for this block only, so the checks below run without it. About 28,500 of
        // the 200,000 bytes come from the generator and hardly compress, so the output cannot fit
        // into 4096 bytes.
        testing_support::FullDisk full(4096);
        result = compress("PLAIN.BIN", "OLD.GZ");
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file_bytes(host("OLD.GZ")), "an earlier run's output");

    // An empty source name, a missing source and a command line over 200 bytes all give -2, and
    // none of them may create X.GZ.
    EXPECT_EQ(run_compressor("", dos("X.GZ").c_str(), "", 0), -2);
    EXPECT_EQ(run_compressor(dos("MISSING.BIN").c_str(), dos("X.GZ").c_str(), "", 0), -2);
    std::string too_long = dos("PLAIN.BIN") + std::string(200, ' ') + "x";
    EXPECT_EQ(run_compressor(dos("PLAIN.BIN").c_str(), dos("X.GZ").c_str(), too_long.c_str(), 0), -2);
    EXPECT_FALSE(exists(host("X.GZ")));
}
