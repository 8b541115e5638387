// The form generator's settings: section [FormGen] of ZNLEDIT.INI in the
// Windows directory, read before each generation.
//
// A colour is "red,green,blue": the first number ends at ",", the next ones
// at "," or a blank; it becomes red + 256 x green + 65536 x blue, each part
// taken modulo 256, and a red part of -1 means "no colour of its own"
// (0xFF000000). A value with fewer than three numbers keeps the default.
#include "data/form_generator.h"

#include "forms/forms.h"

#include "win/profile.h"
#include "win/user.h"

#include <cstdlib>

namespace {

constexpr const char* SECTION = "FormGen";
constexpr const char* FILE_NAME = "ZNLEDIT.INI";
constexpr int VALUE_SIZE = 81;      // at most 80 characters
constexpr int FONT_SIZE_SIZE = 11;  // at most 10
constexpr COLORREF NO_COLOR = 0xFF000000;
constexpr WORD FILL_HOLLOW = 41;
constexpr WORD FILL_SOLID = 42;
constexpr WORD DEFAULT_FONT_SIZE = 8;
constexpr int LARGEST_FONT_SIZE = 80;
// The frame's high word when Style's second and third parts are both 0.
constexpr WORD FIRST_ROW_FRAME = 0x8F00;
constexpr WORD FURTHER_ROW_FRAME = 0x8B00;
constexpr WORD FRAME_SIDES = 0x0F00;
// ScreenType "8": a screen of 1024 x 768 at 120 dots per inch.
constexpr int LARGE_WIDTH = 1024;
constexpr int LARGE_HEIGHT = 768;
constexpr int LARGE_DPI = 120;

// Up to `most` numbers of the text: the first ends at ",", the others at
// "," or a blank. The count read.
int read_numbers(const char* text, long* numbers, int most)
{
    int count = 0;
    const char* at = text;
    while (*at && count < most) {
        numbers[count++] = std::strtol(at, nullptr, 10);
        bool is_first = count == 1;
        while (*at && *at != ',' && (is_first || *at != ' '))
            ++at;
        if (*at)
            ++at;
    }
    return count;
}

void read_value(const char* key, const char* fallback, char* value, int size)
{
    GetPrivateProfileString(SECTION, key, fallback, value, size, FILE_NAME);
}

// The colour of the key; its default when the value has fewer than three
// numbers. *starts_with_none tells whether its red part was -1.
COLORREF read_color(const char* key, const char* fallback, bool* starts_with_none = nullptr)
{
    char value[VALUE_SIZE];
    read_value(key, fallback, value, sizeof value);
    long parts[3] = {};
    if (read_numbers(value, parts, 3) < 3)
        read_numbers(fallback, parts, 3);
    if (starts_with_none)
        *starts_with_none = parts[0] == -1;
    if (parts[0] == -1)
        return NO_COLOR;
    auto byte = [](long part) { return static_cast<COLORREF>(static_cast<unsigned long>(part) & 0xFF); };
    return byte(parts[0]) | byte(parts[1]) << 8 | byte(parts[2]) << 16;
}

ScreenType screen_type_of(char letter)
{
    switch (letter) {
    case '8': return ScreenType::Large;
    case 'S':
    case 's': return ScreenType::Svga;
    case 'V':
    case 'v': return ScreenType::Vga;
    }
    return ScreenType::Current;
}

void set_form_size(FormGenSettings* settings)
{
    int width = 0;
    int height = 0;
    switch (settings->screen_type) {
    case ScreenType::Large:
        width = LARGE_WIDTH * screen_dpi_x / LARGE_DPI;
        height = LARGE_HEIGHT * screen_dpi_y / LARGE_DPI;
        break;
    case ScreenType::Svga:
        width = 800;
        height = 600;
        break;
    case ScreenType::Vga:
        width = 640;
        height = 480;
        break;
    case ScreenType::Current:
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
        break;
    }
    settings->form_width = static_cast<WORD>(width);
    settings->form_height = static_cast<WORD>(height);
}

void read_style(FormGenSettings* settings)
{
    constexpr const char* fallback = "1,1,4,0";
    char value[VALUE_SIZE];
    read_value("Style", fallback, value, sizeof value);
    long parts[4] = {};
    if (read_numbers(value, parts, 4) < 4)
        read_numbers(fallback, parts, 4);
    settings->frame_width = static_cast<WORD>(parts[0]);
    auto low = static_cast<WORD>(parts[2]);
    if (parts[1] == 0 && parts[2] == 0) {
        settings->label_frame = MAKELONG(low, FIRST_ROW_FRAME);
        settings->further_frame = MAKELONG(low, FURTHER_ROW_FRAME);
    } else {
        settings->label_frame = settings->further_frame =
            MAKELONG(low, static_cast<WORD>(static_cast<WORD>(parts[1]) | FRAME_SIDES));
    }
    settings->value_frame = static_cast<DWORD>(parts[3]);
}

} // namespace

void read_formgen_settings(FormGenSettings* settings)
{
    char value[VALUE_SIZE];
    read_value("ScreenType", "D", value, sizeof value);
    settings->screen_type = screen_type_of(value[0]);
    set_form_size(settings);
    settings->screen_color = read_color("ScreenColor", "192,192,192");
    bool object_has_none = false;
    settings->object_color = read_color("ObjectColor", "192,192,192", &object_has_none);
    settings->back_mode = FILL_SOLID;
    if (object_has_none) {
        settings->object_color = settings->screen_color;
        settings->back_mode = FILL_HOLLOW;
    }
    settings->border_color = read_color("BorderColor", "128,128,128");
    settings->label_color = read_color("LabelColor", "0,0,128");
    settings->value_color = read_color("ValueColor", "0,0,0");
    read_style(settings);
    char font_size[FONT_SIZE_SIZE];
    read_value("FontSize", "8", font_size, sizeof font_size);
    int size = std::atoi(font_size);
    settings->font_size = size >= 1 && size <= LARGEST_FONT_SIZE ? static_cast<WORD>(size) : DEFAULT_FONT_SIZE;
}
