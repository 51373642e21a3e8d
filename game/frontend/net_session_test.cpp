/*
 * Drives a host NetSession on a free loopback port against client sessions and raw peers that
 * write the wire bytes directly; the host's clock is the fixture's `now`, moved by hand. A test
 * runs host frames as UpdateHost followed by DrainSendQueue, then polls its peers with Take in
 * bounded loops, since a datagram or stream write may not be readable at once. Join replies are
 * checked by size as an 11-byte head plus 685 bytes per listed slot, with the kind at byte 0, the
 * count at byte 1 and the given slot at byte 2. Most refusals are checked through the red lines
 * the log capture counts.
 */
#include "game/frontend/net_session.h"

#include "game/frontend/net_session_test_fixture.h"
#include "game/frontend/net_wire_test_support.h"

#include "engine/render2d/log_capture_test_support.h"
#include "platform/os/le_bytes.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace net = plat::net;

// Slots are handed out in join order, so Alice, joining first, gets 0 and Bob gets 1.
TEST_F(NetSessionTest, HostAndClientsExchangeJoinStateAndChat)
{
    auto alice = MakeClient("Alice");
    auto bob = MakeClient("Bob");
    Join(*alice);
    Join(*bob);
    ASSERT_EQ(alice->OwnSlot(), 0);
    ASSERT_EQ(bob->OwnSlot(), 1);
    EXPECT_EQ(host->ConnectedCount(), 2);
    // The second join's reply lists both players.
    EXPECT_EQ(bob->ConnectedCount(), 2);
    EXPECT_STREQ(bob->Peer(0).Name.data(), "Alice");
    EXPECT_STREQ(bob->Peer(1).Name.data(), "Bob");
    EXPECT_STREQ(host->Peer(1).IP.data(), "127.0.0.1");
    EXPECT_EQ(host->Peer(1).Port, bob->OwnPort());
    // The host marks a held slot with status 1 itself; a join that arrives already carrying status
    // 1 is refused in the malformed-packet test below.
    EXPECT_EQ(host->Peer(1).status, 1);

    // Read before SendState and compared with the state's Time on the host, so the state carries
    // the client's frame time at the moment of sending.
    const uint32_t aliceTime = alice->FrameTime();
    ASSERT_TRUE(alice->SendState(10, -20, 30, 0x85));
    for (const char* text : { "hello", "こんにちは", "bye" })
        ASSERT_TRUE(bob->SendChat(text));
    // One frame delivers Alice's state and all three of Bob's chats to the host in a single
    // UpdateHost.
    Frame({ alice.get(), bob.get() });
    const PlayerStateRecord& state = host->State(0);
    EXPECT_EQ(state.x, 10);
    EXPECT_EQ(state.y, -20);
    EXPECT_EQ(state.z, 30);
    EXPECT_EQ(state.pad, 0x85u);
    EXPECT_EQ(state.Time, aliceTime);
    // Besides keeping the state record, the host copies x, y and z into the slot's object as x,
    // height and depth.
    EXPECT_EQ(host->Peer(0).object.x, 10);
    EXPECT_EQ(host->Peer(0).object.height, -20);
    EXPECT_EQ(host->Peer(0).object.depth, 30);
    EXPECT_EQ(host->ChatCounter(), 3u);
    // The chat list is newest first: IDs run 0, 1, 2 in sending order, so entry 0 holds ID 2
    // ("bye") and entry 2 holds ID 0 ("hello"); every sender is Bob's slot 1.
    for (int entry = 0; entry < 3; ++entry) {
        EXPECT_EQ(host->Chat(entry).ID, static_cast<uint32_t>(2 - entry));
        EXPECT_EQ(host->Chat(entry).sender, 1);
    }
    // The multi-byte text comes through whole, byte for byte.
    EXPECT_STREQ(host->Chat(1).text.data(), "こんにちは");

    // The chats reach a client in the answer to its next state, and only once.
    ASSERT_TRUE(alice->SendState(11, -20, 30, 0));
    // Only Alice runs a frame, yet she receives Bob's three chats, because they ride on the host's
    // answer to her state.
    Frame({ alice.get() });
    EXPECT_EQ(alice->ChatCounter(), 3u);
    // The client keeps the same newest-first order as the host.
    EXPECT_STREQ(alice->Chat(0).text.data(), "bye");
    EXPECT_STREQ(alice->Chat(2).text.data(), "hello");
    // The answer also carries the host's copy of slot 0's state, so Alice sees her own new x of
    // 11.
    EXPECT_EQ(alice->State(0).x, 11);
    // The whole exchange logs no red line.
    EXPECT_EQ(LogCapture::CountRed(log.Take()), 0);
}

