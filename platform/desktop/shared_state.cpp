// Joining the desktop, the state file and the reaping of dead programs; see
// shared_state.h.
//
// The directory is $ZENDREL_DESKTOP when set, else zendrel-desktop in
// $XDG_RUNTIME_DIR, else zendrel-desktop-<uid> in /tmp. It must be a real
// directory (not a link) owned by this user and closed to everybody else
// (mode 0700); one that is not is refused, never repaired, because someone
// else may have prepared it. It holds:
//   state        the shared state (DesktopState)
//   s<slot>      the message socket of the program in that slot
//   b<selector>.<generation>   the bytes of a shareable block
//   damaged-state.<time>.<pid>  a state file that failed the consistency
//                check, kept as it was for whoever wants to look at it
#include "desktop/shared_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "desktop/messages.h"
#include "desktop/transport.h"
#include "kernel/private_directory.h"

namespace platform::desktop {

namespace {
constexpr char state_magic[8] = {'Z', 'D', 'E', 'S', 'K', 'T', 'O', 'P'};
constexpr uint32_t state_version = 4;

std::string s_directory;
DesktopState* s_state = nullptr;
int s_state_fd = -1;
int s_lock_depth = 0;
uint32_t s_slot = 0;
bool s_has_tried = false;
bool s_is_joined = false;

std::string desktop_directory_path()
{
    const char* chosen = std::getenv("ZENDREL_DESKTOP");
    if (chosen && *chosen)
        return chosen;
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (runtime_dir && *runtime_dir)
        return std::string(runtime_dir) + "/zendrel-desktop";
    return "/tmp/zendrel-desktop-" + std::to_string(geteuid());
}

// The start time of process pid in clock ticks since boot (field 22 of its
// stat file), or 0 when there is no such process or it has ended (a zombie
// its parent has not yet collected).
uint64_t process_start_time(int pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* f = std::fopen(path, "re");
    if (!f)
        return 0;
    char line[1024];
    size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    // The command name in parentheses may hold blanks: count from its end.
    const char* p = std::strrchr(line, ')');
    if (!p || p[1] != ' ' || p[2] == 'Z' || p[2] == 'X')
        return 0;
    int field = 2;
    while (*p && field < 22) {
        if (*p == ' ')
            ++field;
        ++p;
    }
    return field == 22 ? std::strtoull(p, nullptr, 10) : 0;
}

void remove_stale_files()
{
    DIR* d = opendir(s_directory.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        char kind = e->d_name[0];
        if ((kind == 's' || kind == 'b') && std::strcmp(e->d_name, "state") != 0)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

bool header_is_valid(const DesktopState& st)
{
    return std::memcmp(st.header.magic, state_magic, sizeof state_magic) == 0 &&
           st.header.version == state_version && st.header.size == sizeof(DesktopState);
}

// Every joined program holds a read lock of the state file (a record lock,
// apart from the flock of StateLock) as long as it runs, so a program can
// tell whether others have the file mapped: one of another layout is
// rebuilt only when nobody holds it, because truncating a file that another
// process has mapped kills that process (SIGBUS).
bool is_held_by_others()
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(s_state_fd, F_GETLK, &probe) != 0)
        return true; // cannot tell: leave the file alone
    return probe.l_type != F_UNLCK;
}

bool hold_state_file(std::string* why)
{
    struct flock hold {};
    hold.l_type = F_RDLCK;
    hold.l_whence = SEEK_SET;
    if (fcntl(s_state_fd, F_SETLK, &hold) != 0) {
        *why = std::string("state: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void initialise_state()
{
    std::memset(s_state, 0, sizeof(DesktopState));
    std::memcpy(s_state->header.magic, state_magic, sizeof state_magic);
    s_state->header.version = state_version;
    s_state->header.size = sizeof(DesktopState);
    remove_stale_files();
}

bool map_whole_state(std::string* why)
{
    void* p = mmap(nullptr, sizeof(DesktopState), PROT_READ | PROT_WRITE, MAP_SHARED, s_state_fd, 0);
    if (p == MAP_FAILED) {
        *why = std::strerror(errno);
        return false;
    }
    s_state = static_cast<DesktopState*>(p);
    return true;
}

// Puts a fresh state file in place of a damaged one, which keeps its bytes
// under the name damaged-state.<time>.<pid>: made aside, locked and filled
// first, the fresh file takes the name in one rename, so a program starting
// meanwhile finds one complete file or the other (and one that locked the
// damaged file sees that it is no longer named "state" and opens it again).
// Programs that have the damaged file mapped keep it; they are left alone.
// Called under the file lock, which moves to the fresh file.
bool replace_damaged_state(const std::string& what, std::string* why)
{
    std::string path = s_directory + "/state";
    std::string suffix = "." + std::to_string(std::time(nullptr)) + "." + std::to_string(getpid());
    std::string aside = s_directory + "/damaged-state" + suffix;
    std::string fresh_path = s_directory + "/new-state" + suffix;
    munmap(s_state, sizeof(DesktopState));
    s_state = nullptr;
    int fresh = open(fresh_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool is_made = fresh >= 0 && flock(fresh, LOCK_EX) == 0 && ftruncate(fresh, sizeof(DesktopState)) == 0 &&
                   link(path.c_str(), aside.c_str()) == 0;
    if (!is_made || rename(fresh_path.c_str(), path.c_str()) != 0) {
        *why = "the state file is damaged (" + what + ") and cannot be replaced: " + std::strerror(errno);
        if (fresh >= 0)
            close(fresh);
        unlink(fresh_path.c_str());
        return false;
    }
    std::fprintf(stderr, "desktop %s: the state file is damaged (%s): it is kept as %s and a fresh desktop is made\n",
                 s_directory.c_str(), what.c_str(), aside.c_str());
    close(s_state_fd);
    s_state_fd = fresh;
    if (!map_whole_state(why))
        return false;
    initialise_state();
    return hold_state_file(why);
}

// Maps the state file, rebuilding it when it is new or of another layout
// and no other program holds it; a file of another layout that programs of
// another build are using is refused, and a damaged one is replaced. Called
// under the file lock.
bool map_state(std::string* why)
{
    struct stat st {};
    if (fstat(s_state_fd, &st) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    bool has_our_size = static_cast<size_t>(st.st_size) == sizeof(DesktopState);
    if (has_our_size) {
        if (!map_whole_state(why))
            return false;
        std::string damage;
        if (header_is_valid(*s_state))
            return state_is_consistent(*s_state, &damage) ? hold_state_file(why)
                                                          : replace_damaged_state(damage, why);
    }
    if (is_held_by_others()) {
        if (s_state)
            munmap(s_state, sizeof(DesktopState));
        s_state = nullptr;
        *why = "the state file is in use by running programs of another build (another layout); "
               "end them, or give this program a desktop of its own with ZENDREL_DESKTOP";
        return false;
    }
    if (!has_our_size) {
        if (ftruncate(s_state_fd, 0) != 0 || ftruncate(s_state_fd, sizeof(DesktopState)) != 0) {
            *why = std::strerror(errno);
            return false;
        }
        if (!map_whole_state(why))
            return false;
    }
    initialise_state();
    return hold_state_file(why);
}

std::string own_program_path()
{
    char path[program_path_bytes] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Takes a free program slot. Called under StateLock, after reaping.
bool take_slot(std::string* why)
{
    for (uint32_t i = 0; i < max_programs; ++i) {
        ProgramSlot& p = s_state->programs[i];
        if (p.pid != 0)
            continue;
        std::memset(&p, 0, sizeof p);
        p.pid = getpid();
        p.start_time = process_start_time(p.pid);
        p.join_order = ++s_state->header.next_join_order;
        p.last_poll_ms = monotonic_ms();
        std::string program = own_program_path();
        std::snprintf(p.program, sizeof p.program, "%s", program.c_str());
        s_slot = i;
        return true;
    }
    *why = "every program slot is taken";
    return false;
}

// Whether the open file is the one the path names now.
bool is_named(int fd, const std::string& path)
{
    struct stat open_file {}, named {};
    return fstat(fd, &open_file) == 0 && stat(path.c_str(), &named) == 0 && open_file.st_ino == named.st_ino &&
           open_file.st_dev == named.st_dev;
}

bool try_join(std::string* why)
{
    if (!make_private_directory(desktop_directory_path(), &s_directory, why))
        return false;
    std::string state_path = s_directory + "/state";
    for (bool is_locked = false; !is_locked;) {
        s_state_fd = open(state_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (s_state_fd < 0) {
            *why = state_path + ": " + std::strerror(errno);
            return false;
        }
        StateLock lock;
        // A damaged file replaced while this program waited for its lock
        // is no longer named "state": the fresh one is opened instead.
        if (!is_named(s_state_fd, state_path)) {
            close(s_state_fd);
            continue;
        }
        is_locked = true;
        if (!map_state(why))
            return false;
        reap_dead_programs();
        if (!take_slot(why))
            return false;
    }
    s_is_joined = true;
    if (!start_transport(why)) {
        // Give the slot back: a program without a socket must not look alive.
        StateLock lock;
        std::memset(&s_state->programs[s_slot], 0, sizeof(ProgramSlot));
        s_is_joined = false;
        return false;
    }
    return true;
}
} // namespace

namespace {
void reap(uint32_t slot);

// A program that ends releases at once what it holds of the desktop (its
// windows, atoms, blocks and clipboard, its slot and socket), as the reaping
// of a dead program would later. A program that ends with its window active
// hands the activation on first, as it would had it destroyed the window.
void leave_at_exit()
{
    if (!s_is_joined)
        return;
    if (__atomic_load_n(&s_state->programs[s_slot].active_window, __ATOMIC_RELAXED))
        hand_activation_on();
    StateLock lock;
    reap(s_slot);
    s_is_joined = false;
}
} // namespace

bool join()
{
    if (s_has_tried)
        return s_is_joined;
    s_has_tried = true;
    std::string why;
    if (!try_join(&why))
        std::fprintf(stderr, "desktop %s: cannot join: %s\n", desktop_directory_path().c_str(), why.c_str());
    else
        std::atexit(leave_at_exit);
    return s_is_joined;
}

const std::string& directory() { return s_directory; }
uint32_t own_slot() { return s_slot; }
DesktopState& state() { return *s_state; }

StateLock::StateLock()
{
    if (s_lock_depth++ == 0)
        while (flock(s_state_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

StateLock::~StateLock()
{
    if (--s_lock_depth == 0)
        flock(s_state_fd, LOCK_UN);
}

uint64_t monotonic_ms()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void note_message_poll()
{
    if (s_is_joined)
        __atomic_store_n(&s_state->programs[s_slot].last_poll_ms, monotonic_ms(), __ATOMIC_RELAXED);
}

void note_message_wait(bool is_waiting)
{
    if (!s_is_joined)
        return;
    ProgramSlot& self = s_state->programs[s_slot];
    __atomic_store_n(&self.last_poll_ms, monotonic_ms(), __ATOMIC_RELAXED);
    __atomic_store_n(&self.is_waiting, static_cast<uint16_t>(is_waiting), __ATOMIC_RELEASE);
}

void note_holding(uint16_t kind) { s_state->programs[s_slot].holdings |= kind; }

bool may_hold(uint32_t slot, uint16_t kind) { return (s_state->programs[slot].holdings & kind) != 0; }

bool is_program_alive(uint32_t slot)
{
    const ProgramSlot& p = s_state->programs[slot];
    if (p.pid == 0)
        return false;
    if (s_is_joined && slot == s_slot)
        return true;
    return process_start_time(p.pid) == p.start_time;
}

namespace {
void reap(uint32_t slot)
{
    release_program_windows(slot);
    release_program_atoms(slot);
    release_program_blocks(slot);
    release_program_clipboard(slot);
    forget_peer(slot);
    std::string socket_path = s_directory + "/s" + std::to_string(slot);
    unlink(socket_path.c_str());
    std::memset(&s_state->programs[slot], 0, sizeof(ProgramSlot));
}
} // namespace

bool reap_if_dead(uint32_t slot)
{
    StateLock lock;
    if (s_state->programs[slot].pid == 0)
        return true;
    if (is_program_alive(slot))
        return false;
    reap(slot);
    return true;
}

void reap_dead_programs()
{
    for (uint32_t i = 0; i < max_programs; ++i)
        if (s_state->programs[i].pid != 0 && !is_program_alive(i))
            reap(i);
}

} // namespace platform::desktop
