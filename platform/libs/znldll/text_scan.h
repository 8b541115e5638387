// A cursor over a NUL-terminated text for the readers of the conversions.
#pragma once

namespace znldll {

inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

class TextScan {
public:
    explicit TextScan(const char* text) : m_at(text ? text : "") {}
    char peek() const { return *m_at; }
    char next() { return *m_at ? *m_at++ : '\0'; }
    const char* position() const { return m_at; }
    void advance(int count) { m_at += count; }
    bool at_end() const { return *m_at == '\0'; }
    void skip_blanks()
    {
        while (*m_at == ' ' || *m_at == '\t')
            ++m_at;
    }
    // Reads one or two digits; -1 when there is none.
    int two_digit_number()
    {
        if (!is_digit(peek()))
            return -1;
        int value = next() - '0';
        if (is_digit(peek()))
            value = value * 10 + (next() - '0');
        return value;
    }

private:
    const char* m_at;
};

} // namespace znldll
