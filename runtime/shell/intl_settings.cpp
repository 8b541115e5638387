// The WIN.INI [intl] settings the runtime keeps for the whole run. Until
// they are read, every setting holds the value Windows assumes without one.
#include "shell/intl_settings.h"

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
