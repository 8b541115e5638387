// Data Field values set from text and read back in display and edit form,
// by type and format, under two [intl] settings; null values, unreadable
// texts, the raw text and the change of type.
#include "data_field_fixture.h"

#include "runtime/forms/form_fixture.h"

#include <cfloat>

namespace {

class FieldValues : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        use_us_settings();
    }
};

struct TextCase {
    const char* name;
    FieldValueType type;
    FieldFormat format;
    const char* typed;
    const char* shown;
    const char* edited;
};

void check_texts(const TextCase& c)
{
    SCOPED_TRACE(c.name);
    TestField field(c.type, c.format);
    EXPECT_EQ(field.set(c.typed), 1);
    EXPECT_EQ(field.shown(), c.shown);
    EXPECT_EQ(field.edited(), c.edited);
    EXPECT_EQ(field.set(field.edited()), 0) << "the edit form reads back to the same value";
}

// Format families of numbers: 0 number, 1 currency, 2 percent; the variant
// is the code, the parameter the count of decimals of the n-decimal codes.
TEST_F(FieldValues, EveryTypeInBothFormsUnderUsSettings)
{
    const TextCase cases[] = {
        {"text", FieldValueType::Text, {}, "Hello", "Hello", "Hello"},
        {"password", FieldValueType::Text, {4, 0, 0}, "abc", "###", "abc"},
        {"upper case", FieldValueType::Text, {0, 0, 2}, "abc d", "ABC D", "ABC D"},
        {"lower case", FieldValueType::Text, {0, 0, 1}, "ABC", "abc", "abc"},
        {"grouped integer", FieldValueType::Integer, {0, 0, 1}, "1234567", "1,234,567", "1234567"},
        {"currency", FieldValueType::Integer, {1, 0, 1}, "-5", "-$5", "-5"},
        {"percent", FieldValueType::Integer, {2, 0, 0}, "5", "500%", "5"},
        {"n zeros", FieldValueType::Integer, {0, 2, 9}, "42", "42.00", "42"},
        {"real", FieldValueType::Real, {0, 0, 0}, "1234.56", "1234.6", "1234.56"},
        {"grouped real", FieldValueType::Real, {0, 0, 4}, "1234567.25", "1,234,567.25", "1234567.25"},
        {"real that 15 digits round", FieldValueType::Real, {0, 0, 0}, "0.30000000000000004", "0.3",
         "0.30000000000000004"},
        {"picture text", FieldValueType::PictureText, {}, "5551234567", "5551234567", "5551234567"},
        {"date, month name", FieldValueType::Date, {0, 0, 0}, "01/07/1993", "07/JAN/93", "01/07/1993"},
        {"date, day first", FieldValueType::Date, {0, 0, 3}, "1/7/93", "07/01/1993", "01/07/1993"},
        {"date, month first", FieldValueType::Date, {0, 0, 5}, "01/07/1993", "01/07/1993", "01/07/1993"},
        {"date, year first", FieldValueType::Date, {0, 0, 6}, "01/07/1993", "93/01/07", "01/07/1993"},
        {"date of another century", FieldValueType::Date, {0, 0, 3}, "01/07/1850", "07/01/1850", "01/07/1850"},
        // Years below 1000 keep four digits in the edit form: 79 would read
        // back as 1979.
        {"date of the first century", FieldValueType::Date, {0, 0, 5}, "06/24/0079", "06/24/79", "06/24/0079"},
        {"date of the year 1", FieldValueType::Date, {0, 0, 5}, "01/01/0001", "01/01/01", "01/01/0001"},
        {"time with one hour digit", FieldValueType::Time, {0, 0, 0}, "9:30", "09:30", "09:30:00"},
        {"time, 12-hour clock", FieldValueType::Time, {0, 0, 3}, "21:05:09", "09:05:09PM", "21:05:09"},
        {"time typed with PM", FieldValueType::Time, {0, 0, 1}, "9:30 PM", "21:30:00", "21:30:00"},
    };
    for (const TextCase& c : cases)
        check_texts(c);
}

