/*
 * Turns the lobby's packets into bytes and back: peer records, player states, chats, and the
 * host's join and state replies built from them. Every field is written and read at its own fixed
 * offset, with numbers in little-endian order. Each decoder checks the length, the kind byte and
 * every count, slot and text bound before it hands anything back. The reply decoders run the
 * record decoders on each embedded record, so one bad player or state refuses the whole reply. On
 * refusal the error string says why, and the caller's output is left as it was, except by
 * DecodePlayerState and DecodeChat, which only fail before writing.
 */
#include "game/frontend/net_packets.h"

#include "engine/core/sjis_text.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "platform/os/le_bytes.h"

#include <algorithm>
#include <cstring>

using plat::le::get_i32;
using plat::le::get_u32;
using plat::le::put_i32;
using plat::le::put_u32;

namespace {

// Peer record offsets.
constexpr size_t kRecNo = 1;
constexpr size_t kRecStatus = 5;
constexpr size_t kRecIp = 9;
constexpr size_t kRecName = 29;
constexpr size_t kRecPort = 49;
constexpr size_t kRecObject = 53;
// This pins the record's end: kind byte, four-byte No and status, two 20-byte texts, the port,
// then the player running to byte 685. Moving the object's offset or resizing it without changing
// kPeerRecordBytes fails to compile.
static_assert(kRecObject + kGameObjectBytes == kPeerRecordBytes);

// Player state offsets.
constexpr size_t kStNo = 1;
constexpr size_t kStConnectMax = 2;
constexpr size_t kStLastId = 3;
constexpr size_t kStX = 7;
constexpr size_t kStY = 11;
constexpr size_t kStZ = 15;
constexpr size_t kStPad = 19;
constexpr size_t kStTime = 23;
// After the kind byte come one-byte No and connect_max, then six four-byte fields, 27 bytes in
// all.
static_assert(kStTime + 4 == kPlayerStateBytes);

// Chat offsets.
constexpr size_t kChSender = 1;
constexpr size_t kChId = 2;
constexpr size_t kChLen = 6;
constexpr size_t kChText = 7;
// After the kind byte come the sender byte, a four-byte ID, the length byte, and 40 text bytes, 47
// in all.
static_assert(kChText + kChatTextBytes == kChatMessageBytes);

// Sets the reason and yields false, so each check in a decoder can refuse with a single return.
bool Refuse(std::string& error, std::string why)
{
    error = std::move(why);
    return false;
}

// Copies all N bytes, including the zeros after the terminator, so the packet carries exactly what
// the array holds.
template <size_t N> void PutText(std::span<uint8_t> out, size_t offset, const std::array<char, N>& text)
{
    std::memcpy(out.data() + offset, text.data(), N);
}

// All N bytes are copied even when there is no terminator, so the array can end up unterminated.
// Callers decode into a local record and drop it on false.
template <size_t N> bool GetText(std::span<const uint8_t> in, size_t offset, std::array<char, N>& text)
{
    std::memcpy(text.data(), in.data() + offset, N);
    return std::find(text.begin(), text.end(), '\0') != text.end();
}

// The header is 11 bytes: kind, count, one byte whose meaning depends on the reply (the slot or
// No), the frame time at 3 and the counter at 7. The count is written as one byte.
void PutHeader(std::span<uint8_t, kReplyHeaderBytes> out, uint8_t kind, size_t count, uint8_t third, uint32_t frameTime,
    uint32_t counter)
{
    out[0] = kind;
    out[1] = static_cast<uint8_t>(count);
    out[2] = third;
    put_u32(out, 3, frameTime);
    put_u32(out, 7, counter);
}

} // namespace

// strncmp stops at the first terminator or after 20 bytes, so bytes after a terminator don't
// count.
bool PeerRecord::SameEndpoint(const PeerRecord& other) const
{
    return Port == other.Port && std::strncmp(IP.data(), other.IP.data(), IP.size()) == 0;
}

// Lets a receiver check a datagram's size against its first byte before choosing a decoder.
size_t RequestLength(uint8_t kind)
{
    switch (kind) {
    case kPacketJoin:
        return kPeerRecordBytes;
    case kPacketState:
        return kPlayerStateBytes;
    case kPacketChat:
        return kChatMessageBytes;
    default:
        return 0;
    }
}

