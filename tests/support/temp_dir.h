// A temporary directory that lives as long as the object.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() joined with a relative name.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The directory of the test run's fresh Windows directory ($ZENDREL_WINDIR).
const std::string& test_windows_dir();

} // namespace testing_support
