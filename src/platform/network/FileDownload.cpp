/*
 * Downloads one URL into a file in a given folder, as a coroutine that makes one request per pass
 * of its loop. PartFile owns the file on disk. Handlers on the reply's signals judge the headers,
 * write the body and note why they ended the reply; after the wait, the coroutine turns those
 * notes into a throw, another pass or the finished file's URL. The order of the checks after the
 * wait decides which reason the caller hears.
 */
#include "platform/network/FileDownload.h"

#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/network/HttpExchange.h"
#include "platform/network/RequestCancel.h"
#include "platform/text/Localization.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>

#include <QCoro/QCoroNetworkReply>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace tarnwick {
namespace {

using Failure = FileDownload::Failure;

// The partial file: made new, removed again unless the download is handed
// over complete; or, resuming, the file of that name continued and kept.
class PartFile {
public:
    PartFile(const QUrl& folder, const QString& name, bool resume)
    {
        // The name is joined to the folder's path below, so it is judged before a path is built.
        // An empty one passes here and gets a unique hidden name instead.
        if (!name.isEmpty() && !isUsableName(name))
            throw Failure::disk(localized(QStringLiteral("“%1” can't be used as a file name.")).arg(name));
        if (resume && name.isEmpty())
            throw Failure::disk(localized(QStringLiteral("a download that resumes needs a file name")));
        path_ = nativePath(folder) + '/'
            + (name.isEmpty() ? ".tarnwick-download-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces)
                              : nativePath(name));
        // O_EXCL makes a new download fail on a name already taken instead of writing over that
        // file. O_NOFOLLOW refuses a link in the last place of the path, and O_NONBLOCK keeps the
        // open from hanging on a pipe that nobody reads.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (resume ? 0 : O_EXCL);
        const int descriptor = ::open(path_.constData(), flags, 0644);
        if (descriptor < 0)
            throw Failure::disk(QString::fromLocal8Bit(std::strerror(errno)));
        struct stat status {};
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(descriptor);
            throw Failure::disk(localized(QStringLiteral("“%1” is no plain file.")).arg(name));
        }
        made_ = !resume;
        if (!file_.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            throw Failure::disk(file_.errorString());
        }
        held_ = resume ? qint64(status.st_size) : 0;
        file_.seek(held_);
    }
    // Runs on each way out of the download. A new file goes unless keep() has cleared made_; a
    // resumed one stays with whatever it holds by then, so a later try can go on from there.
    ~PartFile()
    {
        file_.close();
        if (made_)
            ::unlink(path_.constData());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    QFile& file() { return file_; }
    // The bytes it held before this download.
    qint64 held() const { return held_; }
    // Back to what it held before this hop, for the answer of a redirect's
    // target; with `whole` to nothing, for an answer of the whole file.
    void restart(bool whole = false)
    {
        if (whole)
            held_ = 0;
        file_.resize(held_);
        file_.seek(held_);
    }
    QUrl keep()
    {
        file_.close();
        made_ = false;
        return fileURL(path_);
    }

private:
    QByteArray path_;
    QFile file_;
    bool made_ = false;
    qint64 held_ = 0;
};

// Whether a 206 answer's Content-Range starts where the file ends.
bool rangeStartsAt(const QByteArray& contentRange, qint64 start)
{
    // The closing '-' ends the number: for a start of 100, "bytes 100-199/200" matches and "bytes
    // 1000-1999/2000" does not.
    return contentRange.trimmed().startsWith("bytes " + QByteArray::number(start) + '-');
}

// What one hop learned while its reply ran. The idle time-out, the size cap
// and the caller's cancel all end the reply with OperationCanceledError, so
// only these tell them apart.
struct Hop {
    int status = 0;
    QUrl redirect;
    std::optional<Failure> failure;
};

} // namespace

Failure::Failure(Case kind, const QString& message, int status) : Error(message), kind_(kind), status_(status) {}

Failure Failure::status(const QString& fileName, int status)
{
    return Failure(Case::status,
                   localized(QStringLiteral("Could not download %1 (HTTP %2).")).arg(fileName).arg(status), status);
}

Failure Failure::network(const QString& description) { return Failure(Case::network, description); }

Failure Failure::timedOut(std::chrono::milliseconds idle)
{
    // Rounded up to whole seconds and never below one: 1500 ms gives (1500 + 999) / 1000 = 2, and
    // 200 ms gives 1.
    const qint64 seconds = std::max<qint64>(1, (idle.count() + 999) / 1000);
    return Failure(Case::timedOut,
                   localized(QStringLiteral("The download stopped: nothing came for %1."))
                       .arg(countPhrase(seconds, QStringLiteral("second"))));
}

Failure Failure::tooLarge(qint64 maxBytes)
{
    // The shift divides by 1048576 and rounds down, so a cap of 10485760 bytes reads as 10 MB.
    return Failure(Case::tooLarge,
                   localizedNumbers(QStringLiteral("The file is larger than %lld MB."), {maxBytes >> 20}));
}

Failure Failure::redirect(const QString& host)
{
    return Failure(Case::redirect,
                   localized(QStringLiteral("The server sent the download on to %1, which is not followed.")).arg(host));
}

Failure Failure::disk(const QString& description)
{
    return Failure(Case::disk, localized(QStringLiteral("Could not write the download: %1")).arg(description));
}

