// The host under the ways a peer, or a crowd of them, can try to hold the lobby, its log or the
// bytes it sends: every one of them is bounded and the players still get through.
#include "game/frontend/net_session.h"

#include "game/frontend/net_session_test_fixture.h"
#include "game/frontend/net_wire_test_support.h"

#include "engine/render2d/log_capture_test_support.h"
#include "platform/os/le_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace net = plat::net;

namespace {

// Every datagram waiting at the peer; the first may take a moment.
std::vector<std::vector<uint8_t>> TakeAll(RawDatagramPeer& peer)
{
    // Polls up to 2000 times for the first datagram, then drains until Take returns empty; a peer
    // that was sent nothing costs the full 2000 polls.
    std::vector<std::vector<uint8_t>> taken;
    for (int i = 0; i < 2000 && taken.empty(); ++i) {
        if (std::vector<uint8_t> bytes = peer.Take(); !bytes.empty())
            taken.push_back(std::move(bytes));
    }
    while (true) {
        std::vector<uint8_t> bytes = peer.Take();
        if (bytes.empty())
            break;
        taken.push_back(std::move(bytes));
    }
    return taken;
}

} // namespace

TEST_F(NetSessionTest, AFreedMiddleSlotLeavesTheCountTrueAndNamesReachTheLogAsText)
{
    auto alice = MakeClient("Alice");
    Join(*alice);
    RawDatagramPeer hostile;
    hostile.Send(host->OwnPort(), JoinBytes(Player("<svg onload=\"/*", hostile.port)));
    host->UpdateHost();
    RawDatagramPeer carol;
    const std::vector<uint8_t> carolJoin = JoinBytes(Player("Carol", carol.port));
    // Carol resends her join every frame, so she stays heard while only the hostile slot goes
    // silent.
    const auto frame = [&] {
        carol.Send(host->OwnPort(), carolJoin);
        Frame({ alice.get() });
        return TakeAll(carol);
    };
    // Alice holds slot 0 and the hostile peer slot 1, so this first frame puts Carol in slot 2.
    frame();
    ASSERT_EQ(host->ConnectedCount(), 3);
    ASSERT_EQ(host->Peer(2).Port, carol.port);

    // The hostile peer says nothing more: its slot, between two players, is freed.
    for (int second = 0; second <= kSlotSilenceMs / 1000; ++second) {
        // The loop runs kSlotSilenceMs / 1000 + 1 times, so the clock moves past the silence
        // limit; with a 5000 ms limit it would advance 6000 ms.
        now += 1000;
        frame();
    }
    ASSERT_EQ(host->ConnectedCount(), 2);
    ASSERT_EQ(host->Peer(1).Port, 0);
    // The markup name may reach the log only in escaped form; the raw "<svg" must not appear
    // anywhere.
    const std::string text = log.TakeEscaped();
    EXPECT_NE(text.find("Name:[&lt;svg onload=&quot;/*]"), std::string::npos) << text;
    EXPECT_EQ(text.find("<svg"), std::string::npos);

    // The replies count the two players and list just them, each record naming its slot.
    std::vector<uint8_t> state = StateBytes(2, 7);
    carol.Send(host->OwnPort(), state);
    // This frame carries both Carol's state and her join, so two replies come back, one of each
    // kind.
    const std::vector<std::vector<uint8_t>> replies = frame();
    ASSERT_EQ(replies.size(), 2u);
    for (const std::vector<uint8_t>& bytes : replies) {
        // Byte 1 holds the connected count in both reply kinds.
        EXPECT_EQ(bytes[1], 2) << "connected count, kind " << int(bytes[0]);
        std::string error;
        if (bytes[0] == kPacketJoinReply) {
            JoinReply reply;
            ASSERT_TRUE(DecodeJoinReply(bytes, reply, error)) << error;
            ASSERT_EQ(reply.peers.size(), 2u);
            // The records keep their slot numbers, 0 and 2, instead of being packed into 0 and 1.
            EXPECT_EQ(reply.peers[0].No, 0);
            EXPECT_EQ(reply.peers[1].No, 2);
            EXPECT_STREQ(reply.peers[1].Name.data(), "Carol");
        } else {
            StateReply reply;
            ASSERT_TRUE(DecodeStateReply(bytes, reply, error)) << error;
            ASSERT_EQ(reply.states.size(), 2u);
            EXPECT_EQ(reply.states[0].No, 0);
            EXPECT_EQ(reply.states[1].No, 2);
            EXPECT_EQ(reply.states[1].x, 7);
        }
    }
    // A client places each record by its slot.
    frame();
    EXPECT_EQ(alice->ConnectedCount(), 2);
    EXPECT_STREQ(alice->Peer(0).Name.data(), "Alice");
    // Slot 1 stays empty on Alice's side too.
    EXPECT_EQ(alice->Peer(1).Port, 0);
    EXPECT_STREQ(alice->Peer(2).Name.data(), "Carol");
}

