// The rows of a PostgreSQL result, read one at a time. libpq gives every
// value as text: booleans ("t", "f") read as "1" and "0", bytea (hex
// output, "\x4142") as its bytes, everything else as the server wrote it.
#include "postgresql_connection.h"

#include <vector>

namespace {

// The bytes of a bytea value in its text form: hex ("\x...") as the
// session asks for, or the older escape form should a caller have changed
// bytea_output; libpq reads both.
void decode_bytea(const char* text, std::string& out)
{
    size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    out.assign(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size : 0);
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
        decode_bytea(text, bytes);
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
