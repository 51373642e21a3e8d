/*
 * Runs each frame of the lobby. On the host, UpdateHost first flushes refusal summaries, closes
 * failing or unjoined connections, frees silent or slow slots and accepts new connections. It then
 * advances the shared frame time only when every held slot has caught up, and answers up to 20
 * packets through Dispatch to the join, state and chat handlers. Slot bookkeeping (m_peers,
 * m_states, m_slotOrigins and the heard counters) is kept per slot index, and a slot counts as
 * held while its record's Port is non-zero. On the client, UpdateClient sends the own record and
 * folds the host's join and state replies into the same per-slot arrays and the chat history.
 */
#include "game/frontend/net_session.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace net = plat::net;

namespace {

// Receive attempts per frame; refused packets use up attempts too, since the loops' counters
// advance on continue.
constexpr int kPacketsPerFrame = 20;

} // namespace

void NetSession::HandleJoin(std::span<const uint8_t> packet, const NetOrigin& origin)
{
    PeerRecord record;
    std::string why;
    if (!DecodePeerRecord(packet, record, why)) {
        Refuse("join", origin, why);
        return;
    }
    // A peer is where its packets come from, whatever its record says.
    CopyField(record.IP, net::ipv4_text(origin.from.ip));
    if (origin.datagram && record.Port != origin.from.port) {
        Refuse("join", origin, "its Port is not its source port");
        return;
    }
    int32_t slot = -1;
    const Register result = RegisterSlot(slot, record, origin, why);
    if (result == Register::Refused) {
        Refuse("join", origin, why);
        return;
    }
    // A full lobby still gets a reply with kSlotFull, but its sender is neither heard nor marked
    // as joined.
    if (result != Register::Full) {
        Heard(slot);
        // Only now does a connection count as a player's; before, it must join in time.
        for (Client& client : m_clients) {
            if (!origin.datagram && client.socket == origin.socket)
                client.joined = true;
        }
    }
    JoinReply reply;
    reply.slot = result == Register::Full ? kSlotFull : static_cast<uint8_t>(slot);
    reply.frameTime = m_frameTime;
    reply.chatCounter = m_chatCounter;
    reply.peers = ListedPeers();
    const std::vector<uint8_t> bytes = EncodeJoinReply(reply);
    // The reply goes back the way the join came: down the same connection, or as a datagram to the
    // source address.
    Queue(bytes, origin);
}

void NetSession::HandleState(std::span<const uint8_t> packet, const NetOrigin& origin)
{
    PlayerStateRecord state;
    std::string why;
    if (!DecodePlayerState(packet, state, why)) {
        Refuse("state", origin, why);
        return;
    }
    // A state is accepted only for a held slot that the sending endpoint itself took; a state
    // naming someone else's slot is refused.
    if (state.No >= kMaxPeers || m_peers[state.No].Port == 0 || SlotOf(origin) != state.No) {
        char text[64];
        std::snprintf(text, sizeof text, "slot %u is not the sender's", state.No);
        Refuse("state", origin, text);
        return;
    }
    // State and position are stored, and the slot counted as heard, even when this frame's answer
    // was already sent.
    m_states[state.No] = state;
    Heard(state.No);
    GameObject& object = m_peers[state.No].object;
    object.x = state.x;
    object.height = state.y;
    object.depth = state.z;
    // A player sends one state a frame, and the next answer carries whatever a second one would.
    // Answering more would let anyone who can put a player's address on a datagram have the host
    // send ten times the bytes at that address.
    if (m_stateAnswered[state.No])
        return;
    m_stateAnswered[state.No] = true;

    // A sender that claims to have seen chats not yet written gets none.
    const uint32_t behind = m_chatCounter >= state.lastMessageId ? m_chatCounter - state.lastMessageId : 0;
    // The count is capped at the history's length, since older chats are no longer kept.
    const int newChats = static_cast<int>(std::min<uint32_t>(behind, kChatHistory));
    StateReply reply;
    reply.No = state.No;
    reply.frameTime = m_frameTime;
    reply.chatCounter = m_chatCounter;
    reply.states = ListedStates();
    // Walking from the highest index down sends the chats oldest first: with 3 new, entries 2, 1
    // and then 0.
    for (int entry = newChats - 1; entry >= 0; --entry)
        reply.chats.push_back(m_history[entry]);
    const std::vector<uint8_t> bytes = EncodeStateReply(reply);
    Queue(bytes, origin);
}

