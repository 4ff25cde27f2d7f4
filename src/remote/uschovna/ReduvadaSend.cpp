/*
 * Carries a list of items through one upload as a single coroutine. Folders are first zipped into
 * a private temporary folder; then the page is loaded, an upload server is chosen, and the package
 * is created, filled file by file and closed. Disk work is handed to the work pool, with requests,
 * waits and callbacks between those steps. One session, one speed estimate and one count of sent
 * bytes serve the whole upload. A step that cannot go on throws, and a scope guard then removes
 * the archives.
 */
#include "remote/uschovna/ReduvadaSend.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/network/HttpExchange.h"
#include "platform/network/RequestCancel.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/time/Clock.h"
#include "remote/sharing/SharePacking.h"
#include "remote/uschovna/ReduvadaProblem.h"
#include "remote/uschovna/ReduvadaReplies.h"
#include "remote/uschovna/ReduvadaRequests.h"

#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Reduvada {
namespace {

constexpr qint64 kSmallestChunk = 104'858;
constexpr qint64 kLargestChunk = 10'485'760;
// Both rates are in bytes per second. Five seconds at kFastRate is exactly kLargestChunk, so sizes
// meet there without a jump; just above kSlowRate a chunk leaps from 104858 to about 524288 bytes.
constexpr double kSlowRate = 104'857.6;
constexpr double kFastRate = 2'097'152;

double seconds(Clock::Duration duration) { return std::chrono::duration<double>(duration).count(); }

qint64 stampOf(const Clock& clock) { return clock.date().toMSecsSinceEpoch(); }

// A request the send cannot go on without: anything but a 2xx answer ends
// it, a transport failure in the network's own words.
void requireSuccess(const Http::Answer& answer)
{
    if (answer.outcome == Http::Answer::Outcome::answered) {
        if (!answer.isSuccess())
            throw Failure::http(answer.status);
        return;
    }
    // A redirect is a failure too, reported with 0 in place of a status.
    if (answer.outcome == Http::Answer::Outcome::redirected)
        throw Failure::http(0);
    throw Error(answer.errorText);
}

QCoro::Task<QByteArray> exchange(Http::Request request, Http::Session& session)
{
    // `request` is the coroutine's own copy, so it can be given the session and lives until the
    // answer is here.
    request.session = &session;
    const Http::Answer answer = co_await Http::send(request);
    requireSuccess(answer);
    co_return answer.body;
}

// One chunk's request, stopped within 0.2 s of the caller asking.
QCoro::Task<Http::Answer> cancellable(Http::Request request, Http::Session& session,
                                      const std::function<bool()>& isCancelled)
{
    request.session = &session;
    RequestCancel cancel;
    QTimer watcher;
    watcher.setInterval(kCancelWatch);
    QObject::connect(&watcher, &QTimer::timeout, &cancel, [&] {
        if (isCancelled())
            cancel.cancel();
    });
    // A cancel raised before the call takes effect at once instead of at the timer's first tick.
    if (isCancelled())
        cancel.cancel();
    watcher.start();
    Http::Answer answer = co_await Http::send(request, &cancel);
    watcher.stop();
    co_return answer;
}

// An open file read one chunk at a time from where the service stands.
class ChunkReader {
public:
    explicit ChunkReader(const QUrl& file) : descriptor_(::open(nativePath(file).constData(), O_RDONLY | O_CLOEXEC))
    {
        // The destructor does not run when the constructor throws, so it never closes a negative
        // descriptor.
        if (descriptor_ < 0)
            throw PosixError(errno, errorReason(errno));
    }
    ~ChunkReader() { ::close(descriptor_); }
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // Takes the position as an argument and keeps none, so a retry can read the same range again.
    // The result is shorter than `length` only when the file ends first, and empty at or past its
    // end.
    QByteArray read(qint64 offset, qint64 length) const
    {
        QByteArray bytes(length, Qt::Uninitialized);
        qint64 filled = 0;
        // One pread may return less than asked, so the loop goes on until the buffer is full or
        // the file ends.
        while (filled < length) {
            const ssize_t count = ::pread(descriptor_, bytes.data() + filled, size_t(length - filled), offset + filled);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                throw PosixError(errno, errorReason(errno));
            }
            if (count == 0)
                break;
            filled += count;
        }
        bytes.truncate(filled);
        return bytes;
    }

private:
    int descriptor_;
};

// Waits `wait` on the clock a second at a time, asking about a cancel
// before each second and at the end.
QCoro::Task<> waitUnlessCancelled(Clock& clock, std::chrono::seconds wait, const std::function<bool()>& isCancelled)
{
    for (std::chrono::seconds waited{0}; waited < wait; waited += 1s) {
        if (isCancelled())
            throw Failure::cancelled();
        co_await clock.sleep(1s);
    }
    if (isCancelled())
        throw Failure::cancelled();
}

