#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <memory>
#include <optional>

struct evp_cipher_ctx_st;

// ChaCha20-Poly1305 under one 256-bit key, and SHA-256, HKDF-SHA256 and
// HMAC-SHA256, through OpenSSL.
//
// Contract: the key lives only inside the cipher contexts, which wipe it
// when they go; the caller wipes its own copy. One object serves one
// direction of one connection and is not shared between threads; its
// twins under the same key serve other threads beside it.
namespace tarnwick::DirectTransfer {

// What the cryptography library reported, in its own words.
class CryptoFailure : public Error {
public:
    using Error::Error;
};

class TransferCrypto {
public:
    static constexpr qsizetype kKeyBytes = 32;
    static constexpr qsizetype kNonceBytes = 12;
    static constexpr qsizetype kTagBytes = 16;
    using Nonce = std::array<unsigned char, kNonceBytes>;

    // Throws CryptoFailure when the key is not 32 bytes or cannot be set.
    explicit TransferCrypto(QByteArrayView key);
    ~TransferCrypto();
    TransferCrypto(const TransferCrypto&) = delete;
    TransferCrypto& operator=(const TransferCrypto&) = delete;

    // Another object under the same key, for another thread; made on the
    // thread that uses this one.
    std::unique_ptr<TransferCrypto> twin() const;

    // Writes the ciphertext of `payload` and then the 16-byte tag to `out`,
    // which holds payload.size() + 16 bytes; `out` may be `payload` itself.
    void seal(const Nonce& nonce, QByteArrayView associated, QByteArrayView payload, char* out);
    // Opens `box` (`size` bytes: ciphertext, then tag) where it lies, the
    // ciphertext becoming the payload. False when it is shorter than the tag
    // or fails its check; its first size - 16 bytes are then garbage, for
    // the caller to drop unread.
    bool openInPlace(const Nonce& nonce, QByteArrayView associated, char* box, qsizetype size);

    // The SHA-256 digest of the parts fed one after another.
    static QByteArray sha256(const QList<QByteArrayView>& parts);
    // 32 bytes of HKDF-SHA256 (RFC 5869); throws CryptoFailure.
    static QByteArray hkdfSha256(QByteArrayView secret, QByteArrayView salt, QByteArrayView info);
    // The HMAC-SHA256 under `key` of the parts fed one after another;
    // throws CryptoFailure.
    static QByteArray hmacSha256(QByteArrayView key, const QList<QByteArrayView>& parts);
    // Whether the two are equal, in time that depends on their length only.
    static bool sameBytes(QByteArrayView one, QByteArrayView other);

private:
    TransferCrypto(evp_cipher_ctx_st* sealing, evp_cipher_ctx_st* opening) : sealing_(sealing), opening_(opening) {}

    evp_cipher_ctx_st* sealing_;
    evp_cipher_ctx_st* opening_;
};

} // namespace tarnwick::DirectTransfer
