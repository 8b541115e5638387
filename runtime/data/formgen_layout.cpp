// The form of a form definition: a Panel object and the Data Fields of
// each panel, one under the other for a single panel and side by side,
// row under row, for a repeated one; the hidden "Main" object that clicks
// Connect, and the five buttons. The form file is saved, its script written
// beside it and CODEWELL started hidden to compile the script.
//
// Metrics, in pixels: X the width of "X" in the generator's font; B and H
// the dialog base units; the row height R is H + 1, or the font's height
// plus its leading plus 2 when that is larger; a field is 2R high.
#include "data/data_access.h"
#include "data/field_forms.h"
#include "data/form_generator.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "object_styles.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/gdi.h"
#include "win/kernel_files.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t COLUMN_DATA_SIZE = 71;
constexpr int WIDEST_FIELD = 50;
constexpr int BUTTON_WIDTH_IN_X = 7;
constexpr size_t FILE_NAME_SIZE = FORM_FILE_NAME_SIZE;
constexpr WORD EVENT_CLICK_AND_DOUBLE_CLICK = 3;
constexpr COLORREF WHITE = 0x00FFFFFF;
constexpr WORD OPAQUE_TEXT = 1;
constexpr WORD SINGLE_LINE = 0x20;
constexpr WORD LABEL_PLACEMENT_SINGLE = 16;
constexpr WORD LABEL_PLACEMENT_FIRST_ROW = 17;

struct Metrics {
    int x;         // width of "X"
    int base;      // dialog base width
    int half_base; // half the dialog base height
    int row;       // R
};

POINT point(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

LOGFONT generator_font(const FormGenSettings& settings)
{
    LOGFONT font = make_default_font();
    font.lfHeight = static_cast<int16_t>(-20 * settings.font_size);
    return font;
}

Metrics measure(HWND form_window, const LOGFONT& font)
{
    Metrics metrics{};
    auto handle = static_cast<HFONT>(get_cached_gdi_object(&font, GdiTable::Fonts));
    HDC dc = GetDC(form_window);
    HGDIOBJ old_font = SelectObject(dc, handle);
    metrics.x = LOWORD(GetTextExtent(dc, "X", 1));
    TEXTMETRIC text{};
    GetTextMetrics(dc, &text);
    SelectObject(dc, old_font);
    ReleaseDC(form_window, dc);
    release_cached_gdi_object(handle, GdiTable::Fonts);
    LONG base = GetDialogBaseUnits();
    metrics.base = LOWORD(base);
    metrics.half_base = HIWORD(base) / 2;
    int text_height = text.tmHeight + text.tmExternalLeading;
    metrics.row = text_height > HIWORD(base) + 1 ? text_height + 2 : HIWORD(base) + 1;
    return metrics;
}

// The property block of a generated Data Field, over the block that
// add_object_record made (whose value is null, so nothing it holds is lost).
void fill_field_block(FieldValue& block, const FormGenSettings& settings, const LOGFONT& font,
                      const FieldDefinition& field)
{
    bool is_further_row = field.repeated >= 2;
    bool is_first_row = field.repeated == 1;
    WORD placement = is_first_row ? LABEL_PLACEMENT_FIRST_ROW : LABEL_PLACEMENT_SINGLE;
    DWORD label_frame = is_further_row ? settings.further_frame : settings.label_frame;
    for (ObjectStyle* part : {&block.label, &block.value_style}) {
        part->font = font;
        part->text_bk_mode = OPAQUE_TEXT;
        part->text_bk_color = WHITE;
        part->border_pen.lopnStyle = frame_kind(settings);
        part->border_pen.lopnWidth.x = static_cast<int16_t>(settings.frame_width);
        part->border_pen.lopnWidth.y = 0;
        part->border_pen.lopnColor = settings.border_color;
        part->pattern_bk_color = WHITE;
        part->fill_color = settings.object_color;
        part->fill_pattern = settings.back_mode;
    }
    std::memcpy(&block.label.text_effects, &label_frame, sizeof label_frame);
    std::memcpy(&block.value_style.text_effects, &settings.value_frame, sizeof settings.value_frame);
    block.label.text_color = settings.label_color;
    block.label.draw_text_format = static_cast<WORD>(SINGLE_LINE | (placement & 3));
    block.value_style.text_color = settings.value_color;
    block.value_style.draw_text_format = SINGLE_LINE;
    block.layout = placement;
    block.value_type = field.value_kind;
    block.max_length = field.width;
    block.format_family = field.decimal_type;
    block.format_parameter = field.decimals;
    switch (field.value_kind) {
    case GENERATED_TEXT: block.carried_180 = FORMAT_FLAGS_TEXT; block.format_variant = 0; break;
    case GENERATED_INTEGER: block.carried_180 = 0; block.format_variant = 0; break;
    case GENERATED_DECIMAL:
        block.carried_180 = field.decimal_type ? FORMAT_FLAGS_CURRENCY : FORMAT_FLAGS_DECIMALS;
        block.format_variant = field.decimal_type ? DISPLAY_CURRENCY
                               : field.decimals   ? DISPLAY_DECIMALS
                                                  : DISPLAY_WITHOUT_DECIMALS;
        break;
    case GENERATED_DATE:
        block.carried_180 = FORMAT_FLAGS_DATE;
        block.format_variant = date_display_format(date_order);
        break;
    }
}

// Moves the object at the index to just after the object of the id.
void move_after(HGLOBAL record, int index, WORD after_id)
{
    LockedBlock<FormRecord> form{record};
    int after = find_object_index(form.get(), after_id);
    if (!form || after < 0 || after + 1 == index)
        return;
    FormObject* objects = form_objects(form.get());
    FormObject moved = objects[index];
    int target = after < index ? after + 1 : after;
    if (target < index)
        std::memmove(objects + target + 1, objects + target, (index - target) * sizeof(FormObject));
    else
        std::memmove(objects + index, objects + index + 1, (target - index) * sizeof(FormObject));
    objects[target] = moved;
}

} // namespace

