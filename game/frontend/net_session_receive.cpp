/*
 * Runs the host's and the client's receive paths. Accept takes stream connections, and Receive
 * hands out one packet per call, visiting each client connection and then the datagram socket in
 * turn. Stream bytes collect in a client's inbox and are cut by each kind's length. Datagrams are
 * gathered in batches, reordered so each address gets its turn, and handed out from the batch.
 * DropClient is the single way a connection leaves: it voids queued sends, backlogs and slot
 * origins for that socket before erasing the client. Refuse logs every rejection through
 * m_refusals, which limits the lines per address, and RegisterSlot turns an accepted join into a
 * new or rejoined slot.
 */
#include "game/frontend/net_session.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace net = plat::net;

namespace {

// Datagram origins match by address. Stream origins match by socket, but an invalid socket never
// matches, so a slot whose connection DropClient cleared belongs to no sender.
bool SameOrigin(const NetOrigin& a, const NetOrigin& b)
{
    if (a.datagram != b.datagram)
        return false;
    return a.datagram ? a.from == b.from : a.socket == b.socket && a.socket != net::kInvalidSocket;
}

// Unlike Refuse, this is not rate-limited by address; it prints the code in hex to stdout as well
// as the red log line.
void LogSocketError(const char* what, int error)
{
    std::printf("error : 0x%x\n", static_cast<unsigned>(error));
    LogPrintRed("NetSession : %s failed (%d)", what, error);
    LogNewLine();
}

} // namespace

// Only the log line is held back when m_refusals.Admit declines for this address at Now();
// dropping or closing stays the caller's job. The test sees kLinesInFull lines in full, then a
// summary once kSummaryMs passes.
void NetSession::Refuse(const char* what, const NetOrigin& origin, const std::string& why)
{
    if (!m_refusals.Admit(origin.from.ip, Now()))
        return;
    if (origin.datagram) {
        LogPrintRed("NetSession : %s from %s:%u refused: %s", what, net::ipv4_text(origin.from.ip).c_str(),
            origin.from.port, why.c_str());
    } else {
        LogPrintRed("NetSession : %s from connection %d (%s) refused: %s", what, origin.socket,
            net::ipv4_text(origin.from.ip).c_str(), why.c_str());
    }
    LogNewLine();
}

bool NetSession::Accept()
{
    // Returns true when at least one connection was accepted in this call.
    if (!m_started || !m_host)
        return false;
    bool accepted = false;
    // A crowd of connections that never join can't keep a player out: every waiting one is taken
    // each frame (up to what the queue can hold, so a flood can't keep this loop going), and only
    // so many may wait unjoined. The one to make way is the oldest that has sent nothing, so a
    // player whose join is already on its way keeps its place among a crowd of idle ones.
    for (int n = 0; n < kListenBacklog; ++n) {
        net::Address peer;
        const net::Socket socket = net::accept(m_socket, &peer);
        if (socket == net::kInvalidSocket) {
            if (net::last_error() != net::kWouldBlock)
                LogSocketError("accept", net::last_error());
            break;
        }
        accepted = true;
        m_lastAccepted = peer;
        const auto waiting
            = std::count_if(m_clients.begin(), m_clients.end(), [](const Client& c) { return !c.joined; });
        // With the waiting count already at the limit, one unjoined client is dropped before the
        // new one is appended, so the count never rises above kMaxWaitingConnections.
        if (waiting >= kMaxWaitingConnections) {
            const auto quiet
                = [](const Client& c) { return !c.joined && c.inbox.empty() && net::pending_bytes(c.socket) <= 0; };
            auto leaving = std::find_if(m_clients.begin(), m_clients.end(), quiet);
            // With no quiet one, the oldest unjoined client makes way, even if it has sent bytes.
            if (leaving == m_clients.end())
                leaving = std::find_if(m_clients.begin(), m_clients.end(), [](const Client& c) { return !c.joined; });
            Refuse("connection", NetOrigin { false, leaving->socket, leaving->peer },
                "closed unjoined to make room for a newer one");
            DropClient(static_cast<size_t>(leaving - m_clients.begin()));
        }
        // Appending keeps m_clients in accept order, which is what makes the find_if searches
        // above pick the oldest first.
        m_clients.push_back(Client { socket, peer, {}, false, Now() });
    }
    return accepted;
}

int32_t NetSession::JoinedClientCount() const
{
    return static_cast<int32_t>(
        std::count_if(m_clients.begin(), m_clients.end(), [](const Client& c) { return c.joined; }));
}

