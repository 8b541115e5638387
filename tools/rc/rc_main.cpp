// zendrel_rc: compiles a resource script into a C++ table.
// Usage: zendrel_rc [-I dir]... [-d depfile] -o out.cpp script.rc
// Errors go to stderr as "file:line: error: message"; the exit status is 1
// and no output is written.
#include "rc/rc_compiler.h"
#include "rc/rc_output.h"
#include "rc/rc_tokens.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes to a temporary name and renames at the end, so a build never finds a half-written file
// under the real name.
bool write_file(const std::string& path, const std::string& text)
{
    std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary);
        out << text;
        // The flush brings out write errors that buffering would otherwise hide until the
        // destructor, which cannot report them.
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Returns 2, so a wrong command line can be told from a failed compile, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: zendrel_rc [-I dir]... [-d depfile] -o out.cpp script.rc\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> include_dirs;
    std::string output, depfile, script_path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that comes last without its value matches no branch below and ends in usage(),
        // as does a second script path.
        bool has_value = i + 1 < argc;
        if (arg == "-I" && has_value)
            include_dirs.push_back(argv[++i]);
        else if (arg == "-o" && has_value)
            output = argv[++i];
        else if (arg == "-d" && has_value)
            depfile = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && script_path.empty())
            script_path = arg;
        else
            return usage();
    }
    if (output.empty() || script_path.empty())
        return usage();

    rc::Script script;
    rc::Failure failure;
    // The compiler keeps references to all three arguments, so they must outlive it. The script is
    // still empty here; read_script() fills it before compile() runs.
    rc::Compiler compiler(script, include_dirs, failure);
    if (!rc::read_script(script_path, include_dirs, script, failure) || !compiler.compile()) {
        std::fprintf(stderr, "%s:%d: error: %s\n", failure.file.c_str(), failure.line, failure.message.c_str());
        return 1;
    }
    if (!write_file(output, rc::table_source(compiler.resources(), script_path))) {
        std::fprintf(stderr, "%s: error: cannot write\n", output.c_str());
        return 1;
    }
    // The rule can be built only now, because the dependencies include files that compile() read,
    // such as images.
    if (!depfile.empty() && !write_file(depfile, rc::dependency_rule(output, compiler.dependencies()))) {
        std::fprintf(stderr, "%s: error: cannot write\n", depfile.c_str());
        return 1;
    }
    return 0;
}
