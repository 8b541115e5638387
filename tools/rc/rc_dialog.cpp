// DIALOG statements, compiled to Win16 dialog templates.
//
// Template: style (32 bits), item count (8 bits), x, y, cx, cy (16 bits),
// menu name, class name, caption (each a NUL-terminated string; a menu or
// class given by number is 0xFF and a 16-bit id), then with DS_SETFONT the
// point size (16 bits) and the face name. Each item: x, y, cx, cy, id (16
// bits), style (32 bits), class (one byte 0x80..0x85 for the predefined
// classes, else a string), text (a string, or 0xFF and a 16-bit id), and a
// byte counting extra data (always 0 here).
#include "rc/rc_compiler.h"

#include <cctype>
#include <string_view>

namespace rc {
namespace {

// Window and control styles the statements imply (their API values).
constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                   WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000,
                   WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, DS_SETFONT = 0x00000040;

// None of these is 0, which lets dialog_control() use 0 for a class that has to be written by
// name.
constexpr uint8_t CLASS_BUTTON = 0x80, CLASS_EDIT = 0x81, CLASS_STATIC = 0x82, CLASS_LISTBOX = 0x83,
                  CLASS_SCROLLBAR = 0x84, CLASS_COMBOBOX = 0x85;

// The predefined control classes by name.
constexpr std::pair<std::string_view, uint8_t> s_classes[] = {
    {"BUTTON", CLASS_BUTTON}, {"EDIT", CLASS_EDIT}, {"STATIC", CLASS_STATIC},
    {"LISTBOX", CLASS_LISTBOX}, {"SCROLLBAR", CLASS_SCROLLBAR}, {"COMBOBOX", CLASS_COMBOBOX},
};

// The control statements: class, the style they imply, whether they start
// with a text.
struct ControlStatement {
    const char* keyword;
    uint8_t class_byte;
    uint32_t style;
    bool has_text;
};
// Keywords are in upper case because dialog_control() compares them with the upper-cased token.
// CONTROL and ICON are not here: their operands differ, and dialog_control() handles them by name.
constexpr ControlStatement s_controls[] = {
    {"LTEXT", CLASS_STATIC, 0x0000 | WS_GROUP, true},       // SS_LEFT
    {"CTEXT", CLASS_STATIC, 0x0001 | WS_GROUP, true},       // SS_CENTER
    {"RTEXT", CLASS_STATIC, 0x0002 | WS_GROUP, true},       // SS_RIGHT
    {"PUSHBUTTON", CLASS_BUTTON, 0x0000 | WS_TABSTOP, true}, // BS_PUSHBUTTON
    {"DEFPUSHBUTTON", CLASS_BUTTON, 0x0001 | WS_TABSTOP, true},
    {"CHECKBOX", CLASS_BUTTON, 0x0002 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", CLASS_BUTTON, 0x0003 | WS_TABSTOP, true},
    {"RADIOBUTTON", CLASS_BUTTON, 0x0004, true},
    {"STATE3", CLASS_BUTTON, 0x0005 | WS_TABSTOP, true},
    {"AUTO3STATE", CLASS_BUTTON, 0x0006 | WS_TABSTOP, true},
    {"GROUPBOX", CLASS_BUTTON, 0x0007, true},
    {"AUTORADIOBUTTON", CLASS_BUTTON, 0x0009, true},
    {"EDITTEXT", CLASS_EDIT, 0x0000 | WS_BORDER | WS_TABSTOP, false}, // ES_LEFT
    {"LISTBOX", CLASS_LISTBOX, 0x0001 | WS_BORDER, false},             // LBS_NOTIFY
    {"COMBOBOX", CLASS_COMBOBOX, 0x0001 | WS_TABSTOP, false},          // CBS_SIMPLE
    {"SCROLLBAR", CLASS_SCROLLBAR, 0x0000, false},                     // SBS_HORZ
};
// Added to the child and visible bits for an ICON statement, which becomes a static control.
constexpr uint32_t SS_ICON = 0x0003;

// The cast to unsigned char matters for characters above 0x7F: toupper() is undefined for negative
// values other than EOF.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An empty name is what marks an id given by number. Number 300 becomes the byte 0xFF and the word
// 300; a name is written as a string.
void put_name_or_id(std::vector<uint8_t>& out, const ResourceId& id)
{
    if (id.name.empty()) {
        put_byte(out, 0xFF);
        put_word(out, id.number);
    } else {
        put_string(out, id.name);
    }
}

} // namespace

// Compiles one dialog, starting at its x position. The controls are gathered in a buffer of their
// own, because the template puts their count and the header fields, which depend on all the
// options, ahead of them. The resource is added only after END, so a failed statement adds none.
bool Compiler::dialog(const ResourceId& name, uint16_t flags)
{
    uint16_t box[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !expect_punctuation(","))
            return false;
        if (!word(box[i], "dialog position"))
            return false;
    }
    // The style of a dialog without STYLE, 0x80880000. A STYLE option starts from 0 and so
    // replaces it instead of adding to it.
    uint32_t dialog_style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool has_style = false, has_caption = false, has_font = false;
    std::string caption, face, class_name;
    ResourceId menu;
    bool has_menu = false;
    uint16_t point_size = 0;
    // Options may come in any order, and a repeated one overwrites the earlier value. Effects that
    // depend on several options therefore wait until the loop is done.
    while (!is_begin(peek())) {
        const Token& at = next();
        if (is_keyword(at, "STYLE")) {
            if (!style(0, dialog_style))
                return false;
            has_style = true;
        } else if (is_keyword(at, "CAPTION")) {
            if (!string(caption, "caption"))
                return false;
            has_caption = true;
        } else if (is_keyword(at, "FONT")) {
            if (!word(point_size, "point size") || !expect_punctuation(",") || !string(face, "face name"))
                return false;
            has_font = true;
        } else if (is_keyword(at, "MENU")) {
            if (!resource_id(menu))
                return false;
            has_menu = true;
        } else if (is_keyword(at, "CLASS")) {
            // Quoted or bare, the class is kept as text in the script's spelling; a number is
            // refused.
            if (peek().kind == TokenKind::String)
                class_name = next().text;
            else if (peek().kind == TokenKind::Identifier)
                class_name = next().text;
            else
                return fail(peek(), "class name expected");
        } else {
            return fail(at, "dialog option or BEGIN expected, found '" + at.text + "'");
        }
    }
    next();
    // CAPTION implies the title bar only when no STYLE was given, making the default 0x80C80000;
    // an explicit STYLE has to name WS_CAPTION itself.
    if (has_caption && !has_style)
        dialog_style |= WS_CAPTION;
    // The bit is added even to an explicit STYLE, since it tells the reader of the template that a
    // point size and face name follow the caption.
    if (has_font)
        dialog_style |= DS_SETFONT;

