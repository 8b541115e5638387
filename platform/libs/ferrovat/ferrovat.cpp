// Ferrovat.dll. Every answer is read from the table of built-ins; the
// syntax texts were written from it at build time.
#include "ferrovat/ferrovat.h"

#include "ferrovat/builtin_table.h"
#include "ferrovat/syntax_text.h"
#include "windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

HINSTANCE s_instance = 0;

// The string table: the name of every built-in function and command at the
// string id of its code, in RT_STRING blocks of 16 strings (block n + 1
// holds ids 16n to 16n + 15, each a length byte and its characters). It is
// made when the library is built, so loading the library makes nothing.
// (The codes are compared, not the found pointers with null: GCC's
// sanitized build does not take that comparison as a constant.)
constexpr std::string_view string_of_id(int id)
{
    if (id >= first_builtin_function && id <= last_builtin_function)
        return find_builtin_function(id)->name;
    if (id >= first_system_command && id <= last_system_command)
        return find_system_command(id)->keyword;
    return {};
}

// The blocks holding the functions' ids, then those holding the commands'.
constexpr int first_function_block = first_builtin_function / 16;
constexpr int function_block_count = last_builtin_function / 16 - first_function_block + 1;
constexpr int first_command_block = first_system_command / 16;
constexpr int string_block_count = function_block_count + last_system_command / 16 - first_command_block + 1;

constexpr int string_block_number(int index)
{
    return index < function_block_count ? first_function_block + index
                                        : first_command_block + index - function_block_count;
}

constexpr size_t string_block_size(int block)
{
    size_t size = 0;
    for (int id = block * 16; id < block * 16 + 16; ++id)
        size += 1 + string_of_id(id).size();
    return size;
}

constexpr size_t string_table_size = [] {
    size_t size = 0;
    for (int i = 0; i < string_block_count; ++i)
        size += string_block_size(string_block_number(i));
    return size;
}();

constexpr std::array<BYTE, string_table_size> s_string_bytes = [] {
    std::array<BYTE, string_table_size> bytes{};
    size_t at = 0;
    for (int i = 0; i < string_block_count; ++i)
        for (int id = string_block_number(i) * 16; id < string_block_number(i) * 16 + 16; ++id) {
            std::string_view name = string_of_id(id);
            bytes[at++] = static_cast<BYTE>(name.size());
            for (char c : name)
                bytes[at++] = static_cast<BYTE>(c);
        }
    return bytes;
}();

constexpr std::array<ResourceEntry, string_block_count> s_string_entries = [] {
    std::array<ResourceEntry, string_block_count> entries{};
    size_t at = 0;
    for (int i = 0; i < string_block_count; ++i) {
        int block = string_block_number(i);
        auto size = static_cast<DWORD>(string_block_size(block));
        entries[i] = {6, nullptr, static_cast<WORD>(block + 1), nullptr, RES_MOVEABLE | RES_PURE,
                      s_string_bytes.data() + at, size};
        at += size;
    }
    return entries;
}();

const ResourceTable s_resources{s_string_entries.data(), s_string_entries.size()};
[[maybe_unused]] const bool s_resources_registered = zendrel_register_resources(&s_resources);

// What the compiler asks of each built-in, made from the table of built-ins
// when the library is built and held without pointers: the shared table's
// names and argument letters are views, each a pointer that the dynamic
// linker would relocate (and a page of the library it would copy) every
// time a program loads the library.
constexpr size_t max_argument_count = [] {
    size_t most = 0;
    for (const auto& f : builtin_functions)
        most = std::max(most, f.arguments.size());
    for (const auto& c : system_commands)
        most = std::max(most, c.arguments.size());
    return most;
}();

struct CallShape {
    uint8_t count;    // arguments a call may give
    uint8_t minimum;  // fewest it must give
    char letters[max_argument_count];
};

constexpr CallShape shape_of(uint8_t kind, uint16_t code, std::string_view arguments)
{
    CallShape shape{};
    shape.count = static_cast<uint8_t>(arguments.size());
    shape.minimum = static_cast<uint8_t>(minimum_argument_count(kind, code, static_cast<int>(arguments.size())));
    for (size_t i = 0; i < arguments.size(); ++i)
        shape.letters[i] = arguments[i];
    return shape;
}

constexpr auto s_function_shapes = [] {
    std::array<CallShape, std::size(builtin_functions)> shapes{};
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i] = shape_of(function_symbol_kind, builtin_functions[i].code, builtin_functions[i].arguments);
    return shapes;
}();

constexpr auto s_command_shapes = [] {
    std::array<CallShape, std::size(system_commands)> shapes{};
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i] = shape_of(command_symbol_kind, system_commands[i].code, system_commands[i].arguments);
    return shapes;
}();

// The defaults of omitted arguments, their texts held in place.
constexpr size_t max_default_text = [] {
    size_t most = 0;
    for (const auto& o : omitted_arguments)
        most = std::max(most, o.text.size());
    return most;
}();

