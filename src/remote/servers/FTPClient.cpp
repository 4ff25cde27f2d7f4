/*
 * Speaks FTP and FTPS through libcurl, with a new handle for each operation and no connection kept
 * in the object. `prepare` gives a handle its address, login, TLS rules and timeouts; the
 * operation adds its callbacks, performs it and turns a failing code into a RemoteError through
 * `failure`. Folder changes and the final step of an upload go through `runCommands`, which sends
 * raw FTP commands, so those paths are checked for line breaks first. The one state shared between
 * clients is a locked memory of which servers answer MLSD.
 */
#include "remote/servers/FTPClient.h"

#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/servers/ListingFormats.h"
#include "platform/Lockbox.h"
#include "remote/servers/PartialUpload.h"
#include "remote/servers/ServerCertificate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimeZone>

#include <curl/curl.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// A listing or a command run that takes longer than this has hung; a
// listing larger than this is not a folder anyone can use.
constexpr long kRequestDeadline = 300;
constexpr qint64 kListingLimit = qint64(64) << 20;
// Limits for one run of raw commands; `chunked` starts a new batch when either would be passed.
constexpr int kBatchCount = 1000;
constexpr qint64 kBatchBytes = 200000;
constexpr qint64 kReportInterval = 100; // milliseconds between progress reports
constexpr long kDownloadBuffer = 512 * 1024;

// `failure` asks this only about codes its own cases do not handle.
bool isTlsFailure(int code)
{
    switch (code) {
    case 35: case 51: case 53: case 54: case 58: case 59: case 60: case 64: case 66: case 77: case 80: case 82:
    case 83: case 91:
        return true;
    default:
        return false;
    }
}

// Shared by all clients for the life of the program and keyed by host and port. A server without
// an entry is taken to know MLSD until a listing shows otherwise.
Lockbox<QHash<QString, bool>>& mlsdSupport()
{
    static Lockbox<QHash<QString, bool>> memory{{}};
    return memory;
}

// One operation's libcurl handle with what it must keep alive.
struct Transfer {
    CURL* curl = curl_easy_init();
    // libcurl does not copy this list, so it must live until the handle is done with it.
    curl_slist* commands = nullptr;
    // libcurl writes its message straight into this array, which is why the struct must not be
    // copied or moved.
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        // The handle goes first, as it still points to the list.
        curl_easy_cleanup(curl);
        curl_slist_free_all(commands);
    }

    template <typename T>
    void set(CURLoption option, T value)
    {
        curl_easy_setopt(curl, option, value);
    }
    int perform() { return int(curl_easy_perform(curl)); }
    QString message() const { return QString::fromUtf8(error).trimmed(); }
};

bool implicitTLS(const FTPClient& client)
{
    return client.secure && client.port == 990;
}