    std::vector<uint8_t> items;
    int count = 0;
    while (!is_end(peek())) {
        // Tested before the control is read, so that a script that stops early reports the absent
        // END and not a bad control.
        if (peek().kind == TokenKind::End)
            return fail(peek(), "END expected");
        const Token& at = peek();
        if (!dialog_control(items))
            return false;
        // The template keeps the count in one byte: control 255 is accepted and 256 fails. The
        // token saved before the call makes the error point at the start of that control.
        if (++count > 255)
            return fail(at, "a dialog holds at most 255 controls");
    }
    next();

    std::vector<uint8_t> bytes;
    put_dword(bytes, dialog_style);
    put_byte(bytes, static_cast<uint32_t>(count));
    for (uint16_t v : box)
        put_word(bytes, v);
    // Without a menu the field is a single 0 byte, the same as an empty string.
    if (has_menu)
        put_name_or_id(bytes, menu);
    else
        put_byte(bytes, 0);
    put_string(bytes, class_name);
    put_string(bytes, caption);
    if (has_font) {
        put_word(bytes, point_size);
        put_string(bytes, face);
    }
    // The items go last, after the optional font fields.
    bytes.insert(bytes.end(), items.begin(), items.end());
    add(ResourceId{RT_DIALOG, {}}, name, flags, std::move(bytes));
    return true;
}

// Reads one control and appends its template item. The script's order differs from the template's,
// so the values wait in locals, and a statement that fails to parse leaves items unchanged. For
// example, PUSHBUTTON "OK", 1, 10, 20, 40, 14 gives the words 10, 20, 40, 14 and 1, style
// 0x50010000, class 0x80, the text OK and a 0 byte.
bool Compiler::dialog_control(std::vector<uint8_t>& items)
{
    const Token& at = next();
    // A token that is no identifier gives an empty keyword, which matches nothing and so ends in
    // the error below.
    std::string keyword = at.kind == TokenKind::Identifier ? upper(at.text) : "";
    const ControlStatement* kind = nullptr;
    for (const auto& c : s_controls)
        if (keyword == c.keyword)
            kind = &c;
    bool is_control = keyword == "CONTROL", is_icon = keyword == "ICON";
    if (!kind && !is_control && !is_icon)
        return fail(at, "control statement expected, found '" + at.text + "'");

    ResourceId text;
    // kind is null exactly for CONTROL and ICON, so those two must be tested before it is
    // dereferenced. Statements without a text, such as EDITTEXT, go straight to the id.
    if (is_icon || is_control || kind->has_text) {
        if (peek().kind == TokenKind::String)
            text.name = next().text;
        else if (!resource_id(text))
            return false;
        if (!expect_punctuation(","))
            return false;
    }
    uint16_t id = 0;
    if (!word(id, "control id") || !expect_punctuation(","))
        return false;

    uint32_t control_style = WS_CHILD | WS_VISIBLE;
    uint8_t class_byte = 0;
    std::string class_name;
    if (is_control) {
        const Token& class_token = next();
        if (class_token.kind != TokenKind::String && class_token.kind != TokenKind::Identifier)
            return fail(class_token, "control class expected");
        // The match ignores case. An unknown class leaves class_byte at 0, and its name is then
        // written as spelled in the script.
        for (const auto& [known, byte] : s_classes)
            if (upper(class_token.text) == known)
                class_byte = byte;
        class_name = class_token.text;
        // CONTROL names its style before the position, and the result is added to the child and
        // visible bits.
        if (!expect_punctuation(",") || !style(control_style, control_style) || !expect_punctuation(","))
            return false;
    } else {
        class_byte = is_icon ? CLASS_STATIC : kind->class_byte;
        control_style |= is_icon ? SS_ICON : kind->style;
    }

    uint16_t box[4] = {0, 0, 0, 0};
    // ICON needs only x and y; its width and height stay 0 unless the script gives them.
    int box_words = is_icon ? 2 : 4;
    for (int i = 0; i < box_words; ++i) {
        if (i > 0 && !expect_punctuation(","))
            return false;
        if (!word(box[i], "control position"))
            return false;
    }
    // This must come before the style test below, since both begin with a comma. After an ICON's
    // position the next value is thus a width, and a height has to follow it.
    if (is_icon && is_punctuation(peek(), ",")) {
        next();
        if (!word(box[2], "control width") || !expect_punctuation(",") || !word(box[3], "control height"))
            return false;
    }
    // CONTROL is left out because its style has been read already. For the others the trailing
    // style adds to the implied one.
    if (!is_control && is_punctuation(peek(), ",")) {
        next();
        if (!style(control_style, control_style))
            return false;
    }

    for (uint16_t v : box)
        put_word(items, v);
    put_word(items, id);
    put_dword(items, control_style);
    if (class_byte)
        put_byte(items, class_byte);
    else
        put_string(items, class_name);
    // An empty name alone does not tell a number from an empty quoted text, so the number must
    // also be nonzero to be written as 0xFF and an id. Otherwise a string is written, which is
    // empty for EDITTEXT and its like.
    if (text.name.empty() && (is_icon || is_control || kind->has_text) && text.number != 0)
        put_name_or_id(items, text);
    else
        put_string(items, text.name);
    put_byte(items, 0);
    return true;
}

} // namespace rc
