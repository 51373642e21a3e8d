/*
 * Wraps POSIX IPv4 sockets and name lookup behind the functions the header declares. Every failure
 * is translated into the program's Windows-style error numbers and stored per thread, and callers
 * read it afterwards through last_error. Sockets are created and accepted already non-blocking,
 * and poll never waits, so callers drive everything by polling across frames. Sending passes
 * MSG_NOSIGNAL, so a vanished peer yields an error rather than a process-ending signal.
 */
#include "platform/net/net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace plat::net {

namespace {

    // Only the failure paths write this, so after a success it still holds the previous failure.
    // Read it only right after a call reports failure.
    thread_local int t_lastError = kNoError;

    // Named constants come from the header; the bare numbers fill the gaps in the same numbering.
    int FromErrno(int error)
    {
        switch (error) {
        case 0:
            return kNoError;
        case EINTR:
            return kInterrupted;
        case EBADF:
            return kBadHandle;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case EFAULT:
            return kBadAddress;
        case EINVAL:
            return kInvalidArgument;
        case EMFILE:
        case ENFILE:
            return kTooManySockets;
        // Where EWOULDBLOCK equals EAGAIN, a second case label with the same value would not
        // compile.
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return kWouldBlock;
        case EINPROGRESS:
            return kInProgress;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case ESOCKTNOSUPPORT:
            return 10044;
        case EOPNOTSUPP:
            return 10045;
        case EPFNOSUPPORT:
            return 10046;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return kAddressInUse;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return kConnectionAborted;
        // A send after the peer went away: the other side reset the connection.
        case EPIPE:
        case ECONNRESET:
            return kConnectionReset;
        case ENOBUFS:
        case ENOMEM:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return kNotConnected;
        case ESHUTDOWN:
            return 10058;
        case ETOOMANYREFS:
            return 10059;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return kConnectionRefused;
        case ELOOP:
            return 10062;
        case ENAMETOOLONG:
            return 10063;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        default:
            // Nothing on the Windows side fits; the caller's text table has no entry for it.
            return error;
        }
    }

    // Maps getaddrinfo/getnameinfo codes. EAI_SYSTEM defers to errno, and any unlisted code
    // becomes kHostNotFound.
    int FromResolver(int error)
    {
        switch (error) {
        case 0:
            return kNoError;
        case EAI_AGAIN:
            return kTryAgain;
        case EAI_FAIL:
            return kNoRecovery;
#ifdef EAI_NODATA
        case EAI_NODATA:
#endif
        case EAI_ADDRFAMILY:
            return kNoData;
        case EAI_MEMORY:
            return 10055;
        case EAI_SYSTEM:
            return FromErrno(errno);
        default:
            return kHostNotFound;
        }
    }

    // Returns false so callers can write "return Fail(...)".
    bool Fail(int error)
    {
        t_lastError = error;
        return false;
    }

    bool FailErrno() { return Fail(FromErrno(errno)); }

    // Address holds host byte order; the socket calls need network order for both port and ip.
    sockaddr_in ToSockaddr(Address address)
    {
        sockaddr_in out {};
        out.sin_family = AF_INET;
        out.sin_port = htons(address.port);
        out.sin_addr.s_addr = htonl(address.ip);
        return out;
    }

    Address FromSockaddr(const sockaddr_in& in) { return Address { ntohl(in.sin_addr.s_addr), ntohs(in.sin_port) }; }

    Socket Open(int type)
    {
        // Setting the non-blocking and close-on-exec flags in the type argument applies them
        // atomically at creation.
        const Socket socket = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            FailErrno();
            return kInvalidSocket;
        }
        return socket;
    }

    // Negative results record the error and collapse to -1; otherwise the byte count passes
    // through.
    long Result(ssize_t result)
    {
        if (result < 0) {
            FailErrno();
            return -1;
        }
        return static_cast<long>(result);
    }

    // Drops empty strings and repeats, keeping first-seen order.
    void AddUnique(std::vector<std::string>& list, std::string text)
    {
        if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end())
            list.push_back(std::move(text));
    }

} // namespace

