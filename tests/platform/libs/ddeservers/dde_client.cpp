// The tests' DDE client.
#include "dde_client.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "win/atoms.h"
#include "win/kernel_memory.h"

namespace dde_testing {
namespace {

const char client_class[] = "DdeTestClient";

// ClientWndProc is static and gets only a window handle, so each client registers here to be found
// by it.
std::vector<std::pair<HWND, DdeClient*>>& clients()
{
    static std::vector<std::pair<HWND, DdeClient*>> s_clients;
    return s_clients;
}

DdeClient* client_of(HWND hwnd)
{
    for (auto& [window, client] : clients())
        if (window == hwnd)
            return client;
    return nullptr;
}

// The block is zeroed and one byte longer than header and value, which gives the text its NUL.
// Both header words go in low byte first, as take_data reads them: flags 0x1234 become 0x34, 0x12.
HGLOBAL shared_block(WORD flags, UINT format, const std::string& value, bool has_header = true)
{
    size_t header = has_header ? DDE_BLOCK_HEADER_SIZE : 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, header + value.size() + 1);
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (has_header) {
        bytes[0] = static_cast<BYTE>(flags);
        bytes[1] = static_cast<BYTE>(flags >> 8);
        bytes[2] = static_cast<BYTE>(format);
        bytes[3] = static_cast<BYTE>(format >> 8);
    }
    std::memcpy(bytes + header, value.data(), value.size());
    GlobalUnlock(block);
    return block;
}

} // namespace

DdeClient::DdeClient()
{
    WNDCLASS wc {};
    wc.lpfnWndProc = ClientWndProc;
    wc.lpszClassName = client_class;
    RegisterClass(&wc); // fails harmlessly for the second client
    m_window = CreateWindow(client_class, "DDE test client", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    clients().emplace_back(m_window, this);
}

DdeClient::~DdeClient()
{
    // The entry goes first, so messages sent during DestroyWindow find no client and reach
    // DefWindowProc.
    std::erase_if(clients(), [&](const auto& entry) { return entry.second == this; });
    DestroyWindow(m_window);
}

LRESULT CALLBACK DdeClient::ClientWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    DdeClient* client = client_of(hwnd);
    if (!client || msg < WM_DDE_FIRST || msg > WM_DDE_LAST)
        return DefWindowProc(hwnd, msg, wparam, lparam);
    // While initiate broadcasts, wparam is an answering window and both halves of lparam are atoms
    // for the receiver to delete. At other times an acknowledgement answers a posted message and
    // is kept, atom included, for wait_for_ack or request.
    if (msg == WM_DDE_ACK && client->m_is_initiating) {
        client->m_answers.push_back(static_cast<HWND>(wparam));
        GlobalDeleteAtom(dde_low(lparam));
        GlobalDeleteAtom(dde_high(lparam));
        return 0;
    }
    client->m_received.push_back({msg, static_cast<HWND>(wparam), lparam});
    return 0;
}

// SendMessage returns only after the windows have handled the broadcast, so acknowledgements sent
// from within it are all in m_answers when the flag drops. A null name travels as atom 0.
std::vector<HWND> DdeClient::initiate(const char* application, const char* topic)
{
    ATOM a = application ? GlobalAddAtom(application) : 0;
    ATOM t = topic ? GlobalAddAtom(topic) : 0;
    m_answers.clear();
    m_is_initiating = true;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, m_window, dde_lparam(a, t));
    m_is_initiating = false;
    if (a)
        GlobalDeleteAtom(a);
    if (t)
        GlobalDeleteAtom(t);
    return m_answers;
}

