// A record of table slot 1 on a form, and the commands DBACCESS to DBCUR.
//
// The form's Edit Boxes and Input Boxes, taken in the order of the form
// record, show fields 1, 2, ... of the record: an object with a control
// window through its window text, one without through its text value.
#include "data/dbf_slots.h"

#include "shell/shell.h"
#include "win/user.h"

namespace {

constexpr int command_slot = 1;

// A field object of the form: its index and control window.
struct FieldObject {
    int index;
    HWND control;
};

std::vector<FieldObject> field_objects(HWND form_window)
{
    std::vector<FieldObject> objects;
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return objects;
    const FormObject* entries = form_objects(form.get());
    for (int i = 0; i < form->object_count; ++i) {
        auto kind = static_cast<ObjectKind>(entries[i].kind);
        if (kind == ObjectKind::EditBox || kind == ObjectKind::InputBox)
            objects.push_back({i, entries[i].control});
    }
    return objects;
}

// Replaces the text value of an object without a control window.
void set_object_text(HWND form_window, int index, const char* text)
{
    HGLOBAL copy = new_text_block(text);
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index >= form->object_count) {
        if (copy)
            GlobalFree(copy);
        return;
    }
    FormObject& object = form_objects(form.get())[index];
    if (object.data)
        GlobalFree(object.data);
    object.data = copy;
}

std::string object_text(HWND form_window, const FieldObject& object)
{
    if (object.control) {
        char text[dbf_text_size];
        GetWindowText(object.control, text, sizeof text);
        return text;
    }
    FormObject entry{};
    return copy_form_object(form_window, object.index, &entry) ? text_of_handle(entry.data) : std::string();
}

// The commands that move on slot 1 and then show the record, by the letter
// of their move.
struct MoveCommand {
    ActionCode code;
    char letter;
};
constexpr MoveCommand move_commands[] = {
    {ActionCode::DbFirst, 'F'}, {ActionCode::DbLast, 'L'},   {ActionCode::DbPrior, 'P'},
    {ActionCode::DbNext, 'N'},  {ActionCode::DbAppend, 'A'}, {ActionCode::DbCur, 'C'},
};

} // namespace

void dbf_record_to_form(HWND form_window)
{
    int field = 0;
    for (const FieldObject& object : field_objects(form_window)) {
        char text[dbf_text_size];
        dbf_get_field(command_slot, ++field, text, nullptr);
        if (object.control)
            SetWindowText(object.control, text);
        else
            set_object_text(form_window, object.index, text);
    }
}

HWND dbf_form_to_record(HWND form_window)
{
    HWND refused = 0;
    int field = 0;
    int field_count = dbf_field_count(command_slot);
    for (const FieldObject& object : field_objects(form_window)) {
        // Boxes beyond the table's fields have nothing to store.
        if (dbf_put_field(command_slot, ++field, object_text(form_window, object).c_str()) == 0 &&
            field <= field_count && !refused)
            refused = object.control ? object.control : form_window;
    }
    return refused;
}

int32_t dbf_locate_to_form(HWND form_window, int field, const char* value, int32_t first)
{
    if (!usable_dbf_slot(command_slot))
        return 0;
    int32_t found = dbf_locate(command_slot, field, value, first);
    dbf_record_to_form(form_window);
    return found;
}

void dbf_system_command(HWND form_window, int, WORD code, NameOrId, const char* second)
{
    auto command = static_cast<ActionCode>(code);
    if (command == ActionCode::DbAccess || command == ActionCode::DbOpen || command == ActionCode::DbClose)
        dbf_close(command_slot);
    if (command == ActionCode::DbAccess && dbf_open_first(second ? second : ""))
        dbf_record_to_form(form_window);
    if (command == ActionCode::DbOpen)
        dbf_open(second ? second : "");
    if (command == ActionCode::DbWrite && usable_dbf_slot(command_slot)) {
        // A record with a value its field refused is not written, as it
        // would store the field's old value in place of the one shown: the
        // user hears it and finds the focus on that box.
        if (HWND refused = dbf_form_to_record(form_window)) {
            MessageBeep(0);
            SetFocus(refused);
        } else {
            dbf_write_record(command_slot);
        }
    }
    for (const MoveCommand& move : move_commands)
        if (move.code == command && dbf_move(command_slot, move.letter) != 0)
            dbf_record_to_form(form_window);
}