TEST_F(NetSessionTest, FrameTimeWaitsForTheSlowestPlayer)
{
    // With no player connected, each UpdateHost moves the frame time on by one.
    const uint32_t start = host->FrameTime();
    host->UpdateHost();
    EXPECT_EQ(host->FrameTime(), start + 1); // nobody connected
    auto alice = MakeClient("Alice");
    Join(*alice);
    // Taken after the join; from here the host waits on Alice's state, and two updates without a
    // newer one leave the frame time where it is.
    const uint32_t held = host->FrameTime();
    host->UpdateHost();
    host->UpdateHost();
    EXPECT_EQ(host->FrameTime(), held); // Alice's state says Time 0
}

// Each player here is a raw stream connection, to check the slot limit on streams.
TEST_F(NetSessionTest, AFifthConnectionIsAnsweredFullAndClosedAndTheFourKeepTheirs)
{
    std::vector<std::unique_ptr<RawStreamPeer>> peers;
    // Sends one join and runs up to 1000 host frames until the peer has a reply to read; an empty
    // result means no answer came.
    const auto joinAndTake = [&](RawStreamPeer& peer, int32_t port) {
        EXPECT_TRUE(peer.Send(JoinBytes(Player("P", port))));
        std::vector<uint8_t> reply;
        for (int i = 0; i < 1000 && reply.empty(); ++i) {
            host->UpdateHost();
            host->DrainSendQueue();
            reply = peer.Take();
        }
        return reply;
    };
    for (int i = 0; i < 5; ++i) {
        peers.push_back(std::make_unique<RawStreamPeer>(host->OwnPort()));
        // Distinct ports, 5000 to 5004, keep any join from naming a port another slot already
        // holds.
        const std::vector<uint8_t> reply = joinAndTake(*peers.back(), 5000 + i);
        ASSERT_GE(reply.size(), 3u);
        // The first four get slots 0 to 3 in order; the fifth is answered with kSlotFull at byte
        // 2.
        EXPECT_EQ(reply[2], i < 4 ? i : kSlotFull);
    }
    // The fifth connection stays open after its full answer, counted among clients but not among
    // joined ones.
    EXPECT_EQ(host->ClientCount(), 5);
    EXPECT_EQ(host->JoinedClientCount(), 4);
    // The fifth never took a slot, so it goes when its time to join is up; the four stay.
    now += kJoinWaitMs;
    // Moving the clock by exactly kJoinWaitMs already reaches the bound, so one update drops the
    // unjoined connection.
    host->UpdateHost();
    EXPECT_EQ(host->ClientCount(), 4);
    bool closed = false;
    // Closed is true only once receive returns 0, an orderly end; the loop polls up to 10000 times
    // for the host's close to arrive.
    for (int i = 0; i < 10000 && !closed; ++i)
        closed = peers[4]->Closed();
    EXPECT_TRUE(closed);
    // A rejoin on a kept connection with the same port answers slot 3 again and lists all four
    // slots: 11 + 685 × 4 = 2751 bytes.
    const std::vector<uint8_t> again = joinAndTake(*peers[3], 5003);
    ASSERT_EQ(again.size(), 11 + 685u * 4);
    EXPECT_EQ(again[2], 3);
}

TEST_F(NetSessionTest, ConnectionsCountOnlyOnceJoinedAndIdleOnesAreClosed)
{
    // Idle connections used to take the four places and shut every player out.
    std::vector<std::unique_ptr<RawStreamPeer>> idle;
    // A few at a time.
    const auto connectIdle = [&] {
        // Opens four connections that send nothing and runs ten updates so the host accepts them
        // all.
        for (int i = 0; i < 4; ++i)
            idle.push_back(std::make_unique<RawStreamPeer>(host->OwnPort()));
        for (int i = 0; i < 10; ++i)
            host->UpdateHost();
    };
    connectIdle();
    // The player joins while four idle connections are already open; it still gets slot 0, and the
    // reply lists one slot, 11 + 685 = 696 bytes.
    RawStreamPeer player(host->OwnPort());
    ASSERT_TRUE(player.Send(JoinBytes(Player("Player", 6000))));
    std::vector<uint8_t> reply;
    for (int i = 0; i < 1000 && reply.empty(); ++i) {
        host->UpdateHost();
        host->DrainSendQueue();
        reply = player.Take();
    }
    ASSERT_EQ(reply.size(), 11 + 685u);
    EXPECT_EQ(reply[2], 0);

    // More idle ones than may wait: the oldest make way, the player keeps his connection.
    connectIdle();
    connectIdle();
    EXPECT_EQ(host->ClientCount(), 1 + kMaxWaitingConnections);
    // The four opened first are the ones that were closed.
    for (int i = 0; i < 4; ++i) {
        bool closed = false;
        for (int tries = 0; tries < 10000 && !closed; ++tries)
            closed = idle[static_cast<size_t>(i)]->Closed();
        EXPECT_TRUE(closed) << "idle connection " << i;
    }
    // The rest are closed when their time to join is up.
    now += kJoinWaitMs;
    // The join wait does not apply to a connection that holds a slot, so only the player remains
    // once the idle ones time out.
    host->UpdateHost();
    EXPECT_EQ(host->ClientCount(), 1);
    EXPECT_EQ(host->JoinedClientCount(), 1);
    EXPECT_EQ(host->ConnectedCount(), 1);
    EXPECT_NE(log.Take().find("no join within 5 s"), std::string::npos);
}

