// The script text of one field's Control or Evaluation procedure: the
// author's range or expression with its field references written as reads
// of the fields, preceded by calls that bring the referenced fields up to
// date.
#include "controls/field_program.h"

#include "forms/forms.h"

#include "win/kernel_text.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* control_prefix = "C_";
constexpr const char* evaluation_prefix = "E_";

// The global variables through which a Control procedure reports.
constexpr const char* result_variable = "~~C_RET";
constexpr const char* type_variable = "~~C_TYP";
constexpr const char* test_variable = "~~C_TST";
constexpr const char* minimum_variable = "~~C_MIN";
constexpr const char* maximum_variable = "~~C_MAX";

// Values of the test variable: which sides of the range are checked.
constexpr int test_minimum_only = 0;
constexpr int test_maximum_only = 1;
constexpr int test_both = 3;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_type_suffix(char c) { return c == '$' || c == '%' || c == '#'; }
bool is_identifier_char(char c) { return is_letter(c) || is_digit(c) || is_type_suffix(c) || c == '.' || c == '_'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

enum class Piece { Copied, Call, Reference };

// Cuts a procedure text into what is copied as it stands (string constants,
// numbers, operators; a call's name with the blanks before its "("), and
// the identifiers that name fields. A string constant runs from its double
// quote to the next one, so no word inside it is taken for a field; a
// number keeps its exponent and any letters joined to it. False for an
// identifier with a type suffix before its end.
template <typename Visit> bool for_each_piece(std::string_view text, Visit&& visit)
{
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        size_t end = i + 1;
        if (c == '"') {
            size_t close = text.find('"', end);
            end = close == std::string_view::npos ? n : close + 1;
        } else if (is_digit(c)) {
            while (end < n && (is_digit(text[end]) || is_letter(text[end]) || text[end] == '.'))
                ++end;
        } else if (is_letter(c)) {
            while (end < n && is_identifier_char(text[end]))
                ++end;
            for (size_t k = i; k + 1 < end; ++k)
                if (is_type_suffix(text[k]))
                    return false;
            size_t next = end;
            while (next < n && is_blank(text[next]))
                ++next;
            if (next < n && text[next] == '(') {
                visit(Piece::Call, text.substr(i, next - i));
                i = next;
                continue;
            }
            if (!visit(Piece::Reference, text.substr(i, end - i)))
                return false;
            i = end;
            continue;
        }
        visit(Piece::Copied, text.substr(i, end - i));
        i = end;
    }
    return true;
}

bool equal_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lstrcmpi(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// The object of that name, without regard to case; nullptr when none.
FormObject* object_named(FormRecord* form, std::string_view name)
{
    FormObject* objects = form_objects(form);
    for (WORD i = 0; i < form->object_count; ++i) {
        const char* object_name = heap_text(objects[i].name);
        if (object_name && equal_nocase(object_name, name))
            return &objects[i];
    }
    return nullptr;
}

// The "E_" procedure of a referenced name: by the name itself, or by the id
// of its object when the name is too long. False for a long name that
// names no object: no procedure can be called for it.
bool referenced_procedure_name(FormRecord* form, std::string_view name, char* out)
{
    if (name.size() <= FIELD_NAME_LIMIT) {
        field_procedure_name(evaluation_prefix, name, 0, out);
        return true;
    }
    const FormObject* object = object_named(form, name);
    if (!object)
        return false;
    field_procedure_name(evaluation_prefix, name, object->id, out);
    return true;
}

// The read of a field's current text: as a number for a numeric field.
std::string field_read(bool is_numeric, std::string_view name)
{
    std::string read = is_numeric ? "Val(GetCurText$(\"" : "GetCurText$(\"";
    read.append(name).append(is_numeric ? "\"))" : "\")");
    return read;
}

// The text with each field reference written as a read of the field.
bool append_converted(const FieldGeneration& g, std::string_view text)
{
    bool is_written = true;
    bool is_valid = for_each_piece(text, [&](Piece piece, std::string_view part) {
        is_written = is_written && g.text->append(piece == Piece::Reference ? field_read(g.is_numeric, part) : part);
        return true;
    });
    return is_valid && is_written;
}

// The calls that bring the fields a text references up to date, one to a
// field and procedure (`called` holds those made so far, ";"-joined); each
// joins the referenced names and its object gets the reference mark.
bool append_reference_calls(const FieldGeneration& g, std::string_view text, std::string& called)
{
    bool is_written = true;
    bool is_valid = for_each_piece(text, [&](Piece piece, std::string_view name) {
        if (piece != Piece::Reference || equal_nocase(name, g.field_name))
            return true;
        for (size_t start = 0; start < called.size();) {
            size_t end = called.find(';', start);
            if (end == std::string::npos)
                end = called.size();
            if (equal_nocase(std::string_view(called).substr(start, end - start), name))
                return true;
            start = end + 1;
        }
        char procedure[FIELD_PROCEDURE_NAME_SIZE];
        if (!referenced_procedure_name(g.form, name, procedure))
            return false;
        if (!called.empty())
            called += ';';
        called.append(name);
        is_written = is_written && g.text->append(" ") && g.text->append(procedure) && g.text->append("\r\n") &&
                     g.names->add(procedure, false);
        if (FormObject* object = object_named(g.form, name))
            object->field_options |= FIELD_OPTION_REFERENCED;
        return true;
    });
    return is_valid && is_written;
}

// The script names that differ between numeric and text fields.
struct FieldWords {
    const char* variable; // V
    const char* get;      // GV
    const char* set;      // SV
};

FieldWords field_words(bool is_numeric)
{
    return is_numeric ? FieldWords{"i#", "GetVal", "SetVal"} : FieldWords{"i$", "GetString$", "SetString"};
}

bool is_blank_text(std::string_view text)
{
    for (char c : text)
        if (!is_blank(c))
            return false;
    return true;
}

// Formats one piece of procedure text and appends it.
template <typename... Args> bool append_format(GeneratedText& out, const char* format, Args... args)
{
    int length = std::snprintf(nullptr, 0, format, args...);
    if (length < 0)
        return false;
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(line.data(), line.size(), format, args...);
    line.resize(static_cast<size_t>(length));
    return out.append(line);
}

// " <field> >= GetVal("~~C_MIN")" and its maximum twin: the test of one
// side of the range.
bool append_side_test(const FieldGeneration& g, const char* format, const char* variable)
{
    std::string read = field_read(g.is_numeric, g.field_name);
    size_t name_at = read.find(g.field_name);
    std::string head = read.substr(0, name_at);
    std::string name(g.field_name);
    std::string tail = read.substr(name_at + g.field_name.size());
    return append_format(*g.text, format, head.c_str(), name.c_str(), tail.c_str(), field_words(g.is_numeric).get,
                         variable);
}

// Sets V to the converted side, the test variable, and the range variable
// to V.
bool append_side_value(const FieldGeneration& g, std::string_view side, int test, const char* range_variable)
{
    FieldWords w = field_words(g.is_numeric);
    return append_format(*g.text, "\r\n %s=", w.variable) && append_converted(g, side) &&
           append_format(*g.text, "\r\n Ok=SetVal(\"%s\",%d)\r\n", test_variable, test) &&
           append_format(*g.text, "\r\n Ok=%s(\"%s\", %s)\r\n", w.set, range_variable, w.variable);
}

} // namespace