void prepare(const FTPClient& client, Transfer& transfer, const QString& url)
{
    // libcurl copies every string it is given.
    transfer.set(CURLOPT_URL, url.toUtf8().constData());
    transfer.set(CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    transfer.set(CURLOPT_NOSIGNAL, 1L);
    transfer.set(CURLOPT_ERRORBUFFER, transfer.error);
    transfer.set(CURLOPT_CONNECTTIMEOUT, long(client.timeout));
    transfer.set(CURLOPT_TCP_KEEPALIVE, 1L);
    transfer.set(CURLOPT_TCP_KEEPIDLE, 15L);
    transfer.set(CURLOPT_TCP_KEEPINTVL, 15L);
    // Less than one byte a second for 60 seconds ends the transfer. Uploads and downloads have no
    // overall deadline, so this is what stops a stalled one.
    transfer.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    transfer.set(CURLOPT_LOW_SPEED_TIME, 60L);
    // Demands TLS for commands and data alike; a server that refuses it makes the operation fail
    // instead of going on unencrypted.
    if (client.secure && !implicitTLS(client))
        transfer.set(CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (client.secure && client.pin) {
        // The pin is the check: a self-signed certificate has no authority
        // to be checked against, only the key the user chose to trust.
        transfer.set(CURLOPT_PINNEDPUBLICKEY, (QByteArray("sha256//") + client.pin->key.toLatin1()).constData());
        transfer.set(CURLOPT_SSL_VERIFYPEER, 0L);
        transfer.set(CURLOPT_SSL_VERIFYHOST, 0L);
    }
    // Without a user name libcurl logs in anonymously.
    if (client.user && !client.user->isEmpty()) {
        transfer.set(CURLOPT_USERNAME, client.user->toUtf8().constData());
        transfer.set(CURLOPT_PASSWORD, client.password.value_or(QString()).toUtf8().constData());
    }
}

// Progress reports at most ten times a second, and the stop test.
struct Watch {
    const RemoteClient::Progress* progress;
    const RemoteClient::StopTest* isCancelled;
    // Bytes that were there before this run; libcurl counts only what it moves itself.
    qint64 offset = 0;
    bool upload = false;
    // Starts below zero so that a first report of 0 bytes still gets through.
    qint64 reported = -1;
    QElapsedTimer sinceReport;

    void report(qint64 bytes)
    {
        // An upload's count never goes back or repeats itself; a download's reports are passed on
        // unfiltered.
        if (bytes <= reported && upload)
            return;
        reported = bytes;
        if (*progress)
            (*progress)(bytes);
    }
};

int watchTransfer(void* data, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* watch = static_cast<Watch*>(data);
    // The timer is invalid before the first call, so that one reports at once. With calls at 0, 40
    // and 120 ms, those at 0 and 120 report.
    if (!watch->sinceReport.isValid() || watch->sinceReport.elapsed() >= kReportInterval) {
        watch->sinceReport.start();
        watch->report(watch->offset + qint64(watch->upload ? uploaded : downloaded));
    }
    // Asked on every call, not just when a report is due. A non-zero answer makes libcurl abort
    // the transfer.
    return *watch->isCancelled && (*watch->isCancelled)() ? 1 : 0;
}

// libcurl keeps the address of `state`, so it must outlive `perform`. The callback stays silent
// unless NOPROGRESS is switched off.
void watch(Transfer& transfer, Watch& state)
{
    transfer.set(CURLOPT_NOPROGRESS, 0L);
    transfer.set(CURLOPT_XFERINFOFUNCTION, watchTransfer);
    transfer.set(CURLOPT_XFERINFODATA, &state);
}

struct Collected {
    QByteArray bytes;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* target)
{
    auto* collected = static_cast<Collected*>(target);
    const size_t length = size * count;
    // Taking fewer bytes than offered makes libcurl fail with a general write error; the flag lets
    // `list` tell this case apart.
    if (collected->bytes.size() + qint64(length) > kListingLimit) {
        collected->tooLarge = true;
        return 0;
    }
    collected->bytes.append(data, qsizetype(length));
    return length;
}

size_t writeToFile(char* data, size_t size, size_t count, void* descriptor)
{
    const size_t length = size * count;
    size_t written = 0;
    // One `write` may take only part of the data, and libcurl treats any count but the full length
    // as a failure.
    while (written < length) {
        const ssize_t result = ::write(*static_cast<int*>(descriptor), data + written, length - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return 0;
        written += size_t(result);
    }
    return length;
}

size_t readFromFile(char* data, size_t size, size_t count, void* descriptor)
{
    for (;;) {
        // A short read is fine, as libcurl asks again; 0 marks the end of the file. An interrupted
        // read is repeated, and any other error aborts the upload.
        const ssize_t result = ::read(*static_cast<int*>(descriptor), data, size * count);
        if (result >= 0)
            return size_t(result);
        if (errno != EINTR)
            return CURL_READFUNC_ABORT;
    }
}

qint64 sizeOf(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 ? qint64(status.st_size) : 0;
}

// A line break would end an FTP command early and start another one.
void refuseLineBreaks(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (path.contains(u'\n') || path.contains(u'\r'))
            throw RemoteError::failed(
                localized(QStringLiteral("“%1” can’t be used on an FTP server: it holds a line break."))
                    .arg(QString(path).replace(u'\n', u' ').replace(u'\r', u' ')));
    }
}

// Escapes one path part for a URL: "a b#é" becomes "a%20b%23é". Letters, marks and digits of any
// script stay as they are, while "%" turns into "%25" so that a name holding "%20" keeps its
// meaning.
QString encodedPiece(const QString& piece)
{
    static const QString kept = QStringLiteral("-._~!$&'()*+,=:@");
    QString encoded;
    // Goes by code point, not by QChar, so a character made of two surrogates is classified and
    // encoded as a whole.
    for (const char32_t codePoint : piece.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        const auto category = QChar::category(codePoint);
        const bool alphanumeric = (category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other)
            || (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
        if (alphanumeric || (codePoint < 128 && kept.contains(QChar(codePoint)))) {
            encoded += character;
            continue;
        }
        for (const char byte : character.toUtf8())
            encoded += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QChar(u'0')).toUpper();
    }
    return encoded;
}

} // namespace

QString FTPClient::authority() const
{
    // An IPv6 address needs brackets to keep its colons apart from the port's: "::1" with port
    // 2121 gives "[::1]:2121".
    QString text = host.contains(u':') ? u'[' + host + u']' : host;
    if (port)
        text += u':' + QString::number(*port);
    return text;
}

QString FTPClient::url(const QString& path, bool directory) const
{
    QString text = (implicitTLS(*this) ? QStringLiteral("ftps://") : QStringLiteral("ftp://")) + authority() + u'/';
    QString rest = path;
    if (rest.startsWith(u'/')) {
        text += QStringLiteral("%2F");
        rest.remove(0, 1);
    }
    QStringList pieces;
    for (const QString& piece : rest.split(u'/', Qt::SkipEmptyParts))
        pieces << encodedPiece(piece);
    text += pieces.join(u'/');
    // The closing slash tells libcurl that this is a folder to list, not a file to fetch.
    if (directory && !text.endsWith(u'/'))
        text += u'/';
    return text;
}

RemoteError FTPClient::failure(int code, const QString& message, bool cancelled) const
{
    // Comes first, because a transfer stopped by the callback also ends with an error code, which
    // would read as an ordinary failure.
    if (cancelled)
        return RemoteError::cancelled();
    const QString text = message.isEmpty() ? localizedNumbers(QStringLiteral("curl failed (%lld)"), {code}) : message;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return RemoteError::unreachable(host);
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return RemoteError::notFound(text);
    case CURLE_LOGIN_DENIED:
        return RemoteError::login(host);
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        // libcurl reports only that the key did not match, so the certificate is read again to
        // show its present fingerprint next to the pinned one. When that fails, "?" stands in for
        // it.
        if (secure && pin) {
            QString now = QStringLiteral("?");
            try {
                now = ServerCertificate::read(host, port, implicitTLS(*this), QStringLiteral("/usr/bin/openssl"), 8)
                          .fingerprint;
            } catch (const std::exception&) {
                // The server could not be asked again; the change stands.
            }
            return RemoteError::certificateChanged(host, pin->fingerprint, now);
        }
        return RemoteError::tls(host);
    default:
        return isTlsFailure(code) ? RemoteError::tls(host) : RemoteError::failed(text);
    }
}

