// The compile of a form's field procedures by CODEWELL. The source goes
// into a directory made for this one compile under the temporary
// directory, so no other form's or program's module is ever taken up;
// CODEWELL runs from an argument vector, the runtime waits for its end
// (its own windows kept running) and takes the module only from a run that
// ended well, and the directory goes with everything in it on every path.
#include "controls/controls.h"

#include "forms/forms.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/kernel_system.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* work_prefix = "FPC";
constexpr const char* source_name = "~CTRL.ZNS";
constexpr const char* module_name = "~CTRL.ZNX";
constexpr const char* compile_option = " /VELOR";
constexpr UINT first_instance = 32;
constexpr DWORD compile_time_limit = 60000;
constexpr DWORD wait_step = 10;

// The directory of this compile, of this user alone under a name no other
// user can foresee; only a directory this compile made is emptied and
// removed.
struct WorkDirectory {
    std::string path;

    bool make()
    {
        char name[DOS_MAX_PATH + 16] = {};
        if (make_temporary_directory(work_prefix, name) != 0)
            return false;
        path = name;
        return true;
    }
    std::string file(const char* name) const { return path + "\\" + name; }
    ~WorkDirectory()
    {
        if (path.empty())
            return;
        // The names are ANSI, as the layer gives them; DOS's are OEM.
        _dos_unlink(ansi_to_oem_text(file(source_name).c_str()).c_str());
        _dos_unlink(ansi_to_oem_text(file(module_name).c_str()).c_str());
        _dos_rmdir(ansi_to_oem_text(path.c_str()).c_str());
    }
};

bool write_file(const std::string& path, std::string_view bytes)
{
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR)
        return false;
    LONG written = _hwrite(file, bytes.data(), static_cast<LONG>(bytes.size()));
    return _lclose(file) != HFILE_ERROR && written == static_cast<LONG>(bytes.size());
}

// The file whole in a new zero-filled block of its size plus one byte; 0
// when it is missing or cannot be read.
HGLOBAL read_module(const std::string& path)
{
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    LONG size = _llseek(file, 0, 2);
    HGLOBAL block = 0;
    if (size > 0 && static_cast<DWORD>(size) < GLOBAL_MAX_BLOCK && _llseek(file, 0, 0) == 0)
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size) + 1);
    bool is_read = false;
    if (block) {
        LockedBlock<BYTE> bytes(block);
        is_read = bytes && _hread(file, bytes.get(), size) == size;
    }
    _lclose(file);
    if (block && !is_read) {
        GlobalFree(block);
        block = 0;
    }
    return block;
}

// Waits until the started program ends or the time limit passes, with the
// program's messages dispatched meanwhile; true when it ended with status 0.
bool ended_well(UINT instance)
{
    HINSTANCE program = static_cast<HINSTANCE>(instance);
    DWORD start = GetTickCount();
    int status = -1;
    for (;;) {
        StartedProgram state = started_program_state(program, &status);
        if (state != StartedProgram::Running)
            return state == StartedProgram::Ended && status == 0;
        if (GetTickCount() - start >= compile_time_limit)
            return false;
        delay(0, wait_step);
    }
}

} // namespace

HGLOBAL compile_field_procedures(std::string_view source, const char* program_directory)
{
    if (!program_directory || !*program_directory)
        return 0;
    char program_name[DOS_MAX_PATH] = {};
    load_message_text(0, message_compiler_program, program_name, sizeof program_name);
    WorkDirectory work;
    if (!program_name[0] || !work.make() || !write_file(work.file(source_name), source))
        return 0;
    std::string program = program_directory;
    if (!program.ends_with('\\'))
        program += '\\';
    program += program_name;
    std::string command_line =
        command_line_argument(program) + " " + command_line_argument(work.file(source_name)) + compile_option;
    HCURSOR previous = show_wait_cursor();
    UINT instance = WinExec(command_line.c_str(), SW_HIDE);
    bool is_compiled = instance >= first_instance && ended_well(instance);
    restore_cursor(previous);
    return is_compiled ? read_module(work.file(module_name)) : 0;
}
