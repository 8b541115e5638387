// Starting the programs a test runs beside itself.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// Starts the program with the arguments and the test's environment, the
// entries "NAME=value" of `extra` taking the place of the test's own. With
// `output`, the program's standard output goes to a pipe whose reading end
// is put there; with `errors`, its standard error likewise. The pid, or -1
// when the program could not be started.
pid_t start_program(const std::string& path, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& extra = {}, int* output = nullptr, int* errors = nullptr);

// The program's exit status; -1 when a signal ended it, -2 when it had not
// ended after `seconds` (it is then killed and reaped).
int wait_for_exit(pid_t pid, int seconds = 10);
// What remains to be read from the pipe, which is then closed.
std::string read_all_and_close(int fd);

} // namespace testing_support
