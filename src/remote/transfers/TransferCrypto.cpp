/*
 * Implements the cipher, digest, key derivation and message tag operations on OpenSSL's EVP
 * interface. An object keeps two long-lived contexts, one set to encrypt and one to decrypt, both
 * loaded with the key at construction; each message then supplies only its nonce, so one message's
 * outcome does not carry into the next. The static functions share no state and build their
 * contexts afresh per call. A library step that goes wrong ends in `fail`, which throws, except
 * while opening a box, where the result is simply false.
 */
#include "remote/transfers/TransferCrypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <cstring>
#include <memory>

namespace tarnwick::DirectTransfer {

namespace {

// Takes the oldest entry off this thread's OpenSSL error queue, so entries left behind by an
// earlier call would be reported in place of the present failure. Text longer than the buffer is
// cut, still with its terminator.
[[noreturn]] void fail(const char* step)
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw CryptoFailure(QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLatin1(text));
}

// Returns a context the caller must free. The key is passed as a bare pointer from which OpenSSL
// reads 32 bytes, so its length has to be checked beforehand. The nonce stays unset here and has
// to be given before any data goes through.
EVP_CIPHER_CTX* keyed(QByteArrayView key, int encrypting)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context)
        fail("cipher context");
    if (EVP_CipherInit_ex(context, EVP_chacha20_poly1305(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.data()), nullptr, encrypting)
        != 1) {
        EVP_CIPHER_CTX_free(context);
        fail("cipher key");
    }
    return context;
}

} // namespace

TransferCrypto::TransferCrypto(QByteArrayView key)
{
    if (key.size() != kKeyBytes)
        throw CryptoFailure(QStringLiteral("cipher key: %1 bytes instead of 32").arg(key.size()));
    sealing_ = keyed(key, 1);
    try {
        opening_ = keyed(key, 0);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the first context
        // has to be freed here.
        EVP_CIPHER_CTX_free(sealing_);
        throw;
    }
}

TransferCrypto::~TransferCrypto()
{
    // Freeing a context wipes the key it holds.
    EVP_CIPHER_CTX_free(sealing_);
    EVP_CIPHER_CTX_free(opening_);
}

// Copies the keyed contexts, since the raw key is not kept anywhere to build new ones from.
std::unique_ptr<TransferCrypto> TransferCrypto::twin() const
{
    EVP_CIPHER_CTX* sealing = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* opening = EVP_CIPHER_CTX_new();
    if (!sealing || !opening || EVP_CIPHER_CTX_copy(sealing, sealing_) != 1
        || EVP_CIPHER_CTX_copy(opening, opening_) != 1) {
        // Freeing null does nothing, so this covers one or both allocations failing as well as a
        // failed copy.
        EVP_CIPHER_CTX_free(sealing);
        EVP_CIPHER_CTX_free(opening);
        fail("cipher copy");
    }
    return std::unique_ptr<TransferCrypto>(new TransferCrypto(sealing, opening));
}

// A nonce must not be used twice under the same key: two messages would share a keystream and the
// tag would lose its worth. Sizes are passed to OpenSSL as int, so a payload must fit one.
void TransferCrypto::seal(const Nonce& nonce, QByteArrayView associated, QByteArrayView payload, char* out)
{
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    int length = 0;
    // Null cipher and key keep those already loaded, and only the nonce is new. Associated data
    // goes in first, marked by the null output, and the tag exists only after the final step. A
    // 5-byte payload gives ciphertext in bytes 0 to 4 and the tag in 5 to 20.
    if (EVP_CipherInit_ex(sealing_, nullptr, nullptr, nullptr, nonce.data(), 1) != 1
        || EVP_CipherUpdate(sealing_, nullptr, &length, reinterpret_cast<const unsigned char*>(associated.data()),
                            int(associated.size()))
               != 1
        || EVP_CipherUpdate(sealing_, bytes, &length, reinterpret_cast<const unsigned char*>(payload.data()),
                            int(payload.size()))
               != 1
        || EVP_CipherFinal_ex(sealing_, bytes + length, &length) != 1
        || EVP_CIPHER_CTX_ctrl(sealing_, EVP_CTRL_AEAD_GET_TAG, kTagBytes, bytes + payload.size()) != 1)
        fail("seal");
}

