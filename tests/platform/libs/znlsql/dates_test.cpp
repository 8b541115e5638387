// Dates between the sessions' ISO form and the display order of WIN.INI
// [intl], in both directions, for the three orders and several separators.
#include "session_driver.h"

#include "win/profile.h"

using namespace znlsql_tests;

namespace {

// The order goes along with the message, but the separator is read from the settings. In the cases
// 0 is month first, 1 day first and 2 year first.
struct DateCase {
    int order;       // iDate
    const char* sep; // sDate
    const char* text;
    const char* result; // nullptr: no date, the text stays
};

std::string convert(const SessionDriver& session, UINT message, const DateCase& c)
{
    // The separator has to be in the settings before the message is sent. The conversion then
    // works in place, in a 256-byte buffer, as the result may be longer than the typed date.
    WriteProfileString("intl", "sDate", c.sep);
    char text[256] = {};
    std::strcpy(text, c.text);
    LRESULT converted = session.send(message, static_cast<WPARAM>(c.order), pointer_to_lparam(text));
    EXPECT_EQ(converted, c.result ? 1 : 0);
    return text;
}

} // namespace

TEST(Dates, FromTheSessionsFormToTheDisplayOrder)
{
    // The refused dates cover 29 February in 2023 and in 1900, a century year without a leap day,
    // a month of one digit, trailing text and an order above 2. A time is carried over, and its T
    // becomes a blank.
    const DateCase cases[] = {
        {0, "/", "2024-02-29", "02/29/2024"},
        {1, ".", "2024-02-29", "29.02.2024"},
        {2, "-", "2024-02-29", "2024-02-29"},
        {1, "/", "1999-12-31 23:59:59", "31/12/1999 23:59:59"},
        {0, ".", "2000-01-05T08:30", "01.05.2000 08:30"},
        {2, "/", "0987-06-07", "0987/06/07"},
        {0, "/", "2023-02-29", nullptr},
        {0, "/", "1900-02-29", nullptr},
        {0, "/", "2024-2-29", nullptr},
        {1, "/", "2024-02-29x", nullptr},
        {0, "/", "hello", nullptr},
        {3, "/", "2024-02-29", nullptr},
    };
    SessionDriver session;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " order " + std::to_string(c.order));
        std::string text = convert(session, SESSION_DATE_TO_DISPLAY, c);
        EXPECT_EQ(text, c.result ? c.result : c.text);
        EXPECT_LE(text.size(), std::strlen(c.text)) << "never longer than what came";
    }
}

TEST(Dates, FromTheDisplayOrderToTheSessionsForm)
{
    // Years of two digits are split at 50: 49 becomes 2049, 50 becomes 1950 and 00 becomes 2000.
    // One-digit days and months are accepted here, but a year of five digits or a missing part is
    // not.
    const DateCase cases[] = {
        {0, "/", "2/29/24", "2024-02-29"},
        {0, "/", "12/31/49", "2049-12-31"},
        {0, "/", "1/1/50", "1950-01-01"},
        {0, "/", "02/29/2024 13:45", "2024-02-29 13:45"},
        {0, "-", "7-4-1776", "1776-07-04"},
        {1, ".", "29.02.24", "2024-02-29"},
        {1, ".", "31.12.1999", "1999-12-31"},
        {1, "/", "1/2/00", "2000-02-01"},
        {1, "-", " 5-6-07", "2007-06-05"},
        {2, "-", "24-2-29", "2024-02-29"},
        {2, ".", "1999.12.31", "1999-12-31"},
        {2, "/", "2000/2/29", "2000-02-29"},
        {0, "/", "2/30/24", nullptr},
        {0, "/", "13/01/2024", nullptr},
        {1, ".", "29.02.2023", nullptr},
        {0, "/", "2/29", nullptr},
        {0, "/", "2/29/24x", nullptr},
        {0, "/", "2/29/20245", nullptr},
        {2, "/", "hello", nullptr},
    };
    SessionDriver session;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " order " + std::to_string(c.order));
        EXPECT_EQ(convert(session, SESSION_DATE_FROM_DISPLAY, c), c.result ? c.result : c.text);
    }
}

TEST(Dates, ABackConvertedDateFitsItsBuffer)
{
    SessionDriver session;
    WriteProfileString("intl", "sDate", "/");
    char text[256];
    // The typed text has 7 + 247 = 254 characters. The ISO date makes it 4 longer, 258, so the
    // last three are cut off, and 255 characters with the terminator fill the 256 bytes exactly.
    std::string typed = "1/2/03 " + std::string(247, 't');
    std::strcpy(text, typed.c_str());
    EXPECT_EQ(session.send(SESSION_DATE_FROM_DISPLAY, 0, pointer_to_lparam(text)), 1);
    EXPECT_EQ(std::strlen(text), 255u);
    EXPECT_EQ(std::string(text).substr(0, 11), "2003-01-02 ");
}