TEST_F(NetSessionTest, SlotsHeardFarLessOftenThanAPlayerSendsAreFreedAndTheClockRunsAgain)
{
    // Four ports of one machine: 0 and 2 play, sending every frame; 1 and 3 hold their slots with
    // a state now and then, each one behind the frame time.
    const std::vector<std::unique_ptr<RawDatagramPeer>> peers = FillWithDatagramPlayers();
    ASSERT_EQ(host->ConnectedCount(), 4);
    const auto sendState = [&](int slot, uint32_t time) {
        std::vector<uint8_t> state = StateBytes(static_cast<uint8_t>(slot), 1);
        // Writes the claimed frame time as a little-endian value at byte 23 of the state; the slow
        // slots send 0, which always lags behind.
        plat::le::put_u32(state, 23, time);
        peers[static_cast<size_t>(slot)]->Send(host->OwnPort(), state);
    };
    const uint32_t held = host->FrameTime();
    int frame = 0;
    for (; frame < 2 * kRateWindowFrames && host->ConnectedCount() > 2; ++frame) {
        // The frame time stays put while a held slot lags behind it.
        EXPECT_EQ(host->FrameTime(), held);
        now += 1000.0 / 60;
        for (int slot = 0; slot < 4; ++slot) {
            if (slot % 2 == 0 || frame % 100 == 0)
                sendState(slot, slot % 2 == 0 ? host->FrameTime() : 0);
        }
        host->UpdateHost();
        host->DrainSendQueue();
        for (auto& peer : peers)
            while (!peer->Take().empty()) { }
    }
    // The slow slots must be freed within one rate window plus a few frames.
    EXPECT_LE(frame, kRateWindowFrames + 4);
    EXPECT_EQ(host->ConnectedCount(), 2);
    EXPECT_EQ(host->Peer(1).Port, 0);
    EXPECT_EQ(host->Peer(3).Port, 0);
    ASSERT_EQ(host->Notices().size(), 2u);
    EXPECT_EQ(host->Notices()[0].rfind("No:[1] Name:[P1] heard in ", 0), 0u) << host->Notices()[0];
    EXPECT_NE(host->Notices()[1].find("of 300 frames: slot freed"), std::string::npos) << host->Notices()[1];

    // With only the two players left, sending the current time lets the frame time advance again.
    for (int i = 0; i < 4; ++i) {
        for (const int slot : { 0, 2 })
            sendState(slot, host->FrameTime());
        host->UpdateHost();
    }
    EXPECT_GT(host->FrameTime(), held);
    RawDatagramPeer newcomer;
    newcomer.Send(host->OwnPort(), JoinBytes(Player("New", newcomer.port)));
    host->UpdateHost();
    // The newcomer takes slot 1, the lowest freed slot.
    EXPECT_EQ(host->Peer(1).Port, newcomer.port);
}

