/*
 * Launches a program with posix_spawn, polls for its end and drains its output through pipes. The
 * caller owns the descriptors that start_program hands out. A program that fills its pipe blocks
 * until someone reads, so large output has to be read before wait_for_exit.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <csignal>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

pid_t start_program(const std::string& path, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& extra, int* output, int* errors)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // getenv takes the first entry of a name: the extra ones go first.
    std::vector<char*> envp;
    for (const std::string& e : extra)
        envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);

    int out_fds[2] = {-1, -1}, error_fds[2] = {-1, -1};
    // Close-on-exec drops both pipe ends in the program; the dup2 copies lack that flag and
    // survive.
    if ((output && pipe2(out_fds, O_CLOEXEC) != 0) || (errors && pipe2(error_fds, O_CLOEXEC) != 0))
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, out_fds[1], STDOUT_FILENO);
    if (errors)
        posix_spawn_file_actions_adddup2(&actions, error_fds[1], STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // While this process held a writing end, read_all_and_close would never see the end of the
        // output.
        close(out_fds[1]);
        *output = out_fds[0];
    }
    if (errors) {
        close(error_fds[1]);
        *errors = error_fds[0];
    }
    return pid;
}

int wait_for_exit(pid_t pid, int seconds)
{
    int status = -1;
    // Fifty rounds of 20 ms make a second, so 10 seconds give 500 polls.
    for (int tries = 0; tries < seconds * 50; ++tries) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -2;
}

std::string read_all_and_close(int fd)
{
    std::string text;
    char buffer[512];
    // A read error ends the loop like end of file, keeping the text gathered so far.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

} // namespace testing_support
