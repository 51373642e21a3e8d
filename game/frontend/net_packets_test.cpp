/*
 * Checks the lobby packet codecs byte by byte. Each record is encoded, its fields are read back at
 * the offsets the codec uses, and it is decoded again. Copies of good packets with a single byte
 * changed must then be refused. The peer record is also compared with the save-file encoding of
 * the same player, and a refused decode must leave the caller's record unchanged.
 */
#include "game/frontend/net_packets.h"

#include "game/field/records/character_file.h"
#include "platform/os/le_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every field the tests look at gets a distinct, non-zero value, and the name is non-ASCII so the
// text copy is exercised.
PeerRecord SamplePeer()
{
    PeerRecord record;
    record.No = 2;
    record.status = 1;
    CopyField(record.IP, "192.168.0.7");
    CopyField(record.Name, "ゆうしゃ");
    record.Port = 40000;
    CopyField(record.object.name, "Hero");
    record.object.type = 3;
    record.object.x = 120;
    record.object.height = -4;
    record.object.depth = 300;
    record.object.stats.level = 12;
    return record;
}

// Returns a vector, so each case can copy it and change single bytes.
std::vector<uint8_t> Bytes(const PeerRecord& record)
{
    std::vector<uint8_t> bytes(kPeerRecordBytes);
    EncodePeerRecord(record, std::span<uint8_t, kPeerRecordBytes>(bytes.data(), kPeerRecordBytes));
    return bytes;
}

} // namespace

TEST(NetPackets, PeerRecordFieldsSitAtTheirOffsetsAndRoundTrip)
{
    const std::vector<uint8_t> bytes = Bytes(SamplePeer());
    EXPECT_EQ(bytes[0], kPacketJoin);
    // Offsets 1, 5, 9, 29 and 49 are the ones the codec writes No, status, IP, Name and Port at.
    EXPECT_EQ(plat::le::get_i32(bytes, 1), 2);
    EXPECT_EQ(plat::le::get_i32(bytes, 5), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[9]), "192.168.0.7");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[29]), "ゆうしゃ");
    EXPECT_EQ(plat::le::get_i32(bytes, 49), 40000);
    // The player is stored as the save file stores it.
    GameObject object;
    CopyField(object.name, "Hero");
    const std::vector<uint8_t> saved = EncodeCharacterFile(SamplePeer().object, nullptr);
    // The player region starts at byte 53 and must equal the save file's bytes for the same
    // object.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), bytes.begin() + 53));

    PeerRecord read;
    std::string error;
    ASSERT_TRUE(DecodePeerRecord(bytes, read, error)) << error;
    EXPECT_EQ(read.No, 2);
    EXPECT_EQ(read.Port, 40000);
    EXPECT_STREQ(read.Name.data(), "ゆうしゃ");
    EXPECT_EQ(read.object.type, 3);
    EXPECT_EQ(read.object.depth, 300);
    EXPECT_EQ(read.object.stats.level, 12);
    // The same IP text and port make it the same endpoint, even though the record went through
    // bytes.
    EXPECT_TRUE(read.SameEndpoint(SamplePeer()));
}

