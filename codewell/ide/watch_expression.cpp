// The reference scanner and a recursive-descent parser that resolves a
// reference while it reads it (see watch_expression.h).
//
// Nesting is bounded: parentheses and references inside indexes deeper
// than max_depth make the reference a syntax error, so no text can run
// the parser's own stack out.
#include "watch_expression.h"

#include "compiler_text.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Resolves a watch text to a place in the variables block in a single pass, without building a
// tree. The entry function makes an upper-case copy, the scanner cuts it into tokens, and a parser
// one token ahead works out offsets and index values as it reads. Two sticky flags, one for bad
// syntax and one for names or indexes that cannot be resolved, replace exceptions, so a place or
// number counts only while both are clear. Index values are computed at once from the runtime's
// current variables, so the same text can resolve to a different place at the next stop.
constexpr int max_depth = 100;
constexpr int max_dimensions = 5;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reading past the end yields the end character instead of running off the text, so callers may
// look ahead without a length check.
char peek(const WatchScanner& s, size_t ahead = 0)
{
    size_t at = s.position + ahead;
    return at < std::strlen(s.text) ? s.text[at] : static_cast<char>(watch_end_of_input);
}

int scan_number(WatchScanner& s, int radix)
{
    // Unsigned accumulation makes an overlong number wrap modulo 2^32 rather than overflow a
    // signed type: &HFFFFFFFF becomes -1.
    uint32_t value = 0;
    for (;;) {
        char c = peek(s);
        int digit = radix == 16 ? hex_digit(c) : (is_digit(c) ? c - '0' : -1);
        if (digit < 0)
            break;
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
        ++s.position;
    }
    s.number = static_cast<int32_t>(value);
    return TOKEN_INT_CONST;
}

int scan_name(WatchScanner& s)
{
    int length = 0;
    for (char c = peek(s); is_ansi_letter(c) || is_digit(c) || c == '_'; c = peek(s)) {
        // Letters beyond the limit are consumed but not stored, so the rest of a long name does
        // not turn into a second token. The buffer has two spare bytes, for the suffix and the
        // terminating zero.
        if (length < max_identifier_letters)
            s.name[length++] = c;
        ++s.position;
    }
    char suffix = peek(s);
    if (suffix == '#' || suffix == '$' || suffix == '%') {
        s.name[length++] = suffix;
        ++s.position;
    }
    s.name[length] = 0;
    // The comparison needs upper-case text. A suffix keeps the word a name: MOD% is an identifier.
    return std::strcmp(s.name, "MOD") == 0 ? TOKEN_MOD : TOKEN_IDENTIFIER;
}

