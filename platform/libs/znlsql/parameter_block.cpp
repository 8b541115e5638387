// Reading a ParameterBlock: a signed count n, then n + 1 text handles (the
// statement, then host variables 1 to n), each checked against the block's
// size before it is read.
#include "parameter_block.h"

#include "global_blocks.h"
#include "znlsql/znlsql.h"

#include "byte_reader.h"
#include "win/kernel_text.h"

#include <vector>

bool read_parameter_block(HGLOBAL handle, Statement* out)
{
    std::vector<HGLOBAL> handles;
    {
        LockedBlock block(handle);
        ByteReader reader(block.bytes());
        uint16_t count = 0;
        if (!block.is_locked() || !reader.u16_at(0, &count) || static_cast<int16_t>(count) < 0)
            return false;
        size_t handle_count = static_cast<size_t>(count) + 1;
        if (!reader.contains(offsetof(ParameterBlock, statement), 2 * handle_count))
            return false;
        handles.resize(handle_count);
        for (size_t i = 0; i < handle_count; ++i)
            reader.u16_at(offsetof(ParameterBlock, statement) + 2 * i, &handles[i]);
    }
    std::optional<std::string> statement = text_of_block(handles[0]);
    if (!statement)
        return false;
    out->text = ansi_to_utf8(*statement);
    out->host_variables.clear();
    for (size_t k = 1; k < handles.size(); ++k) {
        std::optional<std::string> value = text_of_block(handles[k]);
        out->host_variables.push_back(value ? std::optional<HostValue>(HostValue{ansi_to_utf8(*value)}) : std::nullopt);
    }
    return true;
}
