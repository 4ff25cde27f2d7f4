#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The pairing code one computer shows and the other types, and the two
// values both derive from it: the room id the relay sees, and the code
// secret, which never leaves the two computers and lets their handshake
// prove that both hold the same code.
//
// A code is 16 symbols of pairingAlphabet (about 79 bits); written in four
// groups of four joined by "-", normalised as the 16 symbols alone in upper
// case. Everything is derived from the normalised form, so the dashes and
// the case never enter a digest.
//
// Contract: no state; any thread.
namespace tarnwick::DirectTransfer {

// The capital letters without I, L and O, then the digits 2 to 9: no two
// symbols a reader could take for each other.
inline constexpr char pairingAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr int kPairingSymbols = 16;

// A new code in written form ("ABCD-EFGH-JKMN-PQRS"), each symbol drawn
// uniformly from the system's secure random source.
QString makePairingCode();
// The 16 symbols of a typed or pasted code, upper-cased; none when the
// text holds another count of symbols, or anything but symbols, "-" and
// white space.
std::optional<QString> normalizedPairingCode(const QString& text);
// 32 lowercase hex digits naming the room of a normalised code.
QString relayRoomID(const QString& code);
// The 32-byte secret of a normalised code.
QByteArray codeSecret(const QString& code);

} // namespace tarnwick::DirectTransfer
