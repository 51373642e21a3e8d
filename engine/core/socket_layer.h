#pragma once
#include <cstdint>

#include "engine/core/host_info.h"

// The engine's socket server: host lookups, and a list of accepted TCP connections whose
// activity reaches the window as WM_USER + 1 messages (wParam the socket, lParam the event in
// the low word and an error number in the high word). The pump looks at the sockets once a
// frame and posts those messages; the window procedure hands them to SocketOnEvent, which
// accepts, reads, continues blocked sends and closes, and tells the callbacks. Every failure
// leaves its Japanese text in the last-error buffer and writes it to the log in red.
//
// The engine opens no listening socket and sets no callbacks, so in the game the list stays
// empty; SocketListen and SocketSetCallbacks exist for those who want a server (and tests).

inline constexpr uint32_t FD_READ = 0x01;
inline constexpr uint32_t FD_WRITE = 0x02;
inline constexpr uint32_t FD_ACCEPT = 0x08;
inline constexpr uint32_t FD_CLOSE = 0x20;
inline constexpr uint32_t SOCKET_EVENT_MESSAGE = 0x0401; // WM_USER + 1

bool SocketInitialize();
void SocketFinalize(); // closes every connection and the listener; safe without a start

// Public functions (the engine's API list).
bool SocketGetHostInfo(const char* host, HostInfo* out);
void SocketGetHostName(char* out); // out holds 260 bytes
uint32_t SocketGetConnectionCount();
// hostName holds 256 bytes, address 64; an index beyond the list writes nothing.
void SocketGetConnectionInfo(uint32_t index, char* hostName, char* address);

// The WM_USER + 1 handler.
void SocketOnEvent(void* window, uint32_t socket, uint32_t lParam);

// Looks at the listener and the connections without waiting and posts their events to the
// notification window: accept when one waits, read when data waits, write once after an accept
// and after a send that had to stop, close when the peer has gone. The pump calls it.
void SocketPoll();

// Opens the listening socket (ip and port in host order; port 0 takes a free one) whose
// events go to window. False, with the error text, when it can't be opened.
bool SocketListen(void* window, uint32_t ip, uint16_t port);
uint16_t SocketListenPort(); // the bound port, 0 without a listener

using SocketCallback = void (*)(void* window, uint32_t socket);
void SocketSetCallbacks(SocketCallback onRead, SocketCallback onWrite, SocketCallback onClose, SocketCallback onAccept);

// Sends on a listed connection: 0 for a socket not in the list or not writable; otherwise the
// bytes sent now, the rest kept and sent when the socket is writable again (FD_WRITE); -1 on
// an error, -2 when the peer has gone.
int32_t SocketSend(const void* data, uint32_t size, uint32_t socket);

const char* SocketGetLastErrorText();

namespace plat::net {
struct HostEntry;
}
// Clears info and fills it from a lookup's result, keeping the first 16 names and addresses.
void SocketFillHostInfo(const plat::net::HostEntry& entry, HostInfo& info);

// How an accepted peer's address is looked up (null: the system's resolver). Tests put a
// failing one here, since a loopback peer always has a name.
using SocketPeerLookup = bool (*)(uint32_t ip, plat::net::HostEntry& out);
void SocketSetPeerLookup(SocketPeerLookup lookup);
