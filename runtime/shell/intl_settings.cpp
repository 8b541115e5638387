// The WIN.INI [intl] settings the runtime keeps for the whole run.
//
// A missing or empty key takes its fallback, so an empty "sDecimal=" still
// leaves a usable point and an empty "sDate=" no NUL separator that would
// end every date text after its first field.
// Until the readers run, every setting holds its fallback.
#include "shell/intl_settings.h"

#include <cstring>

#include "script/script.h"
#include "win/profile.h"

char data_separator = ';';
char list_separator = ',';
char date_separator = '/';
char time_separator = ':';
int16_t date_order = 0;
int16_t time_format = 0;
char am_text[8] = "am";
char pm_text[8] = "pm";

char currency_symbol[4] = "$";
char thousands_separator = ',';
char decimal_separator[4] = ".";

namespace {

constexpr char intl_section[] = "intl";

// Reads key into buffer (at most size - 1 characters); a missing or empty
// key gives the fallback.
void read_format_setting(const char* key, const char* fallback, char* buffer, int size)
{
    GetProfileString(intl_section, key, "", buffer, size);
    if (buffer[0] == '\0')
        std::strncpy(buffer, fallback, static_cast<size_t>(size) - 1);
}

char first_character(const char* key, const char* fallback)
{
    char text[4];
    read_format_setting(key, fallback, text, sizeof text);
    return text[0];
}

} // namespace

void read_intl_separators()
{
    data_separator = ';';
    report_engine_set_data_separator(data_separator);
    list_separator = first_character("sList", ",");
    date_separator = first_character("sDate", "/");
    date_order = static_cast<int16_t>(GetProfileInt(intl_section, "iDate", 0));
    time_separator = first_character("sTime", ":");
    time_format = static_cast<int16_t>(GetProfileInt(intl_section, "iTime", 0));
    GetProfileString(intl_section, "s1159", "am", am_text, sizeof am_text);
    GetProfileString(intl_section, "s2359", "pm", pm_text, sizeof pm_text);
}

void read_intl_formats()
{
    read_format_setting("sCurrency", "$", currency_symbol, sizeof currency_symbol);
    thousands_separator = first_character("sThousand", ",");
    read_format_setting("sDecimal", ".", decimal_separator, sizeof decimal_separator);
}