int add_generated_object(HGLOBAL* record, WORD kind, const FieldDefinition& field, const FormGenSettings& settings,
                         const LOGFONT& font, POINT top_left, POINT bottom_right, WORD after_id)
{
    // Cut to 70 characters by the record.
    char name[3 * FIELD_DEFINITION_NAME_SIZE + 8];
    if (kind == static_cast<WORD>(ObjectKind::Panel))
        std::snprintf(name, sizeof name, "%s", field.panel_name);
    else if (field.repeated >= 1)
        std::snprintf(name, sizeof name, "%s.%s.%d", field.panel_name, field.column_name, field.repeated);
    else
        std::snprintf(name, sizeof name, "%s.%s", field.panel_name, field.column_name);
    int id = add_object_record(record, kind, name, nullptr, top_left, bottom_right, 0, field.width, field.decimals);
    if (id < 0 || kind == static_cast<WORD>(ObjectKind::Panel))
        return id;
    HGLOBAL style = 0;
    int index = -1;
    {
        LockedBlock<FormRecord> form{*record};
        index = find_object_index(form.get(), static_cast<WORD>(id));
        FormObject& object = form_objects(form.get())[index];
        if (field.show == 0)
            object.flags |= OBJECT_HIDDEN;
        object.event_mask = EVENT_CLICK_AND_DOUBLE_CLICK;
        style = object.style;
    }
    if (LockedBlock<FieldValue> block{style})
        fill_field_block(*block, settings, font, field);
    set_field_value_from_text(style, 0, FALSE);
    // The column's name labels a single field and the first row of a
    // repeated one, above its value. A further row is one line high: a
    // label there would be drawn over the value, so it shows the value alone.
    bool is_further_row = field.repeated >= 2;
    if (!is_further_row && give_text_data(*record, id, field.column_name, COLUMN_DATA_SIZE) < 0)
        return -1;
    if (after_id != 0)
        move_after(*record, index, after_id);
    return id;
}

