// The process's working directory, put back when the object goes: a test
// that runs in a temporary directory of its own leaves the process where it
// stood, not in a removed directory where the tests after it could not even
// ask where they are.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

namespace testing_support {

class KeptHostDirectory {
public:
    KeptHostDirectory()
    {
        char path[PATH_MAX] = "";
        if (getcwd(path, sizeof path))
            m_path = path;
    }
    ~KeptHostDirectory()
    {
        if (!m_path.empty() && chdir(m_path.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << m_path;
    }
    KeptHostDirectory(const KeptHostDirectory&) = delete;
    KeptHostDirectory& operator=(const KeptHostDirectory&) = delete;

private:
    std::string m_path;
};

} // namespace testing_support
