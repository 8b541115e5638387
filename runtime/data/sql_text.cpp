// Statement texts: where a statement argument takes its text from, and the
// substitution of the object references written into it between two "~".
//
//   "~" name "~"                     the object's current value
//   "~" name "(" row "," column ")~"  one element: a cell, a line, an item
//   "~" name "(" row ")~"             the same in column 1
// Blanks before the "(", inside the parentheses and after the ")" are
// ignored; at most 67 characters of a reference are kept. A reference that
// no second "~" closes runs to the end of the text.
//
// The quote in force is the one of the literal (or quoted name) that the
// statement's own text has open where the reference stands, whatever stands
// between its opening quote and the reference ('%~name~%', '~a~ ~b~');
// outside one, the quote that the output ends with, if any. A value goes
// inline, each quote in force doubled, unless it holds 256 characters or
// more or spans lines and the session takes host variables: then it becomes
// host variable k (":HVk", numbered in order of appearance) and the quotes
// around the reference are dropped; a reference inside a literal that does
// not stand right after its opening quote always goes inline. Inline values
// are written as they are where no quote is in force: that is SQL the
// form's author wrote, run with the user's own rights, and the session runs
// one statement per request, so a value cannot add another.
#include "data/data_access.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "object_styles.h"

#include "win/kernel_memory.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr char REFERENCE_MARK = '~';
constexpr size_t REFERENCE_LIMIT = 67;
constexpr size_t INLINE_LIMIT = 256;
constexpr size_t VALUE_BUFFER_SIZE = 512;

bool is_quote(char c) { return c == '\'' || c == '"'; }

// A reference's name and, when it ends in "(row,column)", the element.
struct Reference {
    std::string name;
    int row = -1;
    int column = -1;
};

std::string cut_trailing_blanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

Reference parse_reference(const std::string& text)
{
    Reference reference;
    reference.name = cut_trailing_blanks(text);
    size_t open = reference.name.rfind('(');
    if (reference.name.empty() || reference.name.back() != ')' || open == std::string::npos)
        return reference;
    std::string inside = reference.name.substr(open + 1, reference.name.size() - open - 2);
    parse_cell_reference(inside.c_str(), &reference.row, &reference.column);
    reference.name = cut_trailing_blanks(reference.name.substr(0, open));
    return reference;
}

// The text of the whole value of the object at the index ("" when it has
// none).
std::string whole_value(HWND form_window, int index)
{
    HGLOBAL text = get_object_value_text(form_window_record(form_window), index, 0);
    std::string value = text_of_handle(text);
    if (text)
        GlobalFree(text);
    return value;
}

std::string element_value(HWND form_window, const char* name, int row, int column)
{
    char buffer[VALUE_BUFFER_SIZE] = "";
    get_object_value(form_window, name, buffer, row, column);
    return buffer;
}

struct ReferenceValue {
    std::string text;
    bool is_multi_line = false;
};

ReferenceValue edit_box_value(HWND form_window, const Reference& reference, int index)
{
    ReferenceValue value;
    if (reference.row != -1) {
        value.text = element_value(form_window, reference.name.c_str(), reference.row, reference.column);
        return value;
    }
    for (char c : whole_value(form_window, index)) {
        if (c == '\r')
            value.is_multi_line = true;
        else
            value.text += c;
    }
    return value;
}

std::string table_value(HWND form_window, const Reference& reference, int index)
{
    if (reference.row == -1)
        return element_value(form_window, reference.name.c_str(), -1, -1);
    HGLOBAL cell = table_get_cell(form_window, index, reference.row, reference.column, FALSE);
    std::string text = text_of_handle(cell);
    if (cell)
        GlobalFree(cell);
    return text;
}

ReferenceValue value_by_kind(HWND form_window, const Reference& reference, int index, WORD kind)
{
    const char* name = reference.name.c_str();
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::EditBox: return edit_box_value(form_window, reference, index);
    case ObjectKind::Table: return {table_value(form_window, reference, index)};
    case ObjectKind::Button:
        if (button_keeps_text_value(form_window, index))
            return {element_value(form_window, name, 1, 1)};
        return {get_object_check(form_window, name) ? "1" : ""};
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
    case ObjectKind::ScrollBar:
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList:
    case ObjectKind::LockedGroup:
        if (reference.row != -1)
            return {element_value(form_window, name, reference.row, reference.column)};
        return {element_value(form_window, name, -1, -1)};
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::InputBox:
    case ObjectKind::DataField:
    case ObjectKind::Panel:
    case ObjectKind::CustomControl: break;
    }
    // Custom controls and every other kind: the first element.
    return {element_value(form_window, name, 1, 1)};
}

// Follows the statement's own text, outside its references, through its
// literals, quoted names and comments: which quote is open at its end.
class OpenQuote {
public:
    void pass(std::string_view text)
    {
        for (char c : text)
            pass(c);
    }
    char quote() const { return m_quote; }

private:
    void pass(char c)
    {
        char previous = std::exchange(m_previous, c);
        switch (m_place) {
        case Place::LineComment:
            if (c == '\r' || c == '\n')
                m_place = Place::Text;
            return;
        case Place::BlockComment:
            if (previous == '*' && c == '/')
                leave_to_text();
            return;
        case Place::Text: break;
        }
        if (m_quote) {
            // A doubled quote closes and opens again.
            if (c == m_quote)
                m_quote = 0;
        } else if (is_quote(c)) {
            m_quote = c;
        } else if (previous == '-' && c == '-') {
            m_place = Place::LineComment;
        } else if (previous == '/' && c == '*') {
            m_place = Place::BlockComment;
            m_previous = 0;
        }
    }
    void leave_to_text()
    {
        m_place = Place::Text;
        m_previous = 0;
    }