namespace {

struct Button {
    const char* name;
    const char* caption;
};
constexpr Button buttons[] = {
    {"PFirst", "|<<"}, {"PPrevious", "<<"}, {"PNext", ">>"}, {"PLast", ">>|"}, {"PConnect", "Connect"},
};

// Why a definition generates nothing: a field too far for the form file,
// or one whose name the form would cut, which its panel could never find.
enum class Refusal { None, TooFar, NameTooLong };
struct RefusedField {
    Refusal reason = Refusal::None;
    std::string name;
};

// The longest name of a field's objects: "panel.column", and ".n" after it
// for the last of n repeated rows.
size_t longest_field_name(const FieldDefinition& field, int repeated_rows)
{
    size_t length = std::strlen(field.panel_name) + 1 + std::strlen(field.column_name);
    return repeated_rows > 1 ? length + 1 + std::to_string(repeated_rows).size() : length;
}

// Whether a field's bottom-right corner lies where a form file can keep it:
// its 16-bit twips reach about 2184 pixels at 96 dpi. A field beyond
// would be saved at that edge, on top of the fields before it.
bool fits_form_file(int right, int bottom)
{
    return pixels_fit_file_twips(right, screen_dpi_x) && pixels_fit_file_twips(bottom, screen_dpi_y);
}

// Lays the list out on the record: 1, or 0 as soon as an object cannot be
// made or a field is refused (then told in *refused).
bool lay_out_fields(HGLOBAL* record, const FormGenSettings& settings, const LOGFONT& font, const Metrics& m,
                    RefusedField* refused)
{
    int x = m.base;
    int y = 2 * m.row;
    int panel = 0;
    int repeated_rows = 0;
    int repeated_bottom = 0;
    // The ids of the previous field's rows in the current repeated panel.
    std::vector<WORD> previous_rows;
    FieldDefinition field{};
    for (int i = 0; get_field_definition(i, &field); ++i) {
        if (field.panel_number != panel) {
            if (repeated_rows > 1)
                y = repeated_bottom + 1;
            panel = field.panel_number;
            repeated_rows = field.repeated > 1 ? field.repeated : 0;
            previous_rows.clear();
            x = m.base;
            if (add_generated_object(record, static_cast<WORD>(ObjectKind::Panel), field, settings, font,
                                     point(-99, -99), point(-99, -99), 0) < 0)
                return false;
        }
        if (field.show > 1)
            continue;
        int width = std::min<int>(field.width, WIDEST_FIELD);
        int right = std::max(x + m.x * static_cast<int>(std::strlen(field.column_name)),
                             x + m.x * width + m.half_base);
        int rows_bottom = y + 2 * m.row + (repeated_rows > 1 ? (repeated_rows - 1) * (m.row + 1) : 0);
        Refusal reason = longest_field_name(field, repeated_rows) > MAX_OBJECT_NAME_LENGTH ? Refusal::NameTooLong
                         : !fits_form_file(right, rows_bottom)                            ? Refusal::TooFar
                                                                                          : Refusal::None;
        if (reason != Refusal::None) {
            *refused = RefusedField{reason, std::string(field.panel_name) + "." + field.column_name};
            return false;
        }
        std::vector<WORD> rows;
        FieldDefinition instance = field;
        instance.repeated = repeated_rows > 1 ? 1 : 0;
        WORD after = previous_rows.empty() ? 0 : previous_rows[0];
        int id = add_generated_object(record, static_cast<WORD>(ObjectKind::DataField), instance, settings, font,
                                      point(x, y), point(right, y + 2 * m.row), after);
        if (id < 0)
            return false;
        rows.push_back(static_cast<WORD>(id));
        int top = y + 2 * m.row;
        for (int r = 2; r <= repeated_rows; ++r) {
            instance.repeated = static_cast<WORD>(r);
            after = previous_rows.size() >= static_cast<size_t>(r) ? previous_rows[r - 1] : 0;
            id = add_generated_object(record, static_cast<WORD>(ObjectKind::DataField), instance, settings, font,
                                      point(x, top), point(right, top + m.row + 1), after);
            if (id < 0)
                return false;
            rows.push_back(static_cast<WORD>(id));
            repeated_bottom = top + m.row + 1;
            top += m.row + 1;
        }
        if (repeated_rows <= 1)
            repeated_bottom = y + 2 * m.row;
        if (field.show == 1) {
            if (repeated_rows > 1)
                x = right + 1;
            else
                y += 2 * m.row + 1;
        }
        if (repeated_rows > 1)
            previous_rows = rows;
    }
    return true;
}

bool add_buttons(HGLOBAL* record, const Metrics& m)
{
    int width = BUTTON_WIDTH_IN_X * m.x;
    int left = 0;
    for (const Button& button : buttons) {
        if (add_action_button(record, button.name, button.caption, "SCRIPT", nullptr, nullptr, point(left, 0),
                              point(left + width, m.row)) < 0)
            return false;
        left += width + 1;
    }
    return true;
}

// Nothing is written for a form with a refused field: the user is told
// which field it is and why.
void tell_field_refused(HWND form_window, const char* form_name, const RefusedField& refused)
{
    char text[FILE_NAME_SIZE + 3 * FIELD_DEFINITION_NAME_SIZE + 200];
    if (refused.reason == Refusal::TooFar)
        std::snprintf(text, sizeof text,
                      "%s is not generated: its field %s would lie beyond the %d pixels across and down that a form "
                      "can hold. Show fewer columns or fewer repeated rows in its panels.",
                      form_name, refused.name.c_str(), twips_to_pixels(INT16_MAX, screen_dpi_y));
    else
        std::snprintf(text, sizeof text,
                      "%s is not generated: the name of its field %s is longer than the %d characters that a form "
                      "keeps of a name. Give its panel a shorter name.",
                      form_name, refused.name.c_str(), static_cast<int>(MAX_OBJECT_NAME_LENGTH));
    MessageBox(form_window, text, "Quenloft", MB_OK | MB_ICONEXCLAMATION);
}

// Writes the text block into a new file: false when the file cannot be
// created or written whole.
bool write_script(const char* file_name, HGLOBAL text)
{
    LockedBlock<const char> chars{text};
    if (!chars)
        return false;
    OFSTRUCT file{};
    HFILE handle = OpenFile(file_name, &file, OF_CREATE);
    if (handle == HFILE_ERROR)
        return false;
    UINT length = static_cast<UINT>(strnlen(chars.get(), chars.size()));
    bool written = _lwrite(handle, chars.get(), length) == length;
    _lclose(handle);
    return written;
}

// A form whose fields reach past its client area gets the scroll bar of
// that axis, so that every field can be brought into view: without one the
// fields below or right of the window could never be seen or typed in.
void scroll_to_far_fields(HGLOBAL record)
{
    LockedBlock<FormRecord> form{record};
    if (!form)
        return;
    int right = 0, bottom = 0;
    const FormObject* objects = form_objects(form.get());
    for (WORD i = 0; i < form->object_count; ++i) {
        right = std::max<int>(right, objects[i].rect.right);
        bottom = std::max<int>(bottom, objects[i].rect.bottom);
    }
    if (bottom > form->client_cy)
        form->window_style |= WS_VSCROLL;
    if (right > form->client_cx)
        form->window_style |= WS_HSCROLL;
}

// Starts CODEWELL from the program's directory, hidden, on the script; the
// program path and the script path are quoted, so that a blank in either
// keeps them one argument each.
void start_compiler(HWND form_window, const char* script_name)
{
    char compiler[FILE_NAME_SIZE];
    load_message_text(form_window, message_compiler_program, compiler, sizeof compiler);
    char program[FILE_NAME_SIZE];
    module_file_path(form_window, compiler, program, sizeof program);
    char command[2 * FILE_NAME_SIZE + 16];
    std::snprintf(command, sizeof command, "\"%s\" \"%s\" /C", program, script_name);
    WinExec(command, SW_HIDE);
}

} // namespace

