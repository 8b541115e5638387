// The B-tree of an NDX file (see index_tree.h and index_format.h).
//
// A walk keeps its path from the root, so that stepping past the end of a
// leaf climbs to the next subtree: after removals a separator can be larger
// than every key left of it, and the key looked for then lies right of it.
#include "index_tree.h"

#include "file_io.h"
#include "xblink.h"

#include <algorithm>
#include <cstring>

namespace xblink {
namespace {

// Writes only the child, the record and the key's own bytes, so the caller has to pass zeroed room
// for the fill up to the entry's size to come out as zeros. write_node() and build() both start
// from zeroed pages for that reason.
void encode_node_entry(uint8_t* at, uint32_t child, const IndexKey& key)
{
    std::memcpy(at, &child, 4);
    std::memcpy(at + 4, &key.record, 4);
    std::memcpy(at + 8, key.bytes.data(), key.bytes.size());
}

// Copying the bytes avoids reading a double through an unaligned pointer. A string shorter than
// eight bytes leaves the rest of the value zero rather than being read past its end.
double numeric_key(const std::string& bytes)
{
    double value = 0;
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

} // namespace

int IndexTree::load()
{
    // The size is kept because read_node() checks each page number against it. A file too short
    // for one page counts as damaged, while any other failure here is a read error.
    m_file_size = file_size(m_file);
    if (m_file_size < 0 || !read_at(m_file, 0, &m_header, sizeof m_header))
        return m_file_size >= 0 && m_file_size < index_page_size ? XB_DAMAGED : XB_READ_ERROR;
    const IndexHeader& h = m_header;
    bool is_key_valid = h.key_type == character_key_type ? h.key_length >= 1 && h.key_length <= max_character_key
                        : h.key_type == numeric_key_type ? h.key_length == numeric_key_length
                                                         : false;
    // The later code leans on these limits. An entry has to hold its whole key, or read_node()
    // would copy bytes of the next one. A capacity of at least 2 means that an overfull node has
    // at least 3 keys, so an inner split leaves a key on both sides of the one that moves up. The
    // page count is multiplied in 64 bits, since 8388608 pages of 512 bytes already overflow 32.
    if (!is_key_valid || h.entry_size < 8 + h.key_length || h.entry_size > index_page_size - 4 || capacity() < 2 ||
        h.page_count < 2 || static_cast<uint64_t>(h.page_count) * index_page_size > static_cast<uint64_t>(m_file_size) ||
        h.root_page == 0 || h.root_page >= h.page_count)
        return XB_DAMAGED;
    m_header.expression[sizeof m_header.expression - 1] = 0;
    return XB_OK;
}

// The smaller of what the header allows and what a page has room for. With 10-byte keys an entry
// takes 20 bytes, so 508 / 20 - 1 gives 24 keys, and a header that claims 30 is still held to 24.
// An entry size below 8 gives 0, which also keeps a zero size out of the division.
uint16_t IndexTree::capacity() const
{
    uint16_t room = m_header.entry_size >= 8 ? keys_per_page_of(m_header.entry_size) : 0;
    return std::min(m_header.keys_per_page, room);
}

int compare_keys(bool is_numeric, const IndexKey& a, const IndexKey& b)
{
    if (is_numeric) {
        // Numeric keys are compared as values, not bytes, so 0.0 and -0.0 are equal here and fall
        // through to the record number.
        double x = numeric_key(a.bytes), y = numeric_key(b.bytes);
        if (x != y)
            return x < y ? -1 : 1;
    } else if (int order = a.bytes.compare(b.bytes); order != 0) {
        // std::string compares as unsigned bytes, as dBASE orders keys.
        return order < 0 ? -1 : 1;
    }
    // The record breaks ties, so rows with the same key have a fixed order and one of them can be
    // found or removed exactly.
    return a.record < b.record ? -1 : a.record > b.record ? 1 : 0;
}

int IndexTree::read_node(uint32_t page, Node* node) const
{
    if (page == 0 || page >= m_header.page_count ||
        (static_cast<uint64_t>(page) + 1) * index_page_size > static_cast<uint64_t>(m_file_size))
        return XB_DAMAGED;
    uint8_t bytes[index_page_size];
    if (!read_at(m_file, page * index_page_size, bytes, sizeof bytes))
        return XB_READ_ERROR;
    uint32_t count, first_child;
    std::memcpy(&count, bytes, 4);
    std::memcpy(&first_child, bytes + 4, 4);
    // The first child field tells the two kinds of node apart even when the count is 0: an inner
    // node without keys still has its rightmost child there, and an empty leaf has 0.
    bool is_inner = first_child != 0;
    // This has to come before the loop, which would otherwise read past the page buffer. With
    // 20-byte entries a leaf may hold 25 keys, but an inner node only 24, because its last child
    // needs an entry too.
    if (count > (index_page_size - 4) / m_header.entry_size - (is_inner ? 1 : 0))
        return XB_DAMAGED;
    node->page = page;
    node->entries.resize(count);
    const uint8_t* at = bytes + 4;
    for (uint32_t i = 0; i < count; ++i, at += m_header.entry_size) {
        Entry& entry = node->entries[i];
        std::memcpy(&entry.child, at, 4);
        std::memcpy(&entry.key.record, at + 4, 4);
        entry.key.bytes.assign(reinterpret_cast<const char*>(at + 8), m_header.key_length);
        // Either every entry has a child or none has; a mixture would make is_leaf() wrong for
        // part of the node.
        if (is_inner ? entry.child == 0 : entry.child != 0)
            return XB_DAMAGED;
    }
    node->rightmost = 0;
    if (is_inner) {
        // The loop has left the pointer just after the last key, where an inner node stores its
        // rightmost child.
        std::memcpy(&node->rightmost, at, 4);
        if (node->rightmost == 0)
            return XB_DAMAGED;
    }
    return XB_OK;
}

// The node must hold no more than capacity() keys, which leaves room for the closing entry of an
// inner node. split_upwards() sees to this before it writes.
int IndexTree::write_node(const Node& node) const
{
    // The zeros fill the gaps between key and entry end, and in an empty leaf they leave the first
    // child field 0, by which read_node() knows it as a leaf.
    uint8_t bytes[index_page_size] = {};
    uint32_t count = static_cast<uint32_t>(node.entries.size());
    std::memcpy(bytes, &count, 4);
    uint8_t* at = bytes + 4;
    for (const Entry& entry : node.entries) {
        encode_node_entry(at, entry.child, entry.key);
        at += m_header.entry_size;
    }
    if (!node.is_leaf())
        encode_node_entry(at, node.rightmost, IndexKey{std::string(m_header.key_length, '\0'), 0});
    return write_at(m_file, node.page * index_page_size, bytes, sizeof bytes) ? XB_OK : XB_WRITE_ERROR;
}

int IndexTree::write_header() const
{
    return write_at(m_file, 0, &m_header, sizeof m_header) ? XB_OK : XB_WRITE_ERROR;
}

// Takes the page number in memory only: write_node() has to store the page and write_header() the
// new count. The remembered file size grows with it, so that read_node() accepts the page. With a
// count of 5 this returns 5 and raises the size to at least 6 * 512 = 3072.
uint32_t IndexTree::new_page()
{
    m_file_size = std::max<int64_t>(m_file_size, (static_cast<int64_t>(m_header.page_count) + 1) * index_page_size);
    return m_header.page_count++;
}

// A page in the middle of the file stays unused: the format keeps no list
// of free pages. The last one is given back.
void IndexTree::free_page(uint32_t page)
{
    // Only the count in memory drops, for write_header() to store later; the file itself is not
    // shortened.
    if (page + 1 == m_header.page_count)
        --m_header.page_count;
}

// Inner nodes are chosen by key alone (their record numbers are 0 in the
// file), so the leaf reached is the first that can hold the key; the key
// looked for may lie further right, past keys equal to it.
int IndexTree::descend(const IndexKey& target, Path* path) const
{
    uint32_t page = m_header.root_page;
    while (path->size() < max_depth) {
        Step step{};
        if (int result = read_node(page, &step.node); result != XB_OK)
            return result;
        const std::vector<Entry>& entries = step.node.entries;
        bool is_leaf = step.node.is_leaf();
        // In an inner node the bound has record 0, like the separators. Looking for B with record
        // 7, a bound that kept the 7 would order after the separator B with record 0 and skip the
        // subtree left of it, where that key may be.
        IndexKey bound{target.bytes, is_leaf ? target.record : 0};
        step.index = static_cast<size_t>(
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return compare(e.key, bound) >= 0; }) -
            entries.begin());
        // When no key reaches the bound the index equals the key count, and child() then gives the
        // rightmost page. This is read before the step is moved into the path.
        page = step.node.child(step.index);
        path->push_back(std::move(step));
        if (is_leaf)
            return XB_OK;
    }
    return XB_DAMAGED;
}

