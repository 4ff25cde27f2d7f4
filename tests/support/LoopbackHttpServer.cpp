/*
 * Serves canned HTTP answers to a client under test from a thread of its own. On that thread the
 * worker gathers a connection's bytes until a request is whole, records it, asks the owner for an
 * answer and writes the head. A body writer, child of the socket, then sends the body from socket
 * or timer signals and closes the connection. The test's thread and the server's thread share the
 * recorded answers, responders and requests under one mutex, and the count of sent bytes as an
 * atomic. The port is set before the constructor returns, so it is read without the lock.
 */
#include "support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tarnwick::test {

using Answer = LoopbackHttpServer::Answer;

Answer Answer::json(const QByteArray& body, int status, const QByteArray& reason)
{
    Answer answer;
    answer.status = status;
    answer.reason = reason;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    return answer;
}

Answer Answer::lines(const QList<QByteArray>& lines, int status, const QByteArray& reason)
{
    Answer answer;
    answer.status = status;
    answer.reason = reason;
    answer.headers = {{"Content-Type", "application/x-ndjson"}};
    // The line break goes inside the chunk, so a client splitting the decoded body at line breaks
    // gets each line whole.
    for (const QByteArray& line : lines)
        answer.chunks << line + '\n';
    return answer;
}

Answer Answer::silence()
{
    Answer answer;
    answer.silent = true;
    return answer;
}

Answer Answer::closing()
{
    Answer answer;
    answer.hangUp = true;
    return answer;
}

Answer Answer::redirect(int status, const QUrl& location)
{
    // The reason reads "Moved" whatever the status, and the JSON body gives a client that does not
    // follow the redirect something to read.
    Answer answer = json(R"({"moved":true})", status, "Moved");
    answer.headers << qMakePair(QByteArray("Location"), location.toEncoded());
    return answer;
}

namespace {

// Writes one answer's body on its connection: paced, or a piece at a time as
// fast as the connection takes it, so that a body of any size never sits in
// memory whole. Counts the body bytes the connection passed on.
class BodyWriter : public QObject {
public:
    // Keeps its own copy of the answer, as it goes on writing after the call that made it returns.
    // `headBytes` must be the size of the head already queued on the socket. Being the socket's
    // child, it goes when the socket does.
    BodyWriter(QTcpSocket* socket, const Answer& answer, qint64 headBytes, std::atomic<qint64>& sent)
        : QObject(socket), socket_(socket), answer_(answer), headLeft_(headBytes), sent_(sent)
    {
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
            // The head leaves first, so its bytes are taken off before the body is counted: with a
            // head of 100 bytes, a report of 150 adds 50 and the next report counts whole. For a
            // chunked body the chunks' size lines and line breaks count too.
            const qint64 head = std::min(written, headLeft_);
            headLeft_ -= head;
            sent_ += written - head;
            if (answer_.pace.count() == 0)
                writeWhileRoom();
        });
        if (answer_.pace.count() > 0) {
            auto* timer = new QTimer(this);
            QObject::connect(timer, &QTimer::timeout, this, [this, timer] {
                // One byte of a plain body a tick, or one whole chunk. The first waits a full pace
                // as well.
                if (!writeNext(1))
                    timer->stop();
            });
            timer->start(answer_.pace);
        } else {
            writeWhileRoom();
        }
    }

    static qint64 plainLength(const Answer& answer)
    {
        return answer.body.size() + answer.fillBytes + answer.afterFill.size();
    }

private:
    // Both the largest plain piece and the backlog below which another is queued, so a plain body
    // has less than two pieces waiting in the socket.
    static constexpr qint64 kPiece = 1 << 20;

    void writeWhileRoom()
    {
        while (socket_->bytesToWrite() < kPiece && writeNext(kPiece)) {
        }
    }

    // Writes the next piece of at most `most` bytes (a whole chunk for a
    // chunked body); false once the body is over and the connection closing.
    bool writeNext(qint64 most)
    {
        if (finished_ || socket_->state() != QAbstractSocket::ConnectedState)
            return false;
        // An empty piece means the body is over, which holds for both kinds of body.
        const QByteArray piece = answer_.chunks.isEmpty() ? nextPlainPiece(most) : nextChunk();
        if (piece.isEmpty()) {
            finished_ = true;
            // Closes only after the bytes still queued have gone out, unlike abort().
            socket_->disconnectFromHost();
            return false;
        }
        socket_->write(piece);
        socket_->flush();
        return true;
    }

    QByteArray nextChunk()
    {
        if (next_ < answer_.chunks.size()) {
            const QByteArray& chunk = answer_.chunks[next_++];
            // The size is in hexadecimal: a chunk of 26 bytes is headed "1a". An empty chunk would
            // come out as the one that ends the body.
            return QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        // `next_` moves past the end here, so the ending chunk is sent once and the call after it
        // returns nothing. A cut answer gets nothing straight away.
        if (next_++ == answer_.chunks.size() && !answer_.cut)
            return "0\r\n\r\n";
        return {};
    }

    // A piece never spans two of the three parts. With a body of 5 bytes, a fill of 10 and `most`
    // 4, the pieces are 4, 1, 4, 4 and 2 bytes, then those of `afterFill`. Past the end, mid()
    // gives an empty piece.
    QByteArray nextPlainPiece(qint64 most)
    {
        const qint64 bodySize = answer_.body.size();
        const qint64 fillEnd = bodySize + answer_.fillBytes;
        QByteArray piece;
        if (next_ < bodySize)
            piece = answer_.body.mid(next_, most);
        else if (next_ < fillEnd)
            piece = QByteArray(std::min(most, fillEnd - next_), 'x');
        else
            piece = answer_.afterFill.mid(next_ - fillEnd, most);
        next_ += piece.size();
        return piece;
    }

    QTcpSocket* socket_;
    Answer answer_;
    qint64 headLeft_;
    std::atomic<qint64>& sent_;
    qint64 next_ = 0; // the next chunk, or the next byte of a plain body
    bool finished_ = false;
};

} // namespace

