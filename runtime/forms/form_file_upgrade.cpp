// Upgrades of form-file records from versions 0 to 6.
#include "forms/form_file_upgrade.h"

#include "object_styles.h"
#include "forms/screen_resolution.h"

#include <cstring>

namespace {

// Old window option bits and the window styles they stand for.
constexpr WORD OLD_CAPTION_ONLY = 0x01;
constexpr WORD OLD_DIALOG_FRAME = 0x02;
constexpr WORD OLD_NO_CLIP_CHILDREN = 0x04;
constexpr WORD OLD_HSCROLL = 0x08;
constexpr WORD OLD_VSCROLL = 0x10;

constexpr DWORD WINDOW_POPUP = 0x80000000;
constexpr DWORD WINDOW_DIALOG_FRAME = 0x00400000;
constexpr DWORD WINDOW_CAPTION_SYSMENU = 0x00C80000;
// Equals the value above plus 0x00040000, the Windows sizing-border bit, so only this style lets
// the user resize the form.
constexpr DWORD WINDOW_CAPTION_SYSMENU_FRAME = 0x00CC0000;
constexpr DWORD WINDOW_CLIP_CHILDREN = 0x02000000;
constexpr DWORD WINDOW_HSCROLL = 0x00100000;
constexpr DWORD WINDOW_VSCROLL = 0x00200000;

constexpr COLORREF WHITE = 0x00FFFFFF;

// Every result is a popup with one of three frames, plus independent bits. Options 0 give
// 0x82CC0000: popup, sizable caption frame and clipped children. Options 0x12 give 0x82600000:
// popup, dialog frame, clipped children and a vertical scroll bar.
DWORD window_style_of_old_options(WORD options)
{
    DWORD style = WINDOW_POPUP;
    // The frames exclude each other and the dialog bit wins: options 0x03 get the dialog frame
    // without a caption.
    if (options & OLD_DIALOG_FRAME)
        style |= WINDOW_DIALOG_FRAME;
    else if (options & OLD_CAPTION_ONLY)
        style |= WINDOW_CAPTION_SYSMENU;
    else
        style |= WINDOW_CAPTION_SYSMENU_FRAME;
    // This bit has the opposite sense to the others: clipping is on unless it is set.
    if (!(options & OLD_NO_CLIP_CHILDREN))
        style |= WINDOW_CLIP_CHILDREN;
    if (options & OLD_HSCROLL)
        style |= WINDOW_HSCROLL;
    if (options & OLD_VSCROLL)
        style |= WINDOW_VSCROLL;
    return style;
}

// The value goes in byte by byte, so the offset need not be aligned. The record must already reach
// offset + sizeof(T). Callers name T because it sets the width written: a bare 255 would be an int
// and overwrite the two bytes after a WORD field.
template <typename T>
void put(std::vector<BYTE>& record, size_t offset, T value)
{
    std::memcpy(record.data() + offset, &value, sizeof value);
}

template <typename T>
T get(const std::vector<BYTE>& record, size_t offset)
{
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// A longer record keeps its length and its tail. Growing may move the bytes, so take pointers into
// the record only afterwards.
void grow_to(std::vector<BYTE>& record, size_t size)
{
    if (record.size() < size)
        record.resize(size, 0);
}

// The system font, height in twips and width 0, into the LOGFONT at offset.
void put_system_font(std::vector<BYTE>& record, size_t offset)
{
    LOGFONT font = system_font_in_twips();
    std::memcpy(record.data() + offset, &font, sizeof font);
}

void upgrade_input_box(WORD version, std::vector<BYTE>& style)
{
    // Must come first, since the fields written below can lie beyond the end of an old record.
    grow_to(style, sizeof(InputBoxStyle));
    if (version == 0) {
        put<COLORREF>(style, offsetof(ObjectStyle, fill_color), WHITE);
        put<COLORREF>(style, offsetof(ObjectStyle, text_color), 0);
        put_system_font(style, offsetof(ObjectStyle, font));
        put<DWORD>(style, offsetof(ControlStyle, window_style), 0);
        // Only a zero is replaced: a stored 40 stays 40 and becomes the maximum length below,
        // while 0 becomes 255.
        if (get<WORD>(style, offsetof(ControlStyle, option_99)) == 0)
            put<WORD>(style, offsetof(ControlStyle, option_99), 255);
        put<WORD>(style, offsetof(ControlStyle, reserved_97), 0);
    }
    // These three copies run for versions 0 and 1 alike. They come after the version 0 defaults so
    // that they pick those up; a version 1 record passes on the values it was stored with.
    put<DWORD>(style, offsetof(InputBoxStyle, input_type), get<DWORD>(style, offsetof(ControlStyle, window_style)));
    put<WORD>(style, offsetof(InputBoxStyle, max_length), get<WORD>(style, offsetof(ControlStyle, option_99)));
    put<WORD>(style, offsetof(InputBoxStyle, decimals), get<WORD>(style, offsetof(ControlStyle, reserved_97)));
}

// Colors and font are overwritten whatever the record held. All three lie in the common head, so
// the record is not grown.
void upgrade_standard_control(std::vector<BYTE>& style)
{
    put<COLORREF>(style, offsetof(ObjectStyle, fill_color), WHITE);
    put<COLORREF>(style, offsetof(ObjectStyle, text_color), 0);
    put_system_font(style, offsetof(ObjectStyle, font));
}

// A Data Field record before version 7 was the head alone: the value gets a
// copy of it, and the value fields their defaults. The text pointers of an
// old record mean nothing here and are cleared.
void upgrade_data_field(std::vector<BYTE>& style)
{
    grow_to(style, sizeof(FieldValue));
    std::memcpy(style.data() + offsetof(FieldValue, value_style), style.data(), sizeof(ObjectStyle));
    // Must follow the copy, which would otherwise overwrite it. Only the value's font changes; the
    // head keeps the one it was stored with.
    put_system_font(style, offsetof(FieldValue, value_style) + offsetof(ObjectStyle, font));
    put<WORD>(style, offsetof(FieldValue, layout), 16);
    put<WORD>(style, offsetof(FieldValue, value_type), 0);
    put<WORD>(style, offsetof(FieldValue, carried_180), 128);
    put<WORD>(style, offsetof(FieldValue, carried_182), 0);
    put<WORD>(style, offsetof(FieldValue, max_length), 255);
    put<WORD>(style, offsetof(FieldValue, procedure_word), 0);
    std::memset(style.data() + offsetof(FieldValue, value), 0, sizeof(FieldValue::value));
    for (size_t pointer : {offsetof(FieldValue, raw_text), offsetof(FieldValue, cleared_214),
                           offsetof(FieldValue, procedure_text), offsetof(FieldValue, further_text),
                           offsetof(FieldValue, help_text)})
        put<FarPtr>(style, pointer, 0);
}

} // namespace

// The tests are cumulative: version 0 passes through all three, version 1 through the last two,
// versions 2 to 5 through the last alone. The version field is left as it was, so a second call
// would repeat the work and rebuild the window style from an option word already cleared, losing
// the scroll bars. Call it once per header.
void upgrade_form_header(FormRecord& header)
{
    if (header.version == 0) {
        header.form_color = SYSTEM_COLOR;
        header.template_block = FileBlock{};
        header.template_handle = 0;
        header.check_word = FORM_CHECK_WORD;
    }
    if (header.version < 2) {
        header.procedures_block = FileBlock{};
        header.procedures_handle = 0;
    }
    if (header.version < 6) {
        // The option word must be translated before the next line clears it.
        header.window_style = window_style_of_old_options(header.option_word);
        header.option_word = 0;
        header.reserved_146 = 0;
        header.reserved_150 = 0;
        header.icon_block = FileBlock{};
        header.icon = 0;
        header.name_block = FileBlock{};
        std::memset(header.reserved_176, 0, sizeof header.reserved_176);
    }
}

FormObject upgrade_old_object(const OldFormObject& old, std::string* name)
{
    // The length is bounded by the field because a 16-character name has no NUL.
    name->assign(old.name, strnlen(old.name, sizeof old.name));
    // Zeroing leaves the handles and the name pointer empty; the caller gets the name only through
    // the string.
    FormObject object{};
    object.id = old.id;
    object.kind = old.kind;
    object.sub_kind = old.sub_kind;
    object.event_mask = old.event_mask;
    object.flags = old.flags;
    object.rect = old.rect;
    // Old entries have no companion. Deletion takes a negative value as none, whereas 0 would be
    // looked up as an object id.
    object.companion = -1;
    if (old.accel_letter) {
        BYTE letter = old.accel_letter;
        // Lower-case letters are stored as capitals, 'a' (0x61) as 'A' (0x41); a digit or other
        // character passes unchanged. Without a letter, key and flags both stay 0.
        object.accel_key = letter >= 'a' && letter <= 'z' ? static_cast<WORD>(letter - 'a' + 'A') : letter;
        object.accel_flags = ACCEL_ALT_KEY;
    }
    // Only the positions and lengths are carried over; the style record they point to is upgraded
    // separately.
    object.style_block = old.style_block;
    object.data_block = old.data_block;
    object.action_block = old.action_block;
    return object;
}

// Each kind has its own limit, the first version whose layout needs no change. A version 4 file
// thus has its buttons and Data Fields upgraded but not its tables or input boxes.
void upgrade_style_record(WORD kind, WORD version, std::vector<BYTE>& style)
{
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::InputBox:
        if (version < 2)
            upgrade_input_box(version, style);
        return;
    case ObjectKind::Table:
        if (version < 3)
            put<COLORREF>(style, offsetof(ObjectStyle, fill_color), WHITE);
        return;
    case ObjectKind::EditBox:
    case ObjectKind::Button:
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
        if (version < 5)
            upgrade_standard_control(style);
        return;
    case ObjectKind::DataField:
        // The latest limit of all: Data Fields of a version 6 file still need this, though its
        // header needs nothing.
        if (version < 7)
            upgrade_data_field(style);
        return;
    // These kinds are used as stored in every version. A kind value outside the enumeration
    // matches no case and also leaves the record untouched.
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ScrollBar:
    case ObjectKind::Panel:
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList:
    case ObjectKind::LockedGroup:
    case ObjectKind::CustomControl:
        return;
    }
}
