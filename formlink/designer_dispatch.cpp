// The designer's dispatcher: one table of its forms by base name, searched
// in order, and the start function that registers it with the runtime.
#include "designer.h"

#include "win/kernel_text.h"

#include <iterator>

namespace {

using FormHandler = void(HWND form, int16_t id, WORD event);

struct DesignerForm {
    const char* base_name;
    FormHandler* handler;
};

// In the order the dispatcher compares them.
constexpr DesignerForm s_forms[] = {
    {"ZQABOUT", handle_about_form},
    {"PANELDEL", handle_panel_warning_form},
    {"ddform", handle_dictionary_form},
    {"foption", handle_storage_option_form},
    {"logon", handle_logon_form},
    {"scroll", handle_design_area_form},
    {"butwnd", handle_link_button_form},
    {"genform", handle_panel_definition_form},
    {"joinsel", handle_join_select_form},
    {"listwnd", handle_table_window_form},
    {"FORMLINK", handle_designer_main_form},
};

DesignerState s_designer;

} // namespace

DesignerState& designer() { return s_designer; }

int dispatch_designer_form(HWND form_window, int16_t object_id, WORD event, const char* base_name, const char*,
                           const char*)
{
    if (!base_name)
        return 0;
    for (const DesignerForm& form : s_forms) {
        if (lstrcmpi(base_name, form.base_name) == 0) {
            form.handler(form_window, object_id, event);
            return 1;
        }
    }
    return 0;
}

void start_formlink_designer()
{
    s_designer = DesignerState{};
    set_native_dispatcher(dispatch_designer_form);
}
