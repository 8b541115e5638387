// The digits of a number given to a real Data Field as text, kept beside
// the field's double.
//
// A double holds some sixteen digits, and a decimal column holds as many
// as it was declared with: "12345678901234.5678" typed into a field read
// back as 12345678901234.568, so a statement written from the value stored
// a changed amount. The text is kept for as long as the field's value is
// the one read from it; statements take it in place of the value.
#include "controls/data_field.h"

#include "znldll.h"

#include <map>

namespace {

struct TypedNumber {
    std::string text;
    double value;
};

// By the style handle of the field's record.
std::map<HGLOBAL, TypedNumber>& typed_numbers()
{
    static std::map<HGLOBAL, TypedNumber> numbers;
    return numbers;
}

// Whether the text is a plain decimal number: a sign, digits and at most
// one point among them. Other texts that read as a real (grouped digits,
// an exponent) are not what a statement can take as they stand.
bool is_plain_decimal(const std::string& text)
{
    size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool has_digit = false;
    bool has_point = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c >= '0' && c <= '9')
            has_digit = true;
        else if (c == '.' && !has_point)
            has_point = true;
        else
            return false;
    }
    return has_digit;
}

std::string without_blanks(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The real value of the record, when it is a real field showing its value.
bool real_value_of(HGLOBAL record, double* value)
{
    LockedBlock<const FieldValue> field(record);
    if (!field || field.size() < sizeof(FieldValue) || field_type(*field) != FieldValueType::Real ||
        field->raw_text)
        return false;
    *value = field_value_as<double>(*field);
    return *value != NULL_REAL;
}

// The decimal without its sign "+", its leading zeros and the zeros that
// end its fraction: "+012.50" and "12.5" are one number.
std::string normalized_decimal(const std::string& text)
{
    bool is_negative = !text.empty() && text[0] == '-';
    std::string digits = text.substr(!text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0);
    if (digits.find('.') != std::string::npos) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty() || digits[0] == '.')
        digits.insert(digits.begin(), '0');
    return (is_negative && digits != "0") ? "-" + digits : digits;
}

} // namespace

void keep_typed_number(HGLOBAL record, const std::string& text)
{
    std::string number = without_blanks(text);
    double value = 0.0;
    double read = 0.0;
    if (!is_plain_decimal(number) || !real_value_of(record, &value) ||
        !znldll::text_to_real(number.c_str(), &read) || read != value) {
        forget_typed_number(record);
        return;
    }
    typed_numbers()[record] = {number, value};
}

void forget_typed_number(HGLOBAL record) { typed_numbers().erase(record); }

bool is_other_typed_number(HGLOBAL record, const std::string& text)
{
    std::string number = without_blanks(text);
    double value = 0.0;
    if (!is_plain_decimal(number) || !real_value_of(record, &value))
        return false;
    std::string held = field_typed_number(record);
    if (held.empty()) {
        LockedBlock<const FieldValue> field(record);
        held = field_text(*field, false);
    }
    return !is_plain_decimal(held) || normalized_decimal(held) != normalized_decimal(number);
}

std::string field_typed_number(HGLOBAL field_record)
{
    auto entry = typed_numbers().find(field_record);
    double value = 0.0;
    if (entry == typed_numbers().end() || !real_value_of(field_record, &value) || value != entry->second.value)
        return "";
    return entry->second.text;
}
