// Integer expressions (see rc_expression.h): precedence climbing over the
// C binary operators, macros expanded by evaluating their bodies.
#include "rc/rc_expression.h"

namespace rc {
namespace {

// Stops a macro that leads back to itself, such as A defined as B and B as A. Expansions may nest
// 32 deep; the 33rd fails.
constexpr int s_max_macro_depth = 32;

// A recursive descent over one token list: expression() calls unary(), unary() calls primary(),
// and primary() returns to expression() for parentheses and macro bodies. They share pos by
// reference and move it past what they have used. A false result is passed straight up and ends
// the evaluation.
struct Evaluator {
    const Defines& defines;
    UnknownNames unknown;
    std::string& error;
    int depth = 0;

    // The bounds check comes first, so a position past the last token is simply no match.
    bool is(const std::vector<Token>& t, size_t pos, const char* text) const
    {
        return pos < t.size() && t[pos].kind == TokenKind::Punctuation && t[pos].text == text;
    }

    // Keeps the first message, which is the most specific one; callers must therefore pass in an
    // empty error string.
    bool fail(const std::string& message)
    {
        if (error.empty())
            error = message;
        return false;
    }

    bool primary(const std::vector<Token>& t, size_t& pos, int64_t& value)
    {
        if (pos >= t.size() || t[pos].kind == TokenKind::End)
            return fail("expression expected");
        const Token& token = t[pos];
        if (token.kind == TokenKind::Number) {
            value = token.number;
            ++pos;
            return true;
        }
        if (token.kind == TokenKind::Identifier) {
            ++pos;
            auto macro = defines.find(token.text);
            if (macro == defines.end()) {
                // The name has been consumed already, so evaluation goes on behind it with the
                // value 0.
                if (unknown == UnknownNames::AreZero) {
                    value = 0;
                    return true;
                }
                return fail("unknown name " + token.text);
            }
            if (++depth > s_max_macro_depth)
                return fail("macro " + token.text + " expands without end");
            // The body is evaluated apart from the tokens around it and so counts as one value:
            // with N defined as 1 + 2, N * 2 gives 6. The added end token stops the evaluation and
            // keeps body[inner] in range for the check below.
            std::vector<Token> body = macro->second;
            body.push_back(Token{});
            size_t inner = 0;
            // The end token just added makes the size of an empty body 1, not 0.
            bool is_ok = body.size() > 1 ? expression(body, inner, value, 0)
                                         : fail("macro " + token.text + " has no value");
            --depth;
            // Tokens left over mean that the body is more than one expression: for 10 20 the
            // evaluation stops at 20 and the macro is refused.
            if (is_ok && body[inner].kind != TokenKind::End)
                return fail("macro " + token.text + " is not a number");
            return is_ok;
        }
        if (is(t, pos, "(")) {
            // A cast such as (DWORD) or (UINT) is passed over.
            if (pos + 2 < t.size() && t[pos + 1].kind == TokenKind::Identifier && is(t, pos + 2, ")") &&
                !defines.count(t[pos + 1].text) && starts_expression(t[pos + 3], defines)) {
                pos += 3;
                // The cast binds to the next operand only: in (UINT) 1 + 2 this reads the 1, and
                // expression() goes on with the + 2.
                return unary(t, pos, value);
            }
            ++pos;
            if (!expression(t, pos, value, 0))
                return false;
            if (!is(t, pos, ")"))
                return fail("')' expected");
            ++pos;
            return true;
        }
        return fail("expression expected, found '" + token.text + "'");
    }

    bool unary(const std::vector<Token>& t, size_t& pos, int64_t& value)
    {
        for (const char* op : {"-", "~", "!", "+"}) {
            if (is(t, pos, op)) {
                ++pos;
                // The recursion lets prefixes stack and applies the innermost first: in ~-1 the
                // minus gives 0xFFFFFFFF, then ~ gives 0.
                if (!unary(t, pos, value))
                    return false;
                std::string o = op;
                value = o == "-" ? -value : o == "~" ? ~value : o == "!" ? !value : value;
                // Values are held in 64 bits but cut to 32 unsigned ones, so -1 becomes 0xFFFFFFFF
                // and -1 > 0 is true.
                value &= 0xFFFFFFFF;
                return true;
            }
        }
        return primary(t, pos, value);
    }

