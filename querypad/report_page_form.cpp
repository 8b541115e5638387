// The page form "sqlpage": the orientation, the unit and the four margins
// of the report layout that opened it. Changing the unit converts the
// margins shown; OK writes them back into the report form.
#include "builder_handlers.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "object_text.h"
#include "report_layout.h"

#include "native_api.h"

#include <cstdio>
#include <iterator>

namespace {

enum PageFormObject : int16_t {
    OPEN_ID = 24,
    UNIT_ID = 4,
    OK_ID = 11,
};

// The form's objects and the report form's bear the same names.
constexpr const char* margins[] = {LAYOUT_LEFT_MARGIN, LAYOUT_RIGHT_MARGIN, LAYOUT_TOP_MARGIN, LAYOUT_BOTTOM_MARGIN};
constexpr const char* ORIENTATION_LIST = "orientation"; // item 1 portrait, 2 landscape
constexpr const char* UNIT_LIST = "unit";               // item 1 inch, 2 centimetre
constexpr int16_t FIRST_ITEM = 1;
constexpr int16_t SECOND_ITEM = 2;
constexpr int16_t INCH = FIRST_ITEM;
constexpr double CENTIMETRES_TO_INCHES = 0.3937007874;
constexpr double INCHES_TO_CENTIMETRES = 2.54;

// The unit the margins are shown in.
int16_t s_unit = INCH;

bool starts_with(const std::string& text, char letter) { return !text.empty() && text[0] == letter; }

void fill(HWND window)
{
    HWND report = take_popup_caller(BuilderForm::PageSetup, window);
    if (!report)
        return;
    for (const char* margin : margins)
        set_object_text(window, margin, object_text(report, margin).c_str());
    api_set_position(window, ORIENTATION_LIST,
                     starts_with(object_text(report, LAYOUT_ORIENTATION), 'P') ? FIRST_ITEM : SECOND_ITEM, 1);
    s_unit = starts_with(object_text(report, LAYOUT_UNIT), 'I') ? INCH : SECOND_ITEM;
    api_set_position(window, UNIT_LIST, s_unit, 1);
}

// The margins converted into the unit newly chosen; a margin that holds
// no number stays as it is.
void change_unit(HWND window)
{
    int16_t unit = api_get_current_row(window, UNIT_LIST);
    if (unit < FIRST_ITEM || unit == s_unit)
        return;
    s_unit = unit;
    double factor = unit == INCH ? CENTIMETRES_TO_INCHES : INCHES_TO_CENTIMETRES;
    for (const char* margin : margins) {
        float value = 0;
        if (std::sscanf(object_text(window, margin).c_str(), "%f", &value) != 1)
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value * factor);
        set_object_text(window, margin, text);
    }
}

void apply(HWND window)
{
    HWND report = handler_caller(BuilderForm::PageSetup);
    if (report) {
        for (const char* margin : margins)
            api_display(report, margin, object_text(window, margin).c_str());
        api_display(report, LAYOUT_ORIENTATION, api_get_current_row(window, ORIENTATION_LIST) == FIRST_ITEM ? "P" : "L");
        api_display(report, LAYOUT_UNIT, api_get_current_row(window, UNIT_LIST) == INCH ? "I" : "C");
    }
    api_close(window);
}

} // namespace

void handle_page_setup(HWND window, int16_t id)
{
    keep_handler_window(BuilderForm::PageSetup, window);
    switch (id) {
    case OPEN_ID: fill(window); return;
    case UNIT_ID: change_unit(window); return;
    case OK_ID: apply(window); return;
    }
}
