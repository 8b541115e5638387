// The statements of a resource script, compiled into Win16 resource images.
//
// Statements: STRINGTABLE; name MENU; name DIALOG; name ACCELERATORS; name
// ICON / CURSOR / BITMAP file; name RCDATA or name <type> with a file or a
// BEGIN ... END block of numbers (16-bit, 32-bit with L) and strings (bytes,
// no NUL added). Keywords match without regard to case; BEGIN/END and { }
// are the same. A name or id that is a macro counts as its number; another
// name is upper-cased, as resource names are.
#pragma once

#include "rc/rc_resource.h"
#include "rc/rc_tokens.h"

#include <map>
#include <string>
#include <vector>

namespace rc {

class Compiler {
public:
    Compiler(Script& script, const std::vector<std::string>& include_dirs, Failure& failure)
        : m_script(script), m_include_dirs(include_dirs), m_failure(failure)
    {
    }

    // Compiles every statement; false with the failure set.
    bool compile();

    const std::vector<Resource>& resources() const { return m_resources; }
    // The files read besides the script itself (headers, images).
    std::vector<std::string> dependencies() const;

private:
    // Tokens.
    const Token& peek(size_t ahead = 0) const;
    const Token& next();
    bool is_keyword(const Token& token, const char* keyword) const;
    bool is_punctuation(const Token& token, const char* text) const;
    bool is_begin(const Token& token) const;
    bool is_end(const Token& token) const;
    bool fail(const Token& at, const std::string& message);
    bool expect_punctuation(const char* text);
    bool expect_begin();
    void skip_comma();

    // Values.
    bool number(int64_t& value);
    bool word(uint16_t& value, const char* what);
    bool string(std::string& text, const char* what);
    // A style: terms joined by '|', "NOT term" clearing bits, added to base.
    bool style(uint32_t base, uint32_t& value);
    bool resource_id(ResourceId& id);
    void memory_flags(uint16_t& flags);
    bool starts_value(const Token& token) const;

    // Statements.
    bool statement();
    bool string_table();
    bool menu(const ResourceId& name, uint16_t flags);
    bool menu_items(std::vector<uint8_t>& out);
    bool accelerators(const ResourceId& name, uint16_t flags);
    bool dialog(const ResourceId& name, uint16_t flags);
    bool dialog_control(std::vector<uint8_t>& items);
    bool file_resource(const ResourceId& type, const ResourceId& name, uint16_t flags);
    bool icon_or_cursor(const ResourceId& name, uint16_t flags, bool is_cursor);
    bool bitmap(const ResourceId& name, uint16_t flags);
    bool user_data(const ResourceId& type, const ResourceId& name, uint16_t flags);
    bool read_file_argument(std::vector<uint8_t>& bytes, std::string& path);
    void add(const ResourceId& type, const ResourceId& name, uint16_t flags, std::vector<uint8_t> bytes);
    void finish_string_tables();

    Script& m_script;
    const std::vector<std::string>& m_include_dirs;
    Failure& m_failure;
    size_t m_pos = 0;
    std::vector<Resource> m_resources;
    std::map<uint16_t, std::map<uint16_t, std::string>> m_strings; // block, index in block, text
    std::map<uint16_t, uint16_t> m_string_flags;
    uint16_t m_next_image_id = 1;
    std::vector<std::string> m_dependencies;
};

} // namespace rc