void NetSession::DropClient(size_t index)
{
    const net::Socket socket = m_clients[index].socket;
    {
        // Messages still queued for it go nowhere: its number may soon belong to another.
        const std::lock_guard lock(m_queueLock);
        for (int32_t i = 0; i < m_queueCount; ++i) {
            // The queue is a ring of kSendQueueLength entries starting at m_queueHead; only stream
            // entries carry this socket.
            SendQueueEntry& entry = m_queue[(m_queueHead + i) % kSendQueueLength];
            if (!entry.datagram && entry.socket == socket)
                entry.socket = net::kInvalidSocket;
        }
        std::erase_if(m_backlogs, [&](const Backlog& backlog) { return backlog.socket == socket; });
        // The socket is closed while m_queueLock is still held, so no queued send can reach it
        // mid-close.
        net::close(socket);
    }
    // A slot whose socket is cleared matches no sender in SameOrigin and is not live in
    // OriginLive, so the same endpoint may rejoin it from a new origin.
    for (NetOrigin& origin : m_slotOrigins) {
        if (!origin.datagram && origin.socket == socket)
            origin.socket = net::kInvalidSocket;
    }
    // Erasing shifts every later client down by one; callers that loop over m_clients must not
    // reuse indices past this one.
    m_clients.erase(m_clients.begin() + static_cast<std::ptrdiff_t>(index));
}

void NetSession::CloseOverflowedConnections()
{
    // Sockets are collected under the lock and dropped after it is released, because DropClient
    // takes m_queueLock itself.
    std::vector<net::Socket> stalled;
    {
        const std::lock_guard lock(m_queueLock);
        for (const Backlog& backlog : m_backlogs) {
            if (backlog.overflowed)
                stalled.push_back(backlog.socket);
        }
    }
    for (const net::Socket socket : stalled) {
        const auto client
            = std::find_if(m_clients.begin(), m_clients.end(), [&](const Client& c) { return c.socket == socket; });
        // A client can already be gone, for instance dropped earlier in this frame; its backlog
        // entry then has nothing left to close.
        if (client == m_clients.end())
            continue;
        LogPrintRed("NetSession : connection %d (%s) closed: it left over %zu bytes unread", socket,
            net::ipv4_text(client->peer.ip).c_str(), kStreamBacklogLimit);
        LogNewLine();
        DropClient(static_cast<size_t>(client - m_clients.begin()));
    }
}

void NetSession::CloseConnectionsThatNeverJoined()
{
    const double now = Now();
    // Walking backwards means DropClient's erase at i shifts only entries already visited.
    for (size_t i = m_clients.size(); i-- > 0;) {
        const Client& client = m_clients[i];
        if (client.joined || now - client.since < kJoinWaitMs)
            continue;
        char why[64];
        std::snprintf(why, sizeof why, "no join within %.0f s; closed", kJoinWaitMs / 1000);
        Refuse("connection", NetOrigin { false, client.socket, client.peer }, why);
        DropClient(i);
    }
}

// Returns kReceiveData with one whole packet, kReceiveRefused if the connection was closed for an
// unknown kind, or kReceiveNothing. Each call makes at most one recv: round 0 serves a buffered
// packet or reads, round 1 serves what that read completed. Example: 3 bytes of a 10-byte kind are
// held and recv brings 12 more, so the inbox has 15; round 1 returns 10 bytes and keeps 5 for the
// next call.
int32_t NetSession::ReceiveStream(size_t index, std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin)
{
    // Packets on a stream have no borders of their own: each is cut by its kind's length,
    // across partial and merged reads.
    for (int round = 0; round < 2; ++round) {
        // Re-fetched each round because the reference must not outlive a change to m_clients.
        Client& client = m_clients[index];
        if (!client.inbox.empty()) {
            const uint8_t kind = client.inbox[0];
            const size_t length = RequestLength(kind);
            // A length of 0 means an unknown kind; a stream has no borders to skip to, so the
            // whole connection is dropped.
            if (length == 0) {
                char why[64];
                std::snprintf(why, sizeof why, "unknown kind %u; connection closed", kind);
                Refuse("packet", NetOrigin { false, client.socket, client.peer }, why);
                DropClient(index);
                return kReceiveRefused;
            }
            // A partial packet stays in the inbox until later reads complete it.
            if (client.inbox.size() >= length) {
                std::copy_n(client.inbox.begin(), length, out.begin());
                client.inbox.erase(client.inbox.begin(), client.inbox.begin() + static_cast<std::ptrdiff_t>(length));
                size = length;
                origin = NetOrigin { false, client.socket, client.peer };
                return kReceiveData;
            }
        }
        if (round == 1)
            break;
        const long got = net::receive(client.socket, m_receive);
        // Zero bytes means the peer closed the connection in order.
        if (got == 0) {
            DropClient(index);
            return kReceiveNothing;
        }
        if (got < 0) {
            const int error = net::last_error();
            if (error == net::kWouldBlock)
                return kReceiveNothing;
            // Anyone can open connections and reset them by the hundred: the lines they cause
            // are held to the same limits as any other refusal from their address.
            char why[64];
            std::snprintf(why, sizeof why, "recv failed (%d); connection closed", error);
            Refuse("connection", NetOrigin { false, client.socket, client.peer }, why);
            DropClient(index);
            return kReceiveNothing;
        }
        client.inbox.insert(client.inbox.end(), m_receive.begin(), m_receive.begin() + got);
    }
    return kReceiveNothing;
}

