// The limit on file size stands for the full disk; the signal a write past
// it raises is ignored, so that the write fails with an error instead.
#include "support/full_disk.h"

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

FullDisk::FullDisk(size_t room)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    m_hard = limit.rlim_max;
    std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    rlimit limit{static_cast<rlim_t>(m_soft), static_cast<rlim_t>(m_hard)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace testing_support
