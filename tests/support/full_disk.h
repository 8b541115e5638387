// A disk that is full for the files of this process: while a FullDisk
// lives, no file can grow beyond the given size, and a write past it fails
// the way it fails on a full disk.
#pragma once

#include <cstddef>

namespace testing_support {

class FullDisk {
public:
    explicit FullDisk(size_t room);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    unsigned long long m_soft;
    unsigned long long m_hard;
};

} // namespace testing_support
