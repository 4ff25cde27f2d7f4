#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

struct evp_pkey_st;

// A one-handshake X25519 key pair, made fresh from the system's secure
// random source.
//
// Contract: the private half never leaves the object and goes with it; one
// handshake owns it, on one thread.
namespace tarnwick::DirectTransfer {

class EphemeralKey {
public:
    static constexpr qsizetype kPublicBytes = 32;

    // Throws CryptoFailure when no key can be made.
    EphemeralKey();

    // The raw 32-byte public key.
    const QByteArray& publicKey() const { return public_; }
    // The 32-byte shared secret with the peer's raw public key; none when
    // that is not 32 bytes, does not read as a key, or the agreement fails
    // (as it does for a low-order key, whose result is all zero).
    std::optional<QByteArray> agree(QByteArrayView peer) const;

private:
    std::unique_ptr<evp_pkey_st, void (*)(evp_pkey_st*)> key_;
    QByteArray public_;
};

} // namespace tarnwick::DirectTransfer
