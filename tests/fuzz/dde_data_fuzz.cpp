// Feeds arbitrary bytes to the DDE client as the data a partner sends. A
// partner inside this program answers each request with a new shareable
// block: the input's flags (bytes 2 and 3), a format picked by byte 0 among
// those the client reads, and the rest of the input as the value, so every
// text, and every handle a picture value names, meets the client's checks.
// Byte 1 picks the format asked for. The item is requested into each
// object of a form (a table, a list box, an edit box, a picture box, a grid,
// a button) and into the whole form, as request links do, and as text. A block with the
// release bit is the client's to free; any other the partner frees after.
#include "script/dde_client.h"
#include "script/dde_parts.h"

#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"

#include "fuzz_forms.h"
#include "fuzz_sandbox.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

int WINAPI MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

namespace {

struct Reply {
    std::vector<BYTE> bytes;          // the block each request gets
    std::vector<HGLOBAL> kept;        // blocks sent without the release bit
} s_reply;

LRESULT CALLBACK FuzzPartnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    HWND client = static_cast<HWND>(wparam);
    switch (msg) {
    case WM_DDE_INITIATE:
        SendMessage(client, WM_DDE_ACK, hwnd, dde_lparam(GlobalAddAtom("Fuzz"), GlobalAddAtom("System")));
        return 0;
    case WM_DDE_REQUEST: {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(s_reply.bytes.size()));
        if (void* bytes = GlobalLock(block)) {
            std::memcpy(bytes, s_reply.bytes.data(), s_reply.bytes.size());
            GlobalUnlock(block);
        }
        WORD flags = static_cast<WORD>(s_reply.bytes[0] | s_reply.bytes[1] << 8);
        if (!(flags & DDE_FRELEASE))
            s_reply.kept.push_back(block);
        PostMessage(client, WM_DDE_DATA, hwnd, dde_lparam(block, dde_high(lparam)));
        return 0;
    }
    case WM_DDE_TERMINATE: PostMessage(client, WM_DDE_TERMINATE, hwnd, 0); return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND open_partner()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = FuzzPartnerProc;
    wc.lpszClassName = "FuzzPartner";
    RegisterClass(&wc);
    return CreateWindow("FuzzPartner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, GetModuleHandle(nullptr), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HWND s_form = start_fuzz_runtime() && register_dde_class(GetModuleHandle(nullptr))
                             ? open_fuzz_form(fuzz_objects_form, "C:\\LINKS.ZNL")
                             : 0;
    static HWND s_partner = open_partner();
    if (!s_form || !s_partner || size < 4)
        return 0;
    const DdeFormats& f = dde_formats();
    const UINT formats[] = {CF_TEXT,       CF_METAFILEPICT,   CF_BITMAP,         CF_SYLK, CF_DIF, f.csv,
                            f.rich_text,   f.printer_picture, f.printer_bitmap,  f.link,  0x7777};
    UINT sent = formats[data[0] % std::size(formats)];
    UINT wanted = formats[data[1] % 3]; // text, a metafile picture or a bitmap
    WORD flags = static_cast<WORD>(data[2] | data[3] << 8);
    // A block with the release bit is the client's: it asks no acknowledgement
    // that could refuse it and leave it to the partner.
    if (flags & DDE_FRELEASE)
        flags = static_cast<WORD>(flags & ~DDE_FACKREQ);
    s_reply.bytes = {static_cast<BYTE>(flags), static_cast<BYTE>(flags >> 8), static_cast<BYTE>(sent),
                     static_cast<BYTE>(sent >> 8)};
    s_reply.bytes.insert(s_reply.bytes.end(), data + 4, data + size);
    for (int object = -1; object <= 7; ++object)
        dde_link_object(DDE_LINK_REQUEST, s_form, object, "Fuzz", "System", "item", wanted);
    char topic[8] = "System";
    if (HWND conversation = dde_initiate("Fuzz", topic)) {
        char text[256];
        dde_request_text(conversation, "item", text, sizeof text);
        dde_terminate_and_destroy(conversation);
    }
    for (HGLOBAL block : s_reply.kept)
        GlobalFree(block);
    s_reply.kept.clear();
    return 0;
}
