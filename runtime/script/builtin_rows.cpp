// The implementation of each built-in code. Codes missing here answer "not
// available" until their piece is built; every code appears at most once.
#include "script/builtin_dispatch.h"

#include "data/data_access.h"
#include "script/global_vars.h"
#include "script/object_builtins.h"
#include "script/reference_stack.h"
#include "script/script_files.h"
#include "script/script_invocation.h"
#include "script/script_memory.h"
#include "script/script_services.h"
#include "script/text_builtins.h"
#include "shell/drag_records.h"
#include "shell/form_window.h"
#include "shell/object_value_by_name.h"
#include "shell/object_operations.h"
#include "win/dialogs.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/modules.h"
#include "win/user.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

const char* text(BuiltinCall* call, int index)
{
    return call->arguments[index].text;
}

int32_t number(BuiltinCall* call, int index)
{
    return call->arguments[index].number;
}

HWND form(BuiltinCall* call)
{
    return call->run->window;
}

double real(BuiltinCall* call, int index)
{
    return call->arguments[index].real;
}

void result_text(BuiltinCall* call, const char* value)
{
    char* out = text_result(call);
    std::memmove(out, value, strnlen(value, builtin_text_slot - 1));
    out[strnlen(value, builtin_text_slot - 1)] = '\0';
}

// A form window given by number; 0 for any other window.
HWND form_argument(BuiltinCall* call, int index)
{
    auto window = static_cast<HWND>(static_cast<WORD>(number(call, index)));
    return is_form_window(window) ? window : 0;
}

// Codes 1277 to 1279: objects created, deleted and copied in a form window.
void add_object_builtin(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    auto address = static_cast<FarPtr>(number(call, 3));
    const auto* definition = static_cast<const ObjectDefinition*>(far_to_native(address, sizeof(ObjectDefinition)));
    bool readable = address == 0 || definition;
    set_number_result(call, window && readable ? add_object_from_definition(window, text(call, 1),
                                                                            static_cast<WORD>(number(call, 2)),
                                                                            definition)
                                               : 0);
}

void delete_object_builtin(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    set_number_result(call, window ? delete_object_by_name(window, text(call, 1)) : 0);
}

void copy_object_builtin(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    HWND target = number(call, 2) != 0 ? form_argument(call, 2) : window;
    POINT top_left{static_cast<int16_t>(number(call, 4)), static_cast<int16_t>(number(call, 5))};
    set_number_result(call, window && target ? copy_object_to_window(window, text(call, 1), target, text(call, 3),
                                                                     top_left)
                                             : 0);
}

// Codes 1241 and 1242: one object's value copied into another.
void copy_value_in_form(BuiltinCall* call)
{
    set_number_result(call, copy_object_value(form(call), text(call, 0), form(call), text(call, 1)));
}

void copy_value_between_forms(BuiltinCall* call)
{
    HWND source = form_argument(call, 0);
    HWND target = form_argument(call, 2);
    set_number_result(call, source && target ? copy_object_value(source, text(call, 1), target, text(call, 3)) : 0);
}

// Code 1243: the last drag record received, into a script buffer.
void get_drop_record(BuiltinCall* call)
{
    auto* buffer = static_cast<DragRecord*>(far_to_native(static_cast<FarPtr>(number(call, 0)), sizeof(DragRecord)));
    set_number_result(call, buffer ? get_last_drop_record(form(call), buffer) : 0);
}

void switch_word(BuiltinCall* call, WORD* word)
{
    set_number_result(call, *word);
    *word = number(call, 0) != 0 ? 1 : 0;
}

void math(BuiltinCall* call)
{
    set_real_result(call, math_builtin(call->function->code, real(call, 0)));
}

void random_number(BuiltinCall* call)
{
    set_real_result(call, math_builtin(call->function->code, 0.0));
}