// `cancel` may be null; otherwise it must live until the task ends, since it is looked at again
// after the wait.
QCoro::Task<QUrl> FileDownload::download(Request request, Progress progress, RequestCancel* cancel)
{
    if (cancel && cancel->isCancelled())
        throw RequestCancelled();
    PartFile part(request.folder, request.name, request.resume);
    QUrl url = request.url;
    for (int hops = 0;; ++hops) {
        QNetworkRequest message(url);
        for (const auto& [name, value] : request.headers)
            message.setRawHeader(name, value);
        // Asked for by this class, not the caller: no key, so redirects
        // are still followed.
        if (part.held() > 0)
            message.setRawHeader("Range", "bytes=" + QByteArray::number(part.held()) + '-');
        // Redirects are judged here, one by one, never by Qt.
        message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The reply's signals are cut before it is let go, because their handlers refer to locals
        // of this pass. Deletion is left to the event loop, as the coroutine may be resumed from
        // the reply's own finished signal.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(Http::manager().get(message),
                                                                       [](QNetworkReply* r) {
                                                                           r->disconnect();
                                                                           r->deleteLater();
                                                                       });
        QNetworkReply* raw = reply.get();
        Hop hop;
        qint64 held = part.held();
        qint64 written = 0;
        qint64 expected = -1;
        bool restarted = false;
        // The first failure is the one kept, and it is stored before the abort, which by itself
        // would look like a cancel.
        auto fail = [raw, &hop](Failure failure) {
            if (!hop.failure)
                hop.failure = std::move(failure);
            raw->abort();
        };

        // Restarted by headers and by each arrival of data, so it limits the silence between them
        // and not the length of the whole download.
        auto* clock = new QTimer(raw);
        clock->setSingleShot(true);
        clock->setInterval(request.idle);
        QObject::connect(clock, &QTimer::timeout, raw, [&] { fail(Failure::timedOut(request.idle)); });
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] {
            clock->start();
            hop.status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QUrl target = raw->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (!target.isEmpty()) {
                // A relative target is resolved against this hop's address, not the first one.
                hop.redirect = url.resolved(target);
                raw->abort();
                return;
            }
            if (held > 0 && hop.status == 416) {
                // The range fits no file there: fetched again whole.
                restarted = true;
                raw->abort();
                return;
            }
            if (held > 0 && hop.status == 206 && !rangeStartsAt(raw->rawHeader("Content-Range"), held)) {
                fail(Failure::network(localized(QStringLiteral("the server resumed the file at another place"))));
                return;
            }
            if (held > 0 && hop.status >= 200 && hop.status < 300 && hop.status != 206) {
                // The whole file after all.
                part.restart(true);
                held = 0;
            }
            const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
            // Content-Length of a 206 answer counts only the part sent: with 100 bytes held and 50
            // announced, 150 are expected. For a whole file `held` was set to 0 just above, so
            // nothing is counted twice.
            expected = length.isValid() ? held + length.toLongLong() : -1;
            if (expected > request.maxBytes)
                fail(Failure::tooLarge(request.maxBytes));
        });
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [&] {
            clock->start();
            if (hop.failure || !hop.redirect.isEmpty())
                return;
            const QByteArray bytes = raw->readAll();
            if (!hop.status || hop.status < 200 || hop.status >= 300)
                return; // an error page is never kept
            // Needed beside the check of the headers, since a body may come without an announced
            // length. A file of exactly maxBytes still passes.
            if (held + written + bytes.size() > request.maxBytes) {
                fail(Failure::tooLarge(request.maxBytes));
                return;
            }
            if (part.file().write(bytes) != bytes.size()) {
                fail(Failure::disk(part.file().errorString()));
                return;
            }
            written += bytes.size();
            if (progress)
                progress(held + written, expected);
        });
        // Leaves no note in `hop`; isCancelled() tells after the wait that this was the caller's
        // doing.
        if (cancel)
            QObject::connect(cancel, &RequestCancel::cancelled, raw, &QNetworkReply::abort);
        clock->start();
        auto finished = qCoro(raw).waitForFinished();
        co_await finished;

        if (hop.failure)
            throw *hop.failure;
        if (cancel && cancel->isCancelled())
            throw RequestCancelled();
        // Counts against the same limit as redirects. The file is emptied, so the next pass sends
        // no Range; past the limit the 416 is reported as a failed status.
        if (restarted && hops + 1 <= kMaxRedirects) {
            part.restart(true);
            continue;
        }
        if (!hop.redirect.isEmpty()) {
            const QString host = hop.redirect.port() < 0
                ? hop.redirect.host()
                : hop.redirect.host() + u':' + QString::number(hop.redirect.port());
            // The next pass would send the caller's headers to the new place, so with any of them
            // set no redirect is followed. Were the limit 3, passes 0 to 2 could redirect and pass
            // 3 would throw.
            if (!request.headers.isEmpty() || hops + 1 > kMaxRedirects)
                throw Failure::redirect(host);
            url = hop.redirect;
            part.restart();
            continue;
        }
        // No answer came at all. Tested before the range of the status, which would otherwise
        // report this as HTTP 0.
        if (hop.status == 0)
            throw Failure::network(raw->errorString());
        if (hop.status < 200 || hop.status >= 300)
            throw Failure::status(request.url.fileName(), hop.status);
        // A good status says nothing about the body: the connection may have failed after the
        // headers.
        if (raw->error() != QNetworkReply::NoError)
            throw Failure::network(raw->errorString());
        // A body cut short of its announced length is no file.
        if (expected >= 0 && held + written != expected)
            throw Failure::network(localized(QStringLiteral("the connection closed before the file was complete")));
        // Writes are buffered, so a full disk may show only here; keep() does not check how its
        // close went.
        if (!part.file().flush())
            throw Failure::disk(part.file().errorString());
        co_return part.keep();
    }
}

} // namespace tarnwick
