// A debugger as a program of its own, for the tests that run the runtime
// under it: a main window of class "CODEWELL" that speaks the runtime's
// debugger protocol as its command line scripts, and writes down what the
// runtime tells it.
//
//   fake_debugger LOG [OPTION]...
//     stops=A,B,...   the answers at the successive stops, the last one
//                     repeating: S step, G go, X stop (go and drop the line
//                     table), H hold (no answer at all). "E<n>+" before an
//                     answer first posts the object action of object n
//                     (event 1) to the stopped form window.
//     absent=NAME     the module file NAME (without its path) counts as not
//                     loaded: run starts of it are answered 0
//     break=LINE      at the first stop (while the runtime waits), a
//                     breakpoint at every statement end that shows that line
//                     of the main source
//     poke=N:VAR=V    at the Nth stop, the 32-bit variable VAR becomes V
//     watch=VAR       at every stop, the value of VAR is written down
//
// Every notification goes to LOG as one line, flushed at once:
//   253 NAME table|none   a run of module NAME starts (260 likewise)
//   252 LINE INDEX        a stop;    254    a store before it
//   258 STATUS INDEX      a run end; 261, 262, 361 alone
//   value VAR V           a watched variable at a stop
//   event N               the action of object N was posted at a stop
// Line tables are built from each module file's debug section, once per
// module, as a debugger builds them (a file without one has none).
#include "runtime_messages.h"
#include "script/debugger_link.h"
#include "support/module_debug_section.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Poke {
    int stop;
    std::string variable;
    int32_t value;
};

struct Module {
    std::vector<uint8_t> file;
    HGLOBAL line_table = 0;
};

struct Script {
    std::FILE* log = nullptr;
    std::vector<std::string> answers;
    std::vector<std::string> absent;
    std::vector<int> breakpoint_lines;
    std::vector<Poke> pokes;
    std::vector<std::string> watched;
};

Script s_script;
std::map<std::string, Module> s_modules;
std::string s_current;   // the module of the last run start
HGLOBAL s_variables = 0; // its variables area
int s_stops = 0;

