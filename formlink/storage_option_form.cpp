// The storage-option form "foption": where designs are kept (files, the
// data dictionary or both) and the logons of the data server and of the
// dictionary. Each logon group is enabled, with black labels, or disabled
// with grey ones, as the chosen mode needs it.
#include "designer_parts.h"

namespace {

enum StorageOptionObject : int16_t {
    CONFIRM = 1,
    CANCEL = 2,
    FILES_ONLY = 3,
    DICTIONARY_ONLY = 4,
    FILES_AND_DICTIONARY = 5,
    STORAGE_OPTION_MAIN = 16,
};
constexpr WORD STORAGE_OPTION_OPENED = 1;
constexpr int32_t BLACK = 0x000000;
constexpr int32_t GREY = 0x808080;

constexpr const char* MODE_BUTTONS[] = {"ID_FOPTION_FILE", "ID_FOPTION_DATA", "ID_FOPTION_BOTH"};

struct LogonGroup {
    const char* labels[5];
    const char* fields[4];
};
constexpr LogonGroup DATA_SERVER_GROUP = {
    {"TEXT_LOGON_SERVER", "TEXT_S_SERVER", "TEXT_S_USER", "TEXT_S_PASSWORD", "TEXT_S_DATABASE"},
    {"ID_FOPTION_S_SERVERNAME", "ID_FOPTION_S_USERNAME", "ID_FOPTION_S_PASSWORD", "ID_FOPTION_S_DATABASE"},
};
constexpr LogonGroup DICTIONARY_GROUP = {
    {"TEXT_LOGON_DD", "TEXT_DD_SERVER", "TEXT_DD_USER", "TEXT_DD_PASSWORD", "TEXT_DD_DATABASE"},
    {"ID_FOPTION_DD_SERVERNAME", "ID_FOPTION_DD_USERNAME", "ID_FOPTION_DD_PASSWORD", "ID_FOPTION_DD_DATABASE"},
};

void enable_group(HWND form, const LogonGroup& group, bool is_enabled)
{
    for (const char* label : group.labels)
        api_set_text_color(form, label, is_enabled ? BLACK : GREY);
    for (const char* field : group.fields) {
        if (is_enabled)
            api_enable_object(form, field);
        else
            api_disable_object(form, field);
    }
}

void show_groups(HWND form, bool data_server, bool dictionary)
{
    enable_group(form, DATA_SERVER_GROUP, data_server);
    enable_group(form, DICTIONARY_GROUP, dictionary);
}

void open_storage_options(HWND form)
{
    DesignerState& d = designer();
    const uint16_t modes[] = {d.storage.file, d.storage.dictionary, d.storage.both};
    for (int i = 0; i < 3; ++i)
        if (modes[i])
            api_setcheck(form, MODE_BUTTONS[i], "");
    api_setfocus(form, "ID_FOPTION_S_SERVERNAME");
    d.option_form = form;
}

// Whether the mode the form shows uses the group's server: its fields are
// enabled.
bool is_in_use(HWND form, const LogonGroup& group)
{
    return IsWindowEnabled(control_of(form, group.fields[0])) != FALSE;
}

// The checked mode and the sessions of the form's logon fields. Each new
// session replaces the one held, which is closed first, so that the form
// takes no further session slot each time; the connected flags stay as
// they were. A greyed group keeps its session: its empty fields would
// reach the default data source instead, and the data server would no
// longer be the one whose tables the main form lists.
void confirm(HWND form)
{
    DesignerState& d = designer();
    for (int i = 0; i < 3; ++i) {
        if (api_get_check(form, MODE_BUTTONS[i])) {
            d.storage = StorageMode{};
            uint16_t* flags[] = {&d.storage.file, &d.storage.dictionary, &d.storage.both};
            *flags[i] = 1;
            break;
        }
    }
    if (is_in_use(form, DATA_SERVER_GROUP))
        replace_session(form, DATA_SERVER_GROUP.fields, &d.data_session, true);
    if (is_in_use(form, DICTIONARY_GROUP))
        replace_session(form, DICTIONARY_GROUP.fields, &d.dictionary_session, true);
    api_close(form);
}

} // namespace

void handle_storage_option_form(HWND form, int16_t id, WORD event)
{
    switch (id) {
    case STORAGE_OPTION_MAIN:
        if (event == STORAGE_OPTION_OPENED)
            open_storage_options(form);
        return;
    case FILES_ONLY: show_groups(form, true, false); return;
    case DICTIONARY_ONLY: show_groups(form, false, true); return;
    case FILES_AND_DICTIONARY: show_groups(form, true, true); return;
    case CONFIRM: confirm(form); return;
    case CANCEL: api_close(form); return;
    }
}
