/*
 * Exercises the socket layer over loopback: address text, a TCP pair carrying bytes and ending,
 * reset on abort, UDP source addresses, error numbering and name lookup. Because every socket is
 * non-blocking, the helpers retry a bounded number of times, with zero-wait polls or bare retries,
 * instead of waiting. Each test closes what it opens.
 */
#include "platform/net/net.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace net = plat::net;

namespace {

// A listener on a free loopback port.
struct Listener {
    // The socket opens in the member initializer, before the constructor body binds it.
    net::Socket socket = net::open_tcp();
    net::Address address;
    Listener()
    {
        // Port 0 takes a free port; local_address reads back which one.
        EXPECT_TRUE(net::bind(socket, { net::kLoopback, 0 }));
        EXPECT_TRUE(net::listen(socket, 4));
        EXPECT_TRUE(net::local_address(socket, address));
    }
    ~Listener() { net::close(socket); }
};

// Loopback connections complete inside the kernel; a poll pass or two lets accept see them.
net::Socket AcceptOne(net::Socket listener)
{
    // A busy loop of at most 1000 attempts. poll never waits, so it only spaces the accept calls.
    for (int i = 0; i < 1000; ++i) {
        const net::Socket accepted = net::accept(listener, nullptr);
        if (accepted != net::kInvalidSocket)
            return accepted;
        std::array<net::PollEntry, 1> entry { { { listener, net::kReadable, 0 } } };
        net::poll(entry);
    }
    return net::kInvalidSocket;
}

long ReceiveSome(net::Socket socket, std::span<uint8_t> out)
{
    // Returns at once on data, end of stream, or any error other than kWouldBlock. Gives up after
    // 100000 empty tries.
    for (int i = 0; i < 100000; ++i) {
        const long got = net::receive(socket, out);
        if (got >= 0 || net::last_error() != net::kWouldBlock)
            return got;
    }
    return -1;
}

} // namespace

TEST(Net, Ipv4TextRoundTripsAndRefusesNames)
{
    uint32_t ip = 0;
    ASSERT_TRUE(net::parse_ipv4("192.168.1.20", ip));
    // The four octets 0xC0 (192), 0xA8 (168), 0x01 (1) and 0x14 (20) give 0xC0A80114 in host
    // order.
    EXPECT_EQ(ip, 0xC0A80114u);
    EXPECT_EQ(net::ipv4_text(ip), "192.168.1.20");
    // The cases are an empty string, a name, three parts, an octet above 255, five parts, and 20
    // characters, which is too long for the buffer.
    for (const char* bad : { "", "localhost", "1.2.3", "1.2.3.256", "1.2.3.4.5", "01234567890123456789" })
        EXPECT_FALSE(net::parse_ipv4(bad, ip)) << bad;
}

TEST(Net, TcpPairCarriesBytesBothWaysAndReportsTheEnd)
{
    Listener listener;
    EXPECT_NE(listener.address.port, 0);

    // Nobody is waiting yet: accept says so instead of blocking.
    EXPECT_EQ(net::accept(listener.socket, nullptr), net::kInvalidSocket);
    EXPECT_EQ(net::last_error(), net::kWouldBlock);

    const net::Socket client = net::open_tcp();
    const bool connected = net::connect(client, listener.address);
    // A loopback connect may finish at once or report that it is in progress.
    EXPECT_TRUE(connected || net::last_error() == net::kInProgress);
    const net::Socket server = AcceptOne(listener.socket);
    ASSERT_NE(server, net::kInvalidSocket);

    std::array<uint8_t, 16> buffer {};
    EXPECT_EQ(net::receive(server, buffer), -1);
    EXPECT_EQ(net::last_error(), net::kWouldBlock);

    const std::array<uint8_t, 3> hello { 1, 2, 3 };
    EXPECT_EQ(net::send(client, hello), 3);
    std::array<net::PollEntry, 1> entry { { { server, net::kReadable | net::kWritable, 0 } } };
    // One entry, so a count of 1 means the server has events.
    ASSERT_EQ(net::poll(entry), 1);
    EXPECT_TRUE(entry[0].got & net::kReadable);
    EXPECT_TRUE(entry[0].got & net::kWritable);
    EXPECT_EQ(ReceiveSome(server, buffer), 3);
    EXPECT_EQ(buffer[2], 3);

    EXPECT_TRUE(net::shutdown(client, net::Shutdown::Send));
    // After the client shuts down sending, the server's receive sees an orderly end, which is 0.
    EXPECT_EQ(ReceiveSome(server, buffer), 0);
    net::close(client);
    // Writing to a peer that has gone fails with an error, never a signal that ends the program.
    long sent = 0;
    // The first sends after the close can still succeed until the peer's reset arrives, so sending
    // repeats up to 100 times until one fails.
    for (int i = 0; i < 100 && sent >= 0; ++i)
        sent = net::send(server, hello);
    EXPECT_EQ(sent, -1);
    EXPECT_EQ(net::last_error(), net::kConnectionReset);
    net::close(server);
}

