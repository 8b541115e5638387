#include "object_text.h"

#include "native_api.h"

#include <cstring>

std::string object_text(HWND window, const char* object)
{
    std::string text(static_cast<size_t>(api_get_value_length(window, object)) + 1, '\0');
    api_get_value_text(window, object, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

int set_object_text(HWND window, const char* object, const char* text)
{
    return api_set_value_from_buffer(window, object, text, static_cast<int32_t>(std::strlen(text)));
}