void note(const std::string& line)
{
    std::fprintf(s_script.log, "%s\n", line.c_str());
    std::fflush(s_script.log);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::string base_name(const std::string& path)
{
    size_t slash = path.find_last_of("\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<uint8_t> read_module_file(const char* dos_path)
{
    std::vector<uint8_t> bytes;
    HFILE file = _lopen(dos_path, OF_READ);
    if (file == HFILE_ERROR)
        return bytes;
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        if (_hread(file, bytes.data(), size) != size)
            bytes.clear();
    }
    _lclose(file);
    return bytes;
}

// The shareable line table of the module.
HGLOBAL make_line_table(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> lines = testing_support::debug_table(file, DebugTable::Lines);
    if (lines.empty())
        return 0;
    HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(lines.size()));
    void* entries = GlobalLock(table);
    if (!entries)
        return 0;
    std::memcpy(entries, lines.data(), lines.size());
    GlobalUnlock(table);
    return table;
}

void set_breakpoints(HGLOBAL table)
{
    auto* entries = static_cast<LineEntry*>(GlobalLock(table));
    if (!entries)
        return;
    for (size_t i = 0; i < GlobalSize(table) / sizeof(LineEntry); ++i) {
        for (int line : s_script.breakpoint_lines) {
            if (entries[i].source_file == 0 && entries[i].line == line && (entries[i].flags & line_statement_mark))
                entries[i].flags |= line_breakpoint;
        }
    }
    GlobalUnlock(table);
}

LRESULT on_run_start(WPARAM id, LPARAM lparam)
{
    HGLOBAL names = LOWORD(lparam);
    const auto* name = static_cast<const char*>(GlobalLock(names));
    std::string path = name ? name : "";
    GlobalUnlock(names);
    s_current = base_name(path);
    s_variables = HIWORD(lparam);
    bool is_absent = false;
    for (const std::string& a : s_script.absent)
        is_absent = is_absent || lstrcmpi(a.c_str(), s_current.c_str()) == 0;
    HGLOBAL table = 0;
    if (!is_absent) {
        auto found = s_modules.find(s_current);
        if (found == s_modules.end()) {
            Module module;
            module.file = read_module_file(path.c_str());
            module.line_table = make_line_table(module.file);
            found = s_modules.emplace(s_current, module).first;
        }
        table = found->second.line_table;
    }
    note(std::to_string(id) + " " + s_current + (table ? " table" : " none"));
    return table;
}

// The 32-bit variable of the current module at its symbol's offset.
int32_t* variable(const std::string& name)
{
    auto module = s_modules.find(s_current);
    int offset = module == s_modules.end() ? -1 : testing_support::symbol_offset(module->second.file, name);
    auto* area = static_cast<uint8_t*>(GlobalLock(s_variables));
    if (offset < 0 || !area || GlobalSize(s_variables) < static_cast<DWORD>(offset) + 4)
        return nullptr;
    return reinterpret_cast<int32_t*>(area + offset);
}

// The watched variables are written down first, then the changes made.
void look_at_variables()
{
    for (const std::string& name : s_script.watched) {
        if (int32_t* v = variable(name)) {
            note("value " + name + " " + std::to_string(*v));
            GlobalUnlock(s_variables);
        }
    }
    for (const Poke& p : s_script.pokes) {
        if (p.stop != s_stops)
            continue;
        if (int32_t* v = variable(p.variable)) {
            *v = p.value;
            GlobalUnlock(s_variables);
        }
    }
}

void on_stop(LPARAM lparam)
{
    ++s_stops;
    if (auto module = s_modules.find(s_current); s_stops == 1 && module != s_modules.end())
        set_breakpoints(module->second.line_table);
    note("252 " + std::to_string(static_cast<int16_t>(LOWORD(lparam))) + " " + std::to_string(HIWORD(lparam)));
    look_at_variables();
    std::string answer = s_script.answers.empty() ? "G"
                         : static_cast<size_t>(s_stops) <= s_script.answers.size()
                             ? s_script.answers[s_stops - 1]
                             : s_script.answers.back();
    HWND runtime = FindWindow("ZendrelRT", nullptr);
    if (answer[0] == 'E') {
        size_t plus = answer.find('+');
        int object = std::atoi(answer.c_str() + 1);
        PostMessage(FindWindow("ZneTst", nullptr), WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(object), 1);
        note("event " + std::to_string(object));
        answer = plus == std::string::npos ? "S" : answer.substr(plus + 1);
    }
    switch (answer[0]) {
    case 'S': SendMessage(runtime, WM_DEBUG_STEP, 0, MAKELPARAM(0, debug_step_every_statement)); return;
    case 'G': SendMessage(runtime, WM_DEBUG_STEP, 0, MAKELPARAM(0, debug_step_to_breakpoint)); return;
    case 'X': SendMessage(runtime, WM_DEBUG_STEP, 0, MAKELPARAM(1, debug_step_to_breakpoint)); return;
    }
}

void on_command(WPARAM id, LPARAM lparam)
{
    switch (id) {
    case debugger_stopped_at: on_stop(lparam); return;
    case debugger_run_ended:
        note("258 " + std::to_string(LOWORD(lparam)) + " " + std::to_string(HIWORD(lparam)));
        return;
    case debugger_leaves_debugged_code:
        note("262");
        SendMessage(FindWindow("ZendrelRT", nullptr), WM_DEBUG_CONTINUE, 0, 0);
        return;
    }
    note(std::to_string(id));
}

LRESULT CALLBACK FakeDebuggerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message != WM_COMMAND)
        return DefWindowProc(hwnd, message, wparam, lparam);
    if (wparam == debugger_run_starts || wparam == debugger_module_resumes)
        return on_run_start(wparam, lparam);
    on_command(wparam, lparam);
    return 0;
}

bool read_option(const std::string& option)
{
    size_t equals = option.find('=');
    if (equals == std::string::npos)
        return false;
    std::string key = option.substr(0, equals), value = option.substr(equals + 1);
    if (key == "stops")
        s_script.answers = split(value, ',');
    else if (key == "absent")
        s_script.absent.push_back(value);
    else if (key == "break")
        s_script.breakpoint_lines.push_back(std::atoi(value.c_str()));
    else if (key == "watch")
        s_script.watched.push_back(value);
    else if (key == "poke") {
        std::vector<std::string> stop_rest = split(value, ':');
        std::vector<std::string> name_value = split(stop_rest.back(), '=');
        if (stop_rest.size() != 2 || name_value.size() != 2)
            return false;
        s_script.pokes.push_back({std::atoi(stop_rest[0].c_str()), name_value[0],
                                  static_cast<int32_t>(std::atol(name_value[1].c_str()))});
    } else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !(s_script.log = std::fopen(argv[1], "a")))
        return 2;
    for (int i = 2; i < argc; ++i) {
        if (!read_option(argv[i])) {
            std::fprintf(stderr, "fake_debugger: bad option %s\n", argv[i]);
            return 2;
        }
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = FakeDebuggerProc;
    wc.lpszClassName = "CODEWELL";
    if (!RegisterClass(&wc) || !CreateWindow("CODEWELL", "Fake debugger", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr))
        return 2;
    MSG message;
    while (GetMessage(&message, 0, 0, 0))
        DispatchMessage(&message);
    return 0;
}