// One file as it travels: an item as given, or the archive made of a folder. The size is read once
// before the upload, and the upload loop runs until that size is reached.
struct Prepared {
    QUrl url;
    QString name;
    qint64 size = 0;
};

} // namespace

// A rate of 0, before anything was measured, gives the smallest chunk. Between the limits a chunk
// is about five seconds of upload: 1000000 bytes per second gives 5000000 bytes.
qint64 chunkSize(double bytesPerSecond)
{
    if (bytesPerSecond > kFastRate)
        return kLargestChunk;
    if (bytesPerSecond <= kSlowRate)
        return kSmallestChunk;
    return qint64(bytesPerSecond * 5);
}

// A running average in which the newest chunk weighs 0.3: from 1000, a chunk of 3000 bytes in one
// second gives 1600. A rate of 0 means no sample yet, so the first one is taken whole. The floor
// of a millisecond keeps the division finite.
double nextRate(double rate, qint64 bytes, double seconds)
{
    const double sample = double(bytes) / std::max(seconds, 0.001);
    return rate == 0 ? sample : 0.7 * rate + 0.3 * sample;
}

std::chrono::seconds retryWait(int attempts)
{
    // Waits of 2, 4, 8 and 16 seconds, then 30 each time. Capping the shift keeps a large
    // `attempts` from overflowing it.
    return std::chrono::seconds(std::min<qint64>(qint64(2) << std::min(attempts, 5), 30));
}

