// FOLDEX: compresses or expands one file in gzip's format.
//
//   FOLDEX source destination [level] /C    compress (level 1 to 9, else 6)
//   FOLDEX source destination [level] /D    expand, checking CRC and length
//                                           (a level is taken and not used)
//
// Names are DOS paths. The output goes to a temporary file beside the
// destination, which takes the destination's name only once it is whole:
// a failure leaves the destination as it was, or absent. A failure prints
// one line naming the file and the reason on standard error and ends with
// 1; a wrong command line ends with 2; success with 0.
#include "file_replace.h"
#include "gzip_streams.h"

#include "win/kernel_files.h"
#include "win/kernel_text.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr int default_level = 6;

int usage(const char* problem)
{
    std::fprintf(stderr, "FOLDEX: %s\nusage: FOLDEX source destination [level 1-9] /C | FOLDEX source destination /D\n",
                 problem);
    return 2;
}

int fail(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "FOLDEX: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return usage("a source, a destination and /C or /D are needed");
    const char* mode = argv[argc - 1];
    bool is_compress = strcasecmp(mode, "/C") == 0;
    if (!is_compress && strcasecmp(mode, "/D") != 0)
        return usage("the last argument must be /C or /D");
    int level = default_level;
    if (argc == 5) {
        const char* extra = argv[3];
        if (std::strlen(extra) != 1 || extra[0] < '1' || extra[0] > '9')
            return usage("the extra text must be a compression level from 1 to 9");
        level = extra[0] - '0';
    }
    // The arguments are host text; the names in them are DOS names of the
    // Windows character set, as the runtime wrote them. The messages name
    // the files as the command line did.
    std::string source = utf8_to_ansi(argv[1]), destination = utf8_to_ansi(argv[2]);
    const std::string source_argument = argv[1], destination_argument = argv[2];

    HFILE input = _lopen(source.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    if (input == HFILE_ERROR)
        return fail(source_argument, "the file cannot be opened for reading");
    FileReplacement output;
    std::string reason;
    if (begin_file_replacement(destination.c_str(), &output, &reason) != 0) {
        _lclose(input);
        return fail(destination_argument, reason);
    }
    foldex::StreamError error;
    bool is_done = is_compress ? foldex::compress_stream(input, output.file, level, &error)
                               : foldex::expand_stream(input, output.file, &error);
    _lclose(input);
    if (!is_done) {
        abandon_file_replacement(&output);
        return fail(error.is_destination ? destination_argument : source_argument, error.reason);
    }
    if (commit_file_replacement(&output, &reason) != 0)
        return fail(destination_argument, reason);
    return 0;
}
