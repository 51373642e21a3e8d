#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// IPv4 sockets for the engine's socket layer and the lobby session. Every socket is
// non-blocking from birth, so nothing here ever waits: a call that would have to wait fails
// with kWouldBlock and the caller comes back on a later frame. Failures report the Windows
// socket error numbers the rest of the program was written against (they reach log texts), so
// callers never see errno.
namespace plat::net {

using Socket = int;
inline constexpr Socket kInvalidSocket = -1;

// Error numbers as the program knows them.
inline constexpr int kNoError = 0;
inline constexpr int kInterrupted = 10004;
inline constexpr int kBadHandle = 10009;
inline constexpr int kAccessDenied = 10013;
inline constexpr int kBadAddress = 10014;
inline constexpr int kInvalidArgument = 10022;
inline constexpr int kTooManySockets = 10024;
inline constexpr int kWouldBlock = 10035;
inline constexpr int kInProgress = 10036;
inline constexpr int kAddressInUse = 10048;
inline constexpr int kConnectionAborted = 10053;
inline constexpr int kConnectionReset = 10054;
inline constexpr int kNotConnected = 10057;
inline constexpr int kConnectionRefused = 10061;
inline constexpr int kHostNotFound = 11001;
inline constexpr int kTryAgain = 11002;
inline constexpr int kNoRecovery = 11003;
inline constexpr int kNoData = 11004;

// The error number of the last failed call on this thread.
int last_error();

// An IPv4 endpoint in host byte order.
struct Address {
    uint32_t ip = 0; // 0 = any interface
    uint16_t port = 0;
    friend bool operator==(const Address&, const Address&) = default;
};

inline constexpr uint32_t kLoopback = 0x7F000001;

// "a.b.c.d"; false for anything else (names included: those go through resolve_name).
bool parse_ipv4(std::string_view text, uint32_t& ip);
std::string ipv4_text(uint32_t ip);

// New non-blocking sockets; kInvalidSocket on failure.
Socket open_tcp();
Socket open_udp();
// Binds; a stream socket's address is reusable, so a restarted host gets its port back at
// once. Port 0 takes a free port; local_address tells which.
bool bind(Socket socket, Address address);
bool listen(Socket socket, int backlog);
bool local_address(Socket socket, Address& out);
// A new non-blocking socket; kInvalidSocket with kWouldBlock when nobody waits.
Socket accept(Socket listener, Address* peer);
// Starts a connection; kWouldBlock/kInProgress mean it goes on in the background (poll for
// writable to learn that it is up).
bool connect(Socket socket, Address address);

// Bytes moved, 0 for an orderly end of the stream (receive), -1 on failure. Sending never
// raises a signal when the peer has gone: the call fails instead.
long send(Socket socket, std::span<const uint8_t> data);
long receive(Socket socket, std::span<uint8_t> out);
long send_to(Socket socket, std::span<const uint8_t> data, Address to);
// A datagram longer than out is cut and its rest lost, as datagram sockets do.
long receive_from(Socket socket, std::span<uint8_t> out, Address& from);

enum class Shutdown { Send, Receive, Both };
bool shutdown(Socket socket, Shutdown how);
void close(Socket socket); // safe with kInvalidSocket
// Closes a stream with a reset instead of an orderly end: the far side's next receive fails.
void abort(Socket socket);

// One look at a set of sockets, never waiting.
inline constexpr short kReadable = 1;
inline constexpr short kWritable = 2;
inline constexpr short kHangUp = 4;
inline constexpr short kFailed = 8;
struct PollEntry {
    Socket socket = kInvalidSocket;
    short want = 0; // kReadable | kWritable
    short got = 0;
};
// The number of entries with something in got; -1 on failure.
int poll(std::span<PollEntry> entries);

// Bytes that a receive would take at once (for a datagram socket, the next datagram's size);
// -1 on failure.
long pending_bytes(Socket socket);

// The pending error of a socket (after kFailed), as an error number.
int socket_error(Socket socket);

// This machine's name; empty on failure.
std::string host_name();

// What a host lookup finds: the official name, its other names and its IPv4 addresses as
// dotted text, each list in the resolver's order without repeats.
struct HostEntry {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<std::string> addresses;
};
bool resolve_name(std::string_view name, HostEntry& out);
bool resolve_address(uint32_t ip, HostEntry& out);

} // namespace plat::net