void NetSession::HandleChat(std::span<const uint8_t> packet, const NetOrigin& origin)
{
    ChatMessage chat;
    std::string why;
    if (!DecodeChat(packet, chat, why)) {
        Refuse("chat", origin, why);
        return;
    }
    const int slot = SlotOf(origin);
    if (slot < 0) {
        Refuse("chat", origin, "the sender holds no slot");
        return;
    }
    // The sender is whatever slot the endpoint holds, regardless of the slot the packet names, and
    // AddChat gives it the host's next ID.
    chat.sender = static_cast<uint8_t>(slot);
    Heard(slot);
    AddChat(chat);
}

void NetSession::Notice(const std::string& line)
{
    LogPrint("NetSession : %s", line.c_str());
    LogNewLine();
    m_notices.push_back(line);
    // Only the newest kNoticeLines stay: the eleventh line pushes out the first.
    if (m_notices.size() > kNoticeLines)
        m_notices.erase(m_notices.begin());
}

void NetSession::FreeSlot(int slot)
{
    const size_t i = static_cast<size_t>(slot);
    // The origin is copied before the slot is cleared, because it is needed afterwards to find the
    // slot's connection.
    const NetOrigin origin = m_slotOrigins[i];
    m_peers[i] = PeerRecord {};
    m_states[i] = PlayerStateRecord {};
    m_slotOrigins[i] = NetOrigin {};
    --m_connected;
    // A connection without its slot is no player's any more.
    if (!origin.datagram) {
        const auto client = std::find_if(
            m_clients.begin(), m_clients.end(), [&](const Client& c) { return c.socket == origin.socket; });
        // Only a stream slot with a valid socket has a client to drop; a datagram slot has no
        // connection to close.
        if (client != m_clients.end() && origin.socket != net::kInvalidSocket)
            DropClient(static_cast<size_t>(client - m_clients.begin()));
    }
}

void NetSession::Heard(int slot)
{
    const size_t i = static_cast<size_t>(slot);
    // Both the silence check and the rate check read these values.
    m_lastHeard[i] = Now();
    ++m_heardInWindow[i];
}

std::vector<PeerRecord> NetSession::ListedPeers() const
{
    std::vector<PeerRecord> listed;
    for (const PeerRecord& peer : m_peers) {
        // Port 0 marks a free slot; free slots are skipped, so the list is shorter than kMaxPeers
        // and each record's own slot number places it.
        if (peer.Port != 0)
            listed.push_back(peer);
    }
    return listed;
}

std::vector<PlayerStateRecord> NetSession::ListedStates() const
{
    std::vector<PlayerStateRecord> listed;
    for (int slot = 0; slot < kMaxPeers; ++slot) {
        if (m_peers[slot].Port == 0)
            continue;
        listed.push_back(m_states[slot]);
        // A slot that has sent no state yet still lists under its slot number instead of the
        // default record's.
        listed.back().No = static_cast<uint8_t>(slot); // also for a player who has sent none yet
    }
    return listed;
}

