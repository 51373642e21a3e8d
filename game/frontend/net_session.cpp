/*
 * Runs the lobby's network endpoint: it loads and checks settings, opens the host's stream
 * listener and datagram socket or the client's single datagram socket, and resets all per-session
 * state before marking the session started. Outgoing messages go through a fixed ring of entries
 * guarded by m_queueLock. DrainSendQueue empties that ring, either on the sender thread (woken by
 * Queue or every 3 ms) or through the caller when no thread was started. Bytes a stream connection
 * cannot take yet wait in a per-socket backlog that is always sent before newer entries for that
 * socket. Stop must join the thread before the sockets are closed.
 */
#include "game/frontend/net_session.h"

#include "engine/app/engine_api.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/socket_error_text.h"
#include "platform/os/clock.h"

#include <algorithm>
#include <cstdio>

namespace net = plat::net;

namespace {

// Four values: an address, two ports and a name of at most 99 bytes; a few kilobytes is plenty.
constexpr size_t kLargestNetSettings = 4096;

// Keeps the prefix of text whose length SjisCutLength gives for the byte limit.
std::string Cut(const std::string& text, size_t limit) { return text.substr(0, SjisCutLength(text, limit)); }

} // namespace

// The clock defaults to the program's clock; SetClock can replace it before time-bounded checks
// run.
NetSession::NetSession()
    : m_clock(plat::clock::now_ms)
{
    m_own = PeerRecord {};
    m_peers.fill(PeerRecord {});
}

NetSession::~NetSession() { Stop(); }

bool NetSession::ReadSettings(const char* path)
{
    std::string text;
    // Anything that is not read whole, including a file over kLargestNetSettings, is refused
    // before parsing.
    if (FileReadWhole(path, kLargestNetSettings, text).end != FileWholeEnd::Read) {
        AppMsgBox(MB_OK, "SaveDataが読み込めませんでした", "%s", "DATA読み込みエラー");
        return false;
    }
    NetSettings settings;
    std::string why;
    if (!ParseNetSettings(text, settings, why)) {
        LogPrintRed("%s : %s", path, why.c_str());
        LogNewLine();
        return false;
    }
    // m_settings changes only after the whole file parsed, so a failed read leaves the previous
    // settings in place.
    m_settings = settings;
    return true;
}

// A failed settings file falls through with the settings already held. For example, port 0 with a
// missing file starts on the current m_settings ports.
NetSettings NetSession::SettingsForPort(int32_t port)
{
    NetSettings settings = m_settings;
    if (port != 0) {
        settings.destinationPort = port;
        settings.ownPort = port;
    } else if (ReadSettings(kNetSettingFile)) {
        settings = m_settings;
    }
    return settings;
}

bool NetSession::StartClient(int32_t port)
{
    if (m_started)
        return false;
    const NetSettings settings = SettingsForPort(port);
    // Only a client start by port number resets the frame time; the start by settings keeps
    // whatever value it had.
    m_frameTime = 0;
    m_reserved = 0;
    return StartClient(settings, true);
}

bool NetSession::StartHost(int32_t port)
{
    if (m_started)
        return false;
    // The host starts without a sender thread (Start is called with sendThread false), so its
    // queue is drained only by calls to DrainSendQueue.
    return StartHost(SettingsForPort(port));
}

bool NetSession::StartClient(const NetSettings& settings, bool sendThread)
{
    return Start(settings, false, sendThread);
}

bool NetSession::StartHost(const NetSettings& settings) { return Start(settings, true, false); }

bool NetSession::ResolveDestination()
{
    uint32_t ip = 0;
    // A dotted address is used as is; anything else is looked up by name, and only the first
    // address found is used.
    if (!net::parse_ipv4(m_settings.hostIp, ip)) {
        net::HostEntry entry;
        // An empty name is refused without a lookup.
        if (m_settings.hostIp.empty() || !net::resolve_name(m_settings.hostIp, entry) || entry.addresses.empty()
            || !net::parse_ipv4(entry.addresses[0], ip)) {
            LogPrintRed("NetSession : host \"%s\" not found", m_settings.hostIp.c_str());
            LogNewLine();
            return false;
        }
    }
    m_destination = net::Address { ip, static_cast<uint16_t>(m_settings.destinationPort) };
    return true;
}