int last_error() { return t_lastError; }

bool parse_ipv4(std::string_view text, uint32_t& ip)
{
    // string_view need not be NUL-terminated, so the text is copied into a zeroed buffer.
    // Rejecting sizes >= INET_ADDRSTRLEN keeps room for the terminator. ip is left untouched on
    // failure.
    std::array<char, INET_ADDRSTRLEN> buffer {};
    if (text.empty() || text.size() >= buffer.size())
        return false;
    std::copy(text.begin(), text.end(), buffer.begin());
    in_addr address {};
    if (inet_pton(AF_INET, buffer.data(), &address) != 1)
        return false;
    ip = ntohl(address.s_addr);
    return true;
}

std::string ipv4_text(uint32_t ip)
{
    in_addr address {};
    address.s_addr = htonl(ip);
    // INET_ADDRSTRLEN holds any dotted IPv4 text, so the buffer always fits.
    std::array<char, INET_ADDRSTRLEN> buffer {};
    inet_ntop(AF_INET, &address, buffer.data(), buffer.size());
    return buffer.data();
}

Socket open_tcp() { return Open(SOCK_STREAM); }
Socket open_udp() { return Open(SOCK_DGRAM); }

bool bind(Socket socket, Address address)
{
    // Only streams reuse the address, so a restarted host gets its port back while the old
    // connections linger. On datagram sockets the same option would let a second program bind
    // the port too and take the host's datagrams.
    int type = 0;
    socklen_t typeLength = sizeof type;
    // If the type query fails the option is simply skipped. The setsockopt result is not checked,
    // so bind proceeds either way.
    if (getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 && type == SOCK_STREAM) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    const sockaddr_in in = ToSockaddr(address);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0)
        return FailErrno();
    return true;
}

bool listen(Socket socket, int backlog)
{
    if (::listen(socket, backlog) != 0)
        return FailErrno();
    return true;
}

bool local_address(Socket socket, Address& out)
{
    sockaddr_in in {};
    socklen_t length = sizeof in;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&in), &length) != 0)
        return FailErrno();
    out = FromSockaddr(in);
    return true;
}

Socket accept(Socket listener, Address* peer)
{
    sockaddr_in in {};
    socklen_t length = sizeof in;
    // On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so the flags are
    // set again here.
    const Socket socket = accept4(listener, reinterpret_cast<sockaddr*>(&in), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0) {
        FailErrno();
        return kInvalidSocket;
    }
    if (peer)
        *peer = FromSockaddr(in);
    return socket;
}

bool connect(Socket socket, Address address)
{
    const sockaddr_in in = ToSockaddr(address);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0)
        return FailErrno();
    return true;
}

long send(Socket socket, std::span<const uint8_t> data)
{
    return Result(::send(socket, data.data(), data.size(), MSG_NOSIGNAL));
}

long receive(Socket socket, std::span<uint8_t> out) { return Result(::recv(socket, out.data(), out.size(), 0)); }

long send_to(Socket socket, std::span<const uint8_t> data, Address to)
{
    const sockaddr_in in = ToSockaddr(to);
    return Result(
        ::sendto(socket, data.data(), data.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&in), sizeof in));
}

// from is written only when a datagram was actually received.
long receive_from(Socket socket, std::span<uint8_t> out, Address& from)
{
    sockaddr_in in {};
    socklen_t length = sizeof in;
    const long result
        = Result(::recvfrom(socket, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&in), &length));
    if (result >= 0)
        from = FromSockaddr(in);
    return result;
}

bool shutdown(Socket socket, Shutdown how)
{
    const int kind = how == Shutdown::Send ? SHUT_WR : how == Shutdown::Receive ? SHUT_RD : SHUT_RDWR;
    if (::shutdown(socket, kind) != 0)
        return FailErrno();
    return true;
}

void close(Socket socket)
{
    if (socket >= 0)
        ::close(socket);
}

