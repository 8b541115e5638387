/*
 * Creates a uniquely named directory under the system's temporary path, deletes it with its
 * contents on destruction, and rewrites host paths as DOS ones.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testing_support {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zendrel-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        std::abort();
    m_path = pattern;
}

TempDir::~TempDir()
{
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        found.push_back(entry.path().filename().string());
    // directory_iterator promises no order.
    std::sort(found.begin(), found.end());
    return found;
}

std::string dos_path_of(const std::string& host)
{
    // Expects an absolute path: "a/b" would give the drive-relative "C:a\b".
    std::string dos = "C:" + host;
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    return dos;
}

} // namespace testing_support
