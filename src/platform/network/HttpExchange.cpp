#include "platform/network/HttpExchange.h"

#include "platform/network/RequestCancel.h"
#include "platform/text/Localization.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadStorage>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace tarnwick::Http {

QNetworkAccessManager& manager()
{
    // A manager belongs to its thread, and a coroutine's replies must be
    // handled where it runs, so each thread gets its own.
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return *managers.localData();
}

Session::Session() : manager_(std::make_unique<QNetworkAccessManager>()) {}

Session::~Session() = default;

namespace {

// What the watchers of one reply learned while it ran. The time-out, the
// size cap and the caller's cancel all end the reply with
// OperationCanceledError, so only these flags tell them apart.
struct Progress {
    bool timedOut = false;
    bool tooLarge = false;
    bool stoppedByReader = false;
    int status = 0;
    QByteArray reason;
    QUrl redirect;
};

// How much of the answer Qt may hold unread before it stops reading the
// connection; the readers below take it as it comes, so what sits in memory
// stays near the answer limit however fast or large the answer is.
constexpr qint64 kReadBuffer = qint64(1) << 20;

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        reply->disconnect();
        reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Ends the reply because its answer grew past the limit.
void refuseAsTooLarge(QNetworkReply* reply, Progress& progress)
{
    progress.tooLarge = true;
    reply->abort();
}

ReplyHandle start(const Request& request, Progress& progress, RequestCancel* cancel)
{
    QNetworkRequest message(request.url);
    for (const auto& [name, value] : request.headers)
        message.setRawHeader(name, value);
    // Qt would carry the headers, the key among them, and on 307 and 308
    // the body too, to wherever the answer points.
    message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkAccessManager& through = request.session ? request.session->manager() : manager();
    ReplyHandle reply(through.sendCustomRequest(message, request.method, request.body));
    QNetworkReply* raw = reply.get();

    auto* clock = new QTimer(raw);
    clock->setSingleShot(true);
    clock->setInterval(request.timeout);
    QObject::connect(clock, &QTimer::timeout, raw, [raw, &progress] {
        progress.timedOut = true;
        raw->abort();
    });
    if (request.timing == Request::Timing::idle) {
        auto restart = [clock] { clock->start(); };
        QObject::connect(raw, &QNetworkReply::uploadProgress, clock, restart);
        QObject::connect(raw, &QNetworkReply::downloadProgress, clock, restart);
        QObject::connect(raw, &QNetworkReply::metaDataChanged, clock, restart);
    }
    QObject::connect(raw, &QNetworkReply::finished, clock, &QTimer::stop);
    clock->start();
    // Qt hands the read buffer's size on to its HTTP thread only once the
    // request has begun there; set any earlier, it is lost and nothing holds
    // the answer back. Each of these signals comes after that beginning, and
    // the first (on a new connection) or the second (on a kept one) before
    // the answer can.
    auto holdBack = [raw] { raw->setReadBufferSize(kReadBuffer); };
    QObject::connect(raw, &QNetworkReply::socketStartedConnecting, raw, holdBack);
    QObject::connect(raw, &QNetworkReply::requestSent, raw, holdBack);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, holdBack);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, &progress, url = request.url] {
        progress.status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        progress.reason = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        const QUrl target = raw->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!target.isEmpty())
            progress.redirect = url.resolved(target);
        // A body announced past the limit is refused before a byte of it
        // is read; one of unknown or compressed length at the limit itself.
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kAnswerLimit)
            refuseAsTooLarge(raw, progress);
    });
    if (cancel)
        QObject::connect(cancel, &RequestCancel::cancelled, raw, &QNetworkReply::abort);
    return reply;
}

QString tookTooLong(const Request& request)
{
    const qint64 seconds = std::max<qint64>(1, (request.timeout.count() + 999) / 1000);
    const QString span = countPhrase(seconds, QStringLiteral("second"));
    return request.timing == Request::Timing::whole ? localized(QStringLiteral("it took longer than %1")).arg(span)
                                                    : localized(QStringLiteral("nothing came for %1")).arg(span);
}