// Leaves the path at the first key not before the target. When there is none the path ends up
// empty, so callers may not use it after XB_NO_KEY.
int IndexTree::locate(const IndexKey& target, Path* path) const
{
    if (int result = descend(target, path); result != XB_OK)
        return result;
    while (true) {
        Step& leaf = path->back();
        const std::vector<Entry>& entries = leaf.node.entries;
        while (leaf.index < entries.size() && compare(entries[leaf.index].key, target) < 0)
            ++leaf.index;
        if (leaf.index < entries.size())
            return XB_OK;
        // The key returned here is not needed. The call is made for its move to the start of the
        // next leaf that has keys, which the loop then searches in turn.
        IndexKey next;
        if (int result = step_forward(path, &next); result != XB_OK)
            return result;
    }
}

// Adds to the path from the given page down, along the first or the last children. In the leaf the
// index is 0 or the key count, the positions from which step_forward() and step_back() find their
// first key.
int IndexTree::descend_edge(uint32_t page, bool is_left, Path* path) const
{
    while (path->size() < max_depth) {
        Step step{};
        if (int result = read_node(page, &step.node); result != XB_OK)
            return result;
        step.index = is_left ? 0 : step.node.entries.size();
        bool is_leaf = step.node.is_leaf();
        page = step.node.child(step.index);
        path->push_back(std::move(step));
        if (is_leaf)
            return XB_OK;
    }
    return XB_DAMAGED;
}