QList<RemoteEntry> FTPClient::list(const QString& folder) const
{
    // Tries the machine-readable MLSD first and falls back to the server's plain listing. The
    // outcome is remembered, so a server known to lack MLSD is spared the extra request next time.
    const QString address = url(folder, true);
    const QString key = authority();
    const auto fetch = [&](bool machineReadable) {
        Transfer transfer;
        prepare(*this, transfer, address);
        transfer.set(CURLOPT_TIMEOUT, kRequestDeadline);
        if (machineReadable)
            transfer.set(CURLOPT_CUSTOMREQUEST, "MLSD");
        Collected collected;
        transfer.set(CURLOPT_WRITEFUNCTION, collect);
        transfer.set(CURLOPT_WRITEDATA, &collected);
        const int code = transfer.perform();
        // Tested before the code, since refusing the data made `perform` fail too.
        if (collected.tooLarge)
            throw RemoteError::failed(localized(QStringLiteral("The folder “%1” is too large to list.")).arg(folder));
        if (code != CURLE_OK)
            throw failure(code, transfer.message(), false);
        return QString::fromUtf8(collected.bytes);
    };
    const bool skipMLSD = mlsdSupport().withLock([&](const QHash<QString, bool>& known) {
        return known.value(key, true) == false;
    });
    if (!skipMLSD) {
        try {
            const QString text = fetch(true);
            mlsdSupport().withLock([&](QHash<QString, bool>& known) { known.insert(key, true); });
            return parseMLSD(text);
        } catch (const RemoteError& error) {
            // These say nothing about MLSD; anything else means the server
            // does not know it.
            using Kind = RemoteError::Kind;
            const Kind kind = error.kind();
            if (kind == Kind::login || kind == Kind::notFound || kind == Kind::unreachable || kind == Kind::tls
                || kind == Kind::certificateChanged)
                throw;
            mlsdSupport().withLock([&](QHash<QString, bool>& known) { known.insert(key, false); });
        }
    }
    // Dates in plain listings often lack the year and carry no time zone, so the current time and
    // the local zone are handed over.
    return parseListing(fetch(false), QDateTime::currentDateTime(), QTimeZone::systemTimeZone(), false);
}

