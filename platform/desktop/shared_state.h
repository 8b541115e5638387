// The desktop's shared state: one file in the desktop directory, mapped by
// every program of the desktop, that holds the table of joined programs, the
// owners of the window-handle ranges, the registry of top-level windows, the
// global atoms, the table of shareable global blocks and the clipboard.
//
// Invariants:
// 1. Every read or write of the state happens under StateLock (an exclusive
//    flock of the state file, so a program that dies holding it releases it),
//    except words read with atomic loads: the heartbeat, waiting flag and
//    active window of a program's slot, which only its owner writes, the owners of the
//    window-handle ranges, stored atomically under the lock, which route
//    every message, and the in-use bits of a range's handles, which only the
//    range's owner writes (atomically), so that any program can tell at once
//    whether a handle names a window, even while its owner is busy.
// 2. An owner field holds a program slot plus one; 0 means "no program"
//    (free, or owned by the desktop itself, like clipboard data).
// 3. A program found dead (its process gone, or its pid now names another
//    process) is reaped at once: its slot, handle ranges, windows, atom
//    references, blocks, block locks and clipboard hold are released.
//
// The record types below are the bytes of the file; every program of a
// desktop is built from the same sources, and the header's version and size
// refuse a file of another layout. Every joined program holds a read lock of
// the file (fcntl) while it runs: a file of another layout is rebuilt only
// when no other program holds it, else joining fails with the reason, so no
// program ever truncates a file that another one has mapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::desktop {

inline constexpr uint32_t max_programs = 32;
inline constexpr uint32_t window_range_size = 256; // window handles per range
inline constexpr uint32_t window_range_count = 256;
inline constexpr uint32_t max_top_level_windows = 1024;
inline constexpr uint32_t max_global_atoms = 0x1000; // atoms 0xC000 to 0xCFFF
inline constexpr uint16_t first_global_atom = 0xC000;
inline constexpr uint16_t first_shared_selector = 0xF000;
inline constexpr uint32_t shared_selector_count = 0xFFFF - first_shared_selector; // 0xFFFF excluded
inline constexpr uint32_t max_clipboard_formats = 64;

inline constexpr uint32_t class_name_bytes = 80;
inline constexpr uint32_t title_bytes = 256;
inline constexpr uint32_t atom_name_bytes = 256;
inline constexpr uint32_t program_path_bytes = 256;

struct ProgramSlot {
    int32_t pid;             // 0: free
    uint32_t join_order;     // larger: joined later
    uint64_t start_time;     // the process's start time, told apart from a reused pid
    uint64_t last_poll_ms;   // monotonic time of the last look at its messages (atomic)
    uint16_t instance;       // the instance handle the program runs as
    uint16_t is_waiting;     // 1 while its message loop waits (atomic)
    uint16_t holdings;       // holds_ bits: the shared tables it has entries in
    uint16_t active_window;  // its active window, 0 while none (atomic)
    char program[program_path_bytes]; // the program file, resolved
};
static_assert(sizeof(ProgramSlot) == 288 && offsetof(ProgramSlot, last_poll_ms) % 8 == 0);

struct WindowEntry {
    uint16_t hwnd;    // 0: free
    uint8_t owner;    // slot + 1
    uint8_t is_visible;
    uint32_t z_order; // larger: nearer the top
    char class_name[class_name_bytes];
    char title[title_bytes];
    uint8_t is_iconic; // shown as an icon at icon_left, icon_top (screen)
    uint8_t reserved[3];
    int16_t icon_left;
    int16_t icon_top;
};
static_assert(sizeof(WindowEntry) == 352);

struct AtomEntry {
    uint32_t total;        // 0: free
    uint32_t name_hash;
    uint8_t is_permanent;  // a registered name: never removed
    uint8_t reserved[3];
    uint16_t refs[max_programs]; // references each program holds
    char name[atom_name_bytes];
};
static_assert(sizeof(AtomEntry) == 332);

enum class SelectorKind : uint8_t { Free = 0, Block = 1, Tile = 2 };