TEST_F(NetSessionTest, StatesAreAnsweredOnlyToTheSlotsOwnSenderAndOnceAFrame)
{
    RawDatagramPeer a, b, stranger;
    for (RawDatagramPeer* peer : { &a, &b }) {
        peer->Send(host->OwnPort(), JoinBytes(Player("P", peer->port)));
        host->UpdateHost();
    }
    // The join replies are cleared so each case counts only answers to states.
    host->DrainSendQueue();
    TakeAll(a);
    TakeAll(b);
    ASSERT_EQ(host->ConnectedCount(), 2);

    struct Case {
        const char* what;
        RawDatagramPeer* from;
        uint8_t slot;
        int sent;
        size_t answered;
    };
    // A burst of 10 states from the slot's own sender is answered once in that frame. States from
    // a sender that never joined, or naming another player's slot, get no answer.
    const Case cases[] = {
        { "a burst from the slot's own sender", &a, 0, 10, 1 },
        { "the next frame", &a, 0, 1, 1 },
        { "a sender that never joined", &stranger, 0, 3, 0 },
        { "another player's slot", &b, 0, 3, 0 },
        { "its own slot", &b, 1, 2, 1 },
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.sent; ++i)
            c.from->Send(host->OwnPort(), StateBytes(c.slot, i));
        host->UpdateHost();
        host->DrainSendQueue();
        EXPECT_EQ(TakeAll(*c.from).size(), c.answered) << c.what;
    }
    // b's last state for its own slot was StateBytes(1, 1): the second of two sends, i = 1. So x
    // == 1 shows each state was applied and the last one kept.
    EXPECT_EQ(host->State(1).x, 1) << "every state is taken; only the answer is once a frame";
}

TEST_F(NetSessionTest, ACrowdOfConnectsDoesNotKeepAJoinOut)
{
    struct Case {
        const char* what;
        bool crowdFirst;
        int32_t port;
    };
    for (const Case& c :
        { Case { "the crowd before the player", true, 6100 }, Case { "the crowd after the player", false, 6101 } }) {
        std::vector<std::unique_ptr<RawStreamPeer>> crowd;
        const auto connectCrowd = [&] {
            for (int i = 0; i < 40; ++i)
                crowd.push_back(std::make_unique<RawStreamPeer>(host->OwnPort()));
        };
        if (c.crowdFirst)
            connectCrowd();
        RawStreamPeer player(host->OwnPort());
        player.Send(JoinBytes(Player("Player", c.port)));
        if (!c.crowdFirst)
            connectCrowd();
        std::vector<uint8_t> reply;
        // Up to 5 frames, each polling the player up to 1000 times for a reply.
        for (int frame = 0; frame < 5 && reply.empty(); ++frame) {
            host->UpdateHost();
            host->DrainSendQueue();
            for (int i = 0; i < 1000 && reply.empty(); ++i)
                reply = player.Take();
        }
        ASSERT_GE(reply.size(), 3u) << c.what;
        // Byte 2 of the reply must not be the slot-full code; the 40 idle connections did not
        // crowd the join out.
        EXPECT_NE(reply[2], kSlotFull) << c.what;
        // Connections that have not joined stay within the waiting limit.
        EXPECT_LE(host->ClientCount() - host->JoinedClientCount(), kMaxWaitingConnections) << c.what;
    }
}

TEST_F(NetSessionTest, ConnectionsResetByTheHundredAreLoggedWithinTheRefusalLimits)
{
    constexpr int kResets = 30;
    for (int i = 0; i < kResets; ++i) {
        RawStreamPeer peer(host->OwnPort());
        // Frames run until the host has accepted the connection.
        for (int frame = 0; frame < 1000 && host->ClientCount() == 0; ++frame)
            host->UpdateHost();
        ASSERT_EQ(host->ClientCount(), 1);
        // The reset makes the host's next recv fail, and that failure is refused and the
        // connection dropped.
        peer.Reset();
        for (int frame = 0; frame < 1000 && host->ClientCount() > 0; ++frame)
            host->UpdateHost();
        ASSERT_EQ(host->ClientCount(), 0);
    }
    const std::string text = log.Take();
    // Of the 30 resets from one address, only kLinesInFull are logged in full; the rest are
    // counted.
    EXPECT_EQ(LogCapture::CountRed(text), RefusalLog::kLinesInFull) << text;
    EXPECT_NE(text.find("recv failed (10054)"), std::string::npos) << text;
    // Once the summary period passes, one line reports the rest: 30 - kLinesInFull more from
    // 127.0.0.1.
    now += RefusalLog::kSummaryMs;
    host->UpdateHost();
    const std::string summary = log.Take();
    EXPECT_NE(summary.find(std::to_string(kResets - RefusalLog::kLinesInFull) + " more packets from 127.0.0.1"),
        std::string::npos)
        << summary;
}
