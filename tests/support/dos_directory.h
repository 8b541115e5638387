// The layer's current drive and directory, put back when the object goes:
// a test that works in a temporary directory of its own leaves the process
// where it stood, not in a removed directory that the tests after it would
// start in (a program launched from there finds no directory to start in).
#pragma once

#include "win/kernel_files.h"

#include <string>

namespace testing_support {

class KeptDosDirectory {
public:
    KeptDosDirectory()
    {
        _dos_getdrive(&m_drive);
        char directory[DOS_MAX_PATH] = "";
        if (_dos_getcurdir(m_drive, directory) == 0)
            m_directory = std::string(1, static_cast<char>('A' + m_drive - 1)) + ":\\" + directory;
    }
    ~KeptDosDirectory()
    {
        unsigned drives = 0;
        _dos_setdrive(m_drive, &drives);
        if (!m_directory.empty())
            _dos_chdir(m_directory.c_str());
    }
    KeptDosDirectory(const KeptDosDirectory&) = delete;
    KeptDosDirectory& operator=(const KeptDosDirectory&) = delete;

private:
    unsigned m_drive = 0;
    std::string m_directory;
};

} // namespace testing_support
