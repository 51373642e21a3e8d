#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/host_info.h"
#include "game/frontend/net_packets.h"
#include "game/frontend/net_refusal_log.h"
#include "game/frontend/net_settings.h"
#include "platform/net/net.h"

// The lobby's network endpoint. A host listens for up to four TCP clients and also takes
// datagrams on the same port number; it answers joins, states and chats the way each request
// came. A client sends its own record, states and chats to the host as datagrams from its own
// port and takes answers only from the host. Outgoing messages wait in a queue that a sender
// thread drains; everything else runs on the main thread.
//
// Nothing a peer sends is trusted: every packet must have its kind's length and decode, a
// peer's address is where its packets come from, and a slot answers only to the endpoint that
// took it. No peer can lock the others out either: a connection that stops reading is left behind
// and then closed, a slot whose peer falls silent or sends far less often than a player does is
// freed, a connection must join soon after it opens, each sending address gets its share of what
// is read in a frame, a slot's states are answered once a frame, and refusals (resets included)
// are logged in full only up to a few a second.

inline constexpr int32_t kLobbyPort = 12525;
inline constexpr int kSendQueueLength = 30;
inline constexpr size_t kSendEntryBytes = 3200;
inline constexpr size_t kReceiveBytes = 5300;
inline constexpr char kNetSettingFile[] = "save\\NetSetting.txt";

// Bytes a connection may leave unread on the host before it is closed: a dozen full join replies.
inline constexpr size_t kStreamBacklogLimit = 32 * 1024;
// A slot whose peer has sent nothing valid for this long is freed (clients send every frame).
inline constexpr double kSlotSilenceMs = 15000;
// A client sends its record every frame it runs, sixty a second. A slot whose peer was heard in
// fewer than one frame in ten of the host's over a window is freed: someone is holding it at
// little cost, not playing from it.
inline constexpr int kRateWindowFrames = 300;
inline constexpr uint32_t kMinHeardPerWindow = 30;
// A new connection must send a join that takes a slot within this, or it is closed.
inline constexpr double kJoinWaitMs = 5000;
// Connections held while they have not joined; a newer one closes the oldest that has sent nothing.
inline constexpr int kMaxWaitingConnections = 8;
// Connections the system may hold for the host before it takes them; each frame takes them all,
// so a crowd of connects can't push a player's out of the queue.
inline constexpr int kListenBacklog = 1024;
// Datagrams taken off the socket in a frame, of which the frame answers a fair share per address.
inline constexpr int kDatagramReadsPerFrame = 256;
// What the host screen's log area shows: the newest lines of what the session did on its own.
inline constexpr size_t kNoticeLines = 10;

// Where a packet came from, or where an answer goes.
struct NetOrigin {
    bool datagram = false;
    plat::net::Socket socket = plat::net::kInvalidSocket; // a stream's connection
    plat::net::Address from; // a datagram's sender
};

struct SendQueueEntry {
    uint32_t length = 0;
    std::array<uint8_t, kSendEntryBytes> data {};
    plat::net::Address target;
    plat::net::Socket socket = plat::net::kInvalidSocket;
    bool datagram = false;
};

// Results of Receive.
inline constexpr int32_t kReceiveNothing = 0; // nothing waits now
inline constexpr int32_t kReceiveNoSocket = 1; // not started, or a socket failed
inline constexpr int32_t kReceiveData = 2;
inline constexpr int32_t kReceiveRefused = 3; // a packet came and was dropped (logged)

class NetSession {
public:
    NetSession();
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Only when not started. A non-zero port is both the destination and the own port; 0
    // reads the settings file. The client also starts its sender.
    bool StartClient(int32_t port);
    bool StartHost(int32_t port);
    // The same with the settings given (tests, and callers that have them). sendThread false
    // leaves draining the queue to the caller.
    bool StartClient(const NetSettings& settings, bool sendThread = true);
    bool StartHost(const NetSettings& settings);
    // Ends the sender thread, closes every socket, forgets the queue; the session can start
    // again. Safe when never started.
    void Stop();