int32_t wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int32_t real_power(int32_t base, int32_t exponent)
{
    double r = std::pow(static_cast<double>(base), static_cast<double>(exponent));
    if (std::isnan(r))
        return 0;
    // Both bounds are tested before the cast, because converting a double outside the int range is
    // undefined. 2 ^ 31 gives 2147483647, while 2 ^ -1 is 0.5 and truncates to 0.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// The operands are widened to 64 bits so that no step overflows before wrap cuts the result back:
// 2147483647 + 1 gives -2147483648, and so does -2147483648 / -1. Division truncates toward zero
// and MOD takes the sign of the dividend: -7 / 2 is -3 and -7 MOD 2 is -1.
int32_t apply(int op, int32_t a, int32_t b)
{
    switch (op) {
    case '+': return wrap(int64_t{a} + b);
    case '-': return wrap(int64_t{a} - b);
    case '*': return wrap(int64_t{a} * b);
    case '/':
    case '\\': return b == 0 ? 0 : wrap(int64_t{a} / b);
    case TOKEN_MOD: return b == 0 ? 0 : wrap(int64_t{a} % b);
    case '^': return real_power(a, b);
    }
    return 0;
}

// Holds the state of one parse, so an object serves for one text. On entry to each grammar method
// m_token is the first unread token, and its name or number is still in m_scanner.
class ReferenceParser {
public:
    // The text is kept by pointer, so it must outlive the parser. The first token is loaded here
    // because the grammar methods expect one to be waiting.
    ReferenceParser(const WatchScope& scope, const char* text) : m_scope(scope)
    {
        m_scanner.text = text;
        advance();
    }

    WatchParse parse(ValuePlace* place)
    {
        *place = reference(false);
        // Whatever is left after a complete reference is an error, as in "A B".
        if (m_token != watch_end_of_input)
            m_is_syntax_error = true;
        // Bad syntax outranks an unresolved name when both flags are set.
        if (m_is_syntax_error)
            return WatchParse::syntax_error;
        return m_is_unresolved ? WatchParse::not_resolved : WatchParse::accepted;
    }

private:
    bool failed() const { return m_is_syntax_error || m_is_unresolved; }
    void advance() { m_token = scan_watch_token(m_scanner); }
    // Consumes the token only on a match, so a caller can probe for an optional part without
    // losing its place.
    bool take(int token)
    {
        if (m_token != token)
            return false;
        advance();
        return true;
    }
    void expect(int token)
    {
        if (!take(token))
            m_is_syntax_error = true;
    }
    // Entering a nested expression or reference: false (a syntax error)
    // beyond the depth bound.
    bool enter()
    {
        if (++m_depth > max_depth)
            m_is_syntax_error = true;
        return !m_is_syntax_error;
    }

    ValuePlace reference(bool is_in_index)
    {
        ValuePlace place;
        if (!enter() || m_token != TOKEN_IDENTIFIER) {
            m_is_syntax_error = true;
            return place;
        }
        // The name is copied first, since advance lets the scanner overwrite its buffer.
        std::string name = m_scanner.name;
        advance();
        std::vector<int32_t> indexes;
        bool has_indexes = index_list(&indexes);
        // With the index list read, a waiting dot shows that this is a record path, which affects
        // the choice between a local and a module variable.
        place = first_name(name.c_str(), has_indexes, indexes, m_token == '.', is_in_index);
        // An unresolved name does not stop this loop; the remaining elements are still checked for
        // syntax.
        while (!m_is_syntax_error && take('.')) {
            if (m_token != TOKEN_IDENTIFIER) {
                m_is_syntax_error = true;
                break;
            }
            std::string element = m_scanner.name;
            advance();
            std::vector<int32_t> element_indexes;
            if (index_list(&element_indexes))
                m_is_unresolved = true;  // an element is no array
            add_element(element.c_str(), &place);
        }
        --m_depth;
        return place;
    }

    // "(" index { "," index } ")" when one follows.
    bool index_list(std::vector<int32_t>* indexes)
    {
        // False means no list at all. An empty list "()" is a syntax error, because at least one
        // index is read.
        if (!take('('))
            return false;
        do
            indexes->push_back(additive());
        while (!m_is_syntax_error && take(','));
        expect(')');
        return true;
    }

    // The first name: a local of the current procedure (a record one for a
    // record path), else a variable of the module; an array takes its
    // indexes; a name read for an index must be offered.
    ValuePlace first_name(const char* name, bool has_indexes, const std::vector<int32_t>& indexes, bool is_path,
                          bool is_in_index)
    {
        ValuePlace place;
        const ModuleDebugTables* tables = m_scope.tables;
        int local = tables ? find_current_local(m_scope, name) : -1;
        int offer = -1;
        // A local hides a module variable of the same name, except that a path skips a local that
        // is no record: with an integer local P and a module record P, "P.X" means the module's.
        if (local >= 0 && local_place(*tables, local, &place) && (!is_path || place.type == kind_record)) {
            offer = local_offer_index(local);
        } else {
            int slot = find_module_symbol(m_scope, name);
            // Without tables the slot is -1, so the tables pointer is not dereferenced here or
            // below.
            if (slot < 0 || !symbol_place(*tables, slot, &place)) {
                m_is_unresolved = true;
                return place;
            }
            offer = slot;
        }
        // Locals and symbols share one numbering of offered variables, hence the converted index
        // for a local. The outermost name is not held to this test.
        if (is_in_index && !is_watch_candidate(*tables, offer))
            m_is_unresolved = true;
        if (has_indexes)
            array_element(indexes, &place);
        return place;
    }

    void array_element(const std::vector<int32_t>& indexes, ValuePlace* place)
    {
        ArrayDescriptor d;
        // The descriptor is read before its fields are tested, and the equal counts keep
        // indexes[k] in range in the loop below.
        if (place->type != kind_array || !read_array_descriptor(*m_scope.tables, place->array, &d) ||
            d.dimension_count < 1 || d.dimension_count > max_dimensions || d.element_size < 1 ||
            static_cast<int>(indexes.size()) != d.dimension_count) {
            m_is_unresolved = true;
            return;
        }
        int64_t linear = 0;
        for (int k = 0; k < d.dimension_count; ++k) {
            const ArrayBounds& b = d.bounds[k];
            if (indexes[k] < b.lower || indexes[k] > b.upper) {
                m_is_unresolved = true;
                return;
            }
            // Row-major order: with bounds 0 to 2 and 1 to 3, the indexes (1, 3) give 1, then 1 *
            // 3 + 2 = 5. Elements of 4 bytes put that one 20 bytes in.
            linear = linear * (b.upper - b.lower + 1) + (indexes[k] - b.lower);
        }
        narrow(place, linear * d.element_size, d.element_type, d.element_size, d.record_type);
    }

    void add_element(const char* name, ValuePlace* place)
    {
        RecordElement e;
        int offset = 0;
        // The flag is tested first, as an unresolved place may hold no usable record type.
        if (m_is_unresolved || place->type != kind_record ||
            !find_element(*m_scope.tables, place->record_type, name, &e, &offset)) {
            m_is_unresolved = true;
            return;
        }
        narrow(place, offset, e.type, e.size, e.record_type);
    }

    // The place becomes a part of itself, `offset` bytes further: an
    // element of a record or of an array, which must still lie within the
    // 16-bit offsets of the variables block.
    void narrow(ValuePlace* place, int64_t offset, int type, int size, int record_type)
    {
        // Computed before the reset below clears the old offset. Offsets accumulate from one path
        // step to the next.
        int64_t at = place->offset + offset;
        if (at < 0 || at > 0xFFFF) {
            m_is_unresolved = true;
            return;
        }
        *place = ValuePlace{};
        place->offset = static_cast<int>(at);
        place->type = type;
        place->size = size;
        place->record_type = type == kind_record ? record_type : -1;
    }

    // The index expression, by the compiler's precedence: "+" "-" below
    // MOD, below "\", below "*" "/", below unary signs, below "^".
    int32_t additive() { return binary_level(0); }

    int32_t binary_level(int level)
    {
        // Loosest level first; MOD and "\" fill both columns because each stands alone. In 2 + 7
        // MOD 4 * 2 the product 8 comes first, then 7 MOD 8 = 7, then 9.
        static constexpr int operators[][2] = {{'+', '-'}, {TOKEN_MOD, TOKEN_MOD}, {'\\', '\\'}, {'*', '/'}};
        constexpr int level_count = sizeof operators / sizeof operators[0];
        if (level == level_count)
            return unary();
        int32_t value = binary_level(level + 1);
        // Looping instead of recursing on the right makes operators of one level group from the
        // left: 10 - 3 - 2 is 5.
        while (!failed() && (m_token == operators[level][0] || m_token == operators[level][1])) {
            int op = m_token;
            advance();
            value = apply(op, value, binary_level(level + 1));
        }
        return value;
    }

    // A sign before an operand: before a power's base (whose "^" binds
    // tighter than the sign), or before its exponent.
    int32_t signed_operand(bool is_exponent)
    {
        // Signs count toward the depth too, since a long run of them recurses once per sign. The
        // early return may leave m_depth raised because the syntax error is final.
        if (!enter())
            return 0;
        int32_t value;
        if (take('-'))
            value = wrap(-int64_t{signed_operand(is_exponent)});
        else if (take('+'))
            value = signed_operand(is_exponent);
        else
            value = is_exponent ? primary() : power();
        --m_depth;
        return value;
    }
    int32_t unary() { return signed_operand(false); }

    int32_t power()
    {
        // Powers group from the left, so 2 ^ 3 ^ 2 is 64. The sign is applied outside the power,
        // so -2 ^ 2 is -4.
        int32_t value = primary();
        while (!failed() && take('^'))
            value = apply('^', value, signed_operand(true));
        return value;
    }

    int32_t primary()
    {
        if (m_token == TOKEN_INT_CONST) {
            int32_t value = m_scanner.number;
            advance();
            return value;
        }
        if (take('(')) {
            int32_t value = enter() ? additive() : 0;
            --m_depth;
            expect(')');
            return value;
        }
        if (m_token != TOKEN_IDENTIFIER) {
            m_is_syntax_error = true;
            return 0;
        }
        // The recursion allows an array element as an index, as in A(B(1)).
        ValuePlace place = reference(true);
        int32_t value = 0;
        // The place is read only if nothing has failed so far; otherwise the value stays 0 and the
        // flags carry the failure.
        if (!failed() && !read_number_value(m_scope, place, &value))
            m_is_unresolved = true;  // a string, a real, a record or an array
        return value;
    }

    const WatchScope& m_scope;
    WatchScanner m_scanner;
    int m_token = watch_end_of_input;
    int m_depth = 0;
    bool m_is_syntax_error = false;
    bool m_is_unresolved = false;
};

} // namespace

