#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace tarnwick {

class RequestCancel;

namespace Http {

// The requests of one conversation with a site (a send): they share the
// cookies it sets, kept in memory only, and no cache; all of it goes with
// the object. Lives on the thread whose requests use it.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QNetworkAccessManager& manager() { return *manager_; }

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace Http

// One HTTP request through the thread's own QNetworkAccessManager (one per
// thread, made on first use), awaited as a coroutine on the calling thread.
//
// Every request is bounded, whoever makes it: it never follows a redirect
// (a request may carry a key or a prompt, which must not reach a host the
// caller did not name), it ends at its time-out, and it keeps at most
// `kAnswerLimit` bytes of the answer in memory.
namespace Http {

// The most of an answer a request keeps in memory: the body of `send`, the
// line being read of `stream`. Far above any model's answer, far below what
// would strain the machine.
inline constexpr qsizetype kAnswerLimit = qsizetype(16) << 20;

struct Request {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers{};
    QByteArray body{};
    // How long the request may take.
    std::chrono::milliseconds timeout{60000};
    // What `timeout` bounds: the whole exchange, from sending the request to
    // the answer's last byte; or, for a transfer that shows its progress and
    // may rightly run for hours (a model download), only a wait with nothing
    // arriving or leaving, which each byte that moves starts again.
    enum class Timing { whole, idle };
    Timing timing = Timing::whole;
    // The conversation the request belongs to; none: the thread's manager,
    // whose cookies every such request shares.
    Session* session = nullptr;
};

struct Answer {
    enum class Outcome {
        answered,    // an HTTP response came; `status`, `reason` and `body` hold it
        unreachable, // refused, host not found, the connection closed or the network down
        timedOut,    // the request's time-out passed
        cancelled,   // the caller's RequestCancel ended it
        redirected,  // the response sent the request on to `redirect`, which is never followed
        tooLarge,    // the body, or a streamed line, grew past kAnswerLimit
        failed,      // any other transport error, or the body broke off; `errorText` words it
    };
    Outcome outcome = Outcome::failed;
    int status = 0;
    QByteArray reason{}; // the status line's reason phrase ("Not Found")
    QByteArray body{};   // empty for a streamed request, whose body went line by line
    QString errorText{}; // a description of the transport error, the time-out or the size
    QUrl redirect{};     // where a redirect pointed, resolved against the request's address

    bool isSuccess() const { return outcome == Outcome::answered && status >= 200 && status < 300; }
    // "500 Internal Server Error".
    QString statusLine() const;
    // The host a redirect pointed to, with its port when it names one:
    // "example.com", "127.0.0.1:8080".
    QString redirectHost() const;
};

// The calling thread's own manager, made on first use and kept for the
// thread's life: a reply must be handled on the thread that awaits it.
QNetworkAccessManager& manager();

// `base` with `path` appended as one more path component:
// http://host:1/v1 and "chat/completions" give http://host:1/v1/chat/completions.
QUrl appendingPath(QUrl base, const QString& path);

// Sends the request and waits for its whole answer. Never throws; the
// outcome says how it ended. A body that breaks off before its announced
// end is `failed`, never a shorter answer. `cancel`, when given, must
// outlive the call.
QCoro::Task<Answer> send(Request request, RequestCancel* cancel = nullptr);

// Sends the request and hands each line of the answer's body (without its
// line break) to `line` as it arrives, on the calling thread; a last line
// without a break is handed over at the end. `line` returns false to stop
// reading: the request is then aborted and the answer is `answered` with
// what had come. When the status that arrives is not 2xx no line is handed
// over and the answer ends there. A body that breaks off mostly ends in
// `failed`, but Qt may take a chunked body cut right after a whole chunk for
// a complete one: a stream whose lines say when it is complete must check
// that itself.
QCoro::Task<Answer> stream(Request request, std::function<bool(const QByteArray&)> line,
                           RequestCancel* cancel = nullptr);

} // namespace Http

} // namespace tarnwick