// Lives on the server's thread: accepts connections, reads each request
// whole and writes its answer.
class LoopbackHttpServer::Worker : public QObject {
public:
    explicit Worker(LoopbackHttpServer& owner) : owner_(owner) {}

    // Must run on the server's thread, so that the listening socket and its connections belong to
    // that thread's event loop.
    quint16 listen()
    {
        server_ = new QTcpServer(this);
        server_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                serve(socket);
        });
        return server_->serverPort();
    }

private:
    void serve(QTcpSocket* socket)
    {
        // Shared with the handler below, since a request may arrive over several reads. Each read
        // parses again from the start until head and body are both there.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            request.path = requestLine.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // A line without a name before its colon is dropped, and a repeated header keeps
                // its last value.
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the blank line's "\r\n\r\n". A missing or unreadable length counts as 0, so
            // the request is then whole at its head.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // One request per connection: whatever the client sends after it is not read as
            // another.
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            // Recorded before the answer is chosen, so a responder finds the current request among
            // requests(), and silent or hung-up ones are kept too.
            owner_.record(request);
            const qsizetype query = request.path.indexOf('?');
            answer(socket, owner_.next(request, query < 0 ? request.path : request.path.left(query)));
        });
    }

    void answer(QTcpSocket* socket, const Answer& answer)
    {
        // The connection stays open until the client leaves or the server is destroyed.
        if (answer.silent)
            return;
        if (answer.hangUp) {
            socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n";
        if (answer.chunks.isEmpty()) {
            // A body of 5, a fill of 1000 and 3 bytes after it announce 1008, or 1009 when cut, so
            // the client is left waiting for a byte that never comes.
            const qint64 announced = BodyWriter::plainLength(answer) + (answer.cut ? 1 : 0);
            if (answer.announcesLength)
                head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
            head += "\r\n";
        } else {
            // Each chunk leaves on its own, so the client meets the lines as
            // they arrive rather than all at once.
            head += "Transfer-Encoding: chunked\r\n\r\n";
        }
        socket->write(head);
        new BodyWriter(socket, answer, head.size(), owner_.bodyBytesSent_);
    }

    LoopbackHttpServer& owner_;
    QTcpServer* server_ = nullptr;
};

LoopbackHttpServer::LoopbackHttpServer()
{
    worker_ = new Worker(*this);
    // The worker has no parent, as an object with one cannot be moved to another thread.
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    // Waits for the worker to listen, so the thread must already be running.
    QMetaObject::invokeMethod(worker_, [this] { port_ = worker_->listen(); }, Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The worker is deleted as its thread finishes, and wait() returns after that, so the mutex
    // and counter it refers to outlive it.
    thread_.quit();
    thread_.wait();
}

QUrl LoopbackHttpServer::base() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_));
}

void LoopbackHttpServer::answerInTurn(const QByteArray& path, const QList<Answer>& answers)
{
    // Replaces what was left of an earlier list. An empty list makes the path answer 404, even
    // where a "*" path would match.
    std::lock_guard lock(mutex_);
    answers_[path] = answers;
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests(const QByteArray& path) const
{
    QList<Request> matching;
    // requests() takes the lock itself, so it must not be held here. Paths are compared with their
    // query: "/a" does not find "/a?b=1", though both get the answers recorded for "/a".
    for (const Request& request : requests()) {
        if (request.path == path)
            matching << request;
    }
    return matching;
}

void LoopbackHttpServer::answerBy(const QByteArray& path, Responder respond)
{
    std::lock_guard lock(mutex_);
    responders_.insert(path, std::move(respond));
}

Answer LoopbackHttpServer::next(const Request& request, const QByteArray& path)
{
    Responder respond;
    {
        std::lock_guard lock(mutex_);
        respond = responders_.value(path);
    }
    // Outside the lock: a responder may ask the server for its requests.
    if (respond)
        return respond(request);
    std::lock_guard lock(mutex_);
    QByteArray key = path;
    if (!answers_.contains(key))
        for (auto each = answers_.cbegin(); each != answers_.cend(); ++each)
            if (each.key().endsWith('*') && path.startsWith(each.key().chopped(1)))
                key = each.key();
    QList<Answer>& queue = answers_[key];
    if (queue.isEmpty())
        return Answer::json(R"({"error":"no answer recorded for this path"})", 404, "Not Found");
    // Two recorded answers A and B come out as A, B, B and so on, since the last one stays in the
    // queue.
    return queue.size() > 1 ? queue.takeFirst() : queue.first();
}

void LoopbackHttpServer::record(const Request& request)
{
    std::lock_guard lock(mutex_);
    requests_ << request;
}

} // namespace tarnwick::test
