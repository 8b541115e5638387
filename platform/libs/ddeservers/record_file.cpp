// The record of what a test DDE server received: one line per message,
// appended and flushed at once, so a test reads it back even after the
// server died abruptly.
#include <cstdio>

#include "server.h"

namespace ddeserver {

void record_line(const std::string& line)
{
    const std::string& path = server().options.record_path;
    if (path.empty())
        return;
    if (std::FILE* file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

} // namespace ddeserver