// Scans the kept list before the clock and takes the oldest match; others stay for later calls.
// DispatchMessage runs ClientWndProc, which appends to m_received. PeekMessage names no window, so
// messages for other clients on this thread are delivered too.
bool DdeClient::wait_for(UINT message, HWND server, Received* received, int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        for (size_t i = 0; i < m_received.size(); ++i)
            if (m_received[i].message == message && m_received[i].from == server) {
                *received = m_received[i];
                m_received.erase(m_received.begin() + static_cast<long>(i));
                return true;
            }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG m;
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// No answer in the default time counts as a refusal. The high half is the item atom or, after an
// execute, the command block, and only an atom is deleted.
bool DdeClient::wait_for_ack(HWND server)
{
    Received ack;
    if (!wait_for(WM_DDE_ACK, server, &ack))
        return false;
    WORD high = dde_high(ack.lparam);
    if (dde_is_string_atom(high))
        GlobalDeleteAtom(high);
    return dde_is_positive(dde_low(ack.lparam));
}

bool DdeClient::execute(HWND server, const std::string& commands)
{
    HGLOBAL block = shared_block(0, 0, commands, false);
    PostMessage(server, WM_DDE_EXECUTE, m_window, dde_lparam(0, block));
    bool positive = wait_for_ack(server);
    // The command block stays the client's whatever the answer, and must outlive the wait because
    // the server reads it before it acknowledges.
    GlobalFree(block);
    return positive;
}

HWND DdeClient::open_document(HWND system, const std::string& open_command, const char* application,
                              const std::string& topic)
{
    if (!execute(system, open_command))
        return 0;
    std::vector<HWND> answers = initiate(application, topic.c_str());
    return answers.size() == 1 ? answers[0] : 0;
}

// DDE_FRELEASE lets the server free the block once it accepts the value; after a refusal it is
// still the client's. advise follows the same rule for its options block.
bool DdeClient::poke(HWND server, const char* item, UINT format, const std::string& value)
{
    HGLOBAL block = shared_block(DDE_FRELEASE, format, value);
    PostMessage(server, WM_DDE_POKE, m_window, dde_lparam(block, GlobalAddAtom(item)));
    bool positive = wait_for_ack(server);
    if (!positive)
        GlobalFree(block);
    return positive;
}

bool DdeClient::advise(HWND server, const char* item, UINT format, WORD flags)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(DDEADVISE));
    auto* options = static_cast<DDEADVISE*>(GlobalLock(block));
    *options = {flags, static_cast<int16_t>(format)};
    GlobalUnlock(block);
    PostMessage(server, WM_DDE_ADVISE, m_window, dde_lparam(block, GlobalAddAtom(item)));
    bool positive = wait_for_ack(server);
    if (!positive)
        GlobalFree(block);
    return positive;
}

bool DdeClient::unadvise(HWND server, const char* item, UINT format)
{
    PostMessage(server, WM_DDE_UNADVISE, m_window, dde_lparam(format, item ? GlobalAddAtom(item) : 0));
    return wait_for_ack(server);
}

// A block smaller than the header, or one that cannot be locked, gives an empty string and leaves
// *flags untouched, so callers set it beforehand. The size bounds the text: "a\r\n" gives 3
// characters whether 4 bytes with a NUL or 3 without one follow the header.
std::string DdeClient::take_data(HGLOBAL block, WORD* flags)
{
    DWORD size = GlobalSize(block);
    const BYTE* bytes = size >= DDE_BLOCK_HEADER_SIZE ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
    if (!bytes)
        return "";
    *flags = static_cast<WORD>(bytes[0] | bytes[1] << 8);
    const char* text = reinterpret_cast<const char*>(bytes + DDE_BLOCK_HEADER_SIZE);
    std::string value(text, strnlen(text, size - DDE_BLOCK_HEADER_SIZE));
    GlobalUnlock(block);
    if (*flags & DDE_FRELEASE)
        GlobalFree(block);
    return value;
}

// Data or a refusal may come, so it waits for each in turn in slices of 20 ms until the deadline.
// *value is set only when data came.
bool DdeClient::request(HWND server, const char* item, UINT format, std::string* value, WORD* flags, int timeout_ms)
{
    ATOM atom = GlobalAddAtom(item);
    if (!PostMessage(server, WM_DDE_REQUEST, m_window, dde_lparam(format, atom))) {
        GlobalDeleteAtom(atom);
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        Received r;
        if (wait_for(WM_DDE_DATA, server, &r, 20)) {
            WORD data_flags = 0;
            *value = take_data(dde_low(r.lparam), &data_flags);
            if (flags)
                *flags = data_flags;
            // If the server wants an acknowledgement, the item atom goes back with it and is no
            // longer the client's to delete; otherwise it ends here.
            if (data_flags & DDE_FACKREQ)
                PostMessage(server, WM_DDE_ACK, m_window, dde_lparam(dde_ack_status(true), dde_high(r.lparam)));
            else
                GlobalDeleteAtom(dde_high(r.lparam));
            return true;
        }
        if (wait_for(WM_DDE_ACK, server, &r, 20)) {
            if (dde_is_string_atom(dde_high(r.lparam)))
                GlobalDeleteAtom(dde_high(r.lparam));
            return false;
        }
    }
    return false;
}

void DdeClient::terminate(HWND server) { PostMessage(server, WM_DDE_TERMINATE, m_window, 0); }

} // namespace dde_testing
