#pragma once
// The session tests' host on a free loopback port with a clock moved by hand, and a raw stream
// peer that speaks the wire directly.
#include "game/frontend/net_session.h"
#include "game/frontend/net_wire_test_support.h"

#include "engine/render2d/log_capture_test_support.h"
#include "platform/net/net.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct RawStreamPeer {
    plat::net::Socket socket = plat::net::open_tcp();
    explicit RawStreamPeer(uint16_t hostPort, uint32_t ip = plat::net::kLoopback)
    {
        plat::net::bind(socket, { ip, 0 });
        plat::net::connect(socket, { plat::net::kLoopback, hostPort });
    }
    ~RawStreamPeer() { plat::net::close(socket); }
    bool Send(std::span<const uint8_t> bytes)
    {
        size_t done = 0;
        for (int i = 0; i < 100000 && done < bytes.size(); ++i) {
            const long sent = plat::net::send(socket, bytes.subspan(done));
            if (sent > 0)
                done += static_cast<size_t>(sent);
        }
        return done == bytes.size();
    }
    std::vector<uint8_t> Take()
    {
        std::vector<uint8_t> buffer(kReceiveBytes);
        const long got = plat::net::receive(socket, buffer);
        buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return buffer;
    }
    // Ends the connection with a reset, as a crashed or hostile peer may.
    void Reset()
    {
        plat::net::abort(socket);
        socket = plat::net::kInvalidSocket;
    }
    bool Closed()
    {
        std::array<uint8_t, 16> buffer {};
        return plat::net::receive(socket, buffer) == 0;
    }
};

class NetSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<NetSession>();
        host->SetClock([this] { return now; });
        ASSERT_TRUE(host->StartHost(NetSettings { "", 0, 0, "Host" }));
        ASSERT_NE(host->OwnPort(), 0);
    }

    std::unique_ptr<NetSession> MakeClient(const char* name)
    {
        auto client = std::make_unique<NetSession>();
        EXPECT_TRUE(client->StartClient(NetSettings { "127.0.0.1", host->OwnPort(), 0, name }, false));
        return client;
    }

    // One frame of the lobby on both sides. Loopback delivers at once, so nothing waits.
    void Frame(std::initializer_list<NetSession*> clients)
    {
        for (NetSession* client : clients)
            client->DrainSendQueue();
        host->UpdateHost();
        host->DrainSendQueue();
        for (NetSession* client : clients) {
            client->UpdateClient();
            client->DrainSendQueue();
        }
    }
    // Four datagram players, P0 to P3, from ports of this machine, each holding its slot.
    std::vector<std::unique_ptr<RawDatagramPeer>> FillWithDatagramPlayers()
    {
        std::vector<std::unique_ptr<RawDatagramPeer>> peers;
        for (int i = 0; i < kMaxPeers; ++i) {
            peers.push_back(std::make_unique<RawDatagramPeer>());
            const std::string name = "P" + std::to_string(i);
            peers.back()->Send(host->OwnPort(), JoinBytes(Player(name.c_str(), peers.back()->port)));
            host->UpdateHost();
        }
        EXPECT_EQ(host->ConnectedCount(), kMaxPeers);
        return peers;
    }
    void Join(NetSession& client)
    {
        for (int i = 0; i < 10 && client.OwnSlot() < 0; ++i)
            Frame({ &client });
        host->UpdateHost(); // takes the join the client's frame just sent
        host->DrainSendQueue();
    }

    // The host's clock in milliseconds, moved by hand: the session's time bounds are tested
    // without waiting for them.
    double now = 0;
    LogCapture log;
    std::unique_ptr<NetSession> host;
};

// 127.0.0.n: a sender of its own address.
constexpr uint32_t LoopbackAddress(uint32_t n) { return (127u << 24) | n; }