// Linger enabled with a zero timeout makes close discard unsent data and send a reset.
void abort(Socket socket)
{
    if (socket < 0)
        return;
    const linger now { 1, 0 };
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(socket);
}

int poll(std::span<PollEntry> entries)
{
    // One pollfd per entry, in the same order, so results map back by index.
    std::vector<pollfd> fds(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        fds[i].fd = entries[i].socket;
        // The peer's end of sending is asked for with reading, so that a half-closed stream is
        // told apart from one with data waiting.
        fds[i].events = static_cast<short>(
            ((entries[i].want & kReadable) ? POLLIN | POLLRDHUP : 0) | ((entries[i].want & kWritable) ? POLLOUT : 0));
    }
    // A zero timeout makes this a single non-waiting check.
    const int result = ::poll(fds.data(), fds.size(), 0);
    if (result < 0) {
        FailErrno();
        return -1;
    }
    // POLLRDHUP and POLLHUP both become kHangUp, and POLLERR and POLLNVAL both become kFailed.
    for (size_t i = 0; i < entries.size(); ++i) {
        const short revents = fds[i].revents;
        entries[i].got = static_cast<short>(((revents & POLLIN) ? kReadable : 0) | ((revents & POLLOUT) ? kWritable : 0)
            | ((revents & (POLLHUP | POLLRDHUP)) ? kHangUp : 0) | ((revents & (POLLERR | POLLNVAL)) ? kFailed : 0));
    }
    // This is poll's own count of sockets with any event.
    return result;
}

long pending_bytes(Socket socket)
{
    int count = 0;
    if (ioctl(socket, FIONREAD, &count) != 0) {
        FailErrno();
        return -1;
    }
    return count;
}

// A failing getsockopt returns that failure's number instead of the socket's error, and last_error
// is left alone.
int socket_error(Socket socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return FromErrno(errno);
    return FromErrno(error);
}

std::string host_name()
{
    std::array<char, 256> buffer {};
    // gethostname may not terminate a truncated name, so the last byte of the zeroed buffer stays
    // reserved as the terminator.
    if (gethostname(buffer.data(), buffer.size() - 1) != 0) {
        FailErrno();
        return {};
    }
    return buffer.data();
}

// On any failure out is left unchanged. Only IPv4 entries are kept.
bool resolve_name(std::string_view name, HostEntry& out)
{
    const std::string text(name);
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM; // one entry per address, not one per socket type
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    const int result = getaddrinfo(text.c_str(), nullptr, &hints, &list);
    if (result != 0)
        return Fail(FromResolver(result));
    HostEntry entry;
    // The canonical name comes from the first entry only. When it differs from the name asked for,
    // the name asked for is kept as an alias.
    entry.name = list->ai_canonname ? list->ai_canonname : text;
    if (entry.name != text)
        AddUnique(entry.aliases, text);
    for (const addrinfo* item = list; item; item = item->ai_next) {
        if (item->ai_family == AF_INET && item->ai_addrlen >= sizeof(sockaddr_in))
            AddUnique(
                entry.addresses, ipv4_text(FromSockaddr(*reinterpret_cast<const sockaddr_in*>(item->ai_addr)).ip));
    }
    freeaddrinfo(list);
    out = std::move(entry);
    return true;
}

// NI_NAMEREQD makes the lookup fail when no name exists, instead of returning the numeric text.
// The port is 0 and plays no part. The result lists only the queried address and no aliases.
bool resolve_address(uint32_t ip, HostEntry& out)
{
    const sockaddr_in in = ToSockaddr(Address { ip, 0 });
    std::array<char, NI_MAXHOST> name {};
    const int result = getnameinfo(
        reinterpret_cast<const sockaddr*>(&in), sizeof in, name.data(), name.size(), nullptr, 0, NI_NAMEREQD);
    if (result != 0)
        return Fail(FromResolver(result));
    HostEntry entry;
    entry.name = name.data();
    entry.addresses.push_back(ipv4_text(ip));
    out = std::move(entry);
    return true;
}

} // namespace plat::net
