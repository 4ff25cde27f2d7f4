#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where a relay is reached: the address the user typed, made into the
// web-socket URL the relay runs connect to, and the URL of one room there.
//
// Contract: pure; any thread.
namespace tarnwick::DirectTransfer {

// The address trimmed, "https://" read as "wss://" and "http://" as "ws://"
// (the prefixes compared case-sensitively), "wss://" put in front of
// anything else that does not begin with "ws://" or "wss://", every
// trailing "/" removed; none when that leaves nothing, does not parse, or
// names no host.
std::optional<QUrl> relaySocketURL(const QString& address);

// The relay URL with the path components "room" and the room id after it.
QUrl relayRoomURL(const QUrl& relay, const QString& roomId);

} // namespace tarnwick::DirectTransfer
