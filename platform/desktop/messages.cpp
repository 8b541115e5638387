// Sent, posted and broadcast messages between programs, and the waits for
// their replies; see messages.h.
//
// Invariant: s_waits holds the exchanges this program waits for, innermost
// last. A reply or a lost connection marks its exchange done wherever it is
// in the stack; each wait returns only when its own exchange is done, so
// exchanges nested in each other's waits finish in any order.
#include "desktop/messages.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "desktop/instance_data.h"
#include "desktop/shared_state.h"
#include "desktop/transport.h"
#include "desktop/window_registry.h"
#include "kernel/program_launch.h"

namespace platform::desktop {

namespace {
#pragma pack(push, 1)
struct MessageBody {
    uint16_t hwnd;
    uint16_t msg;
    uint16_t wparam;
    uint16_t reserved;
    int32_t lparam;
};
struct ReplyBody {
    uint32_t is_delivered;
    int32_t result;
};
#pragma pack(pop)
static_assert(sizeof(MessageBody) == 12 && sizeof(ReplyBody) == 8);

enum class WaitEnd { Open, Replied, Lost, Unreachable };

// When this program last made a window active, in microseconds of the
// machine's monotonic clock, which every program of the desktop shares; a
// Deactivate carries the sender's.
uint64_t s_activated_at = 0;

uint64_t monotonic_us()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

struct Exchange {
    ConnectionId connection = 0;
    uint32_t serial = 0;
    uint32_t slot = 0;
    WaitEnd end = WaitEnd::Open;
    bool is_taken = false; // the receiver said it took the message
    std::vector<uint8_t> reply;
};

Delivery s_delivery {};
std::vector<Exchange*> s_waits;
uint32_t s_next_serial = 1;
uint32_t s_hang_limit_ms = default_hang_limit_ms;
bool s_has_handlers = false;

// The programs a wait judged hung, each with its heartbeat then. A broadcast
// passes over such a program until it looks at its messages again (its
// heartbeat moves): one stopped program costs each other program one wait
// of the hang limit, not one at every broadcast, and a program that was
// only busy is reached again as soon as it looks. The start time tells the
// program apart from a later one in the same slot.
struct HungPeer {
    uint32_t slot;
    uint64_t start_time;
    uint64_t heartbeat;
};
std::vector<HungPeer> s_hung_peers;

uint64_t heartbeat_of(uint32_t slot) { return __atomic_load_n(&state().programs[slot].last_poll_ms, __ATOMIC_RELAXED); }

void note_hung(uint32_t slot)
{
    HungPeer judged{slot, state().programs[slot].start_time, heartbeat_of(slot)};
    for (HungPeer& h : s_hung_peers)
        if (h.slot == slot) {
            h = judged;
            return;
        }
    s_hung_peers.push_back(judged);
}

// Whether the program in slot was judged hung and has not looked at its
// messages since.
bool is_still_hung(uint32_t slot)
{
    auto found = std::find_if(s_hung_peers.begin(), s_hung_peers.end(), [&](const HungPeer& h) { return h.slot == slot; });
    if (found == s_hung_peers.end())
        return false;
    if (found->start_time == state().programs[slot].start_time && found->heartbeat == heartbeat_of(slot))
        return true;
    s_hung_peers.erase(found);
    return false;
}

// How often a wait looks whether its peer still lives.
constexpr int liveness_interval_ms = 100;

// The sent messages this program is answering, innermost last, and whether
// their senders were told that they were taken. A message answered without
// a wait in between needs no word but the reply.
struct Answering {
    ConnectionId connection;
    uint32_t serial;
    bool is_told;
};
std::vector<Answering> s_answering;

void answer_send(ConnectionId connection, uint32_t serial, const MessageBody& m)
{
    bool is_delivered = false;
    LRESULT result = 0;
    s_answering.push_back({connection, serial, false});
    if (s_delivery.send)
        result = s_delivery.send(m.hwnd, m.msg, m.wparam, m.lparam, &is_delivered);
    s_answering.pop_back();
    ReplyBody reply {is_delivered ? 1u : 0u, is_delivered ? result : 0};
    send_on_connection(connection, PacketKind::Reply, serial, &reply, sizeof reply);
}

void answer_query(ConnectionId connection, uint32_t serial, const MessageBody& m)
{
    bool is_window = false;
    LRESULT value = 0;
    auto query = static_cast<WindowQuery>(m.msg);
    bool is_known = query == WindowQuery::Parent || query == WindowQuery::Show ||
                    query == WindowQuery::Raise || query == WindowQuery::Instance ||
                    query == WindowQuery::Visible || query == WindowQuery::PointerUse;
    if (s_delivery.query && is_known)
        value = s_delivery.query(m.hwnd, query, m.wparam, m.lparam, &is_window);
    ReplyBody reply {is_window ? 1u : 0u, is_window ? value : 0};
    send_on_connection(connection, PacketKind::Reply, serial, &reply, sizeof reply);
}

Exchange* open_exchange(uint32_t serial, uint32_t peer_slot)
{
    for (Exchange* e : s_waits)
        if (e->serial == serial && e->slot == peer_slot && e->end == WaitEnd::Open)
            return e;
    return nullptr;
}

void finish_exchange(uint32_t serial, uint32_t peer_slot, const Packet& packet)
{
    if (Exchange* e = open_exchange(serial, peer_slot)) {
        e->reply.assign(packet.body, packet.body + packet.body_size);
        e->end = WaitEnd::Replied;
    }
}

// Whether no program but `giver` (which may not have left its slot yet)
// counts a window of its own active: a hand-off that a later activation
// overtook is stale.
bool is_activation_free(uint32_t giver)
{
    for (uint32_t slot = 0; slot < max_programs; ++slot)
        if (slot != giver && __atomic_load_n(&state().programs[slot].active_window, __ATOMIC_RELAXED))
            return false;
    return true;
}

bool on_packet(ConnectionId connection, uint32_t peer_slot, const Packet& packet) noexcept
{
    switch (packet.kind) {
    case PacketKind::Post:
    case PacketKind::Send:
    case PacketKind::WindowQuery: {
        MessageBody m;
        if (packet.body_size != sizeof m)
            return false;
        std::memcpy(&m, packet.body, sizeof m);
        if (packet.kind == PacketKind::Send)
            answer_send(connection, packet.serial, m);
        else if (packet.kind == PacketKind::WindowQuery)
            answer_query(connection, packet.serial, m);
        else if (s_delivery.post)
            s_delivery.post(m.hwnd, m.msg, m.wparam, m.lparam);
        return true;
    }
    case PacketKind::Reply:
    case PacketKind::InstanceDataReply:
        finish_exchange(packet.serial, peer_slot, packet);
        return true;
    case PacketKind::Taken:
        if (packet.body_size != 0)
            return false;
        if (Exchange* e = open_exchange(packet.serial, peer_slot))
            e->is_taken = true;
        return true;
    case PacketKind::InstanceDataRequest: {
        std::vector<uint8_t> answer = answer_instance_data_request(packet.body, packet.body_size);
        send_on_connection(connection, PacketKind::InstanceDataReply, packet.serial, answer.data(), answer.size());
        return true;
    }
    case PacketKind::Deactivate: {
        uint64_t activated_at = 0;
        if (packet.body_size != sizeof activated_at)
            return false;
        std::memcpy(&activated_at, packet.body, sizeof activated_at);
        // A word from a program that activated its window before this one
        // activated its own is stale: it crossed this program's word to it.
        if (activated_at >= s_activated_at && s_delivery.deactivate)
            s_delivery.deactivate();
        return true;
    }
    case PacketKind::Activate: {
        uint16_t hwnd = 0;
        if (packet.body_size != sizeof hwnd)
            return false;
        std::memcpy(&hwnd, packet.body, sizeof hwnd);
        if (is_activation_free(peer_slot) && s_delivery.activate)
            s_delivery.activate(hwnd);
        return true;
    }
    case PacketKind::Hello:
        return false;
    }
    return false;
}

void on_loss(ConnectionId connection, uint32_t) noexcept
{
    for (Exchange* e : s_waits)
        if (e->connection == connection && e->end == WaitEnd::Open)
            e->end = WaitEnd::Lost;
}

bool ready()
{
    if (!join())
        return false;
    if (!s_has_handlers) {
        set_transport_handlers(on_packet, on_loss);
        s_has_handlers = true;
    }
    return true;
}

// A program is hung when it has not looked at its messages for the hang
// limit since `since`. One that took the message and now waits in its
// message loop is in a nested loop and answers in its time. Only its word
// that it took the message tells: a wait it began after the message was
// sent, but before it read it, says nothing (it may have been stopped there).
bool is_hung(uint32_t slot, uint64_t since, bool is_taken)
{
    const ProgramSlot& p = state().programs[slot];
    uint16_t is_waiting = __atomic_load_n(&p.is_waiting, __ATOMIC_ACQUIRE);
    uint64_t last = __atomic_load_n(&p.last_poll_ms, __ATOMIC_RELAXED);
    if (is_taken && is_waiting)
        return false;
    return monotonic_ms() - std::max(since, last) > s_hang_limit_ms;
}

// Sends a request and waits for its reply, handling all other traffic
// meanwhile. Returns how the wait ended: Unreachable when the program had
// already ended, Lost when it ended, hung (*has_hung set) or could not take
// the request.
WaitEnd exchange(uint32_t slot, PacketKind kind, const void* body, size_t size, std::vector<uint8_t>* reply,
                 bool* has_hung)
{
    Exchange e;
    e.slot = slot;
    e.serial = s_next_serial++;
    e.connection = send_to_program(slot, kind, e.serial, body, size);
    if (!e.connection)
        return reap_if_dead(slot) ? WaitEnd::Unreachable : WaitEnd::Lost;
    // A program started by WinExec that waits here for the first time lets
    // its starter go on, as a wait in its message loop does.
    notify_launcher_waiting();
    s_waits.push_back(&e);
    uint64_t sent_at = monotonic_ms();
    uint64_t checked_at = sent_at;
    // Most answers come at once, on the connection the request went out on:
    // one read takes them. Whatever else comes, the wait below handles.
    note_message_poll();
    await_packet_on(e.connection);
    while (e.end == WaitEnd::Open) {
        note_message_poll();
        poll_transport(liveness_interval_ms);
        if (e.end != WaitEnd::Open)
            break;
        uint64_t now = monotonic_ms();
        if (now - checked_at < liveness_interval_ms)
            continue;
        checked_at = now;
        if (reap_if_dead(slot)) {
            e.end = WaitEnd::Lost;
        } else if (is_hung(slot, sent_at, e.is_taken)) {
            *has_hung = true;
            e.end = WaitEnd::Lost;
            note_hung(slot);
        }
    }
    s_waits.erase(std::find(s_waits.begin(), s_waits.end(), &e));
    if (e.end == WaitEnd::Lost)
        reap_if_dead(slot);
    *reply = std::move(e.reply);
    return e.end;
}

MessageBody message_body(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return MessageBody {hwnd, msg, wparam, 0, lparam};
}
} // namespace

void set_delivery(const Delivery& delivery) { s_delivery = delivery; }

namespace {
// Sends a message or a query to the program that owns hwnd (another one) and
// waits for its answer.
SendStatus ask_owner(uint32_t slot, PacketKind kind, const MessageBody& body, LRESULT* result)
{
    std::vector<uint8_t> reply;
    bool has_hung = false;
    switch (exchange(slot, kind, &body, sizeof body, &reply, &has_hung)) {
    case WaitEnd::Open:
    case WaitEnd::Lost: return has_hung ? SendStatus::PeerHung : SendStatus::PeerGone;
    case WaitEnd::Unreachable: return SendStatus::NoWindow;
    case WaitEnd::Replied: break;
    }
    ReplyBody r;
    if (reply.size() != sizeof r)
        return SendStatus::PeerGone;
    std::memcpy(&r, reply.data(), sizeof r);
    if (!r.is_delivered)
        return SendStatus::NoWindow;
    *result = r.result;
    return SendStatus::Replied;
}
} // namespace

SendStatus send_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    *result = 0;
    if (!ready())
        return SendStatus::NotJoined;
    int slot = window_owner_slot(hwnd);
    if (slot < 0)
        return SendStatus::NoWindow;
    if (static_cast<uint32_t>(slot) == own_slot()) {
        bool is_delivered = false;
        if (s_delivery.send)
            *result = s_delivery.send(hwnd, msg, wparam, lparam, &is_delivered);
        return is_delivered ? SendStatus::Replied : SendStatus::NoWindow;
    }
    return ask_owner(static_cast<uint32_t>(slot), PacketKind::Send, message_body(hwnd, msg, wparam, lparam), result);
}

