// Links of form objects to the items of a DDE server: a one-shot request
// into an object or the whole form, a poke of its value, and hot links that
// keep it updated; the link texts that name the item, and the link that the
// clipboard's "Link" format holds.
//
// One link operation runs at a time: its waits dispatch the program's
// messages, and an action that a message runs meanwhile gets 0 at once
// rather than a second link in the middle of the first.
#include "script/dde_parts.h"
#include "script/script.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr char DDE_FAILURE_CAPTION[] = "DDE failure";
constexpr char CANNOT_OPEN_CLIPBOARD[] = "Cannot open clipboard";
constexpr char CANNOT_RENDER_LINK[] = "Cannot render clipboard in Link format";

// The longest names a link text may give; a longer one is refused rather
// than cut into the name of another application, topic or item.
constexpr size_t LINK_APPLICATION_MAX = 35;
constexpr size_t LINK_TOPIC_MAX = 41;
constexpr size_t LINK_ITEM_MAX = 63;

// The format selectors of a link text's object.
constexpr int SELECTOR_BITMAP = 1;
constexpr int SELECTOR_PICTURE = 2;
constexpr int SELECTOR_CSV = 3;

bool s_linking = false;

// A conversation that already holds the hot link of this owner, object,
// format and item on the application's topic; 0 when none does. Such a link
// whose server's window is gone can never be updated again: it is ended
// here, so that the link is made anew.
HWND find_hot_link(HWND form_window, int object_index, const char* application, const char* topic,
                   const char* item, UINT format)
{
    HWND found = 0;
    for_each_conversation([&](HWND window) {
        DdeConversation record{};
        if (found || !read_conversation(window, &record) || !record.advise_active || !record.partner)
            return;
        if (record.owner_form != form_window || record.object_index != object_index ||
            record.advised_format != format || lstrcmpi(record.application, application) != 0 ||
            lstrcmpi(record.topic, topic) != 0 || lstrcmpi(record.advised_item, item) != 0)
            return;
        if (IsWindow(record.partner))
            found = window;
        else
            dde_terminate_and_destroy(window);
    });
    return found;
}

// Asks the server for the item's current value; it arrives through the
// window procedure, which hands it to the hot link's owner.
void request_current_value(HWND conversation, const char* item, UINT format)
{
    ATOM atom = GlobalAddAtom(item);
    if (atom && !post_to_partner(conversation, WM_DDE_REQUEST, dde_lparam(static_cast<WORD>(format), atom)))
        GlobalDeleteAtom(atom);
}

// The text that a poke sends: the whole form's fields, or the object's
// value with its data separators made TAB.
HGLOBAL text_to_poke(HWND form_window, int object_index)
{
    HGLOBAL record = form_window_record(form_window);
    if (object_index == DDE_WHOLE_FORM)
        return get_form_fields_text(record);
    return get_object_value_text(record, object_index, '\t');
}

int request_into(HWND conversation, HWND form_window, int object_index, const char* item, UINT format)
{
    HGLOBAL data = dde_request_data(conversation, item, format);
    dde_terminate_and_destroy(conversation);
    if (!data)
        return 0;
    deliver_to_owner(form_window, object_index, data, format);
    return 1;
}

int poke_from(HWND conversation, HWND form_window, int object_index, const char* item)
{
    HGLOBAL text = text_to_poke(form_window, object_index);
    std::string value = text ? text_of_handle(text) : "";
    if (text)
        GlobalFree(text);
    int result = dde_poke_text(conversation, item, value.c_str());
    dde_terminate_and_destroy(conversation);
    return result;
}

int advise_into(HWND conversation, HWND form_window, int object_index, const char* item, UINT format)
{
    if (!dde_advise(conversation, item, format)) {
        dde_terminate_and_destroy(conversation);
        return 0;
    }
    set_hot_link_owner(conversation, form_window, object_index);
    request_current_value(conversation, item, format);
    return conversation;
}

