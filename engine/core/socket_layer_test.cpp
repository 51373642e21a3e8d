/*
 * Tests the socket layer end to end over a loopback listener. The fixture starts the layer,
 * installs callbacks that record each event and drain incoming data into shared globals, and opens
 * a listener on a free port. Pump stands in for the frame loop and the window procedure: it calls
 * SocketPoll and then hands each posted SOCKET_EVENT_MESSAGE to SocketOnEvent. PumpUntil repeats
 * that until a condition holds. The lookup tests call SocketGetHostInfo and SocketFillHostInfo
 * directly, without the fixture.
 */
#include "engine/core/socket_layer.h"

#include "platform/net/net.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace net = plat::net;

namespace {

// Callback names in the order they arrived, compared whole against expected lists.
std::vector<std::string> g_events;
// The socket given to the accept callback. ConnectClient waits for it to turn nonzero, and the
// send test sends on it.
uint32_t g_accepted = 0;
// Every byte the read callback drained, joined in order.
std::vector<uint8_t> g_read;

// A socket of 0 adds "0" to the name, so Record("read", 0) stores "read0" and fails any
// expectation of plain "read".
void Record(const char* what, uint32_t socket) { g_events.push_back(std::string(what) + (socket ? "" : "0")); }

// A test pump over a loopback listener: the poll posts to no window, so the messages come out
// as thread messages and the test hands them to the handler as the window procedure would.
class SocketLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::window::reset_queue();
        g_events.clear();
        g_read.clear();
        g_accepted = 0;
        SocketInitialize();
        SocketSetCallbacks(
            [](void*, uint32_t socket) {
                Record("read", socket);
                std::array<uint8_t, 4096> buffer {};
                long got = 0;
                // Reads until receive returns 0 or less, so one read event takes everything that
                // has arrived so far.
                while ((got = net::receive(static_cast<net::Socket>(socket), buffer)) > 0)
                    g_read.insert(g_read.end(), buffer.begin(), buffer.begin() + got);
            },
            [](void*, uint32_t socket) { Record("write", socket); },
            [](void*, uint32_t socket) { Record("close", socket); },
            [](void*, uint32_t socket) {
                Record("accept", socket);
                g_accepted = socket;
            });
        // Port 0 lets the system choose a port, which SocketListenPort reports and ConnectClient
        // dials. A null window makes the poll's messages thread messages.
        ASSERT_TRUE(SocketListen(nullptr, net::kLoopback, 0));
        ASSERT_NE(SocketListenPort(), 0);
    }
    void TearDown() override
    {
        SocketFinalize();
        // Callbacks are cleared after the finalize, so the lambdas writing to these globals stay
        // installed for no later test.
        SocketSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        plat::window::reset_queue();
        net::close(client);
    }

    void Pump(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            SocketPoll();
            plat::window::Message message;
            while (plat::window::peek_message(message)) {
                // Other messages are dropped. wParam and lParam pass through unchanged, with the
                // event in lParam's low word.
                if (message.message == SOCKET_EVENT_MESSAGE)
                    SocketOnEvent(
                        nullptr, static_cast<uint32_t>(message.wparam), static_cast<uint32_t>(message.lparam));
            }
        }
    }
    template <typename Done> bool PumpUntil(Done done)
    {
        // At most 20000 rounds, then done is asked once more, so a timeout returns false and fails
        // the caller's assertion instead of hanging.
        for (int i = 0; i < 20000 && !done(); ++i)
            Pump();
        return done();
    }

    void ConnectClient()
    {
        client = net::open_tcp();
        // The connect is only issued here. The pump later sees the pending connection on the
        // listener and posts FD_ACCEPT, and the handler's accept callback sets g_accepted.
        net::connect(client, { net::kLoopback, SocketListenPort() });
        ASSERT_TRUE(PumpUntil([] { return g_accepted != 0; }));
    }

    net::Socket client = net::kInvalidSocket;
};

} // namespace

TEST_F(SocketLayer, AcceptReadWriteAndCloseReachTheCallbacksInOrder)
{
    ConnectClient();
    EXPECT_EQ(SocketGetConnectionCount(), 1u);
    std::array<char, 256> name {};
    std::array<char, 64> address {};
    // Index 0 is the only connection; its address is the dotted form of the loopback peer.
    SocketGetConnectionInfo(0, name.data(), address.data());
    EXPECT_STRNE(name.data(), "");
    EXPECT_STREQ(address.data(), "127.0.0.1");
    std::array<char, 256> untouched {};
    untouched[0] = 'x';
    // Index 1 is past a one-entry list, so the shared buffer keeps its 'x'.
    SocketGetConnectionInfo(1, untouched.data(), untouched.data());
    EXPECT_EQ(untouched[0], 'x');

    // A new connection is told once that it can write.
    ASSERT_TRUE(PumpUntil([] { return g_events.size() >= 2; }));
    // Five more rounds after the first two events show that the write notice is not repeated while
    // nothing is sent.
    Pump(5);
    EXPECT_EQ(g_events, (std::vector<std::string> { "accept", "write" }));

    const std::array<uint8_t, 3> hello { 'a', 'b', 'c' };
    ASSERT_EQ(net::send(client, hello), 3);
    ASSERT_TRUE(PumpUntil([] { return g_read.size() == 3; }));
    EXPECT_EQ(g_events.back(), "read");

    // The peer is gone now. The poll posts FD_CLOSE, and the handler calls the close callback and
    // drops the connection, which the count checks.
    net::close(client);
    client = net::kInvalidSocket;
    ASSERT_TRUE(PumpUntil([] { return g_events.back() == "close"; })) << ::testing::PrintToString(g_events);
    EXPECT_EQ(SocketGetConnectionCount(), 0u);
}