// Two joins on one connection: the first takes slot 0 under the name A, the second is refused and
// logged, leaving one connected slot.
TEST_F(NetSessionTest, OneConnectionHoldsOneSlot)
{
    RawStreamPeer peer(host->OwnPort());
    ASSERT_TRUE(peer.Send(JoinBytes(Player("A", 7000))));
    ASSERT_TRUE(peer.Send(JoinBytes(Player("B", 7001))));
    for (int i = 0; i < 100; ++i)
        host->UpdateHost();
    EXPECT_EQ(host->ConnectedCount(), 1);
    EXPECT_STREQ(host->Peer(0).Name.data(), "A");
    EXPECT_NE(log.Take().find("already holds slot 0"), std::string::npos);
}

TEST_F(NetSessionTest, AConnectionThatStopsReadingHoldsUpNobodyAndIsClosed)
{
    // The datagram peer is the well-behaved one; the stream peer writes but never reads.
    RawDatagramPeer good;
    RawStreamPeer stalled(host->OwnPort());
    // Waits until the host has accepted the stream connection.
    for (int i = 0; i < 1000 && host->ClientCount() == 0; ++i)
        host->UpdateHost();
    ASSERT_EQ(host->ClientCount(), 1);
    // Ten joins back to back in one write, each of which the host answers with a full join reply.
    std::vector<uint8_t> joins;
    for (int i = 0; i < 10; ++i) {
        const std::vector<uint8_t> join = JoinBytes(Player("Stalled", 7100));
        joins.insert(joins.end(), join.begin(), join.end());
    }
    // The stalled peer asks for a join reply ten times a frame and reads none of them; the good
    // one must get its answer in the same frame all along.
    int frames = 0;
    int unanswered = 0;
    // Runs until the host closes the stalled connection or 2000 frames have passed.
    for (; frames < 2000 && host->ClientCount() > 0; ++frames) {
        stalled.Send(joins);
        good.Send(host->OwnPort(), JoinBytes(Player("Good", good.port)));
        host->UpdateHost();
        host->DrainSendQueue();
        // Counts frames in which the good peer had nothing to read; any such frame means the
        // stalled connection held it up.
        unanswered += good.Take().empty() ? 1 : 0;
    }
    EXPECT_EQ(unanswered, 0);
    // The host closes the stalled connection by itself and logs that bytes went unread.
    EXPECT_EQ(host->ClientCount(), 0) << "the stalled connection is still open after " << frames << " frames";
    EXPECT_NE(log.Take().find("bytes unread"), std::string::npos);
    // Nothing for the closed connection is left waiting in the send queue.
    EXPECT_EQ(host->QueuedCount(), 0);
}

