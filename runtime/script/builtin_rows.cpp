// The implementation of each built-in code. Codes missing here are not
// available in this build and answer so; every code appears at most once.
#include "script/builtin_dispatch.h"

#include "native_api.h"
#include "controls/controls.h"
#include "data/data_access.h"
#include "file_dialog.h"
#include "forms/forms.h"
#include "script/global_vars.h"
#include "script/object_builtins.h"
#include "script/reference_stack.h"
#include "script/script_files.h"
#include "script/script_invocation.h"
#include "script/script_memory.h"
#include "script/script_services.h"
#include "script/text_builtins.h"
#include "shell/shell.h"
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

// The pointer leads into a 256-byte buffer that the dispatcher cleared before popping the
// argument, and at most 255 bytes are copied there, so the text ends with a NUL. It lasts only for
// the current call. The index counts in script order, although the arguments are popped last
// first. For an argument of another letter than S the pointer is null, because pop_argument resets
// the record and sets the text only for S.
const char* text(BuiltinCall* call, int index)
{
    return call->arguments[index].text;
}

// Filled for the letters N, C and X; for an S argument it reads 0. Only the arguments that the
// letters of the built-in's table row name are filled, and the call record is not cleared as a
// whole. An index past the last letter would therefore read memory that nothing has set, so each
// implementation must keep to its own argument list.
int32_t number(BuiltinCall* call, int index)
{
    return call->arguments[index].number;
}

// The window whose script is running. Built-ins that work on a form chosen by the script take its
// handle as an argument instead, through form_argument.
HWND form(BuiltinCall* call)
{
    return call->run->window;
}

// Set for X arguments alone. For an N argument it reads 0.0, so the accessor has to match the
// letter in the table, not just the kind of value the script writes.
double real(BuiltinCall* call, int index)
{
    return call->arguments[index].real;
}

// Copies a text into the result slot, cut to 255 characters: of a text of 300 characters the first
// 255 are kept and the NUL goes to position 255.
void result_text(BuiltinCall* call, const char* value)
{
    // This call makes the result a text and marks the whole slot as written, so that the next
    // built-in of the run finds it cleared. Without it push_result would push the number 0 instead
    // of the text.
    char* out = text_result(call);
    // A move rather than a copy, so a value that already lies in the result slot may be given too.
    std::memmove(out, value, strnlen(value, builtin_text_slot - 1));
    out[strnlen(value, builtin_text_slot - 1)] = '\0';
}

// The script memory at the address argument when `size` bytes from there
// lie inside one block; nullptr otherwise.
void* script_bytes(BuiltinCall* call, int index, DWORD size)
{
    // The script's signed number holds the 32 bits of a far address, and the cast keeps them as
    // they are. A size that was negative before its conversion to DWORD asks for 2 GB or more, so
    // callers with a signed length test the sign themselves.
    return far_to_native(static_cast<FarPtr>(number(call, index)), size);
}

// A panel handle given by number.
DWORD panel_of(BuiltinCall* call, int index)
{
    // The 32 bits are passed on as they stand and are not checked here, unlike a form handle in
    // form_argument. An error for an unknown panel has to come from the panel function called.
    return static_cast<DWORD>(number(call, index));
}

// A form window given by number; 0 for any other window.
HWND form_argument(BuiltinCall* call, int index)
{
    // The number is cut to 16 bits before it becomes a handle. A script that holds the handle as a
    // negative integer thus still names the same window: -4 and 65532 both give 0xFFFC.
    auto window = static_cast<HWND>(static_cast<WORD>(number(call, index)));
    // Callers in this file test for 0 and answer the script with 0, so a stale handle or the
    // handle of a control does not reach the functions that expect a form.
    return is_form_window(window) ? window : 0;
}

// AddObject, DeleteObject and CopyObject: objects created, deleted and copied
// in a form window.
void add_object_builtin(BuiltinCall* call)
{
    // The result is 0 unless the first argument is a form window and the definition address is
    // acceptable; only then is add_object_from_definition called.
    HWND window = form_argument(call, 0);
    const auto* definition = static_cast<const ObjectDefinition*>(script_bytes(call, 3, sizeof(ObjectDefinition)));
    // Address 0 is accepted, as a call without a definition. An address other than 0 must have a
    // whole ObjectDefinition behind it inside one block; if it has not, the call is refused rather
    // than carried out as if no definition had been given.
    bool readable = number(call, 3) == 0 || definition;
    set_number_result(call, window && readable ? add_object_from_definition(window, text(call, 1),
                                                                            static_cast<WORD>(number(call, 2)),
                                                                            definition)
                                               : 0);
}

// A window that is not a form gives 0 without a search for the name.
void delete_object_builtin(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    set_number_result(call, window ? delete_object_by_name(window, text(call, 1)) : 0);
}

// The arguments are the source window, the object's name, the target window, a name text for the
// copy function, and the position as two numbers.
void copy_object_builtin(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    // Target 0 stands for the source window. A number other than 0 that is no form window leaves
    // the target 0, and the call is refused instead of falling back to the source.
    HWND target = number(call, 2) != 0 ? form_argument(call, 2) : window;
    // Coordinates are signed 16-bit values here: 65535 becomes -1, and -10 stays -10. The casts
    // are also needed because braces do not accept a narrowing conversion.
    POINT top_left{static_cast<int16_t>(number(call, 4)), static_cast<int16_t>(number(call, 5))};
    set_number_result(call, window && target ? copy_object_to_window(window, text(call, 1), target, text(call, 3),
                                                                     top_left)
                                             : 0);
}

// CopyValue and CopyValueToForm: one object's value copied into another.
void copy_value_in_form(BuiltinCall* call)
{
    // Source and target are both looked up in the running form; copy_value_between_forms calls the
    // same function with two windows that the script names.
    set_number_result(call, copy_object_value(form(call), text(call, 0), form(call), text(call, 1)));
}

// The arguments come in pairs, window and object name, first for the source and then for the
// target. Both windows must be forms, or nothing is copied and the result is 0.
void copy_value_between_forms(BuiltinCall* call)
{
    HWND source = form_argument(call, 0);
    HWND target = form_argument(call, 2);
    set_number_result(call, source && target ? copy_object_value(source, text(call, 1), target, text(call, 3)) : 0);
}

// GetDropRecord: the last drag record received, into a script buffer.
void get_drop_record(BuiltinCall* call)
{
    // The address must have room for a whole DragRecord in one block. With less room
    // get_last_drop_record is not called, so the script's memory is left untouched and the result
    // is 0.
    auto* buffer = static_cast<DragRecord*>(script_bytes(call, 0, sizeof(DragRecord)));
    set_number_result(call, buffer ? get_last_drop_record(form(call), buffer) : 0);
}

// GetPaintStruct: the paint block kept at the last paint event, written only
// when its 32 bytes fit in the script block.
void get_paint_struct(BuiltinCall* call)
{
    auto* buffer = static_cast<char*>(script_bytes(call, 0, sizeof(PAINTSTRUCT)));
    set_number_result(call, buffer ? api_get_paint_struct(form(call), buffer) : 0);
}

// SetValueFromBuffer: `length` bytes of script memory become the object's
// text, read only when they all lie in one block.
void set_value_from_buffer(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    int32_t length = number(call, 3);
    // With length 0 the address is not looked at: an empty text stands in for it, so a script can
    // empty an object while passing an address that points nowhere.
    const char* bytes = length == 0 ? "" : static_cast<const char*>(script_bytes(call, 2, static_cast<DWORD>(length)));
    // A negative length is refused here whatever the lookup answered for it. The length -1, for
    // example, was looked up as 4,294,967,295 bytes, and it must not reach the write as a signed
    // count.
    bool readable = length >= 0 && bytes;
    set_number_result(call, window && readable ? api_set_value_from_buffer(window, text(call, 1), bytes, length) : 0);
}

// The index of the object named in a form window given by number; -1 when
// either is missing.
int object_of_form_argument(BuiltinCall* call, HWND* window)
{
    *window = form_argument(call, 0);
    // The window is written even when the answer is -1, and it may then be 0. Callers must
    // therefore test the index before they use the window.
    return *window ? find_object_by_name(*window, text(call, 1), nullptr, nullptr) : -1;
}

// GetValueLength: the length of the object's text plus one, measured whole
// (a text may pass 32,767 bytes, which the C API's 16-bit twin cannot say).
void get_value_length(BuiltinCall* call)
{
    HWND window;
    int index = object_of_form_argument(call, &window);
    // By the count described above an empty text gives 1, which leaves 0 to mean that the form or
    // the object is missing. A script can use the result directly as the number of bytes to
    // allocate for GetValueToBuffer.
    set_number_result(call, index < 0 ? 0 : get_object_text_length(window, index));
}

// GetValueToBuffer: the object's text and its NUL go to script memory only
// when they fit in the block from the address on; otherwise nothing is
// written and the result is 0.
void get_value_to_buffer(BuiltinCall* call)
{
    HWND window;
    int index = object_of_form_argument(call, &window);
    // The length is measured before the address is checked, because it decides how many bytes must
    // lie behind the address. A text of 10 characters needs 11 bytes, the NUL included.
    int needed = index < 0 ? 0 : get_object_text_length(window, index);
    // When there is no object the lookup asks for 1 byte, so it is not made with a size of zero.
    // Its answer does not matter then, since the index test below refuses the call.
    auto* buffer = static_cast<char*>(script_bytes(call, 2, static_cast<DWORD>(needed > 0 ? needed : 1)));
    set_number_result(call, index >= 0 && buffer ? get_object_text(window, index, buffer) : 0);
}