// SIZEOF works by the kind of the last push, whose argument the compiled code
// left on the stack.
void size_of_argument(BuiltinCall* call)
{
    ValueStack* stack = call->run->stack;
    int32_t value = 0;
    ScriptValue popped;
    ReferencePair pair;
    int32_t size = 0;
    switch (last_push_kind) {
    case 22: size = vm_pop_long(stack, &value) ? 1 : 0; break;
    case 19: size = vm_pop_long(stack, &value) ? 2 : 0; break;
    case 1:
        if (vm_pop_long(stack, &value)) {
            size = last_push_immediate ? static_cast<int16_t>(value & 0xFFFF) : 4;
            last_push_immediate = 0;
        }
        break;
    case 2: size = vm_pop_value(stack, &popped) ? 8 : 0; break;
    case 3:
    case 4:
        if (vm_pop_long(stack, &value) && vm_pop_value(stack, &popped))
            size = static_cast<int16_t>(value & 0xFFFF);
        break;
    case 5:
        if (pop_reference(&pair))
            size = static_cast<int16_t>(pair.size & 0xFFFF);
        break;
    default: break;
    }
    set_number_result(call, size);
}

void find_file(BuiltinCall* call)
{
    OFSTRUCT of{};
    text_result(call);
    if (OpenFile(text(call, 0), &of, OF_EXIST) != HFILE_ERROR)
        result_text(call, of.szPathName);
}

// Set while a message box of a script is open: a script that asks for a
// second one meanwhile (from a timer or another form's event) gets 0.
bool message_box_open = false;

void script_message_box(BuiltinCall* call)
{
    if (message_box_open) {
        set_number_result(call, 0);
        return;
    }
    message_box_open = true;
    // Let the script's own window finish painting before the box covers it.
    delay(call->run->window, 200);
    int button = MessageBox(0, text(call, 0), text(call, 1), static_cast<UINT>(number(call, 2)));
    message_box_open = false;
    set_number_result(call, button);
}

// The running module's variables block, which holds every variable passed
// by reference (0 for a module without one).
HGLOBAL variables_block(BuiltinCall* call)
{
    if (!call->run->variables)
        return 0;
    return static_cast<HGLOBAL>(LOWORD(GlobalHandle(SELECTOROF(native_to_far(call->run->variables)))));
}

const ReferencePair& reference(BuiltinCall* call, int index)
{
    return call->arguments[index].reference;
}

// The built-ins that move a variable passed by reference: the result is that
// of the function.
void store_global(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, set_global_block(variables_block(c), text(c, 0), variable.offset, variable.size));
}

void load_global(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, get_global_block(variables_block(c), text(c, 0), variable.offset, variable.size));
}

void read_file_bytes(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, read_script_bytes(variables_block(c), number(c, 0), variable.offset, variable.size));
}

void write_file_bytes(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, write_script_bytes(variables_block(c), number(c, 0), variable.offset, variable.size));
}

// The connect block of the four texts in slot 2, which open_session gets.
void open_session_with_texts(BuiltinCall* call)
{
    char texts[4][builtin_text_slot];
    const char* const joined[4] = {texts[0], texts[1], texts[2], texts[3]};
    for (int i = 0; i < 4; ++i)
        std::memcpy(texts[i], text(call, i), builtin_text_slot);
    build_connect_block(joined, call->slots[2]);
    set_number_result(call, open_session(call->run->window, 0, call->slots[2]));
}

// Codes 1161 to 1164 name an object; 1165 to 1170 work on the form window.
void change_object_geometry(BuiltinCall* c)
{
    set_number_result(c, static_cast<int32_t>(change_geometry(form(c), text(c, 0), c->function->code, number(c, 1),
                                                              number(c, 2))));
}

void query_object_geometry(BuiltinCall* c)
{
    set_number_result(c, static_cast<int32_t>(query_geometry(form(c), text(c, 0), c->function->code)));
}

void change_form_geometry(BuiltinCall* c)
{
    set_number_result(c, static_cast<int32_t>(change_geometry(form(c), nullptr, c->function->code, number(c, 0),
                                                              number(c, 1))));
}

void query_form_geometry(BuiltinCall* c)
{
    set_number_result(c, static_cast<int32_t>(query_geometry(form(c), nullptr, c->function->code)));
}

struct ImplementedRow {
    uint16_t code;
    BuiltinImplementation implementation;
};

void timer(BuiltinCall* call)
{
    set_number_result(call, set_script_timer(call->run->window, call->function->code, number(call, 0)));
}

// ChDir, Kill, MkDir and RmDir: one path, a result of 1 or 0.
void path_operation(BuiltinCall* call)
{
    char unused[builtin_text_slot] = "";
    set_number_result(call, file_system_operation(call->run->window, call->function->code, text(call, 0), unused));
}

void position_query(BuiltinCall* c)
{
    set_number_result(c, query_object_position(form(c), text(c, 0), c->function->code));
}

