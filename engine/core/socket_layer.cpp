/*
 * Runs Windows-style asynchronous socket events over a portable net layer. SocketPoll polls each
 * connection and the listener, then posts SOCKET_EVENT_MESSAGE to the window saved by
 * SocketListen, with the event in the low 16 bits and the error in the high 16. The window's
 * handler passes these to SocketOnEvent, which sets connection flags, flushes queued sends,
 * accepts, closes and calls the registered callbacks. The posted flags keep at most one read, one
 * accept and one close in flight per socket until it is handled. All state lives in a single
 * SocketModule.
 */
#include "engine/core/socket_layer.h"

#include "engine/core/log.h"
#include "engine/core/socket_error_text.h"

#include "platform/net/net.h"
#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace net = plat::net;

namespace {

struct SocketConnection {
    net::Socket socket = net::kInvalidSocket;
    net::Address peer;
    HostInfo host;
    std::array<char, 64> addressText {};
    int32_t addressLength = 16;
    // Set by FD_WRITE and cleared when a send would block; SocketSend neither queues nor sends
    // while it is 0.
    uint8_t writable = 0;
    uint8_t readable = 0;
    uint32_t sent = 0; // of the pending send
    // Bytes not yet taken by send; sent counts from the front.
    std::vector<uint8_t> pending;

    // What the poll has posted and not yet seen handled, so one event waits at a time.
    bool writeWanted = true; // Windows tells a new connection once that it can write
    bool readPosted = false;
    bool closePosted = false;
    bool lastReadPosted = false; // the peer stopped sending; its last data was announced
};

struct SocketModule {
    std::array<char, 1024> lastError {};
    HostInfo host;
    std::vector<std::unique_ptr<SocketConnection>> connections;
    // A copy of the connection last closed, kept after its record is erased.
    SocketConnection lastClosed;
    net::Socket listener = net::kInvalidSocket;
    bool listening = false;
    // While set, the listener is left out of the poll until FD_ACCEPT is handled.
    bool acceptPosted = false;
    void* window = nullptr;
    SocketCallback onRead = nullptr;
    SocketCallback onWrite = nullptr;
    SocketCallback onClose = nullptr;
    SocketCallback onAccept = nullptr;
    SocketPeerLookup peerLookup = nullptr;
};

SocketModule& Module()
{
    static SocketModule module;
    return module;
}

// Keeps the text of a failure for the caller and writes it to the log.
void StoreError(int32_t code)
{
    SocketModule& module = Module();
    // Cleared first because an unknown number leaves the buffer as it was.
    module.lastError.fill(0);
    GetWinsockErrorText(code, module.lastError.data());
    LogPrintRed("Socket error %d : %s", code, module.lastError.data());
    LogNewLine();
}

void StoreText(const char* text)
{
    SocketModule& module = Module();
    // Truncated to 1023 characters plus the terminator.
    std::snprintf(module.lastError.data(), module.lastError.size(), "%s", text);
    LogPrintRed("%s", text);
    LogNewLine();
}

template <size_t N> void CopyText(std::array<char, N>& to, const std::string& from)
{
    to.fill(0);
    // At most N - 1 bytes are copied, so the fill leaves a terminator: a 100-character string goes
    // into a 64-byte array as 63 bytes.
    std::memcpy(to.data(), from.data(), std::min(from.size(), N - 1));
}

} // namespace

void SocketFillHostInfo(const net::HostEntry& entry, HostInfo& info)
{
    info = HostInfo {};
    CopyText(info.name, entry.name);
    // Counts are clipped to kHostInfoEntries; names past that are dropped.
    const size_t aliases = std::min<size_t>(entry.aliases.size(), kHostInfoEntries);
    for (size_t i = 0; i < aliases; ++i)
        CopyText(info.aliases[i], entry.aliases[i]);
    const size_t addresses = std::min<size_t>(entry.addresses.size(), kHostInfoEntries);
    for (size_t i = 0; i < addresses; ++i)
        CopyText(info.addresses[i], entry.addresses[i]);
    info.addressType = 2;
    info.addressLength = 4;
    info.aliasCount = static_cast<int32_t>(aliases);
    info.addressCount = static_cast<int32_t>(addresses);
}

