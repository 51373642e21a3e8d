/*
 * Runs the network lobby as a scene, one frame per call through RunLobby: init on the first call,
 * then update, draw and music, and release once ScenePhase reaches kLobbyDone. The host side
 * starts the shared NetSession as host on NetLobbyHostPort. It then draws a diagnostic screen: its
 * own address, the session's notices, the socket connections, the peer table, each peer's player
 * state and the chat history. The client side starts a client and lists the peers. Both sides
 * share the sprite and font setup of InitCommon and ReleaseCommon. Neither starts a session again
 * if one is already running.
 */
#include "game/frontend/net_lobby_scene.h"

#include "engine/app/engine_api.h"
#include "engine/render2d/font.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"
#include "game/field/records/party_state.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/framework/text_writer.h"
#include "game/frontend/net_session.h"
#include "platform/gfx/types.h"

#include <array>
#include <cstring>

// The port the host lobby both receives and sends on; it is read each time HostInit starts a
// session.
int32_t NetLobbyHostPort = kLobbyPort;

namespace {

constexpr uint32_t kClearTarget = 0x1;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The lobby was laid out for this face; the machine's Japanese gothic face stands in for it.
constexpr const char* kLobbyFace = "ＭＳ ゴシック";

// Where the engine's socket layer writes a connection's host name and address.
constexpr size_t kHostNameBytes = 260;
constexpr size_t kAddressBytes = 64;

CFont* g_font = nullptr;

// A screen line's y: the first at the start, each next one step lower.
class LinePen {
public:
    explicit LinePen(int32_t y)
        : y_(y)
    {
    }
    // The y of the line to draw now; the pen moves on by one step.
    int32_t Next()
    {
        const int32_t y = y_;
        y_ += kLobbyLineStep;
        return y;
    }
    // A gap of `gap` between the last line drawn and the next.
    void Gap(int32_t gap) { y_ += gap - kLobbyLineStep; }

private:
    int32_t y_;
};

template <size_t N> std::string Field(const std::array<char, N>& field)
{
    // The whole array, all N bytes, goes to LobbyFieldText.
    return LobbyFieldText(std::string_view(field.data(), N));
}

void LoadSceneImages()
{
    SceneSprites[0].Load("resource\\BMP\\title\\title01.bmp", 1, 1, 0, 0, false);
    SceneSprites[1].Load("resource\\BMP\\title\\title02.bmp", 1, 1, 0, 0, false);
    SceneSprites[2].Load("resource\\BMP\\title\\title03.bmp", 1, 1, 0, 0, false);
    SceneSprites[3].Load("resource\\BMP\\title\\title04.bmp", 1, 6, 0, 0, false);
    SceneSprites[4].Load("resource\\BMP\\title\\title05.bmp", 1, 1, 0, 0, false);
}

void InitCommon()
{
    LoadSceneImages();
    LoadKeyConfig(&KeyConfig);
    SceneFrameCounter = 0;
    ScenePhase = kLobbyRunning;
    SceneTimer = 0;
    SceneCursor = 0;
    SceneResult = kSceneRunning;
    SceneInitialized = 1;
    LoadSaveCharacters();
    // A font that cannot be made stays null: the screens then show their panels only.
    g_font = FontCreate(kLobbyFace, kLobbyFontSize, false, false);
}

void ReleaseCommon()
{
    SceneInitialized = 0;
    TextureRelease(g_font);
    g_font = nullptr;
    for (CellImage& sprite : SceneSprites)
        sprite.Release();
}

void Panel(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const plat::gfx::Rect rect { left, top, right, bottom };
    Zoro3D_Clear(kClearTarget, kLobbyPanel, &rect);
}

// ---- Host -----------------------------------------------------------------------------------

void HostInit()
{
    InitCommon();
    NetSession& session = GetNetSession();
    if (session.Started())
        return; // a second visit finds it running
    NetSettings settings = session.Settings();
    settings.destinationPort = NetLobbyHostPort;
    settings.ownPort = NetLobbyHostPort;
    // The send thread starts only if StartHost succeeded; if it failed, the screen still draws
    // with no session.
    if (session.StartHost(settings))
        session.StartSendThread();
}

void HostDraw()
{
    // Nothing is drawn on a frame where TextWriter::Begin fails.
    if (!TextWriter::Begin())
        return;
    Zoro3D_Clear(kClearTarget, kBlack, nullptr);
    Panel(5, 5, 256, 75);
    Panel(5, 80, 256, 475);
    Panel(260, 5, 635, 475);
    FontPush(g_font, true);

    const NetSession& session = GetNetSession();
    // The host name's length is bounded by strnlen to kHostNameBytes before it is cut for display.
    FontDrawText(10, 10, kWhite, "ホスト名   : %s",
        LobbyFieldText(std::string_view(session.HostName(), strnlen(session.HostName(), kHostNameBytes))).c_str());
    FontDrawText(10, 25, kWhite, "IPアドレス : %s", Field(session.OwnHost().addresses[0]).c_str());
    FontDrawText(10, 40, kWhite, "受信ポート番号 : %d", session.OwnPort());
    FontDrawText(10, 55, kWhite, "フレーム時間: %d", static_cast<int32_t>(session.FrameTime()));
    // The log area tells what the session did on its own, such as freeing a silent player's slot.
    const std::vector<std::string>& notices = session.Notices();
    // Exactly kLobbyLogLines rows are drawn from y 10, kLobbyLineStep apart, blank past the last
    // notice.
    for (int32_t k = 0; k < kLobbyLogLines; ++k) {
        const size_t line = static_cast<size_t>(k);
        FontDrawText(270, 10 + kLobbyLineStep * k, kWhite, "%s",
            line < notices.size() ? LobbyFieldText(notices[line]).c_str() : "");
    }

    // Connections, peers, player states and chat run down the left column from y 80. The state and
    // chat blocks each start after a kLobbyBlockGap gap.
    LinePen pen(80);
    const uint32_t connections = SocketGetConnectionCount();
    for (uint32_t i = 0; i < connections; ++i) {
        std::array<char, kHostNameBytes> name {};
        std::array<char, kAddressBytes> address {};
        // Each connection's name and address are written into zeroed local buffers sized as the
        // socket layer writes them.
        SocketGetConnectionInfo(i, name.data(), address.data());
        FontDrawText(10, pen.Next(), kWhite, "%s : %s", Field(name).c_str(), Field(address).c_str());
    }
    FontDrawText(10, pen.Next(), kWhite, "ConnectCount:%d", session.ConnectedCount());
    FontDrawText(10, pen.Next(), kWhite, "MessageNowID:%d", static_cast<int32_t>(session.ChatCounter()));
    for (int slot = 0; slot < kMaxPeers; ++slot) {
        const PeerRecord& peer = session.Peer(slot);
        // A peer slot with port 0 is empty and is skipped, here, in the state list and in the
        // client's list.
        if (peer.Port == 0)
            continue;
        FontDrawText(10, pen.Next(), kWhite, "No:[%d] Name:[%s] IP:[%s] Port:[%d] status:[%d] CharName:[%s]", peer.No,
            Field(peer.Name).c_str(), Field(peer.IP).c_str(), peer.Port, peer.status, Field(peer.object.name).c_str());
    }
    pen.Gap(kLobbyBlockGap);
    for (int slot = 0; slot < kMaxPeers; ++slot) {
        if (session.Peer(slot).Port == 0)
            continue;
        const PlayerStateRecord& state = session.State(slot);
        // The eight pad bits print from bit 7 on the left to bit 0 on the right, so a pad of 0x05
        // shows 00000101.
        const auto bit = [&](int n) { return static_cast<int>((state.pad >> n) & 1u); };
        FontDrawText(10, pen.Next(), kWhite,
            "No:[%d]  Time:[%5d] cmd:[%d] connect_max:[%d]    x:[%4d] y:[%4d] z:[%4d] "
            ",pad[%01d%01d%01d%01d%01d%01d%01d%01d]",
            state.No, static_cast<int32_t>(state.Time), state.cmd, state.connect_max, state.x, state.y, state.z, bit(7),
            bit(6), bit(5), bit(4), bit(3), bit(2), bit(1), bit(0));
    }
    pen.Gap(kLobbyBlockGap);
    for (int entry = 0; entry < kChatHistory; ++entry) {
        const ChatMessage& chat = session.Chat(entry);
        FontDrawText(10, pen.Next(), kWhite, "%2d ID:[%5d] no:[%2d] len:[%2d] str:[%s]", entry,
            static_cast<int32_t>(chat.ID), chat.sender, chat.len, Field(chat.text).c_str());
    }
    FontPop();
}

void HostRelease()
{
    ReleaseCommon();
    // The font and sprites are freed first, then the send thread that HostInit started is closed.
    GetNetSession().CloseSendThread();
}

// ---- Client ---------------------------------------------------------------------------------

void ClientInit()
{
    InitCommon();
    NetSession& session = GetNetSession();
    // As on the host side, a session that is already running is left as it is.
    if (!session.Started())
        session.StartClient(0);
}

void ClientDraw()
{
    if (!TextWriter::Begin())
        return;
    Zoro3D_Clear(kClearTarget, kBlack, nullptr);
    Panel(5, 5, 256, 75);
    Panel(260, 5, 635, 475);
    FontPush(g_font, true);
    // The client screen was given no host name or address to show.
    FontDrawText(10, 10, kWhite, "ホスト名   : %s", "");
    FontDrawText(10, 25, kWhite, "IPアドレス : %s", "");
    // The client shows the fixed kLobbyPort, not NetLobbyHostPort.
    FontDrawText(10, 40, kWhite, "ポート番号 : %d", kLobbyPort);
    const NetSession& session = GetNetSession();
    LinePen pen(10);
    for (int slot = 0; slot < kMaxPeers; ++slot) {
        const PeerRecord& peer = session.Peer(slot);
        if (peer.Port == 0)
            continue;
        FontDrawText(270, pen.Next(), kWhite, "No:[%d] Name:[%s] IP:[%s] Port:[%d] ", peer.No, Field(peer.Name).c_str(),
            Field(peer.IP).c_str(), peer.Port);
    }
    FontPop();
}

template <class Init, class Update, class Draw, class Release>
int32_t RunLobby(Init init, Update update, Draw draw, Release release)
{
    if (SceneInitialized == 0)
        init();
    update();
    draw();
    Bgm::Play(1);
    // Release runs in the same frame as the update that set kLobbyDone, after that frame has been
    // drawn.
    if (ScenePhase == kLobbyDone)
        release();
    return SceneResult;
}

} // namespace

std::string LobbyFieldText(std::string_view field)
{
    // Returns the prefix of the view whose length SjisCutLength gives for the whole field size.
    return std::string(field.substr(0, SjisCutLength(field, field.size())));
}

int32_t RunNetHostScene() { return RunLobby(HostInit, UpdateNetHostScene, HostDraw, HostRelease); }

int32_t RunNetClientScene()
{
    // The client's update is the session's UpdateClient. Its release is ReleaseCommon alone,
    // without the host's CloseSendThread.
    return RunLobby(
        ClientInit, [] { GetNetSession().UpdateClient(); }, ClientDraw, ReleaseCommon);
}
