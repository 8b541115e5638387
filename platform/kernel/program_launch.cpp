// WinExec: finding the program, spawning it without a shell, and waiting
// until it first waits for messages (see program_launch.h); and what became
// of the programs it started.
//
// Each started program is kept, by its instance handle, until another
// started program gets the same handle: while it runs, and with its exit
// status once it has been reaped.
#include "kernel/program_launch.h"

#include "desktop/instance_data.h"

#include "kernel/dos_path.h"
#include "kernel/name_codec.h"
#include "kernel/windows_dir.h"
#include "win/modules.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

extern char** environ;

namespace platform {
namespace {

constexpr int s_wait_limit_ms = 10000;
constexpr int s_pump_interval_ms = 10;

struct ChildSide {
    int ready_fd = -1;
    int show = 1; // SW_SHOWNORMAL
    HINSTANCE instance = 0;
};

ChildSide take_child_side()
{
    ChildSide side;
    if (const char* fd = std::getenv("ZENDREL_LAUNCH_FD")) {
        int n = std::atoi(fd);
        if (n > 2 && fcntl(n, F_SETFD, FD_CLOEXEC) == 0)
            side.ready_fd = n;
        unsetenv("ZENDREL_LAUNCH_FD");
    }
    if (const char* show = std::getenv("ZENDREL_SHOW")) {
        side.show = std::clamp(std::atoi(show), 0, 11);
        unsetenv("ZENDREL_SHOW");
    }
    if (const char* instance = std::getenv("ZENDREL_INSTANCE")) {
        int n = std::atoi(instance);
        if (n >= first_program_instance && n <= last_program_instance)
            side.instance = static_cast<HINSTANCE>(n);
        unsetenv("ZENDREL_INSTANCE");
    }
    return side;
}

// The module table asks for the instance while the program's images load,
// perhaps before this file's own variables are made: so the side is taken
// on first use, and at the latest while the layer loads, before the program
// can start children of its own that would otherwise inherit the variables.
ChildSide& child_side()
{
    static ChildSide s_side = take_child_side();
    return s_side;
}
[[maybe_unused]] const bool s_is_child_side_taken = (child_side(), true);

LaunchMessagePump s_pump = nullptr;

struct Started {
    pid_t pid;
    HINSTANCE instance;
    bool has_ended = false;
    int exit_status = 0;
};

std::vector<Started>& started()
{
    static std::vector<Started> s_started;
    return s_started;
}

bool runs_as(HINSTANCE instance)
{
    return std::any_of(started().begin(), started().end(),
                       [&](const Started& s) { return s.instance == instance && !s.has_ended; });
}

// WinExec's result: an instance handle of the desktop, or one of this
// program's own when the desktop cannot be reached; never one that a
// program this one started still runs as (a program that never joined the
// desktop is not known there). 0 when none is left.
HINSTANCE new_instance()
{
    for (int tries = 0; tries < 8; ++tries) {
        HINSTANCE instance = desktop::new_program_instance();
        if (!instance)
            break;
        if (!runs_as(instance))
            return instance;
    }
    static HINSTANCE s_last = last_program_instance;
    for (int tries = last_program_instance - first_program_instance + 1; tries > 0; --tries) {
        s_last = s_last >= last_program_instance ? first_program_instance : static_cast<HINSTANCE>(s_last + 1);
        if (!runs_as(s_last))
            return s_last;
    }
    return 0;
}

int exit_status_of(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : 0;
}

bool is_executable_file(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The host program "name" in dir, found without regard to case.
std::optional<std::string> find_program(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        std::string path = dir + (dir == "/" ? "" : "/") + entry;
        if (ansi_equal_nocase(ansi_from_utf8(entry), name) && is_executable_file(path) &&
            (!found || path < *found))
            found = path;
    }
    closedir(d);
    return found;
}

// The host file of the program named by the command line's first argument,
// or the WinExec error.
unsigned locate_program(const std::string& program, std::string& host)
{
    size_t file_at = file_part_offset(program);
    std::string name = program.substr(file_at);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        if (!ansi_equal_nocase(name.substr(dot), ".EXE"))
            return 11;
        name.erase(dot);
    }
    if (name.empty())
        return 2;
    if (file_at != 0) {
        ResolvedPath dir;
        if (resolve_dos_path(program.substr(0, file_at) + ".", dir) != 0 || !dir.is_directory)
            return 3;
        auto found = find_program(dir.host, name);
        if (!found)
            return 2;
        host = *found;
        return 0;
    }
    std::vector<std::string> dirs{program_directory_host()};
    for (const std::string& host : host_search_path())
        dirs.push_back(host);
    for (const auto& dir : dirs)
        if (auto found = find_program(dir, name)) {
            host = *found;
            return 0;
        }
    return 2;
}

unsigned winexec_error_of_errno(int error)
{
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES: case EPERM: return 5;
    case ENOMEM: case EAGAIN: return 0;
    }
    return 11;
}