void FTPClient::download(const QString& remote, const QUrl& local, bool resume, const Progress& progress,
                         const StopTest& isCancelled) const
{
    const QByteArray path = nativePath(local);
    // A link in the file's place is not followed to overwrite whatever it names.
    int descriptor = ::open(path.constData(),
                            O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (resume ? O_APPEND : O_TRUNC), 0666);
    if (descriptor < 0)
        throw RemoteError::failed(errorReason(errno));
    Watch state{&progress, &isCancelled, 0, false, -1, {}};
    Transfer transfer;
    prepare(*this, transfer, url(remote, false));
    if (resume) {
        // With 400 bytes already on disk, the server is asked to continue at byte 400 and progress
        // counts on from there; O_APPEND puts the new data behind the old.
        state.offset = qint64(::lseek(descriptor, 0, SEEK_END));
        transfer.set(CURLOPT_RESUME_FROM_LARGE, curl_off_t(state.offset));
    }
    // Fewer, larger writes to the local file: libcurl's 16 KiB default
    // makes the download's own cost show next to the network's.
    transfer.set(CURLOPT_BUFFERSIZE, kDownloadBuffer);
    transfer.set(CURLOPT_WRITEFUNCTION, writeToFile);
    transfer.set(CURLOPT_WRITEDATA, &descriptor);
    watch(transfer, state);
    const int code = transfer.perform();
    ::close(descriptor);
    // Reports the size on disk after a failure as well, since the last reports may have fallen
    // within the 100 ms pause.
    if (progress)
        progress(sizeOf(path));
    if (code == CURLE_OK)
        return;
    // A cancelled new download is deleted below; after another failure the part stays on disk.
    const RemoteError error = failure(code, transfer.message(), isCancelled && isCancelled());
    // A continued file was there before this download: it stays.
    if (error.kind() == RemoteError::Kind::cancelled && !resume)
        ::unlink(path.constData());
    throw error;
}