// A day-month-year date, a decimal comma and the 24-hour clock without
// morning and afternoon texts: the edit form still reads back the same.
TEST_F(FieldValues, EveryFormatUnderFrenchStyleSettings)
{
    use_french_settings();
    const TextCase cases[] = {
        {"grouped real", FieldValueType::Real, {0, 0, 4}, "1234567.25", "1 234 567,25", "1234567.25"},
        {"currency after", FieldValueType::Integer, {1, 0, 3}, "-1234", "-1 234F", "-1234"},
        {"date", FieldValueType::Date, {0, 0, 3}, "7.1.93", "07.01.1993", "07.01.1993"},
        {"date of another century", FieldValueType::Date, {0, 0, 2}, "1.3.1900", "01.03.00", "01.03.1900"},
        {"evening on the 12-hour clock", FieldValueType::Time, {0, 0, 2}, "21:30", "09:30", "21:30:00"},
        {"seconds", FieldValueType::Time, {0, 0, 1}, "8:05:59", "08:05:59", "08:05:59"},
    };
    for (const TextCase& c : cases)
        check_texts(c);
}

// A year below 1000 keeps four digits in the edit form in every [intl]
// order, where the year stands last or first.
TEST_F(FieldValues, AYearOfTheFirstCenturyReadsBackInEachOrder)
{
    const struct {
        const char* order;
        const char* typed;
        const char* edited;
    } cases[] = {{"1", "24/06/0079", "24/06/0079"}, {"2", "0079/06/24", "0079/06/24"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        write_intl_settings({{"sDate", "/"}, {"iDate", c.order}});
        TestField field(FieldValueType::Date);
        ASSERT_EQ(field.set(c.typed), 1);
        EXPECT_EQ(field.edited(), c.edited);
        EXPECT_EQ(field.set(field.edited()), 0);
    }
}

TEST_F(FieldValues, NullValuesShowEmptyAndAnEmptyTextSetsThem)
{
    using enum FieldValueType;
    for (FieldValueType type : {Text, Integer, Real, PictureText, Date, Time}) {
        SCOPED_TRACE(static_cast<int>(type));
        TestField field(type);
        EXPECT_EQ(field.shown(), "");
        EXPECT_EQ(field.edited(), "");
        EXPECT_EQ(field.set(""), 0) << "null stays null: no change";
    }
    TestField integer(FieldValueType::Integer);
    EXPECT_EQ(integer.set("0"), 1) << "zero is no null value";
    EXPECT_EQ(integer.shown(), "0");
    EXPECT_EQ(integer.set(""), 1);
    EXPECT_EQ(integer.shown(), "");

    // The null values in the record's bytes.
    FieldValue real = TestField(FieldValueType::Real).copy();
    const BYTE largest_double[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F};
    EXPECT_EQ(std::memcmp(real.value, largest_double, 8), 0);
    FieldValue time = TestField(FieldValueType::Time).copy();
    const BYTE hour_24[8] = {24, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(time.value, hour_24, 8), 0);
}

// A text that is no value of the field's type changes nothing: not the
// value, not the raw text. The number that stands for the null value is
// none either, or a typed 2147483647 would be written as NULL.
TEST_F(FieldValues, UnreadableTextsKeepTheValue)
{
    const struct {
        FieldValueType type;
        const char* good;
        const char* unreadable;
    } cases[] = {
        {FieldValueType::Integer, "42", "12x"},
        {FieldValueType::Integer, "42", "99999999999"},
        {FieldValueType::Integer, "42", "1-2"},
        // The numbers that stand for the null value.
        {FieldValueType::Integer, "42", "2147483647"},
        {FieldValueType::Real, "2.5", "1.7976931348623157e308"},
        {FieldValueType::Real, "2.5", "1.2.3"},
        {FieldValueType::Date, "01/07/1993", "99/99/99"},
        {FieldValueType::Date, "01/07/1993", "7"},
        {FieldValueType::Date, "01/07/1993", "02/30/1993"},
        {FieldValueType::Time, "09:30", "25:00"},
        {FieldValueType::Time, "09:30", "9:3x"},
        {FieldValueType::Time, "09:30", "09:30                        "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unreadable);
        TestField field(c.type);
        ASSERT_EQ(field.set(c.good), 1);
        std::string before = field.edited();
        EXPECT_EQ(field.set(c.unreadable), 0);
        EXPECT_EQ(field.edited(), before);
    }
    // The working buffer of times holds 28 characters: blanks after the time
    // are read up to there.
    TestField time(FieldValueType::Time);
    EXPECT_EQ(time.set("09:30                       "), 1);
    EXPECT_EQ(time.edited(), "09:30:00");
}

// A typed (raw) text overrides the display until a value is set; setting a
// value clears it and reports a change even when the value is the same.
TEST_F(FieldValues, TheRawTextOverridesTheDisplayUntilAValueIsSet)
{
    TestField field(FieldValueType::Integer, {0, 0, 1});
    ASSERT_EQ(field.set("1234"), 1);
    EXPECT_EQ(field.set("about 1200", TRUE), 1);
    EXPECT_EQ(field.shown(), "about 1200");
    EXPECT_EQ(field.edited(), "1234");
    EXPECT_EQ(field.set("about 1200", TRUE), 0) << "the same raw text";
    EXPECT_EQ(field.set("1234"), 1) << "the same value, but the raw text goes";
    EXPECT_EQ(field.shown(), "1,234");
    EXPECT_EQ(field.set("1234"), 0);
    EXPECT_EQ(field.set("", TRUE), 0) << "no raw text, none given";

    // A password typed with input control off shows as "#"s too.
    TestField password(FieldValueType::Text, {4, 0, 0});
    EXPECT_EQ(password.set("open sesame", TRUE), 1);
    EXPECT_EQ(password.shown(), "###########");
}

// A new type frees the text value and the raw text, clears the format block
// and sets the new type's null value.
TEST_F(FieldValues, ChangingTheTypeStartsFromItsNullValue)
{
    TestField field(FieldValueType::Text, {4, 3, 2});
    field.set("secret");
    field.set("typed", TRUE);
    field.change([](FieldValue& f) { f.datetime_parameter = 7; });
    FieldValue before = field.copy();
    FarPtr text = 0;
    std::memcpy(&text, before.value, sizeof text);

    field.change([](FieldValue& f) { set_field_value_type(f, static_cast<WORD>(FieldValueType::Integer)); });
    FieldValue after = field.copy();
    EXPECT_FALSE(main_heap_free(text)) << "the text value was freed";
    EXPECT_FALSE(main_heap_free(before.raw_text)) << "the raw text was freed";
    EXPECT_EQ(FarPtr{after.raw_text}, FarPtr{0});
    EXPECT_EQ(after.format_family + after.format_parameter + after.format_variant + after.datetime_parameter, 0);
    LONG value = 0;
    std::memcpy(&value, after.value, sizeof value);
    EXPECT_EQ(value, 0x7FFFFFFF);
    EXPECT_EQ(field.shown(), "");
}

// A shown number has at most 29 characters. A real that its format would
// make longer (a huge value, hundreds of decimals) is never cut to a clipped
// end of digits: it shows its edit form.
TEST_F(FieldValues, ARealTooLongToShowShowsItsEditForm)
{
    const struct {
        FieldFormat format;
        const char* typed;
        const char* shown;
    } cases[] = {
        {{0, 300, 9}, "1e300", "1e+300"},
        {{0, 0, 4}, "-1e300", "-1e+300"},
        {{0, 2, 9}, "0.5", "0.50"},
        {{0, 0, 4}, "123456789012345.5", "123,456,789,012,345.50"},
        {{0, 0, 4}, "1234567890123456789012", "1.23456789012346e+21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestField field(FieldValueType::Real, c.format);
        ASSERT_EQ(field.set(c.typed), 1);
        EXPECT_EQ(field.shown(), c.shown);
        EXPECT_LE(field.shown().size(), 29u);
    }
}

TEST_F(FieldValues, TheSharedTextIsTheEditForm)
{
    TestField field(FieldValueType::Integer, {0, 0, 1});
    EXPECT_EQ(field_value_to_shared_text(field.handle()), 0) << "a null value has no text";
    field.set("12345");
    HGLOBAL shared = field_value_to_shared_text(field.handle());
    ASSERT_NE(shared, 0);
    EXPECT_EQ(text_of_handle(shared), "12345");
    GlobalFree(shared);
}

} // namespace