// Walks whole characters with the step GetSjisCode gives, stopping at a zero, at the end of the
// text, or before a character that would pass the limit. With limit 39, 38 single-byte characters
// followed by a two-byte one give 38, because 38 + 2 > 39.
size_t SjisCutLength(std::string_view text, size_t limit)
{
    size_t length = 0;
    while (length < text.size() && text[length] != '\0') {
        const uint32_t step = GetSjisCode(text.substr(length), nullptr);
        if (length + step > limit)
            break;
        length += step;
    }
    return length;
}

void EncodePeerRecord(const PeerRecord& record, std::span<uint8_t, kPeerRecordBytes> out)
{
    // Zeroed first, so any byte that no field writes goes out as 0.
    std::fill(out.begin(), out.end(), uint8_t { 0 });
    out[0] = record.cmd;
    put_i32(out, kRecNo, record.No);
    put_i32(out, kRecStatus, record.status);
    PutText(out, kRecIp, record.IP);
    PutText(out, kRecName, record.Name);
    put_i32(out, kRecPort, record.Port);
    WriteGameObject(record.object, out.subspan<kRecObject, kGameObjectBytes>());
}

bool DecodePeerRecord(std::span<const uint8_t> in, PeerRecord& record, std::string& error)
{
    // An exact match is needed: a datagram one byte short or long is refused.
    if (in.size() != kPeerRecordBytes)
        return Refuse(error, "peer record of " + std::to_string(in.size()) + " bytes");
    if (in[0] != kPacketJoin)
        return Refuse(error, "peer record of kind " + std::to_string(in[0]));
    // Decoded into a local copy, so a refused packet leaves the caller's record as it was.
    PeerRecord read;
    if (!GetText(in, kRecIp, read.IP) || !GetText(in, kRecName, read.Name))
        return Refuse(error, "peer record with an unterminated text");
    // The job is checked before the player as a whole. The cast prints -1 as 4294967295.
    const int32_t job = get_i32(in, kRecObject + kTypeOffset);
    if (job < 0 || job >= kJobCount)
        return Refuse(error, "peer record whose job is " + std::to_string(static_cast<uint32_t>(job)));
    // The player is checked as a save file is: a terminated name, indexes brought into range.
    CharStatus unused;
    // The save-file decoder checks the player. Its CharStatus output is not used here.
    const CharacterFileResult object
        = DecodeCharacterFile(in.subspan(kRecObject, kGameObjectBytes), read.object, unused);
    if (!object.ok) {
        error = object.error;
        return false;
    }
    // The plain numbers are copied only once every check has passed.
    read.cmd = in[0];
    read.No = get_i32(in, kRecNo);
    read.status = get_i32(in, kRecStatus);
    read.Port = get_i32(in, kRecPort);
    record = read;
    return true;
}

void EncodePlayerState(const PlayerStateRecord& record, std::span<uint8_t, kPlayerStateBytes> out)
{
    out[0] = record.cmd;
    out[kStNo] = record.No;
    out[kStConnectMax] = record.connect_max;
    put_u32(out, kStLastId, record.lastMessageId);
    put_i32(out, kStX, record.x);
    put_i32(out, kStY, record.y);
    put_i32(out, kStZ, record.z);
    put_u32(out, kStPad, record.pad);
    put_u32(out, kStTime, record.Time);
}

bool DecodePlayerState(std::span<const uint8_t> in, PlayerStateRecord& record, std::string& error)
{
    if (in.size() != kPlayerStateBytes)
        return Refuse(error, "state record of " + std::to_string(in.size()) + " bytes");
    if (in[0] != kPacketState)
        return Refuse(error, "state record of kind " + std::to_string(in[0]));
    // Only the length and kind are checked. No, connect_max, the coordinates and the times are
    // taken as sent, and nothing here bounds them.
    record.cmd = in[0];
    record.No = in[kStNo];
    record.connect_max = in[kStConnectMax];
    record.lastMessageId = get_u32(in, kStLastId);
    record.x = get_i32(in, kStX);
    record.y = get_i32(in, kStY);
    record.z = get_i32(in, kStZ);
    record.pad = get_u32(in, kStPad);
    record.Time = get_u32(in, kStTime);
    return true;
}

