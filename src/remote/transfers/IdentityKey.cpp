/*
 * Keeps an Ed25519 key as a seed file, and signs and verifies with such keys. `load` tries
 * `readSeed` first; when that gives no key, it draws a new seed, builds the key from it, moves a
 * damaged file aside and only then calls `writeSeed`. `generate` makes a key the same way without
 * touching a file. Trouble with the file ends as a log line, while a failure in OpenSSL's key or
 * signing calls throws through `fail`. The seed stays in a `Seed`, which wipes it on every way
 * out, an exception included.
 */
#include "remote/transfers/IdentityKey.h"

#include "platform/PosixError.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"
#include "remote/transfers/TransferCrypto.h"
#include "remote/transfers/TransferLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

namespace tarnwick::DirectTransfer {

namespace {

// Wipes the seed it holds when it goes.
struct Seed {
    std::array<unsigned char, IdentityKey::kSeedBytes> bytes{};
    ~Seed() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    QByteArrayView view() const { return {reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())}; }
};

// `ERR_get_error` takes the oldest error in the thread's queue, so the text fits the failed step
// only if nothing older was left there.
[[noreturn]] void fail(const char* step)
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw CryptoFailure(QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLatin1(text));
}

// What reading the file gave: its seed, or why it is no key.
struct Read {
    // `damaged` also covers a file that exists but cannot be opened, for example for lack of
    // permission. `problem` is filled for that state alone.
    enum class State { key, missing, damaged };
    State state;
    QString problem;
};

Read readSeed(const QByteArray& path, Seed& seed)
{
    // `O_NOFOLLOW` refuses a link as the last component only; links in the folders above are still
    // followed. `O_NONBLOCK` keeps the open from hanging on a named pipe without a writer, which
    // the regular-file check then turns away.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // `ENOTDIR` means that something above the file is not a folder, so there is no file here
        // to set aside either.
        if (errno == ENOENT || errno == ENOTDIR)
            return {Read::State::missing, {}};
        return {Read::State::damaged, errno == ELOOP ? QStringLiteral("a link") : errorReason(errno)};
    }
    struct stat status {};
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read below even if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {Read::State::damaged, QStringLiteral("not a regular file")};
    }
    if (status.st_size != IdentityKey::kSeedBytes) {
        ::close(fd);
        return {Read::State::damaged, QStringLiteral("%1 bytes instead of 32").arg(status.st_size)};
    }
    ssize_t got = 0;
    // A read may return fewer bytes than asked, so the loop goes on from `got`. A return of 0 is
    // the end of the file, which comes early if the file shrank after `fstat`; `errno` says
    // nothing then, hence the fixed text.
    while (got < IdentityKey::kSeedBytes) {
        const ssize_t part = ::read(fd, seed.bytes.data() + got, size_t(IdentityKey::kSeedBytes - got));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0) {
            const int error = part < 0 ? errno : 0;
            ::close(fd);
            return {Read::State::damaged, error ? errorReason(error) : QStringLiteral("shorter than it said")};
        }
        got += part;
    }
    // Mode 0644 leaves 044 under this mask and is narrowed to 0600. This comes after the full
    // read, so a damaged file keeps its mode. A failed change is only logged, and the key is still
    // used.
    if (status.st_mode & (S_IRWXG | S_IRWXO)) {
        if (::fchmod(fd, S_IRUSR | S_IWUSR) == 0)
            transferLog(QStringLiteral("identity: the key file was open to others, now owner only"));
        else
            transferLog(QStringLiteral("identity: the key file is open to others and stays so: ") + errorReason(errno));
    }
    ::close(fd);
    return {Read::State::key, {}};
}

// Writes the seed through a new 0600 temporary file beside `path`, synced and
// renamed into place, so the key is never readable by others, never half
// written and never written through a link; the reason it failed, if it did.
std::optional<QString> writeSeed(const QString& path, const Seed& seed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::array<unsigned char, 8> tag{};
    if (RAND_bytes(tag.data(), int(tag.size())) != 1)
        return QStringLiteral("no random name");
    const QByteArray target = QFile::encodeName(path);
    // The 8 random bytes become 16 hex digits. The name lies in the target's own folder because
    // `rename` replaces a file in one step only within one file system. Should the name exist
    // already, `O_EXCL` makes the open fail rather than reuse that file.
    const QByteArray temporary = target + ".new-" + QByteArray(reinterpret_cast<const char*>(tag.data()), 8).toHex();
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errorReason(errno);
    ssize_t put = 0;
    while (put < IdentityKey::kSeedBytes) {
        const ssize_t part = ::write(fd, seed.bytes.data() + put, size_t(IdentityKey::kSeedBytes - put));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        put += part;
    }
    // From here on 0 means that all went well so far. `EIO` stands in when a short write left
    // `errno` at 0; otherwise the incomplete file would be renamed into place.
    int error = put == IdentityKey::kSeedBytes ? 0 : (errno ? errno : EIO);
    // The umask may have taken bits off but never adds any; fchmod makes
    // sure of the owner's read and write.
    if (!error && (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::fsync(fd) != 0))
        error = errno;
    // `close` may report a write error that came late, so it is checked before the rename. The
    // descriptor is closed in any case, and an earlier error is kept as the reason.
    if (::close(fd) != 0 && !error)
        error = errno;
    // The sync above must come before this step; otherwise a crash could leave the new name
    // pointing at a file whose bytes never reached the disk.
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return errorReason(error);
    }
    return std::nullopt;
}

} // namespace

