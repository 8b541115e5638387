// Dates and times of Data Fields (ordinals 2001, 2051, 2054) and the
// task's morning and afternoon texts (ordinal 53).
//
// The twelve-hour clock writes the texts of WIN.INI [intl] s1159 and s2359
// ("am" and "pm" when absent). They are read once per task, on the first
// conversion that needs them, because a form repaints its time fields often
// and every profile read parses WIN.INI; ordinal 53 drops them.
#include "znldll.h"

#include "text_scan.h"

#include "win/kernel_text.h"
#include "win/profile.h"

#include <cstdio>
#include <cstring>

namespace znldll {

namespace {

constexpr int MIN_YEAR = 1;
constexpr int MAX_YEAR = 9999;
constexpr int HOURS_PER_DAY = 24;
constexpr int HALF_DAY = 12;
constexpr int MINUTES_PER_HOUR = 60;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr char DEFAULT_SEPARATOR = ':';
// s1159 and s2359 hold at most 7 characters, as the runtime reads them.
constexpr int DAY_HALF_TEXT_SIZE = 8;

struct DayHalfTexts {
    bool is_read = false;
    char morning[DAY_HALF_TEXT_SIZE] = "";
    char afternoon[DAY_HALF_TEXT_SIZE] = "";
};

DayHalfTexts s_day_half_texts;

const DayHalfTexts& day_half_texts()
{
    DayHalfTexts& texts = s_day_half_texts;
    if (!texts.is_read) {
        GetProfileString("intl", "s1159", "am", texts.morning, sizeof texts.morning);
        GetProfileString("intl", "s2359", "pm", texts.afternoon, sizeof texts.afternoon);
        texts.is_read = true;
    }
    return texts;
}

char separator_or_default(char separator) { return separator ? separator : DEFAULT_SEPARATOR; }

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

bool is_valid_time(int hour, int minute, int second)
{
    return hour >= 0 && hour < HOURS_PER_DAY && minute >= 0 && minute < MINUTES_PER_HOUR && second >= 0 &&
           second < SECONDS_PER_MINUTE;
}

// Whether the text at the scan begins with `word` (not empty), without
// regard to case; the scan moves past it when it does.
bool take_word(TextScan& scan, const char* word)
{
    int length = static_cast<int>(std::strlen(word));
    if (length == 0 || static_cast<int>(strnlen(scan.position(), length)) < length)
        return false;
    char read[DAY_HALF_TEXT_SIZE] = "";
    std::memcpy(read, scan.position(), length);
    if (lstrcmpi(read, word) != 0)
        return false;
    scan.advance(length);
    return true;
}

// The half of the day that the text names at the scan: 0 none, 1 the
// morning, 2 the afternoon.
enum class DayHalf { None, Morning, Afternoon };

DayHalf take_day_half(TextScan& scan)
{
    const DayHalfTexts& texts = day_half_texts();
    // The longer text first, so that one text that begins the other does not
    // take its place.
    bool morning_first = std::strlen(texts.morning) >= std::strlen(texts.afternoon);
    const char* first = morning_first ? texts.morning : texts.afternoon;
    const char* second = morning_first ? texts.afternoon : texts.morning;
    if (take_word(scan, first))
        return morning_first ? DayHalf::Morning : DayHalf::Afternoon;
    if (take_word(scan, second))
        return morning_first ? DayHalf::Afternoon : DayHalf::Morning;
    return DayHalf::None;
}

// The hour of the day from an hour of the twelve-hour clock; -1 when it is
// none.
int hour_of_day(int hour, DayHalf half)
{
    switch (half) {
    case DayHalf::None: return hour;
    case DayHalf::Morning: return hour > HALF_DAY ? -1 : hour % HALF_DAY;
    case DayHalf::Afternoon: return hour > HALF_DAY ? -1 : hour % HALF_DAY + HALF_DAY;
    }
    return -1;
}

} // namespace

BOOL is_valid_date(int16_t day, int16_t month, int16_t year)
{
    if (year < MIN_YEAR || year > MAX_YEAR || month < 1 || month > 12)
        return FALSE;
    return day >= 1 && day <= days_in_month(month, year);
}

BOOL text_to_time(LPCSTR text, char separator, WORD, TimeValue* time)
{
    *time = TimeValue{0, 0, 0};
    separator = separator_or_default(separator);
    TextScan scan(text);
    scan.skip_blanks();
    int hour = scan.two_digit_number();
    if (hour < 0 || scan.next() != separator)
        return FALSE;
    int minute = scan.two_digit_number();
    int second = 0;
    if (scan.peek() == separator) {
        scan.next();
        second = scan.two_digit_number();
    }
    scan.skip_blanks();
    hour = hour_of_day(hour, take_day_half(scan));
    scan.skip_blanks();
    if (!scan.at_end() || !is_valid_time(hour, minute, second))
        return FALSE;
    *time = TimeValue{static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second)};
    return TRUE;
}

int time_to_text(const TimeValue& time, char separator, WORD, BOOL shows_seconds, BOOL is_24_hour, LPSTR buffer,
                 int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (!is_valid_time(time.hour, time.minute, time.second))
        return 0;
    separator = separator_or_default(separator);
    unsigned hour = time.hour;
    const char* day_half = "";
    if (!is_24_hour) {
        const DayHalfTexts& texts = day_half_texts();
        day_half = hour < HALF_DAY ? texts.morning : texts.afternoon;
        if (hour > HALF_DAY)
            hour -= HALF_DAY;
    }
    int length = shows_seconds
                     ? std::snprintf(buffer, static_cast<size_t>(size), "%02u%c%02u%c%02u%s", hour, separator,
                                     static_cast<unsigned>(time.minute), separator,
                                     static_cast<unsigned>(time.second), day_half)
                     : std::snprintf(buffer, static_cast<size_t>(size), "%02u%c%02u%s", hour, separator,
                                     static_cast<unsigned>(time.minute), day_half);
    return length < size ? length : size - 1;
}

void release_task_resources() { s_day_half_texts = DayHalfTexts{}; }

} // namespace znldll
