// The data blocks a server sends with WM_DDE_DATA, read within the block:
//   OFFSET  SIZE  DESCRIPTION
//      0     2    flags: bit 13 release, 15 acknowledgement requested
//      2     2    clipboard format
//      4     .    the value: a text (its NUL may be missing: the block's
//                 end ends it), a bitmap handle, or the handle of a
//                 METAFILEPICT block
// A handle that names no block, or a block shorter than its header, gives
// no data; nothing is ever read past a block's end. Data travels only in
// shareable blocks that the partner's program owns, a picture's metafile
// too: any program may free any shareable block, so a handle that names a
// block of this program's own or of a third program (a damaged partner's
// number, or one that names the blocks of others to have them freed)
// gives no data and is never freed. GDI objects are each program's own, so a bitmap number
// names the partner's bitmap only when the partner is a window of this
// program; from another program it would name one of this program's
// bitmaps, pens or fonts, and gives no data and deletes nothing.
#include "script/dde_parts.h"

#include "forms/forms.h"

#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"
#include "win/toolhelp.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD DDE_FLAGS_SIZE = 2;

bool is_text_format(UINT format) { return format == CF_TEXT || format == CF_SYLK || format == CF_DIF; }

// A block that the partner may hand over: a shareable one of its own
// program.
bool is_partners_block(HWND partner, HGLOBAL block)
{
    if (!block || !partner || !GlobalSize(block) || !(GlobalFlags(block) & GMEM_DDESHARE))
        return false;
    GLOBALENTRY entry{};
    entry.dwSize = sizeof entry;
    return GlobalEntryHandle(&entry, block) && entry.hOwner && entry.hOwner == GetWindowTask(partner);
}

// The format data counts as: the printer formats as the picture they
// carry, "Rich Text Format" and "Csv" as text.
UINT counted_format(UINT format)
{
    const DdeFormats& formats = dde_formats();
    if (format == formats.printer_bitmap)
        return CF_BITMAP;
    if (format == formats.printer_picture)
        return CF_METAFILEPICT;
    if (format == formats.rich_text || format == formats.csv)
        return CF_TEXT;
    return format;
}

bool is_wanted(UINT counted, UINT wanted)
{
    return wanted && (counted == wanted || (counted == CF_TEXT && wanted == dde_formats().csv));
}

bool is_partners_bitmap(HWND partner, HBITMAP bitmap)
{
    return bitmap && partner && GetWindowTask(partner) == GetCurrentTask() &&
           GetObject(bitmap, 0, nullptr) == static_cast<int>(sizeof(BITMAP));
}

HGLOBAL copy_bitmap(HWND partner, HBITMAP bitmap, bool is_released)
{
    if (!is_partners_bitmap(partner, bitmap))
        return 0;
    HGLOBAL copy = LOWORD(duplicate_typed_value(bitmap, 0, VALUE_BITMAP));
    if (is_released)
        DeleteObject(bitmap);
    return copy;
}

// The metafile that a METAFILEPICT block names, 0 when the block is too
// short to name one.
HMETAFILE metafile_of_picture(HGLOBAL picture)
{
    METAFILEPICT value{};
    LockedBlock<const BYTE> bytes(picture);
    if (!bytes || GlobalSize(picture) < sizeof value)
        return 0;
    std::memcpy(&value, bytes.get(), sizeof value);
    return value.hMF;
}

HGLOBAL copy_picture(HWND partner, HGLOBAL picture, bool is_released)
{
    if (!is_partners_block(partner, picture))
        return 0;
    HMETAFILE metafile = metafile_of_picture(picture);
    bool is_whole = is_partners_block(partner, metafile) && GetMetaFileBits(metafile) == metafile;
    HGLOBAL copy = is_whole ? LOWORD(duplicate_typed_value(picture, 0, VALUE_METAFILE)) : 0;
    // A picture block whose metafile is not the partner's to hand over goes
    // without it.
    if (is_released && is_whole)
        free_data_handle(picture, 0, VALUE_METAFILE);
    else if (is_released)
        GlobalFree(picture);
    return copy;
}

HGLOBAL copy_value(HWND partner, const DdeDataHead& head, UINT counted)
{
    bool is_released = (head.flags & DDE_FRELEASE) != 0;
    if (is_text_format(counted))
        return new_text_block(head.text);
    if (counted == CF_BITMAP)
        return copy_bitmap(partner, head.handle, is_released);
    if (counted == CF_METAFILEPICT)
        return copy_picture(partner, head.handle, is_released);
    return 0;
}

} // namespace

bool read_data_head(HWND partner, HGLOBAL block, DdeDataHead* head)
{
    *head = {};
    DWORD size = is_partners_block(partner, block) ? GlobalSize(block) : 0;
    if (size < DDE_FLAGS_SIZE)
        return false;
    LockedBlock<const BYTE> bytes(block);
    if (!bytes)
        return false;
    head->flags = static_cast<WORD>(bytes.get()[0] | bytes.get()[1] << 8);
    if (size < DDE_BLOCK_HEADER_SIZE)
        return false;
    head->format = static_cast<WORD>(bytes.get()[2] | bytes.get()[3] << 8);
    head->value_size = size - DDE_BLOCK_HEADER_SIZE;
    const BYTE* value = bytes.get() + DDE_BLOCK_HEADER_SIZE;
    if (head->value_size >= sizeof head->handle)
        std::memcpy(&head->handle, value, sizeof head->handle);
    head->text.assign(reinterpret_cast<const char*>(value), strnlen(reinterpret_cast<const char*>(value), head->value_size));
    return true;
}

void acknowledge_data(HWND conversation, const DdeDataHead& head, bool is_readable, ATOM item)
{
    if ((head.flags & DDE_FACKREQ) && post_to_partner(conversation, WM_DDE_ACK, dde_lparam(dde_ack_status(is_readable), item)))
        return;
    if (dde_is_string_atom(item))
        GlobalDeleteAtom(item);
}

void release_data(HGLOBAL block, const DdeDataHead& head, bool is_readable)
{
    bool was_refused = (head.flags & DDE_FACKREQ) && !is_readable;
    if ((head.flags & DDE_FRELEASE) && !was_refused)
        GlobalFree(block);
}

bool copy_data_text(const DdeDataHead& head, char* buffer, DWORD buffer_size)
{
    if (!buffer_size)
        return false;
    buffer[0] = '\0';
    if (!is_text_format(head.format))
        return false;
    size_t length = head.text.size() < buffer_size - 1 ? head.text.size() : buffer_size - 1;
    std::memcpy(buffer, head.text.data(), length);
    buffer[length] = '\0';
    return true;
}

HGLOBAL take_received_data(HWND conversation, LPARAM lparam, UINT wanted)
{
    HGLOBAL block = dde_low(lparam);
    DdeDataHead head{};
    HWND partner = conversation_partner(conversation);
    bool is_readable = read_data_head(partner, block, &head);
    acknowledge_data(conversation, head, is_readable, dde_high(lparam));
    UINT counted = counted_format(head.format);
    HGLOBAL value = is_readable && is_wanted(counted, wanted) ? copy_value(partner, head, counted) : 0;
    release_data(block, head, is_readable);
    return value;
}

WORD value_type_of_format(UINT format)
{
    if (is_text_format(format) || (format && format == dde_formats().csv))
        return VALUE_TEXT;
    if (format == CF_BITMAP)
        return VALUE_BITMAP;
    if (format == CF_METAFILEPICT)
        return VALUE_METAFILE;
    return 0;
}
