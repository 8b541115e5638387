// The form checker's rules; see form_check.h.
#include "form_check.h"

#include "host_files.h"

#include "form_record.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <strings.h>

namespace {

// Pads to four digits, so 0x20 prints as 0x0020. The text takes six characters and its terminator,
// which fits the eight bytes.
std::string hex_word(WORD value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// A format with a single "%d" uses only the first number; printf ignores the surplus argument. The
// result is cut at 127 characters.
std::string expand(const char* format, int first, int second)
{
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

// Counts the literal "%d" in a name pattern: "Row%dCol%d" gives 2. The count decides how many
// ranges needed_object_names runs through, and whether check_entry can compare ids.
int count_formats(const char* name)
{
    int n = 0;
    for (const char* p = std::strstr(name, "%d"); p; p = std::strstr(p + 2, "%d"))
        ++n;
    return n;
}

// The objects of a record, with what the rules read of them.
struct CheckedObject {
    // Points at the object that form_objects gave and owns nothing, so the form record must stay
    // locked for as long as this is used.
    const FormObject* object;
    std::string name;
    std::string keyword; // the action's command, "" without an action
    DWORD window_style;  // 0 for a kind without a control style
    // Set by FormChecker::check_entry and read afterwards by check_cscript_objects.
    bool matched = false;
};

// Copies name, action keyword and window style out of their own memory blocks, so that the rules
// need no further locks. The result keeps the record's object order, on which check_option_groups
// relies.
std::vector<CheckedObject> objects_of(FormRecord* form)
{
    std::vector<CheckedObject> objects;
    FormObject* all = form_objects(form);
    for (WORD i = 0; i < form->object_count; ++i) {
        const FormObject& object = all[i];
        const char* name = heap_text(object.name);
        CheckedObject checked{&object, name ? name : "", "", 0};
        if (object.action) {
            LockedBlock<const ActionRecord> action(object.action);
            // The block must be large enough for an ActionRecord before its keyword is read;
            // otherwise the keyword stays empty, as for an object without an action. strnlen
            // bounds the copy when the keyword fills its field without a terminator.
            if (action && GlobalSize(object.action) >= sizeof(ActionRecord))
                checked.keyword.assign(action->keyword, strnlen(action->keyword, sizeof action->keyword));
        }
        // The style block is read as a ControlStyle only for control kinds and only when it is
        // large enough. In the other cases window_style stays 0, so rules that ask for a style bit
        // see it as not set.
        if (object.style && is_control_kind(object.kind) && GlobalSize(object.style) >= sizeof(ControlStyle)) {
            LockedBlock<const ControlStyle> style(object.style);
            if (style)
                checked.window_style = style->window_style;
        }
        objects.push_back(std::move(checked));
    }
    return objects;
}

// Gives the quoted name, or "#" and the id for an object without a name, such as "#12".
std::string label_of(const CheckedObject& object)
{
    return object.name.empty() ? "#" + std::to_string(object.object->id) : "\"" + object.name + "\"";
}

bool is_kind(const CheckedObject& object, ObjectKind kind) { return object.object->kind == static_cast<WORD>(kind); }

enum class ButtonStyle { Push, Check, Radio, Other };

// The low four bits hold the button's type as a number, not as separate flags, so they are masked
// out and compared whole. WS_GROUP | BS_AUTORADIOBUTTON, for example, still comes out as Radio.
// Types not listed, such as a group box, are Other.
ButtonStyle button_style(DWORD window_style)
{
    switch (window_style & 0x0F) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_OWNERDRAW: return ButtonStyle::Push;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonStyle::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonStyle::Radio;
    }
    return ButtonStyle::Other;
}

// What a kind of need accepts, and its words for the finding.
struct KindRule {
    NeededKind kind;
    const char* description;
    bool (*fits)(const CheckedObject&);
};

bool is_edit(const CheckedObject& o) { return is_kind(o, ObjectKind::EditBox) || is_kind(o, ObjectKind::InputBox); }
bool is_button(const CheckedObject& o) { return is_kind(o, ObjectKind::Button); }

// The entry for Any must stay first, because kind_rule falls back to the first element. A Combo
// Box satisfies both TextValue and List.
const KindRule kind_rules[] = {
    {NeededKind::Any, "any object", [](const CheckedObject&) { return true; }},
    {NeededKind::TextValue, "an object with a text value",
     [](const CheckedObject& o) {
         return is_edit(o) || is_kind(o, ObjectKind::PictureTextBox) || is_kind(o, ObjectKind::DataField) ||
                is_kind(o, ObjectKind::ComboBox) || is_kind(o, ObjectKind::CustomControl);
     }},
    {NeededKind::List, "a list (List Box, option list or Combo Box)",
     [](const CheckedObject& o) {
         return is_kind(o, ObjectKind::ListBox) || is_kind(o, ObjectKind::OptionList) ||
                is_kind(o, ObjectKind::ComboBox);
     }},
    {NeededKind::Table, "a Table or Extended Table",
     [](const CheckedObject& o) { return is_kind(o, ObjectKind::Table) || is_kind(o, ObjectKind::ExtendedTable); }},
    {NeededKind::Edit, "an Edit Box or Input Box", is_edit},
    {NeededKind::MultiLineEdit, "an Edit Box of several lines (ES_MULTILINE)",
     [](const CheckedObject& o) { return is_kind(o, ObjectKind::EditBox) && (o.window_style & ES_MULTILINE); }},
    {NeededKind::PushButton, "a push button",
     [](const CheckedObject& o) { return is_button(o) && button_style(o.window_style) == ButtonStyle::Push; }},
    {NeededKind::CheckBox, "a check box",
     [](const CheckedObject& o) { return is_button(o) && button_style(o.window_style) == ButtonStyle::Check; }},
    {NeededKind::RadioButton, "a radio button",
     [](const CheckedObject& o) { return is_button(o) && button_style(o.window_style) == ButtonStyle::Radio; }},
    {NeededKind::MenuItem, "a Menu Item", [](const CheckedObject& o) { return is_kind(o, ObjectKind::MenuItem); }},
    {NeededKind::Main, "the form's Menu Item \"Main\"",
     [](const CheckedObject& o) {
         return is_kind(o, ObjectKind::MenuItem) && strcasecmp(o.name.c_str(), "Main") == 0;
     }},
};

// A kind without an entry in the table gets the rule for Any, which accepts every object, so it
// yields no finding about the kind.
const KindRule& kind_rule(NeededKind kind)
{
    for (const KindRule& rule : kind_rules)
        if (rule.kind == kind)
            return rule;
    return kind_rules[0];
}

// Holds one form against the rules and gathers what breaks them in findings. The constructor takes
// a snapshot of the objects, and the check methods share it. check must run before
// check_cscript_objects, because it marks the objects whose native handler is accounted for.
class FormChecker {
public:
    FormChecker(FormRecord* form, const char* base_name)
        : m_form(form)
        , m_base(base_name)
        , m_objects(objects_of(form))
    {
    }

    void check(const NeededForm& needed)
    {
        if ((needed.flags & NEED_FORM_MODAL) && (m_form->window_style & WS_CHILD))
            report("(the form)", "is opened with MODALPOPUP but is a child window (WS_CHILD): it would post no "
                                 "WM_USER+999 when it closes, and its caller would wait for ever");
        for (size_t i = 0; i < needed.object_count; ++i) {
            const NeededObject& entry = needed.objects[i];
            // An entry without a name is looked up by its id, and the findings then call it "#"
            // and the id.
            if (!entry.name) {
                check_entry(entry, "#" + std::to_string(entry.id), find_by_id(entry.id));
                continue;
            }
            // A pattern stands for several objects, and each expanded name is looked up and
            // checked on its own, so one entry can report several missing objects.
            for (const std::string& name : needed_object_names(entry))
                check_entry(entry, "\"" + name + "\"", find_by_name(name));
        }
    }

    // An object that runs the native handler without an entry saying so
    // would run a handler that does not expect it.
    void check_cscript_objects()
    {
        // Without a preceding check, as for a form that has no table, no object is matched and
        // every one that carries CSCRIPT is reported.
        for (const CheckedObject& object : m_objects)
            if (strcasecmp(object.keyword.c_str(), "CSCRIPT") == 0 && !object.matched)
                report(label_of(object), "carries \"CSCRIPT\" but no entry of the handler's table says so");
    }

    // The runtime stacks later objects above earlier ones, so the form's
    // windows run in reverse object order and a group of option buttons
    // begins at its last button. Buttons that follow one another must fall
    // into one group, or a click leaves another of them checked.
    void check_option_groups()
    {
        // Only control kinds enter the list, so an object of another kind between two option
        // buttons does not keep them from counting as neighbours. The pointers lead into
        // m_objects, which must not grow meanwhile.
        std::vector<const CheckedObject*> windows;
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            if (is_control_kind(it->object->kind))
                windows.push_back(&*it);
        std::vector<int> group(windows.size());
        // Numbers the groups in window order; WS_GROUP on the first window changes nothing, as
        // group 0 begins there anyway. With option buttons A, B, C in object order the windows run
        // C, B, A. WS_GROUP on C gives groups 0, 0, 0 and no finding. On A it gives 0, 0, 1, and B
        // is reported as cut off from A.
        for (size_t i = 0, g = 0; i < windows.size(); ++i) {
            if (i > 0 && (windows[i]->window_style & WS_GROUP))
                ++g;
            group[i] = static_cast<int>(g);
        }
        // Only the automatic style counts, since those are the buttons for which the system itself
        // clears the others of the group on a click.
        auto is_auto_option = [](const CheckedObject& o) {
            return is_button(o) && (o.window_style & 0x0F) == BS_AUTORADIOBUTTON;
        };
        for (size_t i = 1; i < windows.size(); ++i) {
            const CheckedObject& earlier = *windows[i];
            const CheckedObject& later = *windows[i - 1];
            if (is_auto_option(earlier) && is_auto_option(later) && group[i] != group[i - 1])
                report(label_of(later), "follows the option button " + label_of(earlier) +
                                            " but falls into another group: the group's WS_GROUP belongs on its "
                                            "last option button");
        }
    }

    std::vector<std::string> findings;

private:
    // Returns all matches, so that check_entry can tell a missing object from a repeated one. The
    // pointers are not const because check_entry sets matched through them.
    std::vector<CheckedObject*> find_by_name(const std::string& name)
    {
        std::vector<CheckedObject*> found;
        for (CheckedObject& object : m_objects)
            if (strcasecmp(object.name.c_str(), name.c_str()) == 0)
                found.push_back(&object);
        return found;
    }
    std::vector<CheckedObject*> find_by_id(WORD id)
    {
        std::vector<CheckedObject*> found;
        for (CheckedObject& object : m_objects)
            if (object.object->id == id)
                found.push_back(&object);
        return found;
    }

    void report(const std::string& object, const std::string& rule)
    {
        findings.push_back(m_base + ": " + object + ": " + rule);
    }

    // A missing or repeated object ends the check, as there is no single object to hold the other
    // rules against. Later rules do not stop one another, so one object can give several findings.
    void check_entry(const NeededObject& entry, const std::string& label, const std::vector<CheckedObject*>& found)
    {
        if (found.empty()) {
            report(label, "is missing");
            return;
        }
        if (found.size() > 1) {
            report(label, "appears " + std::to_string(found.size()) + " times; a handler finds only the first");
            return;
        }
        CheckedObject& object = *found[0];
        // The one case left unmatched is an object that runs CSCRIPT while the entry has no
        // NEED_CSCRIPT; check_cscript_objects reports it later. When several entries name the same
        // object, one that sets this is enough.
        if ((entry.flags & NEED_CSCRIPT) || strcasecmp(object.keyword.c_str(), "CSCRIPT") != 0)
            object.matched = true;
        // The ids are compared only when the entry has both a name and an id and the name is no
        // pattern, since a pattern covers several objects but the entry carries a single id.
        if (entry.name && entry.id && count_formats(entry.name) == 0 && object.object->id != entry.id)
            report(label, "has id " + std::to_string(object.object->id) + ", but the handler tells it by id " +
                              std::to_string(entry.id));
        const KindRule& kind = kind_rule(entry.kind);
        if (!kind.fits(object)) {
            const ObjectKindInfo* info = find_object_kind(object.object->kind);
            report(label, std::string("must be ") + kind.description + ", not a " +
                              (info ? std::string(info->display_name) : "kind " + std::to_string(object.object->kind)));
        }
        check_events(entry, label, object);
        check_flags(entry, label, object);
    }

    void check_events(const NeededObject& entry, const std::string& label, const CheckedObject& object)
    {
        WORD mask = object.object->event_mask;
        // The list ends at the first zero or at the end of the array.
        for (WORD event : entry.events) {
            if (!event)
                break;
            // No bits means that no mask could admit the event, so this is tested before the
            // object's own mask. Otherwise one shared bit is enough: event 65 needs 0x0040, and a
            // mask of 0x0041 admits it.
            WORD bits = mask_bits_for_event(event);
            if (!bits)
                report(label, "the table names event " + std::to_string(event) + ", which the runtime never raises");
            else if ((mask & bits) == 0)
                report(label, "its event mask " + hex_word(mask) + " does not admit event " + std::to_string(event) +
                                  " (it needs " + hex_word(bits) + ")");
        }
    }

    void check_flags(const NeededObject& entry, const std::string& label, const CheckedObject& object)
    {
        const FormObject& o = *object.object;
        if ((entry.flags & NEED_HIDDEN) && !(o.flags & OBJECT_HIDDEN))
            report(label, "is a working object of the handler and must be hidden (flag 0x01)");
        if ((entry.flags & NEED_DRAG_SOURCE) && !(o.flags & OBJECT_DRAG_SOURCE))
            report(label, "is dragged by the handler's user and must be a drag source (flag 0x04)");
        if ((entry.flags & NEED_ACTS_ON_DROP) && !(o.event_mask & 32))
            report(label, "its handler takes the drop, so its event mask " + hex_word(o.event_mask) +
                              " must admit event 32");
        if ((entry.flags & NEED_CSCRIPT) && strcasecmp(object.keyword.c_str(), "CSCRIPT") != 0)
            report(label, "must run the native handler (action \"CSCRIPT\"), not \"" + object.keyword + "\"");
        if (entry.flags & NEED_POSITIONS) {
            bool combo = is_kind(object, ObjectKind::ComboBox);
            // The sort bit differs between combo boxes and list boxes, so the kind has to be
            // settled before the style is tested. A sorted list places items by their text, and a
            // position would no longer tell the order in which they were added.
            DWORD sort = combo ? CBS_SORT : LBS_SORT;
            if (object.window_style & sort)
                report(label, std::string("the handler reads its item numbers as positions, so it must not be sorted (") +
                                  (combo ? "CBS_SORT" : "LBS_SORT") + ")");
        }
        if ((entry.flags & NEED_PASSWORD) && !(object.window_style & ES_PASSWORD))
            report(label, "holds a password and must have the password style (ES_PASSWORD)");
    }

    // Not owned: check_form holds the lock on the record, and it must last as long as the checker.
    FormRecord* m_form;
    std::string m_base;
    std::vector<CheckedObject> m_objects;
};

std::string lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Ignores case and returns null when the table does not list the form; check_form then leaves out
// the rules that come from the table.
const NeededForm* find_needed_form(const NeededForms& forms, const std::string& base_name)
{
    for (size_t i = 0; i < forms.count; ++i)
        if (strcasecmp(forms.forms[i].base_name, base_name.c_str()) == 0)
            return &forms.forms[i];
    return nullptr;
}

} // namespace

// Both ends of a range are included, and a range whose first number is above its last gives no
// names. "Row%dCol%d" with 1 to 2 and 0 to 1 gives Row1Col0, Row1Col1, Row2Col0, Row2Col1. The
// list is empty for an entry without a name, which check looks up by id instead.
std::vector<std::string> needed_object_names(const NeededObject& entry)
{
    std::vector<std::string> names;
    if (!entry.name)
        return names;
    switch (count_formats(entry.name)) {
    case 0: names.push_back(entry.name); break;
    case 1:
        for (int i = entry.first; i <= entry.last; ++i)
            names.push_back(expand(entry.name, i, 0));
        break;
    default:
        for (int i = entry.first; i <= entry.last; ++i)
            for (int j = entry.second_first; j <= entry.second_last; ++j)
                names.push_back(expand(entry.name, i, j));
    }
    return names;
}

// Maps an event number to the mask bits that admit it, or to 0 for an event that check_events
// reports as never raised. Events that are single bits mostly stand for themselves, while others
// share the bit of a group: 19 lies in 17 to 22 and gives 16.
WORD mask_bits_for_event(WORD event)
{
    switch (event) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 1024:
    case 0x4000: return event;
    // A field's Enter is admitted by bit 2, its Tab and Shift+Tab by bit 1.
    case 0x80: return 2;
    case 0x81:
    case 0x82: return 1;
    // A drag record arriving: any mask that holds 0x200.
    case 512: return 0x200;
    case 65:
    case 66:
    case 70: return 64;
    }
    if (event >= 17 && event <= 22)
        return 16;
    return 0;
}

