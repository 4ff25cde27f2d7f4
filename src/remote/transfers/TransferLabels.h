#pragma once

// The fixed ASCII texts both ends of a direct transfer put into their key
// derivation and their verdict tags. Each pair differs, so that the two
// directions never share a key and a side's own tag is never the one it
// expects from its peer. Changing any of them breaks every connection to
// a computer that still has the old one.
namespace tarnwick::DirectTransfer::Labels {

// HKDF info of the key for what the sender sends to the receiver.
inline constexpr char kForward[] = "tarnwick transfer forward key";
// HKDF info of the key for what the receiver sends to the sender.
inline constexpr char kBackward[] = "tarnwick transfer backward key";
// The role words after the long code in a verdict tag.
inline constexpr char kSenderRole[] = "sender";
inline constexpr char kReceiverRole[] = "receiver";
// Put before a normalised pairing code: its digest names the relay room,
// and the other digest is the code secret, so the relay, which sees the
// room id, learns nothing of the secret.
inline constexpr char kRoom[] = "tarnwick relay room ";
inline constexpr char kCodeSecret[] = "tarnwick relay code secret ";

} // namespace tarnwick::DirectTransfer::Labels
