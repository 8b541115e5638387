// Input types, templates and layouts of the masked input box, on its state
// alone; and the edit-template list.
#include "controls/input_box_state.h"

#include "forms/forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds a state without a window. The type, limits and fill character are in place before the
// template pairs are built, and the text goes in last. The helper calls neither relayout_text nor
// normalise_template, so each test runs the step it checks on raw text.
InputBoxState state_of(DWORD type, int max_length, int decimals = 0, const char* template_text = "",
                       const std::string& text = {})
{
    InputBoxState s{};
    s.input_type = type;
    s.input_control_on = 1;
    s.max_length = static_cast<WORD>(max_length);
    s.decimals = static_cast<WORD>(decimals);
    s.fill_character = input_box_fill_character(type);
    build_template_pairs(s, template_text);
    set_text(s, text.c_str(), static_cast<int>(text.size()));
    return s;
}

TEST(InputBoxTypes, TheFillCharacterFollowsTheFirstTypeBitOfItsOrder)
{
    // Combined bits show the order: numeric or date with the password bit gives '.' or '/', so '#'
    // appears only when neither of those is set.
    const struct {
        DWORD type;
        char fill;
    } cases[] = {
        {INPUT_NUMERIC | INPUT_PASSWORD, '.'}, {INPUT_FORMATTED_NUMBER, '.'}, {INPUT_DATE | INPUT_PASSWORD, '/'},
        {INPUT_PASSWORD, '#'},                 {INPUT_TEMPLATE, ' '},         {0, ' '},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input_box_fill_character(c.type), c.fill) << c.type;
}

