// The network lobby, headless, against real peers on loopback: the game's host screen with a
// client session of the test joining, sending its state and chatting, and a malformed-packet
// sender beside it; the game's client screen pointed at a host session of the test. Both
// screens are checked line by line against the font and by golden image.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "engine/render2d/font.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/net_lobby_scene.h"
#include "game/frontend/net_session.h"
#include "game/frontend/net_wire_test_support.h"
#include "platform/net/net.h"
#include "platform/os/le_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace net = plat::net;

constexpr const char* kFace = "ＭＳ ゴシック";
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kCharWidth = kLobbyFontSize / 2; // every lobby text is laid out at fixed pitch

// One text line of a lobby screen, looked for between columns x0 and x1.
struct Line {
    int32_t x, y;
    std::string text;
    int32_t x0 = 0, x1 = 640;
};

// Draws each expected line with a font like the lobby's on a scratch texture and compares the
// rows of its line on the frame: white exactly where the font sets pixels (an empty text: no white
// at all). Runs while the engine
// is up (inside a frame callback). Returns what differs.
std::vector<std::string> CompareLines(const scenario::Image& frame, const std::vector<Line>& lines)
{
    std::vector<std::string> problems;
    CFont* font = FontCreate(kFace, kLobbyFontSize, false, false);
    CTexture* scratch = TextureCreate(640, 16, FormatKind::AlphaUncompressedFirst);
    if (!font || !scratch) {
        problems.push_back("no font or scratch texture");
        TextureRelease(font);
        TextureRelease(scratch);
        return problems;
    }
    font->SetTarget(scratch);
    for (const Line& line : lines) {
        scratch->Fill(0);
        font->Begin(false);
        font->DrawText(line.x, 0, kWhite, line.text.c_str());
        font->End();
        int32_t pitch = 0;
        void* bits = nullptr;
        if (!scratch->Lock(nullptr, &pitch, &bits, nullptr, nullptr, nullptr)) {
            problems.push_back("scratch texture cannot be locked");
            break;
        }
        int32_t lit = 0, wrong = 0;
        for (int32_t row = 0; row < kLobbyLineStep; ++row) {
            for (int32_t x = line.x0; x < line.x1; ++x) {
                uint32_t texel = 0;
                std::memcpy(&texel, static_cast<const uint8_t*>(bits) + size_t(row) * pitch + size_t(x) * 4, 4);
                const bool set = (texel >> 24) == 0xFF;
                const bool white = (frame.at(x, line.y + row) & 0xFFFFFF) == 0xFFFFFF;
                lit += set;
                wrong += set != white;
            }
        }
        scratch->Unlock();
        // An empty text asks for a line with nothing on it.
        if (wrong > 0 || (lit == 0) != line.text.empty())
            problems.push_back("line at y " + std::to_string(line.y) + " is not \"" + line.text + "\" ("
                + std::to_string(wrong) + " pixels differ)");
    }
    font->SetTarget(nullptr);
    TextureRelease(font);
    TextureRelease(scratch);
    return problems;
}

// Paints over a value that differs from run to run (a port the system chose, the machine's name)
// with the background under its line, so that the golden image holds only what is fixed.
void Blank(scenario::Image& image, int32_t x, int32_t y, int32_t chars)
{
    const uint32_t background = image.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y + kLobbyLineStep - 1));
    for (int32_t row = 0; row < kLobbyLineStep - 1; ++row)
        for (int32_t col = x; col < x + chars * kCharWidth && col < static_cast<int32_t>(image.width); ++col)
            image.pixels[size_t(y + row) * image.width + size_t(col)] = background;
}

int32_t TextWidthChars(const std::string& text) { return static_cast<int32_t>(text.size()); }

// The malformed packets a stranger sends at the host: each must be refused, none may show.
std::vector<std::vector<uint8_t>> MalformedPackets(uint16_t strangerPort, uint16_t goodPort)
{
    const std::vector<uint8_t> join = JoinBytes(Player("Bad", strangerPort));
    PlayerStateRecord state;
    state.x = 999;
    std::vector<uint8_t> stateBytes(kPlayerStateBytes);
    EncodePlayerState(state, std::span<uint8_t, kPlayerStateBytes>(stateBytes.data(), kPlayerStateBytes));
    return {
        std::vector<uint8_t>(join.begin(), join.end() - 1), // short join
        WithField(join, 5, 1), // status 1
        WithTextFilled(join, 9, 20), // unterminated IP
        WithTextFilled(join, 29, 20), // unterminated Name
        WithField(join, 53 + 64, 9), // no job
        WithField(join, 49, goodPort), // someone else's Port
        stateBytes, // a state for the good peer's slot
        ChatBytes("spam"), // a chat without a slot
        std::vector<uint8_t>(200, kPacketChat),
        std::vector<uint8_t>(5300, 0xEE),
    };
}