std::vector<std::string> child_environment(int ready_fd, UINT show, HINSTANCE instance)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZENDREL_LAUNCH_FD=", 18) != 0 && std::strncmp(*e, "ZENDREL_SHOW=", 13) != 0 &&
            std::strncmp(*e, "ZENDREL_INSTANCE=", 17) != 0)
            env.emplace_back(*e);
    env.push_back("ZENDREL_LAUNCH_FD=" + std::to_string(ready_fd));
    env.push_back("ZENDREL_SHOW=" + std::to_string(show));
    env.push_back("ZENDREL_INSTANCE=" + std::to_string(instance));
    return env;
}

std::vector<char*> pointers_of(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits until the child writes its byte or closes the pipe, or the limit
// passes, pumping messages meanwhile.
void wait_for_first_wait(int ready_fd)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_wait_limit_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{ready_fd, POLLIN, 0};
        int got = poll(&p, 1, s_pump_interval_ms);
        if (got > 0)
            return;
        if (got < 0 && errno != EINTR)
            return;
        if (s_pump)
            s_pump();
    }
}

} // namespace

void notify_launcher_waiting() noexcept
{
    ChildSide& side = child_side();
    if (side.ready_fd < 0)
        return;
    char byte = 1;
    ssize_t ignored = write(side.ready_fd, &byte, 1);
    (void)ignored;
    close(side.ready_fd);
    side.ready_fd = -1;
}

void hand_on_launch() noexcept
{
    ChildSide& side = child_side();
    if (side.ready_fd >= 0 && fcntl(side.ready_fd, F_SETFD, 0) == 0)
        setenv("ZENDREL_LAUNCH_FD", std::to_string(side.ready_fd).c_str(), 1);
    if (side.instance)
        setenv("ZENDREL_INSTANCE", std::to_string(side.instance).c_str(), 1);
    if (side.ready_fd >= 0 || side.instance)
        setenv("ZENDREL_SHOW", std::to_string(side.show).c_str(), 1);
}

int launch_show_command() noexcept { return child_side().show; }

HINSTANCE launch_instance() noexcept { return child_side().instance; }

void set_launch_message_pump(LaunchMessagePump pump) noexcept { s_pump = pump; }

void reap_launched_programs() noexcept
{
    for (Started& s : started()) {
        int status = 0;
        if (!s.has_ended && waitpid(s.pid, &status, WNOHANG) == s.pid) {
            s.has_ended = true;
            s.exit_status = exit_status_of(status);
        }
    }
}

std::vector<std::string> split_command_line(std::string_view command_line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool has_argument = false, is_quoted = false;
    for (char c : command_line) {
        if (c == '"') {
            is_quoted = !is_quoted;
            has_argument = true;
        } else if ((c == ' ' || c == '\t') && !is_quoted) {
            if (has_argument)
                arguments.push_back(std::move(current));
            current.clear();
            has_argument = false;
        } else {
            current += c;
            has_argument = true;
        }
    }
    if (has_argument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::string join_command_line(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        if (!line.empty())
            line += ' ';
        bool needs_quotes = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += needs_quotes ? "\"" + argument + "\"" : argument;
    }
    return line;
}

} // namespace platform

using namespace platform;

int hand_on_to_program(const char* program, char** argv)
{
    std::string path = platform::program_directory_host() + "/" + program;
    platform::hand_on_launch();
    execv(path.c_str(), argv);
    std::fprintf(stderr, "%s cannot be started: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}

UINT WINAPI WinExec(LPCSTR command_line, UINT show)
{
    reap_launched_programs();
    std::vector<std::string> arguments = split_command_line(command_line ? command_line : "");
    if (arguments.empty())
        return 2;
    std::string host;
    if (unsigned error = locate_program(arguments[0], host))
        return error;
    // The program sees its arguments as host text, its own name as the
    // host file it is.
    std::vector<std::string> argv{host};
    for (size_t i = 1; i < arguments.size(); ++i)
        argv.push_back(utf8_from_ansi(arguments[i]));

    HINSTANCE instance = new_instance();
    int pipe_fds[2];
    if (!instance || pipe2(pipe_fds, O_CLOEXEC) != 0)
        return 0;
    std::vector<std::string> env = child_environment(pipe_fds[1], show, instance);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end is passed to the child under its own number; dup2 onto
    // itself clears its close-on-exec flag in the child only.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], pipe_fds[1]);
    posix_spawn_file_actions_addchdir_np(&actions, current_host_directory().c_str());
    std::vector<char*> argv_pointers = pointers_of(argv);
    std::vector<char*> env_pointers = pointers_of(env);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return static_cast<UINT>(winexec_error_of_errno(spawned));
    }
    std::erase_if(started(), [&](const Started& s) { return s.instance == instance; });
    started().push_back(Started{pid, instance});
    wait_for_first_wait(pipe_fds[0]);
    close(pipe_fds[0]);
    reap_launched_programs();
    return instance;
}

StartedProgram started_program_state(HINSTANCE instance, int* exit_status)
{
    reap_launched_programs();
    for (const Started& s : started())
        if (s.instance == instance) {
            if (!s.has_ended)
                return StartedProgram::Running;
            if (exit_status)
                *exit_status = s.exit_status;
            return StartedProgram::Ended;
        }
    return StartedProgram::Unknown;
}