bool NetSession::Start(const NetSettings& settings, bool host, bool sendThread)
{
    if (m_started)
        return false;
    // Settings are copied first, with the address and name cut to their limits, so every later
    // step reads the stored copy.
    m_settings = settings;
    m_settings.hostIp = Cut(settings.hostIp, kNetSettingHostLimit);
    m_settings.playerName = Cut(settings.playerName, kNetSettingNameLimit);
    int32_t checked = 0;
    // Each port goes through the settings file's own port parser by way of its decimal text; only
    // the pass or fail result is used, and checked is discarded.
    if (!ParseNetPort(std::to_string(settings.ownPort), checked)
        || !ParseNetPort(std::to_string(settings.destinationPort), checked)) {
        LogPrintRed("NetSession : ports must be 0..65535");
        LogNewLine();
        return false;
    }
    m_host = host;
    // Only a client needs a destination; a name that does not resolve stops the start before any
    // socket is opened.
    if (!host && !ResolveDestination())
        return false;

    const net::Address bindAddress { 0, static_cast<uint16_t>(m_settings.ownPort) };
    m_socket = host ? net::open_tcp() : net::open_udp();
    // Each step runs only if the one before succeeded, so on failure ok is false and last_error
    // belongs to the step that failed.
    bool ok = m_socket != net::kInvalidSocket && net::bind(m_socket, bindAddress);
    net::Address bound;
    ok = ok && net::local_address(m_socket, bound);
    // The datagram socket binds to the port the listener actually got, not to the configured one.
    // With ownPort 0 the system picks a port, and both sockets share that number.
    if (ok && host) {
        // Datagram clients reach the host on the same port number as the stream ones.
        ok = net::listen(m_socket, kListenBacklog) && (m_udp = net::open_udp()) != net::kInvalidSocket
            && net::bind(m_udp, { 0, bound.port });
    }
    if (!ok) {
        char text[1024] = {};
        // The error is read before the sockets are closed, so the close calls cannot replace it in
        // the log line.
        const int error = net::last_error();
        GetWinsockErrorText(error, text);
        LogPrintRed("NetSession : port %d can't be opened (%d %s)", m_settings.ownPort, error, text);
        LogNewLine();
        net::close(m_socket);
        net::close(m_udp);
        m_socket = m_udp = net::kInvalidSocket;
        return false;
    }
    m_boundPort = bound.port;
    m_receive.fill(0);
    m_addressLength = 16;

    SocketGetHostName(m_hostName.data());
    m_own = PeerRecord {};
    // The own record takes the first address of the local host when there is one; otherwise IP
    // stays as the default record has it.
    if (SocketGetHostInfo(m_hostName.data(), &m_hostInfo) && m_hostInfo.addressCount > 0)
        CopyField(m_own.IP, m_hostInfo.addresses[0].data());
    CopyField(m_own.Name, m_settings.playerName);
    // The record carries the bound port, which differs from the configured one when that was 0.
    m_own.Port = m_boundPort;

    m_chatCounter = 0;
    m_history.fill(ChatMessage {});
    m_chatCount = kChatHistory;
    {
        // The queue and backlogs are shared with the sender, so they are cleared under its lock.
        const std::lock_guard lock(m_queueLock);
        m_queueCount = m_queueHead = 0;
        m_backlogs.clear();
    }
    m_clients.clear();
    m_nextSource = 0;
    m_datagrams.clear();
    m_nextDatagram = 0;
    m_connected = 0;
    m_peers.fill(PeerRecord {});
    m_states.fill(PlayerStateRecord {});
    m_slotOrigins.fill(NetOrigin {});
    m_lastHeard.fill(0);
    m_heardInWindow.fill(0);
    m_windowFrames.fill(0);
    m_stateAnswered.fill(false);
    m_refusals.Clear();
    m_notices.clear();
    m_ownSlot = -1;
    // started is set before the sender thread is launched, so the thread never runs against a
    // session still being reset.
    m_started = true;
    if (sendThread)
        StartSendThread();
    return true;
}

void NetSession::Stop()
{
    {
        // The flag is set under the wait lock so that SenderLoop's wait predicate cannot miss it
        // between its check and its sleep.
        const std::lock_guard lock(m_wakeLock);
        m_stopSender = true;
    }
    m_wake.notify_all();
    if (m_sender.joinable())
        m_sender.join();
    // The flag is reset after the join so a later Start can run a new sender thread.
    m_stopSender = false;
    {
        // Connections are closed under the queue lock, so a drain in progress cannot send on a
        // socket being closed.
        const std::lock_guard lock(m_queueLock);
        for (Client& client : m_clients)
            net::close(client.socket);
        m_clients.clear();
        m_queueCount = m_queueHead = 0;
        m_backlogs.clear();
    }
    net::close(m_socket);
    net::close(m_udp);
    m_socket = m_udp = net::kInvalidSocket;
    m_started = false;
}

