// Statements of resource scripts: the token helpers, string tables, menus,
// accelerators and user-defined resources.
#include "rc/rc_compiler.h"

#include "rc/rc_expression.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rc {
namespace {

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct NamedFlag {
    const char* keyword;
    uint16_t flag;
};

// Menu item options and their MF_ flags.
constexpr NamedFlag s_menu_options[] = {
    {"GRAYED", 0x0001}, {"INACTIVE", 0x0002}, {"CHECKED", 0x0008},
    {"MENUBARBREAK", 0x0020}, {"MENUBREAK", 0x0040}, {"HELP", 0x4000},
};
// No script word sets these: menu_items puts MF_POPUP on an item that opens a level and MF_END on
// the one that ends it.
constexpr uint16_t MF_POPUP = 0x0010, MF_END = 0x0080;

// Accelerator options and their flag bits.
constexpr NamedFlag s_accelerator_options[] = {
    {"VIRTKEY", 0x01}, {"NOINVERT", 0x02}, {"SHIFT", 0x04}, {"CONTROL", 0x08}, {"ALT", 0x10}, {"ASCII", 0x00},
};
constexpr uint8_t FVIRTKEY = 0x01, ACCELERATOR_LAST = 0x80;

} // namespace

// ---- tokens ---------------------------------------------------------------

const Token& Compiler::peek(size_t ahead) const
{
    // Looking past the end gives the last token, which read_script makes an End token, so callers
    // need no bounds check. The list must not be empty, or size() - 1 would wrap around.
    size_t at = std::min(m_pos + ahead, m_script.tokens.size() - 1);
    return m_script.tokens[at];
}

const Token& Compiler::next()
{
    // The reference points into the token list, so callers can still use it after m_pos has moved.
    // On the last token the position stays, and repeated calls give End again.
    const Token& token = peek();
    if (m_pos + 1 < m_script.tokens.size())
        ++m_pos;
    return token;
}

bool Compiler::is_keyword(const Token& token, const char* keyword) const
{
    return token.kind == TokenKind::Identifier && upper(token.text) == keyword;
}

bool Compiler::is_punctuation(const Token& token, const char* text) const
{
    return token.kind == TokenKind::Punctuation && token.text == text;
}

bool Compiler::is_begin(const Token& token) const { return is_keyword(token, "BEGIN") || is_punctuation(token, "{"); }
bool Compiler::is_end(const Token& token) const { return is_keyword(token, "END") || is_punctuation(token, "}"); }

// Returns false so that a caller can pass it straight on. The first failure is kept: a later call
// on the way out does not replace its message.
bool Compiler::fail(const Token& at, const std::string& message)
{
    if (m_failure.message.empty())
        m_failure = Failure{m_script.files[at.file], at.line, message};
    return false;
}

bool Compiler::expect_punctuation(const char* text)
{
    if (!is_punctuation(peek(), text))
        return fail(peek(), std::string("'") + text + "' expected, found '" + peek().text + "'");
    next();
    return true;
}

bool Compiler::expect_begin()
{
    if (!is_begin(peek()))
        return fail(peek(), "BEGIN expected, found '" + peek().text + "'");
    next();
    return true;
}

void Compiler::skip_comma()
{
    if (is_punctuation(peek(), ","))
        next();
}

// ---- values ---------------------------------------------------------------

bool Compiler::starts_value(const Token& token) const { return starts_expression(token, m_script.defines); }

bool Compiler::number(int64_t& value)
{
    // evaluate moves m_pos itself, so the start of the expression is held here for the message. An
    // unknown name is an error here, while #if counts it as zero.
    const Token& at = peek();
    std::string error;
    if (!evaluate(m_script.tokens, m_pos, m_script.defines, UnknownNames::Fail, value, error))
        return fail(at, error);
    return true;
}