void NetSession::FreeSlowSlots()
{
    // Each window of the host's frames, a slot must have been heard in enough of them. Counting
    // frames, not seconds, asks of a player what the lobby's own pace asks.
    for (int slot = 0; slot < kMaxPeers; ++slot) {
        const size_t i = static_cast<size_t>(slot);
        // The window counts only frames in which the slot is held. At 300 frames both counters
        // restart.
        if (m_peers[i].Port == 0 || ++m_windowFrames[i] < kRateWindowFrames)
            continue;
        const uint32_t heard = m_heardInWindow[i];
        m_windowFrames[i] = 0;
        m_heardInWindow[i] = 0;
        // At least 30 of 300 frames must have been heard; a slot heard 29 times is freed.
        if (heard >= kMinHeardPerWindow)
            continue;
        char line[160];
        std::snprintf(line, sizeof line, "No:[%d] Name:[%s] heard in %u of %d frames: slot freed", slot,
            m_peers[i].Name.data(), heard, kRateWindowFrames);
        FreeSlot(slot);
        Notice(line);
    }
}

void NetSession::FreeSilentSlots()
{
    // A peer that joined and went away (or never meant to play) would hold its slot, and the
    // frame time, for the rest of the session.
    const double now = Now();
    for (int slot = 0; slot < kMaxPeers; ++slot) {
        const size_t i = static_cast<size_t>(slot);
        // A slot last heard at 1000 ms is freed at 16000 ms, and its notice reports 15 s.
        if (m_peers[i].Port == 0 || now - m_lastHeard[i] < kSlotSilenceMs)
            continue;
        char line[160];
        std::snprintf(line, sizeof line, "No:[%d] Name:[%s] silent for %.0f s: slot freed", slot,
            m_peers[i].Name.data(), (now - m_lastHeard[i]) / 1000);
        // FreeSlot runs before the notice line is recorded, and the line was already formatted
        // from the record before it was cleared.
        FreeSlot(slot);
        Notice(line);
    }
}

void NetSession::Dispatch(std::span<const uint8_t> packet, const NetOrigin& origin)
{
    // The first byte selects the kind; unknown kinds are ignored without a refusal.
    switch (packet[0]) {
    case kPacketJoin:
        HandleJoin(packet, origin);
        break;
    case kPacketState:
        HandleState(packet, origin);
        break;
    case kPacketChat:
        HandleChat(packet, origin);
        break;
    default:
        break;
    }
}

void NetSession::UpdateHost()
{
    if (!m_started || !m_host)
        return;
    // Slot and connection cleanup run before Accept and before any packet is read, so this frame's
    // packets meet the current slots.
    m_refusals.Flush(Now());
    CloseOverflowedConnections();
    CloseConnectionsThatNeverJoined();
    FreeSilentSlots();
    FreeSlowSlots();
    // Cleared every frame, so each slot gets at most one state answer per frame.
    m_stateAnswered.fill(false);
    Accept();

    // The frame time advances only when each held slot's last state has reached it. At frame time
    // 40, one player at Time 39 holds it at 40; with no held slots it advances every frame.
    bool everyoneCaughtUp = true;
    for (int i = 0; i < kMaxPeers; ++i) {
        if (m_peers[i].Port != 0 && m_states[i].Time < m_frameTime)
            everyoneCaughtUp = false;
    }
    if (everyoneCaughtUp)
        ++m_frameTime;

    // This frame's datagrams are gathered before the receive loop, which answers them; whatever
    // the loop does not reach is dropped afterwards.
    GatherDatagrams();
    std::array<uint8_t, kReceiveBytes> packet {};
    for (int i = 0; i < kPacketsPerFrame; ++i) {
        size_t size = 0;
        NetOrigin origin;
        const int32_t result = Receive(packet, size, origin);
        if (result == kReceiveRefused)
            continue;
        if (result != kReceiveData)
            break;
        Dispatch(std::span<const uint8_t>(packet.data(), size), origin);
    }
    DropUnansweredDatagrams();
}