bool NetSession::Queue(std::span<const uint8_t> data, const NetOrigin& target)
{
    // Entries have fixed storage, so anything longer than kSendEntryBytes is refused rather than
    // cut.
    if (data.size() > kSendEntryBytes) {
        LogPrintRed("NetSession : a message of %zu bytes is over %zu and not sent", data.size(), kSendEntryBytes);
        LogNewLine();
        return false;
    }
    {
        const std::lock_guard lock(m_queueLock);
        if (m_queueCount >= kSendQueueLength) {
            LogPrintRed("NetSession : send queue full, message dropped");
            LogNewLine();
            return false;
        }
        // The ring's free slot follows the last entry: with head 28 and count 5 in a 30-entry
        // ring, the new entry goes to (28 + 5) % 30 = 3.
        SendQueueEntry& entry = m_queue[(m_queueHead + m_queueCount) % kSendQueueLength];
        entry.length = static_cast<uint32_t>(data.size());
        std::copy(data.begin(), data.end(), entry.data.begin());
        entry.datagram = target.datagram;
        // A datagram entry keeps only its address and a stream entry only its socket; the drain
        // chooses the path by the datagram flag.
        entry.target = target.datagram ? target.from : net::Address {};
        entry.socket = target.datagram ? net::kInvalidSocket : target.socket;
        ++m_queueCount;
    }
    // The notify comes after the lock is released, so the woken sender can take the queue lock
    // without waiting.
    m_wake.notify_all();
    return true;
}

bool NetSession::QueueStream(std::span<const uint8_t> data, net::Socket socket)
{
    return Queue(data, NetOrigin { false, socket, {} });
}

bool NetSession::QueueDatagram(std::span<const uint8_t> data, net::Address address)
{
    return Queue(data, NetOrigin { true, net::kInvalidSocket, address });
}

bool NetSession::QueueToHost(std::span<const uint8_t> data, const char* ip, int32_t port)
{
    // Starts from the resolved destination; ip and port replace its parts only when they are
    // given.
    net::Address target = m_destination;
    if (ip) {
        uint32_t parsed = 0;
        if (!net::parse_ipv4(ip, parsed)) {
            LogPrintRed("NetSession : \"%s\" is no address", ip);
            LogNewLine();
            return false;
        }
        target.ip = parsed;
    }
    // A port outside 1..65535 is ignored and the destination's port stays.
    if (port > 0 && port <= 65535)
        target.port = static_cast<uint16_t>(port);
    // The not-started check comes after the address parse, so a bad ip is logged even on a session
    // that has not started.
    if (!m_started || target.port == 0)
        return false;
    return QueueDatagram(data, target);
}

bool NetSession::SendOwnPeerRecord()
{
    std::array<uint8_t, kPeerRecordBytes> bytes {};
    EncodePeerRecord(m_own, bytes);
    return QueueToHost(bytes);
}

int32_t NetSession::QueuedCount()
{
    const std::lock_guard lock(m_queueLock);
    return m_queueCount;
}

void NetSession::SendBacklogs()
{
    for (Backlog& backlog : m_backlogs) {
        // Overflowed backlogs are never sent; the check skips them without removing them from the
        // list.
        if (backlog.overflowed || backlog.bytes.empty())
            continue;
        const long result = net::send(backlog.socket, backlog.bytes);
        // Only the bytes taken are removed: a backlog of 10000 bytes with 4000 sent keeps the last
        // 6000 for the next pass. A failed or blocked send removes nothing.
        if (result > 0)
            backlog.bytes.erase(backlog.bytes.begin(), backlog.bytes.begin() + result);
    }
    // Backlogs the connection has caught up with are dropped, so sends go straight out again.
    std::erase_if(m_backlogs, [](const Backlog& backlog) { return backlog.bytes.empty() && !backlog.overflowed; });
}

