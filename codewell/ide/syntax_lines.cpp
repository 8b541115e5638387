/*
 * Loads files into memory and cuts text into lines for the syntax help. A file is read in two
 * steps, first its size and then its bytes, and read_text_file builds on that to make each CR-LF a
 * plain LF. TextLines hands out views into its text and copies nothing, so that text must outlive
 * both the walker and its lines.
 */
#include "syntax_lines.h"

#include "compiler_files.h"
#include "compiler_text.h"

#include <algorithm>
#include <cstring>

namespace {

// A syntax file or a module larger than this is none that the editor or the
// compiler wrote.
constexpr uint32_t largest_text_file = 16 * 1024 * 1024;

} // namespace

bool TextLines::next(size_t limit, std::string_view* line)
{
    if (m_at >= m_text.size() || limit == 0)
        return false;
    size_t end = m_text.find('\n', m_at);
    size_t length = end == std::string_view::npos ? m_text.size() - m_at : end - m_at + 1;
    // With a limit of 4, "ABCDEF" and its LF come as "ABCD" and then "EF" with the LF, because the
    // position advances only by the length handed out.
    length = std::min(length, limit);
    *line = m_text.substr(m_at, length);
    m_at += length;
    return true;
}

bool read_file_bytes(const char* path, std::string* bytes)
{
    uint32_t size = 0;
    char probe = 0;
    // A read of 0 bytes serves only to get the size. The size limit also keeps the casts to int
    // below in range.
    if (read_source_block(path, 0, &probe, 0, &size) < 0 || size > largest_text_file)
        return false;
    bytes->assign(size, '\0');
    return size == 0 || read_source_block(path, 0, bytes->data(), static_cast<int>(size), nullptr) ==
                            static_cast<int>(size);
}

bool read_text_file(const char* path, std::string* text)
{
    std::string bytes;
    if (!read_file_bytes(path, &bytes))
        return false;
    text->clear();
    // Only a CR directly before an LF is dropped; a lone CR stays in the text.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text->push_back(bytes[i]);
    return true;
}

std::string_view without_line_end(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

size_t find_ignoring_case(std::string_view text, std::string_view sought)
{
    auto same = [](char a, char b) { return ansi_upper(a) == ansi_upper(b); };
    auto at = std::search(text.begin(), text.end(), sought.begin(), sought.end(), same);
    // An empty `sought` is found at 0 even in an empty text, where the search returns the end as
    // well.
    return at == text.end() && !sought.empty() ? std::string_view::npos : static_cast<size_t>(at - text.begin());
}

std::string edit_line(HWND edit, int line, int limit)
{
    // EM_GETLINE takes the buffer's capacity from its first WORD and adds no NUL. The extra bytes
    // make room for that WORD even when `limit` is 0 or 1, and the returned length alone tells
    // where the line ends.
    std::string read(static_cast<size_t>(limit) + sizeof(WORD), '\0');
    auto size = static_cast<WORD>(limit);
    std::memcpy(read.data(), &size, sizeof size);
    auto length = SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(line), pointer_to_lparam(read.data()));
    read.resize(length > 0 && length <= limit ? static_cast<size_t>(length) : 0);
    return read;
}