// SetTextProperty: the write cuts the text it is given, here a copy.
void set_text_property(BuiltinCall* call)
{
    char value[builtin_text_slot];
    // The formatted copy is cut to 255 characters and ended with a NUL, so the array holds a
    // complete text. The argument's own slot keeps what the script passed.
    std::snprintf(value, sizeof value, "%s", text(call, 2));
    set_number_result(call, api_set_text_property(form(call), text(call, 0), number(call, 1), value));
}

// SaveForm: the form of a form window written to the file named.
void save_form_builtin(BuiltinCall* call)
{
    HWND window = form_argument(call, 0);
    char name[builtin_text_slot];
    // The name goes on in a local array, so the argument slot stays as the script filled it
    // whatever happens to the copy.
    std::snprintf(name, sizeof name, "%s", text(call, 1));
    set_number_result(call, window ? save_window_form(window, name) : 0);
}

// A window handle as scripts see it: the unsigned 16-bit number.
int32_t handle_result(int16_t handle) { return static_cast<WORD>(handle); }

// Shared by the built-ins that turn a global switch on or off. The script gets the former value
// and can pass it back later to restore the state.
void switch_word(BuiltinCall* call, WORD* word)
{
    // The old value has to be taken before the word is overwritten. With the word at 1 and the
    // argument 0 the script gets 1 and the word becomes 0; an argument of 5 is stored as 1.
    set_number_result(call, *word);
    *word = number(call, 0) != 0 ? 1 : 0;
}

// One function serves all the rows from Abs to Randomize except Rnd. The code of the running call
// tells math_builtin which operation is meant, so a new row needs no function of its own as long
// as math_builtin knows the code.
void math(BuiltinCall* call)
{
    set_real_result(call, math_builtin(builtin_code(call), real(call, 0)));
}

// Separate from math because it reads no argument: 0.0 is passed in place of one, and the argument
// records are not touched.
void random_number(BuiltinCall* call)
{
    set_real_result(call, math_builtin(builtin_code(call), 0.0));
}

// SIZEOF works by the kind of the last push, whose argument the compiled code
// left on the stack.
void size_of_argument(BuiltinCall* call)
{
    // The case must match the last push, and each known case has to pop exactly what that push
    // left. The dispatcher puts the result on top afterwards, so a value left behind would stay
    // under it. A failed pop gives size 0 and no script fault.
    ValueStack* stack = call->run->stack;
    int32_t value = 0;
    ScriptValue popped;
    ReferencePair pair;
    int32_t size = 0;
    switch (static_cast<Opcode>(last_push_kind)) {
    case Opcode::PUSH_BYTE: size = vm_pop_long(stack, &value) ? 1 : 0; break;
    case Opcode::PUSH_INT: size = vm_pop_long(stack, &value) ? 2 : 0; break;
    case Opcode::PUSH_LONG:
        if (vm_pop_long(stack, &value)) {
            // For a long pushed as an immediate the value itself is the size, taken from its low
            // 16 bits: an immediate of 120 answers 120. Another long answers 4, its own width,
            // whatever its value is.
            size = last_push_immediate ? static_cast<int16_t>(value & 0xFFFF) : 4;
            // The mark is used up here. If it stayed set, a later SIZEOF of an ordinary long could
            // take that long's value for the size.
            last_push_immediate = 0;
        }
        break;
    case Opcode::PUSH_REAL: size = vm_pop_value(stack, &popped) ? 8 : 0; break;
    case Opcode::PUSH_STRING:
    case Opcode::PUSH_FIXSTR:
        // Such a push leaves two entries, the length on top and the text beneath it. The order of
        // the two pops matters, and the size is reported only when both succeed.
        if (vm_pop_long(stack, &value) && vm_pop_value(stack, &popped))
            size = static_cast<int16_t>(value & 0xFFFF);
        break;
    case Opcode::PUSH_RECORD:
        // A record lies on the stack as a reference, an offset and a size, so the size is read
        // from the pair and the record's bytes are not touched.
        if (pop_reference(&pair))
            size = static_cast<int16_t>(pair.size & 0xFFFF);
        break;
    // A far address is a 32-bit number. Left on the stack it would stay
    // under every value that follows, and a loop would fill the stack.
    case Opcode::PUSH_ADDRESS: size = vm_pop_long(stack, &value) ? 4 : 0; break;
    // An unknown kind pops nothing, because it is not known how many entries belong to it. The
    // script gets 0.
    default: break;
    }
    set_number_result(call, size);
}

// The result is the full path of the file, or an empty text when it cannot be opened.
void find_file(BuiltinCall* call)
{
    // OpenFile fills this record with the path it found. OF_EXIST opens the file and closes it
    // again, so no file handle remains to be closed here.
    OFSTRUCT of{};
    // Chosen before the search, so that a file that is not found gives an empty text and not the
    // number 0. The slot is already empty at this point: call_builtin_function cleared what
    // earlier calls had written to it.
    text_result(call);
    // OpenFile's path is OEM; the script takes it in its own letters.
    if (OpenFile(text(call, 0), &of, OF_EXIST) != HFILE_ERROR)
        result_text(call, oem_to_ansi_text(of.szPathName).c_str());
}

// Set while a message box of a script is open: a script that asks for a
// second one meanwhile (from a timer or another form's event) gets 0.
bool message_box_open = false;

// The flag is shared by all scripts of the runtime, not kept for each form, so one open box holds
// back the boxes of other forms as well.
void script_message_box(BuiltinCall* call)
{
    // A script that gets 0 here cannot have it confused with a button, since the button numbers of
    // MessageBox start at 1.
    if (message_box_open) {
        set_number_result(call, 0);
        return;
    }
    // Set before the delay and not just before the box, so that a script started during the delay
    // is refused too.
    message_box_open = true;
    // Let the script's own window finish painting before the box covers it.
    delay(call->run->window, 200);
    // The box has no owner window, so it does not disable the form. Other events of the
    // application can therefore still run scripts while it is open, which is the case that the
    // flag guards against.
    int button = MessageBox(0, text(call, 0), text(call, 1), static_cast<UINT>(number(call, 2)));
    // Cleared as soon as the box is gone and before the result is stored. A path that left the
    // function without this line would refuse message boxes from then on.
    message_box_open = false;
    set_number_result(call, button);
}

// The running module's variables block, which holds every variable passed
// by reference (0 for a module without one).
HGLOBAL variables_block(BuiltinCall* call)
{
    // The four built-ins that move variables pass this handle along with a reference. A module
    // without variables has no block to look up, and the null pointer must not enter the
    // conversion below.
    if (!call->run->variables)
        return 0;
    // The run keeps a native pointer, while the functions called want the handle. The pointer is
    // turned into a far address, its selector is looked up, and the low word of GlobalHandle's
    // answer is the handle; the high word holds the selector.
    return static_cast<HGLOBAL>(LOWORD(GlobalHandle(SELECTOROF(native_to_far(call->run->variables)))));
}

// Filled for V arguments only. The pair holds an offset and a size, not an address, and has a
// meaning only together with the variables block of the running module.
const ReferencePair& reference(BuiltinCall* call, int index)
{
    return call->arguments[index].reference;
}

// The built-ins that move a variable passed by reference: the result is that
// of the function.
void store_global(BuiltinCall* c)
{
    // The name is argument 0 and the variable argument 1. The number of bytes comes from the
    // reference, so the script has no separate length to pass.
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, set_global_block(variables_block(c), text(c, 0), variable.offset, variable.size));
}

// The counterpart of store_global, with the same arguments in the same order. Here the script's
// variable is the destination, and its own size is passed along with its offset.
void load_global(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, get_global_block(variables_block(c), text(c, 0), variable.offset, variable.size));
}

// The file number comes first and the variable second. The variable's size is the byte count: for
// a variable of 20 bytes the request is for 20 bytes.
void read_file_bytes(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, read_script_bytes(variables_block(c), number(c, 0), variable.offset, variable.size));
}

// Mirrors read_file_bytes: the same block, offset and size describe the bytes, which are now the
// source.
void write_file_bytes(BuiltinCall* c)
{
    const ReferencePair& variable = reference(c, 1);
    set_number_result(c, write_script_bytes(variables_block(c), number(c, 0), variable.offset, variable.size));
}

// The connect block of the four texts in slot 2, which open_session gets.
void open_session_with_texts(BuiltinCall* call)
{
    // The texts must be copied before the block is built. The dispatcher puts the second string
    // argument into slot 2, which is also the slot that receives the block, so building from the
    // arguments directly would overwrite one of them while it is still being read.
    char texts[4][builtin_text_slot];
    const char* const joined[4] = {texts[0], texts[1], texts[2], texts[3]};
    // Whole buffers of 256 bytes are copied. That stays inside the sources, since the first two
    // texts have slots of that size and the other two have buffers of the same size in the call
    // record, and it brings the closing NUL along.
    for (int i = 0; i < 4; ++i)
        std::memcpy(texts[i], text(call, i), builtin_text_slot);
    // Taking the slot through scratch_slot marks all of it as written. Otherwise only the length
    // of the second argument would be cleared before the next built-in, and the rest of the
    // connect block would stay in the run's work block.
    char* block = scratch_slot(call, 2);
    build_connect_block(joined, block);
    set_number_result(call, open_session(call->run->window, 0, block));
}

