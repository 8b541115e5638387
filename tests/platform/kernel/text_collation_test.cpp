#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

} // namespace

// Each string sorts strictly before every later one under lstrcmp.
TEST(TextCollation, WordSortOrder)
{
    const std::vector<std::string> ascending = {
        "", " ", "!", "+", "0", "1", "\xB9", "2", "9",        // symbols, then digits; ¹ beside 1
        "a", "A", "\xE0", "\xC0", "\xE1", "ab", "Ab",         // à À á: accents beside their letter
        "ae", "\xE6", "af", "b",                              // æ sorts as ae
        "co", "coop", "co-op", "cop",                         // the hyphen counts last
        "e", "E", "\xE9", "\xC9", "f",                        // é É
        "resume", "Resume", "r\xE9sum\xE9", "resumes",        // accents outrank case
        "s", "ss", "\xDF", "st", "z", "\xFE",                 // ß as ss; þ after z
    };
    for (size_t i = 0; i < ascending.size(); ++i)
        for (size_t j = 0; j < ascending.size(); ++j) {
            int expected = i < j ? -1 : i > j ? 1 : 0;
            ASSERT_EQ(sign(lstrcmp(ascending[i].c_str(), ascending[j].c_str())), expected)
                << '"' << ascending[i] << "\" against \"" << ascending[j] << '"';
        }
}

TEST(TextCollation, IgnoringCase)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},   {"\xE9t\xE9", "\xC9T\xC9", 0}, {"\xFF", "\x9F", 0}, // été ÉTÉ, ÿ Ÿ
        {"e", "\xE9", -1},   {"a", "B", -1},                {"B", "a", 1},
        {"Ab", "aa", 1},     {"\xE6", "AE", 1},             {"", "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(lstrcmpi(c.b, c.a)), -c.expected);
    }
    EXPECT_LT(lstrcmp("abc", "ABC"), 0) << "lstrcmp sees case";
}

// On random strings over a mix of characters both comparisons are a total
// order: antisymmetric, 0 only for (case-)equal strings, transitive.
TEST(TextCollation, IsATotalOrder)
{
    const std::string alphabet = "aAbe\xE9\xC9-' 1\xB9\xE6\xDFsS\x01\xFE";
    std::mt19937 random(7);
    auto random_string = [&] {
        std::string s(random() % 5, ' ');
        for (char& c : s)
            c = alphabet[random() % alphabet.size()];
        return s;
    };
    for (auto compare : {lstrcmp, lstrcmpi}) {
        for (int round = 0; round < 3000; ++round) {
            std::string a = random_string(), b = random_string(), c = random_string();
            int ab = sign(compare(a.c_str(), b.c_str())), bc = sign(compare(b.c_str(), c.c_str()));
            ASSERT_EQ(ab, -sign(compare(b.c_str(), a.c_str()))) << a << " / " << b;
            if (compare == lstrcmp) {
                ASSERT_EQ(ab == 0, a == b) << a << " / " << b;
            }
            if (ab == bc && ab != 0) {
                ASSERT_EQ(sign(compare(a.c_str(), c.c_str())), ab) << a << " / " << b << " / " << c;
            }
        }
    }
}