int generate_form(HWND form_window, const FormGenSettings& settings, const char* output_name,
                  const char* table_name, int first_link_row)
{
    char form_name[FILE_NAME_SIZE];
    if (field_definition_count() == 0 || !form_file_name(output_name, form_name))
        return 0;
    LOGFONT font = generator_font(settings);
    Metrics metrics = measure(form_window, font);
    HGLOBAL record = new_form_record();
    {
        LockedBlock<FormRecord> form{record};
        if (!form)
            return 0;
        form->form_color = settings.screen_color;
        form->window_cx = static_cast<int16_t>(settings.form_width);
        form->window_cy = static_cast<int16_t>(settings.form_height);
        form->client_cx = static_cast<int16_t>(settings.form_width - 2 * GetSystemMetrics(SM_CXFRAME));
        form->client_cy = static_cast<int16_t>(settings.form_height - 2 * GetSystemMetrics(SM_CYFRAME) -
                                               GetSystemMetrics(SM_CYCAPTION));
    }
    RefusedField refused;
    bool laid_out = add_connect_main_object(&record, "Pconnect") >= 0 &&
                    lay_out_fields(&record, settings, font, metrics, &refused) && add_buttons(&record, metrics);
    if (refused.reason != Refusal::None)
        tell_field_refused(form_window, form_name, refused);
    if (laid_out)
        scroll_to_far_fields(record);
    int saved = laid_out ? save_form_file(record, form_name) : 0;
    free_form_record(record);
    if (!saved)
        return 0;
    HGLOBAL script = build_generated_script(form_window, table_name, first_link_row);
    char script_name[FILE_NAME_SIZE];
    std::memcpy(script_name, form_name, sizeof form_name);
    script_name[std::strlen(script_name) - 1] = 'S';
    bool written = script && write_script(script_name, script);
    if (script)
        GlobalFree(script);
    if (!written)
        return 0;
    start_compiler(form_window, script_name);
    return 1;
}