    enum class Place { Text, LineComment, BlockComment };
    Place m_place = Place::Text;
    char m_quote = 0;
    char m_previous = 0;
};

void append_inline(std::string* out, const std::string& value, char quote)
{
    for (char c : value) {
        if (quote != 0 && c == quote)
            *out += c;
        *out += c;
    }
}

// Owns the block under construction: freed with every handle in it unless
// it is released to the caller.
class BlockUnderConstruction {
public:
    ~BlockUnderConstruction() { free_parameter_block(m_block); }
    HGLOBAL* handle() { return &m_block; }
    HGLOBAL release()
    {
        HGLOBAL block = m_block;
        m_block = 0;
        return block;
    }

private:
    HGLOBAL m_block = 0;
};

// Stores a new text block of the text at the index; false when memory is
// short (nothing stored).
bool store_text(BlockUnderConstruction* block, int index, const std::string& text)
{
    HGLOBAL handle = new_text_block(text);
    if (handle && set_parameter_handle(block->handle(), index, handle))
        return true;
    if (handle)
        GlobalFree(handle);
    return false;
}

} // namespace

bool button_keeps_text_value(HWND form_window, int index)
{
    constexpr BYTE PUSH_BUTTON = 0;
    constexpr BYTE DEFAULT_PUSH_BUTTON = 4;
    FormObject object{};
    if (!copy_form_object(form_window, index, &object) || object.style == 0)
        return true;
    LockedBlock<const ControlStyle> style(object.style);
    if (!style || style.size() <= offsetof(ControlStyle, button_type))
        return true;
    return style->button_type == PUSH_BUTTON || style->button_type == DEFAULT_PUSH_BUTTON;
}

void parse_cell_reference(const char* text, int* row, int* column)
{
    *row = leading_integer(text);
    const char* comma = std::strchr(text, ',');
    *column = comma ? leading_integer(comma + 1) : 1;
}

HGLOBAL substitute_object_references(HWND form_window, HGLOBAL text, int session)
{
    BlockUnderConstruction block;
    std::string source = text_of_handle(text);
    if (source.find(REFERENCE_MARK) == std::string::npos) {
        if (!set_parameter_handle(block.handle(), 0, text)) {
            GlobalFree(text);
            return 0;
        }
        return block.release();
    }
    GlobalFree(text);
    std::string out;
    OpenQuote open;
    int next_host_variable = 1;
    size_t at = 0;
    while (at < source.size()) {
        size_t mark = source.find(REFERENCE_MARK, at);
        if (mark == std::string::npos) {
            out.append(source, at, std::string::npos);
            break;
        }
        out.append(source, at, mark - at);
        open.pass(std::string_view(source).substr(at, mark - at));
        char written = !out.empty() && is_quote(out.back()) ? out.back() : 0;
        char quote = open.quote() ? open.quote() : written;
        // The statement's text opens the literal right before the reference.
        bool opens_here = open.quote() != 0 && mark > at && source[mark - 1] == open.quote();
        size_t close = source.find(REFERENCE_MARK, mark + 1);
        size_t end = close == std::string::npos ? source.size() : close;
        at = close == std::string::npos ? source.size() : close + 1;
        Reference reference = parse_reference(source.substr(mark + 1, std::min(end - mark - 1, REFERENCE_LIMIT)));
        WORD kind = 0;
        int index = reference.name.empty() ? -1 : find_object_by_name(form_window, reference.name.c_str(), &kind, nullptr);
        if (index < 0)
            continue;
        ReferenceValue value = value_by_kind(form_window, reference, index, kind);
        bool fits_inline = value.text.size() < INLINE_LIMIT && !value.is_multi_line;
        bool is_inside_literal = open.quote() != 0 && !opens_here;
        if (fits_inline || is_inside_literal || session_accepts_host_variables(form_window, session) == 0) {
            append_inline(&out, value.text, quote);
            continue;
        }
        if (!store_text(&block, next_host_variable, value.text))
            return 0;
        if (quote != 0) {
            out.pop_back();
            // Only the quote that closes the one removed goes with it.
            if (at < source.size() && source[at] == quote)
                open.pass(source.substr(at++, 1));
        }
        char name[16];
        std::snprintf(name, sizeof name, ":HV%d", next_host_variable++);
        out += name;
    }
    if (!store_text(&block, 0, out))
        return 0;
    return block.release();
}

HGLOBAL prepare_sql_text(HWND form_window, const char* statement, int session)
{
    if (statement == nullptr)
        return 0;
    HGLOBAL text = 0;
    int index = *statement ? find_object_by_name(form_window, statement, nullptr, nullptr) : -1;
    if (index >= 0) {
        text = get_object_value_text(form_window_record(form_window), index, 0);
    } else if (is_quote(statement[0])) {
        std::string quoted(statement + 1);
        if (!quoted.empty() && is_quote(quoted.back()))
            quoted.pop_back();
        text = quoted.empty() ? 0 : new_text_block(quoted);
    } else if (std::strchr(statement, ' ')) {
        text = new_text_block(statement);
    } else if (*statement) {
        text = load_text_file(statement);
    }
    if (text == 0)
        return 0;
    if (text_of_handle(text).empty()) {
        GlobalFree(text);
        return 0;
    }
    return substitute_object_references(form_window, text, session);
}
