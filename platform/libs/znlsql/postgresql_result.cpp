// The rows of a PostgreSQL result, read one at a time. libpq gives every
// value as text: booleans ("t", "f") read as "1" and "0", bytea (hex
// output, "\x4142") as its bytes, everything else as the server wrote it.
#include "postgresql_connection.h"

#include <vector>

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a bytea value in its text form: hex ("\x...") as the
// session asks for, or the older escape form when a caller changed
// bytea_output.
void decode_bytea(const char* text, size_t length, std::string& out)
{
    out.clear();
    if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
        out.reserve((length - 2) / 2);
        for (size_t i = 2; i + 1 < length; i += 2) {
            int high = hex_digit(text[i]);
            int low = hex_digit(text[i + 1]);
            if (high < 0 || low < 0)
                break;
            out += static_cast<char>(high << 4 | low);
        }
        return;
    }
    size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    if (bytes)
        out.assign(reinterpret_cast<const char*>(bytes), size);
    PQfreemem(bytes);
}

class PostgresqlResult final : public QueryResult {
public:
    explicit PostgresqlResult(PgResult result)
        : m_result(std::move(result)), m_rows(PQntuples(m_result.get()))
    {
        int columns = PQnfields(m_result.get());
        m_readings.reserve(static_cast<size_t>(columns));
        for (int column = 0; column < columns; ++column)
            m_readings.push_back(value_reading_of(PQftype(m_result.get(), column)));
        m_decoded.resize(static_cast<size_t>(columns));
    }

    int column_count() const override { return PQnfields(m_result.get()); }
    std::string column_name(int column) const override
    {
        const char* name = PQfname(m_result.get(), column);
        return name ? name : "";
    }
    FetchOutcome next_row(BackendError*) override
    {
        if (m_row < m_rows)
            ++m_row;
        return m_row < m_rows ? FetchOutcome::Row : FetchOutcome::End;
    }
    CellView cell(int column) const override;

private:
    PgResult m_result;
    int m_rows;
    int m_row = -1;
    std::vector<ValueReading> m_readings;
    mutable std::vector<std::string> m_decoded; // bytea values of the current row
};

CellView PostgresqlResult::cell(int column) const
{
    const PGresult* result = m_result.get();
    if (m_row < 0 || m_row >= m_rows || PQgetisnull(result, m_row, column))
        return {CellKind::Null, {}};
    const char* text = PQgetvalue(result, m_row, column);
    auto length = static_cast<size_t>(PQgetlength(result, m_row, column));
    switch (m_readings[static_cast<size_t>(column)]) {
    case ValueReading::Boolean: return {CellKind::Text, text[0] == 't' ? "1" : "0"};
    case ValueReading::Bytes: {
        std::string& bytes = m_decoded[static_cast<size_t>(column)];
        decode_bytea(text, length, bytes);
        return {CellKind::Blob, bytes};
    }
    case ValueReading::Text: break;
    }
    return {CellKind::Text, {text, length}};
}

} // namespace

std::unique_ptr<QueryResult> make_postgresql_result(PgResult result)
{
    return std::make_unique<PostgresqlResult>(std::move(result));
}