void SetChatText(ChatMessage& message, std::string_view text)
{
    // The text is cut to 40 bytes, then CopyField cuts it to 39 on a character boundary and at any
    // zero, which leaves room for the terminator.
    CopyField(message.text, text.substr(0, std::min(text.size(), kChatTextBytes)));
    // len is measured from what was stored, so it never exceeds 39.
    message.len = static_cast<uint8_t>(std::strlen(message.text.data()));
}

void EncodeChat(const ChatMessage& message, std::span<uint8_t, kChatMessageBytes> out)
{
    out[0] = message.cmd;
    out[kChSender] = message.sender;
    put_u32(out, kChId, message.ID);
    // The stored len is sent as it is, and all 40 text bytes follow.
    out[kChLen] = message.len;
    PutText(out, kChText, message.text);
}

bool DecodeChat(std::span<const uint8_t> in, ChatMessage& message, std::string& error)
{
    if (in.size() != kChatMessageBytes)
        return Refuse(error, "chat of " + std::to_string(in.size()) + " bytes");
    if (in[0] != kPacketChat)
        return Refuse(error, "chat of kind " + std::to_string(in[0]));
    message.cmd = in[0];
    message.sender = in[kChSender];
    message.ID = get_u32(in, kChId);
    // The length byte at offset 6 is never read: the text is re-cut and len recomputed, so a
    // packet claiming 200 still yields at most 39.
    SetChatText(message, std::string_view(reinterpret_cast<const char*>(in.data() + kChText), kChatTextBytes));
    return true;
}

std::vector<uint8_t> EncodeJoinReply(const JoinReply& reply)
{
    // 11 header bytes plus 685 per peer: two peers make 1381.
    std::vector<uint8_t> bytes(kReplyHeaderBytes + kPeerRecordBytes * reply.peers.size());
    const std::span<uint8_t> out(bytes);
    // The third header byte here is the slot given to the joiner, with kSlotFull meaning none.
    PutHeader(out.first<kReplyHeaderBytes>(), kPacketJoinReply, reply.peers.size(), reply.slot, reply.frameTime,
        reply.chatCounter);
    for (size_t i = 0; i < reply.peers.size(); ++i)
        EncodePeerRecord(
            reply.peers[i], out.subspan(kReplyHeaderBytes + i * kPeerRecordBytes).first<kPeerRecordBytes>());
    return bytes;
}

bool DecodeJoinReply(std::span<const uint8_t> in, JoinReply& reply, std::string& error)
{
    // Too short to hold a header, or the wrong kind, is refused before any field is read.
    if (in.size() < kReplyHeaderBytes || in[0] != kPacketJoinReply)
        return Refuse(error, "join reply of " + std::to_string(in.size()) + " bytes");
    const size_t count = in[1];
    if (count > kMaxPeers)
        return Refuse(error, "join reply with " + std::to_string(count) + " peers");
    // The size must match the count exactly, so a count of 3 with two records carried is refused.
    if (in.size() != kReplyHeaderBytes + count * kPeerRecordBytes)
        return Refuse(error, "join reply of " + std::to_string(in.size()) + " bytes");
    JoinReply read;
    read.slot = in[2];
    // A slot is valid only as 0..3 or as kSlotFull, so a 4 is refused.
    if (read.slot >= kMaxPeers && read.slot != kSlotFull)
        return Refuse(error, "join reply giving slot " + std::to_string(read.slot));
    read.frameTime = get_u32(in, 3);
    read.chatCounter = get_u32(in, 7);
    read.peers.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The first bad peer ends decoding with its own reason, and reply is left unassigned.
        if (!DecodePeerRecord(
                in.subspan(kReplyHeaderBytes + i * kPeerRecordBytes, kPeerRecordBytes), read.peers[i], error))
            return false;
    }
    reply = std::move(read);
    return true;
}

