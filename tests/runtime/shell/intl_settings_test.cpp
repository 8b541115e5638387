// The [intl] settings read from WIN.INI in the test's own Windows directory.
#include <gtest/gtest.h>

#include <string>

#include "shell/intl_settings.h"
#include "shell/value_formats.h"
#include "win/profile.h"

namespace {

void write_intl(const char* key, const char* value) { ASSERT_TRUE(WriteProfileString("intl", key, value)); }

void read_both()
{
    read_intl_separators();
    read_intl_formats();
}

TEST(IntlSettings, UsSettings)
{
    write_intl("sList", ",");
    write_intl("sDate", "/");
    write_intl("iDate", "0");
    write_intl("sTime", ":");
    write_intl("iTime", "0");
    write_intl("s1159", "AM");
    write_intl("s2359", "PM");
    write_intl("sCurrency", "$");
    write_intl("sThousand", ",");
    write_intl("sDecimal", ".");
    data_separator = '\t';
    read_both();
    EXPECT_EQ(data_separator, ';');
    EXPECT_EQ(list_separator, ',');
    EXPECT_EQ(date_separator, '/');
    EXPECT_EQ(date_order, 0);
    EXPECT_EQ(time_separator, ':');
    EXPECT_EQ(time_format, 0);
    EXPECT_STREQ(am_text, "AM");
    EXPECT_STREQ(pm_text, "PM");
    EXPECT_STREQ(currency_symbol, "$");
    EXPECT_EQ(thousands_separator, ',');
    EXPECT_STREQ(decimal_separator, ".");
    char out[32];
    format_double_value(-1234567.5, 1, 5, out, sizeof out, 0);
    EXPECT_STREQ(out, "-$1,234,567.50");
}

// French style: day-month-year, 24-hour clock, blank thousands separator,
// decimal comma, symbol after the amount. The section name is written in
// another case than the runtime reads it.
TEST(IntlSettings, FrenchSettings)
{
    ASSERT_TRUE(WriteProfileString("Intl", "sList", ";"));
    write_intl("sDate", ".");
    write_intl("iDate", "1");
    write_intl("sTime", "h");
    write_intl("iTime", "1");
    write_intl("s1159", "");
    write_intl("s2359", "");
    write_intl("sCurrency", "F");
    write_intl("sThousand", "\" \"");
    write_intl("sDecimal", ",");
    read_both();
    EXPECT_EQ(list_separator, ';');
    EXPECT_EQ(date_separator, '.');
    EXPECT_EQ(date_order, 1);
    EXPECT_EQ(time_separator, 'h');
    EXPECT_EQ(time_format, 1);
    EXPECT_STREQ(am_text, "");
    EXPECT_STREQ(pm_text, "");
    EXPECT_STREQ(currency_symbol, "F");
    EXPECT_EQ(thousands_separator, ' ');
    EXPECT_STREQ(decimal_separator, ",");
    char out[32];
    format_double_value(-1234567.5, 1, 7, out, sizeof out, 0);
    EXPECT_STREQ(out, "-1 234 567,50F");
    format_long_value(25, 2, 2, out, sizeof out, 0);
    EXPECT_STREQ(out, "2500,00%");
}

TEST(IntlSettings, YearMonthDayOrder)
{
    write_intl("iDate", "2");
    write_intl("sDate", "-");
    read_intl_separators();
    EXPECT_EQ(date_order, 2);
    EXPECT_EQ(date_separator, '-');
}

// Missing keys take the defaults; the format settings also replace empty
// values, and long values are cut to their buffers.
TEST(IntlSettings, MissingEmptyAndLongValues)
{
    ASSERT_TRUE(WriteProfileString("intl", nullptr, nullptr));
    write_intl("sDecimal", "");
    write_intl("sCurrency", "EUR.");
    write_intl("s1159", "morning!");
    read_both();
    EXPECT_EQ(list_separator, ',');
    EXPECT_EQ(date_separator, '/');
    EXPECT_EQ(date_order, 0);
    EXPECT_EQ(time_separator, ':');
    EXPECT_EQ(time_format, 0);
    EXPECT_STREQ(am_text, "morning");
    EXPECT_STREQ(pm_text, "pm");
    EXPECT_STREQ(currency_symbol, "EUR");
    EXPECT_EQ(thousands_separator, ',');
    EXPECT_STREQ(decimal_separator, ".");
}

// A separator written as an empty value would be a NUL character that ends
// every date, time and list text at the first separator: it takes its
// default as a missing key does.
TEST(IntlSettings, EmptySeparatorsTakeTheirDefaults)
{
    write_intl("sList", "");
    write_intl("sDate", "");
    write_intl("sTime", "");
    read_intl_separators();
    EXPECT_EQ(list_separator, ',');
    EXPECT_EQ(date_separator, '/');
    EXPECT_EQ(time_separator, ':');
}

} // namespace
