// What the session tests share: databases made and read by the sqlite3 tool
// in a temporary directory, and a session window driven the way a program
// drives it, with blocks the tests build.
#pragma once

#include "support/temp_dir.h"
#include "support/test_databases.h"
#include "znlsql/znlsql.h"

#include "win/kernel_memory.h"
#include "win/messages.h"
#include "win/modules.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace znlsql_tests {

using testing_support::command_output;
using testing_support::sqlite3_output;

// The cells of a rows text, row by row.
inline std::vector<std::vector<std::string>> cells_of(const std::string& rows)
{
    std::vector<std::vector<std::string>> table;
    size_t at = 0;
    while (at < rows.size()) {
        size_t end = rows.find("\r\n", at);
        std::string line = rows.substr(at, end - at);
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        table.push_back(cells);
        at = end == std::string::npos ? rows.size() : end + 2;
    }
    return table;
}

// A global block holding the bytes and a NUL.
inline HGLOBAL text_block(const std::string& text)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(handle), text.data(), text.size());
    GlobalUnlock(handle);
    return handle;
}

// The text of a reply's block, which the test then frees; "(none)" for 0.
inline std::string take_text(HGLOBAL handle)
{
    if (handle == 0)
        return "(none)";
    std::string text(static_cast<const char*>(GlobalLock(handle)));
    GlobalUnlock(handle);
    GlobalFree(handle);
    return text;
}

// A ParameterBlock of the statement and its host variables, freed with the
// object as a program frees it after SendMessage.
class ParameterBlockOf {
public:
    explicit ParameterBlockOf(const std::string& statement, const std::vector<std::string>& host_variables = {})
    {
        m_texts.push_back(text_block(statement));
        for (const auto& value : host_variables)
            m_texts.push_back(text_block(value));
        m_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(2 * m_texts.size() + 4));
        auto* words = static_cast<uint16_t*>(GlobalLock(m_block));
        words[0] = static_cast<uint16_t>(host_variables.size());
        for (size_t i = 0; i < m_texts.size(); ++i)
            words[1 + i] = m_texts[i];
        GlobalUnlock(m_block);
    }
    ~ParameterBlockOf()
    {
        for (HGLOBAL text : m_texts)
            GlobalFree(text);
        GlobalFree(m_block);
    }
    HGLOBAL handle() const { return m_block; }

private:
    std::vector<HGLOBAL> m_texts;
    HGLOBAL m_block = 0;
};

// A text block: a ParameterBlock of 514 bytes with count 0, as catalog
// requests carry their text.
class TextBlockOf {
public:
    explicit TextBlockOf(const std::string& text)
        : m_text(text_block(text)), m_block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 514))
    {
        static_cast<uint16_t*>(GlobalLock(m_block))[1] = m_text;
        GlobalUnlock(m_block);
    }
    ~TextBlockOf()
    {
        GlobalFree(m_text);
        GlobalFree(m_block);
    }
    HGLOBAL handle() const { return m_block; }

private:
    HGLOBAL m_text, m_block;
};

// The four connect texts joined in the block's order.
inline std::string connect_block(const std::string& database, const std::string& server = "",
                                 const std::string& user = "", const std::string& password = "")
{
    return testing_support::ConnectTexts{server, user, password, database}.block();
}

struct Reply {
    std::string rows, titles; // "(none)" for a 0 handle
};

// One session window, made through the library's ordinal 3 as a program
// makes it, owned by a window of the test.
class SessionDriver {
public:
    SessionDriver()
    {
        m_owner = CreateWindow("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        HMODULE library = GetModuleHandle("ZNLSQL");
        FARPROC create = library ? GetProcAddress(library, MAKEINTRESOURCE(3)) : nullptr;
        m_window = create ? proc_cast<HWND(WINAPI*)(HWND)>(create)(m_owner) : 0;
    }
    ~SessionDriver() { DestroyWindow(m_owner); }
    SessionDriver(const SessionDriver&) = delete;
    SessionDriver& operator=(const SessionDriver&) = delete;

    HWND window() const { return m_window; }
    HWND owner() const { return m_owner; }

    LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const
    {
        return SendMessage(m_window, message, wparam, lparam);
    }

    LRESULT connect_with(const std::string& block) const
    {
        return send(SESSION_CONNECT, m_owner, pointer_to_lparam(block.c_str()));
    }
    // Connects to a SQLite file by its host path.
    LRESULT connect(const std::string& host_path) const
    {
        return connect_with(connect_block(testing_support::dos_path_of(host_path)));
    }

    Reply execute(const std::string& sql, const std::vector<std::string>& host_variables = {},
                  WORD maximum_rows = 0) const
    {
        ParameterBlockOf block(sql, host_variables);
        return pair(SESSION_EXECUTE, 0, MAKELONG(block.handle(), maximum_rows));
    }
    LRESULT run(const std::string& sql, const std::vector<std::string>& host_variables = {}, WPARAM cursor = 0) const
    {
        ParameterBlockOf block(sql, host_variables);
        return send(SESSION_EXECUTE_STATEMENT, cursor, MAKELONG(block.handle(), 0));
    }

    // A reply that is a ResultPair.
    Reply pair(UINT message, WPARAM wparam, LPARAM lparam) const
    {
        DWORD pair = static_cast<DWORD>(send(message, wparam, lparam));
        return {take_text(LOWORD(pair)), take_text(HIWORD(pair))};
    }
    Reply catalog(WORD mode, const std::string& text) const
    {
        TextBlockOf block(text);
        return pair(SESSION_CATALOG, 0, MAKELONG(block.handle(), mode));
    }

    int32_t status() const { return static_cast<int32_t>(send(SESSION_GET_STATUS)); }
    std::string error_text() const
    {
        char buffer[256];
        std::memset(buffer, 'x', sizeof buffer);
        send(SESSION_GET_ERROR_TEXT, sizeof buffer, pointer_to_lparam(buffer));
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }

private:
    HWND m_owner = 0;
    HWND m_window = 0;
};

// A temporary directory with one database made by the sqlite3 tool.
struct SqliteFile : testing::Test {
    testing_support::TempDir dir;
    std::string database = dir.file("test.db");

    std::string tool(const std::string& sql) const { return sqlite3_output(database, sql); }
};

} // namespace znlsql_tests
