// DirectoryCache: the directories that DOS paths named before, so that a
// path resolves its directory with one stat, where part by part it takes one
// or two for each part and a scan of each directory whose names differ in
// case from the path's.
//
// An entry maps a drive and the parts of a directory as written to the
// host directory and the on-disk spelling of its parts. It
// gives what resolving the path afresh would give while:
// - the host directory still is a directory, so each part that was found
//   under its own spelling is found so again (that spelling comes first).
//   A name found in it proves that much, so the caller confirms this with a
//   stat only when the name it looks for is not there;
// - each directory in which a part was found under another spelling than
//   the written one (in lower case, or by a scan) still has the identity and the change times it had when it
//   was scanned: which of its names matches depends on nothing else. This is
//   checked, one stat each, before the entry is used. A directory changed
//   less than two seconds before its scan is not relied on, since a further
//   change within the file system's time step would leave the times as they
//   were.
// An entry whose check fails is dropped.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// A directory as a stat saw it: enough to tell that its names changed.
struct DirectoryStamp {
    std::string host;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
};

// The stamp of `host` taken before scanning it, or nothing when it cannot
// be relied on (no such directory, or changed too recently).
std::optional<DirectoryStamp> stamp_for_scan(const std::string& host);

struct CachedDirectory {
    std::string host;
    std::vector<std::string> parts;      // on-disk spelling, ANSI
    std::vector<DirectoryStamp> scanned; // where a part was found by a scan
};

class DirectoryCache {
public:
    // The entry for `key` when its scanned directories are as they were; an
    // entry that fails is dropped.
    const CachedDirectory* look_up(const std::string& key);
    // Whether the entry's host directory still is one; when not, it is dropped.
    bool confirm(const std::string& key);
    void remember(const std::string& key, CachedDirectory directory);

private:
    static constexpr size_t max_entries = 256;
    std::unordered_map<std::string, CachedDirectory> m_entries;
};

// The ANSI spelling of a host (UTF-8) name.
std::string ansi_name_of(std::string_view host_name);

// The names of a directory by their ANSI spelling in upper case, each the
// least on-disk (UTF-8) name of that spelling.
using DirectoryNames = std::unordered_map<std::string, std::string>;

// DirectoryListings: the names of the directories read through for a name
// that is not there as written, so that each is read once and not at every
// look: a missing file that a program asks for at each paint is looked for
// in every directory of the search. A listing holds while its directory
// has the identity and the change times it had when it was read, checked
// with one stat; a directory changed less than two seconds before its read
// (stamp_for_scan) is not listed, and is read through at each look.
class DirectoryListings {
public:
    // The names of host directory `host`, read now when no listing of it
    // holds; nullptr when it cannot be listed (not read, or changed too
    // recently). Valid until the next call.
    const DirectoryNames* names_in(const std::string& host);

private:
    struct Listing {
        DirectoryStamp stamp;
        DirectoryNames names;
    };
    static constexpr size_t max_listings = 64;
    std::unordered_map<std::string, Listing> m_listings;
};

} // namespace platform
