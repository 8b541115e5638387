// The B-tree of an NDX file (layout in index_format.h): finding, walking,
// adding and removing keys, and building a tree from sorted keys.
//
// Nothing is kept between calls but the header, which load() reads again
// before each operation, so that a tree that another program changed is read
// as it is now. Every page read is checked: its number within the page
// count and the file, its key count within the page, and the depth of the
// walk within max_depth, so that a damaged file (a page that points at
// itself) ends in XB_DAMAGED rather than a loop.
#pragma once

#include "index_format.h"

#include <windows.h>

#include <string>
#include <vector>

namespace xblink {

struct IndexKey {
    std::string bytes; // key length bytes
    uint32_t record = 0;
};

// -1, 0 or 1 as a orders before, with or after b: by key (bytes, or the
// doubles of numeric keys), then by record.
int compare_keys(bool is_numeric, const IndexKey& a, const IndexKey& b);

class IndexTree {
public:
    explicit IndexTree(HFILE file)
        : m_file(file)
    {
    }

    // Reads and checks the header: XB_OK, XB_READ_ERROR, XB_DAMAGED.
    int load();
    const IndexHeader& header() const { return m_header; }
    bool is_numeric() const { return m_header.key_type == numeric_key_type; }

    int compare(const IndexKey& a, const IndexKey& b) const { return compare_keys(is_numeric(), a, b); }

    // The first key not before `target`; XB_NO_KEY when there is none.
    int first_from(const IndexKey& target, IndexKey* found);
    // The last key before `target`; XB_NO_KEY when there is none.
    int last_before(const IndexKey& target, IndexKey* found);
    int first(IndexKey* found);
    int last(IndexKey* found);

    int insert(const IndexKey& key);
    // XB_NO_KEY when the index holds no such key.
    int erase(const IndexKey& key);

    // Writes a whole index of `keys` (sorted) with this header's key type,
    // length and expression into the empty file.
    static int build(HFILE file, IndexHeader header, const std::vector<IndexKey>& keys);

private:
    static constexpr size_t max_depth = 32;

    struct Entry {
        uint32_t child = 0;
        IndexKey key;
    };
    struct Node {
        uint32_t page = 0;
        std::vector<Entry> entries;
        uint32_t rightmost = 0; // 0 in a leaf
        bool is_leaf() const { return rightmost == 0; }
        uint32_t child(size_t i) const { return i < entries.size() ? entries[i].child : rightmost; }
    };
    struct Step {
        Node node;
        size_t index; // child taken, or in a leaf the entry
    };
    using Path = std::vector<Step>;

    int read_node(uint32_t page, Node* node) const;
    int write_node(const Node& node) const;
    int write_header() const;
    uint16_t capacity() const;
    uint32_t new_page();
    void free_page(uint32_t page);

    int descend(const IndexKey& target, Path* path) const;
    int descend_edge(uint32_t page, bool is_left, Path* path) const;
    // The path to the first key not before `target`; XB_NO_KEY at the end.
    int locate(const IndexKey& target, Path* path) const;
    int step_forward(Path* path, IndexKey* found) const;
    int step_back(Path* path, IndexKey* found) const;

    int split_upwards(Path& path);
    int rebalance_upwards(Path& path);

    HFILE m_file;
    IndexHeader m_header{};
    int64_t m_file_size = 0;
};

} // namespace xblink
