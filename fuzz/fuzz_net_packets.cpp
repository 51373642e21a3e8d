// Lobby packets come from anyone who can reach the port. Whatever the bytes, the decoders refuse
// or accept without reading outside the packet, and what they accept encodes back to a packet
// that decodes to the same thing.

#include "fuzz/fuzz_entry.h"
#include "game/frontend/net_packets.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

void CheckText(const ChatMessage& chat)
{
    if (chat.len >= kChatTextBytes || std::strlen(chat.text.data()) != chat.len)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    std::string error;

    PeerRecord peer;
    if (DecodePeerRecord(bytes, peer, error)) {
        std::vector<uint8_t> again(kPeerRecordBytes);
        EncodePeerRecord(peer, std::span<uint8_t, kPeerRecordBytes>(again.data(), kPeerRecordBytes));
        PeerRecord second;
        if (!DecodePeerRecord(again, second, error) || !second.SameEndpoint(peer))
            std::abort();
    }
    PlayerStateRecord state;
    DecodePlayerState(bytes, state, error);
    ChatMessage chat;
    if (DecodeChat(bytes, chat, error))
        CheckText(chat);

    JoinReply join;
    if (DecodeJoinReply(bytes, join, error)) {
        if (join.peers.size() > static_cast<size_t>(kMaxPeers))
            std::abort();
        JoinReply second;
        if (!DecodeJoinReply(EncodeJoinReply(join), second, error) || second.peers.size() != join.peers.size())
            std::abort();
    }
    StateReply reply;
    if (DecodeStateReply(bytes, reply, error)) {
        if (reply.states.size() > static_cast<size_t>(kMaxPeers)
            || reply.chats.size() > static_cast<size_t>(kChatHistory))
            std::abort();
        for (const ChatMessage& message : reply.chats)
            CheckText(message);
        if (EncodeStateReply(reply) != std::vector<uint8_t>(bytes.begin(), bytes.end()))
            std::abort();
    }
    return 0;
}