std::vector<uint8_t> EncodeStateReply(const StateReply& reply)
{
    // Built by appending: the header and each state are written into fixed-size records first.
    std::array<uint8_t, kReplyHeaderBytes> header {};
    // For this reply, the third header byte carries No.
    PutHeader(header, kPacketStateReply, reply.states.size(), reply.No, reply.frameTime, reply.chatCounter);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    // This only reserves capacity. Each chat takes sender, length, at most 39 text bytes and a
    // terminator, which fits within 3 + 40.
    bytes.reserve(
        kReplyHeaderBytes + kPlayerStateBytes * reply.states.size() + 1 + reply.chats.size() * (3 + kChatTextBytes));
    for (const PlayerStateRecord& state : reply.states) {
        std::array<uint8_t, kPlayerStateBytes> record {};
        EncodePlayerState(state, record);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // One count byte separates the states from the chats, and it is present even when there are no
    // chats.
    bytes.push_back(static_cast<uint8_t>(reply.chats.size()));
    for (const ChatMessage& chat : reply.chats) {
        bytes.push_back(chat.sender);
        // The length byte counts the terminator too, so "one" is sent as 4. Chat IDs are not sent.
        bytes.push_back(static_cast<uint8_t>(chat.len + 1));
        bytes.insert(bytes.end(), chat.text.begin(), chat.text.begin() + chat.len);
        bytes.push_back(0);
    }
    return bytes;
}

bool DecodeStateReply(std::span<const uint8_t> in, StateReply& reply, std::string& error)
{
    if (in.size() < kReplyHeaderBytes || in[0] != kPacketStateReply)
        return Refuse(error, "state reply of " + std::to_string(in.size()) + " bytes");
    const size_t count = in[1];
    if (count > kMaxPeers)
        return Refuse(error, "state reply with " + std::to_string(count) + " states");
    size_t offset = kReplyHeaderBytes + count * kPlayerStateBytes;
    // The states and the chat-count byte must both fit before anything after the header is read.
    if (in.size() < offset + 1)
        return Refuse(error, "state reply of " + std::to_string(in.size()) + " bytes");
    StateReply read;
    read.No = in[2];
    read.frameTime = get_u32(in, 3);
    read.chatCounter = get_u32(in, 7);
    read.states.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!DecodePlayerState(
                in.subspan(kReplyHeaderBytes + i * kPlayerStateBytes, kPlayerStateBytes), read.states[i], error))
            return false;
    }
    const size_t chats = in[offset++];
    // At most kChatHistory chats, so a count of 6 is refused.
    if (chats > kChatHistory)
        return Refuse(error, "state reply with " + std::to_string(chats) + " chats");
    for (size_t i = 0; i < chats; ++i) {
        if (in.size() < offset + 2)
            return Refuse(error, "state reply cut inside chat " + std::to_string(i));
        ChatMessage chat;
        chat.sender = in[offset];
        const size_t length = in[offset + 1]; // the text and its terminator
        offset += 2;
        // The carried length must be 1..40, must fit in what is left, and must end on a zero, so a
        // length of 0 or 41, or a missing terminator, is refused.
        if (length < 1 || length > kChatTextBytes || in.size() < offset + length || in[offset + length - 1] != 0)
            return Refuse(error, "state reply with a bad text in chat " + std::to_string(i));
        SetChatText(chat, std::string_view(reinterpret_cast<const char*>(in.data() + offset), length - 1));
        // len comes out shorter than length - 1 when a zero sits inside the text or the cut stops
        // early, and either way the chat is refused.
        if (chat.len != length - 1)
            return Refuse(error, "state reply with a bad text in chat " + std::to_string(i));
        offset += length;
        read.chats.push_back(chat);
    }
    // Trailing bytes after the last chat are refused.
    if (offset != in.size())
        return Refuse(error, "state reply of " + std::to_string(in.size()) + " bytes");
    // The chats carried are the newest ones: their numbers end just below the counter.
    for (size_t i = 0; i < read.chats.size(); ++i)
        read.chats[i].ID = read.chatCounter - static_cast<uint32_t>(read.chats.size() - i);
    reply = std::move(read);
    return true;
}