namespace {

SocketConnection* Find(uint32_t socket)
{
    for (auto& connection : Module().connections) {
        // Compared as u32 because handles reach callers and messages as u32.
        if (static_cast<uint32_t>(connection->socket) == socket)
            return connection.get();
    }
    return nullptr;
}

// Stops sending, takes what the peer still had in flight, then closes. The drain ends when
// nothing more is there at once, and after 64 KiB, so a peer that keeps talking can't hold
// the frame.
void CloseGracefully(net::Socket socket)
{
    if (socket == net::kInvalidSocket)
        return;
    net::shutdown(socket, net::Shutdown::Send);
    std::array<uint8_t, 64> block {};
    // At most 1024 reads of 64 bytes; a result below 1 (peer done, error or nothing waiting) ends
    // the drain.
    for (size_t drained = 0; drained < 64 * 1024; drained += block.size()) {
        if (net::receive(socket, block) < 1)
            break;
    }
    net::shutdown(socket, net::Shutdown::Both);
    net::close(socket);
}

void SocketAddConnection(const SocketConnection& record)
{
    // The copy starts with no queued data, whatever the record held.
    auto copy = std::make_unique<SocketConnection>(record);
    copy->sent = 0;
    copy->pending.clear();
    Module().connections.push_back(std::move(copy));
}

void SocketRemoveConnection(uint32_t socket)
{
    auto& list = Module().connections;
    // Destroys the record, so any pointer from Find for this socket becomes invalid.
    std::erase_if(
        list, [socket](const auto& connection) { return static_cast<uint32_t>(connection->socket) == socket; });
}

bool SocketAccept(uint32_t& acceptedSocket)
{
    SocketModule& module = Module();
    if (!module.listening)
        return false;
    SocketConnection record;
    record.socket = net::accept(module.listener, &record.peer);
    if (record.socket == net::kInvalidSocket) {
        // Nothing waits (another event took it): no connection, and nothing went wrong.
        if (net::last_error() != net::kWouldBlock)
            StoreError(net::last_error());
        return false;
    }
    const std::string address = net::ipv4_text(record.peer.ip);
    net::HostEntry entry;
    // An injected lookup takes the place of reverse resolution.
    const SocketPeerLookup lookup = module.peerLookup ? module.peerLookup : net::resolve_address;
    // When the lookup fails, host stays empty and SocketGetConnectionInfo falls back to
    // addressText and "Unknown".
    if (lookup(record.peer.ip, entry))
        SocketFillHostInfo(entry, record.host);
    CopyText(record.addressText, address);
    SocketAddConnection(record);
    acceptedSocket = static_cast<uint32_t>(record.socket);
    return true;
}

void SocketResetServer()
{
    SocketModule& module = Module();
    // Nothing is closed here; SocketCloseServer closes the listener before calling this.
    module.listening = false;
    module.listener = net::kInvalidSocket;
    module.acceptPosted = false;
}

void SocketCloseServer()
{
    SocketModule& module = Module();
    if (module.listening)
        CloseGracefully(module.listener);
    SocketResetServer();
}

void SocketCloseConnections()
{
    for (auto& connection : Module().connections)
        CloseGracefully(connection->socket);
    Module().connections.clear();
}

// Sends what waits in the connection's pending buffer, from where the last try stopped.
int32_t SendPending(SocketConnection& connection)
{
    int32_t total = 0;
    // The return is the bytes sent by this call, -1 on an error, or -2 when send returns 0. With
    // 100 bytes queued, a send of 60 followed by would-block leaves sent at 60 and returns 60; the
    // next FD_WRITE resumes at byte 60.
    while (connection.sent < connection.pending.size()) {
        const std::span<const uint8_t> rest(
            connection.pending.data() + connection.sent, connection.pending.size() - connection.sent);
        const long sent = net::send(connection.socket, rest);
        if (sent < 0) {
            if (net::last_error() == net::kWouldBlock) {
                // Wanting write again lets the poll post a new FD_WRITE, which resumes the queue.
                connection.writable = 0;
                connection.writeWanted = true;
                return total;
            }
            StoreError(net::last_error());
            return -1;
        }
        if (sent == 0) {
            StoreText("回線は切断されました");
            return -2;
        }
        connection.sent += static_cast<uint32_t>(sent);
        total += static_cast<int32_t>(sent);
    }
    connection.pending.clear();
    connection.sent = 0;
    return total;
}

void Post(uint32_t socket, uint32_t event, int32_t error)
{
    // For example, FD_CLOSE with error 10054 travels as (10054 << 16) | FD_CLOSE; SocketOnEvent
    // splits it back.
    plat::window::post_message(Module().window, SOCKET_EVENT_MESSAGE, socket,
        static_cast<intptr_t>(event | (static_cast<uint32_t>(error) << 16)));
}

void PollConnection(SocketConnection& connection, const net::PollEntry& entry)
{
    const uint32_t socket = static_cast<uint32_t>(connection.socket);
    // The socket's pending error goes with the close, and closePosted keeps it out of later polls.
    if (entry.got & net::kFailed) {
        connection.closePosted = true;
        Post(socket, FD_CLOSE, net::socket_error(connection.socket));
        return;
    }
    // FD_WRITE is posted once for a new connection and again only after a send would block.
    if ((entry.got & net::kWritable) && connection.writeWanted) {
        connection.writeWanted = false;
        Post(socket, FD_WRITE, 0);
    }
    // No new read is posted while one is still unhandled.
    if (connection.readPosted || !(entry.got & (net::kReadable | net::kHangUp)))
        return;
    const long waiting = net::pending_bytes(connection.socket);
    if (entry.got & net::kHangUp) {
        // Data the peer sent before it stopped is announced once before the close.
        if (waiting > 0 && !connection.lastReadPosted) {
            connection.lastReadPosted = true;
            connection.readPosted = true;
            Post(socket, FD_READ, 0);
        } else {
            connection.closePosted = true;
            Post(socket, FD_CLOSE, 0);
        }
        return;
    }
    // Readable with nothing waiting and no hang-up posts nothing.
    if (waiting != 0) {
        connection.readPosted = true;
        Post(socket, FD_READ, 0);
    }
}

} // namespace