// Reports the key at the current index without moving past it. Only when the leaf is used up does
// it go to the next one, and the loop repeats so that empty leaves are passed over.
int IndexTree::step_forward(Path* path, IndexKey* found) const
{
    while (true) {
        const Step& leaf = path->back();
        if (leaf.index < leaf.node.entries.size()) {
            *found = leaf.node.entries[leaf.index].key;
            return XB_OK;
        }
        path->pop_back();
        // An ancestor whose index equals its key count has already been left through its rightmost
        // child, so nothing remains to its right.
        while (!path->empty() && path->back().index >= path->back().node.entries.size())
            path->pop_back();
        if (path->empty())
            return XB_NO_KEY;
        Step& parent = path->back();
        ++parent.index;
        // The child's page is worked out before the call, which adds to the path and may move its
        // steps in memory; the reference to the parent must not be used afterwards.
        if (int result = descend_edge(parent.node.child(parent.index), true, path); result != XB_OK)
            return result;
    }
}

// Mirrors step_forward(), but treats the index as a gap and reports the key just before it. The
// index stays where it is, so a second call would report the same key.
int IndexTree::step_back(Path* path, IndexKey* found) const
{
    while (true) {
        const Step& leaf = path->back();
        if (leaf.index > 0) {
            *found = leaf.node.entries[leaf.index - 1].key;
            return XB_OK;
        }
        path->pop_back();
        while (!path->empty() && path->back().index == 0)
            path->pop_back();
        if (path->empty())
            return XB_NO_KEY;
        Step& parent = path->back();
        --parent.index;
        if (int result = descend_edge(parent.node.child(parent.index), false, path); result != XB_OK)
            return result;
    }
}

int IndexTree::first_from(const IndexKey& target, IndexKey* found)
{
    Path path;
    int result = locate(target, &path);
    if (result == XB_OK)
        *found = path.back().node.entries[path.back().index].key;
    return result;
}

int IndexTree::last_before(const IndexKey& target, IndexKey* found)
{
    Path path;
    int result = locate(target, &path);
    // Every key is before the target, so the answer is the largest one. The path is empty by now,
    // and last() walks down from the root afresh.
    if (result == XB_NO_KEY)
        return last(found);
    return result == XB_OK ? step_back(&path, found) : result;
}

