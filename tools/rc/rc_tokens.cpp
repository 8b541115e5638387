// The preprocessor and tokenizer of resource scripts (see rc_tokens.h).
#include "rc/rc_tokens.h"

#include "rc/rc_expression.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {
namespace {

// The script itself counts as the first level, so 15 includes can nest below it. The limit also
// ends a file that includes itself.
constexpr int s_max_include_depth = 16;

bool is_identifier_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_identifier_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The text with comments blanked out (line breaks kept, so line numbers
// stay), string literals left alone.
std::string without_comments(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        // The string is stepped over so that "//" inside it is kept, as in "a//b". A backslash
        // takes the next character along, so \" does not end the string, and a line break ends an
        // unclosed one.
        if (out[i] == '"') {
            for (++i; i < out.size() && out[i] != '"' && out[i] != '\n'; ++i)
                if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] != '\n')
                    ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            out[i] = out[i + 1] = ' ';
            for (i += 2; i < out.size() && out.compare(i, 2, "*/") != 0; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
            if (i < out.size())
                out[i] = out[i + 1] = ' ';
            ++i;
        }
    }
    return out;
}

// Reads one escape after a backslash at text[i]; i ends on its last char.
char escape(const std::string& text, size_t& i)
{
    char c = text[++i];
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\b'; // menus take backspace as "align right from here"
    case 'b': return '\b';
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        int value = 0;
        // Takes up to three digits, from the one already read: \101 is 65, 'A'. The loop stops one
        // past the last digit, so i goes back by one.
        for (int k = 0; k < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k, ++i)
            value = value * 8 + (text[i] - '0');
        --i;
        return static_cast<char>(value);
    }
    case 'x': {
        int value = 0;
        for (int k = 0; k < 2 && i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])); ++k) {
            char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[++i])));
            value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
        }
        return static_cast<char>(value);
    }
    }
    return c;
}

// State of one read_script call, shared by the nested read_file calls: tokens of included files go
// into the same list, where the #include stands.
struct Reader {
    const std::vector<std::string>& include_dirs;
    Script& script;
    Failure& failure;
    int depth = 0;

    bool fail(int file, int line, const std::string& message)
    {
        failure = Failure{script.files[file], line, message};
        return false;
    }

    std::string find_include(const std::string& name, bool is_quoted, const std::string& from)
    {
        namespace fs = std::filesystem;
        std::vector<fs::path> candidates;
        if (is_quoted)
            candidates.push_back(fs::path(from).parent_path() / name);
        for (const auto& dir : include_dirs)
            candidates.push_back(fs::path(dir) / name);
        std::error_code error;
        for (const auto& c : candidates)
            if (fs::is_regular_file(c, error))
                return c.string();
        return {};
    }

    // One #directive; `active` says whether the lines around are read.
    struct Conditional {
        bool is_active;
        // Whether a branch of this #if has been read, which keeps later #elif and #else branches
        // off.
        bool was_taken;
        // Whether the lines around the #if are read; without that no branch can be.
        bool parent_active;
    };

    bool evaluate_condition(const std::string& text, int file, int line, bool& value)
    {
        std::vector<Token> tokens;
        std::string error;
        if (!tokenize_line(text, file, line, tokens, error))
            return fail(file, line, error);
        std::vector<Token> resolved;
        for (size_t i = 0; i < tokens.size(); ++i) {
            // defined is replaced by 1 or 0 before evaluation, because evaluating the name would
            // give its value and not whether it exists.
            if (tokens[i].kind == TokenKind::Identifier && tokens[i].text == "defined") {
                size_t at = i + 1;
                bool is_parenthesised = at < tokens.size() && tokens[at].text == "(";
                if (is_parenthesised)
                    ++at;
                if (at >= tokens.size() || tokens[at].kind != TokenKind::Identifier)
                    return fail(file, line, "name expected after defined");
                Token number{TokenKind::Number, "", 0, false, file, line};
                number.number = script.defines.count(tokens[at].text) ? 1 : 0;
                resolved.push_back(number);
                i = at + (is_parenthesised ? 1 : 0);
                continue;
            }
            resolved.push_back(tokens[i]);
        }
        resolved.push_back(Token{TokenKind::End, "", 0, false, file, line});
        size_t pos = 0;
        int64_t result = 0;
        // AreZero makes an undefined name count as 0, as in C, so #if DEBUG is false when DEBUG is
        // not defined.
        if (!evaluate(resolved, pos, script.defines, UnknownNames::AreZero, result, error))
            return fail(file, line, "#if: " + error);
        value = result != 0;
        return true;
    }