void NetSession::GatherDatagrams()
{
    m_datagrams.clear();
    m_nextDatagram = 0;
    // At most kDatagramReadsPerFrame reads per call, so a flood can't keep this loop going;
    // refused datagrams count toward that limit.
    for (int n = 0; n < kDatagramReadsPerFrame; ++n) {
        net::Address from;
        const long got = net::receive_from(m_udp, m_receive, from);
        if (got < 0) {
            if (net::last_error() != net::kWouldBlock)
                LogSocketError("recvfrom", net::last_error());
            break;
        }
        const size_t length = static_cast<size_t>(got);
        // A datagram must be exactly its kind's length; a wrong length or an empty one is refused,
        // and reading goes on.
        if (length == 0 || RequestLength(m_receive[0]) != length) {
            char why[64];
            std::snprintf(why, sizeof why, "%zu bytes of kind %u", length, length ? m_receive[0] : 0u);
            Refuse("datagram", NetOrigin { true, net::kInvalidSocket, from }, why);
            continue;
        }
        Datagram& datagram = m_datagrams.emplace_back();
        datagram.from = from;
        datagram.size = length;
        std::copy_n(m_receive.begin(), length, datagram.bytes.begin());
    }
    // One address sending a flood must not starve the others: the frame answers the addresses in
    // turn, each one's first datagram, then each one's second, and so on.
    std::vector<std::pair<uint32_t, size_t>> seen; // address, datagrams so far
    std::vector<size_t> turn(m_datagrams.size());
    for (size_t i = 0; i < m_datagrams.size(); ++i) {
        const uint32_t address = m_datagrams[i].from.ip;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == address; });
        if (it == seen.end())
            it = seen.insert(seen.end(), { address, 0 });
        // turn[i] is how many earlier datagrams came from the same address. Example: arrivals A,
        // A, A, B give turns 0, 1, 2, 0, and the sort below orders them A, B, A, A.
        turn[i] = it->second++;
    }
    std::vector<size_t> order(m_datagrams.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort keeps arrival order among datagrams with the same turn.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return turn[a] < turn[b]; });
    std::vector<Datagram> fair;
    fair.reserve(order.size());
    for (const size_t i : order)
        fair.push_back(m_datagrams[i]);
    m_datagrams.swap(fair);
}

void NetSession::DropUnansweredDatagrams()
{
    // Every datagram still unserved is refused, subject to the per-address log limits, then the
    // batch is emptied so the next receive gathers afresh.
    for (; m_nextDatagram < m_datagrams.size(); ++m_nextDatagram) {
        const Datagram& datagram = m_datagrams[m_nextDatagram];
        Refuse(
            "datagram", NetOrigin { true, net::kInvalidSocket, datagram.from }, "over its address's share of a frame");
    }
    m_datagrams.clear();
    m_nextDatagram = 0;
}

int32_t NetSession::ReceiveDatagram(std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin)
{
    if (m_host) {
        // A new batch is gathered only when the current one is used up.
        if (m_nextDatagram >= m_datagrams.size())
            GatherDatagrams();
        if (m_nextDatagram >= m_datagrams.size())
            return kReceiveNothing;
        const Datagram& datagram = m_datagrams[m_nextDatagram++];
        std::copy_n(datagram.bytes.begin(), datagram.size, out.begin());
        size = datagram.size;
        origin = NetOrigin { true, net::kInvalidSocket, datagram.from };
        return kReceiveData;
    }
    // A client reads its own socket directly, accepts only what comes from m_destination and,
    // unlike the host, does not check the length against the kind.
    net::Address from;
    const long got = net::receive_from(m_socket, m_receive, from);
    if (got < 0) {
        if (net::last_error() != net::kWouldBlock)
            LogSocketError("recvfrom", net::last_error());
        return kReceiveNothing;
    }
    const NetOrigin source { true, net::kInvalidSocket, from };
    if (from != m_destination) {
        Refuse("datagram", source, "not from the host");
        return kReceiveRefused;
    }
    const size_t length = static_cast<size_t>(got);
    std::copy_n(m_receive.begin(), length, out.begin());
    size = length;
    origin = source;
    return kReceiveData;
}