void FTPClient::upload(const QUrl& local, const QString& remote, std::optional<qint64> resumeFrom,
                       const Progress& progress, const StopTest& isCancelled) const
{
    refuseLineBreaks({remote});
    const QByteArray path = nativePath(local);
    int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw RemoteError::failed(errorReason(errno));
    const qint64 total = sizeOf(path);
    // Keeps the start within the file: an offset of 1500 for a file of 1000 bytes becomes 1000,
    // leaving nothing to send.
    const qint64 offset = resumeFrom ? std::clamp(*resumeFrom, qint64(0), total) : 0;
    // A new upload goes to a separate name and is moved into place at the end, so an unfinished
    // one does not replace the existing file. A resumed one adds to `remote` directly and needs no
    // move.
    const QString target = resumeFrom ? remote : partialUploadPath(remote);
    ::lseek(descriptor, off_t(offset), SEEK_SET);
    Watch state{&progress, &isCancelled, offset, true, -1, {}};
    Transfer transfer;
    prepare(*this, transfer, url(target, false));
    transfer.set(CURLOPT_UPLOAD, 1L);
    transfer.set(CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    // Just the rest: 600 bytes for a file of 1000 resumed at 400.
    transfer.set(CURLOPT_INFILESIZE_LARGE, curl_off_t(total - offset));
    // Makes libcurl add to the server's file instead of writing it anew.
    if (resumeFrom)
        transfer.set(CURLOPT_APPEND, 1L);
    transfer.set(CURLOPT_READFUNCTION, readFromFile);
    transfer.set(CURLOPT_READDATA, &descriptor);
    watch(transfer, state);
    const int code = transfer.perform();
    ::close(descriptor);
    // Leaves a resumed file alone, since it was there before. The cleanup uses a copy of the
    // client with a 5 second connection timeout and swallows its own errors, so the caller gets
    // the one that mattered.
    const auto removePartial = [&] {
        if (resumeFrom)
            return;
        FTPClient cleanup = *this;
        cleanup.timeout = 5;
        try {
            cleanup.runCommands({QStringLiteral("DELE ") + target});
        } catch (const RemoteError&) {
            // Nothing of it may have reached the server.
        }
    };
    if (code != CURLE_OK) {
        const RemoteError error = failure(code, transfer.message(), isCancelled && isCancelled());
        removePartial();
        throw error;
    }
    if (!resumeFrom) {
        // RNTO acts on the name given by the RNFR just before it on the same connection, so both
        // must go in one run.
        const QStringList moveInPlace = {QStringLiteral("RNFR ") + target, QStringLiteral("RNTO ") + remote};
        // Renaming comes first, so the old file is deleted only after the server has refused the
        // plain move.
        try {
            runCommands(moveInPlace);
        } catch (const RemoteError&) {
            // Servers that refuse to rename onto an existing name.
            try {
                runCommands({QStringLiteral("DELE ") + remote});
                runCommands(moveInPlace);
            } catch (const RemoteError&) {
                removePartial();
                throw;
            }
        }
    }
    // Throttling may have swallowed the last count, so the full size is reported once the file is
    // in place.
    if (progress)
        progress(total);
}

void FTPClient::runCommands(const QStringList& commands) const
{
    // Every batch is a run of its own, and the first failure throws: batches already sent stay
    // done, later ones are not sent.
    for (const QStringList& batch : chunked(commands, kBatchCount, kBatchBytes)) {
        Transfer transfer;
        prepare(*this, transfer, url(QString(), true));
        transfer.set(CURLOPT_TIMEOUT, kRequestDeadline);
        for (const QString& command : batch)
            transfer.commands = curl_slist_append(transfer.commands, command.toUtf8().constData());
        // libcurl sends these commands before the transfer itself; NOBODY then leaves out the
        // listing that the folder address would bring.
        transfer.set(CURLOPT_QUOTE, transfer.commands);
        transfer.set(CURLOPT_NOBODY, 1L);
        const int code = transfer.perform();
        if (code != CURLE_OK)
            throw failure(code, transfer.message(), false);
    }
}

void FTPClient::makeFolder(const QString& path) const
{
    refuseLineBreaks({path});
    runCommands({QStringLiteral("MKD ") + path});
}

// Commands keep the order of `items`. RMD usually removes only an empty folder, so the caller must
// list the contents before the folder holding them.
void FTPClient::remove(const QList<Item>& items) const
{
    QStringList paths;
    QStringList commands;
    for (const auto& [path, isDirectory] : items) {
        paths << path;
        commands << (isDirectory ? QStringLiteral("RMD ") : QStringLiteral("DELE ")) + path;
    }
    // All paths are checked before anything is sent, so one bad name means nothing is deleted.
    refuseLineBreaks(paths);
    if (!commands.isEmpty())
        runCommands(commands);
}

void FTPClient::rename(const QString& from, const QString& to) const
{
    refuseLineBreaks({from, to});
    runCommands({QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to});
}

QList<QStringList> chunked(const QStringList& lines, int maxCount, qint64 maxBytes)
{
    QList<QStringList> batches;
    QStringList current;
    qint64 bytes = 0;
    for (const QString& line : lines) {
        // Counted in UTF-8, the form in which the commands are sent, without line endings.
        const qint64 length = line.toUtf8().size();
        // With limits of 2 lines and 10 bytes, three lines of 4 bytes give batches of two and one.
        // A line longer than `maxBytes` is not split or dropped; it gets a batch to itself, as an
        // empty batch is never closed.
        if (!current.isEmpty() && (current.size() >= maxCount || bytes + length > maxBytes)) {
            batches << current;
            current.clear();
            bytes = 0;
        }
        current << line;
        bytes += length;
    }
    // Adds the last, unfilled batch; an empty input gives no batches at all.
    if (!current.isEmpty())
        batches << current;
    return batches;
}

} // namespace tarnwick