bool write_control_procedure(const FieldGeneration& g, std::string_view range)
{
    size_t semicolon = range.find(';');
    if (semicolon == std::string_view::npos)
        return false;
    std::string_view minimum = range.substr(0, semicolon), maximum = range.substr(semicolon + 1);
    bool has_minimum = !is_blank_text(minimum), has_maximum = !is_blank_text(maximum);
    if (!has_minimum && !has_maximum)
        return false;
    char name[FIELD_PROCEDURE_NAME_SIZE];
    field_procedure_name(control_prefix, g.field_name, g.field->id, name);
    FieldWords w = field_words(g.is_numeric);
    std::string called;
    bool ok = append_format(*g.text, "\r\nDECLARE SUB %s()\r\nSUB %s()\r\n", name, name) &&
              (!has_minimum || append_reference_calls(g, minimum, called)) &&
              (!has_maximum || append_reference_calls(g, maximum, called)) &&
              append_format(*g.text, g.is_numeric ? "\r\n Ok=SetVal(\"%s\",1)\r\n" : "\r\n Ok=SetVal(\"%s\",0)\r\n",
                            type_variable) &&
              (!has_minimum || append_side_value(g, minimum, test_minimum_only, minimum_variable));
    if (has_minimum && has_maximum) {
        ok = ok && append_side_value(g, maximum, test_both, maximum_variable) &&
             append_format(*g.text, "IF( %s(\"%s\") <= %s(\"%s\"))\r\n   AND\r\n  (NOT(", w.get, minimum_variable,
                           w.get, maximum_variable) &&
             append_side_test(g, " %s%s%s >= %s(\"%s\")", minimum_variable) &&
             g.text->append(" )\r\n    OR\r\n    NOT(") &&
             append_side_test(g, " %s%s%s <= %s(\"%s\")", maximum_variable);
    } else if (has_minimum) {
        ok = ok && g.text->append("IF (\r\n    NOT(") &&
             append_side_test(g, " %s%s%s >= %s(\"%s\")", minimum_variable);
    } else {
        ok = ok && append_side_value(g, maximum, test_maximum_only, maximum_variable) &&
             g.text->append("IF (\r\n    NOT(") && append_side_test(g, " %s%s%s <= %s(\"%s\")", maximum_variable);
    }
    return ok && append_format(*g.text, " )\r\n   )\r\nTHEN\r\n r=SetVal(\"%s\",0)\r\nEND IF", result_variable) &&
           g.text->append("\r\nEND SUB\r\n");
}

bool write_evaluation_procedure(const FieldGeneration& g, std::string_view expression)
{
    char name[FIELD_PROCEDURE_NAME_SIZE];
    field_procedure_name(evaluation_prefix, g.field_name, g.field->id, name);
    FieldWords w = field_words(g.is_numeric);
    std::string called;
    std::string field_name(g.field_name);
    return append_format(*g.text, "\r\nSUB %s()\r\n", name) && append_reference_calls(g, expression, called) &&
           append_format(*g.text, "\r\n %s=", w.variable) && append_converted(g, expression) &&
           append_format(*g.text, g.is_numeric ? "\r\n Ok=AddLine(\"%s\",STR$(%s))" : "\r\n Ok=AddLine(\"%s\",%s)",
                         field_name.c_str(), w.variable) &&
           g.text->append("\r\nEND SUB\r\n") && g.names->add(name, true);
}
