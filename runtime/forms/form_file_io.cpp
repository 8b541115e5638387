// Form files on disk and in the run file: load_form_file and save_form_file
// over the image reader and writer. Messages go to the user; the callers only see 0.
#include "file_replace.h"
#include "forms/form_file.h"
#include "forms/file_errors.h"
#include "forms/form_model.h"
#include "forms/form_window_services.h"
#include "forms/wait_cursor.h"
#include "forms/run_file_reader.h"

#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The image of a file read from `offset` begins at the same place within 64
// bytes as the file's bytes within their page, in a buffer of at least
// size + 2 * image_alignment bytes. The host copies its cached pages
// fastest so: on some processors a copy whose target lies 1 to 31 bytes past
// its source within a page runs ten times slower, and an image anywhere in
// the heap would fall there now and then.
constexpr uintptr_t image_alignment = 64;

BYTE* image_start(BYTE* buffer, LONG offset)
{
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(buffer) + image_alignment - 1) & ~(image_alignment - 1);
    return reinterpret_cast<BYTE*>(aligned + static_cast<uintptr_t>(offset) % image_alignment);
}

// Reads `length` bytes of an open file from `offset` (-1: to its end) into
// a buffer that is not filled first, from *start on; false with the reason.
bool read_form_bytes(HFILE file, LONG offset, LONG length, std::unique_ptr<BYTE[]>* bytes, BYTE** start,
                     LONG* read, std::string* error)
{
    LONG end = _llseek(file, 0, 2);
    LONG size = length >= 0 ? length : end - offset;
    if (end < 0 || offset < 0 || size < 0 || size > end - offset || _llseek(file, offset, 0) != offset) {
        *error = "the file cannot be read";
        return false;
    }
    if (static_cast<DWORD>(size) > GLOBAL_MAX_BLOCK) {
        *error = "the file of " + std::to_string(size) + " bytes is too large for a form";
        return false;
    }
    bytes->reset(new BYTE[static_cast<size_t>(size) + 2 * image_alignment]);
    *start = image_start(bytes->get(), offset);
    LONG got = size ? _hread(file, *start, size) : 0;
    *read = got;
    if (got != size) {
        *error = "only " + std::to_string(got < 0 ? 0 : got) + " of " + std::to_string(size) + " bytes could be read";
        return false;
    }
    return true;
}

} // namespace

HGLOBAL load_form_file(const char* name)
{
    // The open replaces the copy by the full path of the file it found (the
    // search may find a bare name in another directory than the current
    // one): the messages name the file that was read.
    char path[DOS_MAX_PATH] = {};
    std::strncpy(path, name, sizeof path - 1);
    LONG offset = 0, length = -1;
    HFILE file = open_form_source(path, sizeof path, &offset, &length);
    if (!file)
        return 0;
    HCURSOR previous = show_wait_cursor();
    std::unique_ptr<BYTE[]> buffer;
    BYTE* image = nullptr;
    LONG image_size = 0;
    std::string error;
    bool is_read = read_form_bytes(file, offset, length, &buffer, &image, &image_size, &error);
    _lclose(file);
    FormReadResult result;
    if (is_read)
        result = read_form_image(std::span<const BYTE>(image, static_cast<size_t>(image_size)), path);
    else
        result.error = std::string(path) + ": " + error;
    restore_cursor(previous);
    if (!result.record)
        report_file_error(result.error);
    return result.record;
}

int save_form_file(HGLOBAL record, char* file_name)
{
    // A form saved under no name has no file that a message could name.
    if (!record || !file_name || !*file_name)
        return 0;
    build_form_control_program(record);
    HCURSOR previous = show_wait_cursor();
    ByteWriter image;
    std::string error;
    std::string full_path;
    bool is_saved = write_form_image(record, image, &error) &&
                    replace_file_contents(file_name, image.bytes(), &full_path, &error);
    restore_cursor(previous);
    if (!is_saved) {
        report_file_error(std::string(file_name) + ": " + error);
        return 0;
    }
    size_t length = full_path.size() < DOS_MAX_PATH ? full_path.size() : DOS_MAX_PATH - 1;
    std::memcpy(file_name, full_path.c_str(), length);
    file_name[length] = '\0';
    return 1;
}

int save_window_form(HWND form_window, char* file_name)
{
    HGLOBAL record = form_window ? form_window_record(form_window) : 0;
    return record ? save_form_file(record, file_name) : 0;
}