bool query_window(HWND hwnd, WindowQuery query, LRESULT* value, WPARAM argument, LPARAM detail)
{
    *value = 0;
    if (!ready())
        return false;
    int slot = window_owner_slot(hwnd);
    if (slot < 0)
        return false;
    if (static_cast<uint32_t>(slot) == own_slot()) {
        bool is_window = false;
        if (s_delivery.query)
            *value = s_delivery.query(hwnd, query, argument, detail, &is_window);
        return is_window;
    }
    MessageBody body = message_body(hwnd, static_cast<UINT>(query), argument, detail);
    return ask_owner(static_cast<uint32_t>(slot), PacketKind::WindowQuery, body, value) == SendStatus::Replied;
}

bool post_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (!ready())
        return false;
    int slot = window_owner_slot(hwnd);
    if (slot < 0)
        return false;
    if (static_cast<uint32_t>(slot) == own_slot())
        return s_delivery.post && s_delivery.post(hwnd, msg, wparam, lparam);
    MessageBody body = message_body(hwnd, msg, wparam, lparam);
    if (send_to_program(static_cast<uint32_t>(slot), PacketKind::Post, 0, &body, sizeof body))
        return true;
    reap_if_dead(static_cast<uint32_t>(slot));
    return false;
}

void broadcast_to_other_programs(UINT msg, WPARAM wparam, LPARAM lparam, bool is_post)
{
    if (!ready())
        return;
    // A program that died or hung on one window is not waited for again at
    // its others, nor at later broadcasts while it has not looked at its
    // messages since (s_hung_peers).
    std::vector<uint32_t> failed;
    for (const TopLevelWindow& w : top_level_windows()) {
        if (w.slot == own_slot() || std::find(failed.begin(), failed.end(), w.slot) != failed.end())
            continue;
        if (!is_post && is_still_hung(w.slot)) {
            failed.push_back(w.slot);
            continue;
        }
        LRESULT ignored = 0;
        if (is_post)
            post_message(w.hwnd, msg, wparam, lparam);
        else if (SendStatus status = send_message(w.hwnd, msg, wparam, lparam, &ignored);
                 status == SendStatus::PeerGone || status == SendStatus::PeerHung)
            failed.push_back(w.slot);
    }
}

