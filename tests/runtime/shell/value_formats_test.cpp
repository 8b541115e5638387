// Number, currency and percent texts under US and French-style settings.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "shell/intl_settings.h"
#include "shell/value_formats.h"

namespace {

// Compares the texts written by format_long_value and format_double_value with tables of expected
// results. Each table test first sets the shared currency symbol and separators, then expect_all
// formats every row through the overload for its type. Those settings are globals that nothing
// here restores, so a test must choose its own before formatting. The last tests cover unknown
// categories or codes and buffers shorter than the text.
enum class Category { Number = 0, Currency = 1, Percent = 2 };

// strcpy checks no length, so the symbol and the decimal text must fit the shared buffers with
// their terminators.
void use_settings(const char* symbol, char thousands, const char* decimal)
{
    std::strcpy(currency_symbol, symbol);
    thousands_separator = thousands;
    std::strcpy(decimal_separator, decimal);
}

void use_us_settings() { use_settings("$", ',', "."); }
void use_french_settings() { use_settings("F", '.', ","); }

struct LongCase {
    Category category;
    int code;
    LONG value;
    int decimals;
    const char* expected;
};

struct DoubleCase {
    Category category;
    int code;
    double value;
    int decimals;
    const char* expected;
};

std::string formatted(const LongCase& c)
{
    // Filled in advance so that a row can expect "untouched" where the formatter must not write at
    // all, which an empty buffer could not tell from an empty result.
    char out[64] = "untouched";
    format_long_value(c.value, static_cast<int>(c.category), c.code, out, sizeof out, c.decimals);
    return out;
}

std::string formatted(const DoubleCase& c)
{
    char out[64] = "untouched";
    format_double_value(c.value, static_cast<int>(c.category), c.code, out, sizeof out, c.decimals);
    return out;
}

// Taking the array by reference lets N be deduced, and Case picks the formatted overload, so one
// helper serves both kinds of table.
template <typename Case, size_t N>
void expect_all(const Case (&cases)[N])
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << static_cast<int>(c.category) << " code " << c.code
                                        << " value " << c.value << " decimals " << c.decimals);
        EXPECT_EQ(formatted(c), c.expected);
    }
}

// Percent multiplies by 100, so 5 gives 500%. INT32_MIN is included because its magnitude does not
// fit a signed 32-bit integer. A negative count of decimals adds none: 1 with -2 stays "1".
constexpr LongCase us_long_cases[] = {
    {Category::Number, 0, -1234567, 0, "-1234567"},
    {Category::Number, 1, 1234567, 0, "1,234,567"},
    {Category::Number, 1, 123, 0, "123"},
    {Category::Number, 1, 123456, 0, "123,456"},
    {Category::Number, 2, -1234, 0, "(1,234)"},
    {Category::Number, 2, 1234, 0, "1,234"},
    {Category::Number, 3, 12, 0, "12.0"},
    {Category::Number, 5, -5, 0, "(5.0)"},
    {Category::Number, 7, 1234, 0, "1,234.00"},
    {Category::Number, 9, 12, 3, "12.000"},
    {Category::Number, 11, -1234, 0, "(1,234)"},
    {Category::Number, 10, 1, -2, "1"},
    {Category::Number, 1, INT32_MIN, 0, "-2,147,483,648"},
    {Category::Currency, 0, -1234, 0, "($1,234)"},
    {Category::Currency, 0, 1234, 0, "$1,234"},
    {Category::Currency, 1, -1234, 0, "-$1,234"},
    {Category::Currency, 2, -1234, 0, "(1,234$)"},
    {Category::Currency, 3, -1234, 0, "-1,234$"},
    {Category::Currency, 5, 1234, 0, "$1,234.0"},
    {Category::Currency, 9, -1234, 0, "-$1,234.00"},
    {Category::Currency, 15, 7, 3, "7.000$"},
    {Category::Percent, 0, 5, 0, "500%"},
    {Category::Percent, 1, 5, 0, "500.0%"},
    {Category::Percent, 2, -3, 0, "-300.00%"},
    {Category::Percent, 3, 1, 1, "100.0%"},
    // The product needs more than 32 bits.
    {Category::Percent, 0, INT32_MAX, 0, "214748364700%"},
    {Category::Percent, 0, INT32_MIN, 0, "-214748364800%"},
};

