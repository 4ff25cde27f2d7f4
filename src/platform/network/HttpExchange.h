#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

namespace tarnwick {

class RequestCancel;

// One HTTP request through the thread's own QNetworkAccessManager (one per
// thread, made on first use), awaited as a coroutine on the calling thread.
namespace Http {

struct Request {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers{};
    QByteArray body{};
    // The longest wait with nothing arriving or leaving; each byte that moves
    // starts the wait again, as a transfer time-out does.
    std::chrono::milliseconds timeout{60000};
};

struct Answer {
    enum class Outcome {
        answered,    // an HTTP response came; `status`, `reason` and `body` hold it
        unreachable, // refused, host not found, the connection closed or the network down
        timedOut,    // the request's time-out passed with nothing moving
        cancelled,   // the caller's RequestCancel ended it
        failed,      // any other transport error; `errorText` words it
    };
    Outcome outcome = Outcome::failed;
    int status = 0;
    QByteArray reason{}; // the status line's reason phrase ("Not Found")
    QByteArray body{};   // empty for a streamed request, whose body went line by line
    QString errorText{}; // Qt's description of a transport error

    bool isSuccess() const { return outcome == Outcome::answered && status >= 200 && status < 300; }
    // "500 Internal Server Error".
    QString statusLine() const;
};

// `base` with `path` appended as one more path component:
// http://host:1/v1 and "chat/completions" give http://host:1/v1/chat/completions.
QUrl appendingPath(QUrl base, const QString& path);

// Sends the request and waits for its whole answer. Never throws; the
// outcome says how it ended. `cancel`, when given, must outlive the call.
QCoro::Task<Answer> send(Request request, RequestCancel* cancel = nullptr);

// Sends the request and hands each line of the answer's body (without its
// line break) to `line` as it arrives, on the calling thread; a last line
// without a break is handed over at the end. `line` returns false to stop
// reading: the request is then aborted and the answer is `answered` with
// what had come. When the status that arrives is not 2xx no line is handed
// over and the answer ends there.
QCoro::Task<Answer> stream(Request request, std::function<bool(const QByteArray&)> line,
                           RequestCancel* cancel = nullptr);

} // namespace Http

} // namespace tarnwick