    bool ReadSettings(const char* path);

    // Host: takes the waiting connections; false when none waits.
    bool Accept();
    // Takes one packet from the next source with one waiting, never waiting itself.
    int32_t Receive(std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin);
    // The slot a join takes (see RegisterResult); slot is -1 unless one was given.
    bool RegisterPeer(int32_t& slot, const PeerRecord& record, const NetOrigin& origin = {});

    bool QueueStream(std::span<const uint8_t> data, plat::net::Socket socket);
    bool QueueDatagram(std::span<const uint8_t> data, plat::net::Address address);
    // To the host of the settings, or to ip and port when given.
    bool QueueToHost(std::span<const uint8_t> data, const char* ip = nullptr, int32_t port = 0);
    bool SendOwnPeerRecord();
    void AddChat(const ChatMessage& message);

    void StartSendThread();
    void CloseSendThread();
    // One pass of the sender: empties the queue, the number of entries taken. A connection
    // that would block keeps what it could not take in its own backlog, sent first next time,
    // and the others are served meanwhile; a backlog over kStreamBacklogLimit gets the connection
    // closed on the host's next frame. The thread runs it every few milliseconds.
    int DrainSendQueue();

    // The host lobby's frame: accept, frame time, then up to 20 waiting packets answered.
    void UpdateHost();
    // The client lobby's frame: its record to the host, then up to 20 answers taken.
    void UpdateClient();
    // Client requests.
    bool SendState(int32_t x, int32_t y, int32_t z, uint32_t pad);
    bool SendChat(std::string_view text);
    void SetOwnObject(const GameObject& object) { m_own.object = object; }
    // The clock the session's time bounds are measured on, in milliseconds; the program's clock
    // unless a test drives its own.
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

    // What the lobby screens show.
    bool Started() const { return m_started; }
    bool IsHost() const { return m_host; }
    uint16_t OwnPort() const { return m_boundPort; }
    uint32_t FrameTime() const { return m_frameTime; }
    uint32_t ChatCounter() const { return m_chatCounter; }
    int32_t ConnectedCount() const { return m_connected; }
    int32_t OwnSlot() const { return m_ownSlot; }
    int32_t ClientCount() const { return static_cast<int32_t>(m_clients.size()); }
    int32_t JoinedClientCount() const;
    int32_t QueuedCount();
    const PeerRecord& Own() const { return m_own; }
    const PeerRecord& Peer(int slot) const { return m_peers[slot]; }
    const PlayerStateRecord& State(int slot) const { return m_states[slot]; }
    const ChatMessage& Chat(int entry) const { return m_history[entry]; } // 0 the newest
    const HostInfo& OwnHost() const { return m_hostInfo; }
    const char* HostName() const { return m_hostName.data(); }
    const NetSettings& Settings() const { return m_settings; }
    const std::vector<std::string>& Notices() const { return m_notices; } // oldest first

private:
    struct Client {
        plat::net::Socket socket = plat::net::kInvalidSocket;
        plat::net::Address peer;
        std::vector<uint8_t> inbox; // bytes of packets not yet whole
        bool joined = false; // has taken a slot; until then it must join within kJoinWaitMs
        double since = 0; // when it was accepted
    };
    // Bytes a connection could not take yet; the sender's, under the queue lock.
    struct Backlog {
        plat::net::Socket socket = plat::net::kInvalidSocket;
        std::vector<uint8_t> bytes;
        bool overflowed = false; // over the limit: the main thread closes the connection
    };
    struct Datagram {
        plat::net::Address from;
        size_t size = 0;
        std::array<uint8_t, kPeerRecordBytes> bytes {}; // the longest request
    };
    enum class Register { New, Rejoin, Full, Refused };

