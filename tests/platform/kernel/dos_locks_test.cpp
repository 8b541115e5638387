// Region locks: they keep handles apart, in one program and across
// programs, and belong to the handle that took them.
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

// What _dos_lock answers in another process that opens the file itself.
unsigned lock_in_child(const std::string& name, unsigned function, DWORD offset, DWORD length)
{
    // The child opens the name afresh, since a handle inherited through fork would share the
    // parent's open file and not stand for an independent opener.
    pid_t child = fork();
    if (child == 0) {
        HFILE file = _lopen(name.c_str(), OF_READWRITE | OF_SHARE_DENY_NONE);
        // An exit status keeps 8 bits, so a DOS error code passes through unchanged while 255
        // marks a failed open and 254 a child that did not exit normally. Exiting also closes the
        // child's handle, so a lock it gained does not outlast the call.
        _exit(file == HFILE_ERROR ? 255 : static_cast<int>(_dos_lock(file, function, offset, length)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<unsigned>(WEXITSTATUS(status)) : 254;
}

} // namespace

TEST(DosLocks, ARangeHeldByOneHandleIsRefusedToOthersUntilUnlocked)
{
    TempDir dir;
    std::string name = dir.dos_file("LOCKS.DAT");
    HFILE owner = _lcreat(name.c_str(), 0);
    ASSERT_NE(owner, HFILE_ERROR);
    HFILE other = _lopen(name.c_str(), OF_READWRITE | OF_SHARE_DENY_NONE);

    // Past the end of the (empty) file, as record locks lie.
    ASSERT_EQ(_dos_lock(owner, DOS_LOCK_EXCLUSIVE, 0x80000010, 4), 0u);
    // The owner holds 0x80000010 to 0x80000013. The first try lies inside that range; the second
    // shares just its first byte, 0x80000013, with it.
    EXPECT_EQ(_dos_lock(other, DOS_LOCK_EXCLUSIVE, 0x80000012, 1), DOS_ERROR_LOCK_VIOLATION);
    EXPECT_EQ(_dos_lock(other, DOS_LOCK_SHARED, 0x80000013, 8), DOS_ERROR_LOCK_VIOLATION);
    EXPECT_EQ(_dos_lock(other, DOS_LOCK_EXCLUSIVE, 0x80000014, 1), 0u) << "the byte after the range is free";
    EXPECT_EQ(lock_in_child(name, DOS_LOCK_EXCLUSIVE, 0x80000010, 1), DOS_ERROR_LOCK_VIOLATION);

    // Closing another handle of the file leaves the owner's lock.
    _lclose(other);
    // Classic POSIX record locks are dropped when a process closes any descriptor of the file, so
    // the range is tried again from another process after the close.
    EXPECT_EQ(lock_in_child(name, DOS_LOCK_EXCLUSIVE, 0x80000010, 1), DOS_ERROR_LOCK_VIOLATION);

    ASSERT_EQ(_dos_lock(owner, DOS_UNLOCK, 0x80000010, 4), 0u);
    EXPECT_EQ(lock_in_child(name, DOS_LOCK_EXCLUSIVE, 0x80000010, 4), 0u);
    _lclose(owner);
}

TEST(DosLocks, SharedRangesOverlapButKeepExclusiveOnesOut)
{
    TempDir dir;
    std::string name = dir.dos_file("SHARED.DAT");
    HFILE first = _lcreat(name.c_str(), 0);
    ASSERT_NE(first, HFILE_ERROR);
    HFILE reader = _lopen(name.c_str(), OF_READ | OF_SHARE_DENY_NONE);

    ASSERT_EQ(_dos_lock(first, DOS_LOCK_SHARED, 100, 10), 0u);
    EXPECT_EQ(_dos_lock(reader, DOS_LOCK_SHARED, 105, 10), 0u);
    // The shared ranges are 100 to 109 and 105 to 114, so byte 109 is held by both handles.
    EXPECT_EQ(lock_in_child(name, DOS_LOCK_EXCLUSIVE, 109, 1), DOS_ERROR_LOCK_VIOLATION);
    EXPECT_EQ(_dos_lock(reader, DOS_LOCK_EXCLUSIVE, 200, 1), DOS_ERROR_ACCESS_DENIED)
        << "a handle open for reading cannot lock exclusive";

    // Each row breaks one rule: an unknown function, an empty range, a handle not opened here. No
    // lock is held at offset 300, so a conflict cannot be the cause.
    const struct {
        HFILE file;
        unsigned function;
        DWORD length;
        unsigned expected;
    } refused[] = {
        {first, 7, 1, DOS_ERROR_INVALID_FUNCTION},
        {first, DOS_LOCK_EXCLUSIVE, 0, DOS_ERROR_INVALID_FUNCTION},
        {99, DOS_LOCK_EXCLUSIVE, 1, DOS_ERROR_INVALID_HANDLE},
    };
    for (const auto& c : refused)
        EXPECT_EQ(_dos_lock(c.file, c.function, 300, c.length), c.expected);
    _lclose(reader);
    _lclose(first);
}
