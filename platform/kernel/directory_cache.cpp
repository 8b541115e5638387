// Directories that DOS paths named before; see directory_cache.h.
#include "kernel/directory_cache.h"

#include "kernel/name_codec.h"

#include <dirent.h>

#include <algorithm>
#include <ctime>

namespace platform {

namespace {

// Changes closer together than this may share a time stamp.
constexpr time_t time_step_seconds = 2;

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Device and inode reveal another directory put under the same path. The change time is compared
// too, because a program can set the modification time back. A failed stat counts as changed.
bool still_as_stamped(const DirectoryStamp& stamp)
{
    struct stat st;
    return stat(stamp.host.c_str(), &st) == 0 && st.st_dev == stamp.device && st.st_ino == stamp.inode &&
           same_time(st.st_mtim, stamp.modified) && same_time(st.st_ctim, stamp.changed);
}

// Reads the names of `host` into *names; false when it cannot be read.
bool read_names(const std::string& host, DirectoryNames* names)
{
    DIR* d = opendir(host.c_str());
    if (!d)
        return false;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        auto [at, is_new] = names->try_emplace(ansi_upper_copy(ansi_name_of(name)), name);
        // Names that differ only in case share a key, and readdir order must not decide between
        // them: of "Readme" and "README", "README" stays, being less in byte order.
        if (!is_new && name < at->second)
            at->second = name;
    }
    closedir(d);
    return true;
}

} // namespace

std::string ansi_name_of(std::string_view host_name)
{
    // A name of plain ASCII is its own ANSI spelling: most names of a large
    // directory are, and are taken without a conversion.
    bool is_ascii = std::all_of(host_name.begin(), host_name.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return is_ascii ? std::string(host_name) : ansi_from_utf8(host_name);
}

// Call this before reading the directory: a change made during the read then differs from the
// stamp and is noticed at the next check.
std::optional<DirectoryStamp> stamp_for_scan(const std::string& host)
{
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // With a change at second 100, a scan at 101 gets no stamp and one at 102 does. A time in the
    // future gives a negative difference and is refused as well.
    if (now.tv_sec - st.st_mtim.tv_sec < time_step_seconds || now.tv_sec - st.st_ctim.tv_sec < time_step_seconds)
        return std::nullopt;
    return DirectoryStamp{host, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

const CachedDirectory* DirectoryCache::look_up(const std::string& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // One stale stamp discards the whole entry. An entry without stamps passes with no stat at
    // all.
    for (const DirectoryStamp& stamp : it->second.scanned)
        if (!still_as_stamped(stamp)) {
            m_entries.erase(it);
            return nullptr;
        }
    return &it->second;
}

// Checks the host directory only, not the stamps, which are look_up's part. When this returns
// false, a pointer that look_up gave for the key is no longer valid.
bool DirectoryCache::confirm(const std::string& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    struct stat st;
    if (stat(it->second.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    m_entries.erase(it);
    return false;
}

void DirectoryCache::remember(const std::string& key, CachedDirectory directory)
{
    // A full cache is emptied whole, which invalidates pointers from look_up; lost entries only
    // cost resolving their paths again.
    if (m_entries.size() >= max_entries)
        m_entries.clear();
    m_entries[key] = std::move(directory);
}

const DirectoryNames* DirectoryListings::names_in(const std::string& host)
{
    if (auto it = m_listings.find(host); it != m_listings.end()) {
        if (still_as_stamped(it->second.stamp))
            return &it->second.names;
        m_listings.erase(it);
    }
    std::optional<DirectoryStamp> stamp = stamp_for_scan(host);
    DirectoryNames names;
    // Without a stamp the directory is not read here at all, and nothing is stored.
    if (!stamp || !read_names(host, &names))
        return nullptr;
    if (m_listings.size() >= max_listings)
        m_listings.clear();
    return &(m_listings[host] = Listing{std::move(*stamp), std::move(names)}).names;
}

} // namespace platform
