/*
 * Reads and writes the text of window objects through the native API, with the number helpers
 * layered on the whole-text ones, so a number is stored as plain decimal text and parsed again on
 * each read.
 */
#include "object_text.h"

#include "native_api.h"

#include "win/controls.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string object_text(HWND window, const char* object)
{
    int32_t length = api_get_value_length(window, object);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    api_get_value_text(window, object, text.data());
    // Cuts the string at the first NUL, so that size() matches the text when fewer characters
    // arrive than the length announced.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string cell_text(HWND window, const char* object, int16_t row, int16_t column)
{
    char text[256] = "";
    api_get_value(window, object, text, row, column);
    return text;
}

int set_object_text(HWND window, const char* object, const char* text)
{
    return api_set_value_from_buffer(window, object, text, static_cast<int32_t>(std::strlen(text)));
}

void limit_object_text(HWND window, const char* object, int limit)
{
    // Going through uint16_t keeps a handle such as 0x8001 from being sign-extended into a
    // different value.
    auto control = static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(window, object)));
    if (control)
        SendMessage(control, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

int set_object_number(HWND window, const char* object, long number)
{
    // A 64-bit long needs at most 20 characters with its sign, plus the NUL.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", number);
    return set_object_text(window, object, text);
}

long object_number(HWND window, const char* object)
{
    return std::strtol(object_text(window, object).c_str(), nullptr, 10);
}
