#pragma once
// Packets built by hand and a raw loopback sender, for the session tests and the lobby scenario
// that talk to a session the way a peer on the wire would.
#include "game/frontend/net_session.h"
#include "platform/net/net.h"
#include "platform/os/le_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

inline PeerRecord Player(const char* name, int32_t port)
{
    PeerRecord record;
    CopyField(record.Name, name);
    CopyField(record.object.name, name);
    record.Port = port;
    return record;
}

inline std::vector<uint8_t> JoinBytes(const PeerRecord& record)
{
    std::vector<uint8_t> bytes(kPeerRecordBytes);
    EncodePeerRecord(record, std::span<uint8_t, kPeerRecordBytes>(bytes.data(), kPeerRecordBytes));
    return bytes;
}

inline std::vector<uint8_t> StateBytes(uint8_t slot, int32_t x, uint32_t lastId = 0)
{
    PlayerStateRecord state;
    state.No = slot;
    state.x = x;
    state.lastMessageId = lastId;
    std::vector<uint8_t> bytes(kPlayerStateBytes);
    EncodePlayerState(state, std::span<uint8_t, kPlayerStateBytes>(bytes.data(), kPlayerStateBytes));
    return bytes;
}

inline std::vector<uint8_t> ChatBytes(const char* text)
{
    ChatMessage chat;
    SetChatText(chat, text);
    std::vector<uint8_t> bytes(kChatMessageBytes);
    EncodeChat(chat, std::span<uint8_t, kChatMessageBytes>(bytes.data(), kChatMessageBytes));
    return bytes;
}

// A packet spoiled at one place: a 32-bit field set to `value`, or `count` bytes of text filled
// with 'A' and no terminator.
inline std::vector<uint8_t> WithField(std::vector<uint8_t> bytes, size_t at, int32_t value)
{
    plat::le::put_i32(bytes, at, value);
    return bytes;
}
inline std::vector<uint8_t> WithTextFilled(std::vector<uint8_t> bytes, size_t at, size_t count)
{
    std::memset(&bytes[at], 'A', count);
    return bytes;
}

// A peer that speaks the wire directly, for what a well-behaved client never sends.
struct RawDatagramPeer {
    plat::net::Socket socket = plat::net::open_udp();
    uint16_t port = 0;
    // Any 127.x.y.z address is this machine too: a peer of its own address for the tests that
    // tell senders apart by address.
    explicit RawDatagramPeer(uint32_t ip = plat::net::kLoopback)
    {
        plat::net::bind(socket, { ip, 0 });
        plat::net::Address bound;
        plat::net::local_address(socket, bound);
        port = bound.port;
    }
    ~RawDatagramPeer() { plat::net::close(socket); }
    RawDatagramPeer(const RawDatagramPeer&) = delete;
    RawDatagramPeer& operator=(const RawDatagramPeer&) = delete;
    void Send(uint16_t hostPort, std::span<const uint8_t> bytes)
    {
        plat::net::send_to(socket, bytes, { plat::net::kLoopback, hostPort });
    }
    std::vector<uint8_t> Take()
    {
        std::vector<uint8_t> buffer(kReceiveBytes);
        plat::net::Address from;
        const long got = plat::net::receive_from(socket, buffer, from);
        buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return buffer;
    }
};
