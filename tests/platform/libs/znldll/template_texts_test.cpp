// Display and value texts under the default edit templates.
#include <znldll.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace znldll;

namespace {

// A 31-byte entry of a form's template list.
struct Entry {
    char bytes[TEMPLATE_ENTRY_SIZE] = {};
    // strncpy adds no terminator when the text fills its count. Copying one byte less than the
    // entry into zeroed bytes keeps the last byte zero, whatever the length of the text.
    explicit Entry(const char* text) { std::strncpy(bytes, text, TEMPLATE_ENTRY_SIZE - 1); }
};

TEST(TemplateTexts, TheDefaultTemplatesLayTheValueOutAndBack)
{
    const struct {
        // Each row is checked in both directions. Blanks at the end of a display are not part of
        // the value, but one inside is, as in "ab c-1". In the last row the backslash makes the
        // first 9 a literal, so "5x" fills the second 9 and the A and shows as "95-x".
        const char* template_text;
        const char* value;
        const char* display;
    } cases[] = {
        {"XXXXXXXXXX", "ab c-1", "ab c-1    "},
        {"(999)999-9999", "5551234567", "(555)123-4567"},
        {"(999)999-9999", "555", "(555)   -    "},
        {"(999)999-9999", "", "(   )   -    "},
        {"999-99-9999", "123456789", "123-45-6789"},
        {"UU 99999", "AB12345", "AB 12345"},
        {"\\99-A", "5x", "95-x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Entry entry(c.template_text);
        char buffer[TEMPLATE_TEXT_BUFFER_SIZE] = "stale";
        EXPECT_TRUE(template_display_text(c.value, entry.bytes, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.display);
        EXPECT_TRUE(template_value_text(c.display, entry.bytes, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.value);
    }
}

TEST(TemplateTexts, AValueThatDoesNotFitIsRefused)
{
    const struct {
        const char* template_text;
        const char* value;
    } cases[] = {
        {"(999)999-9999", "55512345678"}, // one more than the input positions
        {"UU 99999", "AB123456"},
        {"(999)999-9999", "555123456a"}, // a letter where a digit goes
        {"UU 99999", "1B12345"},
        {"---", "1"}, // no input position at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Entry entry(c.template_text);
        char buffer[TEMPLATE_TEXT_BUFFER_SIZE] = "stale";
        EXPECT_FALSE(template_display_text(c.value, entry.bytes, buffer, sizeof buffer));
        // A refusal empties the buffer, so neither the old text nor a partly laid out one is left
        // for the caller.
        EXPECT_STREQ(buffer, "");
    }
}

TEST(TemplateTexts, AValueTextComesOnlyFromADisplayOfTheTemplate)
{
    Entry phone("(999)999-9999");
    char buffer[TEMPLATE_TEXT_BUFFER_SIZE];
    // The display may stop anywhere in the template: the five digits read so far make the value.
    EXPECT_TRUE(template_value_text("(555)12", phone.bytes, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "55512") << "a display that ends early";
    // One display lacks the literals, one runs a character past the template, and one has other
    // brackets.
    for (const char* display : {"5551234567", "(555)123-45678", "[555]123-4567"}) {
        SCOPED_TRACE(display);
        std::strcpy(buffer, "stale");
        EXPECT_FALSE(template_value_text(display, phone.bytes, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "");
    }
    // The full display needs 14 bytes with its terminator. A short buffer makes the call fail,
    // whereas integer_to_text cuts its text to fit.
    char small[4];
    EXPECT_FALSE(template_display_text("5551234567", phone.bytes, small, sizeof small)) << "the buffer is too small";
}

} // namespace
