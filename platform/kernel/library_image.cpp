/*
 * Checks an ELF file's header, program header table and segment extents against the size fstat
 * reports, without mapping anything. Each step bounds the next: the table is read only once its
 * offset and length are known to fit in the file.
 */
#include "kernel/library_image.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

bool read_at(int fd, void* buffer, size_t size, off_t offset)
{
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Whether [offset, offset + size) lies inside a file of file_size bytes.
bool lies_inside(uint64_t offset, uint64_t size, uint64_t file_size)
{
    // Subtracting, rather than adding offset and size, cannot wrap. In a file of 100 bytes, offset
    // 90 with size 20 fails because 20 > 10.
    return offset <= file_size && size <= file_size - offset;
}

bool is_whole_image(int fd, uint64_t file_size)
{
    Elf64_Ehdr header;
    if (file_size < sizeof header || !read_at(fd, &header, sizeof header, 0))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0)
        return false;
    const uint64_t table_size = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!lies_inside(header.e_phoff, table_size, file_size))
        return false;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!read_at(fd, segments.data(), table_size, static_cast<off_t>(header.e_phoff)))
        return false;
    for (const Elf64_Phdr& segment : segments) {
        bool is_mapped = segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC;
        // p_filesz counts here, not p_memsz: the rest of a segment is zero-filled memory that
        // takes no bytes from the file.
        if (is_mapped && !lies_inside(segment.p_offset, segment.p_filesz, file_size))
            return false;
    }
    return true;
}

} // namespace

bool is_whole_library_image(const std::string& host_path)
{
    int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool is_whole = fstat(fd, &st) == 0 && is_whole_image(fd, static_cast<uint64_t>(st.st_size));
    close(fd);
    return is_whole;
}

} // namespace platform