int link_object(int mode, HWND form_window, int object_index, const char* application, const char* topic,
                const char* item, UINT format)
{
    if (mode == DDE_LINK_HOT) {
        if (HWND linked = find_hot_link(form_window, object_index, application, topic, item, format)) {
            request_current_value(linked, item, format);
            return linked;
        }
    }
    char topic_buffer[DDE_NAME_SIZE + 8] = "";
    std::strncpy(topic_buffer, topic, sizeof topic_buffer - 1);
    HWND conversation = dde_initiate(application, topic_buffer);
    if (!conversation)
        return 0;
    switch (mode) {
    case DDE_LINK_REQUEST: return request_into(conversation, form_window, object_index, item, format);
    case DDE_LINK_POKE: return poke_from(conversation, form_window, object_index, item);
    case DDE_LINK_HOT: return advise_into(conversation, form_window, object_index, item, format);
    }
    dde_terminate_and_destroy(conversation);
    return 0;
}

// Takes the text up to one of the delimiters (consumed) into *part; false
// when it is longer than `longest`.
bool take_link_part(std::string_view* text, const char* delimiters, size_t longest, std::string* part)
{
    size_t end = text->find_first_of(delimiters);
    *part = std::string(text->substr(0, end));
    text->remove_prefix(end == std::string_view::npos ? text->size() : end + 1);
    return part->size() <= longest;
}

UINT format_of_selector(WORD kind, int selector, bool is_whole_form)
{
    if (selector == SELECTOR_CSV)
        return dde_formats().csv;
    if (!is_whole_form && kind == static_cast<WORD>(ObjectKind::PictureTextBox)) {
        if (selector == SELECTOR_BITMAP)
            return CF_BITMAP;
        if (selector == SELECTOR_PICTURE)
            return CF_METAFILEPICT;
    }
    return CF_TEXT;
}

void tell_dde_failure(const char* text)
{
    MessageBeep(MB_ICONSTOP);
    MessageBox(0, text, DDE_FAILURE_CAPTION, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// Copies the clipboard's "Link" block: at most 127 bytes (one less than a
// smaller block), NUL-terminated. False when the clipboard holds none.
bool copy_link_block(char* buffer)
{
    HGLOBAL block = GetClipboardData(dde_formats().link);
    DWORD size = block ? GlobalSize(block) : 0;
    LockedBlock<const char> bytes(block);
    if (!bytes || size == 0)
        return false;
    DWORD copied = size < DDE_LINK_TEXT_SIZE ? size - 1 : DDE_LINK_TEXT_SIZE - 1;
    std::memcpy(buffer, bytes.get(), copied);
    buffer[copied] = '\0';
    // The NULs that separate application, topic and item become blanks.
    int separators = 0;
    for (DWORD i = 0; i < copied && separators < 2; ++i)
        if (buffer[i] == '\0') {
            buffer[i] = ' ';
            ++separators;
        }
    return true;
}

} // namespace

int dde_link_object(int mode, HWND form_window, int object_index, const char* application, const char* topic,
                    const char* item, UINT format)
{
    if (s_linking)
        return 0;
    s_linking = true;
    int result = link_object(mode, form_window, object_index, application, topic, item, format);
    s_linking = false;
    return result;
}

int dde_link_object_by_spec(int mode, HWND form_window, NameOrId name, const char* link, int selector)
{
    bool is_whole_form = name.is_empty_text();
    WORD kind = 0;
    int index = is_whole_form ? DDE_WHOLE_FORM : find_object_by_name(form_window, name, &kind, nullptr);
    if (index < 0 && !is_whole_form)
        return 0;
    std::string_view text(link ? link : "");
    std::string application, topic, item;
    if (!take_link_part(&text, "| ", LINK_APPLICATION_MAX, &application) ||
        !take_link_part(&text, "! ", LINK_TOPIC_MAX, &topic) || !take_link_part(&text, " ", LINK_ITEM_MAX, &item))
        return 0;
    if (application.empty() || topic.empty())
        return 0;
    return dde_link_object(mode, form_window, index, application.c_str(), topic.c_str(), item.c_str(),
                           format_of_selector(kind, selector, is_whole_form));
}

int dde_link_from_clipboard(char* buffer)
{
    buffer[0] = '\0';
    if (!OpenClipboard(GetFocus())) {
        tell_dde_failure(CANNOT_OPEN_CLIPBOARD);
        return 0;
    }
    bool is_copied = IsClipboardFormatAvailable(dde_formats().link) && copy_link_block(buffer);
    CloseClipboard();
    if (!is_copied) {
        buffer[0] = '\0';
        tell_dde_failure(CANNOT_RENDER_LINK);
        return 0;
    }
    return 1;
}