    // Reads one file line by line and calls itself through directive for includes. A negative
    // from_file marks the script, which read_script has already listed as file 0; otherwise
    // from_file and from_line tell where the #include stands.
    bool read_file(const std::string& path, bool is_header, int from_file, int from_line)
    {
        // A directory opens as a stream that reads nothing, and would pass
        // for an empty script.
        std::error_code error;
        std::ifstream in;
        if (std::filesystem::is_regular_file(path, error))
            in.open(path, std::ios::binary);
        if (!in.is_open())
            return from_file < 0 ? fail(0, 0, "cannot open the script")
                                 : fail(from_file, from_line, "cannot open " + path);
        if (++depth > s_max_include_depth)
            return fail(from_file, from_line, "includes nest too deep");
        std::stringstream text;
        text << in.rdbuf();
        int file = static_cast<int>(script.files.size());
        if (from_file >= 0)
            script.files.push_back(path);
        else
            file = 0;
        // Comments go before the text is cut into lines, because one can span several.
        std::string body = without_comments(text.str());
        std::vector<Conditional> conditionals;
        std::istringstream lines(body);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            int first_line = ++number;
            while (!line.empty() && (line.back() == '\\' || line.back() == '\r')) {
                if (line.back() == '\r') {
                    line.pop_back();
                    continue;
                }
                line.pop_back();
                std::string next;
                if (!std::getline(lines, next))
                    break;
                ++number;
                line += next;
            }
            bool is_active = conditionals.empty() || conditionals.back().is_active;
            size_t start = line.find_first_not_of(" \t");
            // Directives are handled in skipped parts too, so that nested #if and #endif still
            // pair up.
            if (start != std::string::npos && line[start] == '#') {
                if (!directive(line.substr(start + 1), file, first_line, is_active, conditionals, path))
                    return false;
                continue;
            }
            // A header gives its directives alone: its C declarations are no resource statements.
            if (!is_active || is_header)
                continue;
            std::string error;
            if (!tokenize_line(line, file, first_line, script.tokens, error))
                return fail(file, first_line, error);
        }
        // conditionals belongs to this call, so an #if has to close in the file that opened it.
        if (!conditionals.empty())
            return fail(file, number, "#if without #endif");
        --depth;
        return true;
    }

    bool directive(const std::string& text, int file, int line, bool is_active,
                   std::vector<Conditional>& conditionals, const std::string& path)
    {
        size_t name_end = 0;
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos)
            return true;
        // The name also ends at ( " or <, so #if(X) and #include"a.h" work without a blank.
        name_end = text.find_first_of(" \t(\"<", start);
        std::string name = text.substr(start, name_end == std::string::npos ? std::string::npos : name_end - start);
        std::string rest = name_end == std::string::npos ? "" : text.substr(name_end);
        size_t rest_start = rest.find_first_not_of(" \t");
        rest = rest_start == std::string::npos ? "" : rest.substr(rest_start);

        if (name == "ifdef" || name == "ifndef" || name == "if") {
            bool value = false;
            // In a skipped part the condition is not evaluated, but an entry is still pushed for
            // the matching #endif.
            if (is_active) {
                if (name == "if") {
                    if (!evaluate_condition(rest, file, line, value))
                        return false;
                } else {
                    std::string macro = rest.substr(0, rest.find_first_of(" \t"));
                    value = script.defines.count(macro) > 0;
                    if (name == "ifndef")
                        value = !value;
                }
            }
            conditionals.push_back(Conditional{is_active && value, is_active && value, is_active});
            return true;
        }
        if (name == "elif" || name == "else" || name == "endif") {
            if (conditionals.empty())
                return fail(file, line, "#" + name + " without #if");
            Conditional& c = conditionals.back();
            if (name == "endif") {
                conditionals.pop_back();
                return true;
            }
            bool value = !c.was_taken;
            if (name == "elif" && value && c.parent_active && !evaluate_condition(rest, file, line, value))
                return false;
            // For #if 0, #elif 1, #else: the #if leaves was_taken false, the #elif turns reading
            // on and sets it, and the #else then finds it set and turns reading off.
            c.is_active = c.parent_active && !c.was_taken && value;
            c.was_taken = c.was_taken || c.is_active;
            return true;
        }
        // Comes after the conditionals, which must work in skipped parts to turn reading on again.
        if (!is_active)
            return true;
        if (name == "define") {
            size_t end = 0;
            while (end < rest.size() && is_identifier_char(rest[end]) && rest[end] != '.')
                ++end;
            std::string macro = rest.substr(0, end);
            if (macro.empty() || !is_identifier_start(macro[0]))
                return fail(file, line, "#define: name expected");
            // Only a parenthesis right behind the name counts: #define A (1) has a blank and is a
            // constant.
            if (end < rest.size() && rest[end] == '(')
                return true; // function-like macros are no constants
            // A body that is no resource-script text (a float, a character
            // constant) defines nothing; using the name is then an error.
            std::vector<Token> body;
            std::string error;
            // The body is kept as tokens and gets its value where the name is used. An empty body
            // still defines the name for #ifdef. On an error an earlier definition is dropped too.
            if (tokenize_line(rest.substr(end), file, line, body, error))
                script.defines[macro] = body;
            else
                script.defines.erase(macro);
            return true;
        }
        if (name == "undef") {
            script.defines.erase(rest.substr(0, rest.find_first_of(" \t")));
            return true;
        }
        if (name == "include") {
            if (rest.size() < 2 || (rest[0] != '"' && rest[0] != '<'))
                return fail(file, line, "#include: file name expected");
            char close = rest[0] == '"' ? '"' : '>';
            size_t end = rest.find(close, 1);
            if (end == std::string::npos)
                return fail(file, line, "#include: unterminated file name");
            std::string included = rest.substr(1, end - 1);
            std::string found = find_include(included, close == '"', path);
            // A missing <...> file is passed over, as system headers need not be present; a
            // missing quoted one is an error.
            if (found.empty())
                return close == '>' ? true : fail(file, line, "cannot find " + included);
            std::string extension = std::filesystem::path(found).extension().string();
            bool is_header = extension == ".h" || extension == ".hpp" || extension == ".H";
            return read_file(found, is_header, file, line);
        }
        return true; // #pragma, #line, #error and the like do not concern resources
    }
};

} // namespace