    // A higher number binds tighter. 0 means no binary operator, which makes expression() stop at
    // tokens such as a comma or a closing parenthesis.
    static int precedence(const std::string& op)
    {
        if (op == "||") return 1;
        if (op == "&&") return 2;
        if (op == "|") return 3;
        if (op == "^") return 4;
        if (op == "&") return 5;
        if (op == "==" || op == "!=") return 6;
        if (op == "<" || op == ">" || op == "<=" || op == ">=") return 7;
        if (op == "<<" || op == ">>") return 8;
        if (op == "+" || op == "-") return 9;
        if (op == "*" || op == "/" || op == "%") return 10;
        return 0;
    }

    bool apply(const std::string& op, int64_t a, int64_t b, int64_t& out)
    {
        if ((op == "/" || op == "%") && b == 0)
            return fail("division by zero");
        if (op == "||") out = a || b;
        else if (op == "&&") out = a && b;
        else if (op == "|") out = a | b;
        else if (op == "^") out = a ^ b;
        else if (op == "&") out = a & b;
        else if (op == "==") out = a == b;
        else if (op == "!=") out = a != b;
        else if (op == "<") out = a < b;
        else if (op == ">") out = a > b;
        else if (op == "<=") out = a <= b;
        else if (op == ">=") out = a >= b;
        else if (op == "<<") out = b >= 32 ? 0 : a << b;
        else if (op == ">>") out = b >= 32 ? 0 : a >> b;
        else if (op == "+") out = a + b;
        else if (op == "-") out = a - b;
        else if (op == "*") out = a * b;
        else if (op == "/") out = a / b;
        else out = a % b;
        // Wraps results that fall below zero: 1 - 2 gives 0xFFFFFFFF.
        out &= 0xFFFFFFFF;
        return true;
    }

    // Reads an operand, then takes operators only while they bind tighter than min_precedence.
    // Since an equal one stops the inner call, operators group from the left: in 10 - 4 - 3 the
    // right side of the first minus is just 4, and the loop goes on with 6 - 3.
    bool expression(const std::vector<Token>& t, size_t& pos, int64_t& value, int min_precedence)
    {
        if (!unary(t, pos, value))
            return false;
        while (pos < t.size() && t[pos].kind == TokenKind::Punctuation) {
            std::string op = t[pos].text;
            int p = precedence(op);
            // The operator is left unread here, for the calling level or for the caller of
            // evaluate().
            if (p == 0 || p <= min_precedence)
                break;
            ++pos;
            int64_t rhs = 0;
            if (!expression(t, pos, rhs, p) || !apply(op, value, rhs, value))
                return false;
        }
        return true;
    }
};

} // namespace

bool starts_expression(const Token& token, const Defines& defines)
{
    switch (token.kind) {
    case TokenKind::Number:
        return true;
    case TokenKind::Identifier:
        // A name that is no macro does not count as a start, even though #if would evaluate it as
        // 0.
        return defines.count(token.text) > 0;
    case TokenKind::Punctuation:
        return token.text == "(" || token.text == "-" || token.text == "~" || token.text == "!" ||
               token.text == "+";
    case TokenKind::String:
    case TokenKind::End:
        return false;
    }
    return false;
}

// Each call gets a fresh Evaluator, so the macro depth starts at 0. Tokens after the expression
// are no error here; the caller has to look at pos.
bool evaluate(const std::vector<Token>& tokens, size_t& pos, const Defines& defines, UnknownNames unknown,
              int64_t& value, std::string& error)
{
    Evaluator e{defines, unknown, error};
    return e.expression(tokens, pos, value, 0);
}

// Passing the precedence of '|' as the lower limit makes expression() stop there: 1 + 2 | 4 gives
// 3 with pos on the '|'. Inside parentheses the limit is 0 again, so a '|' there is evaluated.
// Unknown names always fail.
bool evaluate_style_term(const std::vector<Token>& tokens, size_t& pos, const Defines& defines,
                         int64_t& value, std::string& error)
{
    Evaluator e{defines, UnknownNames::Fail, error};
    return e.expression(tokens, pos, value, Evaluator::precedence("|"));
}

} // namespace rc
