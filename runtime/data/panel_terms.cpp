// Where terms: the value of one bound object turned into an SQL condition
// for its column, an operator followed by the value in the column's SQL
// form. Query by form builds them from what the user typed (operators,
// quotes, "*" patterns and "~" raw SQL); links, lookups and key conditions
// build them in equality form.
//
// Terms grow as needed: a value of 255 apostrophes, each doubled, still
// fits with its operator and quotes. Outside query mode a value for a
// column that is written unquoted must be a number, so that a typed
// "5 or 1=1" can never become part of a statement: such a term is refused.
#include "data/panels.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "shell/shell.h"
#include "znlsql/znlsql.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t SQL_BIT = -7;
constexpr int16_t SQL_LOGICAL = -99;
constexpr int16_t SQL_BINARY = -2;
constexpr int16_t SQL_VARBINARY = -3;
constexpr int16_t SQL_LONG_VARBINARY = -4;
// An Edit Box value of this many characters goes as a reference.
constexpr size_t INLINE_TERM_LIMIT = 256;
// "=''": a date term longer than this holds a date.
constexpr size_t EMPTY_DATE_TERM_LENGTH = 3;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_operator_mark(char c) { return c == '=' || c == '<' || c == '>' || c == '!'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// Copies the characters, writing a lone apostrophe twice and a pair as it
// is.
void append_doubling_apostrophes(std::string* out, const char* from, const char* to)
{
    for (const char* at = from; at < to; ++at) {
        *out += *at;
        if (*at != '\'')
            continue;
        if (at + 1 < to && at[1] == '\'')
            *out += *++at;
        else
            *out += '\'';
    }
}

} // namespace

bool is_sql_number(const char* text)
{
    const char* at = text;
    while (is_blank(*at))
        ++at;
    if (*at == '+' || *at == '-')
        ++at;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*at)) != 0) {
        ++at;
        ++digits;
    }
    if (*at == '.') {
        ++at;
        while (std::isdigit(static_cast<unsigned char>(*at)) != 0) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*at == 'e' || *at == 'E') {
        ++at;
        if (*at == '+' || *at == '-')
            ++at;
        if (std::isdigit(static_cast<unsigned char>(*at)) == 0)
            return false;
        while (std::isdigit(static_cast<unsigned char>(*at)) != 0)
            ++at;
    }
    while (is_blank(*at))
        ++at;
    return *at == '\0';
}

