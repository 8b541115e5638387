// A temporary directory that lives as long as the object.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The DOS path of a host path on drive C: ("/tmp/a" gives "C:\\tmp\\a").
std::string dos_path_of(const std::string& host);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() joined with a relative name.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // file(name) as the layer's DOS path (drive C: is the host's root).
    std::string dos_file(const std::string& name) const { return dos_path_of(file(name)); }
    // The names of what the directory holds, sorted.
    std::vector<std::string> names() const;

private:
    std::string m_path;
};

// The directory of the test run's fresh Windows directory ($ZENDREL_WINDIR).
const std::string& test_windows_dir();

} // namespace testing_support