Answer outcome(QNetworkReply& reply, const Progress& progress, const Request& request)
{
    using enum Answer::Outcome;
    Answer answer;
    const QNetworkReply::NetworkError error = reply.error();
    if (progress.tooLarge)
        answer.outcome = tooLarge;
    else if (!progress.redirect.isEmpty())
        answer.outcome = redirected;
    else if (progress.stoppedByReader)
        answer.outcome = answered;
    else if (error == QNetworkReply::OperationCanceledError)
        answer.outcome = progress.timedOut ? timedOut : cancelled;
    else if (error == QNetworkReply::TimeoutError)
        answer.outcome = timedOut;
    else if (error == QNetworkReply::NoError || (progress.status != 0 && error >= QNetworkReply::ContentAccessDenied))
        answer.outcome = answered; // an HTTP status of 4xx or 5xx is an answer too
    else if (progress.status != 0)
        answer.outcome = failed; // the connection broke after the answer began
    else if (error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError
             || error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::NetworkSessionFailedError
             || error == QNetworkReply::TemporaryNetworkFailureError)
        answer.outcome = unreachable;
    else
        answer.outcome = failed;
    if (answer.outcome == answered) {
        answer.status = progress.status;
        answer.reason = progress.reason;
    } else if (answer.outcome == timedOut) {
        answer.errorText = tookTooLong(request);
    } else if (answer.outcome == tooLarge) {
        answer.errorText = localizedNumbers(QStringLiteral("the answer is larger than %lld MB"), {kAnswerLimit >> 20});
    } else if (answer.outcome == redirected) {
        answer.redirect = progress.redirect;
    } else {
        answer.errorText = reply.errorString();
    }
    return answer;
}

QByteArray withoutLineBreak(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

QUrl appendingPath(QUrl base, const QString& path)
{
    QString basePath = base.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    base.setPath(basePath + u'/' + path);
    return base;
}

QString Answer::statusLine() const
{
    return QString::number(status) + (reason.isEmpty() ? QString() : u' ' + QString::fromUtf8(reason));
}

QString Answer::redirectHost() const
{
    return redirect.port() < 0 ? redirect.host() : redirect.host() + u':' + QString::number(redirect.port());
}

QCoro::Task<Answer> send(Request request, RequestCancel* cancel)
{
    if (cancel && cancel->isCancelled())
        co_return Answer{.outcome = Answer::Outcome::cancelled};
    Progress progress;
    ReplyHandle reply = start(request, progress, cancel);
    QNetworkReply* raw = reply.get();
    QByteArray body;
    auto take = [raw, &progress, &body] {
        body += raw->readAll();
        if (body.size() > kAnswerLimit) {
            body = QByteArray();
            refuseAsTooLarge(raw, progress);
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    auto finished = qCoro(raw).waitForFinished();
    co_await finished;
    if (raw->error() == QNetworkReply::NoError)
        take();
    Answer answer = outcome(*raw, progress, request);
    if (answer.outcome == Answer::Outcome::answered)
        answer.body = std::move(body);
    co_return answer;
}

QCoro::Task<Answer> stream(Request request, std::function<bool(const QByteArray&)> line, RequestCancel* cancel)
{
    if (cancel && cancel->isCancelled())
        co_return Answer{.outcome = Answer::Outcome::cancelled};
    Progress progress;
    ReplyHandle reply = start(request, progress, cancel);
    QNetworkReply* raw = reply.get();
    auto successful = [&progress] { return progress.status >= 200 && progress.status < 300; };
    auto stop = [raw, &progress] {
        progress.stoppedByReader = true;
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] {
        if (progress.status != 0 && !successful())
            stop();
    });
    // The start of a line that has not ended yet; each line is handed over
    // and dropped as soon as its break arrives.
    QByteArray pending;
    auto readLines = [&] {
        if (progress.stoppedByReader || progress.tooLarge || !successful())
            return;
        const qsizetype searched = pending.size(); // holds no line break
        pending += raw->readAll();
        qsizetype lineStart = 0;
        qsizetype end = 0;
        while (!progress.stoppedByReader && (end = pending.indexOf('\n', std::max(lineStart, searched))) >= 0) {
            if (!line(withoutLineBreak(pending.sliced(lineStart, end - lineStart))))
                stop();
            lineStart = end + 1;
        }
        pending.remove(0, lineStart);
        if (pending.size() > kAnswerLimit) {
            pending = QByteArray();
            refuseAsTooLarge(raw, progress);
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, readLines);
    auto finished = qCoro(raw).waitForFinished();
    co_await finished;
    if (raw->error() == QNetworkReply::NoError) {
        readLines();
        if (!progress.stoppedByReader && !progress.tooLarge && successful() && !pending.isEmpty())
            line(withoutLineBreak(pending));
    }
    co_return outcome(*raw, progress, request);
}

} // namespace tarnwick::Http
