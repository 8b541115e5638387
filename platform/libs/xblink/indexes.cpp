// The index functions: creating an index over a table, opening it, adding
// and removing keys, seeking and walking (the tree is index_tree.cpp).
//
// The current key is kept as a value (key and record), not as a place in a
// page, so that a walk goes on correctly after this or another program has
// changed the tree. Reads take a short shared lock of the index and changes
// a short exclusive one, so that no program reads a tree while another
// splits its pages.
#include "file_io.h"
#include "handle_table.h"
#include "index_tree.h"
#include "indexes.h"
#include "lock_set.h"
#include "number_text.h"
#include "tables.h"
#include "xblink.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace xblink {
namespace {

// Serves the index functions of the module by turning a handle into an open index and, in
// with_tree, that index into a freshly loaded tree for the length of one call. Nothing of the tree
// is kept between calls; what lasts is the handle's file, its locks and its place in the walk.
// Seeks and walks hand their outcome to settle, which records the new place and fills the caller's
// outputs. Going to the top or bottom only sets the place, and the next step reads the file.
enum class Position { BeforeFirst, AfterLast, AtKey };

// Nothing here closes the file by itself: whoever takes an Index out of use must release its locks
// and close the file, as xb_close_index does.
struct Index {
    HFILE file = HFILE_ERROR;
    bool is_read_only = false;
    LockSet locks;
    Position position = Position::BeforeFirst;
    // Has meaning only while position is AtKey; at either end it may still hold an older key.
    IndexKey current;
};

HandleTable<Index>& open_indexes()
{
    static HandleTable<Index> s_indexes;
    return s_indexes;
}

// The key a text stands for: a character key blank-padded (or cut) to the
// key length, a numeric key the double of the number.
bool key_of_text(const IndexHeader& header, LPCSTR text, DWORD record, IndexKey* key)
{
    // Null gives false, which the key functions report as XB_BAD_ARGUMENT.
    if (!text)
        return false;
    key->record = record;
    if (header.key_type == numeric_key_type) {
        double value;
        if (!parse_number(text, &value))
            return false;
        // The bytes are the double's memory image, not digits, so they have to be compared as a
        // number; text_of_key reads them back the same way.
        key->bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
        return true;
    }
    // With a key length of 5, "AB" becomes "AB" and three blanks, and "ABCDEFG" becomes "ABCDE".
    // The length bound also stops the scan of a longer text.
    key->bytes.assign(text, strnlen(text, header.key_length));
    key->bytes.resize(header.key_length, ' ');
    return true;
}

// The reverse of key_of_text. A null text is allowed, since xb_seek_key wants only the record
// number.
void text_of_key(const IndexHeader& header, const IndexKey& key, LPSTR text)
{
    if (!text)
        return;
    if (header.key_type == numeric_key_type) {
        double value;
        std::memcpy(&value, key.bytes.data(), sizeof value);
        // One byte is held back for the closing NUL. If the number does not fit, the text comes
        // out empty rather than cut.
        auto [end, error] = std::to_chars(text, text + XB_KEY_TEXT_SIZE - 1, value);
        *(error == std::errc() ? end : text) = 0;
        return;
    }
    // Padding blanks stay in the text, so the caller's buffer needs the key length and one byte
    // for the NUL.
    std::memcpy(text, key.bytes.data(), key.bytes.size());
    text[key.bytes.size()] = 0;
}

// Runs `work` on the tree of the index under a short lock.
template <typename Work>
int with_tree(WORD handle, bool is_change, Work work)
{
    Index* index = open_indexes().find(handle);
    if (!index)
        return XB_BAD_HANDLE;
    // Refused before a lock is tried, so a change through a read-only handle never gets in the way
    // of other programs.
    if (is_change && index->is_read_only)
        return XB_READ_ONLY;
    // Position 0 stands for the whole index. The tree is loaded inside the lock, so the header and
    // pages that `work` sees belong together; loading it earlier could mix them with another
    // program's change. `work` runs only after a good load, and its result becomes the call's
    // result.
    return index->locks.under_short_lock(index->file, 0, 1, is_change, [&] {
        IndexTree tree(index->file);
        int result = tree.load();
        return result == XB_OK ? work(*index, tree) : result;
    });
}

// Makes `found` current after a walk, or the end the walk ran off.
int settle(Index& index, const IndexTree& tree, int result, const IndexKey& found, Position end, LPSTR text,
           DWORD FAR* record)
{
    // Only XB_NO_KEY moves the place, to the end given. After another failure, such as one from
    // reading, position and current stay as they were, so the same step can be tried again.
    if (result != XB_OK) {
        if (result == XB_NO_KEY)
            index.position = end;
        return result;
    }
    index.position = Position::AtKey;
    index.current = found;
    text_of_key(tree.header(), found, text);
    if (record)
        *record = found.record;
    return XB_OK;
}

// Fills only the key's bytes; the caller sets the record number. A character key is copied at the
// field's full width, which is also the key length of the new index, so it needs no padding.
int key_of_record(const Field& field, char key_type, const char* record, IndexKey* key)
{
    std::string_view text(record + field.offset, field.width);
    if (key_type == 'N') {
        double value = 0;
        // A blank number is 0, as dBASE indexes it.
        if (text.find_first_not_of(' ') != std::string_view::npos && !parse_number(text, &value))
            return XB_DAMAGED;
        key->bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
    } else {
        key->bytes.assign(text);
    }
    return XB_OK;
}

} // namespace
} // namespace xblink