// Appends the tokens of one line to out, without an End token. It serves script lines, #define
// bodies and #if conditions alike. On failure out keeps the tokens before the error.
bool tokenize_line(const std::string& text, int file, int line, std::vector<Token>& out, std::string& error)
{
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token token{TokenKind::Identifier, "", 0, false, file, line};
        if (c == 'L' && i + 1 < text.size() && text[i + 1] == '"')
            c = text[++i];
        if (c == '"') {
            token.kind = TokenKind::String;
            for (++i;; ++i) {
                if (i >= text.size()) {
                    error = "unterminated string";
                    return false;
                }
                if (text[i] == '"') {
                    // A doubled quote stands for one: "a""b" gives a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        token.text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += text[i] == '\\' && i + 1 < text.size() ? escape(text, i) : text[i];
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            token.kind = TokenKind::Number;
            size_t end = i;
            // A leading 0 without x stays decimal, so 010 is 10. A sign is no part of the number
            // but a token of its own.
            int base = 10;
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                end = i + 2;
            }
            uint64_t value = 0;
            size_t digits_start = end;
            for (; end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])); ++end) {
                char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[end])));
                int digit = d <= '9' ? d - '0' : d - 'a' + 10;
                // The loop takes hex digits in both bases, so 12ab stops at the a, and the test
                // below the suffixes rejects it.
                if (digit >= base)
                    break;
                // The mask keeps the low 32 bits and the product from overflowing: 0x1FFFFFFFF
                // becomes 0xFFFFFFFF.
                value = (value * base + digit) & 0xFFFFFFFFull;
            }
            if (end == digits_start) {
                error = "bad number";
                return false;
            }
            while (end < text.size() && std::strchr("uUlL", text[end])) {
                // Just L is remembered; user_data writes such a number as four bytes.
                token.is_long = token.is_long || text[end] == 'l' || text[end] == 'L';
                ++end;
            }
            // A dot is let through here and then fails as an unexpected character, so 3.14 is an
            // error and a #define with it defines nothing.
            if (end < text.size() && is_identifier_char(text[end]) && text[end] != '.') {
                error = "bad number '" + text.substr(i, end + 1 - i) + "'";
                return false;
            }
            token.number = static_cast<uint32_t>(value);
            token.text = text.substr(i, end - i);
            i = end;
        } else if (is_identifier_start(c)) {
            size_t end = i;
            while (end < text.size() && is_identifier_char(text[end]))
                ++end;
            token.text = text.substr(i, end - i);
            i = end;
        } else {
            token.kind = TokenKind::Punctuation;
            static const char* const pairs[] = {"<<", ">>", "&&", "||", "==", "!=", "<=", ">="};
            token.text = std::string(1, c);
            // A pair replaces the single character, so << is one token. Each pair starts with a
            // character of the list below, which is the one tested.
            for (const char* p : pairs)
                if (text.compare(i, 2, p) == 0)
                    token.text = p;
            if (!std::strchr(",|&^+-*/%~!(){}<>=", c)) {
                error = std::string("unexpected character '") + c + "'";
                return false;
            }
            i += token.text.size();
        }
        out.push_back(std::move(token));
    }
    return true;
}

bool read_script(const std::string& path, const std::vector<std::string>& include_dirs, Script& script,
                 Failure& failure)
{
    script = Script{};
    script.files.push_back(path);
    Reader reader{include_dirs, script, failure};
    if (!reader.read_file(path, false, -1, 0))
        return false;
    int last_line = script.tokens.empty() ? 0 : script.tokens.back().line;
    // The End token stops Compiler::compile and keeps peek inside the list, even for an empty
    // script. Its text appears in messages as the token found.
    script.tokens.push_back(Token{TokenKind::End, "end of file", 0, false, 0, last_line});
    return true;
}

} // namespace rc