class LobbyScenario : public ::testing::Test {
protected:
    void SetUp() override { NetLobbyHostPort = 0; }
    void TearDown() override { NetLobbyHostPort = kLobbyPort; }
};

} // namespace

TEST_F(LobbyScenario, HostListsItsClientStateAndChatsAndNoStranger)
{
    std::unique_ptr<NetSession> client;
    std::unique_ptr<RawDatagramPeer> stranger;
    bool stateSent = false, chatsSent = false;
    uint64_t strangerDone = 0;
    std::optional<scenario::Image> shot;
    std::vector<std::string> problems;
    uint16_t hostPort = 0, clientPort = 0;

    scenario::Script script;
    script.frame_limit = 120; // the lobbies settle within a few frames
    script.start_scene = kSceneNetHost; // no scene change leads here
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.every_frame([&](const scenario::FrameView& view) {
        NetSession& host = GetNetSession();
        if (shot || !host.Started() || !host.IsHost())
            return;
        if (!client) {
            hostPort = host.OwnPort();
            client = std::make_unique<NetSession>();
            ASSERT_TRUE(client->StartClient(NetSettings { "127.0.0.1", hostPort, 0, "Client" }, false));
            clientPort = client->OwnPort();
            GameObject mira;
            CopyField(mira.name, "Mira");
            client->SetOwnObject(mira);
        }
        client->UpdateClient(); // its record to the host, the host's answers taken
        const int slot = client->OwnSlot();
        if (slot >= 0 && !stateSent) {
            client->SendState(120, -30, 200, 0xA5);
            stateSent = true;
            stranger = std::make_unique<RawDatagramPeer>();
            for (const auto& packet : MalformedPackets(stranger->port, clientPort))
                stranger->Send(hostPort, packet);
            strangerDone = view.number;
        }
        if (stateSent && !chatsSent && client->State(slot).x == 120) {
            client->SendChat("hello");
            client->SendChat("こんにちは");
            chatsSent = true;
        }
        client->DrainSendQueue();
        // The host took everything while this frame was drawn.
        if (host.ChatCounter() == 2 && host.State(0).x == 120 && view.number > strangerDone + 1) {
            shot = view.back_buffer();
        }
        if (!shot)
            return;

        const std::string hostName = LobbyFieldText(std::string_view(host.HostName(), strnlen(host.HostName(), 260)));
        const std::string address(host.OwnHost().addresses[0].data());
        const std::string peer = "No:[0] Name:[Client] IP:[127.0.0.1] Port:[" + std::to_string(clientPort)
            + "] status:[1] CharName:[Mira]";
        const uint32_t time = host.FrameTime();
        char state[160];
        std::snprintf(state, sizeof state,
            "No:[0]  Time:[%5u] cmd:[2] connect_max:[1]    x:[ 120] y:[ -30] z:[ 200] ,pad[10100101]", time - 1);
        problems = CompareLines(*shot,
            {
                { 10, 10, "ホスト名   : " + hostName, 0, 256 },
                { 10, 25, "IPアドレス : " + address, 0, 256 },
                { 10, 40, "受信ポート番号 : " + std::to_string(hostPort), 0, 256 },
                { 10, 55, "フレーム時間: " + std::to_string(time), 0, 256 },
                { 10, 80, "ConnectCount:1" },
                { 10, 95, "MessageNowID:2" },
                { 10, 110, peer },
                { 10, 150, state },
                { 10, 190, " 0 ID:[    1] no:[ 0] len:[10] str:[こんにちは]" },
                { 10, 205, " 1 ID:[    0] no:[ 0] len:[ 5] str:[hello]" },
                { 10, 220, " 2 ID:[    0] no:[ 0] len:[ 0] str:[]" },
                { 10, 250, " 4 ID:[    0] no:[ 0] len:[ 0] str:[]" },
                { 10, 265, "", 0, 640 },
            });
        // Nothing else below the chats: the stranger left no line.
        Blank(*shot, 10 + kCharWidth * 13, 10, 28);
        Blank(*shot, 10 + kCharWidth * 13, 25, 28);
        Blank(*shot, 10 + kCharWidth * 17, 40, 5);
        Blank(*shot, 10 + kCharWidth * TextWidthChars("No:[0] Name:[Client] IP:[127.0.0.1] Port:["), 110, 5);
    });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_TRUE(result.hit_frame_limit);
    EXPECT_EQ(result.watch("scene").back(), int64_t(kSceneNetHost)) << "nothing ends the lobby";
    ASSERT_TRUE(shot) << "the client never got its state and chats through";
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    EXPECT_GE(clientPort, 10000) << "the blanked port field is five digits wide";
    EXPECT_TRUE(result.log_contains("refused"));
    // The game stopped its session at the end of the run, sender thread joined.
    EXPECT_FALSE(GetNetSession().Started());
    EXPECT_TRUE(scenario::MatchesGolden(*shot, "scene-4-net-host"));
    scenario::SaveScreenshot(*shot, "scene-4-net-host");
}