bool SocketInitialize()
{
    // A second start must not leak what the first one opened.
    SocketFinalize();
    SocketModule& module = Module();
    module.lastError.fill(0);
    module.host = HostInfo {};
    SocketResetServer();
    return true;
}

void SocketFinalize()
{
    SocketCloseConnections();
    SocketCloseServer();
}

bool SocketGetHostInfo(const char* host, HostInfo* out)
{
    if (!host)
        return false;
    net::HostEntry entry;
    uint32_t ip = 0;
    // A dotted IPv4 text is resolved in reverse; anything else is looked up by name.
    const bool found = net::parse_ipv4(host, ip) ? net::resolve_address(ip, entry) : net::resolve_name(host, entry);
    if (!found) {
        StoreError(net::last_error());
        return false;
    }
    SocketModule& module = Module();
    SocketFillHostInfo(entry, module.host);
    if (out)
        *out = module.host;
    return true;
}

void SocketGetHostName(char* out)
{
    if (!out)
        return;
    // The name is cut to 259 characters, but all 260 bytes are copied, so out must hold 260.
    std::array<char, 260> name {};
    CopyText(name, net::host_name());
    std::memcpy(out, name.data(), name.size());
}

uint32_t SocketGetConnectionCount() { return static_cast<uint32_t>(Module().connections.size()); }

void SocketGetConnectionInfo(uint32_t index, char* hostName, char* address)
{
    const auto& list = Module().connections;
    if (index >= list.size())
        return;
    const SocketConnection& connection = *list[index];
    if (hostName)
        std::snprintf(hostName, 256, "%s", connection.host.name[0] ? connection.host.name.data() : "Unknown");
    if (address) {
        std::snprintf(address, 64, "%s",
            connection.host.addressCount > 0 ? connection.host.addresses[0].data() : connection.addressText.data());
    }
}

