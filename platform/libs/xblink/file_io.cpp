// Positioned reads and writes over the layer's _l file functions.
#include "file_io.h"

namespace xblink {

// Opens files in one of three sharing modes and moves whole blocks at given offsets. read_at and
// write_at seek first, so they don't depend on where an earlier call left the file, but they do
// move its position. An unknown mode or a null name yields HFILE_ERROR.
HFILE open_in_mode(LPCSTR file, WORD mode)
{
    UINT style;
    switch (static_cast<OpenMode>(mode)) {
    case OpenMode::Shared: style = OF_READWRITE | OF_SHARE_DENY_NONE; break;
    case OpenMode::ReadOnly: style = OF_READ | OF_SHARE_DENY_NONE; break;
    case OpenMode::Exclusive: style = OF_READWRITE | OF_SHARE_EXCLUSIVE; break;
    default: return HFILE_ERROR;
    }
    return file ? _lopen(file, static_cast<int>(style)) : HFILE_ERROR;
}

bool read_at(HFILE file, uint32_t offset, void* buffer, uint32_t length)
{
    if (_llseek(file, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset))
        return false;
    // A short read, as at the end of the file, counts as failure.
    return _hread(file, buffer, static_cast<LONG>(length)) == static_cast<LONG>(length);
}

bool write_at(HFILE file, uint32_t offset, const void* buffer, uint32_t length)
{
    if (_llseek(file, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset))
        return false;
    return _hwrite(file, buffer, static_cast<LONG>(length)) == static_cast<LONG>(length);
}

int64_t file_size(HFILE file)
{
    LONG here = _llseek(file, 0, 1);
    LONG end = _llseek(file, 0, 2);
    if (here == HFILE_ERROR || end == HFILE_ERROR)
        return -1;
    // Puts back the position that measuring the end has moved.
    _llseek(file, here, 0);
    return end;
}

} // namespace xblink