constexpr ImplementedRow implemented_rows[] = {
    {1001, [](BuiltinCall* c) { get_object_value(form(c), text(c, 0), text_result(c), -1, -1); }},
    {1002, [](BuiltinCall* c) { get_object_value(form(c), text(c, 0), text_result(c), number(c, 1), number(c, 2)); }},
    {1003, [](BuiltinCall* c) { set_number_result(c, get_object_check(form(c), text(c, 0))); }},
    {1004, [](BuiltinCall* c) { set_number_result(c, first_char_code(text(c, 0))); }},
    {1005, [](BuiltinCall* c) { char_from_code(number(c, 0), text_result(c)); }},
    {1006,
     [](BuiltinCall* c) {
         if (c->arguments[0].type == 'N')
             format_integer(number(c, 0), text_result(c));
         else
             format_real(real(c, 0), text_result(c));
     }},
    {1007, [](BuiltinCall* c) { set_real_result(c, text_to_real(text(c, 0))); }},
    {1008, [](BuiltinCall* c) { set_number_result(c, text_length(text(c, 0))); }},
    {1009, [](BuiltinCall* c) { blank_text(number(c, 0), text_result(c)); }},
    {1010, [](BuiltinCall* c) { fill_text(number(c, 0), static_cast<char>(number(c, 1)), text_result(c)); }},
    {1011, [](BuiltinCall* c) { left_text(text(c, 0), number(c, 1), text_result(c)); }},
    {1012, [](BuiltinCall* c) { right_text(text(c, 0), number(c, 1), text_result(c)); }},
    {1013, [](BuiltinCall* c) { mid_text(text(c, 0), number(c, 1), number(c, 2), text_result(c)); }},
    {1014, [](BuiltinCall* c) { set_number_result(c, find_text(text(c, 0), text(c, 1), 1)); }},
    {1015, [](BuiltinCall* c) { set_number_result(c, find_text(text(c, 1), text(c, 2), number(c, 0))); }},
    {1016, [](BuiltinCall* c) { trim_leading(text(c, 0), text_result(c)); }},
    {1017, [](BuiltinCall* c) { trim_trailing(text(c, 0), text_result(c)); }},
    {1018,
     [](BuiltinCall* c) {
         DosTimestamp now;
         get_dos_timestamp(&now);
         date_text(now, text_result(c));
     }},
    {1019,
     [](BuiltinCall* c) {
         DosTimestamp now;
         get_dos_timestamp(&now);
         time_text(now, text_result(c));
     }},
    {1031, [](BuiltinCall* c) { set_number_result(c, set_object_value(form(c), text(c, 0), -1, -1, text(c, 1))); }},
    {1032,
     [](BuiltinCall* c) {
         set_number_result(c, set_object_value(form(c), text(c, 0), number(c, 2), number(c, 3), text(c, 1)));
     }},
    {1033, position_query},
    {1034, position_query},
    {1035, position_query},
    {1036, position_query},
    {1037,
     [](BuiltinCall* c) { set_number_result(c, set_object_position(form(c), text(c, 0), number(c, 1), number(c, 2))); }},
    {1038,
     [](BuiltinCall* c) { set_number_result(c, edit_object_items(form(c), text(c, 0), -1, -1, text(c, 1), ITEM_ADD)); }},
    {1039,
     [](BuiltinCall* c) {
         set_number_result(c, edit_object_items(form(c), text(c, 0), number(c, 2), -1, text(c, 1), ITEM_INSERT));
     }},
    {1040,
     [](BuiltinCall* c) { set_number_result(c, edit_object_items(form(c), text(c, 0), number(c, 1), -1, "", ITEM_DELETE)); }},
    {1041, find_file},
    {1042,
     [](BuiltinCall* c) { set_number_result(c, set_column_width(form(c), text(c, 0), number(c, 1), number(c, 2))); }},
    {1043, [](BuiltinCall* c) { set_number_result(c, get_column_width(form(c), text(c, 0), number(c, 1))); }},
    {1044,
     [](BuiltinCall* c) { set_number_result(c, set_row_height(form(c), text(c, 0), number(c, 1), number(c, 2))); }},
    {1045, [](BuiltinCall* c) { set_number_result(c, get_row_height(form(c), text(c, 0), number(c, 1))); }},
    {1046, [](BuiltinCall* c) { set_number_result(c, set_global_string(text(c, 0), text(c, 1))); }},
    {1047, [](BuiltinCall* c) { get_global_string(text(c, 0), text_result(c)); }},
    {1048, [](BuiltinCall* c) { set_number_result(c, set_global_number(text(c, 0), real(c, 1))); }},
    {1049,
     [](BuiltinCall* c) {
         double value = 0.0;
         get_global_number(text(c, 0), &value);
         set_real_result(c, value);
     }},
    {1050, timer},
    {1051, timer},
    {1052, path_operation},
    {1053, path_operation},
    {1054, path_operation},
    {1055,
     [](BuiltinCall* c) {
         char second[builtin_text_slot];
         std::snprintf(second, sizeof second, "%s", text(c, 1));
         set_number_result(c, file_system_operation(c->run->window, 1055, text(c, 0), second));
     }},
    {1056, path_operation},
    {1057,
     [](BuiltinCall* c) {
         set_number_result(c, static_cast<int32_t>(run_command_line(text(c, 0), static_cast<UINT>(number(c, 1)))));
     }},
    {1058,
     [](BuiltinCall* c) {
         result_text(c, text(c, 0));
         AnsiUpper(text_result(c));
     }},
    {1059,
     [](BuiltinCall* c) {
         result_text(c, text(c, 0));
         AnsiLower(text_result(c));
     }},
    {1060, script_message_box},
    {1061, [](BuiltinCall* c) { GetWindowText(c->run->window, text_result(c), builtin_text_slot); }},
    {1078, [](BuiltinCall* c) { file_system_operation(c->run->window, 1078, text(c, 0), text_result(c)); }},
    {1083, open_session_with_texts},
    {1084, [](BuiltinCall* c) { pad_text(text(c, 0), number(c, 1), text(c, 2), text_result(c)); }},
    {1095,
     [](BuiltinCall* c) {
         set_number_result(c, find_in_row(form(c), text(c, 0), number(c, 2), number(c, 3), text(c, 1)));
     }},
    {1096,
     [](BuiltinCall* c) {
         set_number_result(c, find_in_column(form(c), text(c, 0), number(c, 3), number(c, 2), text(c, 1)));
     }},
    {1097, [](BuiltinCall* c) { set_number_result(c, is_object_hidden(form(c), text(c, 0))); }},
    {1098,
     [](BuiltinCall* c) { set_number_result(c, edit_object_columns(form(c), text(c, 0), 0, text(c, 1), COLUMN_ADD)); }},
    {1099,
     [](BuiltinCall* c) {
         set_number_result(c, edit_object_columns(form(c), text(c, 0), number(c, 2), text(c, 1), COLUMN_INSERT));
     }},
    {1100,
     [](BuiltinCall* c) { set_number_result(c, edit_object_columns(form(c), text(c, 0), number(c, 1), "", COLUMN_DELETE)); }},
    {1101, [](BuiltinCall* c) { set_number_result(c, copy_file(text(c, 0), text(c, 1))); }},
    {1104, [](BuiltinCall* c) { set_number_result(c, (static_cast<uint32_t>(number(c, 0)) >> 16) & 0xFFFF); }},
    {1105, [](BuiltinCall* c) { set_number_result(c, number(c, 0) & 0xFFFF); }},
    {1106,
     [](BuiltinCall* c) {
         set_number_result(c, static_cast<int32_t>((static_cast<uint32_t>(number(c, 1)) << 16) |
                                                   (static_cast<uint32_t>(number(c, 0)) & 0xFFFF)));
     }},
    {1107, [](BuiltinCall* c) { module_path(c->run->window, text_result(c)); }},
    {1110, store_global},
    {1111, load_global},
    {1112, [](BuiltinCall* c) { set_number_result(c, disk_free_space(c->run->window, text(c, 0))); }},
    {1113,
     [](BuiltinCall* c) { overlay_text(text(c, 0), number(c, 1), text(c, 2), number(c, 3), text_result(c)); }},
    {1118,
     [](BuiltinCall* c) {
         set_number_result(c, open_script_file(c->run->window, text(c, 0), static_cast<UINT>(number(c, 1))));
     }},
    {1119, [](BuiltinCall* c) { set_number_result(c, close_script_file(number(c, 0))); }},
    {1120, [](BuiltinCall* c) { set_number_result(c, seek_script_file(number(c, 0), number(c, 1), number(c, 2))); }},
    {1121, [](BuiltinCall* c) { read_script_char(number(c, 0), text_result(c)); }},
    {1122, [](BuiltinCall* c) { read_script_line(number(c, 0), text_result(c)); }},
    {1123, read_file_bytes},
    {1124, [](BuiltinCall* c) { set_number_result(c, write_script_char(number(c, 0), text(c, 1))); }},
    {1125, [](BuiltinCall* c) { set_number_result(c, write_script_line(number(c, 0), text(c, 1))); }},
    {1126, write_file_bytes},
    {1127, size_of_argument},
    {1130, [](BuiltinCall* c) { set_number_result(c, script_file_at_end(number(c, 0))); }},
    {1140,
     [](BuiltinCall* c) {
         set_number_result(c, ((number(c, 2) & 0xFF) << 16) | ((number(c, 1) & 0xFF) << 8) | (number(c, 0) & 0xFF));
     }},
    {1141, [](BuiltinCall* c) { set_number_result(c, set_named_back_color(form(c), text(c, 0), number(c, 1))); }},
    {1142, [](BuiltinCall* c) { set_number_result(c, set_named_text_color(form(c), text(c, 0), number(c, 1))); }},
    {1143,
     [](BuiltinCall* c) {
         set_number_result(c, set_named_text_format(form(c), text(c, 0), static_cast<WORD>(number(c, 1))));
     }},
    {1144, [](BuiltinCall* c) { format_fixed(real(c, 0), number(c, 1), number(c, 2), text_result(c)); }},
    {1145, math},
    {1146, math},
    {1147, math},
    {1148, math},
    {1149, math},
    {1150, math},
    {1151, math},
    {1152, math},
    {1153, math},
    {1154, math},
    {1155, math},
    {1156, random_number},
    {1157, math},
    {1161, change_object_geometry},
    {1162, query_object_geometry},
    {1163, change_object_geometry},
    {1164, query_object_geometry},
    {1165, change_form_geometry},
    {1166, query_form_geometry},
    {1167, change_form_geometry},
    {1168, query_form_geometry},
    {1169, query_form_geometry},
    {1170, query_form_geometry},
    {1171, [](BuiltinCall* c) { set_data_separator(text(c, 0), text_result(c)); }},
    {1172, [](BuiltinCall* c) { quote_sql_text(text(c, 0), text(c, 1), text_result(c)); }},
    {1181, [](BuiltinCall* c) { switch_word(c, &zoom_enabled); }},
    {1182, [](BuiltinCall* c) { set_number_result(c, static_cast<WORD>(get_object_window(form(c), text(c, 0)))); }},
    {1183,
     [](BuiltinCall* c) {
         HWND window = static_cast<HWND>(static_cast<WORD>(number(c, 0)));
         set_number_result(c, IsWindow(window) ? static_cast<WORD>(GetParent(window)) : 0);
     }},
    {1184, popup_at_running_object},
    {1185,
     [](BuiltinCall* c) {
         HWND window = static_cast<HWND>(static_cast<WORD>(number(c, 0)));
         set_number_result(c, post_object_event(window, text(c, 1), static_cast<WORD>(number(c, 2)), number(c, 3)));
     }},
    {1187, [](BuiltinCall* c) { switch_word(c, &data_display_enabled); }},
    {1188, [](BuiltinCall* c) { get_environment(text(c, 0), text_result(c), builtin_text_slot); }},
    {1191, [](BuiltinCall* c) { get_focus_object_name(form(c), text_result(c)); }},
    {1192,
     [](BuiltinCall* c) {
         set_number_result(c, select_edit_text(form(c), text(c, 0), number(c, 1), number(c, 2), number(c, 3)));
     }},
    {1193, [](BuiltinCall* c) { set_number_result(c, replace_edit_selection(form(c), text(c, 0), text(c, 1))); }},
    {1194, [](BuiltinCall* c) { set_number_result(c, GetKeyState(number(c, 0)) != 0 ? 1 : 0); }},
    {1195, [](BuiltinCall* c) { set_number_result(c, set_key_event_switch(form(c), number(c, 0))); }},
    {1204, call_report_engine},
    {1205, call_report_engine},
    {1206, call_report_engine},
    {1207, call_report_engine},
    {1208, call_report_engine},
    {1209, call_report_engine},
    {1210, call_report_engine},
    {1211, call_report_engine},
    {1212, call_report_engine},
    {1213, call_report_engine},
    {1214, call_report_engine},
    {1215, call_report_engine},
    {1216, call_report_engine},
    {1217, call_report_engine},
    {1218, call_report_engine},
    {1219, call_report_engine},
    {1220, [](BuiltinCall* c) { set_number_result(c, print_form_object(form(c), text(c, 0))); }},
    {1221, [](BuiltinCall* c) { set_number_result(c, enable_named_object(form(c), text(c, 0))); }},
    {1222, [](BuiltinCall* c) { set_number_result(c, disable_named_object(form(c), text(c, 0))); }},
    {1223,
     [](BuiltinCall* c) {
         auto module = static_cast<WORD>(LoadLibrary(text(c, 0)));
         set_number_result(c, module < 32 ? 0 : module);
     }},
    {1224,
     [](BuiltinCall* c) {
         auto module = static_cast<WORD>(number(c, 0));
         if (module >= 32)
             FreeLibrary(static_cast<HINSTANCE>(module));
         set_number_result(c, module >= 32 ? 1 : 0);
     }},
    {1225, [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(allocate_script_memory(number(c, 0)))); }},
    {1226, [](BuiltinCall* c) { set_number_result(c, free_script_memory(static_cast<FarPtr>(number(c, 0)))); }},
    {1227,
     [](BuiltinCall* c) { set_number_result(c, script_memory_byte(static_cast<FarPtr>(number(c, 0)), number(c, 1))); }},
    {1228,
     [](BuiltinCall* c) {
         set_number_result(c, copy_script_memory(static_cast<FarPtr>(number(c, 0)), static_cast<FarPtr>(number(c, 1)),
                                                 number(c, 2)));
     }},
    {1229,
     [](BuiltinCall* c) {
         set_number_result(c, static_cast<int32_t>(script_memory_address(static_cast<FarPtr>(number(c, 0)), number(c, 1))));
     }},
    {1240, popup_at_named_object},
    {1241, copy_value_in_form},
    {1242, copy_value_between_forms},
    {1243, get_drop_record},
    {1245, [](BuiltinCall* c) { set_number_result(c, select_list_item(form(c), text(c, 0), number(c, 1), 1)); }},
    {1246, [](BuiltinCall* c) { set_number_result(c, select_list_item(form(c), text(c, 0), number(c, 1), 0)); }},
    {1247, [](BuiltinCall* c) { set_number_result(c, is_list_item_selected(form(c), text(c, 0), number(c, 1))); }},
    {1248, [](BuiltinCall* c) { set_number_result(c, count_selected_items(form(c), text(c, 0))); }},
    {1277, add_object_builtin},
    {1278, delete_object_builtin},
    {1279, copy_object_builtin},
    {1283,
     [](BuiltinCall* c) {
         auto* record = static_cast<TabRecord*>(far_to_native(static_cast<FarPtr>(number(c, 1)), sizeof(TabRecord)));
         set_number_result(c, parse_tab_record(text(c, 0), record));
     }},
};

constexpr int builtin_count = last_builtin_function - first_builtin_function + 1;

constexpr std::array<BuiltinImplementation, builtin_count> implementation_table()
{
    std::array<BuiltinImplementation, builtin_count> table{};
    for (const ImplementedRow& row : implemented_rows)
        table[row.code - first_builtin_function] = row.implementation;
    return table;
}

constexpr bool rows_are_known_and_single()
{
    for (size_t i = 0; i < std::size(implemented_rows); ++i) {
        uint16_t code = implemented_rows[i].code;
        if (code < first_builtin_function || code > last_builtin_function || code == switch_form_function)
            return false;
        for (size_t j = i + 1; j < std::size(implemented_rows); ++j)
            if (implemented_rows[j].code == implemented_rows[i].code)
                return false;
    }
    return true;
}
static_assert(rows_are_known_and_single(), "every implemented code is a built-in and appears once");

constexpr std::array<BuiltinImplementation, builtin_count> implementations = implementation_table();

} // namespace

BuiltinImplementation find_builtin_implementation(int code)
{
    if (code < first_builtin_function || code > last_builtin_function)
        return nullptr;
    return implementations[code - first_builtin_function];
}
