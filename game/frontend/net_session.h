#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/host_info.h"
#include "game/frontend/net_packets.h"
#include "platform/net/net.h"

// The lobby's network endpoint. A host listens for up to four TCP clients and also takes
// datagrams on the same port number; it answers joins, states and chats the way each request
// came. A client sends its own record, states and chats to the host as datagrams from its own
// port and takes answers only from the host. Outgoing messages wait in a queue that a sender
// thread drains; everything else runs on the main thread.
//
// Nothing a peer sends is trusted: every packet must have its kind's length and decode, a
// peer's address is where its packets come from, and a slot answers only to the endpoint that
// took it.

inline constexpr int32_t kLobbyPort = 12525;
inline constexpr int kSendQueueLength = 30;
inline constexpr size_t kSendEntryBytes = 3200;
inline constexpr size_t kReceiveBytes = 5300;
inline constexpr char kNetSettingFile[] = "save\\NetSetting.txt";

// Where a packet came from, or where an answer goes.
struct NetOrigin {
    bool datagram = false;
    plat::net::Socket socket = plat::net::kInvalidSocket; // a stream's connection
    plat::net::Address from; // a datagram's sender
};

struct NetSettings {
    std::string hostIp; // address text or a host name
    int32_t destinationPort = 0;
    int32_t ownPort = 0; // 0 binds a free port
    std::string playerName;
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

    // Host: takes one waiting connection; false when none waits.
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
    // One pass of the sender: sends waiting entries until the queue is empty or a socket
    // would block; the number sent. The thread runs it every few milliseconds.
    int DrainSendQueue();

    // The host lobby's frame: accept, frame time, then up to 20 waiting packets answered.
    void UpdateHost();
    // The client lobby's frame: its record to the host, then up to 20 answers taken.
    void UpdateClient();
    // Client requests.
    bool SendState(int32_t x, int32_t y, int32_t z, uint32_t pad);
    bool SendChat(std::string_view text);
    void SetOwnObject(const GameObject& object) { m_own.object = object; }

    // What the lobby screens show.
    bool Started() const { return m_started; }
    bool IsHost() const { return m_host; }
    uint16_t OwnPort() const { return m_boundPort; }
    uint32_t FrameTime() const { return m_frameTime; }
    uint32_t ChatCounter() const { return m_chatCounter; }
    int32_t ConnectedCount() const { return m_connected; }
    int32_t OwnSlot() const { return m_ownSlot; }
    int32_t ClientCount() const { return static_cast<int32_t>(m_clients.size()); }
    int32_t QueuedCount();
    const PeerRecord& Own() const { return m_own; }
    const PeerRecord& Peer(int slot) const { return m_peers[slot]; }
    const PlayerStateRecord& State(int slot) const { return m_states[slot]; }
    const ChatMessage& Chat(int entry) const { return m_history[entry]; } // 0 the newest
    const HostInfo& OwnHost() const { return m_hostInfo; }
    const char* HostName() const { return m_hostName.data(); }
    const NetSettings& Settings() const { return m_settings; }

private:
    struct Client {
        plat::net::Socket socket = plat::net::kInvalidSocket;
        plat::net::Address peer;
        std::vector<uint8_t> inbox; // bytes of packets not yet whole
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
    size_t m_headSent = 0; // bytes of the head entry already on a stream
    std::array<SendQueueEntry, kSendQueueLength> m_queue {};

    std::vector<Client> m_clients;
    size_t m_nextSource = 0;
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
    int32_t m_ownSlot = -1; // client: the slot the host gave
    int32_t m_addressLength = 16;
};

// The one session of the game, which the lobby screens use.
NetSession& GetNetSession();
void UpdateNetHostScene();
void SendOwnPeerRecord();
