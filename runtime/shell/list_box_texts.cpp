// Moving text between list or combo boxes and text blocks. A list's text is
// its items joined by CR-LF (no line end after the last); filling takes
// lines ended by CR (an LF right after the CR belongs to the line end, an LF
// elsewhere to the line), skips empty lines and cuts each to 255 characters.
#include "shell/object_values.h"

#include "forms/forms.h"

#include "win/controls.h"
#include "win/user.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t MAX_LIST_LINE = 255;

// The messages that differ between the two control classes.
struct ListMessages {
    UINT reset;
    UINT count;
    UINT text_length;
    UINT text;
    UINT add;
};
constexpr ListMessages list_box_messages{LB_RESETCONTENT, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_ADDSTRING};
constexpr ListMessages combo_box_messages{CB_RESETCONTENT, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                          CB_ADDSTRING};

// Grows the block, when it holds less than `needed` bytes, to that size.
// FALSE when memory is short (the block is left as it was).
bool reserve_text(HGLOBAL* text, DWORD needed)
{
    if (GlobalSize(*text) >= needed)
        return true;
    HGLOBAL grown = GlobalReAlloc(*text, needed, GMEM_MOVEABLE);
    if (!grown)
        return false;
    *text = grown;
    return true;
}

// The items of a list read one after another through one buffer, which is
// handed to the control by a single far pointer while it is large enough:
// a list read back after every item a script adds would otherwise pay the
// conversion of a new pointer for each of its items.
class ItemReader {
public:
    ItemReader(HWND control, const ListMessages& messages) : m_control(control), m_messages(messages) {}

    // Appends item `item` to `out`: what the control wrote, up to its NUL,
    // into a buffer of the length it announces.
    void append(int item, std::string* out)
    {
        LRESULT length = SendMessage(m_control, m_messages.text_length, static_cast<WPARAM>(item), 0);
        if (length <= 0)
            return;
        if (static_cast<size_t>(length) + 1 > m_buffer.size()) {
            m_buffer.assign(static_cast<size_t>(length) + 1, '\0');
            m_pointer = pointer_to_lparam(m_buffer.data());
        }
        m_buffer[0] = '\0';
        SendMessage(m_control, m_messages.text, static_cast<WPARAM>(item), m_pointer);
        out->append(m_buffer.data(), strnlen(m_buffer.data(), static_cast<size_t>(length) + 1));
    }

private:
    HWND m_control;
    const ListMessages& m_messages;
    std::string m_buffer;
    LPARAM m_pointer = 0;
};

// The block ends up as it would grow item by item: at least the text, its
// NUL and two bytes more.
BOOL items_to_text(HGLOBAL* text, HWND control, const ListMessages& messages)
{
    if (!*text) {
        *text = GlobalAlloc(GMEM_MOVEABLE, 1);
        if (!*text)
            return FALSE;
    }
    std::string items;
    LRESULT count = IsWindow(control) ? SendMessage(control, messages.count, 0, 0) : 0;
    ItemReader reader(control, messages);
    for (int item = 0; item < count; ++item) {
        reader.append(item, &items);
        if (item + 1 < count)
            items += "\r\n";
    }
    DWORD needed = items.empty() ? 1 : static_cast<DWORD>(items.size()) + 3;
    if (!reserve_text(text, needed))
        return FALSE;
    LockedBlock<char> block(*text);
    if (!block)
        return FALSE;
    std::memcpy(block.get(), items.c_str(), items.size() + 1);
    return TRUE;
}

LRESULT text_to_items(HWND control, HGLOBAL text, const ListMessages& messages, bool is_list_box)
{
    if (!IsWindow(control))
        return 0;
    LRESULT emptied = SendMessage(control, messages.reset, 0, 0);
    if (!text)
        return emptied;
    std::string lines = text_of_handle(text);
    if (is_list_box)
        SendMessage(control, WM_SETREDRAW, FALSE, 0);
    std::string_view remaining(lines);
    while (!remaining.empty()) {
        size_t end = remaining.find('\r');
        std::string_view line = remaining.substr(0, end);
        if (end == std::string_view::npos) {
            remaining = {};
        } else {
            remaining.remove_prefix(end + 1);
            if (!remaining.empty() && remaining.front() == '\n')
                remaining.remove_prefix(1);
        }
        if (line.empty())
            continue;
        std::string item(line.substr(0, MAX_LIST_LINE));
        SendMessage(control, messages.add, 0, pointer_to_lparam(item.c_str()));
    }
    if (is_list_box) {
        SendMessage(control, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(control, nullptr, TRUE);
    }
    return emptied;
}

} // namespace

