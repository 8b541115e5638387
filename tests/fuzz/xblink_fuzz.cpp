// Feeds arbitrary bytes to XBLINK as a table, as an index and as the memo
// file of a table: every record and field of a table that opens is read,
// an index that opens is walked both ways, sought in and changed, so the
// header, descriptor, page and memo readers meet damaged counts, lengths and
// page numbers.
#include "fuzz_files.h"

#include <xblink.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void read_table(const std::string& name)
{
    WORD table = 0, length = 0, count = 0;
    if (xb_open_table(name.c_str(), 0, &table) != XB_OK)
        return;
    DWORD records = 0;
    xb_table_header(table, &length, &count);
    xb_record_count(table, &records);
    std::vector<char> buffer(length);
    char text[256], field_name[11], type;
    WORD offset, width, decimals, deleted;
    for (DWORD n = 1; n <= records && n <= 200; ++n) {
        if (xb_read_record(table, n, buffer.data(), &deleted) != XB_OK)
            break;
        for (WORD f = 1; f <= count; ++f)
            if (xb_describe_field(table, f, field_name, &offset, &type, &width, &decimals) == XB_OK)
                xb_read_field(buffer.data() + offset, width, text);
    }
    if (records > 0)
        xb_rewrite_record(table, 1, buffer.data());
    xb_append_record(table, records + 1, buffer.data());
    xb_close_table(table);
}

void walk_index(const std::string& name)
{
    WORD index = 0;
    if (xb_open_index(name.c_str(), 0, &index) != XB_OK)
        return;
    char key[XB_KEY_TEXT_SIZE], type, expression[256];
    DWORD record;
    WORD per_page, length;
    xb_describe_index(index, &type, expression, &per_page, &length);
    for (int step = 0; step < 200 && xb_next_key(index, key, &record) == XB_OK; ++step) {
    }
    xb_go_bottom(index);
    for (int step = 0; step < 200 && xb_prior_key(index, key, &record) == XB_OK; ++step) {
    }
    xb_seek_key(index, "M", &record);
    xb_add_key(index, "M", 7);
    xb_delete_key(index, "M", 7);
    xb_close_index(index);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string table = write_fuzz_input("FUZZ.DBF", data, size);
    if (table.empty())
        return 0;
    read_table(table);
    walk_index(write_fuzz_input("FUZZ.NDX", data, size));
    // The input as the memo file of a good table with memos.
    static const std::string memo_table = [] {
        XbFieldDescriptor fields[2] = {{"NAME", 'C', 8, 0}, {"NOTES", 'M', 10, 0}};
        std::string name = write_fuzz_input("MEMO.DBF", nullptr, 0);
        xb_create_table(name.c_str(), 2, fields);
        return name;
    }();
    write_fuzz_input("MEMO.DBT", data, size);
    read_table(memo_table);
    return 0;
}
