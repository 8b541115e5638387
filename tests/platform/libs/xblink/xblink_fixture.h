// What the XBLINK tests share: a temporary directory, the independent tools
// that write and read dBASE files, and tables made through the library.
#pragma once

#include <xblink.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace xblink_testing {

// The tools' output and exit status. Python runs as Debian's python3, named
// by its path, so that another Python first on PATH cannot take its place.
struct ToolRun {
    std::string output;
    int status = -1;
};

inline ToolRun run_tool(const std::string& command)
{
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.output.append(chunk, got);
    run.status = pclose(pipe);
    return run;
}

inline ToolRun run_python(const std::string& program)
{
    return run_tool("/usr/bin/python3 -c '" + program + "'");
}

inline XbFieldDescriptor field(const char* name, char type, BYTE width, BYTE decimals = 0)
{
    XbFieldDescriptor described{};
    snprintf(described.name, sizeof described.name, "%s", name);
    described.type = type;
    described.width = width;
    described.decimals = decimals;
    return described;
}

class XblinkTest : public ::testing::Test {
protected:
    std::string host(const std::string& name) const { return m_dir.file(name); }
    std::string dos(const std::string& name) const { return m_dir.dos_file(name); }

    WORD create_and_open(const std::string& name, const std::vector<XbFieldDescriptor>& fields)
    {
        EXPECT_EQ(xb_create_table(dos(name).c_str(), static_cast<BYTE>(fields.size()), fields.data()), XB_OK);
        WORD handle = 0;
        EXPECT_EQ(xb_open_table(dos(name).c_str(), 0, &handle), XB_OK);
        return handle;
    }

    // Appends a record of the field texts (numbers for N fields), with the
    // deletion mark given.
    void append(WORD table, const std::vector<std::string>& values, bool is_deleted = false)
    {
        WORD length = 0, count = 0;
        ASSERT_EQ(xb_table_header(table, &length, &count), XB_OK);
        std::string record(length, ' ');
        record[0] = is_deleted ? '*' : ' ';
        for (WORD i = 1; i <= count && i <= values.size(); ++i) {
            char name[11], type;
            WORD offset, width, decimals;
            ASSERT_EQ(xb_describe_field(table, i, name, &offset, &type, &width, &decimals), XB_OK);
            int stored = type == 'N' && !values[i - 1].empty()
                             ? xb_store_number(values[i - 1].c_str(), width, decimals, record.data() + offset)
                             : xb_store_text(record.data() + offset, 'L', width, values[i - 1].c_str());
            ASSERT_EQ(stored, XB_OK) << values[i - 1];
        }
        DWORD records = 0;
        ASSERT_EQ(xb_record_count(table, &records), XB_OK);
        ASSERT_EQ(xb_append_record(table, records + 1, record.data()), XB_OK);
    }

    // Field `field` of record `record` as stored, through ordinals 4 and 33.
    std::string read_field(WORD table, DWORD record, WORD field, WORD* deleted = nullptr)
    {
        WORD length = 0, count = 0, offset = 0, width = 0, decimals = 0, mark = 0;
        char name[11], type;
        if (xb_table_header(table, &length, &count) != XB_OK ||
            xb_describe_field(table, field, name, &offset, &type, &width, &decimals) != XB_OK)
            return "<no field>";
        std::string buffer(length, '\0');
        if (xb_read_record(table, record, buffer.data(), &mark) != XB_OK)
            return "<no record>";
        if (deleted)
            *deleted = mark;
        std::string text(width + 1u, '\0');
        xb_read_field(buffer.data() + offset, width, text.data());
        text.resize(width);
        return text;
    }

private:
    testing_support::TempDir m_dir;
};

} // namespace xblink_testing