TEST(InputBoxTypes, LayoutsOfNumbersAndDates)
{
    // The point's place follows from the lengths: with 6 and 2 there are three places, the point
    // and two decimals. With 4 and 1 only two whole places remain, so "12345" keeps its last two
    // digits and becomes "45.0". Text holding a digit and a letter turns to zero, but text without
    // digits gives the blank layout. A date's missing year becomes "00".
    const struct {
        const char* name;
        DWORD type;
        int max_length, decimals;
        std::string text, laid_out;
    } cases[] = {
        {"new number", INPUT_NUMERIC, 6, 2, "", "   .  "},
        {"minus twelve", INPUT_NUMERIC, 8, 2, "-12", "  -12.00"},
        {"one point five", INPUT_NUMERIC, 8, 2, "1.5", "    1.50"},
        {"leading zeros go", INPUT_NUMERIC, 8, 2, "007.1", "    7.10"},
        {"letters make zero", INPUT_NUMERIC, 8, 2, "1a", "    0.00"},
        {"moved point", INPUT_NUMERIC, 8, 2, "ab     .", "     .  "},
        {"too many digits", INPUT_NUMERIC, 4, 1, "12345", "45.0"},
        {"no decimals", INPUT_NUMERIC, 5, 0, "42", "   42"},
        {"new date", INPUT_DATE, 8, 0, "", "  /  /  "},
        {"single digits", INPUT_DATE, 8, 0, "1 /2 /93", "01/02/93"},
        {"short date", INPUT_DATE, 8, 0, "12/3", "12/03/00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputBoxState s = state_of(c.type, c.max_length, c.decimals, "", c.text);
        // The caret starts away from 0, so the check below proves that the relayout moves it.
        s.caret = 3;
        relayout_text(s, 3);
        EXPECT_EQ(std::string(s.text), c.laid_out);
        EXPECT_EQ(s.caret, 0);
    }
}

TEST(InputBoxTypes, TemplatePositionsAcceptWhatTheirCharacterAllows)
{
    // The literals stand at 0, 4 and 8, which makes 1 the first position that takes input.
    InputBoxState phone = state_of(INPUT_TEMPLATE, 13, 0, "(999)999-9999");
    initial_text(phone);
    EXPECT_EQ(std::string(phone.text), "(   )   -    ");
    EXPECT_TRUE(is_fixed_position(phone, 0));
    EXPECT_TRUE(is_fixed_position(phone, 4));
    EXPECT_FALSE(is_fixed_position(phone, 5));
    EXPECT_EQ(first_input_position(phone), 1);

    // A backslash makes the 9 a literal; beyond the template the last input
    // position's character governs.
    InputBoxState escaped = state_of(INPUT_TEMPLATE, 5, 0, "\\9AA");
    // The backslash takes no position of its own: the template has three, a literal 9 and two A's.
    // Indexes 3 and 4 lie past its end and still follow the last A, so 'q' passes and '7' does
    // not.
    const struct {
        int index;
        char ch;
        bool accepted;
    } cases[] = {
        {0, '9', true}, {0, '5', false}, {1, 'x', true}, {2, '1', false}, {3, 'q', true}, {4, '7', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepts_character(escaped, c.ch, c.index, c.index), c.accepted) << c.index << c.ch;

    // Position i is governed by the i-th mask character and tried with the i-th string of both
    // lists. The empty string at index 2 means that no refusal is tried for X.
    InputBoxState masks = state_of(INPUT_TEMPLATE, 6, 0, "#NXUl9");
    const char* accepted[] = {"+ 5", "a7 ", "*%", "Zz ", "b ", "0 "};
    const char* refused[] = {"a", "-*", "", "1", "2", "a-"};
    for (int i = 0; i < 6; ++i) {
        for (const char* p = accepted[i]; *p; ++p)
            EXPECT_TRUE(accepts_character(masks, *p, i, i)) << i << *p;
        for (const char* p = refused[i]; *p; ++p)
            EXPECT_FALSE(accepts_character(masks, *p, i, i)) << i << *p;
    }
}

TEST(InputBoxTypes, SignsInNumbersOnlyAfterBlanksAndLogicTakesItsTenCharacters)
{
    // Only blanks stand before index 2, so a sign may go there; at index 3 the digit 1 already
    // precedes it.
    InputBoxState number = state_of(INPUT_NUMERIC, 8, 2, "", "  1");
    EXPECT_TRUE(accepts_character(number, '-', 2, 2));
    EXPECT_FALSE(accepts_character(number, '-', 3, 3));
    EXPECT_FALSE(accepts_character(number, 'a', 0, 0));

    InputBoxState logic = state_of(INPUT_LOGIC, 1);
    for (char ch : std::string("01yYnNtTfF"))
        EXPECT_TRUE(accepts_character(logic, ch, 0, 0)) << ch;
    for (char ch : std::string("2xX "))
        EXPECT_FALSE(accepts_character(logic, ch, 0, 0)) << ch;

    // With input control off every box takes everything.
    number.input_control_on = 0;
    EXPECT_TRUE(accepts_character(number, 'a', 3, 3));
    EXPECT_EQ(effective_max_length(number), 255);
}

TEST(InputBoxTypes, NormalisationPutsBackLiteralsAndBlanksWhatAPositionRefuses)
{
    // Index 2 is the template's literal blank and replaces the '-'; index 5 wants a digit, so 'x'
    // becomes a blank. The 4 keeps its place instead of moving left, and the lower case letters
    // stay.
    InputBoxState s = state_of(INPUT_TEMPLATE, 8, 0, "UU 99999", "ab-12x4");
    normalise_template(s);
    EXPECT_EQ(std::string(s.text), "ab 12 4");
    EXPECT_FALSE(holds_no_input(s));
    InputBoxState empty = state_of(INPUT_TEMPLATE, 8, 0, "UU 99999", "   ");
    EXPECT_TRUE(holds_no_input(empty));
}

std::string entry(HGLOBAL list, int index)
{
    // One record of the list takes 31 bytes, the unit in which the sizes below are counted.
    char buffer[31];
    return get_edit_template(list, index, buffer) ? std::string(buffer) : std::string("(none)");
}

TEST(EditTemplates, ANewListHoldsTheDefaultsAndGrowsForNewTemplates)
{
    HGLOBAL list = 0;
    // The handle is passed by address because the first call creates the list. The result 2 is the
    // index of a default that already matches, so nothing is appended.
    EXPECT_EQ(add_edit_template(&list, "999-99-9999"), 2);
    ASSERT_NE(list, 0);
    // Four templates and one further record, which reads as "(none)". Each new template moves that
    // end along: "ZZ" takes index 4 and leaves 5 as the end.
    EXPECT_EQ(GlobalSize(list), 5u * 31);
    EXPECT_EQ(entry(list, 0), "XXXXXXXXXX");
    EXPECT_EQ(entry(list, 3), "UU 99999");
    EXPECT_EQ(entry(list, 4), "(none)");
    EXPECT_EQ(entry(list, -1), "(none)");
    EXPECT_EQ(entry(0, 0), "(none)");

    EXPECT_EQ(add_edit_template(&list, "ZZ"), 4);
    EXPECT_EQ(GlobalSize(list), 6u * 31);
    EXPECT_EQ(entry(list, 4), "ZZ");
    EXPECT_EQ(entry(list, 5), "(none)");
    EXPECT_EQ(add_edit_template(&list, "zz"), 5) << "the comparison has case";
    EXPECT_EQ(GlobalSize(list), 7u * 31);
    // Adding a template again returns the index it already has.
    EXPECT_EQ(add_edit_template(&list, "ZZ"), 4);
    GlobalFree(list);
}

} // namespace