using namespace xblink;

// Reads and sorts all keys in memory before the index file is created. A bad field number or an
// unreadable record therefore ends the call with an existing index file still untouched.
int WINAPI xb_create_index(LPCSTR table_file, LPCSTR index_file, BYTE field, char key_type) noexcept
{
    if (!index_file || (key_type != 'C' && key_type != 'N'))
        return XB_BAD_ARGUMENT;
    Table table;
    int result = open_table(table_file, static_cast<WORD>(OpenMode::ReadOnly), &table);
    if (result != XB_OK)
        return result;
    const std::vector<Field>& fields = table.layout.fields;
    const Field* keyed = field >= 1 && field <= fields.size() ? &fields[field - 1] : nullptr;
    // Fields count from 1, so 0 and numbers past the last leave `keyed` null. A character key may
    // be built over a field of another type, but a numeric key needs a field of type N.
    if (!keyed || (key_type == 'C' && keyed->width > max_character_key) || (key_type == 'N' && keyed->type != 'N')) {
        _lclose(table.file);
        return XB_BAD_ARGUMENT;
    }
    std::vector<IndexKey> keys(table.layout.record_count);
    std::vector<char> record(table.layout.record_length);
    // Records marked as deleted get a key too, since the mark is not looked at. The first failure
    // ends the loop, and the table is closed before it is reported.
    for (DWORD n = 1; n <= keys.size() && result == XB_OK; ++n) {
        keys[n - 1].record = n;
        result = read_record(table, n, record.data());
        if (result == XB_OK)
            result = key_of_record(*keyed, key_type, record.data(), &keys[n - 1]);
    }
    _lclose(table.file);
    if (result != XB_OK)
        return result;

    IndexHeader header{};
    header.key_type = key_type == 'N' ? numeric_key_type : character_key_type;
    header.key_length = key_type == 'N' ? numeric_key_length : keyed->width;
    header.entry_size = entry_size_of(header.key_length);
    header.keys_per_page = keys_per_page_of(header.entry_size);
    // The key expression is just the field's name, at most 10 characters; the zeroed header
    // supplies the NUL after it.
    std::memcpy(header.expression, keyed->name, strnlen(keyed->name, 10));
    // Character keys are the table's bytes, so they are in its code page.
    header.language_driver = table.layout.language_driver;
    bool is_numeric = header.key_type == numeric_key_type;
    // Sorted by the same comparison the tree uses, because build gets the keys as one finished
    // sequence.
    std::sort(keys.begin(), keys.end(),
              [&](const IndexKey& a, const IndexKey& b) { return compare_keys(is_numeric, a, b) < 0; });
    // OF_CREATE empties a file that is already there.
    OFSTRUCT of{};
    HFILE created = OpenFile(index_file, &of, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
    if (created == HFILE_ERROR)
        return XB_CANNOT_OPEN;
    result = IndexTree::build(created, header, keys);
    _lclose(created);
    return result;
}

int WINAPI xb_open_index(LPCSTR file, WORD mode, WORD FAR* handle) noexcept
{
    if (!handle || mode > static_cast<WORD>(OpenMode::Exclusive))
        return XB_BAD_ARGUMENT;
    auto index = std::make_unique<Index>();
    index->file = open_in_mode(file, mode);
    if (index->file == HFILE_ERROR)
        return XB_CANNOT_OPEN;
    index->is_read_only = mode == static_cast<WORD>(OpenMode::ReadOnly);
    // Loading the tree once here refuses a file that is no usable index before a handle is given
    // out.
    IndexTree tree(index->file);
    int result = tree.load();
    // Kept apart because add takes the Index over: when no handle is free, `index` can no longer
    // be asked for its file, which must still be closed.
    HFILE opened = index->file;
    if (result == XB_OK && (*handle = open_indexes().add(std::move(index))) == 0)
        result = XB_TOO_MANY_OPEN;
    if (result != XB_OK)
        _lclose(opened);
    return result;
}

int WINAPI xb_close_index(WORD handle) noexcept
{
    // Removing the entry first makes the handle invalid at once; the Index then lives until this
    // function returns.
    std::unique_ptr<Index> index = open_indexes().remove(handle);
    if (!index)
        return XB_BAD_HANDLE;
    // The locks go while the file is still open, since releasing them needs its handle.
    index->locks.release_all(index->file);
    _lclose(index->file);
    return XB_OK;
}

int WINAPI xb_add_key(WORD handle, LPCSTR key, DWORD record) noexcept
{
    // The text can be judged only after the tree is loaded, because the header says whether keys
    // are numbers and how long they are. Record 0 is refused: records count from 1, and a seek
    // uses 0 to stand before them.
    return with_tree(handle, true, [&](Index&, IndexTree& tree) {
        IndexKey added;
        if (record == 0 || !key_of_text(tree.header(), key, record, &added))
            return static_cast<int>(XB_BAD_ARGUMENT);
        return tree.insert(added);
    });
}

int WINAPI xb_delete_key(WORD handle, LPCSTR key, DWORD record) noexcept
{
    // Key and record together name the entry, so other records with an equal key keep theirs. The
    // walk's place is not moved, even when the entry it stands on is removed.
    return with_tree(handle, true, [&](Index&, IndexTree& tree) {
        IndexKey removed;
        if (!key_of_text(tree.header(), key, record, &removed))
            return static_cast<int>(XB_BAD_ARGUMENT);
        return tree.erase(removed);
    });
}

int WINAPI xb_seek_key(WORD handle, LPCSTR key, DWORD FAR* record) noexcept
{
    return with_tree(handle, false, [&](Index& index, IndexTree& tree) {
        IndexKey wanted, found;
        // Record 0 sorts before the real records, so the search lands on the first entry of an
        // equal key whichever record it belongs to.
        if (!key_of_text(tree.header(), key, 0, &wanted))
            return static_cast<int>(XB_BAD_ARGUMENT);
        // With keys 10 (record 3) and 20 (record 7), seeking 10 gives XB_OK, seeking 15 stands on
        // 20 and gives XB_NEXT_KEY, and seeking 25 gives XB_NO_KEY and leaves the place after the
        // last key.
        int result = settle(index, tree, tree.first_from(wanted, &found), found, Position::AfterLast, nullptr, record);
        if (result != XB_OK)
            return result;
        // Levels the record numbers so that the comparison tells only whether the keys themselves
        // are equal.
        wanted.record = found.record;
        return tree.compare(found, wanted) == 0 ? static_cast<int>(XB_OK) : static_cast<int>(XB_NEXT_KEY);
    });
}

int WINAPI xb_current_key(WORD handle, LPSTR key, DWORD FAR* record) noexcept
{
    return with_tree(handle, false, [&](Index& index, IndexTree& tree) {
        if (index.position != Position::AtKey)
            return static_cast<int>(XB_NO_KEY);
        // Answers from the remembered key without looking it up, so an entry deleted since is
        // still reported. The tree serves only to tell the key's type.
        return settle(index, tree, XB_OK, index.current, Position::AtKey, key, record);
    });
}

int WINAPI xb_next_key(WORD handle, LPSTR key, DWORD FAR* record) noexcept
{
    return with_tree(handle, false, [&](Index& index, IndexTree& tree) {
        IndexKey found;
        int result = XB_NO_KEY;
        if (index.position == Position::BeforeFirst) {
            result = tree.first(&found);
        } else if (index.position == Position::AtKey) {
            // The next entry is the first one not below the same key with the record raised by
            // one. From "AB" of record 4 the search starts at "AB" of record 5 and finds "AB" of
            // record 9 before any greater key, and it works even if record 4's entry is gone.
            IndexKey after = index.current;
            ++after.record;
            result = tree.first_from(after, &found);
        }
        return settle(index, tree, result, found, Position::AfterLast, key, record);
    });
}

int WINAPI xb_prior_key(WORD handle, LPSTR key, DWORD FAR* record) noexcept
{
    return with_tree(handle, false, [&](Index& index, IndexTree& tree) {
        IndexKey found;
        int result = XB_NO_KEY;
        // The mirror of xb_next_key: from after the last key it gives the last one, and before the
        // first it stays at XB_NO_KEY. last_before already leaves out the current entry, so the
        // record needs no adjusting.
        if (index.position == Position::AfterLast)
            result = tree.last(&found);
        else if (index.position == Position::AtKey)
            result = tree.last_before(index.current, &found);
        return settle(index, tree, result, found, Position::BeforeFirst, key, record);
    });
}

int WINAPI xb_go_top(WORD handle) noexcept
{
    Index* index = open_indexes().find(handle);
    if (!index)
        return XB_BAD_HANDLE;
    // Takes no lock and reads nothing, so an empty index gives XB_OK too. No key is current until
    // xb_next_key fetches the first.
    index->position = Position::BeforeFirst;
    return XB_OK;
}

int WINAPI xb_go_bottom(WORD handle) noexcept
{
    Index* index = open_indexes().find(handle);
    if (!index)
        return XB_BAD_HANDLE;
    // The first key from here comes from xb_prior_key; xb_next_key gives XB_NO_KEY.
    index->position = Position::AfterLast;
    return XB_OK;
}

int WINAPI xb_describe_index(WORD handle, LPSTR key_type, LPSTR expression, WORD FAR* keys_per_page,
                             WORD FAR* key_length) noexcept
{
    return with_tree(handle, false, [&](Index&, IndexTree& tree) {
        const IndexHeader& header = tree.header();
        if (key_type)
            *key_type = header.key_type == numeric_key_type ? 'N' : 'C';
        if (expression) {
            // Up to 255 characters and a NUL are written, so the caller's buffer must hold 256
            // bytes.
            size_t length = strnlen(header.expression, 255);
            std::memcpy(expression, header.expression, length);
            expression[length] = 0;
        }
        if (keys_per_page)
            *keys_per_page = header.keys_per_page;
        if (key_length)
            *key_length = header.key_length;
        return static_cast<int>(XB_OK);
    });
}

int WINAPI xb_index_language(WORD handle, BYTE FAR* driver) noexcept
{
    // Read from the index file on each call; a null driver still checks the handle and the file.
    return with_tree(handle, false, [&](Index&, IndexTree& tree) {
        if (driver)
            *driver = tree.header().language_driver;
        return static_cast<int>(XB_OK);
    });
}

int WINAPI xb_lock_index(WORD handle, WORD number) noexcept
{
    Index* index = open_indexes().find(handle);
    if (!index)
        return XB_BAD_HANDLE;
    if (number > 1)
        return XB_BAD_ARGUMENT;
    // A lock held here spares later calls their short lock: an exclusive one serves reads and
    // changes, a shared one reads only. A change under a held shared lock takes a short exclusive
    // one and gets the shared one back afterwards.
    return index->locks.lock(index->file, 0, 1, number == 1);
}

int xblink::release_index_locks(WORD handle)
{
    Index* index = open_indexes().find(handle);
    if (!index)
        return XB_BAD_HANDLE;
    // Frees repeated locks all at once; an index that holds none gives XB_OK as well.
    index->locks.release_all(index->file);
    return XB_OK;
}