IdentityKey::IdentityKey(QByteArrayView seed)
{
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char*>(seed.data()), size_t(seed.size()));
    if (!key)
        fail("identity key");
    // `key_` takes ownership before the next call that can throw, so the key is freed if reading
    // the public half fails. Copies of an `IdentityKey` share this one OpenSSL key.
    key_.reset(key, EVP_PKEY_free);
    public_.resize(kPublicBytes);
    size_t length = size_t(kPublicBytes);
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(public_.data()), &length) != 1
        || length != size_t(kPublicBytes))
        fail("identity public key");
}

QString IdentityKey::defaultPath()
{
    return AppFolders::dataFile(QStringLiteral("transfer-identity.key"));
}

IdentityKey IdentityKey::generate()
{
    Seed seed;
    if (RAND_bytes(seed.bytes.data(), int(seed.bytes.size())) != 1)
        fail("identity seed");
    return IdentityKey(seed.view());
}

IdentityKey IdentityKey::load(const QString& path)
{
    Seed seed;
    const Read read = readSeed(QFile::encodeName(path), seed);
    if (read.state == Read::State::key)
        return IdentityKey(seed.view());
    // A read that failed halfway may have left some of the file's bytes in `seed`; all 32 are
    // overwritten here.
    if (RAND_bytes(seed.bytes.data(), int(seed.bytes.size())) != 1)
        fail("identity seed");
    // The key is built before the file is touched, so if this throws, whatever lies at `path` is
    // still there.
    IdentityKey made(seed.view());
    if (read.state == Read::State::damaged) {
        // This must come before `writeSeed`, whose rename would replace the damaged file and lose
        // its contents.
        const std::optional<QString> aside = JsonFile(path, QStringLiteral(".bad-")).setAside();
        if (!aside) {
            // Replacing it would lose what it holds; the new key lives for
            // this process only.
            transferLog(QStringLiteral("identity: the key file is no key (%1) and cannot be set aside; "
                                       "a new identity is used until the next start")
                            .arg(read.problem));
            return made;
        }
        transferLog(QStringLiteral("identity: the key file is no key (%1), kept as %2; a new identity was made")
                        .arg(read.problem, *aside));
    } else {
        transferLog(QStringLiteral("identity: no key file, a new identity was made"));
    }
    // A value here is the reason for failure; none means the seed was saved.
    if (const std::optional<QString> problem = writeSeed(path, seed))
        transferLog(QStringLiteral("identity: the new key could not be saved (%1); it is used until the next start")
                        .arg(*problem));
    return made;
}

QByteArray IdentityKey::sign(QByteArrayView message) const
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray signature(kSignatureBytes, Qt::Uninitialized);
    size_t length = size_t(kSignatureBytes);
    // Ed25519 does its own hashing, so the digest argument must be null and the message is passed
    // whole in one call, not in updates.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                          reinterpret_cast<const unsigned char*>(message.data()), size_t(message.size()))
               != 1
        || length != size_t(kSignatureBytes))
        fail("sign");
    return signature;
}

bool IdentityKey::verify(QByteArrayView publicKey, QByteArrayView message, QByteArrayView signature)
{
    if (publicKey.size() != kPublicBytes || signature.size() != kSignatureBytes)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()),
                                    size_t(publicKey.size())),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // OpenSSL returns 1 for a match, 0 for a mismatch and may return a negative number for other
    // errors. Only the comparison with 1 keeps such an error from counting as valid.
    const bool valid = key && context
                       && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
                       && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                           size_t(signature.size()),
                                           reinterpret_cast<const unsigned char*>(message.data()),
                                           size_t(message.size()))
                              == 1;
    // A refused key or signature queues an error; clear it so a later
    // failure reports its own.
    ERR_clear_error();
    return valid;
}

} // namespace tarnwick::DirectTransfer