// A code need not give reals the decimals it gives integers: Number code 7 writes 1234 as
// "1,234.00" but 1234.7 as "1,235". Percent scales before it rounds: 0.256 becomes 25.6, shown as
// 26% by code 0 and 25.60% by code 2.
constexpr DoubleCase us_double_cases[] = {
    {Category::Number, 0, 1234.56, 0, "1234.6"},
    {Category::Number, 6, 1234.56, 0, "1235"},
    {Category::Number, 7, 1234.7, 0, "1,235"},
    {Category::Number, 4, 1234567.25, 0, "1,234,567.25"},
    {Category::Number, 5, -1234.5, 0, "(1,234.50)"},
    {Category::Number, 1, -0.26, 0, "-0.3"},
    {Category::Number, 9, 2.5, 3, "2.500"},
    {Category::Number, 10, 1234.4, 0, "1,234"},
    {Category::Number, 7, 1e15, 0, "1,000,000,000,000,000"},
    {Category::Currency, 0, 1234.567, 0, "$1,234.6"},
    {Category::Currency, 4, 1234.567, 0, "$1,234.57"},
    {Category::Currency, 8, -1234.567, 0, "($1,235)"},
    {Category::Currency, 13, -1234.5678, 3, "-$1,234.568"},
    {Category::Currency, 14, 0.5, 2, "0.50$"},
    {Category::Percent, 0, 0.256, 0, "26%"},
    {Category::Percent, 2, 0.256, 0, "25.60%"},
    {Category::Percent, 1, -0.5, 0, "-50.0%"},
    {Category::Percent, 3, 1.5, 1, "150.0%"},
};

TEST(ValueFormats, UsSettings)
{
    use_us_settings();
    expect_all(us_long_cases);
    expect_all(us_double_cases);
}

constexpr LongCase french_long_cases[] = {
    {Category::Number, 7, 1234567, 0, "1.234.567,00"},
    {Category::Number, 2, -1234, 0, "(1.234)"},
    {Category::Currency, 3, -1234, 0, "-1.234F"},
    {Category::Currency, 7, 1234, 0, "1.234,0F"},
    {Category::Percent, 1, 12, 0, "1200,0%"},
};

// Rounding can carry into a new digit: -99.99 at one decimal becomes 100,0, with parentheses in
// place of the minus sign.
constexpr DoubleCase french_double_cases[] = {
    {Category::Number, 3, 1234.56, 0, "1234,56"},
    {Category::Number, 4, 1234567.891, 0, "1.234.567,89"},
    {Category::Currency, 3, 1234.5, 0, "1.234,5F"},
    {Category::Currency, 2, -99.99, 0, "(100,0F)"},
    {Category::Percent, 1, 0.125, 0, "12,5%"},
};

TEST(ValueFormats, FrenchSettings)
{
    use_french_settings();
    expect_all(french_long_cases);
    expect_all(french_double_cases);
}

// Integers get the whole decimal text before their zeros; reals printed by
// printf get only its first character in place of the point.
TEST(ValueFormats, DecimalTextOfSeveralCharacters)
{
    use_settings("DM", ' ', ",-");
    constexpr LongCase longs[] = {{Category::Number, 4, 1234, 0, "1 234,-0"}, {Category::Currency, 5, 2, 0, "DM2,-0"}};
    constexpr DoubleCase doubles[] = {{Category::Number, 3, 2.5, 0, "2,50"}};
    expect_all(longs);
    expect_all(doubles);
}

TEST(ValueFormats, UnknownCategoryOrCodeLeavesBufferAlone)
{
    use_us_settings();
    // The codes lie one step outside those the tables use: 12 follows Number's 11, 16 Currency's
    // 15 and 4 Percent's 3.
    constexpr LongCase longs[] = {
        {Category::Number, 12, 5, 0, "untouched"},   {Category::Number, -1, 5, 0, "untouched"},
        {Category::Currency, 16, 5, 0, "untouched"}, {Category::Percent, 4, 5, 0, "untouched"},
        {static_cast<Category>(3), 0, 5, 0, "untouched"},
    };
    constexpr DoubleCase doubles[] = {
        {Category::Number, 12, 5, 0, "untouched"},
        {static_cast<Category>(-1), 0, 5, 0, "untouched"},
    };
    expect_all(longs);
    expect_all(doubles);
}

TEST(ValueFormats, TextIsCutToTheBuffer)
{
    use_us_settings();
    // Six bytes hold five characters and the terminator, so "1,234,567" ends as "1,234".
    char out[6];
    format_long_value(1234567, 0, 1, out, sizeof out, 0);
    EXPECT_STREQ(out, "1,234");
    char tiny[40];
    // The 30000 decimals asked for far exceed the buffer: 39 characters fit beside the terminator,
    // "1." and 37 zeros.
    format_double_value(1.0, 0, 9, tiny, sizeof tiny, 30000);
    EXPECT_EQ(std::string(tiny), "1." + std::string(37, '0'));
}

} // namespace