int32_t NetSession::Receive(std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin)
{
    // size is 0 on every path that delivers nothing.
    size = 0;
    if (!m_started)
        return kReceiveNoSocket;
    if (!m_host)
        return ReceiveDatagram(out, size, origin);
    // Every source gets its turn: the client connections in order, then the datagram socket.
    const size_t attempts = m_clients.size() + 1;
    for (size_t n = 0; n < attempts; ++n) {
        // The modulo is taken afresh because ReceiveStream may drop a client and shrink m_clients.
        const size_t index = m_nextSource % (m_clients.size() + 1);
        m_nextSource = index + 1;
        const int32_t result
            = index < m_clients.size() ? ReceiveStream(index, out, size, origin) : ReceiveDatagram(out, size, origin);
        if (result == kReceiveData || result == kReceiveRefused)
            return result;
    }
    return kReceiveNothing;
}

bool NetSession::OriginLive(const NetOrigin& origin) const
{
    // A datagram origin has no connection to lose, so it always counts as live.
    if (origin.datagram)
        return true;
    return std::any_of(m_clients.begin(), m_clients.end(),
        [&](const Client& client) { return client.socket == origin.socket && origin.socket != net::kInvalidSocket; });
}

int NetSession::SlotOf(const NetOrigin& origin) const
{
    // Returns the first occupied slot held by this origin, or -1.
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port != 0 && SameOrigin(m_slotOrigins[i], origin))
            return i;
    }
    return -1;
}

NetSession::Register NetSession::RegisterSlot(
    int32_t& slot, const PeerRecord& record, const NetOrigin& origin, std::string& why)
{
    // The checks run in order: bad record, sender already holding another slot, rejoin of the same
    // endpoint, then the lowest free slot; if none is free the result is Full.
    slot = -1;
    if (record.Port == 0 || record.status != 0) {
        why = record.Port == 0 ? "Port 0" : "status not 0";
        return Register::Refused;
    }
    // One sender, one player: a connection can't gather the slots by joining under other names.
    const int held = SlotOf(origin);
    // A sender may only re-register the endpoint it already holds.
    if (held >= 0 && !m_peers[held].SameEndpoint(record)) {
        why = "its sender already holds slot " + std::to_string(held);
        return Register::Refused;
    }
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port == 0 || !m_peers[i].SameEndpoint(record))
            continue;
        // The same endpoint may take over its slot from a new origin, unless the slot is held by a
        // stream connection that is still open.
        if (!SameOrigin(m_slotOrigins[i], origin) && !m_slotOrigins[i].datagram && OriginLive(m_slotOrigins[i])) {
            why = "its slot belongs to a live connection";
            return Register::Refused;
        }
        // A rejoin keeps the slot's state and rate-window counters and leaves m_connected
        // unchanged.
        m_peers[i] = record;
        m_peers[i].No = i;
        m_peers[i].status = 1;
        m_slotOrigins[i] = origin;
        slot = i;
        return Register::Rejoin;
    }
    // The lowest free slot is taken, which is why a freed middle slot is the next to be filled.
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port != 0)
            continue;
        m_peers[i] = record;
        m_peers[i].No = i;
        m_peers[i].status = 1;
        // A new slot starts from an empty state and a fresh rate window, and only this path
        // increments m_connected.
        m_states[i] = PlayerStateRecord {};
        m_slotOrigins[i] = origin;
        m_heardInWindow[i] = 0;
        m_windowFrames[i] = 0;
        ++m_connected;
        slot = i;
        return Register::New;
    }
    return Register::Full;
}

bool NetSession::RegisterPeer(int32_t& slot, const PeerRecord& record, const NetOrigin& origin)
{
    // The refusal reason is discarded here; callers learn only whether a new slot was taken.
    std::string why;
    const Register result = RegisterSlot(slot, record, origin, why);
    // Both new and rejoined slots count as heard now; the return value is true only for a new
    // slot.
    if (result == Register::New || result == Register::Rejoin)
        Heard(slot);
    return result == Register::New;
}
