/*
 * Builds the error report of a compilation in memory and writes it with a single call at the end.
 * The header, the records in their given order and the error count are each formatted by append
 * from a string resource and its arguments. The result of that last write is what the caller gets
 * back.
 */
#include "trace_file.h"

#include "compiler_files.h"
#include "compiler_strings.h"
#include "source_names.h"
#include "source_reader.h"

#include <cstring>
#include <string>

namespace {

// Room for one formatted entry: the longest string with a path and a message.
constexpr int entry_size = 512;

void append(std::string& out, CompilerString id, const MessageArgument* arguments, int count)
{
    // The buffer is reused for each entry, and only the returned length is copied, so no
    // terminating NUL gets into the report.
    char entry[entry_size];
    int length = format_message(entry, sizeof entry, compiler_string(id), arguments, count);
    out.append(entry, static_cast<size_t>(length));
}

}  // namespace

bool write_trace_file(const char* source_path, const char* trace_name, const ErrorRecord* records, int count)
{
    if (!records || count <= 0)
        return false;
    std::string text;
    MessageArgument source = text_argument(source_path);
    append(text, CompilerString::TraceHeader, &source, 1);
    for (int i = 0; i < count; ++i) {
        const ErrorRecord& r = records[i];
        const char* file = file_part(r.path);
        // The extension decides the layout: a record from an ".INC" file carries the file name as
        // its third argument, before the message, and the others go without it.
        if (has_extension(file, ".INC")) {
            MessageArgument a[] = {number_argument(r.line), number_argument(r.column), text_argument(file),
                                   text_argument(r.message)};
            append(text, CompilerString::TraceIncludeRecord, a, 4);
        } else {
            MessageArgument a[] = {number_argument(r.line), number_argument(r.column), text_argument(r.message)};
            append(text, CompilerString::TraceRecord, a, 3);
        }
    }
    MessageArgument totals[] = {number_argument(count), source};
    append(text, CompilerString::TraceErrorCount, totals, 2);
    // The closing line takes no arguments, so it is added as it stands without formatting.
    text += compiler_string(CompilerString::TraceEnd);
    return write_whole_file(trace_name, text.data(), text.size());
}