    // The settings a start by port number uses: the port given, else the settings file's.
    NetSettings SettingsForPort(int32_t port);
    bool Start(const NetSettings& settings, bool host, bool sendThread);
    bool ResolveDestination();
    bool Queue(std::span<const uint8_t> data, const NetOrigin& target);
    int32_t ReceiveStream(size_t index, std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin);
    int32_t ReceiveDatagram(std::span<uint8_t, kReceiveBytes> out, size_t& size, NetOrigin& origin);
    void DropClient(size_t index);
    double Now() const { return m_clock(); }
    void Refuse(const char* what, const NetOrigin& origin, const std::string& why);
    void Notice(const std::string& line);
    void CloseOverflowedConnections();
    void CloseConnectionsThatNeverJoined();
    void FreeSilentSlots();
    void FreeSlowSlots();
    void FreeSlot(int slot);
    void Heard(int slot);
    // The held slots in slot order: what the replies list, each record carrying its slot number.
    std::vector<PeerRecord> ListedPeers() const;
    std::vector<PlayerStateRecord> ListedStates() const;
    void GatherDatagrams();
    void DropUnansweredDatagrams();
    void SendBacklogs();
    void SendStreamEntry(const SendQueueEntry& entry);
    void Dispatch(std::span<const uint8_t> packet, const NetOrigin& origin);
    Register RegisterSlot(int32_t& slot, const PeerRecord& record, const NetOrigin& origin, std::string& why);
    int SlotOf(const NetOrigin& origin) const;
    bool OriginLive(const NetOrigin& origin) const;
    plat::net::Socket DatagramSocket() const { return m_host ? m_udp : m_socket; }
    void HandleJoin(std::span<const uint8_t> packet, const NetOrigin& origin);
    void HandleState(std::span<const uint8_t> packet, const NetOrigin& origin);
    void HandleChat(std::span<const uint8_t> packet, const NetOrigin& origin);
    void HandleReply(std::span<const uint8_t> packet);
    void SenderLoop();

    bool m_started = false;
    bool m_host = false;
    NetSettings m_settings;
    plat::net::Address m_destination;
    plat::net::Address m_lastAccepted;
    std::array<uint8_t, kReceiveBytes> m_receive {};
    plat::net::Socket m_socket = plat::net::kInvalidSocket; // host: TCP listener; client: UDP
    plat::net::Socket m_udp = plat::net::kInvalidSocket; // host: datagrams on its port
    uint16_t m_boundPort = 0;
    uint32_t m_frameTime = 0;
    uint32_t m_reserved = 0;
    PeerRecord m_own;
    HostInfo m_hostInfo;
    std::array<char, 260> m_hostName {};

    std::mutex m_queueLock;
    int32_t m_queueCount = 0;
    int32_t m_queueHead = 0;
    std::array<SendQueueEntry, kSendQueueLength> m_queue {};
    std::vector<Backlog> m_backlogs;

    std::vector<Client> m_clients;
    size_t m_nextSource = 0;
    std::vector<Datagram> m_datagrams; // this frame's, in the order they are answered
    size_t m_nextDatagram = 0;
    std::thread m_sender;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stopSender = false;

    uint32_t m_chatCounter = 0;
    int32_t m_chatCount = 0;
    std::array<ChatMessage, kChatHistory> m_history {};
    int32_t m_connected = 0;
    std::array<PeerRecord, kMaxPeers> m_peers {};
    std::array<PlayerStateRecord, kMaxPeers> m_states {};
    std::array<NetOrigin, kMaxPeers> m_slotOrigins {};
    std::array<double, kMaxPeers> m_lastHeard {};
    std::array<uint32_t, kMaxPeers> m_heardInWindow {};
    std::array<int, kMaxPeers> m_windowFrames {};
    std::array<bool, kMaxPeers> m_stateAnswered {}; // this frame
    int32_t m_ownSlot = -1; // client: the slot the host gave
    int32_t m_addressLength = 16;

    std::function<double()> m_clock;
    RefusalLog m_refusals;
    std::vector<std::string> m_notices;
};

// The one session of the game, which the lobby screens use.
NetSession& GetNetSession();
void UpdateNetHostScene();
void SendOwnPeerRecord();
