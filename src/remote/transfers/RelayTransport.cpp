/*
 * Carries frames between coroutines and a web socket that lives on a thread of its own. Each
 * public call makes a promise, queues a call to the worker and awaits the promise's future, so the
 * socket and the worker's queues are touched on that one thread and need no lock. The worker
 * fulfils a start on the relay's "ready", a read when a message is there, and a send once the
 * socket's backlog is small enough. Any end of the connection goes through `lose`, which answers
 * everything still waiting.
 */
#include "remote/transfers/RelayTransport.h"

#include "remote/transfers/TransportOutcome.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include <QFuture>
#include <QPromise>
#include <QWebSocket>

#include <QCoro/QCoroFuture>

#include <deque>
#include <utility>

namespace tarnwick::DirectTransfer {

class RelayTransport::Worker : public QObject {
public:
    explicit Worker(QUrl room) : room_(std::move(room)) {}

    // All below run on the transport's thread.
    void begin(std::shared_ptr<TransportStart> state)
    {
        start_ = std::move(state);
        // A `cancel` that ran first found no `start_` to complete, so the start is answered here
        // and no socket is made.
        if (closed_) { // closed before it began
            start_->complete(Failure::closed());
            return;
        }
        socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        socket_->setMaxAllowedIncomingMessageSize(kLargestMessage);
        connect(socket_, &QWebSocket::textMessageReceived, this, &Worker::text);
        connect(socket_, &QWebSocket::binaryMessageReceived, this, &Worker::binary);
        // Each write that drains the socket may bring its backlog under the limit and release
        // waiting senders.
        connect(socket_, &QWebSocket::bytesWritten, this, &Worker::serveSends);
        connect(socket_, &QWebSocket::disconnected, this, &Worker::lose);
        connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
            if (!ready_)
                transferLog(QStringLiteral("relay failed: ") + socket_->errorString());
            lose();
        });
        // The socket takes only the upgrade itself: any other answer,
        // a redirect too, ends it, so no request goes elsewhere.
        socket_->open(room_);
    }

    // One read may wait at a time: `reading_` holds a single promise, and a second call would
    // replace it.
    void readFrame(TransportPromise promise)
    {
        reading_ = std::move(promise);
        serveRead();
    }

    void send(const QByteArray& frame, TransportPromise promise)
    {
        // A frame the socket did not take in full counts as a closed connection.
        if (lost_ || !socket_ || !ready_ || socket_->sendBinaryMessage(frame) != frame.size()) {
            finish(promise, {{}, Failure::closed()});
            return;
        }
        // The frame is already with the socket; the promise waits only for the backlog to shrink,
        // which holds a fast sender back to the speed of the connection.
        sends_.push_back(std::move(promise));
        serveSends();
    }

    void cancel()
    {
        closed_ = true;
        if (start_)
            start_->complete(Failure::closed());
        if (socket_ && socket_->state() != QAbstractSocket::UnconnectedState) {
            socket_->close(QWebSocketProtocol::CloseCodeGoingAway);
            // Out before the thread may end, so the relay reads why.
            socket_->flush();
        }
        // Called directly, so that waiting reads and sends end now and not only when the socket
        // reports that it has disconnected.
        lose();
    }

private:
    void text(const QString& message)
    {
        if (ready_)
            return; // the relay's own notes; frames are binary
        if (message == QLatin1String("ready")) {
            ready_ = true;
            transferLog(QStringLiteral("relay ready"));
            start_->complete(std::nullopt);
            return;
        }
        const QString complaint = complaintText(message);
        transferLog(QStringLiteral("relay said: ") + complaint);
        // The complaint completes the start before the socket is closed, because closing leads to
        // `lose`, which offers `closed` as the outcome.
        start_->complete(Failure::protocolError(complaint));
        socket_->close(QWebSocketProtocol::CloseCodeGoingAway);
    }

    void binary(const QByteArray& message)
    {
        if (!ready_)
            return; // nothing is meant for us before the other side is there
        received_.push_back(message);
        serveRead();
    }

    void serveRead()
    {
        if (!reading_)
            return;
        // Messages that arrived before the connection ended are handed out first; a read fails
        // only when the queue is empty.
        if (!received_.empty()) {
            finish(std::exchange(reading_, nullptr), {std::move(received_.front()), std::nullopt});
            received_.pop_front();
        } else if (lost_) {
            finish(std::exchange(reading_, nullptr), {{}, Failure::closed()});
        }
    }

    void serveSends()
    {
        // Promises are finished in the order their frames were sent. After a loss the backlog no
        // longer matters and all of them fail.
        while (!sends_.empty() && (lost_ || socket_->bytesToWrite() <= kQueuedBytes)) {
            finish(sends_.front(), lost_ ? TransportOutcome{{}, Failure::closed()} : TransportOutcome{});
            sends_.pop_front();
        }
    }

    void lose()
    {
        if (start_)
            start_->complete(Failure::closed());
        lost_ = true;
        serveRead();
        serveSends();
    }

    QUrl room_;
    QWebSocket* socket_ = nullptr;
    std::shared_ptr<TransportStart> start_;
    bool ready_ = false;
    // Set at every end of the connection, whereas `closed_` is set only by `cancel` and is what
    // `begin` looks at.
    bool lost_ = false;
    bool closed_ = false;
    TransportPromise reading_;
    std::deque<QByteArray> received_;
    std::deque<TransportPromise> sends_;
};