TEST(Net, AnAbortedConnectionFailsThePeersReceive)
{
    Listener listener;
    const net::Socket client = net::open_tcp();
    net::connect(client, listener.address);
    const net::Socket server = AcceptOne(listener.socket);
    ASSERT_NE(server, net::kInvalidSocket);
    net::abort(client);
    std::array<uint8_t, 16> buffer {};
    EXPECT_EQ(ReceiveSome(server, buffer), -1);
    EXPECT_EQ(net::last_error(), net::kConnectionReset);
    net::close(server);
}

TEST(Net, UdpDatagramsKeepTheirSource)
{
    const net::Socket a = net::open_udp();
    const net::Socket b = net::open_udp();
    // a listens on any interface and b on loopback only.
    ASSERT_TRUE(net::bind(a, { 0, 0 }));
    ASSERT_TRUE(net::bind(b, { net::kLoopback, 0 }));
    net::Address aAddress, bAddress;
    ASSERT_TRUE(net::local_address(a, aAddress));
    ASSERT_TRUE(net::local_address(b, bAddress));

    const std::vector<uint8_t> payload(685, 7);
    EXPECT_EQ(net::send_to(a, payload, { net::kLoopback, bAddress.port }), 685);
    std::array<uint8_t, 5300> buffer {};
    net::Address from;
    long got = -1;
    for (int i = 0; i < 100000 && got < 0; ++i)
        got = net::receive_from(b, buffer, from);
    EXPECT_EQ(got, 685);
    // a sends over loopback, so its source is the loopback address with a's port.
    EXPECT_EQ(from, (net::Address { net::kLoopback, aAddress.port }));
    // The single datagram was consumed, so nothing is left.
    EXPECT_EQ(net::receive_from(b, buffer, from), -1);
    EXPECT_EQ(net::last_error(), net::kWouldBlock);
    net::close(a);
    net::close(b);
}

TEST(Net, ErrorsComeAsWindowsNumbers)
{
    Listener first;
    // A second socket on the same listening port is refused even with the address reusable.
    const net::Socket second = net::open_tcp();
    // Reusable addresses do not let a second socket bind a port an active listener holds.
    EXPECT_FALSE(net::bind(second, first.address));
    EXPECT_EQ(net::last_error(), net::kAddressInUse);
    net::close(second);

    // Nor can a second datagram socket take a bound datagram port.
    const net::Socket udp = net::open_udp();
    ASSERT_TRUE(net::bind(udp, { 0, 0 }));
    net::Address udpAddress;
    ASSERT_TRUE(net::local_address(udp, udpAddress));
    const net::Socket thief = net::open_udp();
    // The thief binds any interface on the same port. Datagram sockets get no reuse option, so the
    // bind is refused.
    EXPECT_FALSE(net::bind(thief, { 0, udpAddress.port }));
    EXPECT_EQ(net::last_error(), net::kAddressInUse);
    net::close(thief);
    net::close(udp);

    // A port nobody listens on: the connection is refused.
    const net::Socket probe = net::open_tcp();
    ASSERT_TRUE(net::bind(probe, { net::kLoopback, 0 }));
    net::Address closed;
    ASSERT_TRUE(net::local_address(probe, closed));
    // Closing the probe leaves a port known to be free, with nothing listening on it.
    net::close(probe);
    const net::Socket client = net::open_tcp();
    if (!net::connect(client, closed)) {
        EXPECT_TRUE(net::last_error() == net::kInProgress || net::last_error() == net::kConnectionRefused);
    }
    std::array<net::PollEntry, 1> entry { { { client, net::kWritable, 0 } } };
    // Polls until the refused connect reports an event.
    for (int i = 0; i < 1000 && entry[0].got == 0; ++i)
        net::poll(entry);
    EXPECT_EQ(net::socket_error(client), net::kConnectionRefused);
    net::close(client);
}

TEST(Net, LooksUpTheLoopbackHost)
{
    net::HostEntry entry;
    ASSERT_TRUE(net::resolve_name("localhost", entry));
    EXPECT_FALSE(entry.name.empty());
    ASSERT_FALSE(entry.addresses.empty());
    EXPECT_EQ(entry.addresses[0], "127.0.0.1");

    // The reserved .invalid domain never resolves; resolvers differ in which failure they report.
    EXPECT_FALSE(net::resolve_name("no-such-host.invalid", entry));
    EXPECT_TRUE(net::last_error() == net::kHostNotFound || net::last_error() == net::kNoData
        || net::last_error() == net::kTryAgain)
        << net::last_error();

    ASSERT_TRUE(net::resolve_address(net::kLoopback, entry));
    EXPECT_FALSE(entry.name.empty());
    // A reverse lookup lists exactly the queried address.
    EXPECT_EQ(entry.addresses, std::vector<std::string> { "127.0.0.1" });
    EXPECT_FALSE(net::host_name().empty());
}