struct SharedBlockEntry {
    SelectorKind kind;
    uint8_t owner;       // slot + 1; 0 owned by the desktop (clipboard data)
    uint16_t flags;      // GMEM_ flags kept with the block
    uint16_t base;       // tiles: the block's handle
    uint16_t tile_index; // tiles: which 64 KB of the block; blocks: how many tiles
    uint32_t size;       // bytes in use
    uint32_t file_size;  // bytes the block's file holds (never shrinks)
    uint32_t generation; // names the block's file; new for each allocation
    uint8_t is_discarded;
    uint8_t reserved[3];
    uint16_t locks[max_programs]; // lock counts of each program
};
static_assert(sizeof(SharedBlockEntry) == 88);

struct ClipboardFormatEntry {
    uint16_t format;
    uint16_t data; // a shareable block owned by the desktop; 0 rendered on request
};

struct ClipboardState {
    uint16_t open_window; // the window that has the clipboard open (0 none)
    uint8_t open_owner;   // slot + 1 of its program
    uint8_t owner;        // slot + 1 of the clipboard owner's program
    uint16_t owner_window;
    uint16_t format_count;
    uint32_t sequence;    // changes with every change of the contents
    ClipboardFormatEntry formats[max_clipboard_formats];
};
static_assert(sizeof(ClipboardState) == 12 + 4 * max_clipboard_formats);

struct StateHeader {
    char magic[8];
    uint32_t version;
    uint32_t size;
    uint32_t next_join_order;
    uint32_t next_z_order;
    uint32_t next_generation;
    uint32_t next_instance; // the instance handle the next started program gets (0: the first)
};
static_assert(sizeof(StateHeader) == 32);

struct DesktopState {
    StateHeader header;
    ProgramSlot programs[max_programs];
    uint8_t window_range_owner[window_range_count]; // slot + 1
    uint8_t window_in_use[window_range_count][window_range_size / 8]; // a bit per handle
    WindowEntry windows[max_top_level_windows];
    AtomEntry atoms[max_global_atoms];
    SharedBlockEntry blocks[shared_selector_count];
    ClipboardState clipboard;
};

// Whether every count, index, owner and text of the state lies inside the
// layout (a program reads them without further checks); false with what is
// out of place in *what. A state file that fails it is damaged: join sets it
// aside and makes a fresh desktop.
bool state_is_consistent(const DesktopState& st, std::string* what);

// Joins the desktop (once per process; later calls return the first result):
// makes or checks the private directory, maps the state, recovers it from a
// crashed run, takes a program slot and opens the message socket. False when
// the desktop cannot be reached; the reason is printed once on stderr.
bool join();

// The desktop directory (empty before join).
const std::string& directory();

// This program's slot; valid after a successful join.
uint32_t own_slot();

// The mapped state. Callers hold a StateLock while they touch it.
DesktopState& state();

// Exclusive access to the state; nests within one program.
class StateLock {
public:
    StateLock();
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
};

// True while the program in slot is the process that joined there.
// Call under StateLock.
bool is_program_alive(uint32_t slot);

// Reaps every program found dead (invariant 3). Call under StateLock.
void reap_dead_programs();

// Reaps the program in slot if it is dead; true when it was.
bool reap_if_dead(uint32_t slot);

// Notes that this program looked at its messages now (the heartbeat that
// tells a busy program from a hung one).
void note_message_poll();
// Notes that this program's message loop begins or ends a wait: a program
// that waits in its loop after taking a message is busy in a nested loop
// (a modal dialog), not hung, however long it waits.
void note_message_wait(bool is_waiting);

// Monotonic milliseconds, the clock of the heartbeats.
uint64_t monotonic_ms();

// What a program has entries in, so that reaping it reads only the tables it
// used: each table is large, and the pages of one never used are never
// touched. A program marks a kind before it takes its first entry of it.
inline constexpr uint16_t holds_windows = 1;
inline constexpr uint16_t holds_atoms = 2;
inline constexpr uint16_t holds_blocks = 4;
// Marks that this program has entries of `kind`. Call under StateLock.
void note_holding(uint16_t kind);
// Whether the program in slot may have entries of `kind`. Call under StateLock.
bool may_hold(uint32_t slot, uint16_t kind);

// Hooks the parts of the desktop run when a program is reaped, in the
// dying program's name (under StateLock).
void release_program_windows(uint32_t slot);
void release_program_atoms(uint32_t slot);
void release_program_blocks(uint32_t slot);
void release_program_clipboard(uint32_t slot);

} // namespace platform::desktop