QCoro::Task<QUrl> sendItems(QList<QUrl> items, Package package, Send send)
{
    const auto cancelled = [&send] { return send.isCancelled && send.isCancelled(); };
    // The steps on the pool capture by reference and answer nothing: g++ 12
    // destroys a coroutine argument's captures twice when they are copied.
    QStringList gone;
    co_await onWorkPool([&] { gone = ShareService::missingNames(items); });
    // This looks at the items as given, before any folder is packed; the later check sees only the
    // prepared files.
    if (!gone.isEmpty())
        throw Failure::missing(ShareService::nameList(gone));

    const QByteArray folder = nativePath(localPath(send.temporaryParent)) + "/tarnwick-uschovna-"
                              + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    bool folderMade = false;
    // Set before anything is packed, so every way out removes the folder, but only one that this
    // call made. It has to stay until the upload ends because the chunks are read from the
    // archives in it.
    const auto removeFolder = qScopeGuard([&] {
        if (folderMade)
            removeTree(folder);
    });

    QList<QUrl> prepared;
    for (const QUrl& item : items) {
        bool isFolder = false;
        co_await onWorkPool([&] {
            const std::optional<EntryStatus> status = targetStatus(nativePath(item));
            isFolder = status && status->isFolder();
        });
        if (!isFolder) {
            prepared.append(item);
            continue;
        }
        if (send.onStage)
            send.onStage(lastPathComponent(item));
        QUrl archive;
        co_await onWorkPool([&] {
            if (!folderMade) {
                // Exclusive and for this user alone: it holds copies of the
                // user's files, and it is removed whole.
                if (const int failed = makeFolder(folder, 0700); failed != 0)
                    throw PosixError(failed, errorReason(failed));
                folderMade = true;
            }
            // Folders of the same name from different places meet in this one folder, so each
            // archive's name goes through numberedURL.
            archive = FileOps::numberedURL(
                fileURL(folder + '/' + nativePath(nameWithoutExtension(item) + u".zip"_s)), true);
            ShareService::zip({item}, archive, [] { return false; });
        });
        prepared.append(archive);
        // The callback given to zip answers false throughout, so a cancel raised during packing
        // takes effect here, once the current archive is complete.
        if (cancelled())
            throw Failure::cancelled();
    }
    if (send.onStage)
        send.onStage(std::nullopt);

    std::optional<Failure> problemFound;
    QList<Prepared> files;
    qint64 total = 0;
    co_await onWorkPool([&] {
        // The folders are archives by now, so the size limit is held against the bytes that will
        // really travel.
        problemFound = problem(prepared, package);
        for (const QUrl& url : prepared) {
            const std::optional<EntryStatus> status = targetStatus(nativePath(url));
            files.append({url, lastPathComponent(url), status ? status->size : 0});
            total += files.last().size;
        }
    });
    if (problemFound)
        throw *problemFound;

    Clock& clock = *send.clock;
    Http::Session session;
    // Requests are named before they are awaited: g++ 12 mishandles
    // temporaries passed into an awaited coroutine.
    const Http::Request page = pageRequest(send.service);
    // The body is not used. The request comes first so that the session has the page's cookies for
    // those that follow.
    co_await exchange(page, session);
    QStringList names;
    for (const Prepared& file : files)
        names.append(file.name);
    const Http::Request targetAsked = targetRequest(send.service, names, total, stampOf(clock));
    const QByteArray target = co_await exchange(targetAsked, session);
    // The service itself takes the chunks unless the reply names an acceptable server and that
    // server passes the test.
    QUrl base = send.service;
    if (const std::optional<QUrl> server = uploadServer(target, send.service)) {
        Http::Request test = serverTestRequest(send.service, *server, stampOf(clock));
        test.session = &session;
        // Sent directly and not through exchange, because a failed test must not end the send; it
        // only leaves `base` at the service.
        const Http::Answer answer = co_await Http::send(test);
        if (answer.isSuccess())
            base = *server;
    }
    const Http::Request create = createRequest(send.service, base, package, stampOf(clock));
    const QByteArray created = co_await exchange(create, session);
    const std::optional<QString> code = packageCode(created);
    if (!code)
        throw Failure::step(u"create package"_s, replyDetail(created));

    qint64 sent = 0;
    // Kept across files, so the next file starts with chunks sized by the speed already measured.
    double rate = 0;
    for (const Prepared& file : files) {
        // An empty file was named in the target request but has no bytes to send, so no chunk is
        // made for it.
        if (file.size <= 0)
            continue;
        std::unique_ptr<ChunkReader> reader;
        co_await onWorkPool([&] { reader = std::make_unique<ChunkReader>(file.url); });
        qint64 offset = 0;
        // The most the service ever held of the file: an offset that goes
        // back is followed, but what was counted as sent stays counted, and
        // only once, so `sent` never passes `total`.
        qint64 acknowledged = 0;
        QString token;
        // Counts accepted replies in a row that did not move the offset forward; any advance sets
        // it back to 0.
        int stuck = 0;
        while (offset < file.size) {
            int attempts = 0;
            if (cancelled())
                throw Failure::cancelled();
            Http::Answer answer;
            qint64 length = 0;
            Clock::Duration started{};
            for (;;) {
                QByteArray data;
                // Neither `offset` nor `rate` changes between attempts, so a retry asks for the
                // same range again.
                co_await onWorkPool([&] { data = reader->read(offset, chunkSize(rate)); });
                length = data.size();
                // Taken anew for each attempt, so the measured speed leaves out failed attempts
                // and the waits between them.
                started = clock.now();
                const Http::Request chunk =
                    chunkRequest(send.service, base, {*code, file.name, file.size, offset, token, data}, stampOf(clock));
                answer = co_await cancellable(chunk, session, cancelled);
                if (answer.isSuccess())
                    break;
                // A request stopped by the user also comes back without success, so this is asked
                // before it is treated as a network failure.
                if (cancelled())
                    throw Failure::cancelled();
                // The answer is known not to be a success, so this call always throws and the loop
                // ends. A chunk is thus sent at most kMaximumRetries + 1 times.
                if (attempts == kMaximumRetries)
                    requireSuccess(answer);
                co_await waitUnlessCancelled(clock, retryWait(attempts), cancelled);
                ++attempts;
            }
            rate = nextRate(rate, length, seconds(clock.now() - started));
            const UploadReply reply = uploadReply(answer.body);
            switch (reply.kind) {
            case UploadReply::Kind::rejected:
                throw Failure::step(u"upload of "_s + file.name, reply.detail);
            case UploadReply::Kind::accepted:
                if (reply.offset <= offset) {
                    if (++stuck == kStallReplies)
                        throw Failure::stalled(file.name);
                } else {
                    stuck = 0;
                }
                // With 500 acknowledged, a reply of 300 adds 0 and a following 700 adds 200. The
                // cap at the file's size keeps too large an offset from being counted.
                sent += std::max<qint64>(std::min(reply.offset, file.size) - acknowledged, 0);
                acknowledged = std::max(acknowledged, std::min(reply.offset, file.size));
                offset = reply.offset;
                token = reply.token;
                break;
            case UploadReply::Kind::complete:
                // Counts whatever was not yet acknowledged, and the new offset ends the loop for
                // this file.
                sent += file.size - acknowledged;
                acknowledged = file.size;
                offset = file.size;
                break;
            }
            if (send.progress)
                send.progress({sent, total, file.name, rate});
        }
    }

    const Http::Request finish = finishRequest(send.service, *code, stampOf(clock));
    const QByteArray finished = co_await exchange(finish, session);
    // The link is built from the code in this reply, not from the one the chunks were sent under.
    const std::optional<QString> finalCode = packageCode(finished);
    if (!finalCode)
        throw Failure::step(u"finish package"_s, replyDetail(finished));
    co_return packageLink(send.service, *finalCode);
}

} // namespace tarnwick::Reduvada
