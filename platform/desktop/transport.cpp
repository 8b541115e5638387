// Sockets, connections, peer checks and packet framing; see transport.h.
//
// A packet is an 8-byte header (kind, reserved, serial) and its body. The
// first packet on a connection is the connector's hello; until it arrives
// and passes the checks, nothing else is accepted.
//
// Connection sockets are blocking, with a short receive time-out; every
// read and write but one passes MSG_DONTWAIT. The one is the wait of a
// sender for the answer on the connection it just sent on
// (await_packet_on): one read that sleeps until the packet comes, as a
// socket round trip takes.
#include "desktop/transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "desktop/shared_state.h"

namespace platform::desktop {

namespace {
#pragma pack(push, 1)
struct PacketHeader {
    uint16_t kind;
    uint16_t reserved;
    uint32_t serial;
};
struct HelloBody {
    uint32_t slot;
    int32_t pid;
    uint64_t start_time;
};
#pragma pack(pop)
static_assert(sizeof(PacketHeader) == 8 && sizeof(HelloBody) == 16);

constexpr uint32_t no_slot = 0xFFFFFFFF;
constexpr uint64_t listener_tag = 0;
// How long await_packet_on sleeps on one connection at most.
constexpr int await_limit_ms = 5;

struct Connection {
    ConnectionId id = 0;
    int fd = -1;
    uint32_t peer_slot = no_slot; // known once checked
    int peer_pid = 0;             // from SO_PEERCRED
};

int s_listen_fd = -1;
int s_epoll_fd = -1;
ConnectionId s_next_id = 1;
std::vector<Connection> s_connections;
PacketHandler s_on_packet = nullptr;
LossHandler s_on_loss = nullptr;

std::string socket_path(uint32_t slot) { return directory() + "/s" + std::to_string(slot); }

bool fill_address(sockaddr_un* address, const std::string& path)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

Connection* find_connection(ConnectionId id)
{
    for (Connection& c : s_connections)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The pid of the process at the other end when it runs as this user, else 0.
int same_user_peer(int fd)
{
    ucred cred {};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != geteuid())
        return 0;
    return cred.pid;
}

// Makes a connection's socket blocking, with the receive time-out of
// await_packet_on; false when it cannot be.
bool set_connection_mode(int fd)
{
    timeval limit {0, await_limit_ms * 1000};
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
           setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0;
}

ConnectionId add_connection(int fd, uint32_t peer_slot, int peer_pid)
{
    if (!set_connection_mode(fd)) {
        close(fd);
        return 0;
    }
    Connection c;
    c.id = s_next_id++;
    c.fd = fd;
    c.peer_slot = peer_slot;
    c.peer_pid = peer_pid;
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.u64 = c.id;
    if (epoll_ctl(s_epoll_fd, EPOLL_CTL_ADD, fd, &ev) != 0) {
        close(fd);
        return 0;
    }
    s_connections.push_back(c);
    return c.id;
}

void drop_connection(ConnectionId id)
{
    for (size_t i = 0; i < s_connections.size(); ++i) {
        if (s_connections[i].id != id)
            continue;
        Connection c = s_connections[i];
        s_connections.erase(s_connections.begin() + static_cast<std::ptrdiff_t>(i));
        epoll_ctl(s_epoll_fd, EPOLL_CTL_DEL, c.fd, nullptr);
        close(c.fd);
        if (c.peer_slot != no_slot && s_on_loss)
            s_on_loss(c.id, c.peer_slot);
        return;
    }
}

bool write_packet(int fd, PacketKind kind, uint32_t serial, const void* body, size_t size)
{
    PacketHeader header {static_cast<uint16_t>(kind), 0, serial};
    iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(body), size}};
    msghdr message {};
    message.msg_iov = parts;
    message.msg_iovlen = size ? 2 : 1;
    for (;;) {
        ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0)
            return static_cast<size_t>(n) == sizeof header + size;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return false;
        // A full socket: give the peer a moment to read, then give up (a
        // program that reads nothing for that long is hung).
        pollfd p {fd, POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0)
            return false;
    }
}

// Connects to the program in slot and checks that the listener is that
// program; the connection id, or 0.
ConnectionId connect_to(uint32_t slot)
{
    int pid = 0;
    {
        StateLock lock;
        if (!is_program_alive(slot))
            return 0;
        pid = state().programs[slot].pid;
    }
    sockaddr_un address;
    if (!fill_address(&address, socket_path(slot)))
        return 0;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || same_user_peer(fd) != pid) {
        close(fd);
        return 0;
    }
    const ProgramSlot& self = state().programs[own_slot()];
    HelloBody hello {own_slot(), self.pid, self.start_time};
    if (!write_packet(fd, PacketKind::Hello, 0, &hello, sizeof hello)) {
        close(fd);
        return 0;
    }
    return add_connection(fd, slot, pid);
}

