// The report engine's seams (see report_engine_seams.h).
#include "shell/report_engine_seams.h"

void report_engine_set_data_separator(char) {}
