#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QThread>
#include <QUrl>

#include <mutex>

namespace tarnwick::test {

// A real HTTP/1.1 server on 127.0.0.1 at a port of the system's choosing,
// running on a thread of its own, for the clients of network services.
// Each path answers what the test recorded for it (in turn, the last answer
// repeating), and every request is kept with its headers and body. An
// unrecorded path answers 404. Each answer closes its connection.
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

        // A JSON body with its content type.
        static Answer json(const QByteArray& body, int status = 200, const QByteArray& reason = "OK");
        // A chunked body of lines, each with its line break, one per chunk.
        static Answer lines(const QList<QByteArray>& lines, int status = 200, const QByteArray& reason = "OK");
        static Answer silence();
        static Answer closing();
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

    void answer(const QByteArray& path, const Answer& answer) { answerInTurn(path, {answer}); }
    void answerInTurn(const QByteArray& path, const QList<Answer>& answers);

    // Every request so far, in the order they were complete.
    QList<Request> requests() const;
    QList<Request> requests(const QByteArray& path) const;

private:
    class Worker;

    Answer next(const QByteArray& path);
    void record(const Request& request);

    mutable std::mutex mutex_;
    QMap<QByteArray, QList<Answer>> answers_;
    QList<Request> requests_;
    QThread thread_;
    Worker* worker_ = nullptr;
    quint16 port_ = 0;
};

} // namespace tarnwick::test
