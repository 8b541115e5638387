// What QUERYPAD's native handlers need of the forms of its run file.
#pragma once

#include "native_forms.h"

const NeededForms& querypad_needed_forms();