TEST_F(NetSessionTest, ASilentSlotIsFreedAndTheFrameTimeRunsAgain)
{
    // Four joined slots, then the queued join replies are sent and each peer's socket is read
    // until empty.
    const std::vector<std::unique_ptr<RawDatagramPeer>> peers = FillWithDatagramPlayers();
    ASSERT_EQ(host->ConnectedCount(), 4);
    host->DrainSendQueue();
    for (auto& peer : peers)
        while (!peer->Take().empty()) { }
    const uint32_t held = host->FrameTime();

    // Players 0 and 2 keep sending their state; 1 and 3 say nothing more.
    const auto liveFrame = [&] {
        // Stamps each live state with the host's current frame time, written as a little-endian
        // u32 at offset 23, so the host counts those players as current.
        for (const int slot : { 0, 2 }) {
            std::vector<uint8_t> state = StateBytes(static_cast<uint8_t>(slot), 1);
            plat::le::put_u32(state, 23, host->FrameTime());
            peers[static_cast<size_t>(slot)]->Send(host->OwnPort(), state);
        }
        host->UpdateHost();
        host->DrainSendQueue();
    };
    // One second per frame, stopping a second short of kSlotSilenceMs; if that bound is 15000, as
    // the "15 s" in the notices matches, this is 14 frames ending at now = 14000.
    for (int second = 0; second < kSlotSilenceMs / 1000 - 1; ++second) {
        now += 1000;
        liveFrame();
    }
    EXPECT_EQ(host->ConnectedCount(), 4);
    EXPECT_EQ(host->FrameTime(), held) << "the silent players hold the frame time";

    // The last second reaches the bound, and both silent slots are freed in the same update.
    now += 1000;
    liveFrame();
    EXPECT_EQ(host->ConnectedCount(), 2);
    // Port 0 marks a freed slot, while slot 2 keeps its player between the two freed ones.
    EXPECT_EQ(host->Peer(1).Port, 0);
    EXPECT_EQ(host->Peer(3).Port, 0);
    EXPECT_STREQ(host->Peer(2).Name.data(), "P2");
    // One notice per freed slot, in slot order.
    ASSERT_EQ(host->Notices().size(), 2u);
    EXPECT_EQ(host->Notices()[0], "No:[1] Name:[P1] silent for 15 s: slot freed");
    EXPECT_EQ(host->Notices()[1], "No:[3] Name:[P3] silent for 15 s: slot freed");
    // Each state answers the frame time of the frame before, so it moves every other frame.
    const uint32_t running = host->FrameTime();
    for (int i = 0; i < 4; ++i)
        liveFrame();
    // Starting from frame time T, four live frames end at T + 2.
    EXPECT_EQ(host->FrameTime(), running + 2);

    // A newcomer takes the first free slot, and the replies list every slot up to the last held.
    RawDatagramPeer newcomer;
    // Slot 1 is the first free one; slot 3 is also free but lies past the last held slot, so the
    // reply lists slots 0 to 2, three records.
    newcomer.Send(host->OwnPort(), JoinBytes(Player("New", newcomer.port)));
    host->UpdateHost();
    host->DrainSendQueue();
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 10000 && bytes.empty(); ++i)
        bytes = newcomer.Take();
    JoinReply reply;
    std::string error;
    ASSERT_TRUE(DecodeJoinReply(bytes, reply, error)) << error;
    EXPECT_EQ(reply.slot, 1);
    ASSERT_EQ(reply.peers.size(), 3u);
    EXPECT_STREQ(reply.peers[1].Name.data(), "New");
    EXPECT_STREQ(reply.peers[2].Name.data(), "P2");
}

TEST_F(NetSessionTest, AFloodFromOneAddressNeitherFillsTheLogNorStarvesTheOthers)
{
    RawDatagramPeer flood(LoopbackAddress(2));
    std::vector<std::unique_ptr<RawDatagramPeer>> players;
    for (uint32_t i = 0; i < 6; ++i)
        players.push_back(std::make_unique<RawDatagramPeer>(LoopbackAddress(3 + i)));
    const std::vector<uint8_t> junk = StateBytes(0, 1); // a state for a slot the sender doesn't hold
    const auto flood60 = [&] {
        for (int i = 0; i < 60; ++i)
            flood.Send(host->OwnPort(), junk);
    };
    // The first burst reaches the host's socket before any join, so the joins are read only after
    // 60 refused packets.
    flood60();
    for (auto& player : players)
        player->Send(host->OwnPort(), JoinBytes(Player("P", player->port)));
    std::vector<bool> answered(players.size(), false);
    // Three frames, each followed by a fresh burst; a player counts as answered if any of the
    // frames gave it a reply.
    for (int frame = 0; frame < 3; ++frame) {
        host->UpdateHost();
        host->DrainSendQueue();
        for (size_t i = 0; i < players.size(); ++i)
            answered[i] = answered[i] || !players[i]->Take().empty();
        flood60();
    }
    for (size_t i = 0; i < players.size(); ++i)
        EXPECT_TRUE(answered[i]) << "player " << i << " got no answer";
    // Only four of the six hold slots; the other two were still answered, as the check above
    // requires.
    EXPECT_EQ(host->ConnectedCount(), 4);

    // The flood's first refusals are logged in full, the rest counted in one line a second.
    EXPECT_EQ(LogCapture::CountRed(log.Take()), RefusalLog::kLinesInFull);
    host->UpdateHost(); // the last 60 read and refused
    now += RefusalLog::kSummaryMs;
    host->UpdateHost();
    const std::string summary = log.Take();
    EXPECT_EQ(LogCapture::CountRed(summary), 1);
    // Four bursts make 240 refused packets; taking away the lines logged in full leaves the
    // summary's 235, which holds only when kLinesInFull is 5.
    EXPECT_NE(summary.find("235 more packets from 127.0.0.2 refused"), std::string::npos) << summary;
}

