#include "remote/transfers/TransferCrypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace tarnwick::DirectTransfer {

namespace {

[[noreturn]] void fail(const char* step)
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw CryptoFailure(QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLatin1(text));
}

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

void TransferCrypto::seal(const Nonce& nonce, QByteArrayView associated, QByteArrayView payload, char* out)
{
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    int length = 0;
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

std::optional<QByteArray> TransferCrypto::open(const Nonce& nonce, QByteArrayView associated, QByteArrayView box)
{
    if (box.size() < kTagBytes)
        return std::nullopt;
    const qsizetype cipherBytes = box.size() - kTagBytes;
    QByteArray payload(cipherBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(payload.data());
    int length = 0;
    unsigned char tag[kTagBytes];
    std::memcpy(tag, box.data() + cipherBytes, kTagBytes);
    const bool intact =
        EVP_CipherInit_ex(opening_, nullptr, nullptr, nullptr, nonce.data(), 0) == 1
        && EVP_CipherUpdate(opening_, nullptr, &length, reinterpret_cast<const unsigned char*>(associated.data()),
                            int(associated.size()))
               == 1
        && EVP_CipherUpdate(opening_, out, &length, reinterpret_cast<const unsigned char*>(box.data()),
                            int(cipherBytes))
               == 1
        && EVP_CIPHER_CTX_ctrl(opening_, EVP_CTRL_AEAD_SET_TAG, kTagBytes, tag) == 1
        && EVP_CipherFinal_ex(opening_, out + length, &length) == 1;
    // A failed check queues an error; clear it so a later failure reports its own.
    ERR_clear_error();
    if (!intact)
        return std::nullopt;
    return payload;
}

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

} // namespace tarnwick::DirectTransfer
