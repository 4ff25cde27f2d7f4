#include "platform/network/HttpExchange.h"

#include "platform/network/RequestCancel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadStorage>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace tarnwick::Http {
namespace {

QNetworkAccessManager& manager()
{
    // A manager belongs to its thread, and a coroutine's replies must be
    // handled where it runs, so each thread gets its own.
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return *managers.localData();
}

// What the watchers of one reply learned while it ran. The time-out and the
// caller's cancel both end the reply with OperationCanceledError, so only
// these flags tell them apart.
struct Progress {
    bool timedOut = false;
    bool stoppedByReader = false;
    int status = 0;
    QByteArray reason;
};

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        reply->disconnect();
        reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

ReplyHandle start(const Request& request, Progress& progress, RequestCancel* cancel)
{
    QNetworkRequest message(request.url);
    for (const auto& [name, value] : request.headers)
        message.setRawHeader(name, value);
    ReplyHandle reply(manager().sendCustomRequest(message, request.method, request.body));

    auto* silence = new QTimer(reply.get());
    silence->setSingleShot(true);
    silence->setInterval(request.timeout);
    QNetworkReply* raw = reply.get();
    QObject::connect(silence, &QTimer::timeout, raw, [raw, &progress] {
        progress.timedOut = true;
        raw->abort();
    });
    auto restart = [silence] { silence->start(); };
    QObject::connect(raw, &QNetworkReply::uploadProgress, silence, restart);
    QObject::connect(raw, &QNetworkReply::downloadProgress, silence, restart);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, silence, restart);
    QObject::connect(raw, &QNetworkReply::finished, silence, &QTimer::stop);
    silence->start();
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, &progress] {
        progress.status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        progress.reason = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    });
    if (cancel)
        QObject::connect(cancel, &RequestCancel::cancelled, raw, &QNetworkReply::abort);
    return reply;
}

Answer outcome(QNetworkReply& reply, const Progress& progress)
{
    using enum Answer::Outcome;
    Answer answer;
    const QNetworkReply::NetworkError error = reply.error();
    if (progress.stoppedByReader)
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

QCoro::Task<Answer> send(Request request, RequestCancel* cancel)
{
    if (cancel && cancel->isCancelled())
        co_return Answer{.outcome = Answer::Outcome::cancelled};
    Progress progress;
    ReplyHandle reply = start(request, progress, cancel);
    auto finished = qCoro(reply.get()).waitForFinished();
    co_await finished;
    Answer answer = outcome(*reply, progress);
    if (answer.outcome == Answer::Outcome::answered)
        answer.body = reply->readAll();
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
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&] {
        while (!progress.stoppedByReader && raw->canReadLine()) {
            if (!line(withoutLineBreak(raw->readLine())))
                stop();
        }
    });
    auto finished = qCoro(raw).waitForFinished();
    co_await finished;
    if (!progress.stoppedByReader && successful() && raw->error() == QNetworkReply::NoError) {
        const QByteArray rest = raw->readAll();
        if (!rest.isEmpty())
            line(withoutLineBreak(rest));
    }
    co_return outcome(*raw, progress);
}

} // namespace tarnwick::Http
