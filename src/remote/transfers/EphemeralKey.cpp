/*
 * Makes an X25519 key pair through OpenSSL and derives a shared secret from its private half and a
 * peer's public key. The constructor does all the key making, so an object that exists holds both
 * halves, and `agree` works from the stored pair without changing it. Failure is told in two ways:
 * the constructor throws, while `agree`, whose input comes from the other side, returns none.
 */
#include "remote/transfers/EphemeralKey.h"

#include "remote/transfers/TransferCrypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace tarnwick::DirectTransfer {

namespace {

// The caller owns the returned pointer and must free it; the constructor hands it straight to
// `key_` with its deleter.
EVP_PKEY* madeKey()
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr),
                                                                         EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1) {
        char text[256] = {};
        ERR_error_string_n(ERR_get_error(), text, sizeof text);
        throw CryptoFailure(QStringLiteral("key agreement key: ") + QString::fromLatin1(text));
    }
    return key;
}

} // namespace

EphemeralKey::EphemeralKey() : key_(madeKey(), EVP_PKEY_free), public_(kPublicBytes, Qt::Uninitialized)
{
    size_t length = size_t(kPublicBytes);
    // `length` goes in as the room in the buffer and comes back as the bytes written. The buffer
    // starts uninitialised, so a short result must throw as well.
    if (EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(public_.data()), &length) != 1
        || length != size_t(kPublicBytes))
        throw CryptoFailure(QStringLiteral("key agreement key: no public key"));
}

std::optional<QByteArray> EphemeralKey::agree(QByteArrayView peer) const
{
    if (peer.size() != kPublicBytes)
        return std::nullopt;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> theirs(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, reinterpret_cast<const unsigned char*>(peer.data()),
                                    size_t(peer.size())),
        EVP_PKEY_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key_.get(), nullptr),
                                                                         EVP_PKEY_CTX_free);
    QByteArray secret(32, Qt::Uninitialized);
    size_t length = size_t(secret.size());
    // OpenSSL refuses a result of all zeros, which a low-order point gives.
    const bool agreed = theirs && context && EVP_PKEY_derive_init(context.get()) == 1
                        && EVP_PKEY_derive_set_peer(context.get(), theirs.get()) == 1
                        && EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char*>(secret.data()), &length) == 1
                        && length == size_t(secret.size());
    // OpenSSL's error queue belongs to the thread and outlives this call. A refusal left there
    // would be the first error `madeKey` reports after a later failure.
    ERR_clear_error();
    if (!agreed) {
        OPENSSL_cleanse(secret.data(), size_t(secret.size()));
        return std::nullopt;
    }
    return secret;
}

} // namespace tarnwick::DirectTransfer
