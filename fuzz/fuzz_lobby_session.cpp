// The lobby host takes bytes from anyone who can reach its port, over connections and as
// datagrams. The input is a script of what peers do: open and close connections, write any bytes
// on them in any pieces, send datagrams, let time pass, and run the host's frames. Whatever they
// do, the host cuts its streams, keeps its slots consistent, answers within its buffers, and
// after every peer has gone and its time bounds have passed holds nothing of theirs.
//
// The host runs on loopback for the whole process, on a clock of the script's own.

#include "fuzz/fuzz_entry.h"
#include "game/frontend/net_session.h"
#include "platform/net/net.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace net = plat::net;

namespace {

double g_now = 0;

NetSession& Host()
{
    static NetSession* host = [] {
        auto* session = new NetSession(); // lives for the whole process
        session->SetClock([] { return g_now; });
        if (!session->StartHost(NetSettings { "", 0, 0, "Host" }))
            std::abort();
        return session;
    }();
    return *host;
}

struct Peers {
    std::vector<net::Socket> streams;
    std::array<net::Socket, 3> datagrams {};
    Peers()
    {
        for (net::Socket& socket : datagrams) {
            socket = net::open_udp();
            net::bind(socket, { net::kLoopback, 0 });
        }
    }
    ~Peers()
    {
        for (const net::Socket socket : streams)
            net::close(socket);
        for (const net::Socket socket : datagrams)
            net::close(socket);
    }
    Peers(const Peers&) = delete;
    Peers& operator=(const Peers&) = delete;
};

// The peers read what they are sent, so that only a peer the script leaves unread fills up.
void Drain(Peers& peers)
{
    std::array<uint8_t, kReceiveBytes> buffer {};
    for (const net::Socket socket : peers.streams)
        while (net::receive(socket, buffer) > 0) { }
    net::Address from;
    for (const net::Socket socket : peers.datagrams)
        while (net::receive_from(socket, buffer, from) > 0) { }
}

void Frame(NetSession& host, Peers& peers, bool read)
{
    host.UpdateHost();
    host.DrainSendQueue();
    if (read)
        Drain(peers);
    int held = 0;
    for (int slot = 0; slot < kMaxPeers; ++slot)
        held += host.Peer(slot).Port != 0 ? 1 : 0;
    if (held != host.ConnectedCount() || host.JoinedClientCount() > kMaxPeers
        || host.ClientCount() > kMaxPeers + kMaxWaitingConnections || host.ConnectedCount() > kMaxPeers)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    NetSession& host = Host();
    Peers peers;
    std::span<const uint8_t> script(data, size);
    const auto next = [&]() -> uint8_t {
        if (script.empty())
            return 0;
        const uint8_t byte = script[0];
        script = script.subspan(1);
        return byte;
    };
    const auto piece = [&] {
        const size_t wanted = next() | static_cast<size_t>(next()) << 8;
        const size_t length = std::min(wanted, script.size());
        const std::span<const uint8_t> bytes = script.first(length);
        script = script.subspan(length);
        return bytes;
    };
    while (!script.empty()) {
        switch (next() % 7) {
        case 0: // a new connection, taken at once (the listening queue holds only a few)
            if (peers.streams.size() < 6) {
                const net::Socket socket = net::open_tcp();
                net::connect(socket, { net::kLoopback, host.OwnPort() });
                peers.streams.push_back(socket);
                host.Accept();
            }
            break;
        case 1: { // bytes on a connection
            const uint8_t which = next();
            const auto bytes = piece();
            if (!peers.streams.empty())
                net::send(peers.streams[which % peers.streams.size()], bytes);
            break;
        }
        case 2: { // a datagram
            const uint8_t which = next();
            net::send_to(peers.datagrams[which % peers.datagrams.size()], piece(), { net::kLoopback, host.OwnPort() });
            break;
        }
        case 3:
            g_now += next() * 100.0;
            break;
        case 4:
            Frame(host, peers, true);
            break;
        case 5: // a frame whose answers nobody reads
            Frame(host, peers, false);
            break;
        case 6: { // a connection goes away
            const uint8_t which = next();
            if (!peers.streams.empty()) {
                const size_t at = which % peers.streams.size();
                net::close(peers.streams[at]);
                peers.streams.erase(peers.streams.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        }
        }
    }
    Frame(host, peers, true);
    for (const net::Socket socket : peers.streams)
        net::close(socket);
    peers.streams.clear();
    // Everyone gone and every bound passed: nothing of theirs is left (once the host has read
    // what they sent before they went, a frame's worth at a time).
    for (int i = 0; i < 1000 && (host.ClientCount() > 0 || host.ConnectedCount() > 0); ++i) {
        g_now += kSlotSilenceMs + kJoinWaitMs;
        Frame(host, peers, true);
    }
    if (host.ClientCount() != 0 || host.ConnectedCount() != 0)
        std::abort();
    return 0;
}