void SocketOnEvent(void* window, uint32_t socket, uint32_t lParam)
{
    SocketModule& module = Module();
    const uint32_t event = lParam & 0xFFFF;
    const int32_t error = static_cast<int32_t>(lParam >> 16);
    SocketConnection* connection = Find(socket);
    // FD_ACCEPT arrives with the listener's number, which is not in the connection list.
    if (!connection && event != FD_ACCEPT)
        return;
    module.lastError.fill(0);
    // The text is replaced on every event, including "no error" for 0.
    GetWinsockErrorText(error, module.lastError.data());
    if (error != 0) {
        LogPrintRed("Socket error %d : %s", error, module.lastError.data());
        LogNewLine();
    }
    switch (event) {
    case FD_READ:
        connection->readable = 1;
        // Clearing it lets the next poll post another read after the callback has run.
        connection->readPosted = false;
        if (module.onRead)
            module.onRead(window, socket);
        break;
    case FD_WRITE:
        connection->writable = 1;
        // Queued data is sent first; the write callback runs only when nothing was waiting.
        if (!connection->pending.empty())
            SendPending(*connection);
        else if (module.onWrite)
            module.onWrite(window, socket);
        break;
    case FD_ACCEPT: {
        // The listener is polled again from the next SocketPoll.
        module.acceptPosted = false;
        uint32_t accepted = 0;
        if (SocketAccept(accepted) && module.onAccept)
            module.onAccept(window, accepted);
        break;
    }
    case FD_CLOSE:
        // Copied before removal destroys the record; the close callback then gets the number of a
        // socket already closed.
        module.lastClosed = *connection;
        CloseGracefully(connection->socket);
        SocketRemoveConnection(socket);
        if (module.onClose)
            module.onClose(window, socket);
        break;
    default:
        break;
    }
}

void SocketPoll()
{
    SocketModule& module = Module();
    std::vector<net::PollEntry> entries;
    // The extra place is for the listener.
    entries.reserve(module.connections.size() + 1);
    for (const auto& connection : module.connections) {
        if (connection->closePosted)
            continue;
        // Read interest is dropped while a read is posted, and write interest is asked only when
        // wanted.
        const short want = static_cast<short>(
            (connection->readPosted ? 0 : net::kReadable) | (connection->writeWanted ? net::kWritable : 0));
        entries.push_back({ connection->socket, want, 0 });
    }
    const bool pollListener = module.listening && !module.acceptPosted;
    if (pollListener)
        entries.push_back({ module.listener, net::kReadable, 0 });
    if (entries.empty() || net::poll(entries) <= 0)
        return;
    // The listener's entry is last because it was pushed last.
    if (pollListener && (entries.back().got & net::kReadable)) {
        module.acceptPosted = true;
        Post(static_cast<uint32_t>(module.listener), FD_ACCEPT, 0);
    }
    for (const net::PollEntry& entry : entries) {
        if (entry.got == 0 || (pollListener && entry.socket == module.listener))
            continue;
        // Looked up by socket, because entries skipped connections that already had a close
        // posted.
        if (SocketConnection* connection = Find(static_cast<uint32_t>(entry.socket)))
            PollConnection(*connection, entry);
    }
}

bool SocketListen(void* window, uint32_t ip, uint16_t port)
{
    // Any earlier listener is closed first.
    SocketCloseServer();
    const net::Socket socket = net::open_tcp();
    if (socket == net::kInvalidSocket || !net::bind(socket, { ip, port }) || !net::listen(socket, 5)) {
        StoreError(net::last_error());
        net::close(socket);
        return false;
    }
    SocketModule& module = Module();
    module.listener = socket;
    module.listening = true;
    // The window is set only here; every later Post goes to it.
    module.window = window;
    return true;
}

uint16_t SocketListenPort()
{
    net::Address address;
    // Returns 0 when not listening or when the address can't be read; otherwise the port actually
    // bound, even when 0 was asked for.
    if (!Module().listening || !net::local_address(Module().listener, address))
        return 0;
    return address.port;
}

void SocketSetCallbacks(SocketCallback onRead, SocketCallback onWrite, SocketCallback onClose, SocketCallback onAccept)
{
    SocketModule& module = Module();
    module.onRead = onRead;
    module.onWrite = onWrite;
    module.onClose = onClose;
    module.onAccept = onAccept;
}

int32_t SocketSend(const void* data, uint32_t size, uint32_t socket)
{
    SocketConnection* connection = Find(socket);
    // Returns 0 for an unknown or not-writable connection, and the data is not queued.
    if (!connection || !connection->writable)
        return 0;
    // New bytes go behind anything still waiting, so the stream keeps its order.
    const auto* bytes = static_cast<const uint8_t*>(data);
    // A null or empty send only flushes what is already queued.
    if (bytes && size > 0)
        connection->pending.insert(connection->pending.end(), bytes, bytes + size);
    return SendPending(*connection);
}

void SocketSetPeerLookup(SocketPeerLookup lookup) { Module().peerLookup = lookup; }

const char* SocketGetLastErrorText() { return Module().lastError.data(); }