// False also stands for a library step that failed, not just for a wrong tag, since the chain
// stops at the first step that does not succeed.
bool TransferCrypto::openInPlace(const Nonce& nonce, QByteArrayView associated, char* box, qsizetype size)
{
    if (size < kTagBytes)
        return false;
    // A box of 116 bytes has 100 of ciphertext and its tag at offset 100; one of exactly 16 is an
    // empty payload with its tag.
    const qsizetype cipherBytes = size - kTagBytes;
    auto* bytes = reinterpret_cast<unsigned char*>(box);
    int length = 0;
    unsigned char tag[kTagBytes];
    std::memcpy(tag, bytes + cipherBytes, kTagBytes);
    // The cipher runs byte for byte, so it may write where it reads; the
    // result counts only once the final step has checked the tag.
    const bool intact =
        EVP_CipherInit_ex(opening_, nullptr, nullptr, nullptr, nonce.data(), 0) == 1
        && EVP_CipherUpdate(opening_, nullptr, &length, reinterpret_cast<const unsigned char*>(associated.data()),
                            int(associated.size()))
               == 1
        && EVP_CipherUpdate(opening_, bytes, &length, bytes, int(cipherBytes)) == 1
        && EVP_CIPHER_CTX_ctrl(opening_, EVP_CTRL_AEAD_SET_TAG, kTagBytes, tag) == 1
        && EVP_CipherFinal_ex(opening_, bytes + length, &length) == 1;
    // A failed check queues an error; clear it so a later failure reports its own.
    ERR_clear_error();
    return intact;
}

// The parts are joined without separators or lengths, so "ab", "c" and "a", "bc" give the same
// digest; a caller to whom the boundaries matter must encode them in the parts.
QByteArray TransferCrypto::sha256(const QList<QByteArrayView>& parts)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        fail("digest");
    for (QByteArrayView part : parts)
        if (EVP_DigestUpdate(context.get(), part.data(), size_t(part.size())) != 1)
            fail("digest");
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        fail("digest");
    return digest;
}

QByteArray TransferCrypto::hkdfSha256(QByteArrayView secret, QByteArrayView salt, QByteArrayView info)
{
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
    // A failed fetch leaves this null too, so the one check before the derivation covers both.
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr,
                                                                       EVP_KDF_CTX_free);
    // A writable array, because the parameter constructor takes a non-const pointer; the size of 0
    // given with it makes OpenSSL measure the string. The parameters only point at their data,
    // which must live until the derivation is done.
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(secret.data()), size_t(secret.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()), size_t(salt.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()), size_t(info.size())),
        OSSL_PARAM_construct_end(),
    };
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (!context
        || EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()), parameters)
               != 1)
        fail("key derivation");
    return key;
}

// As with the digest, part boundaries leave no trace in the tag.
QByteArray TransferCrypto::hmacSha256(QByteArrayView key, const QList<QByteArrayView>& parts)
{
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free);
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr,
                                                                       EVP_MAC_CTX_free);
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    if (!context
        || EVP_MAC_init(context.get(), reinterpret_cast<const unsigned char*>(key.data()), size_t(key.size()), parameters)
               != 1)
        fail("message tag");
    for (QByteArrayView part : parts)
        if (EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(part.data()), size_t(part.size())) != 1)
            fail("message tag");
    QByteArray tag(32, Qt::Uninitialized);
    size_t length = 0;
    if (EVP_MAC_final(context.get(), reinterpret_cast<unsigned char*>(tag.data()), &length, size_t(tag.size())) != 1
        || length != size_t(tag.size()))
        fail("message tag");
    return tag;
}

// Unequal sizes return at once, which also keeps the comparison within both buffers. For equal
// sizes CRYPTO_memcmp goes through every byte, so the time does not tell where the first
// difference lies, as an ordinary comparison of a secret tag could.
bool TransferCrypto::sameBytes(QByteArrayView one, QByteArrayView other)
{
    return one.size() == other.size() && CRYPTO_memcmp(one.data(), other.data(), size_t(one.size())) == 0;
}

} // namespace tarnwick::DirectTransfer
