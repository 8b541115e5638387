// The reader of a text file being printed (see text_file_printing.h). The
// text ends at the end of the file, at its first NUL and at its first
// Ctrl-Z; after that, and after a failed reopen, every line is -1.
#include "shell/text_file_printing.h"

#include "forms/forms.h"
#include "script/script.h"

#include "win/kernel_memory.h"

DWORD text_print_chunk_length = 0;
DWORD text_print_position = 0;
DWORD text_print_total_read = 0;
WORD text_print_ended = 0;
WORD text_print_read_failed = 0;

namespace {

constexpr int END_OF_TEXT = -1;
constexpr BYTE CTRL_Z = 0x1A;
// The string "Can't open file".
constexpr UINT MESSAGE_CANNOT_OPEN = 519;

// Reads the next chunk at the total read so far, the file reopened for it
// and closed again. False at the end of the file or when it cannot be
// reopened (the user is told).
bool read_next_chunk(HWND window, char* buffer)
{
    HFILE file = OpenFile(text_print_file, &text_print_ofstruct, OF_REOPEN | OF_READ);
    if (file == HFILE_ERROR) {
        message_box_by_id(window, MESSAGE_CANNOT_OPEN);
        text_print_read_failed = 1;
        return false;
    }
    UINT count = 0;
    if (_llseek(file, static_cast<LONG>(text_print_total_read), 0) >= 0)
        count = _lread(file, buffer, TEXT_PRINT_CHUNK);
    _lclose(file);
    if (count == static_cast<UINT>(HFILE_ERROR) || count == 0)
        return false;
    buffer[count] = '\0';
    text_print_chunk_length = count;
    text_print_position = 0;
    text_print_total_read += count;
    return true;
}

int next_character(HWND window, char* buffer)
{
    if (text_print_ended)
        return END_OF_TEXT;
    if (text_print_position >= text_print_chunk_length && !read_next_chunk(window, buffer)) {
        text_print_ended = 1;
        return END_OF_TEXT;
    }
    auto c = static_cast<BYTE>(buffer[text_print_position++]);
    if (c == '\0' || c == CTRL_Z) {
        text_print_ended = 1;
        return END_OF_TEXT;
    }
    return c;
}

} // namespace

void reset_text_print_reader()
{
    text_print_chunk_length = 0;
    text_print_position = 0;
    text_print_total_read = 0;
    text_print_ended = 0;
    text_print_read_failed = 0;
}

int read_print_line(HWND window, char* line)
{
    LockedBlock<char> buffer{text_print_buffer};
    if (!buffer || buffer.size() < TEXT_PRINT_CHUNK + 1) {
        line[0] = '\0';
        return END_OF_TEXT;
    }
    int length = 0;
    bool has_read = false;
    for (int c; (c = next_character(window, buffer.get())) != END_OF_TEXT;) {
        has_read = true;
        if (c == '\n')
            break;
        if (c != '\r' && length < TEXT_PRINT_LINE_LENGTH)
            line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    return has_read ? length : END_OF_TEXT;
}