TEST_F(NetSessionTest, RejoinKeepsTheSlotAndAFullHostAnswers255)
{
    std::vector<std::unique_ptr<RawDatagramPeer>> peers;
    auto joinAndTake = [&](RawDatagramPeer& peer) {
        peer.Send(host->OwnPort(), JoinBytes(Player("P", peer.port)));
        // On a busy machine the datagram may reach the host's socket a moment late: the host
        // runs frames until it has answered (or a few hundred have passed).
        std::vector<uint8_t> reply;
        for (int frame = 0; frame < 200 && reply.empty(); ++frame) {
            host->UpdateHost();
            host->DrainSendQueue();
            for (int i = 0; i < 1000 && reply.empty(); ++i)
                reply = peer.Take();
        }
        return reply;
    };
    for (int i = 0; i < 4; ++i) {
        peers.push_back(std::make_unique<RawDatagramPeer>());
        const std::vector<uint8_t> reply = joinAndTake(*peers.back());
        // Each reply lists every held slot, so it grows by 685 bytes per join: 696 bytes for the
        // first and 2751 for the fourth.
        ASSERT_EQ(reply.size(), 11 + 685u * (i + 1));
        EXPECT_EQ(reply[2], i);
    }
    // Rejoining from the same address and port returns slot 2 again without taking another slot.
    const std::vector<uint8_t> again = joinAndTake(*peers[2]);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[2], 2);
    EXPECT_EQ(host->ConnectedCount(), 4);
    EXPECT_EQ(host->Peer(2).status, 1);

    RawDatagramPeer fifth;
    // A full host still answers, listing all four slots (count 4 at byte 1) with kSlotFull at byte
    // 2.
    const std::vector<uint8_t> full = joinAndTake(fifth);
    ASSERT_EQ(full.size(), 11 + 685u * 4);
    EXPECT_EQ(full[1], 4);
    EXPECT_EQ(full[2], kSlotFull);
    // Called directly while all four slots are held, RegisterPeer fails and sets the slot to -1.
    int32_t slot = 0;
    EXPECT_FALSE(host->RegisterPeer(slot, Player("Q", 9), NetOrigin { true, net::kInvalidSocket, { 1, 9 } }));
    EXPECT_EQ(slot, -1);
}

TEST_F(NetSessionTest, ALaggingStateGetsTheFiveNewestChatsOldestFirst)
{
    RawDatagramPeer peer;
    // The join takes slot 0, which every later state names.
    peer.Send(host->OwnPort(), JoinBytes(Player("P", peer.port)));
    host->UpdateHost();
    // Nine chats, IDs 0 to 8, read in one update, leaving the counter at 9.
    for (int i = 0; i < 9; ++i) {
        const std::string text = "chat" + std::to_string(i);
        peer.Send(host->OwnPort(), ChatBytes(text.c_str()));
    }
    host->UpdateHost();
    ASSERT_EQ(host->ChatCounter(), 9u);
    host->DrainSendQueue();
    // Reads away the join reply and anything else sent, so each ask sees only its own answer.
    while (!peer.Take().empty()) { }

    // Sends a state naming the last chat seen, runs one host frame and decodes the state reply
    // that comes back.
    const auto ask = [&](uint32_t lastId) {
        peer.Send(host->OwnPort(), StateBytes(0, 1, lastId));
        host->UpdateHost();
        host->DrainSendQueue();
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 10000 && bytes.empty(); ++i)
            bytes = peer.Take();
        StateReply reply;
        std::string error;
        EXPECT_TRUE(DecodeStateReply(bytes, reply, error)) << error;
        return reply;
    };
    // The host sends 9 − lastId chats, at most five: 9 − 0 = 9 is cut to the newest five, chat4 to
    // chat8, oldest first.
    const StateReply lagging = ask(0);
    ASSERT_EQ(lagging.chats.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::string(lagging.chats[i].text.data()), "chat" + std::to_string(4 + i));
    // 9 − 7 = 2 chats, and 9 − 9 = 0.
    EXPECT_EQ(ask(7).chats.size(), 2u);
    EXPECT_EQ(ask(9).chats.size(), 0u);
    // A counter from the future gives nothing, not four thousand million chats.
    EXPECT_EQ(ask(100).chats.size(), 0u);
}

