// What FORMLINK's native handlers need of the forms of its run file.
#pragma once

#include "native_forms.h"

const NeededForms& formlink_needed_forms();
