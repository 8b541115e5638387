// Reading a statement as PostgreSQL's lexer does; see postgresql_text.h.
//
// The scanner walks the text once. Literals, quoted identifiers, comments
// and dollar quotes are copied whole; words and numbers are copied whole,
// so that "a$1" (a name) and "x1" never look like parameters; only a ":" or
// a "$" that begins a token can start a host variable or a parameter.
#include "postgresql_text.h"

#include <cctype>

namespace {

// Characters of names: letters (bytes from 0x80 too, as PostgreSQL takes
// them), "_", and after the first also digits and "$".
bool starts_name(char c)
{
    auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || u >= 0x80;
}
bool continues_name(char c) { return starts_name(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$'; }
bool continues_dollar_tag(char c) { return starts_name(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The largest k of ":HVk" taken as a host variable; larger ones name none.
constexpr size_t largest_host_variable = 32767;

class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
    }

    PostgresqlText read();

private:
    char at(size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    // The end of the token that starts at m_at when it is a comment, a
    // literal, a quoted identifier or a dollar quote; m_at when it is none.
    size_t end_of_quoted();
    size_t end_of_line_comment(size_t from) const;
    size_t end_of_block_comment(size_t from) const;
    size_t end_of_quote(size_t from, char quote, bool has_backslash_escapes) const;
    size_t end_of_dollar_quote(size_t from) const;
    // The length of ":HVk" at m_at, 0 when none is there; *k its number.
    size_t host_variable_at(size_t* k) const;
    void add_host_variable(size_t k, std::string_view written);
    size_t end_of_word(size_t from) const;

    std::string_view m_text;
    size_t m_at = 0;
    PostgresqlText m_out;
};

size_t Scanner::end_of_line_comment(size_t from) const
{
    size_t end = m_text.find_first_of("\r\n", from);
    return end == std::string_view::npos ? m_text.size() : end;
}

// Block comments nest in PostgreSQL; an unclosed one runs to the end.
size_t Scanner::end_of_block_comment(size_t from) const
{
    int depth = 0;
    size_t i = from;
    while (i < m_text.size()) {
        if (at(i) == '/' && at(i + 1) == '*') {
            ++depth;
            i += 2;
        } else if (at(i) == '*' && at(i + 1) == '/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return m_text.size();
}

// A doubled quote stays inside; with backslash escapes (E'...') a
// backslash takes the next character with it. An unclosed one runs to the
// end, where the server reports it.
size_t Scanner::end_of_quote(size_t from, char quote, bool has_backslash_escapes) const
{
    size_t i = from + 1;
    while (i < m_text.size()) {
        char c = m_text[i];
        if (has_backslash_escapes && c == '\\') {
            i += 2;
        } else if (c == quote && at(i + 1) == quote) {
            i += 2;
        } else if (c == quote) {
            return i + 1;
        } else {
            ++i;
        }
    }
    return m_text.size();
}

// $tag$ ... $tag$, the tag empty or a name without "$"; m_at-like `from`
// when no dollar quote starts there.
size_t Scanner::end_of_dollar_quote(size_t from) const
{
    size_t i = from + 1;
    if (starts_name(at(i)))
        while (continues_dollar_tag(at(i)))
            ++i;
    if (at(i) != '$')
        return from;
    std::string_view delimiter = m_text.substr(from, i + 1 - from);
    size_t close = m_text.find(delimiter, i + 1);
    return close == std::string_view::npos ? m_text.size() : close + delimiter.size();
}

size_t Scanner::end_of_quoted()
{
    char c = at(m_at);
    char next = at(m_at + 1);
    if (c == '-' && next == '-')
        return end_of_line_comment(m_at);
    if (c == '/' && next == '*')
        return end_of_block_comment(m_at);
    if (c == '\'')
        return end_of_quote(m_at, '\'', false);
    if (c == '"')
        return end_of_quote(m_at, '"', false);
    if ((c == 'E' || c == 'e') && next == '\'')
        return end_of_quote(m_at + 1, '\'', true);
    if (c == '$')
        return end_of_dollar_quote(m_at);
    return m_at;
}

size_t Scanner::end_of_word(size_t from) const
{
    size_t i = from;
    while (i < m_text.size() && continues_name(m_text[i]))
        ++i;
    return i;
}

size_t Scanner::host_variable_at(size_t* k) const
{
    if (at(m_at) != ':' || std::toupper(static_cast<unsigned char>(at(m_at + 1))) != 'H' ||
        std::toupper(static_cast<unsigned char>(at(m_at + 2))) != 'V' ||
        !std::isdigit(static_cast<unsigned char>(at(m_at + 3))))
        return 0;
    size_t i = m_at + 3;
    size_t number = 0;
    while (std::isdigit(static_cast<unsigned char>(at(i)))) {
        number = number > largest_host_variable ? number : number * 10 + static_cast<size_t>(at(i) - '0');
        ++i;
    }
    if (continues_name(at(i)))
        return 0;
    *k = number > largest_host_variable ? 0 : number;
    return i - m_at;
}

void Scanner::add_host_variable(size_t k, std::string_view written)
{
    size_t m = 0;
    while (m < m_out.parameters.size() && (k == 0 || m_out.parameters[m].k != k))
        ++m;
    if (m == m_out.parameters.size())
        m_out.parameters.push_back({k, std::string(written)});
    m_out.text += '$' + std::to_string(m + 1);
}

PostgresqlText Scanner::read()
{
    bool at_first_token = true;
    while (m_at < m_text.size()) {
        char c = m_text[m_at];
        size_t end = end_of_quoted();
        bool is_comment = end > m_at && (c == '-' || c == '/');
        size_t k = 0;
        size_t host_variable = 0;
        if (end > m_at) {
            // a comment, literal, quoted identifier or dollar quote: as it stands
        } else if (is_blank(c)) {
            end = m_at + 1;
        } else if (c == ';') {
            break;
        } else if (c == ':' && at(m_at + 1) == ':') {
            end = m_at + 2;
        } else if ((host_variable = host_variable_at(&k)) > 0) {
            add_host_variable(k, m_text.substr(m_at, host_variable));
            m_at += host_variable;
            m_out.is_empty = false;
            at_first_token = false;
            continue;
        } else if (c == '$' && std::isdigit(static_cast<unsigned char>(at(m_at + 1)))) {
            end = m_at + 1;
            while (std::isdigit(static_cast<unsigned char>(at(end))))
                ++end;
            if (m_out.own_parameter.empty())
                m_out.own_parameter = m_text.substr(m_at, end - m_at);
        } else if (continues_name(c)) {
            end = end_of_word(m_at);
            if (at_first_token && starts_name(c))
                for (size_t i = m_at; i < end; ++i)
                    m_out.first_word += static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[i])));
        } else {
            end = m_at + 1;
        }
        m_out.text.append(m_text.substr(m_at, end - m_at));
        if (!is_comment && !is_blank(c)) {
            m_out.is_empty = false;
            at_first_token = false;
        }
        m_at = end;
    }
    // After the ";": only blanks and comments may follow.
    for (++m_at; m_at < m_text.size();) {
        char c = m_text[m_at];
        size_t end = end_of_quoted();
        if (is_blank(c)) {
            ++m_at;
        } else if (end > m_at && (c == '-' || c == '/')) {
            m_at = end;
        } else {
            m_out.has_more = true;
            break;
        }
    }
    return std::move(m_out);
}

} // namespace

PostgresqlText read_postgresql_text(std::string_view statement) { return Scanner(statement).read(); }
