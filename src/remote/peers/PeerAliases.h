#pragma once

#include <QHash>
#include <QString>

namespace tarnwick {

// The names the user gave nearby computers for direct transfer, by the name
// each one advertises.
using PeerAliases = QHash<QString, QString>;

// Longest alias kept, in user-perceived characters.
inline constexpr int kMostAliasCharacters = 40;

// The aliases after the user typed `alias` for the computer advertised as
// `key`: the typed text with its white space (spaces, tabs, line breaks)
// closed up to single spaces between words and trimmed; when that is empty
// or equal to `key` (case-sensitively, before any cut) the key's alias is
// removed, otherwise it becomes the key's alias, cut to its first 40
// user-perceived characters (an emoji of several code points is one; the
// cut may leave a space at the end). Main thread.
PeerAliases settingAlias(const QString& alias, const QString& key, PeerAliases aliases);

} // namespace tarnwick
