// The forms of QUERYPAD's run file and the objects its handlers use. Each
// form's handler takes its object names from its table here.
#include "querypad_forms.h"

const NeededForms& querypad_needed_forms()
{
    static const NeededForms s_forms{nullptr, 0};
    return s_forms;
}