TEST_F(SocketLayer, APeerWithoutANameIsUnknownAndShownByItsAddress)
{
    // A lookup that always fails leaves the accepted peer without a name. It is cleared after the
    // accept, which is when the lookup is used.
    SocketSetPeerLookup([](uint32_t, net::HostEntry&) { return false; });
    ConnectClient();
    SocketSetPeerLookup(nullptr);
    std::array<char, 256> name {};
    std::array<char, 64> address {};
    SocketGetConnectionInfo(0, name.data(), address.data());
    EXPECT_STREQ(name.data(), "Unknown");
    EXPECT_STREQ(address.data(), "127.0.0.1");
}

TEST_F(SocketLayer, ABlockedSendKeepsItsRestUntilTheSocketCanWriteAgain)
{
    ConnectClient();
    ASSERT_TRUE(PumpUntil([] { return g_events.size() >= 2; }));

    // More than the kernel buffers hold: the send has to stop part way.
    std::vector<uint8_t> data(16 * 1024 * 1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + i / 251);
    // 16 MiB is more than the loopback buffers take at once. The call therefore returns a positive
    // count below the size, and the layer keeps the rest.
    const int32_t first = SocketSend(data.data(), static_cast<uint32_t>(data.size()), g_accepted);
    ASSERT_GT(first, 0);
    ASSERT_LT(static_cast<size_t>(first), data.size());
    // Not writable until told so: a further send takes nothing.
    EXPECT_EQ(SocketSend(data.data(), 1, g_accepted), 0);

    std::vector<uint8_t> received;
    std::array<uint8_t, 65536> buffer {};
    // Draining the client frees buffer space. The server socket turns writable, the poll posts
    // FD_WRITE, and the handler sends more of the kept rest. It loops until all bytes arrive or
    // 200000 rounds pass.
    for (int i = 0; i < 200000 && received.size() < data.size(); ++i) {
        const long got = net::receive(client, buffer);
        if (got > 0)
            received.insert(received.end(), buffer.begin(), buffer.begin() + got);
        Pump();
    }
    EXPECT_EQ(received.size(), data.size());
    EXPECT_TRUE(received == data);
    // The rest went out through the write events, not the game's write callback.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "write"), 1);
}

TEST_F(SocketLayer, SendToAnUnknownSocketTakesNothing)
{
    const uint8_t byte = 1;
    // 12345 is simply a value that no accepted connection has.
    EXPECT_EQ(SocketSend(&byte, 1, 12345), 0);
    // Events for sockets not in the list are ignored.
    SocketOnEvent(nullptr, 12345, FD_READ);
    SocketOnEvent(nullptr, 12345, FD_CLOSE);
    EXPECT_TRUE(g_events.empty());
}

TEST(SocketLookup, DottedAddressesAndNamesTakeTheirPaths)
{
    SocketInitialize();
    HostInfo info;
    // A dotted address gives one address, type 2 and length 4 (IPv4), and a name that is not the
    // dotted text.
    ASSERT_TRUE(SocketGetHostInfo("127.0.0.1", &info));
    EXPECT_EQ(info.addressCount, 1);
    EXPECT_STREQ(info.addresses[0].data(), "127.0.0.1");
    EXPECT_EQ(info.addressType, 2);
    EXPECT_EQ(info.addressLength, 4);
    EXPECT_STRNE(info.name.data(), "127.0.0.1");

    ASSERT_TRUE(SocketGetHostInfo("localhost", &info));
    EXPECT_GE(info.addressCount, 1);
    EXPECT_STREQ(info.addresses[0].data(), "127.0.0.1");
    // A null out pointer still reports a successful lookup.
    EXPECT_TRUE(SocketGetHostInfo("localhost", nullptr));

    const HostInfo before = info;
    // A failed lookup sets the error text and leaves the previous info as it was.
    EXPECT_FALSE(SocketGetHostInfo("no-such-host.invalid", &info));
    EXPECT_STRNE(SocketGetLastErrorText(), "");
    EXPECT_EQ(info.name, before.name);

    std::array<char, 260> name {};
    // The buffer is the 260 bytes the header asks for.
    SocketGetHostName(name.data());
    EXPECT_STRNE(name.data(), "");
}

TEST(SocketLookup, KeepsTheFirstSixteenNamesAndAddressesWithinTheirBuffers)
{
    net::HostEntry entry;
    // Oversized input: 20 aliases and addresses are cut to 16. The 300-character name and the
    // 100-character first address are cut to fit 256- and 64-byte buffers with their terminators,
    // giving 255 and 63 characters.
    entry.name = std::string(300, 'n');
    for (int i = 0; i < 20; ++i) {
        entry.aliases.push_back("alias" + std::to_string(i));
        entry.addresses.push_back("10.0.0." + std::to_string(i));
    }
    entry.addresses[0] = std::string(100, '9');
    HostInfo info;
    SocketFillHostInfo(entry, info);
    EXPECT_EQ(info.aliasCount, 16);
    EXPECT_EQ(info.addressCount, 16);
    EXPECT_STREQ(info.aliases[15].data(), "alias15");
    EXPECT_STREQ(info.addresses[15].data(), "10.0.0.15");
    EXPECT_EQ(std::string(info.name.data()).size(), 255u);
    EXPECT_EQ(std::string(info.addresses[0].data()).size(), 63u);
}
