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

BOOL combo_box_to_text(HGLOBAL* text, HWND combo_box) { return items_to_text(text, combo_box, combo_box_messages); }

LRESULT fill_list_box_from_text(HWND list_box, HGLOBAL text)
{
    return text_to_items(list_box, text, list_box_messages, true);
}

LRESULT fill_combo_box_from_text(HWND combo_box, HGLOBAL text)
{
    return text_to_items(combo_box, text, combo_box_messages, false);
}