void NetSession::SendStreamEntry(const SendQueueEntry& entry)
{
    const std::span<const uint8_t> data(entry.data.data(), entry.length);
    // A socket that already has a backlog is never sent to directly, so new bytes cannot overtake
    // older ones.
    auto backlog = std::find_if(
        m_backlogs.begin(), m_backlogs.end(), [&](const Backlog& b) { return b.socket == entry.socket; });
    size_t sent = 0;
    if (backlog == m_backlogs.end()) {
        const long result = net::send(entry.socket, data);
        // A hard error drops the entry after logging it; a would-block counts as 0 bytes sent, and
        // the whole entry goes to a new backlog.
        if (result < 0 && net::last_error() != net::kWouldBlock) {
            LogPrintRed("NetSession : send on a connection failed (%d)", net::last_error());
            LogNewLine();
            return;
        }
        sent = result > 0 ? static_cast<size_t>(result) : 0;
        if (sent == data.size())
            return;
        // A partial send creates the backlog with the rest; for example, 3000 bytes with 1200
        // taken leaves 1800 waiting.
        backlog = m_backlogs.insert(m_backlogs.end(), Backlog { entry.socket, {}, false });
    }
    // A connection that takes its bytes slower than it asks for them must not hold up the
    // answers to everyone else: what it could not take waits in its own backlog, in order.
    if (backlog->overflowed)
        return;
    backlog->bytes.insert(backlog->bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(sent), data.end());
    // Past kStreamBacklogLimit the bytes are thrown away and the flag set; from then on every
    // entry for that socket is dropped at the check above.
    if (backlog->bytes.size() > kStreamBacklogLimit) {
        backlog->overflowed = true;
        backlog->bytes = {};
    }
}

int NetSession::DrainSendQueue()
{
    // The lock is held across the sends (which never wait) so that the main thread can't
    // close a connection, and its number be reused, while its bytes are on their way.
    const std::lock_guard lock(m_queueLock);
    // Backlogs go first so their older bytes reach each connection before that connection's queued
    // entries.
    SendBacklogs();
    int sent = 0;
    while (m_queueCount > 0) {
        const SendQueueEntry& entry = m_queue[m_queueHead % kSendQueueLength];
        if (entry.datagram) {
            const std::span<const uint8_t> data(entry.data.data(), entry.length);
            // Datagram entries always leave through the session's datagram socket: the host's
            // m_udp or the client's only socket.
            if (net::send_to(DatagramSocket(), data, entry.target) < 0) {
                // The datagram socket is everyone's: when it is full it is full for all alike, so
                // the entry waits for the next pass.
                if (net::last_error() == net::kWouldBlock)
                    break;
                // Errors other than would-block are logged, and the entry is consumed rather than
                // retried.
                LogPrintRed("NetSession : datagram to %s:%u not sent (%d)", net::ipv4_text(entry.target.ip).c_str(),
                    entry.target.port, net::last_error());
                LogNewLine();
            }
        } else if (entry.socket != net::kInvalidSocket) {
            // A stream entry with no socket is consumed without being sent.
            SendStreamEntry(entry);
        }
        m_queueHead = (m_queueHead + 1) % kSendQueueLength;
        --m_queueCount;
        ++sent;
    }
    // The count includes entries that failed and were dropped, but not a datagram left waiting by
    // a would-block.
    return sent;
}

void NetSession::SenderLoop()
{
    std::unique_lock lock(m_wakeLock);
    while (!m_stopSender) {
        // The wait lock is released during the drain so Stop can set the flag without waiting for
        // the sends.
        lock.unlock();
        DrainSendQueue();
        lock.lock();
        // Sleeps up to 3 ms, waking early on Queue's or Stop's notify; the predicate ends the wait
        // at once when stopping.
        m_wake.wait_for(lock, std::chrono::milliseconds(3), [this] { return m_stopSender; });
    }
}

void NetSession::StartSendThread()
{
    // A second call while the thread runs starts nothing.
    if (!m_sender.joinable())
        m_sender = std::thread([this] { SenderLoop(); });
}

// The lobby lets go of its handle; the thread itself runs until the session stops.
void NetSession::CloseSendThread() { }

void NetSession::AddChat(const ChatMessage& message)
{
    // The history shifts down by one; the oldest message falls off the end, and index 0 holds the
    // newest.
    for (size_t i = m_history.size() - 1; i > 0; --i)
        m_history[i] = m_history[i - 1];
    m_history[0] = message;
    // The ID always comes from the counter and overrides any ID the message carried; the counter
    // then advances by one.
    m_history[0].ID = m_chatCounter;
    ++m_chatCounter;
}

NetSession& GetNetSession()
{
    // A function-local static is built on first use, and its destructor's Stop runs at program
    // exit.
    static NetSession session;
    return session;
}

void UpdateNetHostScene() { GetNetSession().UpdateHost(); }

void SendOwnPeerRecord() { GetNetSession().SendOwnPeerRecord(); }
