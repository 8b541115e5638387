// The sockets between the programs of a desktop.
//
// Each program listens on a Unix socket of the desktop directory named for
// its slot (sequenced packets: one packet is one message, never split or
// joined). A program connects to another the first time it has something for
// it and keeps the connection; either side may use a connection both ways.
//
// Peer checks, on every connection: the other end must run as this user
// (SO_PEERCRED), and its process must be the one that holds the slot it
// claims (the connecting side checks the listener, the listening side checks
// the connector's hello). A connection that fails a check, or sends a packet
// that is not well formed, is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::desktop {

#define FOR_EACH_PACKET_KIND(X) \
    X(Hello, 1)                 \
    X(Post, 2)                  \
    X(Send, 3)                  \
    X(Reply, 4)                 \
    X(InstanceDataRequest, 5)   \
    X(InstanceDataReply, 6)     \
    X(WindowQuery, 7)           \
    X(Taken, 8)                 \
    X(Deactivate, 9)            \
    X(Activate, 10)

enum class PacketKind : uint16_t {
#define X(name, code) name = code,
    FOR_EACH_PACKET_KIND(X)
#undef X
};

constexpr bool is_packet_kind(uint16_t number)
{
    switch (number) {
#define X(name, code) case code:
        FOR_EACH_PACKET_KIND(X)
#undef X
        return true;
    }
    return false;
}

// The largest packet body (instance data travels in one piece).
inline constexpr size_t max_packet_body = 0x10000 + 512;

struct Packet {
    PacketKind kind;
    uint32_t serial;     // pairs a reply with its request
    const uint8_t* body; // valid during the handler call
    size_t body_size;
};

// A connection id: never reused within a process; 0 is none.
using ConnectionId = uint32_t;

// Called for each packet that arrives from a checked peer; false when the
// packet is not well formed (the connection is then closed). May send
// packets and wait for traffic itself (nested exchanges).
using PacketHandler = bool (*)(ConnectionId connection, uint32_t peer_slot, const Packet& packet) noexcept;
// Called when a connection to a peer ends (the peer closed it, died, or
// broke the protocol).
using LossHandler = void (*)(ConnectionId connection, uint32_t peer_slot) noexcept;

// Opens this program's listening socket. False with the reason in *why.
bool start_transport(std::string* why);
void set_transport_handlers(PacketHandler on_packet, LossHandler on_loss);

// Sends one packet to the program in slot, connecting first when needed.
// Returns the connection used, or 0 when the peer cannot be reached or its
// socket is full.
ConnectionId send_to_program(uint32_t slot, PacketKind kind, uint32_t serial, const void* body, size_t size);
// Sends one packet on a given connection (a reply); false when it is gone.
bool send_on_connection(ConnectionId connection, PacketKind kind, uint32_t serial, const void* body, size_t size);

// Waits up to timeout_ms (0: not at all, -1: without limit) for traffic and
// handles the next packet of each connection that has one (and takes new
// connections). Returns false when nothing arrived.
bool poll_transport(int timeout_ms);

// Waits a few milliseconds at most on one connection for its next packet
// and handles it: the quick way for a sender to take its answer, with one
// read. False when nothing came in that time (the caller then waits on
// every connection) or the connection went.
bool await_packet_on(ConnectionId connection);

// A descriptor that is readable while traffic waits (for the message loop's
// own wait); -1 before the transport started.
int transport_event_fd();

// Closes the connections to the program in slot (it was reaped).
void forget_peer(uint32_t slot);

} // namespace platform::desktop