void note_active_window(HWND active)
{
    if (!ready())
        return;
    __atomic_store_n(&state().programs[own_slot()].active_window, active, __ATOMIC_RELAXED);
    if (!active)
        return;
    s_activated_at = monotonic_us();
    for (uint32_t slot = 0; slot < max_programs; ++slot) {
        if (slot == own_slot() || !__atomic_load_n(&state().programs[slot].active_window, __ATOMIC_RELAXED))
            continue;
        if (!send_to_program(slot, PacketKind::Deactivate, 0, &s_activated_at, sizeof s_activated_at))
            reap_if_dead(slot);
    }
}

bool hand_activation_on()
{
    if (!ready())
        return false;
    for (const TopLevelWindow& w : top_level_windows()) {
        if (w.slot == own_slot() || !w.is_visible)
            continue;
        uint16_t hwnd = w.hwnd;
        if (send_to_program(w.slot, PacketKind::Activate, 0, &hwnd, sizeof hwnd))
            return true;
        reap_if_dead(w.slot);
    }
    return false;
}

void claim_activation(HWND active)
{
    if (!ready() || !active)
        return;
    // Each activation of another program is answered once: a program that
    // hangs keeps its window active in its slot, and a word for each press
    // would pile up in its socket until sending one waited.
    static uint16_t s_answered[max_programs] = {};
    bool is_claiming = false;
    for (uint32_t slot = 0; slot < max_programs; ++slot) {
        uint16_t other = slot == own_slot() ? 0 : __atomic_load_n(&state().programs[slot].active_window, __ATOMIC_RELAXED);
        is_claiming |= other != 0 && other != s_answered[slot];
        s_answered[slot] = other;
    }
    if (is_claiming)
        note_active_window(active);
}