int scan_watch_token(WatchScanner& s)
{
    while (peek(s) == ' ' || peek(s) == '\t')
        ++s.position;
    char c = peek(s);
    if (c == static_cast<char>(watch_end_of_input))
        return watch_end_of_input;
    if (is_ansi_letter(c))
        return scan_name(s);
    if (is_digit(c))
        return scan_number(s, 10);
    ++s.position;
    if (c == '&') {
        // The digit after the H is checked before anything is consumed: &H1F is 31, but in &HG the
        // H remains to start the next name.
        if ((peek(s) == 'H' || peek(s) == 'h') && hex_digit(peek(s, 1)) >= 0) {
            ++s.position;
            return scan_number(s, 16);
        }
        return TOKEN_HEX;
    }
    // The unsigned cast keeps characters above 127 from becoming negative tokens.
    return static_cast<unsigned char>(c);
}

WatchParse parse_watch_expression(const WatchScope& scope, const char* text, ValuePlace* place)
{
    // The copy leaves the caller's text unchanged and lives until the parser is done with it.
    std::string upper = text;
    ansi_upper_in_place(upper.data());
    *place = ValuePlace{};
    if (!scope.tables)
        return WatchParse::not_resolved;
    ReferenceParser parser(scope, upper.c_str());
    return parser.parse(place);
}

// A plain name, including an array's name without parentheses, gives false.
bool is_watch_reference(const char* text)
{
    return std::strchr(text, '.') || std::strchr(text, '(');
}