TEST_F(LobbyScenario, ClientListsThePeersItsHostReports)
{
    NetSession host;
    ASSERT_TRUE(host.StartHost(NetSettings { "", 0, 0, "Host" }));
    std::unique_ptr<NetSession> second;
    std::optional<scenario::Image> shot;
    std::vector<std::string> problems;
    uint16_t gamePort = 0;

    scenario::Script script;
    script.frame_limit = 120; // the lobbies settle within a few frames
    script.start_scene = kSceneNetClient;
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.every_frame([&](const scenario::FrameView& view) {
        if (shot)
            return;
        host.UpdateHost();
        host.DrainSendQueue();
        // The second player joins once the game's client holds slot 0.
        if (!second && host.ConnectedCount() == 1) {
            second = std::make_unique<NetSession>();
            ASSERT_TRUE(second->StartClient(NetSettings { "127.0.0.1", host.OwnPort(), 0, "Second" }, false));
        }
        if (second) {
            second->UpdateClient();
            second->DrainSendQueue();
        }
        const NetSession& game = GetNetSession();
        if (!game.Started() || game.ConnectedCount() != 2)
            return;
        shot = view.back_buffer();
        gamePort = static_cast<uint16_t>(game.Peer(0).Port);
        const std::string first = "No:[0] Name:[Player] IP:[127.0.0.1] Port:[";
        const std::string other = "No:[1] Name:[Second] IP:[127.0.0.1] Port:[";
        problems = CompareLines(*shot,
            {
                { 10, 10, "ホスト名   : ", 0, 256 },
                { 10, 25, "IPアドレス : ", 0, 256 },
                { 10, 40, "ポート番号 : 12525", 0, 256 },
                { 270, 10, first + std::to_string(game.Peer(0).Port) + "] ", 260, 640 },
                { 270, 25, other + std::to_string(second->OwnPort()) + "] ", 260, 640 },
                { 270, 40, "", 260, 640 },
            });
        Blank(*shot, 270 + kCharWidth * TextWidthChars(first), 10, 5);
        Blank(*shot, 270 + kCharWidth * TextWidthChars(other), 25, 5);
    });
    scenario::Scenario game(script);
    {
        std::ofstream settings(game.path_of("save\\NetSetting.txt"), std::ios::binary | std::ios::trunc);
        settings << "127.0.0.1\r\n" << host.OwnPort() << "\r\n0\r\nPlayer\r\n";
    }
    const scenario::Result& result = game.run();

    EXPECT_EQ(result.watch("scene").back(), int64_t(kSceneNetClient));
    ASSERT_TRUE(shot) << "the game's client never saw both peers";
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    EXPECT_GE(gamePort, 10000);
    EXPECT_STREQ(host.Peer(0).Name.data(), "Player");
    EXPECT_FALSE(GetNetSession().Started());
    EXPECT_TRUE(scenario::MatchesGolden(*shot, "scene-5-net-client"));
    scenario::SaveScreenshot(*shot, "scene-5-net-client");
}