namespace {

// The term of a column written unquoted: the operator as typed ("= " when
// none), then bit and logical values as 1/0 and TRUE/FALSE, other values
// as typed ("0" when nothing is left).
int unquoted_term(const std::string& value, int16_t sql_type, bool query_mode, std::string* term)
{
    const char* at = value.c_str();
    while (is_operator_mark(*at))
        *term += *at++;
    if (term->empty())
        *term = "= ";
    while (*at == ' ')
        ++at;
    bool is_true = reads_as_true(at);
    if (sql_type == SQL_BIT) {
        *term += is_true ? "1" : "0";
    } else if (sql_type == SQL_LOGICAL) {
        *term += is_true ? "TRUE" : "FALSE";
    } else if (*at == '\0') {
        *term += "0";
    } else {
        if (!query_mode && !is_sql_number(at))
            return TERM_REFUSED;
        *term += at;
    }
    return TERM_PLAIN;
}


// The term that refers to the object by its name, so that the statement
// text rules send its value as it stands (as a host variable where they
// can) rather than read it as part of the statement.
std::string object_reference_term(HWND form_window, int index)
{
    char name[MAX_OBJECT_NAME_LENGTH + 1];
    get_object_name(form_window, index, name, sizeof name);
    return std::string("='~") + name + "~'";
}

// An Edit Box's whole value: one final line end cut; a value of several
// lines, or too long to go inline, is referred to by the object's name.
bool edit_box_term(HWND form_window, int index, std::string* value, std::string* term)
{
    HGLOBAL text = get_object_value_text(form_window_record(form_window), index, 0);
    *value = text_of_handle(text);
    if (text)
        GlobalFree(text);
    if (value->size() >= 2 && value->compare(value->size() - 2, 2, "\r\n") == 0)
        value->resize(value->size() - 2);
    else if (!value->empty() && (value->back() == '\r' || value->back() == '\n'))
        value->pop_back();
    if (value->size() < INLINE_TERM_LIMIT && value->find_first_of("\r\n") == std::string::npos)
        return false;
    *term = object_reference_term(form_window, index);
    return true;
}

// A Data Field's value in query by form: the text typed into it, which
// query by form keeps as it stands (its input control is off) in place of
// a value; else its edit form, and picture text (cut to the field's length)
// through the form's edit template, without trailing blanks.
std::string field_query_value(HWND form_window, WORD id, int index)
{
    char out[OBJECT_TEXT_SIZE] = "";
    get_object_value(form_window, NameOrId::object_id(id), out, FIELD_EDIT_FORM, 1);
    FormObject object{};
    if (!copy_form_object(form_window, index, &object))
        return out;
    WORD length = 0;
    {
        LockedBlock<const FieldValue> field(object.style);
        if (!field || field.size() < sizeof(FieldValue))
            return out;
        if (const char* typed = field->raw_text ? heap_text(field->raw_text) : nullptr) {
            std::string value(typed);
            value.erase(value.find_last_not_of(' ') + 1);
            return value;
        }
        if (field->value_type != FIELD_PICTURE_TEXT)
            return out;
        length = field->max_length;
    }
    if (length > 0 && length < sizeof out)
        out[length] = '\0';
    HGLOBAL templates = 0;
    if (LockedBlock<const FormRecord> form(form_window_record(form_window)); form)
        templates = form->template_handle;
    if (templates)
        format_field_value(templates, object.style, out);
    std::string value = out;
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// The object's value as the term builder reads it by kind.
std::string object_value(HWND form_window, const BoundObject& bound, int index, bool query_mode)
{
    char out[OBJECT_TEXT_SIZE] = "";
    NameOrId name = NameOrId::object_id(bound.id);
    if (bound.kind == static_cast<WORD>(ObjectKind::Button) && !button_keeps_text_value(form_window, index))
        return get_object_check(form_window, name) ? "1" : "0";
    if (bound.kind == static_cast<WORD>(ObjectKind::DataField)) {
        if (query_mode)
            return field_query_value(form_window, bound.id, index);
        // The edit form is the one that reads back to the same value: the
        // display form rounds a number to its shown decimals, groups its
        // digits, shows a password as "#" and may name a date's month, and
        // a statement written from it would store that.
        return field_edit_text(form_window, index);
    }
    get_object_value(form_window, name, out, -1, -1);
    return out;
}

// The date between the quotes of a date term ("='...'", or after a typed
// operator "> '...'") rewritten from the display order into the session's
// form: false when it is no date, the term left as it was.
bool convert_date_term(HWND form_window, const PanelRecord& panel, std::string* term)
{
    size_t open = term->find('\'');
    if (open == std::string::npos || term->size() < open + 2 || term->back() != '\'')
        return false;
    std::string date = term->substr(open + 1, term->size() - open - 2);
    std::vector<char> text(date.begin(), date.end());
    text.resize(date.size() + OBJECT_TEXT_SIZE, '\0');
    if (!session_date_from_display(form_window, panel.query_session, date_order, text.data(), text.size()))
        return false;
    *term = term->substr(0, open + 1) + std::string(text.data()) + "'";
    return true;
}


} // namespace

const BoundObject* line_object(PanelRecord* panel, int column, int line)
{
    const PanelColumn& entry = panel_columns(panel)[column];
    if (entry.object_count == 0)
        return nullptr;
    const auto* objects =
        static_cast<const BoundObject*>(far_to_native(entry.objects, entry.object_count * sizeof(BoundObject)));
    if (!objects)
        return nullptr;
    return &objects[line < entry.object_count ? line : entry.object_count - 1];
}

bool holds_no_date(const std::string& value)
{
    return value.find_first_not_of(std::string(" /.-") + date_separator) == std::string::npos;
}

bool is_date_field(HWND form_window, int index)
{
    FormObject object{};
    if (!copy_form_object(form_window, index, &object) || !object.style)
        return false;
    if (object.kind == static_cast<WORD>(ObjectKind::InputBox)) {
        LockedBlock<const InputBoxStyle> style(object.style);
        return style && style.size() >= sizeof(InputBoxStyle) && (style->input_type & INPUT_DATE) != 0;
    }
    if (object.kind != static_cast<WORD>(ObjectKind::DataField))
        return false;
    LockedBlock<const FieldValue> field(object.style);
    return field && field.size() >= sizeof(FieldValue) &&
           field->value_type == static_cast<WORD>(FieldValueType::Date);
}

int column_is_unquoted(const PanelRecord* panel, int column)
{
    int16_t type = panel_columns(const_cast<PanelRecord*>(panel))[column].sql_type;
    return !znlsql_type_is_quoted_text(panel->session_kind, type) && !znlsql_type_is_date(panel->session_kind, type) &&
           type != SQL_LOGICAL;
}

std::string field_edit_text(HWND form_window, int index)
{
    FormObject object{};
    if (!copy_form_object(form_window, index, &object))
        return "";
    // A real's digits as they were typed or fetched: the double may hold
    // fewer of them than the column.
    if (std::string typed = field_typed_number(object.style); !typed.empty())
        return typed;
    LockedBlock<const FieldValue> field(object.style);
    if (!field || field.size() < sizeof(FieldValue))
        return "";
    HeapBlock text = field_value_to_text(*field, FALSE);
    const char* chars = heap_text(text);
    std::string value = chars ? chars : "";
    if (text)
        main_heap_free(text);
    return value;
}

bool column_is_binary(const PanelRecord* panel, int column)
{
    int16_t type = panel_columns(const_cast<PanelRecord*>(panel))[column].sql_type;
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONG_VARBINARY;
}

int to_sql_literal(const char* text, std::string* out, int query_mode)
{
    out->clear();
    if (!text || !*text)
        return LITERAL_PLAIN;
    const char* start = text;
    while (is_blank(*start))
        ++start;
    const char* text_end = start + std::strlen(start);
    const char* end = text_end;
    while (end > start && is_blank(end[-1]))
        --end;
    if (start == end) {
        *out = "''";
        return LITERAL_PLAIN;
    }
    bool has_operator = false;
    if (query_mode && is_operator_mark(*start)) {
        *out += *start++;
        // "<>" is SQL's own "not equal": kept whole like ">=".
        if (*start == '=' || (out->back() == '<' && *start == '>'))
            *out += *start++;
        *out += ' ';
        has_operator = true;
        while (start < end && is_blank(*start))
            ++start;
    }
    int plain = has_operator ? LITERAL_OPERATOR : LITERAL_PLAIN;
    if (end - start >= 2 && is_quote(*start) && end[-1] == *start) {
        *out += '\'';
        append_doubling_apostrophes(out, start + 1, end - 1);
        *out += '\'';
        return plain;
    }
    if (query_mode && *start == '~') {
        out->append(start + 1, end);
        return plain;
    }
    bool is_like = query_mode && start < end && (*start == '*' || end[-1] == '*');
    if (is_like)
        *out += "like ";
    *out += '\'';
    if (is_like && *start == '*') {
        *out += '%';
        ++start;
    }
    const char* last_star = is_like && end > start && end[-1] == '*' ? end - 1 : nullptr;
    append_doubling_apostrophes(out, start, last_star ? last_star : text_end);
    if (last_star) {
        *out += '%';
        out->append(last_star + 1, text_end);
    }
    *out += '\'';
    return is_like ? LITERAL_LIKE : plain;
}

int build_where_term(PanelRecord* panel, int column, std::string* term, int query_mode, int line)
{
    term->clear();
    HWND form_window = panel->form_window;
    const BoundObject* bound = line_object(panel, column, line);
    int index = bound ? find_object_index(form_window_record(form_window), bound->id) : -1;
    if (index < 0)
        return TERM_EMPTY;
    std::string value;
    if (bound->kind == static_cast<WORD>(ObjectKind::EditBox)) {
        if (edit_box_term(form_window, index, &value, term))
            return TERM_PLAIN;
    } else {
        value = object_value(form_window, *bound, index, query_mode != 0);
    }
    if (value.empty() || (is_date_field(form_window, index) && holds_no_date(value)))
        return TERM_EMPTY;
    int16_t type = panel_columns(panel)[column].sql_type;
    bool is_text = znlsql_type_is_quoted_text(panel->session_kind, type) != 0;
    bool is_date = !is_text && znlsql_type_is_date(panel->session_kind, type) != 0;
    if (!is_text && !is_date)
        return unquoted_term(value, type, query_mode != 0, term);
    // Inline, a "~" of the value would start an object reference when the
    // statement is sent, and another object's value would be stored in
    // its place.
    if (!query_mode && value.find('~') != std::string::npos) {
        *term = object_reference_term(form_window, index);
        return TERM_PLAIN;
    }
    std::string literal;
    int kind = to_sql_literal(value.c_str(), &literal, query_mode);
    *term = kind == LITERAL_PLAIN ? "=" + literal : literal;
    if (is_text)
        return kind == LITERAL_LIKE ? TERM_LIKE : TERM_PLAIN;
    // A date typed after an operator is compared in the session's form as
    // well: as shown, ">12/31/20" would compare as text, or as a date of
    // another order.
    bool holds_date = (kind == LITERAL_PLAIN && term->size() > EMPTY_DATE_TERM_LENGTH) || kind == LITERAL_OPERATOR;
    // Outside query by form a date field's value that is no date (12/31/99
    // in day-month order, a date half typed) is refused: the statement would
    // store the text as it is shown, which SQLite keeps in a date column.
    if (holds_date && is_date_field(form_window, index) && !convert_date_term(form_window, *panel, term) &&
        !query_mode)
        return TERM_REFUSED;
    return TERM_PLAIN;
}