TEST(NetPackets, MalformedPeerRecordsAreRefused)
{
    const std::vector<uint8_t> good = Bytes(SamplePeer());
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "short", std::vector<uint8_t>(good.begin(), good.end() - 1) },
        { "long",
            [&] {
                auto b = good;
                b.push_back(0);
                return b;
            }() },
        { "kind",
            [&] {
                auto b = good;
                b[0] = 2;
                return b;
            }() },
        { "IP unterminated",
            [&] {
                auto b = good;
                std::memset(&b[9], 'A', 20);
                return b;
            }() },
        { "Name unterminated",
            [&] {
                auto b = good;
                std::memset(&b[29], 'B', 20);
                return b;
            }() },
        { "job",
            [&] {
                auto b = good;
                // Byte 53 + 64 is where these tests place the job inside the player region. Both 7
                // and -1 are refused.
                plat::le::put_i32(b, 53 + 64, 7);
                return b;
            }() },
        { "negative job",
            [&] {
                auto b = good;
                plat::le::put_i32(b, 53 + 64, -1);
                return b;
            }() },
        { "object name unterminated",
            [&] {
                auto b = good;
                // Fills 21 bytes from the start of the player region, so the object's name has no
                // terminator.
                std::memset(&b[53], 'C', 21);
                return b;
            }() },
    };
    for (const auto& c : cases) {
        // The record starts filled with Port 1, so any write by a refused decode would show.
        PeerRecord read = SamplePeer();
        read.Port = 1;
        std::string error;
        EXPECT_FALSE(DecodePeerRecord(c.bytes, read, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(read.Port, 1) << c.what; // untouched
    }
}

TEST(NetPackets, StateAndChatFieldsSitAtTheirOffsets)
{
    PlayerStateRecord state;
    state.No = 3;
    state.connect_max = 4;
    state.lastMessageId = 0x01020304;
    state.x = -5;
    state.y = 6;
    state.z = 7;
    state.pad = 0x81;
    state.Time = 99;
    std::array<uint8_t, kPlayerStateBytes> bytes {};
    EncodePlayerState(state, bytes);
    // Little-endian: 0x01020304 is written as 4, 3, 2, 1, and -5 as FB FF FF FF.
    const std::array<uint8_t, kPlayerStateBytes> expected { 2, 3, 4, 4, 3, 2, 1, 0xFB, 0xFF, 0xFF, 0xFF, 6, 0, 0, 0, 7,
        0, 0, 0, 0x81, 0, 0, 0, 99, 0, 0, 0 };
    EXPECT_EQ(bytes, expected);
    PlayerStateRecord read;
    std::string error;
    ASSERT_TRUE(DecodePlayerState(bytes, read, error));
    EXPECT_EQ(read.x, -5);
    EXPECT_EQ(read.lastMessageId, 0x01020304u);
    // One byte short of 27 is refused.
    EXPECT_FALSE(DecodePlayerState(std::span(bytes).first(26), read, error));

    ChatMessage chat;
    chat.sender = 1;
    chat.ID = 258;
    SetChatText(chat, "hello");
    std::array<uint8_t, kChatMessageBytes> chatBytes {};
    EncodeChat(chat, chatBytes);
    EXPECT_EQ(chatBytes[0], kPacketChat);
    EXPECT_EQ(chatBytes[1], 1);
    EXPECT_EQ(plat::le::get_u32(chatBytes, 2), 258u);
    // The length byte is 5, the strlen of "hello".
    EXPECT_EQ(chatBytes[6], 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(&chatBytes[7]), "hello");
}

TEST(NetPackets, ChatTextIsCutTerminatedAndMeasuredWhateverThePacketClaims)
{
    std::array<uint8_t, kChatMessageBytes> bytes {};
    bytes[0] = kPacketChat;
    bytes[6] = 200; // a length the text doesn't have
    // With no terminator and a claimed length of 200, the decoder keeps 39 bytes and measures them
    // itself.
    std::memset(&bytes[7], 'x', 40); // no terminator
    ChatMessage chat;
    std::string error;
    ASSERT_TRUE(DecodeChat(bytes, chat, error));
    EXPECT_EQ(chat.len, 39);
    EXPECT_EQ(std::strlen(chat.text.data()), 39u);

    // A double-byte character that would straddle the limit is left out whole.
    std::string text(38, 'a');
    text += "あ";
    SetChatText(chat, text);
    EXPECT_EQ(chat.len, 38);
}

TEST(NetPackets, RepliesRoundTripAndMalformedOnesAreRefused)
{
    JoinReply join;
    join.slot = 1;
    join.frameTime = 77;
    join.chatCounter = 3;
    join.peers = { SamplePeer(), SamplePeer() };
    const std::vector<uint8_t> joinBytes = EncodeJoinReply(join);
    // 11 + 2 × 685 = 1381 bytes.
    ASSERT_EQ(joinBytes.size(), 11 + 2 * 685u);
    JoinReply readJoin;
    std::string error;
    ASSERT_TRUE(DecodeJoinReply(joinBytes, readJoin, error)) << error;
    EXPECT_EQ(readJoin.slot, 1);
    EXPECT_EQ(readJoin.frameTime, 77u);
    EXPECT_EQ(readJoin.peers.size(), 2u);

    StateReply state;
    state.No = 1;
    state.chatCounter = 9;
    state.states.resize(2);
    state.states[1].x = 42;
    for (const char* text : { "one", "two" }) {
        ChatMessage chat;
        chat.sender = 1;
        SetChatText(chat, text);
        state.chats.push_back(chat);
    }
    const std::vector<uint8_t> stateBytes = EncodeStateReply(state);
    // Each chat of three letters carries a sender, a length of 4, three text bytes and a
    // terminator.
    EXPECT_EQ(stateBytes.size(), 11 + 2 * 27u + 1 + 2 * (2 + 4));
    StateReply readState;
    ASSERT_TRUE(DecodeStateReply(stateBytes, readState, error)) << error;
    EXPECT_EQ(readState.states[1].x, 42);
    ASSERT_EQ(readState.chats.size(), 2u);
    EXPECT_STREQ(readState.chats[1].text.data(), "two");
    // From counter 9 with two chats, the IDs are 9 - 2 = 7 and 9 - 1 = 8.
    EXPECT_EQ(readState.chats[0].ID, 7u);
    EXPECT_EQ(readState.chats[1].ID, 8u);

    auto with = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // In order, these are: empty; one byte short; 5 peers; a count of 3 against two records; slot
    // 4; and the second player's job set to 9.
    const std::vector<std::vector<uint8_t>> badJoins {
        {}, std::vector<uint8_t>(joinBytes.begin(), joinBytes.end() - 1), with(joinBytes, 1, 5), with(joinBytes, 1, 3),
        with(joinBytes, 2, 4), with(joinBytes, 11 + 685 + 53 + 64, 9), // the second player's job
    };
    for (size_t i = 0; i < badJoins.size(); ++i)
        EXPECT_FALSE(DecodeJoinReply(badJoins[i], readJoin, error)) << i;

    // The states end at 65, and the chat count sits at 65, so the first chat starts at 66. Its
    // sender is at +0, its length at +1, its text at +2..+4, and its terminator at +5.
    const size_t chatStart = 11 + 2 * 27 + 1;
    const std::vector<std::vector<uint8_t>> badStates {
        std::vector<uint8_t>(stateBytes.begin(), stateBytes.begin() + 10),
        with(stateBytes, 1, 5),
        with(stateBytes, chatStart - 1, 6), // more chats than five
        with(stateBytes, chatStart - 1, 3), // more chats than carried
        with(stateBytes, chatStart + 1, 0), // a text of no bytes at all
        with(stateBytes, chatStart + 1, 41), // longer than a chat holds
        with(stateBytes, chatStart + 5, 'x'), // unterminated
        with(stateBytes, chatStart + 3, 0), // a terminator inside the text
        [&] {
            auto b = stateBytes;
            b.push_back(0);
            return b;
        }(),
    };
    for (size_t i = 0; i < badStates.size(); ++i)
        EXPECT_FALSE(DecodeStateReply(badStates[i], readState, error)) << i;
}
