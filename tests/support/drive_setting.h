// A drive setting (ZENDREL_DRIVES) for the length of a test: the layer reads
// it again at once, and once more with the setting as it was when the object
// goes, so that the tests after it see the drives and the current directory
// that the process started with. A test program that uses it includes the
// layer's own headers (the platform directory).
#pragma once

#include "kernel/dos_path.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class DriveSetting {
public:
    explicit DriveSetting(const std::string& setting)
    {
        if (const char* old = std::getenv("ZENDREL_DRIVES"))
            m_old = old;
        setenv("ZENDREL_DRIVES", setting.c_str(), 1);
        platform::read_drives_again();
    }
    ~DriveSetting()
    {
        if (m_old)
            setenv("ZENDREL_DRIVES", m_old->c_str(), 1);
        else
            unsetenv("ZENDREL_DRIVES");
        platform::read_drives_again();
    }
    DriveSetting(const DriveSetting&) = delete;
    DriveSetting& operator=(const DriveSetting&) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace testing_support
