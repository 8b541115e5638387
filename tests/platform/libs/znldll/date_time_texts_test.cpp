// Dates and times: validity, reading, writing with every flag, and the
// task's morning and afternoon texts.
#include <znldll.h>

#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace znldll;

namespace {

// The tests compare times through this inside EXPECT_TRUE, so a failure message shows the fields
// only where the test adds them.
bool operator==(const TimeValue& a, const TimeValue& b)
{
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

std::string text_of(TimeValue time, BOOL shows_seconds, BOOL is_24_hour, char separator = ':')
{
    char text[30];
    int length = time_to_text(time, separator, 0, shows_seconds, is_24_hour, text, sizeof text);
    // The length returned leaves out the closing zero byte. A time that cannot be written must
    // give length 0 along with the empty text. As the check sits here, it holds for each text the
    // tests ask for.
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    return text;
}

// The morning and afternoon texts are "am" and "pm" in each test; the run's
// WIN.INI gets its own back afterwards.
class TimeTexts : public testing::Test {
protected:
    void SetUp() override
    {
        // The old texts have to be saved before they are overwritten. The empty default marks an
        // entry that was not there, which TearDown relies on.
        GetProfileString("intl", "s1159", "", m_morning, sizeof m_morning);
        GetProfileString("intl", "s2359", "", m_afternoon, sizeof m_afternoon);
        WriteProfileString("intl", "s1159", "am");
        WriteProfileString("intl", "s2359", "pm");
        // The library keeps the two texts for the task, so without the release it could go on
        // using those read before.
        release_task_resources();
    }
    void TearDown() override
    {
        // Passing null removes the entry, so one that was missing before is missing again and not
        // left behind as an empty value.
        WriteProfileString("intl", "s1159", m_morning[0] ? m_morning : nullptr);
        WriteProfileString("intl", "s2359", m_afternoon[0] ? m_afternoon : nullptr);
        // Makes the next reader fetch the restored texts instead of the kept "am" and "pm".
        release_task_resources();
    }
    char m_morning[8] = "";
    char m_afternoon[8] = "";
};

TEST(DateValidity, KnowsLeapYearsAndMonthLengths)
{
    // 1900 divides by 100 but not by 400 and has no 29 February; 2000 divides by 400 and has one.
    // Years run from 1 to 9999, and zero or negative parts are refused.
    const struct {
        int16_t day, month, year;
        bool is_valid;
    } cases[] = {
        {29, 2, 2000, true}, {29, 2, 1900, false}, {29, 2, 2004, true}, {29, 2, 2001, false}, {28, 2, 1900, true},
        {31, 4, 2001, false}, {30, 4, 2001, true}, {31, 12, 9999, true}, {0, 1, 2001, false}, {-1, 1, 2001, false},
        {1, 0, 2001, false}, {1, 13, 2001, false}, {1, 1, 0, false}, {1, 1, 10000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year);
        EXPECT_EQ(is_valid_date(c.day, c.month, c.year) != 0, c.is_valid);
    }
}

TEST_F(TimeTexts, ReadHoursMinutesAndSecondsOrTellTheTextIsUnreadable)
{
    // With a day half, 12am is hour 0 and 12pm stays 12, while other afternoon hours gain 12:
    // 01:05:09pm is 13:05:09. An hour above 12 with "pm" is refused, but 00:05am is accepted
    // because the writer produces it. Blanks around the text and the case of the day half do not
    // matter.
    const struct {
        const char* text;
        char separator;
        BOOL is_readable;
        TimeValue time;
    } cases[] = {
        {"09:30", ':', TRUE, {9, 30, 0}},
        {"9:30", ':', TRUE, {9, 30, 0}},
        {" 23:59:59 ", ':', TRUE, {23, 59, 59}},
        {"00:00", ':', TRUE, {0, 0, 0}},
        {"09.30", '.', TRUE, {9, 30, 0}},
        {"09:30", 0, TRUE, {9, 30, 0}},
        {"12:30pm", ':', TRUE, {12, 30, 0}},
        {"12:30am", ':', TRUE, {0, 30, 0}},
        {"00:05am", ':', TRUE, {0, 5, 0}},
        {"01:05:09pm", ':', TRUE, {13, 5, 9}},
        {"09:30 PM", ':', TRUE, {21, 30, 0}},
        {"24:00", ':', FALSE, {0, 0, 0}},
        {"12:60", ':', FALSE, {0, 0, 0}},
        {"10:00:60", ':', FALSE, {0, 0, 0}},
        {"13:00pm", ':', FALSE, {0, 0, 0}},
        {"09.30", ':', FALSE, {0, 0, 0}},
        {"09:30x", ':', FALSE, {0, 0, 0}},
        {"09:", ':', FALSE, {0, 0, 0}},
        {"09:30:", ':', FALSE, {0, 0, 0}},
        {"123:00", ':', FALSE, {0, 0, 0}},
        {"", ':', FALSE, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The starting value matches none of the expected times, so an unreadable text has to set
        // the time to zero and not just leave it alone.
        TimeValue time{7, 7, 7};
        EXPECT_EQ(text_to_time(c.text, c.separator, 0, &time), c.is_readable);
        EXPECT_TRUE(time == c.time) << time.hour << ":" << time.minute << ":" << time.second;
    }
}

TEST_F(TimeTexts, WriteEveryFlagCombination)
{
    // In the 12-hour form midnight keeps the hour 00 and noon is 12pm, while 21 becomes 09pm. Hour
    // 24 and minute 60 are out of range and give an empty text.
    const struct {
        TimeValue time;
        BOOL shows_seconds, is_24_hour;
        const char* text;
    } cases[] = {
        {{9, 30, 5}, FALSE, TRUE, "09:30"},
        {{9, 30, 5}, TRUE, TRUE, "09:30:05"},
        {{9, 30, 5}, FALSE, FALSE, "09:30am"},
        {{9, 30, 5}, TRUE, FALSE, "09:30:05am"},
        {{21, 30, 5}, FALSE, TRUE, "21:30"},
        {{21, 30, 5}, TRUE, FALSE, "09:30:05pm"},
        {{0, 5, 0}, FALSE, FALSE, "00:05am"},
        {{12, 0, 0}, FALSE, FALSE, "12:00pm"},
        {{24, 0, 0}, FALSE, TRUE, ""},
        {{12, 60, 0}, TRUE, FALSE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_of(c.time, c.shows_seconds, c.is_24_hour), c.text);
    }
    // The separator given is used in both places, before the minutes and before the seconds.
    EXPECT_EQ(text_of({9, 30, 5}, TRUE, TRUE, '.'), "09.30.05");
}

TEST_F(TimeTexts, WrittenTimesReadBack)
{
    // The times lie around the turns of the 12-hour clock, where reading and writing must agree:
    // 13:01:02 is written as 01:01:02pm and has to come back as 13.
    for (TimeValue time : {TimeValue{0, 0, 0}, TimeValue{0, 59, 1}, TimeValue{11, 59, 59}, TimeValue{12, 0, 30},
                           TimeValue{13, 1, 2}, TimeValue{23, 59, 59}}) {
        for (BOOL shows_seconds : {FALSE, TRUE}) {
            for (BOOL is_24_hour : {FALSE, TRUE}) {
                std::string text = text_of(time, shows_seconds, is_24_hour);
                SCOPED_TRACE(text);
                TimeValue read{};
                EXPECT_TRUE(text_to_time(text.c_str(), ':', 0, &read));
                // A text without seconds cannot bring them back, so 12:00:30 is expected as
                // 12:00:00. The cast is needed because braces do not allow narrowing the int
                // result to a WORD.
                TimeValue expected{time.hour, time.minute, static_cast<WORD>(shows_seconds ? time.second : 0)};
                EXPECT_TRUE(read == expected);
            }
        }
    }
}

TEST_F(TimeTexts, TheDayHalvesComeFromWinIniOncePerTask)
{
    WriteProfileString("intl", "s1159", "vorm");
    WriteProfileString("intl", "s2359", "nachm");
    // Only after this release do the new entries count; SetUp has already put "am" and "pm" in
    // place.
    release_task_resources();
    EXPECT_EQ(text_of({14, 15, 0}, FALSE, FALSE), "02:15nachm");
    TimeValue read{};
    // The day half is matched without regard to case and may follow a blank.
    EXPECT_TRUE(text_to_time("02:15 NACHM", ':', 0, &read));
    EXPECT_TRUE(read == (TimeValue{14, 15, 0}));
    // The texts from WIN.INI replace "pm" and are not added to it, so the familiar ending is now
    // unreadable.
    EXPECT_FALSE(text_to_time("02:15pm", ':', 0, &read));

    WriteProfileString("intl", "s2359", "pm");
    // The entry has changed but nothing was released, so the writer still uses the text it read
    // earlier.
    EXPECT_EQ(text_of({14, 15, 0}, FALSE, FALSE), "02:15nachm") << "kept for the task";
    release_task_resources();
    EXPECT_EQ(text_of({14, 15, 0}, FALSE, FALSE), "02:15pm") << "read anew after the release";
}

} // namespace