void NetSession::HandleReply(std::span<const uint8_t> packet)
{
    // Replies are logged against the configured host's address.
    const NetOrigin host { true, net::kInvalidSocket, m_destination };
    std::string why;
    if (packet[0] == kPacketJoinReply) {
        JoinReply reply;
        if (!DecodeJoinReply(packet, reply, why)) {
            Refuse("join reply", host, why);
            return;
        }
        // A full lobby leaves the client without a slot, which blocks SendState and SendChat, and
        // its own record's No falls back to 0.
        m_ownSlot = reply.slot == kSlotFull ? -1 : reply.slot;
        m_own.No = m_ownSlot < 0 ? 0 : m_ownSlot;
        m_frameTime = reply.frameTime;
        // The host lists the players it holds, each record saying its slot: a slot freed between
        // two players leaves a gap the list does not show.
        m_peers.fill(PeerRecord {});
        for (const PeerRecord& peer : reply.peers) {
            if (peer.No >= 0 && peer.No < kMaxPeers && peer.Port != 0)
                m_peers[static_cast<size_t>(peer.No)] = peer;
        }
        m_connected = static_cast<int32_t>(
            std::count_if(m_peers.begin(), m_peers.end(), [](const PeerRecord& p) { return p.Port != 0; }));
        return;
    }
    if (packet[0] == kPacketStateReply) {
        StateReply reply;
        if (!DecodeStateReply(packet, reply, why)) {
            Refuse("state reply", host, why);
            return;
        }
        m_frameTime = reply.frameTime;
        // States are replaced wholesale, so a slot missing from the reply reads as the default
        // record.
        m_states.fill(PlayerStateRecord {});
        for (const PlayerStateRecord& state : reply.states) {
            if (state.No < kMaxPeers)
                m_states[state.No] = state;
        }
        for (const ChatMessage& chat : reply.chats) {
            if (chat.ID < m_chatCounter)
                continue; // already shown
            // The counter is set to the chat's ID first so AddChat keeps that ID. With counter 9
            // and chats 8, 9 and 10, chat 8 is skipped, 9 and 10 are added, and the counter ends
            // at 11 before the reply's value replaces it.
            m_chatCounter = chat.ID;
            AddChat(chat);
        }
        m_chatCounter = reply.chatCounter;
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "kind %u", packet[0]);
    Refuse("reply", host, text);
}

void NetSession::UpdateClient()
{
    if (!m_started || m_host)
        return;
    m_refusals.Flush(Now());
    // The record goes out every frame, whether or not a slot is held.
    SendOwnPeerRecord();
    std::array<uint8_t, kReceiveBytes> packet {};
    for (int i = 0; i < kPacketsPerFrame; ++i) {
        size_t size = 0;
        NetOrigin origin;
        const int32_t result = Receive(packet, size, origin);
        if (result == kReceiveRefused)
            continue;
        if (result != kReceiveData)
            break;
        // An empty packet is skipped, because HandleReply reads its first byte.
        if (size > 0)
            HandleReply(std::span<const uint8_t>(packet.data(), size));
    }
}

bool NetSession::SendState(int32_t x, int32_t y, int32_t z, uint32_t pad)
{
    if (!m_started || m_host || m_ownSlot < 0)
        return false;
    PlayerStateRecord state;
    state.No = static_cast<uint8_t>(m_ownSlot);
    state.connect_max = static_cast<uint8_t>(m_connected);
    // Reporting the chat counter limits the host's answer to chats newer than it.
    state.lastMessageId = m_chatCounter;
    state.x = x;
    state.y = y;
    state.z = z;
    state.pad = pad;
    // The host advances its frame time only when every held slot's Time has reached it, so this
    // value paces the lobby.
    state.Time = m_frameTime;
    std::array<uint8_t, kPlayerStateBytes> bytes {};
    EncodePlayerState(state, bytes);
    return QueueToHost(bytes);
}

bool NetSession::SendChat(std::string_view text)
{
    if (!m_started || m_host || m_ownSlot < 0)
        return false;
    ChatMessage chat;
    chat.sender = static_cast<uint8_t>(m_ownSlot);
    // The ID sent is the client's counter; the host replaces it with its own next ID when it adds
    // the chat.
    chat.ID = m_chatCounter;
    SetChatText(chat, text);
    std::array<uint8_t, kChatMessageBytes> bytes {};
    EncodeChat(chat, bytes);
    return QueueToHost(bytes);
}
