// Data Field records for tests: a record of a type and format in a movable
// block, set from and read as strings, and the WIN.INI [intl] settings of
// the United States and of a French-style desk, written into the test's
// Windows directory and read as the runtime reads them at start-up.
#pragma once

#include "controls/controls.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "znldll.h"

#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

using IntlSettings = std::initializer_list<std::pair<const char*, const char*>>;

inline void write_intl_settings(IntlSettings settings)
{
    for (const auto& [key, value] : settings)
        ASSERT_TRUE(WriteProfileString("intl", key, value));
    read_intl_separators();
    read_intl_formats();
    znldll::release_task_resources();
}

// Month-day-year with "/", the twelve-hour clock with "AM" and "PM".
inline void use_us_settings()
{
    write_intl_settings({{"sDate", "/"}, {"iDate", "0"}, {"sTime", ":"}, {"iTime", "0"}, {"s1159", "AM"},
                         {"s2359", "PM"}, {"sCurrency", "$"}, {"sThousand", ","}, {"sDecimal", "."}});
}

// Day-month-year with ".", the 24-hour clock without morning and afternoon
// texts, a blank between thousands and a decimal comma.
inline void use_french_settings()
{
    write_intl_settings({{"sDate", "."}, {"iDate", "1"}, {"sTime", ":"}, {"iTime", "1"}, {"s1159", ""},
                         {"s2359", ""}, {"sCurrency", "F"}, {"sThousand", "\" \""}, {"sDecimal", ","}});
}

// A field's format: family, parameter and variant (offsets 186, 188, 190).
struct FieldFormat {
    WORD family = 0;
    WORD parameter = 0;
    WORD variant = 0;
};

// A Data Field record in a movable block of its own, freed with its texts.
class TestField {
public:
    explicit TestField(FieldValueType type, FieldFormat format = {})
    {
        FieldValue field{};
        set_field_value_type(field, static_cast<WORD>(type));
        field.format_family = format.family;
        field.format_parameter = format.parameter;
        field.format_variant = format.variant;
        field.max_length = 255;
        m_block = GlobalAlloc(GHND, sizeof field);
        LockedBlock<FieldValue> record(m_block);
        *record = field;
    }
    ~TestField()
    {
        if (LockedBlock<FieldValue> record(m_block); record)
            free_field_value_texts(*record);
        GlobalFree(m_block);
    }
    TestField(const TestField&) = delete;
    TestField& operator=(const TestField&) = delete;

    HGLOBAL handle() const { return m_block; }
    FieldValue copy() const { return *LockedBlock<const FieldValue>(m_block).get(); }
    template <typename Edit> void change(Edit edit)
    {
        LockedBlock<FieldValue> record(m_block);
        edit(*record);
    }

    // 1 when the text changed the field.
    int set(const std::string& text, BOOL as_typed = FALSE)
    {
        return set_field_value_from_text(m_block, text.empty() ? 0 : heap_strdup(0, text.c_str()), as_typed);
    }
    std::string shown() const { return text(TRUE); }
    std::string edited() const { return text(FALSE); }
    std::string text(BOOL display) const
    {
        LockedBlock<const FieldValue> record(m_block);
        HeapBlock block = field_value_to_text(*record, display);
        std::string text = heap_text(block) ? heap_text(block) : "(none)";
        main_heap_free(block);
        return text;
    }

private:
    HGLOBAL m_block = 0;
};

// What the layout of a field is worked out from, measured on a DC: the
// value font's line (height, external leading and 1), the horizontal
// dialog base unit and the width of a one-line label in the label font.
struct FieldMetrics {
    int line;
    int unit;
    int label_width;
};

inline FieldMetrics measure_field(HDC hdc, const FieldValue& field, const std::string& label)
{
    FieldMetrics m{0, LOWORD(GetDialogBaseUnits()), 0};
    HGDIOBJ value_font = get_cached_gdi_object(&field.value_style.font, GdiTable::Fonts);
    HGDIOBJ old = SelectObject(hdc, value_font);
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    m.line = metrics.tmHeight + metrics.tmExternalLeading + 1;
    HGDIOBJ label_font = get_cached_gdi_object(&field.label.font, GdiTable::Fonts);
    SelectObject(hdc, label_font);
    SIZE extent{};
    GetTextExtentPoint(hdc, label.c_str(), static_cast<int>(label.size()), &extent);
    m.label_width = extent.cx;
    SelectObject(hdc, old);
    release_cached_gdi_object(value_font, GdiTable::Fonts);
    release_cached_gdi_object(label_font, GdiTable::Fonts);
    return m;
}

// A field of the layout code whose label and value fonts are 12-point
// Arial and whose label is drawn on one line.
inline FieldValue field_of_layout(WORD layout)
{
    FieldValue field{};
    for (ObjectStyle* style : {&field.label, &field.value_style}) {
        style->font.lfHeight = 240;
        style->font.lfWeight = FW_NORMAL;
        std::strcpy(style->font.lfFaceName, "Arial");
        style->draw_text_format = DT_SINGLELINE;
    }
    field.layout = layout;
    return field;
}