// FileDialog$: the title, the starting name and the patterns cut to 80
// characters each; the result is the name as the dialog leaves it.
constexpr int file_dialog_text_limit = 80;
// A text goes in by three arguments and one comes back. The return value of script_file_dialog is
// not used, so what the script learns about the user's choice is the name alone.
void file_dialog_builtin(BuiltinCall* call)
{
    char title[file_dialog_text_limit + 1];
    // Larger than the limit for the starting name, because the dialog writes its answer here. The
    // copy below is cut to 80 characters, but the name that comes back may use the whole array.
    char name[FILE_DIALOG_NAME_SIZE];
    char patterns[file_dialog_text_limit + 1];
    std::snprintf(title, sizeof title, "%s", text(call, 0));
    std::snprintf(name, file_dialog_text_limit + 1, "%s", text(call, 1));
    std::snprintf(patterns, sizeof patterns, "%s", text(call, 2));
    // The name goes both in and out, while the title and the patterns are only handed in. The last
    // argument is the script's number, passed on unchanged.
    script_file_dialog(form(call), title, name, patterns, number(call, 3));
    result_text(call, name);
}

// GenerateForm: its two texts are the buffers that receive the definition
// file chosen and the form's name.
void generate_form_builtin(BuiltinCall* call)
{
    // The arrays belong to this call and are gone when it returns. The texts that the function
    // writes into them do not reach the script, which gets only the number.
    char definition_name[builtin_text_slot];
    char form_name[builtin_text_slot];
    std::snprintf(definition_name, sizeof definition_name, "%s", text(call, 0));
    std::snprintf(form_name, sizeof form_name, "%s", text(call, 1));
    set_number_result(call, generate_form_from_definition(form(call), definition_name, form_name));
}

// SqlGetText$ and SqlSessionText35$: the text the session writes into the
// result slot, empty when nothing is sent.
void session_text_result(BuiltinCall* call, bool first_session)
{
    // One function for two built-ins. The session number in argument 0 is read only when
    // first_session is false; the other form works on the running form's first session and needs
    // none.
    char* out = text_result(call);
    out[0] = '\0';
    if (first_session)
        first_session_text_35(form(call), out);
    else
        session_get_text(form(call), number(call, 0), out);
}

// The blocks of the column requests: the result is what the block holds
// (0 or an empty text for none), and the block is freed.
void column_text_result(BuiltinCall* call, HGLOBAL block)
{
    // The text is taken out before the block is freed below. It passes through result_text, so a
    // column value longer than 255 characters reaches the script cut to that length.
    result_text(call, text_of_handle(block).c_str());
    if (block)
        GlobalFree(block);
}

// The numeric counterpart of column_text_result: it takes over the block, reads one value from its
// start and frees it. T has to be a type that may be copied byte by byte, as the int32_t and
// double used here are.
template <typename T>
T take_block_value(HGLOBAL block)
{
    // Zero is what the script gets when there is no block, when it cannot be locked, or when it is
    // shorter than the type, for example 4 bytes where a double needs 8.
    T value{};
    // The lock object lives inside the if statement and is gone before GlobalFree runs. The bytes
    // are copied rather than read through a typed pointer, so their alignment in the block does
    // not matter.
    if (LockedBlock<const T> held(block); held && held.size() >= sizeof(T))
        std::memcpy(&value, held.get(), sizeof(T));
    // Freed even when the block was too short to give a value; only handle 0 is left out.
    if (block)
        GlobalFree(block);
    return value;
}

// SqlReadLongToFile and SqlWriteLongFromFile: the handle, the three texts
// that name the value and the file.
void long_value_file(BuiltinCall* c)
{
    // Arguments 1 to 4 are passed in script order in both directions. The comparison with one code
    // is enough, because just these two rows of the table lead here and everything else is a
    // write.
    if (builtin_code(c) == BuiltinCode::SqlReadLongToFile)
        set_number_result(c, static_cast<int32_t>(sql_read_long_value_to_file(form(c), number(c, 0), text(c, 1),
                                                                             text(c, 2), text(c, 3), text(c, 4))));
    else
        set_number_result(c, sql_write_long_value_from_file(form(c), number(c, 0), text(c, 1), text(c, 2),
                                                            text(c, 3), text(c, 4)));
}

// MoveObject to GetObjectSize name an object; MoveForm to GetScreenSize work
// on the form window.
void change_object_geometry(BuiltinCall* c)
{
    // The object's name is argument 0, so the two numbers follow at 1 and 2. MoveObject and
    // SizeObject both come here, and the code passed along tells change_geometry which of them is
    // meant.
    set_number_result(c, static_cast<int32_t>(change_geometry(form(c), text(c, 0), builtin_code(c), number(c, 1),
                                                              number(c, 2))));
}

void query_object_geometry(BuiltinCall* c)
{
    // Serves GetObjectPos and GetObjectSize; the code selects what is asked.
    set_number_result(c, static_cast<int32_t>(query_geometry(form(c), text(c, 0), builtin_code(c))));
}

void change_form_geometry(BuiltinCall* c)
{
    // A null name makes the form itself the subject. As no name is passed by the script, the two
    // numbers are at 0 and 1, one place earlier than for an object.
    set_number_result(c, static_cast<int32_t>(change_geometry(form(c), nullptr, builtin_code(c), number(c, 0),
                                                              number(c, 1))));
}

void query_form_geometry(BuiltinCall* c)
{
    // Serves GetFormPos, GetFormSize, GetClientSize and GetScreenSize, told apart by the code
    // alone. The name is null here too, since no object is involved.
    set_number_result(c, static_cast<int32_t>(query_geometry(form(c), nullptr, builtin_code(c))));
}

// A row ties one code to one function. The function is a plain pointer, which a lambda without
// captures converts to, so the whole list can be evaluated at compile time.
struct ImplementedRow {
    // The key: it becomes an index into the lookup table, so it must lie between
    // first_builtin_function and last_builtin_function.
    BuiltinCode code;
    // Reads its arguments from the call record and leaves its result there. If it sets none, the
    // script gets the number 0.
    BuiltinImplementation implementation;
};

// TimerStart and TimerStop share this function. The code decides between them, and the number goes
// on as the script gave it.
void timer(BuiltinCall* call)
{
    set_number_result(call, set_script_timer(call->run->window, builtin_code(call), number(call, 0)));
}

// ChDir, Kill, MkDir and RmDir: one path, a result of 1 or 0.
void path_operation(BuiltinCall* call)
{
    // The last parameter of file_system_operation carries a second text: RenameFile passes the new
    // name in it and CurDir receives the directory through it. These four operations have neither,
    // so they hand over an empty buffer whose contents are dropped.
    char unused[builtin_text_slot] = "";
    set_number_result(call, file_system_operation(call->run->window, builtin_code(call), text(call, 0), unused));
}

// GetCurRow, GetCurCol, GetRowCount and GetColCount differ only in the code that is passed on.
void position_query(BuiltinCall* c)
{
    set_number_result(c, query_object_position(form(c), text(c, 0), builtin_code(c)));
}