bool Compiler::word(uint16_t& value, const char* what)
{
    const Token& at = peek();
    int64_t v = 0;
    if (!number(v))
        return false;
    // Values from 0xFFFF8000 up pass because they are -32768 to -1 in 32 bits: 0xFFFFFFFF gives
    // the word 0xFFFF. 70000 lies in the gap and is refused.
    if (v > 0xFFFF && v < 0xFFFF8000)
        return fail(at, std::string(what) + " does not fit in 16 bits");
    value = static_cast<uint16_t>(v & 0xFFFF);
    return true;
}

bool Compiler::string(std::string& text, const char* what)
{
    if (peek().kind != TokenKind::String)
        return fail(peek(), std::string(what) + " expected, found '" + peek().text + "'");
    text = next().text;
    return true;
}

bool Compiler::style(uint32_t base, uint32_t& value)
{
    // NOT terms are collected apart and taken away last, so they win wherever they stand and can
    // clear bits of base too: base 0x50000000 with NOT 0x10000000 gives 0x40000000.
    uint32_t set = base, clear = 0;
    for (;;) {
        bool is_not = is_keyword(peek(), "NOT");
        if (is_not)
            next();
        const Token& at = peek();
        int64_t term = 0;
        std::string error;
        if (!evaluate_style_term(m_script.tokens, m_pos, m_script.defines, term, error))
            return fail(at, error);
        (is_not ? clear : set) |= static_cast<uint32_t>(term);
        if (!is_punctuation(peek(), "|"))
            break;
        next();
    }
    value = set & ~clear;
    return true;
}

bool Compiler::resource_id(ResourceId& id)
{
    const Token& token = peek();
    id = ResourceId{};
    // A quoted "12" stays a name, while an identifier that starts_value accepts is evaluated as a
    // number.
    if (token.kind == TokenKind::String || (token.kind == TokenKind::Identifier && !starts_value(token))) {
        // Upper case lets compile find duplicates that differ in case. An empty name must fail,
        // because it would mark the id as a number.
        id.name = upper(next().text);
        if (id.name.empty())
            return fail(token, "empty resource name");
        return true;
    }
    return word(id.number, "resource id");
}

// Words apply in the order written, so the last one on a bit wins. From 0x1030, "PRELOAD FIXED"
// gives 0x1070 and then 0x1060. The first other token ends the list and stays unread.
void Compiler::memory_flags(uint16_t& flags)
{
    for (;;) {
        const Token& t = peek();
        if (is_keyword(t, "PRELOAD")) flags |= 0x0040;
        else if (is_keyword(t, "LOADONCALL")) flags &= ~0x0040;
        else if (is_keyword(t, "MOVEABLE")) flags |= 0x0010;
        else if (is_keyword(t, "FIXED")) flags &= ~0x0010;
        else if (is_keyword(t, "PURE")) flags |= 0x0020;
        else if (is_keyword(t, "IMPURE")) flags &= ~0x0020;
        else if (is_keyword(t, "DISCARDABLE")) flags |= 0x1000;
        else return;
        next();
    }
}

void Compiler::add(const ResourceId& type, const ResourceId& name, uint16_t flags, std::vector<uint8_t> bytes)
{
    m_resources.push_back(Resource{type, name, flags, std::move(bytes)});
}

std::vector<std::string> Compiler::dependencies() const
{
    // Entry 0 is the script itself and is left out. The included files come first, then the files
    // loaded as resource data; one read twice is listed twice.
    std::vector<std::string> all(m_script.files.begin() + 1, m_script.files.end());
    all.insert(all.end(), m_dependencies.begin(), m_dependencies.end());
    return all;
}

// ---- statements -----------------------------------------------------------