// In an index without keys the root is an empty leaf, and the step then climbs off the path and
// gives XB_NO_KEY.
int IndexTree::first(IndexKey* found)
{
    Path path;
    int result = descend_edge(m_header.root_page, true, &path);
    return result == XB_OK ? step_forward(&path, found) : result;
}

int IndexTree::last(IndexKey* found)
{
    Path path;
    int result = descend_edge(m_header.root_page, false, &path);
    return result == XB_OK ? step_back(&path, found) : result;
}

// The key goes before the first key after it or, when that one begins the
// next leaf, at the end of the leaf before it: the leaf that the descent
// reached has a bound of at least the key, and every leaf walked into after
// it holds only keys equal to it.
int IndexTree::insert(const IndexKey& key)
{
    Path path;
    if (int result = descend(key, &path); result != XB_OK)
        return result;
    while (true) {
        Step& leaf = path.back();
        const std::vector<Entry>& entries = leaf.node.entries;
        while (leaf.index < entries.size() && compare(entries[leaf.index].key, key) < 0)
            ++leaf.index;
        if (leaf.index < entries.size())
            break;
        // The walk ahead uses a copy, because the key may turn out to belong at the end of the
        // present leaf, and step_forward() would have lost that place.
        Path ahead = path;
        IndexKey next;
        int result = step_forward(&ahead, &next);
        if (result == XB_NO_KEY || (result == XB_OK && compare(next, key) >= 0))
            break;
        if (result != XB_OK)
            return result;
        // The next key is still smaller. With leaves A1 B3 and B5 C1 (key and record), B7 descends
        // to the first leaf, sees B5 ahead, moves over and goes in before C1.
        path = std::move(ahead);
    }
    Step& leaf = path.back();
    std::vector<Entry>& entries = leaf.node.entries;
    // A key the index holds for the record already is not held twice.
    if (leaf.index < entries.size() && compare(entries[leaf.index].key, key) == 0)
        return XB_OK;
    // The leaf may now be one key over capacity, in memory only, until split_upwards() divides it.
    entries.insert(entries.begin() + static_cast<ptrdiff_t>(leaf.index), Entry{0, key});
    int result = split_upwards(path);
    // The header goes last, since the split may have changed both the page count and the root.
    return result == XB_OK ? write_header() : result;
}

int IndexTree::split_upwards(Path& path)
{
    // The loop has no end condition of its own: it returns at the first node that fits, or after
    // making a new root at level 0.
    for (size_t level = path.size() - 1;; --level) {
        Node& node = path[level].node;
        if (node.entries.size() <= capacity())
            return write_node(node);
        // The left half moves to a new page; the right half keeps the page
        // and so the separator that the parent holds for it.
        Node left;
        left.page = new_page();
        Entry up;
        // With a capacity of 24 a full node arrives here with 25 keys and the half is 12. A leaf
        // splits into 12 and 13; an inner node into 12 and 12, its middle key going up.
        size_t half = node.entries.size() / 2;
        left.entries.assign(node.entries.begin(), node.entries.begin() + static_cast<ptrdiff_t>(half));
        if (node.is_leaf()) {
            // A leaf keeps its largest left key and the parent gets a copy, with record 0 as in
            // all inner nodes.
            up = {left.page, {left.entries.back().key.bytes, 0}};
            node.entries.erase(node.entries.begin(), node.entries.begin() + static_cast<ptrdiff_t>(half));
        } else {
            // In an inner node the middle key moves up instead of being copied. Its child holds
            // keys not larger than it, so that child becomes the rightmost of the left half.
            left.rightmost = node.entries[half].child;
            up = {left.page, {node.entries[half].key.bytes, 0}};
            node.entries.erase(node.entries.begin(), node.entries.begin() + static_cast<ptrdiff_t>(half) + 1);
        }
        if (int result = write_node(left); result != XB_OK)
            return result;
        if (int result = write_node(node); result != XB_OK)
            return result;
        // The root itself was split, so the tree grows by one level: the new root has one key, the
        // left half before it and the old page after it.
        if (level == 0) {
            Node root;
            root.page = new_page();
            root.entries.push_back(up);
            root.rightmost = node.page;
            m_header.root_page = root.page;
            return write_node(root);
        }
        Step& parent = path[level - 1];
        // The new entry goes in front of the child that was descended into, which keeps the left
        // half before the right. The parent may now be overfull itself and is dealt with on the
        // next round.
        parent.node.entries.insert(parent.node.entries.begin() + static_cast<ptrdiff_t>(parent.index), up);
    }
}