// The order of the rows does not matter, because implementation_table places each by its code. The
// argument numbers used in a row must fit the letters in the table of built-ins: text() of an N
// argument would be a null pointer. Where a row hands text_result straight to a function, that
// function writes into slot 1, which holds no argument and so cannot overwrite a text being read.
constexpr ImplementedRow implemented_rows[] = {
    {BuiltinCode::GetCurText, [](BuiltinCall* c) { get_object_value(form(c), text(c, 0), text_result(c), -1, -1); }},
    {BuiltinCode::GetText,
     [](BuiltinCall* c) { get_object_value(form(c), text(c, 0), text_result(c), number(c, 1), number(c, 2)); }},
    {BuiltinCode::GetCheck, [](BuiltinCall* c) { set_number_result(c, get_object_check(form(c), text(c, 0))); }},
    {BuiltinCode::Asc, [](BuiltinCall* c) { set_number_result(c, first_char_code(text(c, 0))); }},
    {BuiltinCode::Chr, [](BuiltinCall* c) { char_from_code(number(c, 0), text_result(c)); }},
    {BuiltinCode::Str,
     [](BuiltinCall* c) {
         // The entry's own type decides the format. An integer is written from its 32-bit value
         // and gets the integer format; the rest arrive as doubles and use the real one.
         if (c->arguments[0].type == 'N')
             format_integer(number(c, 0), text_result(c));
         else
             format_real(real(c, 0), text_result(c));
     }},
    {BuiltinCode::Val, [](BuiltinCall* c) { set_real_result(c, text_to_real(text(c, 0))); }},
    {BuiltinCode::Len, [](BuiltinCall* c) { set_number_result(c, text_length(text(c, 0))); }},
    {BuiltinCode::Space, [](BuiltinCall* c) { blank_text(number(c, 0), text_result(c)); }},
    {BuiltinCode::String,
     [](BuiltinCall* c) { fill_text(number(c, 0), static_cast<char>(number(c, 1)), text_result(c)); }},
    {BuiltinCode::Left, [](BuiltinCall* c) { left_text(text(c, 0), number(c, 1), text_result(c)); }},
    {BuiltinCode::Right, [](BuiltinCall* c) { right_text(text(c, 0), number(c, 1), text_result(c)); }},
    {BuiltinCode::Mid, [](BuiltinCall* c) { mid_text(text(c, 0), number(c, 1), number(c, 2), text_result(c)); }},
    {BuiltinCode::InStr, [](BuiltinCall* c) { set_number_result(c, find_text(text(c, 0), text(c, 1), 1)); }},
    {BuiltinCode::InStrFrom,
     [](BuiltinCall* c) { set_number_result(c, find_text(text(c, 1), text(c, 2), number(c, 0))); }},
    {BuiltinCode::LTrim, [](BuiltinCall* c) { trim_leading(text(c, 0), text_result(c)); }},
    {BuiltinCode::RTrim, [](BuiltinCall* c) { trim_trailing(text(c, 0), text_result(c)); }},
    {BuiltinCode::Date,
     [](BuiltinCall* c) {
         // Date and Time each take their own reading of the clock. A script that calls one after
         // the other around midnight can get a date and a time that belong to different days.
         DosTimestamp now;
         get_dos_timestamp(&now);
         date_text(now, text_result(c));
     }},
    {BuiltinCode::Time,
     [](BuiltinCall* c) {
         DosTimestamp now;
         get_dos_timestamp(&now);
         time_text(now, text_result(c));
     }},
    {BuiltinCode::SetText,
     [](BuiltinCall* c) { set_number_result(c, set_object_value(form(c), text(c, 0), -1, -1, text(c, 1))); }},
    {BuiltinCode::SetCellText,
     [](BuiltinCall* c) {
         // The script gives the text before the two cell numbers, while the function wants the
         // numbers first. SetText calls the same function with -1 for both, as it names no cell.
         set_number_result(c, set_object_value(form(c), text(c, 0), number(c, 2), number(c, 3), text(c, 1)));
     }},
    {BuiltinCode::GetCurRow, position_query},
    {BuiltinCode::GetCurCol, position_query},
    {BuiltinCode::GetRowCount, position_query},
    {BuiltinCode::GetColCount, position_query},
    {BuiltinCode::SetCurPos,
     [](BuiltinCall* c) {
         set_number_result(c, set_object_position(form(c), text(c, 0), number(c, 1), number(c, 2)));
     }},
    {BuiltinCode::AddLine,
     [](BuiltinCall* c) {
         // AddLine, InsertLine and DeleteLine share edit_object_items and are told apart by the
         // code. AddLine names no line and passes -1.
         set_number_result(c, edit_object_items(form(c), text(c, 0), -1, -1, text(c, 1), BuiltinCode::AddLine));
     }},
    {BuiltinCode::InsertLine,
     [](BuiltinCall* c) {
         // The line number is the last argument in the script but comes before the text in the
         // call.
         int done = edit_object_items(form(c), text(c, 0), number(c, 2), -1, text(c, 1), BuiltinCode::InsertLine);
         set_number_result(c, done);
     }},
    {BuiltinCode::DeleteLine,
     [](BuiltinCall* c) {
         // A deletion has no text, so an empty one fills the parameter; the line number is
         // argument 1 here and not 2 as for InsertLine.
         set_number_result(c, edit_object_items(form(c), text(c, 0), number(c, 1), -1, "", BuiltinCode::DeleteLine));
     }},
    {BuiltinCode::FindFile, find_file},
    {BuiltinCode::SetColWidth,
     [](BuiltinCall* c) { set_number_result(c, set_column_width(form(c), text(c, 0), number(c, 1), number(c, 2))); }},
    {BuiltinCode::GetColWidth,
     [](BuiltinCall* c) { set_number_result(c, get_column_width(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SetRowHeight,
     [](BuiltinCall* c) { set_number_result(c, set_row_height(form(c), text(c, 0), number(c, 1), number(c, 2))); }},
    {BuiltinCode::GetRowHeight,
     [](BuiltinCall* c) { set_number_result(c, get_row_height(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SetString, [](BuiltinCall* c) { set_number_result(c, set_global_string(text(c, 0), text(c, 1))); }},
    {BuiltinCode::GetString, [](BuiltinCall* c) { get_global_string(text(c, 0), text_result(c)); }},
    {BuiltinCode::SetVal, [](BuiltinCall* c) { set_number_result(c, set_global_number(text(c, 0), real(c, 1))); }},
    {BuiltinCode::GetVal,
     [](BuiltinCall* c) {
         // This is what the script gets when get_global_number writes nothing. Its return value is
         // not used, so a script cannot tell a missing number from a stored 0.
         double value = 0.0;
         get_global_number(text(c, 0), &value);
         set_real_result(c, value);
     }},
    {BuiltinCode::TimerStart, timer},
    {BuiltinCode::TimerStop, timer},
    {BuiltinCode::ChDir, path_operation},
    {BuiltinCode::Kill, path_operation},
    {BuiltinCode::MkDir, path_operation},
    {BuiltinCode::RenameFile,
     [](BuiltinCall* c) {
         // The new name goes through the parameter that CurDir uses for its answer, which is a
         // writable buffer. The argument is constant, hence the copy.
         char second[builtin_text_slot];
         std::snprintf(second, sizeof second, "%s", text(c, 1));
         set_number_result(c, file_system_operation(c->run->window, BuiltinCode::RenameFile, text(c, 0), second));
     }},
    {BuiltinCode::RmDir, path_operation},
    {BuiltinCode::Shell,
     [](BuiltinCall* c) {
         set_number_result(c, static_cast<int32_t>(run_command_line(text(c, 0), static_cast<UINT>(number(c, 1)))));
     }},
    {BuiltinCode::UCase,
     [](BuiltinCall* c) {
         // The text is first copied to the result slot, because AnsiUpper changes it in place. The
         // second text_result returns the same slot without clearing it.
         result_text(c, text(c, 0));
         AnsiUpper(text_result(c));
     }},
    {BuiltinCode::LCase,
     [](BuiltinCall* c) {
         // The same two steps as for UCase: copy to the result slot, then change the letters
         // there.
         result_text(c, text(c, 0));
         AnsiLower(text_result(c));
     }},
    {BuiltinCode::MsgBox, script_message_box},
    {BuiltinCode::GetFormTitle,
     [](BuiltinCall* c) { GetWindowText(c->run->window, text_result(c), builtin_text_slot); }},
    {BuiltinCode::CurDir,
     [](BuiltinCall* c) { file_system_operation(c->run->window, BuiltinCode::CurDir, text(c, 0), text_result(c)); }},
    {BuiltinCode::FileDialog, file_dialog_builtin},
    {BuiltinCode::SqlOpenSession, open_session_with_texts},
    {BuiltinCode::SqlGetText, [](BuiltinCall* c) { session_text_result(c, false); }},
    {BuiltinCode::SqlExecuteAll,
     [](BuiltinCall* c) { set_number_result(c, execute_sql(form(c), number(c, 0), text(c, 1), text(c, 2), 0)); }},
    {BuiltinCode::SqlExecute,
     [](BuiltinCall* c) {
         // The last argument is a row limit. SqlExecuteAll makes the same call with 0 in its
         // place.
         set_number_result(c, execute_sql(form(c), number(c, 0), text(c, 1), text(c, 2), SQL_REQUEST_ROW_LIMIT));
     }},
    {BuiltinCode::SqlGenerateForm,
     [](BuiltinCall* c) {
         // The script's order is text, session number, text, while the function takes the number
         // first and the script's first text last. The indexes are crossed on purpose.
         set_number_result(c, generate_form_from_sql_table(form(c), number(c, 1), text(c, 2), text(c, 0)));
     }},
    {BuiltinCode::PrintQueryReport,
     [](BuiltinCall* c) {
         set_number_result(c, print_query_report(form(c), number(c, 0), text(c, 1), text(c, 2), number(c, 3)));
     }},
    {BuiltinCode::PrintObjectReport,
     [](BuiltinCall* c) { set_number_result(c, print_object_report(form(c), text(c, 0), text(c, 1), number(c, 2))); }},
    {BuiltinCode::SqlFetchInto,
     [](BuiltinCall* c) {
         set_number_result(c, session_request_3_into_object(form(c), number(c, 0), text(c, 1), number(c, 2)));
     }},
    {BuiltinCode::SqlCloseSession, [](BuiltinCall* c) { set_number_result(c, close_session(form(c), number(c, 0))); }},
    {BuiltinCode::SqlFirstStatus,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(first_session_status(form(c)))); }},
    {BuiltinCode::SqlFirstRequest8,
     [](BuiltinCall* c) {
         set_number_result(c, static_cast<int32_t>(first_session_request_8(form(c), static_cast<int16_t>(number(c, 0)))));
     }},
    {BuiltinCode::SqlFirstRequest7,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(first_session_request_7(form(c)))); }},
    {BuiltinCode::SqlExecStatement,
     [](BuiltinCall* c) { set_number_result(c, execute_statement(form(c), number(c, 0), text(c, 1))); }},
    {BuiltinCode::SqlFetchIntoObject,
     [](BuiltinCall* c) { set_number_result(c, session_request_5_into_object(form(c), number(c, 0), text(c, 1))); }},
    {BuiltinCode::SqlOpenCursor, [](BuiltinCall* c) { set_number_result(c, open_cursor(form(c), number(c, 0))); }},
    {BuiltinCode::SqlCloseCursor,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(close_cursor(form(c), number(c, 0)))); }},
    {BuiltinCode::SqlCommit,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(session_commit(form(c), number(c, 0)))); }},
    {BuiltinCode::SqlRollback,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(session_request_15(form(c), number(c, 0)))); }},
    {BuiltinCode::SqlBegin,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(session_request_17(form(c), number(c, 0)))); }},
    {BuiltinCode::DrawChart,
     [](BuiltinCall* c) {
         // Five of the six arguments are texts. The first two lie in the slots of the work block
         // and the other three in the call record, so all of them remain readable until draw_chart
         // has returned.
         ChartRequest request{form(c), text(c, 0), text(c, 1), text(c, 2), static_cast<WORD>(number(c, 3)), 0,
                              text(c, 4), text(c, 5)};
         set_number_result(c, draw_chart(request));
     }},
    {BuiltinCode::SqlSendNamedValue,
     [](BuiltinCall* c) {
         set_number_result(c, session_send_named_value(number(c, 0), number(c, 1), text(c, 2), number(c, 3),
                                                       number(c, 4)));
     }},
    {BuiltinCode::SqlRequest22,
     [](BuiltinCall* c) { column_text_result(c, session_request_22(number(c, 0), number(c, 1), number(c, 2))); }},
    {BuiltinCode::SqlRequest23,
     [](BuiltinCall* c) {
         // The answer comes as a block holding a 32-bit integer. take_block_value reads and frees
         // it, and gives 0 when no block comes back.
         set_number_result(c, take_block_value<int32_t>(session_request_23(number(c, 0), number(c, 1))));
     }},
    {BuiltinCode::SqlRequest24,
     [](BuiltinCall* c) {
         // Here the value is in the return value itself and there is no block to free. Its low
         // word is read as a signed 16-bit number, so 0xFFFF reaches the script as -1.
         set_number_result(c, static_cast<int16_t>(LOWORD(session_request_24(number(c, 0), number(c, 1)))));
     }},
    {BuiltinCode::SqlRequest26,
     [](BuiltinCall* c) { set_real_result(c, take_block_value<double>(session_request_26(number(c, 0), number(c, 1)))); }},
    {BuiltinCode::SqlRequest25,
     [](BuiltinCall* c) { set_number_result(c, LOBYTE(LOWORD(session_request_25(number(c, 0), number(c, 1))))); }},
    {BuiltinCode::SqlTextRequest,
     [](BuiltinCall* c) {
         // SqlTextRequest and SqlTextRequestInto use one function; the constant selects the kind
         // of request, and only this one takes a further number from the script.
         set_number_result(c, session_text_request_into_object(form(c), number(c, 0), text(c, 1), text(c, 2),
                                                               SESSION_CATALOG, static_cast<WORD>(number(c, 3))));
     }},
    {BuiltinCode::SqlTextRequestInto,
     [](BuiltinCall* c) {
         set_number_result(c, session_text_request_into_object(form(c), number(c, 0), text(c, 1), text(c, 2),
                                                               SESSION_DESCRIBE, 0));
     }},
    {BuiltinCode::SqlRequest29Into,
     [](BuiltinCall* c) {
         set_number_result(c, session_request_29_into_object(form(c), number(c, 0), text(c, 1), number(c, 2)));
     }},
    {BuiltinCode::SqlSessionKind,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(get_session_kind(form(c), number(c, 0)))); }},
    {BuiltinCode::SqlRequest32,
     [](BuiltinCall* c) { set_number_result(c, session_request_32(form(c), number(c, 0), number(c, 1))); }},
    {BuiltinCode::SqlPost31, [](BuiltinCall* c) { set_number_result(c, session_post_31(form(c), number(c, 0))); }},
    {BuiltinCode::SqlSessionText35, [](BuiltinCall* c) { session_text_result(c, true); }},
    {BuiltinCode::SqlReadLongToFile, long_value_file},
    {BuiltinCode::SqlWriteLongFromFile, long_value_file},
    {BuiltinCode::PadText, [](BuiltinCall* c) { pad_text(text(c, 0), number(c, 1), text(c, 2), text_result(c)); }},
    {BuiltinCode::FindInRow,
     [](BuiltinCall* c) {
         set_number_result(c, find_in_row(form(c), text(c, 0), number(c, 2), number(c, 3), text(c, 1)));
     }},
    {BuiltinCode::FindInColumn,
     [](BuiltinCall* c) {
         // The two numbers are passed in the opposite order from FindInRow, argument 3 before
         // argument 2. Making the two rows look alike would exchange the meaning of the script's
         // arguments.
         set_number_result(c, find_in_column(form(c), text(c, 0), number(c, 3), number(c, 2), text(c, 1)));
     }},
    {BuiltinCode::IsHidden, [](BuiltinCall* c) { set_number_result(c, is_object_hidden(form(c), text(c, 0))); }},
    {BuiltinCode::AddColumn,
     [](BuiltinCall* c) {
         // Adding needs no position, so 0 is passed for it; InsertColumn takes it from argument 2
         // and DeleteColumn from argument 1.
         set_number_result(c, edit_object_columns(form(c), text(c, 0), 0, text(c, 1), BuiltinCode::AddColumn));
     }},
    {BuiltinCode::InsertColumn,
     [](BuiltinCall* c) {
         int done = edit_object_columns(form(c), text(c, 0), number(c, 2), text(c, 1), BuiltinCode::InsertColumn);
         set_number_result(c, done);
     }},
    {BuiltinCode::DeleteColumn,
     [](BuiltinCall* c) {
         set_number_result(c, edit_object_columns(form(c), text(c, 0), number(c, 1), "", BuiltinCode::DeleteColumn));
     }},
    // copy_file answers 0 on success; the script sees 1 on success, else 0.
    {BuiltinCode::FileCopy, [](BuiltinCall* c) { set_number_result(c, copy_file(text(c, 0), text(c, 1)) == 0); }},
    {BuiltinCode::HiWord,
     [](BuiltinCall* c) { set_number_result(c, (static_cast<uint32_t>(number(c, 0)) >> 16) & 0xFFFF); }},
    {BuiltinCode::LoWord, [](BuiltinCall* c) { set_number_result(c, number(c, 0) & 0xFFFF); }},
    {BuiltinCode::MakeLong,
     [](BuiltinCall* c) {
         // Argument 0 is the low half and argument 1 the high half: MakeLong(1, 2) gives
         // 0x00020001, which is 131073. The low half is masked because a negative number would
         // otherwise set the upper 16 bits too, and the shift is done unsigned so that a large
         // high half does not overflow.
         set_number_result(c, static_cast<int32_t>((static_cast<uint32_t>(number(c, 1)) << 16) |
                                                   (static_cast<uint32_t>(number(c, 0)) & 0xFFFF)));
     }},
    {BuiltinCode::ModulePath, [](BuiltinCall* c) { module_path(c->run->window, text_result(c)); }},
    {BuiltinCode::StoreGlobal, store_global},
    {BuiltinCode::LoadGlobal, load_global},
    {BuiltinCode::DiskFree, [](BuiltinCall* c) { set_number_result(c, disk_free_space(c->run->window, text(c, 0))); }},
    {BuiltinCode::Overwrite,
     [](BuiltinCall* c) { overlay_text(text(c, 0), number(c, 1), text(c, 2), number(c, 3), text_result(c)); }},
    {BuiltinCode::FileOpen,
     [](BuiltinCall* c) {
         set_number_result(c, open_script_file(c->run->window, text(c, 0), static_cast<UINT>(number(c, 1))));
     }},
    {BuiltinCode::FileClose, [](BuiltinCall* c) { set_number_result(c, close_script_file(number(c, 0))); }},
    {BuiltinCode::FileSeek,
     [](BuiltinCall* c) { set_number_result(c, seek_script_file(number(c, 0), number(c, 1), number(c, 2))); }},
    {BuiltinCode::FileReadChar, [](BuiltinCall* c) { read_script_char(number(c, 0), text_result(c)); }},
    {BuiltinCode::FileReadLine, [](BuiltinCall* c) { read_script_line(number(c, 0), text_result(c)); }},
    {BuiltinCode::FileReadBytes, read_file_bytes},
    {BuiltinCode::FileWriteChar,
     [](BuiltinCall* c) { set_number_result(c, write_script_char(number(c, 0), text(c, 1))); }},
    {BuiltinCode::FileWriteLine,
     [](BuiltinCall* c) { set_number_result(c, write_script_line(number(c, 0), text(c, 1))); }},
    {BuiltinCode::FileWriteBytes, write_file_bytes},
    {BuiltinCode::SizeOf, size_of_argument},
    {BuiltinCode::FileEOF, [](BuiltinCall* c) { set_number_result(c, script_file_at_end(number(c, 0))); }},
    {BuiltinCode::EvaluateFields, [](BuiltinCall* c) { set_number_result(c, evaluate_fields(form(c), text(c, 0))); }},
    {BuiltinCode::EnableControlChecked,
     [](BuiltinCall* c) { set_number_result(c, enable_field_control_checked(form(c), text(c, 0))); }},
    {BuiltinCode::EnableControl,
     [](BuiltinCall* c) { set_number_result(c, enable_field_control(form(c), text(c, 0))); }},
    {BuiltinCode::DisableControl,
     [](BuiltinCall* c) { set_number_result(c, disable_field_control(form(c), text(c, 0))); }},
    {BuiltinCode::Rgb,
     [](BuiltinCall* c) {
         // Red lies in the lowest byte, then green, then blue, as in a Windows COLORREF. Rgb(255,
         // 128, 0) gives 255 + 128 * 256 = 33023. Each part is masked to 8 bits, so 256 counts as
         // 0 and does not spill into the next colour.
         set_number_result(c, ((number(c, 2) & 0xFF) << 16) | ((number(c, 1) & 0xFF) << 8) | (number(c, 0) & 0xFF));
     }},
    {BuiltinCode::SetBackColor,
     [](BuiltinCall* c) { set_number_result(c, set_named_back_color(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SetTextColor,
     [](BuiltinCall* c) { set_number_result(c, set_named_text_color(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SetTextFlags,
     [](BuiltinCall* c) {
         set_number_result(c, set_named_text_format(form(c), text(c, 0), static_cast<WORD>(number(c, 1))));
     }},
    {BuiltinCode::Format, [](BuiltinCall* c) { format_fixed(real(c, 0), number(c, 1), number(c, 2), text_result(c)); }},
    {BuiltinCode::Abs, math},
    {BuiltinCode::Sgn, math},
    {BuiltinCode::Sqr, math},
    {BuiltinCode::Cos, math},
    {BuiltinCode::Sin, math},
    {BuiltinCode::Tan, math},
    {BuiltinCode::Atn, math},
    {BuiltinCode::Exp, math},
    {BuiltinCode::Log, math},
    {BuiltinCode::Fix, math},
    {BuiltinCode::Int, math},
    {BuiltinCode::Rnd, random_number},
    {BuiltinCode::Randomize, math},
    {BuiltinCode::MoveObject, change_object_geometry},
    {BuiltinCode::GetObjectPos, query_object_geometry},
    {BuiltinCode::SizeObject, change_object_geometry},
    {BuiltinCode::GetObjectSize, query_object_geometry},
    {BuiltinCode::MoveForm, change_form_geometry},
    {BuiltinCode::GetFormPos, query_form_geometry},
    {BuiltinCode::SizeForm, change_form_geometry},
    {BuiltinCode::GetFormSize, query_form_geometry},
    {BuiltinCode::GetClientSize, query_form_geometry},
    {BuiltinCode::GetScreenSize, query_form_geometry},
    {BuiltinCode::SetSeparator, [](BuiltinCall* c) { set_data_separator(text(c, 0), text_result(c)); }},
    {BuiltinCode::SqlQuote, [](BuiltinCall* c) { quote_sql_text(text(c, 0), text(c, 1), text_result(c)); }},
    {BuiltinCode::EnableZoom, [](BuiltinCall* c) { switch_word(c, &zoom_enabled); }},
    {BuiltinCode::WinGetHandle,
     [](BuiltinCall* c) { set_number_result(c, static_cast<WORD>(get_object_window(form(c), text(c, 0)))); }},
    {BuiltinCode::WinGetParent,
     [](BuiltinCall* c) {
         HWND window = static_cast<HWND>(static_cast<WORD>(number(c, 0)));
         // A handle that is no window gives 0 without a call to GetParent. The cast to WORD keeps
         // a handle from 0x8000 on positive for the script.
         set_number_result(c, IsWindow(window) ? static_cast<WORD>(GetParent(window)) : 0);
     }},
    {BuiltinCode::PopupAtObject, popup_at_running_object},
    {BuiltinCode::RaiseEvent,
     [](BuiltinCall* c) {
         HWND window = static_cast<HWND>(static_cast<WORD>(number(c, 0)));
         set_number_result(c, post_object_event(window, text(c, 1), static_cast<WORD>(number(c, 2)), number(c, 3)));
     }},
    {BuiltinCode::EnableDataDisplay, [](BuiltinCall* c) { switch_word(c, &data_display_enabled); }},
    {BuiltinCode::Environ, [](BuiltinCall* c) { get_environment(text(c, 0), text_result(c), builtin_text_slot); }},
    {BuiltinCode::Compress,
     [](BuiltinCall* c) { set_number_result(c, api_compress(text(c, 0), text(c, 1), text(c, 2))); }},
    {BuiltinCode::Expand, [](BuiltinCall* c) { set_number_result(c, api_expand(text(c, 0), text(c, 1), text(c, 2))); }},
    {BuiltinCode::GetFocus, [](BuiltinCall* c) { get_focus_object_name(form(c), text_result(c)); }},
    {BuiltinCode::SetSelection,
     [](BuiltinCall* c) {
         set_number_result(c, select_edit_text(form(c), text(c, 0), number(c, 1), number(c, 2), number(c, 3)));
     }},
    {BuiltinCode::ReplaceSelection,
     [](BuiltinCall* c) { set_number_result(c, replace_edit_selection(form(c), text(c, 0), text(c, 1))); }},
    {BuiltinCode::GetKeyState, [](BuiltinCall* c) { set_number_result(c, GetKeyState(number(c, 0)) != 0 ? 1 : 0); }},
    {BuiltinCode::EnableKeyEvents,
     [](BuiltinCall* c) { set_number_result(c, set_key_event_switch(form(c), number(c, 0))); }},
    {BuiltinCode::ReportCall9, call_report_engine},
    {BuiltinCode::ReportCall10, call_report_engine},
    {BuiltinCode::ReportCall16, call_report_engine},
    {BuiltinCode::ReportCall13, call_report_engine},
    {BuiltinCode::ReportPrinterDC, call_report_engine},
    {BuiltinCode::ReportCall18, call_report_engine},
    {BuiltinCode::ReportCall23, call_report_engine},
    {BuiltinCode::ReportCall24, call_report_engine},
    {BuiltinCode::ReportCall17, call_report_engine},
    {BuiltinCode::ReportCall14, call_report_engine},
    {BuiltinCode::ReportCall15, call_report_engine},
    {BuiltinCode::ReportCall22, call_report_engine},
    {BuiltinCode::ReportCall12, call_report_engine},
    {BuiltinCode::ReportCall19, call_report_engine},
    {BuiltinCode::ReportCall20, call_report_engine},
    {BuiltinCode::ReportCall21, call_report_engine},
    {BuiltinCode::PrintObject, [](BuiltinCall* c) { set_number_result(c, print_form_object(form(c), text(c, 0))); }},
    {BuiltinCode::PrintFile, [](BuiltinCall* c) { set_number_result(c, print_text_file(form(c), text(c, 0))); }},
    {BuiltinCode::EnableObject, [](BuiltinCall* c) { set_number_result(c, enable_named_object(form(c), text(c, 0))); }},
    {BuiltinCode::DisableObject,
     [](BuiltinCall* c) { set_number_result(c, disable_named_object(form(c), text(c, 0))); }},
    {BuiltinCode::LoadLibrary,
     [](BuiltinCall* c) {
         // As in 16-bit Windows, a value below 32 is an error code and not a module. The script
         // gets 0 for all of these, so the reason for the failure is not passed on.
         auto module = static_cast<WORD>(LoadLibrary(text(c, 0)));
         set_number_result(c, module < 32 ? 0 : module);
     }},
    {BuiltinCode::FreeLibrary,
     [](BuiltinCall* c) {
         auto module = static_cast<WORD>(number(c, 0));
         // The same limit as for LoadLibrary: the 0 of a failed load can be passed here without
         // reaching the system.
         if (module >= 32)
             FreeLibrary(static_cast<HINSTANCE>(module));
         // A 1 says only that the number could be a module handle. Whether the library was
         // unloaded is not known, since other loads may still hold it.
         set_number_result(c, module >= 32 ? 1 : 0);
     }},
    {BuiltinCode::MemAlloc,
     [](BuiltinCall* c) { set_number_result(c, static_cast<int32_t>(allocate_script_memory(number(c, 0)))); }},
    {BuiltinCode::MemFree,
     [](BuiltinCall* c) { set_number_result(c, free_script_memory(static_cast<FarPtr>(number(c, 0)))); }},
    {BuiltinCode::PeekByte,
     [](BuiltinCall* c) { set_number_result(c, script_memory_byte(static_cast<FarPtr>(number(c, 0)), number(c, 1))); }},
    {BuiltinCode::MemCopy,
     [](BuiltinCall* c) {
         set_number_result(c, copy_script_memory(static_cast<FarPtr>(number(c, 0)), static_cast<FarPtr>(number(c, 1)),
                                                 number(c, 2)));
     }},
    {BuiltinCode::AddressAdd,
     [](BuiltinCall* c) {
         // Addresses travel as signed numbers with their bits unchanged, so one whose upper half
         // is 0x8000 or more looks negative to the script and still works when it is passed back.
         set_number_result(c, static_cast<int32_t>(script_memory_address(static_cast<FarPtr>(number(c, 0)), number(c, 1))));
     }},
    {BuiltinCode::PopupAtNamedObject, popup_at_named_object},
    {BuiltinCode::CopyValue, copy_value_in_form},
    {BuiltinCode::CopyValueToForm, copy_value_between_forms},
    {BuiltinCode::GetDropRecord, get_drop_record},
    {BuiltinCode::SelectItem,
     [](BuiltinCall* c) { set_number_result(c, select_list_item(form(c), text(c, 0), number(c, 1), 1)); }},
    {BuiltinCode::DeselectItem,
     [](BuiltinCall* c) { set_number_result(c, select_list_item(form(c), text(c, 0), number(c, 1), 0)); }},
    {BuiltinCode::IsItemSelected,
     [](BuiltinCall* c) { set_number_result(c, is_list_item_selected(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SelectedCount,
     [](BuiltinCall* c) { set_number_result(c, count_selected_items(form(c), text(c, 0))); }},
    {BuiltinCode::AddObject, add_object_builtin},
    {BuiltinCode::DeleteObject, delete_object_builtin},
    {BuiltinCode::CopyObject, copy_object_builtin},
    {BuiltinCode::ParseRecord,
     [](BuiltinCall* c) {
         auto* record = static_cast<TabRecord*>(script_bytes(c, 1, sizeof(TabRecord)));
         set_number_result(c, parse_tab_record(text(c, 0), record));
     }},
    {BuiltinCode::CopyToClipboard,
     [](BuiltinCall* c) { set_number_result(c, copy_named_object_to_clipboard(form(c), text(c, 0))); }},
    {BuiltinCode::PasteFromClipboard,
     [](BuiltinCall* c) { set_number_result(c, paste_into_named_object(form(c), text(c, 0))); }},
    {BuiltinCode::RefuseClose,
     [](BuiltinCall* c) {
         // The call acts on the running form and reports nothing back, so the script gets a fixed
         // 1.
         api_cancel_close(form(c));
         set_number_result(c, 1);
     }},
    {BuiltinCode::Command, [](BuiltinCall* c) { result_text(c, startup_command_line); }},
    {BuiltinCode::GetPaintStruct, get_paint_struct},
    {BuiltinCode::SetValueFromBuffer, set_value_from_buffer},
    {BuiltinCode::GetValueLength, get_value_length},
    {BuiltinCode::GetValueToBuffer, get_value_to_buffer},
    {BuiltinCode::SendMessage,
     [](BuiltinCall* c) {
         // Window, message and the first parameter are 16 bits wide, and only the last argument
         // keeps all 32. The casts keep the bits: 40000 becomes -25536, which is the same 0x9C40
         // for the receiver.
         set_number_result(c, api_send_to_window(static_cast<int16_t>(number(c, 0)), static_cast<int16_t>(number(c, 1)),
                                                 static_cast<int16_t>(number(c, 2)), number(c, 3)));
     }},
    {BuiltinCode::SendObjectMessage,
     [](BuiltinCall* c) {
         // The object's name in the running form replaces the window handle. The other arguments
         // have the same places and widths as for SendMessage.
         set_number_result(c, api_send_to_object(form(c), text(c, 0), static_cast<int16_t>(number(c, 1)),
                                                 static_cast<int16_t>(number(c, 2)), number(c, 3)));
     }},
    {BuiltinCode::SetScrollRange,
     [](BuiltinCall* c) {
         set_number_result(c, api_set_scroll_range(form(c), text(c, 0), static_cast<int16_t>(number(c, 1)),
                                                   static_cast<int16_t>(number(c, 2))));
     }},
    {BuiltinCode::GetScrollRange,
     [](BuiltinCall* c) { set_number_result(c, api_get_scroll_range(form(c), text(c, 0))); }},
    {BuiltinCode::FieldsToListRow,
     [](BuiltinCall* c) { set_number_result(c, fields_to_list_row(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::ListRowToFields,
     [](BuiltinCall* c) { set_number_result(c, list_row_to_fields(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SelectCells,
     [](BuiltinCall* c) {
         // The four numbers that describe the block are cut to signed 16 bits each, the width of
         // the C interface that this row shares with outside callers.
         set_number_result(c, api_grid_select_block(form(c), text(c, 0), static_cast<int16_t>(number(c, 1)),
                                                    static_cast<int16_t>(number(c, 2)), static_cast<int16_t>(number(c, 3)),
                                                    static_cast<int16_t>(number(c, 4))));
     }},
    {BuiltinCode::GetSelStart, [](BuiltinCall* c) { set_number_result(c, api_grid_block_start(form(c), text(c, 0))); }},
    {BuiltinCode::GetSelEnd, [](BuiltinCall* c) { set_number_result(c, api_grid_block_end(form(c), text(c, 0))); }},
    {BuiltinCode::GetProperty,
     [](BuiltinCall* c) { set_number_result(c, api_get_property(form(c), text(c, 0), number(c, 1))); }},
    {BuiltinCode::SetProperty,
     [](BuiltinCall* c) { set_number_result(c, api_set_property(form(c), text(c, 0), number(c, 1), number(c, 2))); }},
    {BuiltinCode::GetTextProperty,
     [](BuiltinCall* c) { api_get_text_property(form(c), text(c, 0), number(c, 1), text_result(c)); }},
    {BuiltinCode::SetTextProperty, set_text_property},
    {BuiltinCode::MdiCloseAll, [](BuiltinCall* c) { set_number_result(c, api_mdi_close_all(form(c))); }},
    {BuiltinCode::MdiCloseActive, [](BuiltinCall* c) { set_number_result(c, api_mdi_close_active(form(c))); }},
    {BuiltinCode::MdiGetActive,
     [](BuiltinCall* c) { set_number_result(c, handle_result(api_mdi_get_active(form(c)))); }},
    {BuiltinCode::MdiActivate,
     [](BuiltinCall* c) { set_number_result(c, api_mdi_activate(form(c), static_cast<int16_t>(number(c, 0)))); }},
    {BuiltinCode::MdiShow,
     [](BuiltinCall* c) {
         set_number_result(c, api_mdi_show(form(c), static_cast<int16_t>(number(c, 0)), number(c, 1)));
     }},
    {BuiltinCode::CloseForm,
     [](BuiltinCall* c) {
         // The handle is not passed through form_argument, so the test of the window is left to
         // api_close_if_window.
         set_number_result(c, api_close_if_window(static_cast<HWND>(static_cast<WORD>(number(c, 0)))));
     }},
    {BuiltinCode::ExtractIcon,
     [](BuiltinCall* c) {
         // The icon handle comes back as a signed 16-bit value. handle_result turns it into the
         // unsigned number: 0x8010 is given as 32784 and not as -32752.
         set_number_result(c, handle_result(api_extract_icon(form(c), text(c, 0), static_cast<int16_t>(number(c, 1)))));
     }},
    {BuiltinCode::SetFormIcon,
     [](BuiltinCall* c) { set_number_result(c, api_set_form_icon(form(c), static_cast<int16_t>(number(c, 0)))); }},
    {BuiltinCode::SaveForm, save_form_builtin},
    {BuiltinCode::PanelAccess,
     [](BuiltinCall* c) {
         // The result is the panel handle that the other panel built-ins take as their argument 0,
         // kept as 32 bits and read back by panel_of.
         set_number_result(c, static_cast<int32_t>(panel_access(form_argument(c, 0), number(c, 1), text(c, 2),
                                                                number(c, 3), text(c, 4), text(c, 5))));
     }},
    {BuiltinCode::PanelLink,
     [](BuiltinCall* c) { set_number_result(c, panel_link(panel_of(c, 0), panel_of(c, 1), text(c, 2), text(c, 3))); }},
    {BuiltinCode::PanelLinkDisplay,
     [](BuiltinCall* c) {
         set_number_result(c, panel_link_display(panel_of(c, 0), panel_of(c, 1), text(c, 2), text(c, 3), number(c, 4),
                                                 text(c, 5)));
     }},
    {BuiltinCode::PanelUnlink, [](BuiltinCall* c) { set_number_result(c, panel_unlink(panel_of(c, 0))); }},
    {BuiltinCode::PanelAddLookup,
     [](BuiltinCall* c) {
         set_number_result(c, panel_add_lookup(panel_of(c, 0), number(c, 1), text(c, 2), text(c, 3), text(c, 4)));
     }},
    {BuiltinCode::FormAddLookup,
     [](BuiltinCall* c) { set_number_result(c, form_add_lookup(form(c), text(c, 0), text(c, 1), text(c, 2))); }},
    {BuiltinCode::FormRowCount, [](BuiltinCall* c) { set_number_result(c, form_row_count(form(c))); }},
    {BuiltinCode::PanelFree, [](BuiltinCall* c) { set_number_result(c, panel_free(panel_of(c, 0))); }},
    {BuiltinCode::PanelRowCount, [](BuiltinCall* c) { set_number_result(c, panel_row_count(panel_of(c, 0))); }},
    {BuiltinCode::PanelCurrentRow, [](BuiltinCall* c) { set_number_result(c, panel_current_row(panel_of(c, 0))); }},
    {BuiltinCode::PanelCancelEvent, [](BuiltinCall* c) { set_number_result(c, panel_cancel(panel_of(c, 0))); }},
    {BuiltinCode::PanelSetWhere,
     [](BuiltinCall* c) { set_number_result(c, panel_set_where(panel_of(c, 0), text(c, 1))); }},
    {BuiltinCode::PanelSetOrderBy,
     [](BuiltinCall* c) { set_number_result(c, panel_set_order_by(panel_of(c, 0), text(c, 1))); }},
    {BuiltinCode::PanelGetWhere, [](BuiltinCall* c) { panel_get_where(panel_of(c, 0), text_result(c)); }},
    {BuiltinCode::PanelGetOrderBy, [](BuiltinCall* c) { panel_get_order_by(panel_of(c, 0), text_result(c)); }},
    {BuiltinCode::PanelLastError, [](BuiltinCall* c) { set_number_result(c, panel_last_error(panel_of(c, 0))); }},
    {BuiltinCode::PanelState, [](BuiltinCall* c) { set_number_result(c, panel_state(panel_of(c, 0))); }},
    {BuiltinCode::PanelSetOptions,
     [](BuiltinCall* c) { set_number_result(c, panel_set_options(panel_of(c, 0), number(c, 1))); }},
    {BuiltinCode::PanelQueryByForm, [](BuiltinCall* c) { set_number_result(c, panel_query_by_form(panel_of(c, 0))); }},
    {BuiltinCode::PanelBuildSelect, [](BuiltinCall* c) { set_number_result(c, panel_build_request(panel_of(c, 0))); }},
    {BuiltinCode::PanelRunRequest, [](BuiltinCall* c) { set_number_result(c, panel_run_request(panel_of(c, 0))); }},
    {BuiltinCode::PanelRequest, [](BuiltinCall* c) { set_number_result(c, panel_request(panel_of(c, 0))); }},
    {BuiltinCode::PanelRerunRequest, [](BuiltinCall* c) { set_number_result(c, panel_rerun(panel_of(c, 0))); }},
    {BuiltinCode::PanelFirst, [](BuiltinCall* c) { set_number_result(c, panel_first(panel_of(c, 0))); }},
    {BuiltinCode::PanelLast, [](BuiltinCall* c) { set_number_result(c, panel_last(panel_of(c, 0))); }},
    {BuiltinCode::PanelNext, [](BuiltinCall* c) { set_number_result(c, panel_next(panel_of(c, 0))); }},
    {BuiltinCode::PanelPrior, [](BuiltinCall* c) { set_number_result(c, panel_prior(panel_of(c, 0))); }},
    {BuiltinCode::PanelGotoRow,
     [](BuiltinCall* c) { set_number_result(c, panel_goto_row(panel_of(c, 0), number(c, 1))); }},
    {BuiltinCode::FormGotoRow, [](BuiltinCall* c) { set_number_result(c, form_goto_row(form(c), number(c, 0))); }},
    {BuiltinCode::PanelClear, [](BuiltinCall* c) { set_number_result(c, panel_clear(panel_of(c, 0))); }},
    {BuiltinCode::PanelDeleteRow, [](BuiltinCall* c) { set_number_result(c, panel_delete_row(panel_of(c, 0))); }},
    {BuiltinCode::PanelApplyChanges,
     [](BuiltinCall* c) { set_number_result(c, panel_apply(panel_of(c, 0), number(c, 1))); }},
    {BuiltinCode::DdeInitiate,
     [](BuiltinCall* c) { set_number_result(c, handle_result(api_dde_initiate(form(c), text(c, 0), text(c, 1)))); }},
    {BuiltinCode::DdeTerminate,
     [](BuiltinCall* c) { set_number_result(c, api_dde_terminate(form(c), static_cast<int16_t>(number(c, 0)))); }},
    {BuiltinCode::DdeTerminateLink,
     [](BuiltinCall* c) { set_number_result(c, api_dde_terminate2(form(c), static_cast<int16_t>(number(c, 0)))); }},
    {BuiltinCode::DdeSendCommand,
     [](BuiltinCall* c) {
         set_number_result(c, api_dde_execute(form(c), static_cast<int16_t>(number(c, 0)), text(c, 1)));
     }},
    {BuiltinCode::DdeRequest,
     [](BuiltinCall* c) {
         // The function gets the size of the result slot, 256 bytes, as its limit. The text is
         // written there directly, without an intermediate buffer.
         api_dde_request(form(c), static_cast<int16_t>(number(c, 0)), text(c, 1), text_result(c), builtin_text_slot);
     }},
    {BuiltinCode::DdeClipboardLink, [](BuiltinCall* c) { api_dde_link_text(form(c), text_result(c)); }},
    {BuiltinCode::DdeHotLink,
     [](BuiltinCall* c) {
         // This link answers with a handle, so it goes through handle_result. The two link calls
         // that follow return plain numbers and are passed on without it.
         set_number_result(c, handle_result(api_dde_transfer0(form(c), text(c, 0), text(c, 1),
                                                              static_cast<int16_t>(number(c, 2)))));
     }},
    {BuiltinCode::DdeRequestLink,
     [](BuiltinCall* c) {
         set_number_result(c, api_dde_transfer1(form(c), text(c, 0), text(c, 1), static_cast<int16_t>(number(c, 2))));
     }},
    {BuiltinCode::DdePokeLink,
     [](BuiltinCall* c) { set_number_result(c, api_dde_transfer2(form(c), text(c, 0), text(c, 1))); }},
    {BuiltinCode::DdePoke,
     [](BuiltinCall* c) {
         set_number_result(c, api_dde_poke(form(c), static_cast<int16_t>(number(c, 0)), text(c, 1), text(c, 2)));
     }},
    {BuiltinCode::DbfLocateToForm, call_dbf_builtin},
    {BuiltinCode::DbfOpen, call_dbf_builtin},
    {BuiltinCode::DbfClose, call_dbf_builtin},
    {BuiltinCode::DbfMove, call_dbf_builtin},
    {BuiltinCode::DbfLocate, call_dbf_builtin},
    {BuiltinCode::DbfGoto, call_dbf_builtin},
    {BuiltinCode::DbfWrite, call_dbf_builtin},
    {BuiltinCode::DbfGetField, call_dbf_builtin},
    {BuiltinCode::DbfFieldName, call_dbf_builtin},
    {BuiltinCode::DbfFieldNumber, call_dbf_builtin},
    {BuiltinCode::DbfFieldCount, call_dbf_builtin},
    {BuiltinCode::DbfFieldType, call_dbf_builtin},
    {BuiltinCode::DbfFieldWidth, call_dbf_builtin},
    {BuiltinCode::DbfFieldDecimals, call_dbf_builtin},
    {BuiltinCode::DbfDefineField, call_dbf_builtin},
    {BuiltinCode::DbfCreate, call_dbf_builtin},
    {BuiltinCode::DbfGenerateForm, call_dbf_builtin},
    {BuiltinCode::DbfPutField, call_dbf_builtin},
    {BuiltinCode::DbfRecordCount, call_dbf_builtin},
    {BuiltinCode::DbfCreateIndex, call_dbf_builtin},
    {BuiltinCode::DbfOpenIndex, call_dbf_builtin},
    {BuiltinCode::DbfCloseIndex, call_dbf_builtin},
    {BuiltinCode::DbfAddKey, call_dbf_builtin},
    {BuiltinCode::DbfDeleteKey, call_dbf_builtin},
    {BuiltinCode::DbfIndexMove, call_dbf_builtin},
    {BuiltinCode::DbfIndexSeek, call_dbf_builtin},
    {BuiltinCode::DbfIndexRecno, call_dbf_builtin},
    {BuiltinCode::DbfIndexExpression, call_dbf_builtin},
    {BuiltinCode::DbfIndexKeyLength, call_dbf_builtin},
    {BuiltinCode::DbfDelete, call_dbf_builtin},
    {BuiltinCode::DbfRecall, call_dbf_builtin},
    {BuiltinCode::DbfIsDeleted, call_dbf_builtin},
    {BuiltinCode::DbfTableRequest, call_dbf_builtin},
    {BuiltinCode::DbfIndexRequest, call_dbf_builtin},
    {BuiltinCode::DbfTableRequestExt, call_dbf_builtin},
    {BuiltinCode::DbfTableRelease, call_dbf_builtin},
    {BuiltinCode::DbfIndexRelease, call_dbf_builtin},
    {BuiltinCode::DbfSetOpenMode, call_dbf_builtin},
    {BuiltinCode::GenerateForm, generate_form_builtin},
};

// Both ends of the range are codes, hence the 1: codes 5 to 9 would need 5 entries.
constexpr int builtin_count = last_builtin_function - first_builtin_function + 1;

// Turns the list of rows into an array indexed by code, so that finding an implementation takes
// one access instead of a search through the rows.
constexpr std::array<BuiltinImplementation, builtin_count> implementation_table()
{
    // The braces set every entry to nullptr. A code without a row keeps it, and the dispatcher
    // answers such a call through builtin_not_available.
    std::array<BuiltinImplementation, builtin_count> table{};
    // Should two rows have one code, the later would silently replace the earlier, which is why
    // the rows are checked separately below. A code outside the range would index beyond the
    // array, and that is not allowed in a constant expression, so the build stops.
    for (const ImplementedRow& row : implemented_rows)
        table[static_cast<uint16_t>(row.code) - first_builtin_function] = row.implementation;
    return table;
}

// Answers at compile time whether the list may be used. It looks at the rows and not at the
// finished table, where a duplicate could no longer be seen.
constexpr bool rows_are_known_and_single()
{
    for (size_t i = 0; i < std::size(implemented_rows); ++i) {
        BuiltinCode code = implemented_rows[i].code;
        // The dispatcher turns this code away before it looks for an implementation, so a row for
        // it could not run. The interpreter handles the call itself.
        if (code == BuiltinCode::SetCurrentForm)
            return false;
        // Starting after i compares each pair once and keeps a row from being compared with
        // itself. The work grows with the square of the number of rows, but none of it is done at
        // run time.
        for (size_t j = i + 1; j < std::size(implemented_rows); ++j)
            if (implemented_rows[j].code == implemented_rows[i].code)
                return false;
    }
    return true;
}
// A row added for a code that is already listed, or for SetCurrentForm, stops the build here.
static_assert(rows_are_known_and_single(), "every implemented code is a built-in and appears once");

// Being a constant, the table is complete before any code of the program runs and does not depend
// on the order in which files are initialized.
constexpr std::array<BuiltinImplementation, builtin_count> implementations = implementation_table();

} // namespace

// Takes an int, so a caller may ask for a number that is no built-in. Such a number and a known
// code without a row give the same answer, nullptr.
BuiltinImplementation find_builtin_implementation(int code)
{
    // Must come before the subtraction is used as an index: a code below the first would give a
    // negative one, and a code above the last would read past the end.
    if (code < first_builtin_function || code > last_builtin_function)
        return nullptr;
    // The first code has index 0, in agreement with the subtraction in implementation_table. Both
    // places must change together.
    return implementations[code - first_builtin_function];
}