TEST_F(NetSessionTest, MalformedPacketsAreRefusedAndTheGoodPeerKeepsItsPlace)
{
    RawDatagramPeer good;
    // The good peer's join, state and chat are all read, in order, in one update.
    good.Send(host->OwnPort(), JoinBytes(Player("Good", good.port)));
    good.Send(host->OwnPort(), StateBytes(0, 55));
    good.Send(host->OwnPort(), ChatBytes("first"));
    host->UpdateHost();
    ASSERT_EQ(host->ConnectedCount(), 1);
    ASSERT_EQ(host->State(0).x, 55);
    ASSERT_EQ(host->ChatCounter(), 1u);
    host->DrainSendQueue();
    // Clears the log so each case below is judged only on its own lines.
    log.Take();

    // Each case from an address of its own: an address gets only its first few refusals
    // logged in full.
    uint32_t address = 10;
    std::vector<std::unique_ptr<RawDatagramPeer>> senders;
    for (int i = 0; i < 16; ++i)
        senders.push_back(std::make_unique<RawDatagramPeer>(LoopbackAddress(address++)));
    // A join that names the sender's own port, so only the spoiled field makes it bad.
    const auto joinOf = [&](size_t i) { return JoinBytes(Player("Bad", senders[i]->port)); };
    const std::vector<uint8_t> join = joinOf(0); // for the streams
    // The spoiled offsets in the joins: status at 5, IP text at 9 and Name at 29 (20 bytes filled
    // each), Port at 49, and a job field at 53 + 64; "spoofed Port" names the good peer's port
    // from another address, and "state for slot 4" lies past the last of the four slots.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } datagrams[] = {
        { "short join",
            [&] {
                auto b = joinOf(0);
                b.pop_back();
                return b;
            }() },
        { "long join",
            [&] {
                auto b = joinOf(1);
                b.push_back(0);
                return b;
            }() },
        { "Port 0", WithField(joinOf(2), 49, 0) },
        { "status 1", WithField(joinOf(3), 5, 1) },
        { "unterminated IP", WithTextFilled(joinOf(4), 9, 20) },
        { "unterminated Name", WithTextFilled(joinOf(5), 29, 20) },
        { "bad job", WithField(joinOf(6), 53 + 64, 9) },
        { "spoofed Port", WithField(joinOf(7), 49, good.port) },
        { "state for another slot", StateBytes(0, 999) },
        { "state for slot 4", StateBytes(4, 999) },
        { "chat without a slot", ChatBytes("spam") },
        { "200-byte chat", std::vector<uint8_t>(200, kPacketChat) },
        { "unknown kind", std::vector<uint8_t>(27, 5) },
        { "reply kind", std::vector<uint8_t>(27, kPacketStateReply) },
        { "empty", {} },
        { "garbage", std::vector<uint8_t>(5300, 0xEE) },
    };
    // A tenth of a second apart, as every address together gets only so many full lines a second.
    for (size_t i = 0; i < std::size(datagrams); ++i) {
        const auto& c = datagrams[i];
        now += 100;
        senders[i]->Send(host->OwnPort(), c.bytes);
        host->UpdateHost();
        // Every case must produce at least one red line.
        EXPECT_GE(LogCapture::CountRed(log.Take()), 1) << c.what;
    }

    // The same over a stream: each bad packet on its own connection.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        // Set for the cases after which the host must close the connection; in the others the
        // packet is refused and the connection may stay open.
        bool closes;
    } streams[] = {
        { "unknown kind", { 9, 1, 2, 3 }, true },
        { "garbage", std::vector<uint8_t>(100, 0xEE), true },
        { "status 1", WithField(join, 5, 1), false },
        { "unterminated Name", WithTextFilled(join, 29, 20), false },
        { "state for another slot", StateBytes(0, 999), false },
        { "chat without a slot", ChatBytes("spam"), false },
    };
    for (const auto& c : streams) {
        now += 100;
        // Each stream connects from a fresh address, so its refusal is logged in full.
        RawStreamPeer peer(host->OwnPort(), LoopbackAddress(address++));
        ASSERT_TRUE(peer.Send(c.bytes)) << c.what;
        std::string text;
        // Runs host frames until the refusal shows up, gathering every log line on the way.
        for (int i = 0; i < 1000 && LogCapture::CountRed(text) == 0; ++i) {
            host->UpdateHost();
            text += log.Take();
        }
        EXPECT_GE(LogCapture::CountRed(text), 1) << c.what;
        if (c.closes) {
            bool closed = false;
            for (int i = 0; i < 10000 && !closed; ++i)
                closed = peer.Closed();
            EXPECT_TRUE(closed) << c.what;
        }
    }

    // After all the refusals the good peer still holds slot 0 with its name, port, state and
    // single chat, and slot 1 is still free.
    EXPECT_EQ(host->ConnectedCount(), 1);
    EXPECT_STREQ(host->Peer(0).Name.data(), "Good");
    EXPECT_EQ(host->Peer(0).Port, good.port);
    EXPECT_EQ(host->State(0).x, 55);
    EXPECT_EQ(host->Peer(0).object.x, 55);
    EXPECT_EQ(host->ChatCounter(), 1u);
    EXPECT_STREQ(host->Chat(0).text.data(), "first");
    EXPECT_EQ(host->Peer(1).Port, 0);
}