BOOL list_box_to_text(HGLOBAL* text, HWND list_box) { return items_to_text(text, list_box, list_box_messages); }

namespace {

// Scanning is done a block of 64 bytes at a time, which the compiler turns
// into vector instructions: a list's text is scanned at every item a script
// adds to it.
constexpr size_t scan_block = 64;

size_t count_in_block(const char* bytes, char c)
{
    unsigned char count = 0;
    for (size_t i = 0; i < scan_block; ++i)
        count = static_cast<unsigned char>(count + (bytes[i] == c));
    return count;
}

size_t count_bytes(const char* text, size_t length, char c)
{
    size_t count = 0;
    size_t at = 0;
    for (; at + scan_block <= length; at += scan_block)
        count += count_in_block(text + at, c);
    for (; at < length; ++at)
        count += text[at] == c;
    return count;
}

// The offset just after the n-th LF (n from 1); one line end past the
// text's end when it has fewer.
size_t after_line_feed(const char* text, size_t length, size_t n)
{
    size_t seen = 0;
    size_t at = 0;
    for (; at + scan_block <= length; at += scan_block) {
        size_t in_block = count_in_block(text + at, '\n');
        if (seen + in_block >= n)
            break;
        seen += in_block;
    }
    for (; at < length; ++at)
        if (text[at] == '\n' && ++seen == n)
            return at + 1;
    return length + 2;
}

// Where lines `line` and `line + 1` of a text start, when it holds exactly
// `lines` lines joined by CR-LF and no other CR or LF; false otherwise (an
// item holds one). The start after the last line lies one line end past the
// text's end.
bool find_line(const char* text, size_t length, int lines, int line, size_t* start, size_t* next)
{
    auto ends = static_cast<size_t>(lines - 1);
    if (count_bytes(text, length, '\n') != ends || count_bytes(text, length, '\r') != ends)
        return false;
    *start = line == 0 ? 0 : after_line_feed(text, length, static_cast<size_t>(line));
    *next = after_line_feed(text, length, static_cast<size_t>(line) + 1);
    return true;
}

} // namespace

BOOL follow_item_change(HGLOBAL* text, int items_before, int index, const char* item)
{
    if (!*text || items_before < 0 || index < 0 || (!item && index >= items_before))
        return FALSE;
    // The text must hold one line an item: one that holds a line the list
    // skipped when it was filled (an empty one), or an item with a line end,
    // is read back whole.
    bool appends = item && items_before > 0 && index >= items_before;
    size_t length = 0, start = 0, next = 0;
    {
        LockedBlock<const char> block(*text);
        if (!block)
            return FALSE;
        length = strnlen(block.get(), block.size());
        int line = index < items_before ? index : items_before - 1;
        if (items_before == 0 ? length != 0 : !find_line(block.get(), length, items_before, line, &start, &next))
            return FALSE;
    }
    size_t added = item ? std::strlen(item) : 0;
    size_t new_length;
    if (!item)
        new_length = items_before == 1 ? 0 : index == items_before - 1 ? start - 2 : length - (next - start);
    else
        new_length = items_before == 0 ? added : length + 2 + added;
    // Grown by half again, so that a list filled item by item is not copied
    // whole at every item.
    DWORD needed = new_length == 0 ? 1 : static_cast<DWORD>(new_length) + 3;
    if (GlobalSize(*text) < needed && !reserve_text(text, needed + needed / 2) && !reserve_text(text, needed))
        return FALSE;
    LockedBlock<char> block(*text);
    if (!block)
        return FALSE;
    char* chars = block.get();
    if (item && items_before == 0) {
        std::memcpy(chars, item, added);
    } else if (appends) {
        std::memcpy(chars + length, "\r\n", 2);
        std::memcpy(chars + length + 2, item, added);
    } else if (item) {
        std::memmove(chars + start + added + 2, chars + start, length - start);
        std::memcpy(chars + start, item, added);
        std::memcpy(chars + start + added, "\r\n", 2);
    } else if (new_length > 0 && index < items_before - 1) {
        std::memmove(chars + start, chars + next, length - next);
    }
    chars[new_length] = '\0';
    return TRUE;
}

BOOL combo_box_to_text(HGLOBAL* text, HWND combo_box) { return items_to_text(text, combo_box, combo_box_messages); }

LRESULT fill_list_box_from_text(HWND list_box, HGLOBAL text)
{
    return text_to_items(list_box, text, list_box_messages, true);
}

LRESULT fill_combo_box_from_text(HWND combo_box, HGLOBAL text)
{
    return text_to_items(combo_box, text, combo_box_messages, false);
}