void accept_connections()
{
    for (;;) {
        int fd = accept4(s_listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        int pid = same_user_peer(fd);
        if (pid == 0) {
            close(fd);
            continue;
        }
        add_connection(fd, no_slot, pid);
    }
}

// Checks a hello against the state; true when the connector holds the slot
// it names.
bool accept_hello(Connection& c, const uint8_t* body, size_t size)
{
    HelloBody hello;
    if (size != sizeof hello)
        return false;
    std::memcpy(&hello, body, sizeof hello);
    if (hello.slot >= max_programs || hello.pid != c.peer_pid)
        return false;
    StateLock lock;
    const ProgramSlot& p = state().programs[hello.slot];
    if (p.pid != hello.pid || p.start_time != hello.start_time)
        return false;
    c.peer_slot = hello.slot;
    return true;
}

// The buffers packets are read into, one for each depth of handlers in
// progress: a handler may read further packets while its own packet's body
// is in use. Kept for the program's life, so a packet costs no allocation.
constexpr size_t receive_buffer_size = sizeof(PacketHeader) + max_packet_body;
std::vector<std::unique_ptr<uint8_t[]>> s_receive_buffers;
size_t s_receive_depth = 0;

class ReceiveBuffer {
public:
    ReceiveBuffer()
    {
        if (s_receive_buffers.size() <= s_receive_depth)
            s_receive_buffers.push_back(std::make_unique_for_overwrite<uint8_t[]>(receive_buffer_size));
        m_bytes = s_receive_buffers[s_receive_depth++].get();
    }
    ~ReceiveBuffer() { --s_receive_depth; }
    ReceiveBuffer(const ReceiveBuffer&) = delete;
    ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;
    uint8_t* data() const { return m_bytes; }

private:
    uint8_t* m_bytes;
};

// Reads and handles the next packet of one connection, waiting for it when
// `flags` let the read sleep; false when none was there (or it came only to
// close the connection). One packet a call: a connection that holds more
// stays readable, and the next look at the sockets takes the next.
bool read_connection(ConnectionId id, int flags = MSG_DONTWAIT)
{
    Connection* c = find_connection(id);
    if (!c)
        return false;
    ReceiveBuffer buffer;
    ssize_t n = recv(c->fd, buffer.data(), receive_buffer_size, flags);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return false;
    if (n < static_cast<ssize_t>(sizeof(PacketHeader))) {
        drop_connection(id);
        return false;
    }
    PacketHeader header;
    std::memcpy(&header, buffer.data(), sizeof header);
    const uint8_t* body = buffer.data() + sizeof header;
    size_t body_size = static_cast<size_t>(n) - sizeof header;
    auto kind = static_cast<PacketKind>(header.kind);
    if (c->peer_slot == no_slot) {
        if (kind != PacketKind::Hello || !accept_hello(*c, body, body_size))
            drop_connection(id);
        return true;
    }
    if (kind == PacketKind::Hello || !is_packet_kind(header.kind)) {
        drop_connection(id);
        return false;
    }
    uint32_t peer = c->peer_slot;
    if (s_on_packet && !s_on_packet(id, peer, Packet {kind, header.serial, body, body_size}))
        drop_connection(id);
    return true;
}
} // namespace

bool start_transport(std::string* why)
{
    std::string path = socket_path(own_slot());
    sockaddr_un address;
    if (!fill_address(&address, path)) {
        *why = path + ": path too long for a socket";
        return false;
    }
    unlink(path.c_str());
    s_listen_fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    s_epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.u64 = listener_tag;
    if (s_listen_fd < 0 || s_epoll_fd < 0 ||
        bind(s_listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(s_listen_fd, 64) != 0 || epoll_ctl(s_epoll_fd, EPOLL_CTL_ADD, s_listen_fd, &ev) != 0) {
        *why = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void set_transport_handlers(PacketHandler on_packet, LossHandler on_loss)
{
    s_on_packet = on_packet;
    s_on_loss = on_loss;
}

ConnectionId send_to_program(uint32_t slot, PacketKind kind, uint32_t serial, const void* body, size_t size)
{
    // A connection kept from a program that has ended since is stale: its
    // slot may hold another program by now, which gets a connection of its
    // own. (The pid is one word that only a join or a reaping changes.)
    int slot_pid = __atomic_load_n(&state().programs[slot].pid, __ATOMIC_RELAXED);
    ConnectionId id = 0;
    std::vector<ConnectionId> stale;
    for (const Connection& c : s_connections)
        if (c.peer_slot == slot && c.peer_pid != slot_pid)
            stale.push_back(c.id);
        else if (c.peer_slot == slot && !id)
            id = c.id;
    for (ConnectionId gone : stale)
        drop_connection(gone);
    if (!id)
        id = connect_to(slot);
    if (!id)
        return 0;
    return send_on_connection(id, kind, serial, body, size) ? id : 0;
}

bool send_on_connection(ConnectionId connection, PacketKind kind, uint32_t serial, const void* body, size_t size)
{
    Connection* c = find_connection(connection);
    if (!c)
        return false;
    if (!write_packet(c->fd, kind, serial, body, size)) {
        drop_connection(connection);
        return false;
    }
    return true;
}

bool poll_transport(int timeout_ms)
{
    if (s_epoll_fd < 0)
        return false;
    epoll_event events[16];
    int n = epoll_wait(s_epoll_fd, events, 16, timeout_ms);
    if (n <= 0)
        return false;
    for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == listener_tag)
            accept_connections();
        else
            read_connection(static_cast<ConnectionId>(events[i].data.u64));
    }
    return true;
}

bool await_packet_on(ConnectionId connection) { return read_connection(connection, 0); }

int transport_event_fd() { return s_epoll_fd; }

void forget_peer(uint32_t slot)
{
    std::vector<ConnectionId> gone;
    for (const Connection& c : s_connections)
        if (c.peer_slot == slot)
            gone.push_back(c.id);
    for (ConnectionId id : gone)
        drop_connection(id);
}

} // namespace platform::desktop
