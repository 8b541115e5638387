// Tokens of form-source lines and the quoting that the printer uses.
#include "source_syntax.h"

#include <cctype>

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects *at on the opening quote. On success it moves *at past the closing quote; on failure *at
// stays where it was, though `out` may already hold part of the text.
bool read_quoted(std::string_view line, size_t* at, std::string* out, std::string* error)
{
    for (size_t i = *at + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            *at = i + 1;
            return true;
        }
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        // A backslash at the end of the line has nothing to escape. This break leaves the loop, so
        // the text is reported as not closed.
        if (++i == line.size())
            break;
        switch (line[i]) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case 'r': out->push_back('\r'); break;
        case 'n': out->push_back('\n'); break;
        case 't': out->push_back('\t'); break;
        case 'x': {
            // Both digits must lie within the line before either is read. \x41 gives 4 * 16 + 1 =
            // 65, the letter A.
            int high = i + 2 < line.size() ? hex_digit(line[i + 1]) : -1;
            int low = high >= 0 ? hex_digit(line[i + 2]) : -1;
            if (low < 0) {
                *error = "\\x needs two hex digits";
                return false;
            }
            out->push_back(static_cast<char>(high * 16 + low));
            // Leaves `i` on the second digit; the loop's own step then moves past it.
            i += 2;
            break;
        }
        default:
            *error = std::string("unknown escape \\") + line[i];
            return false;
        }
    }
    *error = "a text is not closed";
    return false;
}

// Starts on the x and lets read_quoted find the end, then turns pairs of digits into bytes:
// x"1aff" gives 1A FF, and x"" gives no bytes.
bool read_bytes(std::string_view line, size_t* at, std::string* out, std::string* error)
{
    std::string digits;
    size_t start = *at;
    *at += 1; // the x
    if (!read_quoted(line, at, &digits, error))
        return false;
    if (digits.size() % 2) {
        *error = "a byte string needs two hex digits a byte";
        *at = start;
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
        int high = hex_digit(digits[i]), low = hex_digit(digits[i + 1]);
        if (high < 0 || low < 0) {
            *error = "a byte string holds only hex digits";
            return false;
        }
        out->push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool read_number(std::string_view word, int64_t* out)
{
    bool negative = !word.empty() && word[0] == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    // Ten digits, not counting a sign or 0x, cannot overflow 64 bits in either base. Whether the
    // number fits its field is left to store_number.
    if (digits.empty() || digits.size() > 10)
        return false;
    int64_t value = 0;
    for (char c : digits) {
        int digit = hex_digit(c);
        // hex_digit accepts letters in decimal numbers too, so the base has to be checked: in
        // "12a" the a is 10 and is refused. A bare "0x" stays decimal and fails on its x.
        if (digit < 0 || digit >= base)
            return false;
        value = value * base + digit;
    }
    *out = negative ? -value : value;
    return true;
}

} // namespace

// A blank or comment line succeeds with no tokens. After a failure `tokens` holds those read
// before the bad one.
bool tokenize_source_line(std::string_view line, std::vector<SourceToken>* tokens, std::string* error)
{
    tokens->clear();
    size_t at = 0;
    while (at < line.size()) {
        char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        // A # starts a comment only as the first thing on a line; further on it is part of a word.
        if (c == '#' && tokens->empty())
            return true;
        SourceToken token{SourceToken::Kind::Word, std::string()};
        if (c == '"') {
            token.kind = SourceToken::Kind::Text;
            if (!read_quoted(line, &at, &token.text, error))
                return false;
        } else if (c == 'x' && at + 1 < line.size() && line[at + 1] == '"') {
            // The quote must follow the x directly; otherwise the x begins an ordinary word.
            token.kind = SourceToken::Kind::Bytes;
            if (!read_bytes(line, &at, &token.text, error))
                return false;
        } else {
            // A quote also ends a word, so a text may follow a name without a space. The word has
            // at least one character, because blanks and quotes were handled above; that keeps
            // word[0] valid and the loop moving.
            size_t end = line.find_first_of(" \t\r\"", at);
            std::string_view word = line.substr(at, end == std::string_view::npos ? line.size() - at : end - at);
            at += word.size();
            token.text = std::string(word);
            // A word that starts with a digit or a minus must be a number, so "2nd" is an error
            // and not a name. The cast is needed because isdigit is undefined for negative char
            // values.
            if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-') {
                if (!read_number(word, &token.number)) {
                    *error = "'" + token.text + "' is not a number";
                    return false;
                }
                token.kind = SourceToken::Kind::Number;
            }
        }
        tokens->push_back(std::move(token));
    }
    return true;
}

// Writes the escapes that read_quoted takes back, so a quoted text reads in again unchanged.
std::string quote_text(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            // The output stays printable ASCII whatever code page the text uses. The escape has
            // exactly two digits, so a byte E9 followed by the letter a, written \xe9a, is read
            // back as those two characters.
            if (byte < 0x20 || byte >= 0x7F) {
                out += "\\x";
                out += digits[byte >> 4];
                out += digits[byte & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string quote_bytes(std::span<const BYTE> bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "x\"";
    for (BYTE b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out + "\"";
}