// The lock is taken before the checker is built and released after it, because the checker keeps
// pointers to the record. The findings are strings of their own and outlive both.
std::vector<std::string> check_form(HGLOBAL record, const char* base_name, const NeededForm* needed)
{
    LockedBlock<FormRecord> form(record);
    if (!form)
        return {std::string(base_name) + ": the form record cannot be read"};
    FormChecker checker(form.get(), base_name);
    if (needed)
        checker.check(*needed);
    checker.check_cscript_objects();
    checker.check_option_groups();
    return checker.findings;
}

// Checks in both directions: each form in the run file against its table entry, then each table
// entry against the forms found. A file that cannot be read as a run file gives a single line with
// the reason.
std::vector<std::string> check_run_file(const std::string& path, const NeededForms& forms)
{
    std::string contents, reason;
    if (!read_host_file(path, &contents, &reason))
        return {reason};
    std::vector<BYTE> bytes(contents.begin(), contents.end());
    char name[260] = {};
    std::string dos, error;
    if (!dos_name_of_host_path(path, &dos, &error, sizeof name))
        return {error};
    std::strcpy(name, dos.c_str());
    HGLOBAL directory = read_run_file_directory(name, sizeof name, &error);
    if (!directory)
        return {error.empty() ? "not a run file" : error};

    std::vector<std::string> findings;
    // Lower-case base names of the forms that could be read. A member that fails earlier is not
    // entered, so a needed form that cannot be read is also listed as absent at the end.
    std::vector<std::string> seen;
    {
        LockedBlock<RunFileHeader> header(directory);
        if (header->format != RUN_FILE_FORMAT_MEMBERS) {
            GlobalFree(directory);
            return {"a run file of the old format, which names no form files"};
        }
        const RunFileEntry* entries = run_file_entries(header.get());
        // Runs over all allocated entries, so entries not in use turn up here and are skipped
        // below.
        for (WORD i = 0; i < header->entries_allocated; ++i) {
            const RunFileEntry& entry = entries[i];
            std::string member(entry.name, strnlen(entry.name, sizeof entry.name));
            size_t dot = member.rfind('.');
            // The test for a missing dot must come before substr, which throws when given npos as
            // its start.
            if (!entry.in_use || dot == std::string::npos || lower(member.substr(dot)) != ".znl")
                continue;
            std::string base = lower(member.substr(0, dot));
            // Negative values are ruled out before the casts, which would turn them into huge
            // sizes. A member may end exactly at the end of the file: offset 100 and length 50
            // pass with 150 bytes but not with 149.
            if (entry.offset < 0 || entry.length < 0 ||
                static_cast<size_t>(entry.offset) + static_cast<size_t>(entry.length) > bytes.size()) {
                findings.push_back(base + ": the member does not lie inside the run file");
                continue;
            }
            // The span only views the member's part of bytes, so bytes must stay alive and
            // unchanged during the read.
            FormReadResult read = read_form_image(
                std::span<const BYTE>(bytes.data() + entry.offset, static_cast<size_t>(entry.length)), member);
            if (!read.record) {
                findings.push_back(base + ": " + read.error);
                continue;
            }
            seen.push_back(base);
            for (std::string& finding : check_form(read.record, base.c_str(), find_needed_form(forms, base)))
                findings.push_back(std::move(finding));
            // Each record is freed once its findings are collected, before the next member is
            // read.
            free_form_record(read.record);
        }
    }
    GlobalFree(directory);
    for (size_t i = 0; i < forms.count; ++i) {
        std::string base = lower(forms.forms[i].base_name);
        // seen holds lower-case names, so the table's name is lowered as well and the exact
        // comparison ignores case.
        if (std::find(seen.begin(), seen.end(), base) == seen.end())
            findings.push_back(base + ": the run file has no form of this name");
    }
    return findings;
}
