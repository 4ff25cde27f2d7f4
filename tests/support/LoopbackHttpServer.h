#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace tarnwick::test {

// A real HTTP/1.1 server on 127.0.0.1 at a port of the system's choosing,
// running on a thread of its own, for the clients of network services.
// Each path answers what the test recorded for it (in turn, the last answer
// repeating), and every request is kept with its headers and body. An
// unrecorded path answers 404. Each answer closes its connection. Besides
// plain answers it plays the servers clients must survive: one that sends
// the request on elsewhere, one that trickles, one whose body has no end in
// sight, one that hangs up halfway.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Sent as a chunked body, one chunk per piece, when not empty.
        QList<QByteArray> chunks;
        bool silent = false;  // reads the request and never answers
        bool hangUp = false;  // reads the request and closes without a word
        // After `body`, this many filler bytes ("x"), written as the
        // connection takes them so that the server never holds them all,
        // then `afterFill`.
        qint64 fillBytes = 0;
        QByteArray afterFill;
        // The pause before each byte of a plain body, or before each chunk.
        std::chrono::milliseconds pace{0};
        // Closes before the body is complete: after the last chunk without
        // the empty chunk that ends a chunked body, or one byte short of the
        // announced length.
        bool cut = false;
        // Sends the length of a plain body; without it the body ends where
        // the connection does.
        bool announcesLength = true;

        // A JSON body with its content type.
        static Answer json(const QByteArray& body, int status = 200, const QByteArray& reason = "OK");
        // A chunked body of lines, each with its line break, one per chunk.
        static Answer lines(const QList<QByteArray>& lines, int status = 200, const QByteArray& reason = "OK");
        static Answer silence();
        static Answer closing();
        // A redirect to `location` with the given status.
        static Answer redirect(int status, const QUrl& location);
    };

    struct Request {
        QByteArray method;
        QByteArray path;                      // as sent, with its query
        QMap<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>".
    QUrl base() const;
    quint16 port() const { return port_; }

    // A path ending in "*" answers every path that begins with the rest and
    // has no answer of its own.
    void answer(const QByteArray& path, const Answer& answer) { answerInTurn(path, {answer}); }
    void answerInTurn(const QByteArray& path, const QList<Answer>& answers);
    // Answers each request for exactly `path` with what `respond` makes of
    // it, before any answer recorded for the path; called on the server's
    // thread, one request at a time.
    using Responder = std::function<Answer(const Request&)>;
    void answerBy(const QByteArray& path, Responder respond);

    // Every request so far, in the order they were complete.
    QList<Request> requests() const;
    QList<Request> requests(const QByteArray& path) const;

    // The bytes of answers' bodies the connections have passed on to the
    // system so far: what a client could have read at most.
    qint64 bodyBytesSent() const { return bodyBytesSent_; }

private:
    class Worker;

    Answer next(const Request& request, const QByteArray& path);
    void record(const Request& request);

    mutable std::mutex mutex_;
    QMap<QByteArray, QList<Answer>> answers_;
    QMap<QByteArray, Responder> responders_;
    QList<Request> requests_;
    std::atomic<qint64> bodyBytesSent_ = 0;
    QThread thread_;
    Worker* worker_ = nullptr;
    quint16 port_ = 0;
};

} // namespace tarnwick::test