void pump_messages()
{
    if (!ready())
        return;
    note_message_poll();
    poll_transport(0);
}

bool wait_for_messages(int timeout_ms)
{
    if (!ready())
        return false;
    begin_message_wait();
    bool has_arrived = poll_transport(timeout_ms);
    end_message_wait();
    pump_messages();
    return has_arrived;
}

void begin_message_wait()
{
    for (Answering& a : s_answering)
        if (!a.is_told) {
            send_on_connection(a.connection, PacketKind::Taken, a.serial, nullptr, 0);
            a.is_told = true;
        }
    note_message_wait(true);
}

void end_message_wait() { note_message_wait(false); }

int message_event_fd() { return ready() ? transport_event_fd() : -1; }

void set_hang_limit(uint32_t ms) { s_hang_limit_ms = ms; }

long request_instance_data(uint32_t slot, const void* request, size_t size, void* out, size_t out_size)
{
    if (!ready())
        return -1;
    std::vector<uint8_t> reply;
    bool has_hung = false;
    if (exchange(slot, PacketKind::InstanceDataRequest, request, size, &reply, &has_hung) != WaitEnd::Replied)
        return -1;
    size_t n = std::min(reply.size(), out_size);
    std::memcpy(out, reply.data(), n);
    return static_cast<long>(n);
}

} // namespace platform::desktop