TEST_F(NetSessionTest, StreamsAreCutByPacketLengthAcrossSplitAndMergedWrites)
{
    RawStreamPeer peer(host->OwnPort());
    const std::vector<uint8_t> join = JoinBytes(Player("Slow", 7777));
    // The join arrives one byte per write, with an update after each, so the host must keep
    // partial bytes until the packet is complete.
    for (const uint8_t byte : join) {
        ASSERT_TRUE(peer.Send(std::span(&byte, 1)));
        host->UpdateHost();
    }
    // Gives the host a few more updates in case the last bytes are read late.
    for (int i = 0; i < 100 && host->ConnectedCount() == 0; ++i)
        host->UpdateHost();
    ASSERT_EQ(host->ConnectedCount(), 1);
    EXPECT_EQ(host->Peer(0).Port, 7777);

    // A state and a chat in one write, then each reaches its handler.
    std::vector<uint8_t> both = StateBytes(0, 31);
    const std::vector<uint8_t> chat = ChatBytes("together");
    both.insert(both.end(), chat.begin(), chat.end());
    ASSERT_TRUE(peer.Send(both));
    for (int i = 0; i < 100 && host->ChatCounter() == 0; ++i)
        host->UpdateHost();
    EXPECT_EQ(host->State(0).x, 31);
    EXPECT_EQ(host->ChatCounter(), 1u);
    // The chat is credited to slot 0, the slot this connection holds.
    EXPECT_EQ(host->Chat(0).sender, 0);

    // A second connection can't take the slot of the live one.
    RawStreamPeer thief(host->OwnPort());
    ASSERT_TRUE(thief.Send(JoinBytes(Player("Thief", 7777))));
    for (int i = 0; i < 100; ++i)
        host->UpdateHost();
    EXPECT_STREQ(host->Peer(0).Name.data(), "Slow");
    EXPECT_EQ(LogCapture::CountRed(log.Take()), 1);
}

TEST_F(NetSessionTest, TheQueueRefusesOversizedMessagesAndKeepsThirty)
{
    // A 3201-byte message is refused at once and not queued.
    const std::vector<uint8_t> big(3201, 1);
    EXPECT_FALSE(host->QueueDatagram(big, { net::kLoopback, 9 }));
    const std::vector<uint8_t> small(10, 1);
    RawDatagramPeer sink;
    // Exactly kSendQueueLength messages fit; the next one is refused, and each of the two refusals
    // logs a red line.
    for (int i = 0; i < kSendQueueLength; ++i)
        EXPECT_TRUE(host->QueueDatagram(small, { net::kLoopback, sink.port }));
    EXPECT_FALSE(host->QueueDatagram(small, { net::kLoopback, sink.port }));
    EXPECT_EQ(LogCapture::CountRed(log.Take()), 2);
    // DrainSendQueue returns how many messages it sent and leaves the queue empty.
    EXPECT_EQ(host->DrainSendQueue(), kSendQueueLength);
    EXPECT_EQ(host->QueuedCount(), 0);
    int received = 0;
    // Polls until every 10-byte datagram has been read, giving up after 100000 tries.
    for (int i = 0; i < 100000 && received < kSendQueueLength; ++i)
        received += sink.Take().size() == 10 ? 1 : 0;
    EXPECT_EQ(received, kSendQueueLength);
}

