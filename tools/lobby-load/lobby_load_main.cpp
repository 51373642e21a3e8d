// Puts a lobby host under load on loopback and says what it cost: how fast its log grew, and how
// many real joins got an answer within 3 s. The host runs here, at the game's 60 frames a second,
// with its log in a file of its own; the load comes from this machine only.
//
//   lobby-load resets  [rate] [seconds]   connect, then reset, `rate` times a second
//   lobby-load flood   [rate] [seconds]   junk datagrams from 500 addresses, `rate` a second in all
//   lobby-load connects [rate] [seconds]  connect and close again, with a real join every 250 ms
//   lobby-load client 0 [seconds]         how many packets a second the game's client sends
//
// It prints one line of figures; nothing is asserted.

#include "engine/core/log.h"
#include "game/frontend/net_session.h"
#include "platform/net/net.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace net = plat::net;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kFloodAddresses = 500;

struct Host {
    NetSession session;
    std::atomic<bool> stop { false };
    uint16_t port = 0;
    std::thread thread;

    bool Start()
    {
        if (!session.StartHost(NetSettings { "", 0, 0, "Host" }))
            return false;
        session.StartSendThread();
        port = session.OwnPort();
        thread = std::thread([this] {
            auto next = Clock::now();
            while (!stop) {
                session.UpdateHost();
                next += kFrame;
                std::this_thread::sleep_until(next);
            }
        });
        return true;
    }
    void Stop()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        session.Stop();
    }
};

// Calls `step` `rate` times a second until `until`.
template <typename Step> void Paced(int rate, Clock::time_point until, Step step)
{
    const auto gap = std::chrono::nanoseconds(1'000'000'000 / std::max(rate, 1));
    auto next = Clock::now();
    while (Clock::now() < until) {
        step();
        next += gap;
        if (next > Clock::now())
            std::this_thread::sleep_until(next);
    }
}

// Opens connections `rate` times a second and ends each with `end` once it is `age` old: by then
// the host, at a frame every 17 ms, has taken it.
template <typename End>
void Churn(uint16_t port, int rate, Clock::time_point until, std::chrono::milliseconds age, End end)
{
    std::deque<std::pair<net::Socket, Clock::time_point>> open;
    Paced(rate, until, [&] {
        const net::Socket socket = net::open_tcp();
        net::connect(socket, { net::kLoopback, port });
        open.emplace_back(socket, Clock::now());
        while (!open.empty() && Clock::now() - open.front().second > age) {
            end(open.front().first);
            open.pop_front();
        }
    });
    for (const auto& [socket, since] : open)
        end(socket);
}

void Flood(uint16_t port, int rate, Clock::time_point until)
{
    std::vector<net::Socket> senders;
    for (int i = 0; i < kFloodAddresses; ++i) {
        const uint32_t ip
            = (127u << 24) | (static_cast<uint32_t>(1 + i / 250) << 8) | static_cast<uint32_t>(1 + i % 250);
        const net::Socket socket = net::open_udp();
        net::bind(socket, { ip, 0 });
        senders.push_back(socket);
    }
    const std::array<uint8_t, 5> junk { 9, 1, 2, 3, 4 };
    size_t next = 0;
    Paced(rate, until, [&] {
        net::send_to(senders[next], junk, { net::kLoopback, port });
        next = (next + 1) % senders.size();
    });
    for (const net::Socket socket : senders)
        net::close(socket);
}

// One real player: connects, joins and waits for the answer. The time it took, or -1 past 3 s.
double RealJoin(uint16_t port)
{
    const auto start = Clock::now();
    const auto limit = start + std::chrono::seconds(3);
    const net::Socket socket = net::open_tcp();
    net::connect(socket, { net::kLoopback, port });
    PeerRecord record;
    CopyField(record.Name, "Real");
    CopyField(record.object.name, "Real");
    record.Port = 7777;
    std::vector<uint8_t> join(kPeerRecordBytes);
    EncodePeerRecord(record, std::span<uint8_t, kPeerRecordBytes>(join.data(), kPeerRecordBytes));
    size_t sent = 0;
    std::vector<uint8_t> reply(kReceiveBytes);
    long got = 0;
    while (Clock::now() < limit && got < 3) {
        if (sent < join.size()) {
            const long n = net::send(socket, std::span(join).subspan(sent));
            sent += n > 0 ? static_cast<size_t>(n) : 0;
        } else {
            const long n = net::receive(socket, reply);
            if (n == 0)
                break;
            got += n > 0 ? n : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    net::close(socket);
    if (got < 3)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The client lobby's frame, run at the game's pace against a socket that only counts.
void ClientRate(int seconds)
{
    const net::Socket counter = net::open_udp();
    net::bind(counter, { net::kLoopback, 0 });
    net::Address bound;
    net::local_address(counter, bound);
    NetSession client;
    client.StartClient(NetSettings { "127.0.0.1", bound.port, 0, "Client" }, false);
    std::vector<uint8_t> buffer(kReceiveBytes);
    net::Address from;
    long packets = 0;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    auto next = Clock::now();
    while (Clock::now() < until) {
        client.UpdateClient();
        client.DrainSendQueue();
        while (net::receive_from(counter, buffer, from) > 0)
            ++packets;
        next += kFrame;
        std::this_thread::sleep_until(next);
    }
    client.Stop();
    net::close(counter);
    std::printf("client for %d s: %.1f packets a second\n", seconds, static_cast<double>(packets) / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lobby-load resets|flood|connects [rate] [seconds]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int rate = argc > 2 ? std::atoi(argv[2]) : 200;
    const int seconds = std::max(argc > 3 ? std::atoi(argv[3]) : 60, 1);
    if (mode == "client") {
        ClientRate(seconds);
        return 0;
    }
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "lobby_load_log";
    LogSetFile(log.string().c_str(), "html");
    LogOpen("lobby-load");
    const std::filesystem::path file = log.string() + ".html";

    Host host;
    if (!host.Start()) {
        std::fprintf(stderr, "lobby-load: the host did not start\n");
        return 1;
    }
    const auto logStart = std::filesystem::file_size(file);
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    int joins = 0, answered = 0;
    std::vector<double> times;
    if (mode == "resets") {
        Churn(host.port, rate, until, std::chrono::milliseconds(40), [](net::Socket s) { net::abort(s); });
    } else if (mode == "flood") {
        Flood(host.port, rate, until);
    } else if (mode == "connects") {
        std::thread load([&] {
            Churn(host.port, rate, until, std::chrono::milliseconds(100), [](net::Socket s) { net::close(s); });
        });
        while (Clock::now() < until) {
            const auto next = Clock::now() + std::chrono::milliseconds(250);
            const double took = RealJoin(host.port);
            ++joins;
            if (took >= 0) {
                ++answered;
                times.push_back(took);
            }
            std::this_thread::sleep_until(next);
        }
        load.join();
    } else {
        std::fprintf(stderr, "lobby-load: no mode %s\n", mode.c_str());
        host.Stop();
        return 2;
    }
    const auto logEnd = std::filesystem::file_size(file);
    host.Stop();
    LogClose();
    const double perMinute = static_cast<double>(logEnd - logStart) * 60.0 / seconds / 1024.0;
    std::printf("%s at %d/s for %d s: log grew %.1f KB a minute", mode.c_str(), rate, seconds, perMinute);
    if (mode == "connects") {
        std::sort(times.begin(), times.end());
        std::printf("; real joins answered within 3 s: %d of %d (median %.0f ms)", answered, joins,
            times.empty() ? 0.0 : times[times.size() / 2]);
    }
    std::printf("\n");
    return 0;
}