int IndexTree::erase(const IndexKey& key)
{
    Path path;
    if (int result = locate(key, &path); result != XB_OK)
        return result;
    Step& leaf = path.back();
    std::vector<Entry>& entries = leaf.node.entries;
    // locate() stops at the first key not before this one, which can be another key or the same
    // key with a larger record.
    if (compare(entries[leaf.index].key, key) != 0)
        return XB_NO_KEY;
    entries.erase(entries.begin() + static_cast<ptrdiff_t>(leaf.index));
    int result = rebalance_upwards(path);
    return result == XB_OK ? write_header() : result;
}

// A node left with fewer than half a page of keys merges with a neighbour
// when both fit one page, or else takes one key from it; merging leaves its
// parent with one key less, which may need the same.
int IndexTree::rebalance_upwards(Path& path)
{
    for (size_t level = path.size() - 1;; --level) {
        Node& node = path[level].node;
        if (level == 0) {
            // Merging took the root's last separator, so its only child becomes the root and the
            // tree loses a level. A root that is a leaf may be empty and is simply written.
            if (!node.is_leaf() && node.entries.empty()) {
                m_header.root_page = node.rightmost;
                free_page(node.page);
                return XB_OK;
            }
            return write_node(node);
        }
        Node& parent = path[level - 1].node;
        size_t at = path[level - 1].index;
        // With a capacity of 24 a node of 12 keys is left alone. A parent without keys has just
        // this one child, so there is no neighbour to merge with or take from, and the parent is
        // looked at next.
        if (node.entries.size() >= capacity() / 2u || parent.entries.empty()) {
            if (int result = write_node(node); result != XB_OK)
                return result;
            if (node.entries.size() >= capacity() / 2u)
                return XB_OK;
            continue;
        }
        // The pair is children s and s + 1 of the parent, around separator s.
        size_t s = at < parent.entries.size() ? at : at - 1;
        Node left, right;
        // The neighbour is the one on the right, except for the rightmost child. With 3
        // separators, child 1 pairs with child 2, but child 3 pairs with child 2 on its left.
        if (s == at) {
            left = node;
            if (int result = read_node(parent.child(s + 1), &right); result != XB_OK)
                return result;
        } else {
            right = node;
            if (int result = read_node(parent.child(s), &left); result != XB_OK)
                return result;
        }
        if (left.is_leaf() != right.is_leaf())
            return XB_DAMAGED;
        IndexKey& separator = parent.entries[s].key;
        bool is_leaf = left.is_leaf();
        // Merging inner nodes brings the separator down between them, which costs one more key. At
        // a capacity of 24, leaves of 11 and 13 merge, while leaves of 11 and 14 do not.
        size_t merged = left.entries.size() + right.entries.size() + (is_leaf ? 0 : 1);
        if (merged <= capacity()) {
            std::vector<Entry> entries = std::move(left.entries);
            // The separator needs a child on its left, and the rightmost child of the left node is
            // the one that belongs there.
            if (!is_leaf)
                entries.push_back({left.rightmost, separator});
            entries.insert(entries.end(), right.entries.begin(), right.entries.end());
            // The merged keys stay on the right node's page, which the parent already points to
            // after the separator. Erasing entry s then drops both the separator and the pointer
            // to the left page.
            right.entries = std::move(entries);
            if (int result = write_node(right); result != XB_OK)
                return result;
            free_page(left.page);
            parent.entries.erase(parent.entries.begin() + static_cast<ptrdiff_t>(s));
            // The parent has changed only in memory; the next round writes it, merges it or makes
            // its child the root.
            continue;
        }
        if (left.entries.size() > right.entries.size()) {
            Entry moved = left.entries.back();
            left.entries.pop_back();
            if (is_leaf) {
                right.entries.insert(right.entries.begin(), moved);
                // The separator follows the new end of the left leaf, or it would no longer divide
                // the two.
                separator = {left.entries.back().key.bytes, 0};
            } else {
                // Between inner nodes a key passes through the parent: the separator comes down,
                // the moved key takes its place, and the moved key's child changes sides so that
                // it stays between the same two keys.
                right.entries.insert(right.entries.begin(), Entry{left.rightmost, separator});
                left.rightmost = moved.child;
                separator = moved.key;
            }
        } else {
            Entry moved = right.entries.front();
            right.entries.erase(right.entries.begin());
            if (is_leaf) {
                left.entries.push_back(moved);
                // The key that moved is now the largest on the left and so also the separator.
                separator = {moved.key.bytes, 0};
            } else {
                left.entries.push_back({left.rightmost, separator});
                left.rightmost = moved.child;
                separator = moved.key;
            }
        }
        // Moving a key leaves the parent's key count as it was, so nothing above it has to change.
        for (const Node* changed : {&left, &right, &parent})
            if (int result = write_node(*changed); result != XB_OK)
                return result;
        return XB_OK;
    }
}