namespace {

// Queued even when called from the worker's own thread, so calls run in the order they were
// posted: a send posted before a close reaches the socket first.
template <typename Call>
void onThread(const std::shared_ptr<RelayTransport::Worker>& worker, Call call)
{
    QMetaObject::invokeMethod(worker.get(), std::move(call), Qt::QueuedConnection);
}

// The wait for the other computer. It stays asleep after a start that
// finished; then its claim fails and it does nothing.
QCoro::Task<> waitLimit(std::shared_ptr<TransportStart> state, std::shared_ptr<Clock> clock, std::chrono::seconds limit,
                        std::weak_ptr<RelayTransport::Worker> worker)
{
    co_await clock->sleep(limit);
    // The claim comes before the worker is cancelled, so that the `closed` which `cancel` offers
    // cannot take the place of `expired`.
    if (!state->once.claim())
        co_return;
    transferLog(QStringLiteral("relay: nobody came within %1 s").arg(limit.count()));
    if (std::shared_ptr<RelayTransport::Worker> alive = worker.lock())
        QMetaObject::invokeMethod(alive.get(), [alive] { alive->cancel(); });
    finish(state->promise, {{}, Failure::expired()});
}

} // namespace

// The worker has no parent, which moveToThread requires, and it is moved before the thread starts.
RelayTransport::RelayTransport(QUrl room, std::chrono::seconds limit, std::shared_ptr<Clock> clock)
    : waitLimit_(limit), clock_(std::move(clock)), worker_(std::make_shared<Worker>(std::move(room)))
{
    thread_.setObjectName(QStringLiteral("direct.transfer.relay"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

RelayTransport::~RelayTransport()
{
    close();
    thread_.quit();
    // The worker may be destroyed only after its thread has ended, which is also why the queued
    // calls can hold it by plain pointer.
    thread_.wait();
}

QString RelayTransport::complaintText(const QString& text)
{
    QString kept;
    kept.reserve(std::min<qsizetype>(text.size(), kLongestComplaint));
    // The limit counts kept characters: 5 control characters followed by 300 letters give the
    // first 200 letters.
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control)
            continue;
        kept += character;
        if (kept.size() == kLongestComplaint)
            break;
    }
    return kept;
}

QCoro::Task<> RelayTransport::start()
{
    auto state = std::make_shared<TransportStart>();
    QFuture<TransportOutcome> finished = state->promise->future();
    transferLog(QStringLiteral("relay connecting"));
    onThread(worker_, [worker = worker_.get(), state] { worker->begin(state); });
    // Not awaited: the limit runs beside the start. It gets the worker as a weak pointer, so a
    // long sleep does not keep a discarded transport's worker alive.
    waitLimit(state, clock_, waitLimit_, worker_);
    TransportOutcome outcome = co_await outcomeOf(finished);
    takeOutcome(std::move(outcome));
}

QCoro::Task<> RelayTransport::sendFrame(QByteArray frame)
{
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> sent = promise->future();
    onThread(worker_, [worker = worker_.get(), frame = std::move(frame), promise] { worker->send(frame, promise); });
    TransportOutcome outcome = co_await outcomeOf(sent);
    takeOutcome(std::move(outcome));
}

QCoro::Task<QByteArray> RelayTransport::readFrame()
{
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> arrived = promise->future();
    onThread(worker_, [worker = worker_.get(), promise] { worker->readFrame(promise); });
    TransportOutcome outcome = co_await outcomeOf(arrived);
    co_return takeOutcome(std::move(outcome));
}

void RelayTransport::close()
{
    onThread(worker_, [worker = worker_.get()] { worker->cancel(); });
}

} // namespace tarnwick::DirectTransfer
