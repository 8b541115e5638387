// Host paths and whole-file reads for the form tools.
#include "host_files.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Every caller-visible failure sets *error; the lookup result is checked for length only after a
// drive has been found.
bool dos_name_of_host_path(const std::string& host_path, std::string* dos, std::string* error, size_t buffer_size)
{
    if (!dos_path_of_host_path(host_path, dos)) {
        *error = "no DOS drive holds the path";
        return false;
    }
    // The size has no NUL in it, so equality already fails: a 128-byte buffer takes 127
    // characters. The default of npos lets every length through.
    if (dos->size() >= buffer_size) {
        *error = "the path is too long for a DOS name";
        return false;
    }
    return true;
}

bool read_host_file(const std::string& host_path, std::string* bytes, std::string* error)
{
    // Cleared before the first check, so the early returns also leave *bytes empty.
    bytes->clear();
    // With an error_code the status call reports a failure here instead of throwing.
    std::error_code failure;
    fs::file_status status = fs::status(host_path, failure);
    if (failure || !fs::exists(status)) {
        *error = "cannot be read";
        return false;
    }
    // A directory cannot be read as a file, and a device or a pipe would
    // hold the tool without end.
    if (fs::is_directory(status)) {
        *error = "is a directory";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        *error = "is no regular file";
        return false;
    }
    std::ifstream in(host_path, std::ios::binary);
    char chunk[65536];
    // A short last read fails but still counts its bytes, hence the gcount test. For 70000 bytes
    // the first pass appends 65536, the second 4464, and the third gets 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes->append(chunk, static_cast<size_t>(in.gcount()));
    // End of file leaves the stream failed as a matter of course, so only bad() tells a real read
    // error.
    if (!in.is_open() || in.bad()) {
        bytes->clear();
        *error = "cannot be read";
        return false;
    }
    return true;
}

bool write_host_file(const std::string& host_path, const std::string& bytes, std::string* error)
{
    std::error_code failure;
    if (fs::is_directory(host_path, failure)) {
        *error = "is a directory";
        return false;
    }
    std::string beside = host_path + ".formsrc-new";
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot be written";
        return false;
    }
    // Errors may surface only when buffered bytes are flushed, so the stream is closed before it
    // is tested.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.fail()) {
        fs::remove(beside, failure);
        *error = "cannot be written whole (is the disk full?)";
        return false;
    }
    // Until this rename the old file is untouched; the new file lies in the same directory, so no
    // copy across file systems is needed.
    fs::rename(beside, host_path, failure);
    if (failure) {
        fs::remove(beside, failure);
        *error = "cannot be written";
        return false;
    }
    return true;
}