int IndexTree::build(HFILE file, IndexHeader header, const std::vector<IndexKey>& keys)
{
    IndexTree tree(file);
    tree.m_header = header;
    tree.m_header.page_count = 1;
    // The header passed in must already have its entry size and keys per page set: the capacity
    // comes from them, and a capacity of 0 would divide by zero below.
    size_t per_leaf = tree.capacity();
    std::vector<uint8_t> pages(index_page_size);
    // One level of the tree: each node's page and its largest key.
    std::vector<std::pair<uint32_t, IndexKey>> level;
    // The buffer grows by one page per call, so nodes have to be emitted in the order in which
    // their page numbers are taken. The address is worked out after the resize, which may move the
    // buffer.
    auto emit = [&](const Node& node) {
        uint8_t* at = nullptr;
        pages.resize(pages.size() + index_page_size);
        at = pages.data() + node.page * index_page_size;
        uint32_t count = static_cast<uint32_t>(node.entries.size());
        std::memcpy(at, &count, 4);
        uint8_t* entry = at + 4;
        for (const Entry& e : node.entries) {
            encode_node_entry(entry, e.child, e.key);
            entry += header.entry_size;
        }
        if (!node.is_leaf())
            encode_node_entry(entry, node.rightmost, IndexKey{std::string(header.key_length, '\0'), 0});
    };
    // Keys spread evenly over as few leaves as hold them, then each level
    // over as few inner nodes as hold the level below.
    size_t leaves = std::max<size_t>(1, (keys.size() + per_leaf - 1) / per_leaf);
    for (size_t j = 0; j < leaves; ++j) {
        Node leaf;
        leaf.page = tree.m_header.page_count++;
        // 50 keys at 24 to a leaf need 3 leaves, with bounds 0, 16, 33 and 50, so they hold 16, 17
        // and 17 keys and no leaf is left nearly empty.
        for (size_t k = j * keys.size() / leaves; k < (j + 1) * keys.size() / leaves; ++k)
            leaf.entries.push_back({0, keys[k]});
        emit(leaf);
        level.push_back({leaf.page, {leaf.entries.empty() ? std::string() : leaf.entries.back().key.bytes, 0}});
    }
    // An inner node has one child more than it has keys.
    size_t per_inner = per_leaf + 1;
    while (level.size() > 1) {
        std::vector<std::pair<uint32_t, IndexKey>> above;
        size_t nodes = (level.size() + per_inner - 1) / per_inner;
        for (size_t j = 0; j < nodes; ++j) {
            Node inner;
            inner.page = tree.m_header.page_count++;
            size_t from = j * level.size() / nodes, to = (j + 1) * level.size() / nodes;
            // The last child of the group gets no separator here. It becomes the rightmost, and
            // its largest key is handed up to divide this node from the next one.
            for (size_t k = from; k + 1 < to; ++k)
                inner.entries.push_back({level[k].first, level[k].second});
            inner.rightmost = level[to - 1].first;
            emit(inner);
            above.push_back({inner.page, level[to - 1].second});
        }
        level = std::move(above);
    }
    // One node is left, the root. The header is copied in only now, when the root and the final
    // page count are known.
    tree.m_header.root_page = level.front().first;
    pages.resize(static_cast<size_t>(tree.m_header.page_count) * index_page_size);
    std::memcpy(pages.data(), &tree.m_header, sizeof tree.m_header);
    return write_at(file, 0, pages.data(), static_cast<uint32_t>(pages.size())) ? XB_OK : XB_WRITE_ERROR;
}

} // namespace xblink