TEST_F(NetSessionTest, TheSenderThreadDeliversAndStopsWithTheSession)
{
    auto client = std::make_unique<NetSession>();
    // The last argument true starts the session's own sender thread, so this client never calls
    // DrainSendQueue.
    ASSERT_TRUE(client->StartClient(NetSettings { "127.0.0.1", host->OwnPort(), 0, "Threaded" }, true));
    ASSERT_TRUE(client->SendOwnPeerRecord());
    // The only wait on real time in these tests, and a bounded one.
    for (int i = 0; i < 2000 && host->ConnectedCount() == 0; ++i) {
        host->UpdateHost();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(host->ConnectedCount(), 1);
    // Stop ends the session: afterwards it reports not started and no clients.
    client->Stop();
    EXPECT_FALSE(client->Started());
    EXPECT_EQ(client->ClientCount(), 0);
    // Stopped, the session starts again.
    EXPECT_TRUE(client->StartClient(NetSettings { "127.0.0.1", host->OwnPort(), 0, "Again" }, true));
}

namespace {

// Repeats one kana; the long-name case below expects each one to take two bytes, so 60 of them
// make 120.
std::string JapaneseName(int characters)
{
    std::string name;
    for (int i = 0; i < characters; ++i)
        name += "あ";
    return name;
}

} // namespace

TEST(NetSettingsFile, ReadsFourValuesWithinTheirLimits)
{
    // A directory named after the process id keeps concurrent runs of the test apart.
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("tessaly_net_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "NetSetting.txt").string();
    // Worked limits: a 150-byte name is cut to 99, and 60 two-byte characters are cut to 98, since
    // the 50th would end at byte 100.
    const struct {
        const char* what;
        std::string text;
        bool ok;
        const char* ip;
        int32_t destination, own;
        size_t nameLength;
    } cases[] = {
        { "plain", "192.168.0.2\n12525\n12526\nAlice\n", true, "192.168.0.2", 12525, 12526, 5 },
        { "one line", "host.example 1 2 Bob", true, "host.example", 1, 2, 3 },
        { "long name", "h 1 2 " + std::string(150, 'n'), true, "h", 1, 2, 99 },
        // A double-byte character that would straddle the limit is left out whole.
        { "long Japanese name", "h 1 2 " + JapaneseName(60), true, "h", 1, 2, 98 },
        { "port too large", "h 70000 2 Bob", false, "", 0, 0, 0 },
        { "negative port", "h 1 -2 Bob", false, "", 0, 0, 0 },
        { "port not a number", "h x 2 Bob", false, "", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        // The file is rewritten for each case and read by a fresh session.
        std::ofstream(path, std::ios::binary) << c.text;
        NetSession session;
        // ReadSettings returns whether the text parsed; the values are checked only when it did.
        EXPECT_EQ(session.ReadSettings(path.c_str()), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(session.Settings().hostIp, c.ip) << c.what;
        EXPECT_EQ(session.Settings().destinationPort, c.destination) << c.what;
        EXPECT_EQ(session.Settings().ownPort, c.own) << c.what;
        EXPECT_EQ(session.Settings().playerName.size(), c.nameLength) << c.what;
    }
    std::filesystem::remove_all(dir);

    // Clears the recorded message boxes so that only the box for the missing file is counted.
    plat::os::clear_shown_boxes();
    NetSession session;
    EXPECT_FALSE(session.ReadSettings((dir / "missing.txt").string().c_str()));
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    EXPECT_EQ(plat::os::shown_boxes()[0].text, "DATA読み込みエラー");
    EXPECT_EQ(plat::os::shown_boxes()[0].caption, "SaveDataが読み込めませんでした");
}

TEST_F(NetSessionTest, AClientTakesOnlyWellFormedAnswersFromItsHost)
{
    // A stand-in host that answers by hand.
    RawDatagramPeer fakeHost;
    NetSession client;
    // Started without the sender thread, so the test drains the queue itself.
    ASSERT_TRUE(client.StartClient(NetSettings { "127.0.0.1", fakeHost.port, 0, "Alice" }, false));
    ASSERT_TRUE(client.SendOwnPeerRecord());
    client.DrainSendQueue();
    std::vector<uint8_t> join;
    for (int i = 0; i < 10000 && join.empty(); ++i)
        join = fakeHost.Take();
    ASSERT_EQ(join.size(), kPeerRecordBytes); // the record alone, not a padded 5300-byte block

    // The good answer gives slot 0 and lists Alice's own record, decoded from the join she sent.
    JoinReply reply;
    reply.slot = 0;
    PeerRecord alice;
    ASSERT_TRUE([&] {
        std::string error;
        return DecodePeerRecord(join, alice, error);
    }());
    reply.peers = { alice };
    const std::vector<uint8_t> good = EncodeJoinReply(reply);
    // The bad answers: a count of 5, beyond four slots; 2740 bytes claiming four slots, short of
    // the 2751 they need; the good reply less its last byte; a 3-byte state reply; and a lone join
    // kind byte.
    std::vector<uint8_t> tooMany = good;
    tooMany[1] = 5;
    std::vector<uint8_t> bigBlob(2740, 0);
    bigBlob[0] = kPacketJoinReply;
    bigBlob[1] = 4;
    const std::vector<std::vector<uint8_t>> bad { tooMany, bigBlob, std::vector<uint8_t>(good.begin(), good.end() - 1),
        { kPacketStateReply, 0, 0 }, { kPacketJoin } };
    // Three client updates per delivery give the datagram time to arrive.
    auto deliver = [&](RawDatagramPeer& from, const std::vector<uint8_t>& bytes) {
        from.Send(client.OwnPort(), bytes);
        for (int i = 0; i < 3; ++i)
            client.UpdateClient();
    };
    log.Take();
    for (const auto& bytes : bad)
        deliver(fakeHost, bytes);
    // One red line per bad answer, and none of them gives the client a slot.
    EXPECT_EQ(LogCapture::CountRed(log.Take()), static_cast<int>(bad.size()));
    EXPECT_EQ(client.OwnSlot(), -1);

    // A good answer, but from someone else, is not the host's.
    RawDatagramPeer stranger(LoopbackAddress(2));
    deliver(stranger, good);
    EXPECT_EQ(LogCapture::CountRed(log.Take()), 1);
    EXPECT_EQ(client.OwnSlot(), -1);

    // Only the well-formed answer from the host's address sets the slot and the peer list.
    deliver(fakeHost, good);
    EXPECT_EQ(client.OwnSlot(), 0);
    EXPECT_EQ(client.ConnectedCount(), 1);
    EXPECT_STREQ(client.Peer(0).Name.data(), "Alice");
}
