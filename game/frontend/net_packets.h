#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/field/records/game_object.h"

// The lobby's packets. Each is written and read field by field at its fixed offsets,
// little-endian, and a decoder takes a packet only when its length and every field that
// indexes or bounds something is right; otherwise it says why, and the packet is dropped.

inline constexpr uint8_t kPacketJoin = 0;
inline constexpr uint8_t kPacketJoinReply = 1;
inline constexpr uint8_t kPacketState = 2;
inline constexpr uint8_t kPacketStateReply = 3;
inline constexpr uint8_t kPacketChat = 8;

inline constexpr size_t kPeerRecordBytes = 685;
inline constexpr size_t kPlayerStateBytes = 27;
inline constexpr size_t kChatMessageBytes = 47;
inline constexpr size_t kReplyHeaderBytes = 11;
inline constexpr int kMaxPeers = 4;
inline constexpr int kChatHistory = 5;
inline constexpr size_t kChatTextBytes = 40;
inline constexpr uint8_t kSlotFull = 255;

// A player as the network sees it.
struct PeerRecord {
    uint8_t cmd = kPacketJoin;
    int32_t No = 0; // slot given by the host
    int32_t status = 0; // 0 from a client, 1 once the host has it
    std::array<char, 20> IP {};
    std::array<char, 20> Name {};
    int32_t Port = 0; // the peer's own port; 0 marks an empty slot
    GameObject object;

    // Same address text and port: the same player.
    bool SameEndpoint(const PeerRecord& other) const;
};

struct PlayerStateRecord {
    uint8_t cmd = kPacketState;
    uint8_t No = 0;
    uint8_t connect_max = 0;
    uint32_t lastMessageId = 0; // the chat counter the sender has seen
    int32_t x = 0, y = 0, z = 0;
    uint32_t pad = 0; // button bits
    uint32_t Time = 0; // the sender's frame time
};

struct ChatMessage {
    uint8_t cmd = kPacketChat;
    uint8_t sender = 0;
    uint32_t ID = 0;
    uint8_t len = 0;
    std::array<char, kChatTextBytes> text {};
};

// The length of a request of this kind from a client; 0 for kinds a client never sends.
size_t RequestLength(uint8_t kind);

void EncodePeerRecord(const PeerRecord& record, std::span<uint8_t, kPeerRecordBytes> out);
// False, with the reason, for a wrong length or kind, an unterminated text, or a player record
// that is no player (its job out of range, its name unterminated).
bool DecodePeerRecord(std::span<const uint8_t> in, PeerRecord& record, std::string& error);

void EncodePlayerState(const PlayerStateRecord& record, std::span<uint8_t, kPlayerStateBytes> out);
bool DecodePlayerState(std::span<const uint8_t> in, PlayerStateRecord& record, std::string& error);

void EncodeChat(const ChatMessage& message, std::span<uint8_t, kChatMessageBytes> out);
// A chat's text is cut to 39 bytes on a character boundary and terminated, and len is
// recomputed from it, whatever the packet claimed.
bool DecodeChat(std::span<const uint8_t> in, ChatMessage& message, std::string& error);
// Sets the text (cut as above) and len.
void SetChatText(ChatMessage& message, std::string_view text);

// The host's answers.
struct JoinReply {
    uint8_t slot = kSlotFull;
    uint32_t frameTime = 0;
    uint32_t chatCounter = 0;
    std::vector<PeerRecord> peers; // slots 0..n-1
};
struct StateReply {
    uint8_t No = 0;
    uint32_t frameTime = 0;
    uint32_t chatCounter = 0;
    std::vector<PlayerStateRecord> states; // slots 0..n-1
    std::vector<ChatMessage> chats; // oldest first; sender, len and text set
};
std::vector<uint8_t> EncodeJoinReply(const JoinReply& reply);
bool DecodeJoinReply(std::span<const uint8_t> in, JoinReply& reply, std::string& error);
std::vector<uint8_t> EncodeStateReply(const StateReply& reply);
bool DecodeStateReply(std::span<const uint8_t> in, StateReply& reply, std::string& error);

// Shift-JIS aware copy into a fixed zero-terminated field: at most N - 1 bytes, never half a
// character.
size_t SjisCutLength(std::string_view text, size_t limit);
template <size_t N> void CopyField(std::array<char, N>& to, std::string_view from)
{
    to.fill(0);
    const size_t length = SjisCutLength(from, N - 1);
    for (size_t i = 0; i < length; ++i)
        to[i] = from[i];
}
