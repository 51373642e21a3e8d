#include "game/frontend/net_session.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace net = plat::net;

namespace {

bool SameOrigin(const NetOrigin& a, const NetOrigin& b)
{
    if (a.datagram != b.datagram)
        return false;
    return a.datagram ? a.from == b.from : a.socket == b.socket && a.socket != net::kInvalidSocket;
}

void LogRefused(const char* what, const NetOrigin& origin, const std::string& why)
{
    if (origin.datagram) {
        LogPrintRed("NetSession : %s from %s:%u refused: %s", what, net::ipv4_text(origin.from.ip).c_str(),
            origin.from.port, why.c_str());
    } else {
        LogPrintRed("NetSession : %s from connection %d refused: %s", what, origin.socket, why.c_str());
    }
    LogNewLine();
}

void LogSocketError(const char* what, int error)
{
    std::printf("error : 0x%x\n", static_cast<unsigned>(error));
    LogPrintRed("NetSession : %s failed (%d)", what, error);
    LogNewLine();
}

} // namespace

bool NetSession::Accept()
{
    if (!m_started || !m_host)
        return false;
    net::Address peer;
    const net::Socket socket = net::accept(m_socket, &peer);
    if (socket == net::kInvalidSocket) {
        if (net::last_error() != net::kWouldBlock)
            LogSocketError("accept", net::last_error());
        return false;
    }
    m_lastAccepted = peer;
    if (m_clients.size() >= static_cast<size_t>(kMaxPeers)) {
        LogPrintRed("NetSession : a fifth connection from %s is closed", net::ipv4_text(peer.ip).c_str());
        LogNewLine();
        net::close(socket);
        return true;
    }
    m_clients.push_back(Client { socket, peer, {} });
    return true;
}

void NetSession::DropClient(size_t index)
{
    const net::Socket socket = m_clients[index].socket;
    {
        // Messages still queued for it go nowhere: its number may soon belong to another.
        const std::lock_guard lock(m_queueLock);
        for (int32_t i = 0; i < m_queueCount; ++i) {
            SendQueueEntry& entry = m_queue[(m_queueHead + i) % kSendQueueLength];
            if (!entry.datagram && entry.socket == socket) {
                entry.socket = net::kInvalidSocket;
                if (i == 0)
                    m_headSent = 0;
            }
        }
        net::close(socket);
    }
    for (NetOrigin& origin : m_slotOrigins) {
        if (!origin.datagram && origin.socket == socket)
            origin.socket = net::kInvalidSocket;
    }
    m_clients.erase(m_clients.begin() + static_cast<std::ptrdiff_t>(index));
}

int32_t NetSession::ReceiveStream(size_t index, std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin)
{
    // Packets on a stream have no borders of their own: each is cut by its kind's length,
    // across partial and merged reads.
    for (int round = 0; round < 2; ++round) {
        Client& client = m_clients[index];
        if (!client.inbox.empty()) {
            const uint8_t kind = client.inbox[0];
            const size_t length = RequestLength(kind);
            if (length == 0) {
                char why[64];
                std::snprintf(why, sizeof why, "unknown kind %u; connection closed", kind);
                LogRefused("packet", NetOrigin { false, client.socket, {} }, why);
                DropClient(index);
                return kReceiveRefused;
            }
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
        if (got == 0) {
            DropClient(index);
            return kReceiveNothing;
        }
        if (got < 0) {
            if (net::last_error() != net::kWouldBlock) {
                LogSocketError("recv", net::last_error());
                DropClient(index);
            }
            return kReceiveNothing;
        }
        client.inbox.insert(client.inbox.end(), m_receive.begin(), m_receive.begin() + got);
    }
    return kReceiveNothing;
}

int32_t NetSession::ReceiveDatagram(std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin)
{
    net::Address from;
    const long got = net::receive_from(DatagramSocket(), m_receive, from);
    if (got < 0) {
        if (net::last_error() != net::kWouldBlock)
            LogSocketError("recvfrom", net::last_error());
        return kReceiveNothing;
    }
    const NetOrigin source { true, net::kInvalidSocket, from };
    if (!m_host && from != m_destination) {
        LogRefused("datagram", source, "not from the host");
        return kReceiveRefused;
    }
    const size_t length = static_cast<size_t>(got);
    if (m_host && (length == 0 || RequestLength(m_receive[0]) != length)) {
        char why[64];
        std::snprintf(why, sizeof why, "%zu bytes of kind %u", length, length ? m_receive[0] : 0u);
        LogRefused("datagram", source, why);
        return kReceiveRefused;
    }
    std::copy_n(m_receive.begin(), length, out.begin());
    size = length;
    origin = source;
    return kReceiveData;
}

int32_t NetSession::Receive(std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin)
{
    size = 0;
    if (!m_started)
        return kReceiveNoSocket;
    if (!m_host)
        return ReceiveDatagram(out, size, origin);
    // Every source gets its turn: the client connections in order, then the datagram socket.
    const size_t attempts = m_clients.size() + 1;
    for (size_t n = 0; n < attempts; ++n) {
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
    if (origin.datagram)
        return true;
    return std::any_of(m_clients.begin(), m_clients.end(),
        [&](const Client& client) { return client.socket == origin.socket && origin.socket != net::kInvalidSocket; });
}

int NetSession::SlotOf(const NetOrigin& origin) const
{
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port != 0 && SameOrigin(m_slotOrigins[i], origin))
            return i;
    }
    return -1;
}

NetSession::Register NetSession::RegisterSlot(
    int32_t& slot, const PeerRecord& record, const NetOrigin& origin, std::string& why)
{
    slot = -1;
    if (record.Port == 0 || record.status != 0) {
        why = record.Port == 0 ? "Port 0" : "status not 0";
        return Register::Refused;
    }
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port == 0 || !m_peers[i].SameEndpoint(record))
            continue;
        if (!SameOrigin(m_slotOrigins[i], origin) && !m_slotOrigins[i].datagram && OriginLive(m_slotOrigins[i])) {
            why = "its slot belongs to a live connection";
            return Register::Refused;
        }
        m_peers[i] = record;
        m_peers[i].No = i;
        m_peers[i].status = 1;
        m_slotOrigins[i] = origin;
        slot = i;
        return Register::Rejoin;
    }
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port != 0)
            continue;
        m_peers[i] = record;
        m_peers[i].No = i;
        m_peers[i].status = 1;
        m_slotOrigins[i] = origin;
        ++m_connected;
        slot = i;
        return Register::New;
    }
    return Register::Full;
}

bool NetSession::RegisterPeer(int32_t& slot, const PeerRecord& record, const NetOrigin& origin)
{
    std::string why;
    return RegisterSlot(slot, record, origin, why) == Register::New;
}
