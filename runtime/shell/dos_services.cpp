// The DOS services the runtime shares, over the layer's DOS calls.
#include "shell/dos_services.h"

#include <cstring>
#include <string>
#include <string_view>

#include "win/kernel_files.h"
#include "win/kernel_text.h"
#include "win/modules.h"
#include "win/user.h"

namespace {

// DOS's "insufficient memory", which the layer's list of codes does not name.
constexpr WORD dos_error_not_enough_memory = 8;

// The text of a command tail (count byte, text, CR), or an empty text when
// there is none or it does not lie inside a block.
std::string command_tail_text(FarPtr tail)
{
    const auto* count = static_cast<const BYTE*>(far_to_native(tail, 1));
    // The count byte is reached on its own first, because it alone says how many bytes the second
    // translation must cover: a count of 5 asks for 6 bytes, the count itself and the text.
    if (!count)
        return {};
    const auto* text = static_cast<const char*>(far_to_native(tail, 1u + *count));
    if (!text)
        return {};
    std::string_view tail_text(text + 1, *count);
    // The text ends before the first CR. Without one, find gives npos and substr keeps all the
    // counted characters.
    return std::string(tail_text.substr(0, tail_text.find('\r')));
}

WORD dos_error_of_launch(UINT result)
{
    // WinExec reports success with values above 31. Lower values are passed on as error codes,
    // except 0, which needs its own code because 0 means success to the callers of this service.
    if (result > 31)
        return 0;
    return result == 0 ? dos_error_not_enough_memory : static_cast<WORD>(result);
}

} // namespace

WORD exec_program_service(LPCSTR program_path, const DosExecParameters* parameters)
{
    // The quotes keep a path with spaces together as one program name; the tail follows outside
    // them.
    std::string command_line = "\"" + std::string(program_path) + "\"";
    std::string tail = parameters ? command_tail_text(parameters->command_tail) : std::string();
    if (!tail.empty())
        command_line += " " + tail;
    return dos_error_of_launch(WinExec(command_line.c_str(), SW_SHOWNORMAL));
}

int get_current_drive()
{
    unsigned drive = 0;
    _dos_getdrive(&drive);
    // The DOS call counts from 1, so C: arrives as 3 and leaves as 2. If the call leaves the 0 set
    // above, the result is -1, which CurrentDirectoryKeeper tests for.
    return static_cast<int>(drive) - 1;
}

WORD get_current_directory(int drive, char* buffer64)
{
    // A negative number must be caught here, since the conversion to unsigned below would turn it
    // into a huge drive number.
    if (drive < 0)
        return DOS_ERROR_INVALID_DRIVE;
    return static_cast<WORD>(_dos_getcurdir(static_cast<unsigned>(drive), buffer64));
}

CurrentDirectoryKeeper::CurrentDirectoryKeeper()
{
    int drive = get_current_drive();
    m_path[0] = static_cast<char>('A' + drive);
    m_path[1] = ':';
    m_path[2] = '\\';
    // The drive goes back to the count from 1. The directory lands after the three characters of
    // the root, where 64 bytes remain. A negative drive skips the call and leaves the path
    // unknown.
    m_is_known = drive >= 0 && get_current_directory(drive + 1, m_path + 3) == 0;
    // DOS gave the directory in the OEM set; the path is converted in place and kept in ANSI until
    // the destructor uses it.
    if (m_is_known)
        OemToAnsi(m_path, m_path);
}

CurrentDirectoryKeeper::~CurrentDirectoryKeeper()
{
    if (m_is_known)
        change_drive_and_directory(m_path);
}

std::string ansi_to_oem_text(const char* ansi)
{
    // The conversion maps byte for byte and writes a NUL, so the string has one extra place, cut
    // off again afterwards.
    std::string oem(std::strlen(ansi) + 1, '\0');
    AnsiToOem(ansi, oem.data());
    oem.resize(oem.size() - 1);
    return oem;
}

std::string oem_to_ansi_text(const std::string& oem)
{
    std::string ansi(std::strlen(oem.c_str()) + 1, '\0');
    OemToAnsi(oem.c_str(), ansi.data());
    ansi.resize(ansi.size() - 1);
    return ansi;
}

WORD make_directory(LPCSTR path) { return static_cast<WORD>(_dos_mkdir(path)); }
WORD remove_directory(LPCSTR path) { return static_cast<WORD>(_dos_rmdir(path)); }
WORD rename_file(LPCSTR old_name, LPCSTR new_name) { return static_cast<WORD>(_dos_rename(old_name, new_name)); }
WORD delete_file(LPCSTR name) { return static_cast<WORD>(_dos_unlink(name)); }

int get_disk_free_space(int drive, WORD* bytes_per_cluster, DWORD* free_clusters)
{
    diskfree_t space{};
    if (drive < 0 || _dos_getdiskfree(static_cast<unsigned>(drive), &space) != 0)
        return -1;
    // A 64 KB cluster does not fit the 16-bit count; the same free space is
    // given as twice as many clusters of half the size.
    DWORD cluster_bytes = space.sectors_per_cluster * space.bytes_per_sector;
    DWORD clusters = space.avail_clusters;
    // For example, 128 sectors of 512 bytes make 65536, one more than a WORD holds; one halving
    // turns 10 such clusters into 20 of 32768 bytes. An odd size cannot be halved exactly and ends
    // the loop.
    while (cluster_bytes > 0xFFFF && cluster_bytes % 2 == 0) {
        cluster_bytes /= 2;
        clusters *= 2;
    }
    *bytes_per_cluster = static_cast<WORD>(cluster_bytes);
    *free_clusters = clusters;
    return 0;
}

WORD set_file_time(HFILE file, WORD date, WORD time) { return static_cast<WORD>(_dos_setftime(file, date, time)); }

WORD get_file_time(HFILE file, WORD* date, WORD* time)
{
    unsigned file_date = 0;
    unsigned file_time = 0;
    unsigned error = _dos_getftime(file, &file_date, &file_time);
    if (error != 0)
        return static_cast<WORD>(error);
    *date = static_cast<WORD>(file_date);
    *time = static_cast<WORD>(file_time);
    return 0;
}

int get_dos_timestamp(DosTimestamp* timestamp)
{
    dostime_t time{};
    dosdate_t date{};
    _dos_gettime(&time);
    _dos_getdate(&date);
    *timestamp = DosTimestamp{time.hour, time.minute, time.second, date.dayofweek, date.month, date.day, date.year};
    return 1;
}
