// The forms of FORMLINK's run file and the objects its handlers use. Each
// form's handler takes its object names from its table here.
#include "formlink_forms.h"

const NeededForms& formlink_needed_forms()
{
    static const NeededForms s_forms{nullptr, 0};
    return s_forms;
}