bool Compiler::compile()
{
    while (peek().kind != TokenKind::End)
        if (!statement())
            return false;
    // This waits for the last statement because several STRINGTABLEs can fill one block, and comes
    // before the duplicate check so that the string blocks take part in it.
    finish_string_tables();
    for (size_t i = 0; i < m_resources.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (m_resources[i].type == m_resources[j].type && m_resources[i].name == m_resources[j].name) {
                m_failure = Failure{m_script.files[0], 0, "resource defined twice: " +
                                                              (m_resources[i].name.name.empty()
                                                                   ? std::to_string(m_resources[i].name.number)
                                                                   : m_resources[i].name.name)};
                return false;
            }
    return true;
}

bool Compiler::statement()
{
    // STRINGTABLE has no name in front, so it is tested before resource_id could take the word for
    // one.
    if (is_keyword(peek(), "STRINGTABLE")) {
        next();
        return string_table();
    }
    ResourceId name;
    if (!resource_id(name))
        return false;
    const Token& type = peek();
    if (type.kind == TokenKind::End)
        return fail(type, "resource type expected after the name");
    uint16_t flags = default_memory_flags;
    // A match consumes the type and the memory flags after it. Otherwise the position stays, and
    // type still refers to the same token for the next test.
    auto keyword = [&](const char* word) {
        if (!is_keyword(type, word))
            return false;
        next();
        memory_flags(flags);
        return true;
    };
    if (keyword("MENU"))
        return menu(name, flags);
    if (keyword("DIALOG"))
        return dialog(name, flags);
    if (keyword("ACCELERATORS"))
        return accelerators(name, flags);
    if (keyword("ICON"))
        return icon_or_cursor(name, flags, false);
    if (keyword("CURSOR"))
        return icon_or_cursor(name, flags, true);
    if (keyword("BITMAP"))
        return bitmap(name, flags);
    if (keyword("RCDATA"))
        return user_data(ResourceId{RT_RCDATA, {}}, name, flags);
    ResourceId user_type;
    if (!resource_id(user_type))
        return false;
    memory_flags(flags);
    return user_data(user_type, name, flags);
}

// Collects into m_strings and adds no resource; finish_string_tables builds the images.
bool Compiler::string_table()
{
    uint16_t flags = default_memory_flags;
    memory_flags(flags);
    if (!expect_begin())
        return false;
    while (!is_end(peek())) {
        const Token& at = peek();
        if (at.kind == TokenKind::End)
            return fail(at, "END expected");
        uint16_t id = 0;
        std::string text;
        if (!word(id, "string id"))
            return false;
        skip_comma();
        if (!string(text, "string"))
            return false;
        // The length goes into one byte of the image.
        if (text.size() > 255)
            return fail(at, "string " + std::to_string(id) + " is longer than 255 characters");
        // The upper 12 bits of the id choose a block of 16, the lower 4 a slot in it: id 35 is
        // block 2, slot 3. Blocks outlive the statement, so a duplicate in a second table is found
        // as well.
        auto& block = m_strings[static_cast<uint16_t>(id >> 4)];
        if (block.count(id & 15))
            return fail(at, "string " + std::to_string(id) + " defined twice");
        block[id & 15] = text;
        // Flags belong to the block, so when two tables share one, those of the later string
        // stand.
        m_string_flags[static_cast<uint16_t>(id >> 4)] = flags;
    }
    next();
    return true;
}

void Compiler::finish_string_tables()
{
    for (const auto& [block, strings] : m_strings) {
        std::vector<uint8_t> bytes;
        // A string's place in the block is its id, so an unused slot still writes a zero length
        // byte. With just "Hi" in slot 3 the image has 16 length bytes and 2 characters.
        for (uint16_t i = 0; i < 16; ++i) {
            auto found = strings.find(i);
            std::string text = found == strings.end() ? std::string() : found->second;
            put_byte(bytes, static_cast<uint32_t>(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
        // Resource numbers start at 1: block 2, with ids 32 to 47, becomes resource 3.
        add(ResourceId{RT_STRING, {}}, ResourceId{static_cast<uint16_t>(block + 1), {}}, m_string_flags[block],
            std::move(bytes));
    }
}

bool Compiler::menu(const ResourceId& name, uint16_t flags)
{
    std::vector<uint8_t> bytes;
    put_word(bytes, 0); // version
    put_word(bytes, 0); // header size
    if (!expect_begin() || !menu_items(bytes))
        return false;
    add(ResourceId{RT_MENU, {}}, name, flags, std::move(bytes));
    return true;
}

// The items of one menu level up to its END; the last gets MF_END.
bool Compiler::menu_items(std::vector<uint8_t>& out)
{
    // An offset, because out can move as it grows. Nested popups append behind this level's last
    // item, so its flags cannot be found from the end of out.
    size_t last_flags_at = std::string::npos;
    while (!is_end(peek())) {
        const Token& at = next();
        bool is_popup = is_keyword(at, "POPUP");
        if (!is_popup && !is_keyword(at, "MENUITEM"))
            return fail(at, "MENUITEM or POPUP expected, found '" + at.text + "'");
        last_flags_at = out.size();
        // A separator is zero flags, zero id and empty text. It can still get MF_END, as
        // last_flags_at is already set.
        if (!is_popup && is_keyword(peek(), "SEPARATOR")) {
            next();
            put_word(out, 0);
            put_word(out, 0);
            put_byte(out, 0);
            continue;
        }
        std::string text;
        uint16_t id = 0;
        if (!string(text, "menu text"))
            return false;
        if (!is_popup) {
            skip_comma();
            if (!word(id, "menu id"))
                return false;
        }
        uint16_t item_flags = is_popup ? MF_POPUP : 0;
        for (;;) {
            if (is_punctuation(peek(), ","))
                next();
            const NamedFlag* option = nullptr;
            for (const auto& o : s_menu_options)
                if (is_keyword(peek(), o.keyword))
                    option = &o;
            if (!option)
                break;
            item_flags |= option->flag;
            next();
        }
        put_word(out, item_flags);
        // A popup has no id in the image: its items follow its text, up to the one with MF_END.
        if (!is_popup)
            put_word(out, id);
        put_string(out, text);
        if (is_popup) {
            if (!expect_begin())
                return false;
            if (is_end(peek()))
                return fail(peek(), "POPUP \"" + text + "\" has no items");
            if (!menu_items(out))
                return false;
        }
    }
    if (last_flags_at == std::string::npos)
        return fail(peek(), "menu has no items");
    // Words are little-endian and MF_END is 0x80, so the bit lies in the first byte of the flags:
    // a last popup's 0x10 becomes 0x90.
    out[last_flags_at] |= MF_END;
    next();
    return true;
}

bool Compiler::accelerators(const ResourceId& name, uint16_t flags)
{
    if (!expect_begin())
        return false;
    std::vector<uint8_t> bytes;
    size_t last_flags_at = std::string::npos;
    while (!is_end(peek())) {
        const Token& at = peek();
        if (at.kind == TokenKind::End)
            return fail(at, "END expected");
        uint16_t event = 0;
        bool is_control_char = false, is_char = false;
        if (at.kind == TokenKind::String) {
            std::string text = next().text;
            // "^C" and "^c" both give 'C' - '@' = 3; the range '@' to '_' covers codes 0 to 31. A
            // lone "^" has size 1 and counts as a plain character.
            if (text.size() == 2 && text[0] == '^') {
                char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
                if (letter < '@' || letter > '_')
                    return fail(at, "bad control character \"" + text + "\"");
                event = static_cast<uint16_t>(letter - '@');
                is_control_char = true;
            } else if (text.size() == 1) {
                event = static_cast<uint8_t>(text[0]);
                is_char = true;
            } else {
                return fail(at, "accelerator key \"" + text + "\" is not one character");
            }
        } else if (!word(event, "accelerator key")) {
            return false;
        }
        uint16_t id = 0;
        if (!expect_punctuation(",") || !word(id, "accelerator id"))
            return false;
        uint8_t entry_flags = 0;
        while (is_punctuation(peek(), ",")) {
            next();
            const NamedFlag* option = nullptr;
            for (const auto& o : s_accelerator_options)
                if (is_keyword(peek(), o.keyword))
                    option = &o;
            if (!option)
                return fail(peek(), "accelerator option expected, found '" + peek().text + "'");
            entry_flags |= static_cast<uint8_t>(option->flag);
            next();
        }
        // These tests wait for the options, because VIRTKEY stands after the key.
        if ((entry_flags & FVIRTKEY) && is_control_char)
            return fail(at, "a control character cannot be VIRTKEY");
        // Virtual key codes of letters are their capitals: "a" is stored as 0x41 with VIRTKEY and
        // as 0x61 without.
        if ((entry_flags & FVIRTKEY) && is_char)
            event = static_cast<uint16_t>(std::toupper(event));
        // An entry takes five bytes: a flags byte, the event word and the id word. The offset of
        // the last one's flags is needed for the end mark.
        last_flags_at = bytes.size();
        put_byte(bytes, entry_flags);
        put_word(bytes, event);
        put_word(bytes, id);
    }
    if (last_flags_at == std::string::npos)
        return fail(peek(), "accelerator table has no entries");
    bytes[last_flags_at] |= ACCELERATOR_LAST;
    next();
    add(ResourceId{RT_ACCELERATOR, {}}, name, flags, std::move(bytes));
    return true;
}

bool Compiler::read_file_argument(std::vector<uint8_t>& bytes, std::string& path)
{
    namespace fs = std::filesystem;
    const Token& at = peek();
    // A bare name such as app.ico works because the tokenizer allows a dot inside an identifier.
    if (at.kind != TokenKind::String && at.kind != TokenKind::Identifier)
        return fail(at, "file name expected");
    std::string name = next().text;
    // The directory of the file that holds the statement, which may be an included one, goes
    // before the include directories. An absolute name replaces the directory it is joined to.
    std::vector<fs::path> candidates{fs::path(m_script.files[at.file]).parent_path() / name};
    for (const auto& dir : m_include_dirs)
        candidates.push_back(fs::path(dir) / name);
    std::error_code error;
    for (const auto& candidate : candidates) {
        if (!fs::is_regular_file(candidate, error))
            continue;
        std::ifstream in(candidate, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        path = candidate.string();
        m_dependencies.push_back(path);
        return true;
    }
    return fail(at, "cannot find " + name);
}

bool Compiler::file_resource(const ResourceId& type, const ResourceId& name, uint16_t flags)
{
    std::vector<uint8_t> bytes;
    std::string path;
    if (!read_file_argument(bytes, path))
        return false;
    add(type, name, flags, std::move(bytes));
    return true;
}

bool Compiler::user_data(const ResourceId& type, const ResourceId& name, uint16_t flags)
{
    if (!is_begin(peek()))
        return file_resource(type, name, flags);
    next();
    std::vector<uint8_t> bytes;
    while (!is_end(peek())) {
        const Token& at = peek();
        if (at.kind == TokenKind::String) {
            // No zero is added after a string; a script that needs one writes it, as in "text\0".
            std::string text = next().text;
            bytes.insert(bytes.end(), text.begin(), text.end());
        } else if (starts_value(at)) {
            // The first token settles the width: 1L takes four bytes and 1 takes two. A word keeps
            // the low 16 bits, so 70000 is stored as 4464.
            bool is_long = at.kind == TokenKind::Number && at.is_long;
            int64_t value = 0;
            if (!number(value))
                return false;
            if (is_long)
                put_dword(bytes, static_cast<uint32_t>(value));
            else
                put_word(bytes, static_cast<uint32_t>(value));
        } else {
            return fail(at, "number or string expected, found '" + at.text + "'");
        }
        skip_comma();
    }
    next();
    add(type, name, flags, std::move(bytes));
    return true;
}

} // namespace rc
