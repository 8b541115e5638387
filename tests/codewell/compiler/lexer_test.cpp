// Tokens of sources held in memory: numbers, strings, identifiers,
// comments, keywords, the end of input and positions.
#include "compiler_fixture.h"
#include "lexer.h"
#include "source_reader.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Lexed {
    int token;
    std::string text;
    int32_t integer;
    double real;
};

// Every token of the text; &H sets the radix as the grammar does.
std::vector<Lexed> lex_all(const std::string& text)
{
    compile_text("TEST.ZNS", "");
    set_memory_source(text.c_str());
    std::vector<Lexed> out;
    for (int i = 0; i < 1000; ++i) {
        int token = next_token();
        const auto& l = g_compile.lexer;
        out.push_back({token, l.token_text, l.token_integer, l.token_real});
        if (token == TOKEN_HEX)
            set_number_radix(16);
        if (token == 0)
            break;
    }
    return out;
}

class Lexer : public CompilerTest {};

}  // namespace

TEST_F(Lexer, Numbers)
{
    const struct { const char* source; int token; int32_t integer; double real; } cases[] = {
        {"42", TOKEN_INT_CONST, 42, 0},
        {"2147483647", TOKEN_INT_CONST, 2147483647, 0},
        {"4294967296", TOKEN_INT_CONST, 2147483647, 0},  // clamped
        {"3.25", TOKEN_REAL_CONST, 0, 3.25},
        {".5", TOKEN_REAL_CONST, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto t = lex_all(c.source);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].token, c.token);
        if (c.token == TOKEN_INT_CONST)
            EXPECT_EQ(t[0].integer, c.integer);
        else
            EXPECT_DOUBLE_EQ(t[0].real, c.real);
    }
}

TEST_F(Lexer, RealLiteralsAreTheNearestDouble)
{
    // Digit by digit, 2.675 and 0.3 came out a unit or more in the last place
    // away; the literal must equal what the same text reads as.
    for (const char* text : {"2.675", "0.3", "0.1", ".7", "123456.789", "1.0000000000000002",
                             "0.12345678901234567890123", "9007199254740993.5"}) {
        SCOPED_TRACE(text);
        auto t = lex_all(text);
        ASSERT_EQ(t[0].token, TOKEN_REAL_CONST);
        EXPECT_EQ(t[0].real, std::strtod(text, nullptr));
    }
}

TEST_F(Lexer, HexNumbersAndTheRadix)
{
    auto t = lex_all("&HFF &h80000000 FF 10");
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].token, TOKEN_HEX);
    EXPECT_EQ(t[1].integer, 255);
    EXPECT_EQ(t[3].integer, 2147483647);
    // Back to decimal after each number: FF is a name, 10 is ten.
    EXPECT_EQ(t[4].token, TOKEN_IDENTIFIER);
    EXPECT_EQ(t[5].integer, 10);

    lex_all("&H1.5");
    ASSERT_EQ(g_compile.error_count, 1);
    EXPECT_STREQ(error_record(0)->message, "invalid use of char : decimal point in hexa value");
}

TEST_F(Lexer, NoExponentNotation)
{
    auto t = lex_all("x = 1e5");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[2].integer, 1);
    EXPECT_EQ(t[3].token, TOKEN_IDENTIFIER);
    EXPECT_EQ(t[3].text, "E5");
}

TEST_F(Lexer, Strings)
{
    auto t = lex_all("\"say \"\"hi\"\"\" \"a\r\nb\"");
    EXPECT_EQ(t[0].token, TOKEN_STRING_CONST);
    EXPECT_EQ(t[0].text, "say \"hi\"");
    EXPECT_EQ(t[1].text, "ab");  // line ends inside a string are dropped

    std::string long_text(200, 'x');
    t = lex_all("\"" + long_text + "\"");
    EXPECT_EQ(t[0].text, std::string(127, 'x'));

    t = lex_all("\"never closed");
    EXPECT_EQ(t[0].token, TOKEN_END_OF_INPUT);
    ASSERT_EQ(g_compile.error_count, 1);
    EXPECT_STREQ(error_record(0)->message, "expecting : litteral string delimiter");
}

TEST_F(Lexer, IdentifiersAndKeywords)
{
    auto t = lex_all("Count% abcdefghijklmnopqrstuvwxy abcdefghijklmnopqrstuvwxy$ end if CAT IDENTIFIER _x");
    EXPECT_EQ(t[0].text, "COUNT%");
    EXPECT_EQ(t[1].text, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(t[2].text, "ABCDEFGHIJKLMNOPQRST$");
    EXPECT_EQ(t[3].token, 267);
    EXPECT_EQ(t[4].token, 275);
    EXPECT_EQ(t[5].token, 303);
    EXPECT_EQ(t[6].token, TOKEN_IDENTIFIER);
    EXPECT_EQ(t[7].token, '_');
}

TEST_F(Lexer, OperatorsCommentsAndEndOfInput)
{
    auto t = lex_all("<> <= < >= > = ' a comment\nREM another\n& a \x1A b");
    std::vector<int> tokens;
    for (const auto& x : t)
        tokens.push_back(x.token);
    EXPECT_EQ(tokens, (std::vector<int>{310, 308, 309, 306, 307, 305, '&', TOKEN_IDENTIFIER, 0}));

    // A character 26 right behind a name or a number, which the lexer reads
    // to end them, ends the input as well: what follows it is never read.
    for (const char* source : {"a\x1A" "b", "12\x1A" "3", "\"s\"\x1A" "x"}) {
        SCOPED_TRACE(source);
        t = lex_all(source);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[1].token, 0);
    }
}

TEST_F(Lexer, PositionsAndWindowBoundaries)
{
    // An identifier that spans the boundary of the first 5,120-character window.
    std::string text(5117, ' ');
    text += "\nLONGNAME\n  second";
    auto t = lex_all(text);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "LONGNAME");
    EXPECT_EQ(t[1].text, "SECOND");
    EXPECT_EQ(g_compile.reader.line, 3);
}
