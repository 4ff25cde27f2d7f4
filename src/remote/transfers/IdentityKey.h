#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

struct evp_pkey_st;

// This computer's long-lived Ed25519 identity for direct transfer: peers
// recognise it by its 32-byte public key and check its greetings' signatures
// with it.
//
// Contract:
// - The file holds exactly the 32-byte seed, mode 0600. It is kept as a
//   file, not in the Secret Service: the listener needs it at launch,
//   before any keyring is unlocked, and a missing keyring would otherwise
//   make a new identity at every launch and break every pairing.
// - `load` never fails. A file that is not a regular file or not 32 bytes
//   is set aside ("<file>.bad-<local time>") and a new key is made, written
//   through a fresh 0600 temporary file (never through a link), synced and
//   renamed into place; a valid key readable by others is made 0600. Each of
//   these is one line in the transfer log, which never shows the key.
// - A key that could not be written (or whose damaged file could not be
//   set aside) is still used for this process.
// - Immutable once made; any thread.
namespace tarnwick::DirectTransfer {

class IdentityKey {
public:
    static constexpr qsizetype kSeedBytes = 32;
    static constexpr qsizetype kPublicBytes = 32;
    static constexpr qsizetype kSignatureBytes = 64;

    // transfer-identity.key in the application-data folder.
    static QString defaultPath();
    static IdentityKey load(const QString& path);
    // A fresh random key, stored nowhere.
    static IdentityKey generate();

    // The raw 32-byte public key: this computer's id.
    const QByteArray& publicKey() const { return public_; }
    // The 64-byte Ed25519 signature of `message`; throws CryptoFailure.
    QByteArray sign(QByteArrayView message) const;
    // Whether `signature` is this public key's over `message`; false for a
    // key or signature of the wrong size or a key that does not read.
    static bool verify(QByteArrayView publicKey, QByteArrayView message, QByteArrayView signature);

private:
    explicit IdentityKey(QByteArrayView seed);

    std::shared_ptr<evp_pkey_st> key_;
    QByteArray public_;
};

} // namespace tarnwick::DirectTransfer