struct Default {
    uint8_t kind;
    uint16_t code;
    uint8_t argument;
    bool is_text;
    int32_t value;
    uint16_t text_size;
    char text[max_default_text + 1];
};

constexpr auto s_defaults = [] {
    std::array<Default, std::size(omitted_arguments)> defaults{};
    for (size_t i = 0; i < defaults.size(); ++i) {
        const OmittedArgument& o = omitted_arguments[i];
        defaults[i] = {o.kind, o.code, o.argument, o.is_text, o.value, static_cast<uint16_t>(o.text.size()), {}};
        for (size_t c = 0; c < o.text.size(); ++c)
            defaults[i].text[c] = o.text[c];
    }
    return defaults;
}();

const Default* find_default(int kind, int code, int argument)
{
    for (const Default& d : s_defaults)
        if (d.kind == kind && d.code == code && d.argument == argument)
            return &d;
    return nullptr;
}

BOOL init_ferrovat(HINSTANCE instance) noexcept
{
    s_instance = instance;
    return TRUE;
}

// The shape of function `index` (0 the first), nullptr outside the table.
const CallShape* function_at(int index)
{
    return index >= 0 && static_cast<size_t>(index) < s_function_shapes.size() ? &s_function_shapes[index] : nullptr;
}

const CallShape* command_at(int index)
{
    return index >= 0 && static_cast<size_t>(index) < s_command_shapes.size() ? &s_command_shapes[index] : nullptr;
}

// The loaded resource of syntax text `index`, 0 when it is missing.
HGLOBAL load_syntax_text(int index)
{
    HRSRC resource = FindResource(s_instance, syntax_resource_names[index], syntax_resource_type);
    return resource ? LoadResource(s_instance, resource) : 0;
}

int argument_type(const CallShape& shape, int argument)
{
    if (argument < 0 || argument >= shape.count)
        return 0;
    return argument_type_code(shape.letters[argument]);
}

}  // namespace

extern "C" {

HINSTANCE SysDll_Inst() { return s_instance; }

// The syntax texts are the library's resources (see ferrovat/syntax_text.h):
// each call loads one; the caller frees it with FreeResource.
HGLOBAL SysDll_LoadSyntax1() { return load_syntax_text(0); }
HGLOBAL SysDll_LoadSyntax2() { return load_syntax_text(1); }
HGLOBAL SysDll_LoadSyntax3() { return load_syntax_text(2); }
HGLOBAL SysDll_LoadSyntax4() { return load_syntax_text(3); }

void SysDll_Func(WORD* first, WORD* last)
{
    *first = first_builtin_function - 1;
    *last = last_builtin_function + 1;
}

void SysDll_Com(WORD* first, WORD* last)
{
    *first = first_system_command - 1;
    *last = last_system_command + 1;
}

int SysDll_FuncMax(int index)
{
    const auto* f = function_at(index);
    return f ? f->count : 0;
}

int SysDll_FuncMin(int index)
{
    const auto* f = function_at(index);
    return f ? f->minimum : 0;
}

int SysDll_FuncType(int index, int argument)
{
    const auto* f = function_at(index);
    return f ? argument_type(*f, argument) : 0;
}

int SysDll_ComMax(int index)
{
    const auto* c = command_at(index);
    return c ? c->count : 0;
}

int SysDll_ComMin(int index)
{
    const auto* c = command_at(index);
    return c ? c->minimum : 0;
}

int SysDll_ComType(int index, int argument)
{
    const auto* c = command_at(index);
    return c ? argument_type(*c, argument) : 0;
}

int SysDll_OptParam(int kind, int code, int argument, LONG* value, LPSTR text)
{
    const Default* omitted = find_default(kind, code, argument);
    if (!omitted)
        return 0;
    if (omitted->is_text) {
        size_t n = omitted->text_size < 257 ? omitted->text_size : 257;
        std::memcpy(text, omitted->text, n);
        text[n] = 0;
        return 2;
    }
    *value = omitted->value;
    return 1;
}

}  // extern "C"

namespace {
const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, SysDll_Inst),        ZENDREL_EXPORT(2, SysDll_LoadSyntax1), ZENDREL_EXPORT(3, SysDll_LoadSyntax2),
    ZENDREL_EXPORT(4, SysDll_LoadSyntax3), ZENDREL_EXPORT(5, SysDll_LoadSyntax4), ZENDREL_EXPORT(6, SysDll_Func),
    ZENDREL_EXPORT(7, SysDll_Com),         ZENDREL_EXPORT(8, SysDll_FuncMin),     ZENDREL_EXPORT(9, SysDll_FuncMax),
    ZENDREL_EXPORT(10, SysDll_FuncType),   ZENDREL_EXPORT(11, SysDll_ComMin),     ZENDREL_EXPORT(12, SysDll_ComMax),
    ZENDREL_EXPORT(13, SysDll_ComType),    ZENDREL_EXPORT(14, SysDll_OptParam),
};
}  // namespace

ZENDREL_MODULE("FERROVAT", s_exports, init_ferrovat, nullptr);
