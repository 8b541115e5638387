// wsprintf and wvsprintf: the Windows format set (see win/kernel_text.h),
// written into at most WSPRINTF_LIMIT bytes with the NUL.
#include "win/kernel_text.h"

namespace {

// One parsed format field, passed from read_field to put_field; the defaults stand for whatever
// the format leaves out.
struct Field {
    bool is_left = false;      // '-'
    bool is_alternate = false; // '#': 0x or 0X before non-zero hex
    bool is_zero_padded = false;
    int width = 0;
    // -1 means that no precision was given; a '.' without digits gives 0.
    int precision = -1; // numbers: fewest digits; strings: most characters
    bool is_long = false;
    char type = 0;
};

// Bounded writer over the caller's buffer. Characters past WSPRINTF_LIMIT - 1 are dropped
// silently, which keeps room for the NUL of finish. It does not know the buffer's real size, so
// the caller must provide enough room.
class Output {
public:
    explicit Output(LPSTR buffer) : m_buffer(buffer) {}
    void put(char c)
    {
        if (m_used < WSPRINTF_LIMIT - 1)
            m_buffer[m_used++] = c;
    }
    void put(std::string_view text)
    {
        for (char c : text)
            put(c);
    }
    // A zero or negative count writes nothing, so callers pass width minus length as it is.
    void repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    int finish()
    {
        m_buffer[m_used] = '\0';
        return static_cast<int>(m_used);
    }

private:
    LPSTR m_buffer;
    size_t m_used = 0;
};

int read_number(LPCSTR& p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Once the value reaches the limit, further digits are skipped but not added, so a long
        // run of them cannot overflow the int.
        if (value < WSPRINTF_LIMIT)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// Parses the field after a '%'; p is left after the type character (or at
// the NUL when the format ends inside the field, type then 0).
Field read_field(LPCSTR& p)
{
    Field f;
    // Flags come in any order before the width: in "%-08lX" the 0 is a flag and the 8 is the
    // width.
    for (;; ++p) {
        if (*p == '-')
            f.is_left = true;
        else if (*p == '#')
            f.is_alternate = true;
        else if (*p == '0')
            f.is_zero_padded = true;
        else
            break;
    }
    f.width = read_number(p);
    if (*p == '.') {
        ++p;
        f.precision = read_number(p);
    }
    if (*p == 'l' || *p == 'h') {
        f.is_long = *p == 'l';
        ++p;
    }
    f.type = *p;
    // Staying on the NUL lets the loop in wvsprintf see the end of the format.
    if (*p)
        ++p;
    return f;
}

void pad_to_width(Output& out, const Field& f, std::string_view body)
{
    int padding = f.width - static_cast<int>(body.size());
    if (!f.is_left)
        out.repeat(' ', padding);
    out.put(body);
    if (f.is_left)
        out.repeat(' ', padding);
}

void put_number(Output& out, const Field& f, uint32_t magnitude, bool is_negative)
{
    bool is_hex = f.type == 'x' || f.type == 'X';
    const char* digit_set = f.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int count = 0;
    // Digits are gathered lowest first and written in reverse below. Zero gathers none: the
    // default minimum of one digit turns it into "0", while precision 0 prints no digit.
    for (uint32_t v = magnitude; v != 0; v /= is_hex ? 16 : 10)
        digits[count++] = digit_set[v % (is_hex ? 16 : 10)];
    int fewest = f.precision >= 0 ? f.precision : 1;
    std::string_view prefix = is_negative ? "-" : is_hex && f.is_alternate && magnitude != 0 ? (f.type == 'X' ? "0X" : "0x") : "";
    int zeros = fewest > count ? fewest - count : 0;
    int length = static_cast<int>(prefix.size()) + zeros + count;
    // Zeros go between prefix and digits: "%05d" with -42 has length 3, so two zeros are added,
    // giving "-0042".
    if (f.is_zero_padded && !f.is_left && f.width > length) {
        zeros += f.width - length;
        length = f.width;
    }
    if (!f.is_left)
        out.repeat(' ', f.width - length);
    out.put(prefix);
    out.repeat('0', zeros);
    while (count > 0)
        out.put(digits[--count]);
    if (f.is_left)
        out.repeat(' ', f.width - length);
}

// The list comes by pointer so that each va_arg moves the caller's list on for the next field.
void put_field(Output& out, const Field& f, va_list* arguments)
{
    switch (f.type) {
    case 'd':
    case 'i': {
        // Without 'l' only the low 16 bits count, so 40000 prints as -25536.
        int32_t value = f.is_long ? va_arg(*arguments, int32_t) : static_cast<int16_t>(va_arg(*arguments, int));
        // Subtracting as unsigned gives the magnitude of -2147483648 without signed overflow.
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        put_number(out, f, magnitude, value < 0);
        return;
    }
    case 'u':
    case 'x':
    case 'X': {
        uint32_t value = f.is_long ? va_arg(*arguments, uint32_t) : static_cast<uint16_t>(va_arg(*arguments, int));
        put_number(out, f, value, false);
        return;
    }
    case 'c': {
        char c = static_cast<char>(va_arg(*arguments, int));
        pad_to_width(out, f, std::string_view(&c, 1));
        return;
    }
    case 's': {
        LPCSTR text = va_arg(*arguments, LPCSTR);
        std::string_view s = text ? std::string_view(text) : std::string_view("(null)");
        // The length is measured before the cut, so the text needs its NUL even with a precision.
        if (f.precision >= 0 && s.size() > static_cast<size_t>(f.precision))
            s = s.substr(0, static_cast<size_t>(f.precision));
        pad_to_width(out, f, s);
        return;
    }
    case 0: return;
    }
    // An unknown type is written as itself, unpadded, and takes no argument.
    out.put(f.type);
}

} // namespace

int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (!buffer)
        return 0;
    // A copy of our own, so that the fields can share it by address on any ABI.
    va_list remaining;
    va_copy(remaining, arguments);
    Output out(buffer);
    // A null format acts as an empty one: the buffer gets just the NUL and the result is 0.
    for (LPCSTR p = format ? format : ""; *p;) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        ++p;
        if (*p == '%') {
            out.put(*p++);
            continue;
        }
        put_field(out, read_field(p), &remaining);
    }
    va_end(remaining);
    return out.finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int written = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return written;
}
