#include "remote/transfers/TcpTransport.h"

#include "remote/transfers/TransportOutcome.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include <QFuture>
#include <QPromise>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <QCoro/QCoroFuture>

#include <unistd.h>

#include <cstring>

#include <deque>
#include <utility>

namespace tarnwick::DirectTransfer {

class TcpTransport::Worker : public QObject {
public:
    Worker(const QHostAddress& host, quint16 port) : host_(host), port_(port) {}
    explicit Worker(qintptr descriptor) : descriptor_(descriptor) {}
    ~Worker() override { dropUnstarted(); }

    // All below run on the transport's thread.
    void begin(std::shared_ptr<TransportStart> state)
    {
        start_ = std::move(state);
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::readyRead, this, &Worker::serveRead);
        connect(socket_, &QTcpSocket::bytesWritten, this, &Worker::serveSends);
        connect(socket_, &QTcpSocket::disconnected, this, &Worker::lose);
        connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
            if (!ready_) {
                transferLog(QStringLiteral("tcp failed: ") + socket_->errorString());
                start_->complete(Failure::unreachable(socket_->errorString()));
                socket_->abort();
            }
            lose();
        });
        if (descriptor_) {
            if (!socket_->setSocketDescriptor(*descriptor_)) {
                transferLog(QStringLiteral("tcp failed: ") + socket_->errorString());
                start_->complete(Failure::unreachable(socket_->errorString()));
                return;
            }
            becomeReady();
            return;
        }
        if (host_.isNull()) { // an accepted connection closed before its start
            start_->complete(Failure::closed());
            return;
        }
        connect(socket_, &QTcpSocket::connected, this, &Worker::becomeReady);
        socket_->connectToHost(host_, port_);
    }

    void readFrame(TransportPromise promise, bool batch)
    {
        reading_ = std::move(promise);
        batch_ = batch;
        serveRead();
    }

    // The pieces one after another: the socket keeps a large one as it is
    // and copies a small one into its buffer.
    void send(const QList<QByteArray>& pieces, TransportPromise promise)
    {
        bool written = !lost_ && socket_;
        for (const QByteArray& piece : pieces)
            written = written && socket_->write(piece) == piece.size();
        if (!written) {
            finish(promise, {{}, Failure::closed()});
            return;
        }
        sends_.push_back(std::move(promise));
        serveSends();
    }

    void cancel()
    {
        if (start_)
            start_->complete(Failure::closed());
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
            // What was sent still reaches the other end, then the end of the
            // connection does: a frame counts as sent once it is queued, and
            // the last one before a close is often the run's last word (a
            // cancel). An abort would drop it and reset the connection. A
            // peer that stops reading is cut off after a while.
            socket_->flush();
            socket_->disconnectFromHost();
            if (socket_->state() != QAbstractSocket::UnconnectedState)
                QTimer::singleShot(kCloseGrace, socket_, &QAbstractSocket::abort);
        } else if (socket_) {
            socket_->abort();
        }
        dropUnstarted();
        lose();
    }

private:
    // An accepted connection closed before it was started is still only a
    // descriptor no socket owns: closing it is what tells the other end.
    void dropUnstarted()
    {
        if (!socket_ && descriptor_) {
            ::close(int(*descriptor_));
            descriptor_.reset();
        }
    }

    void becomeReady()
    {
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ready_ = true;
        transferLog(QStringLiteral("tcp ready"));
        start_->complete(std::nullopt);
    }

    // Exactly the 4 bytes of the length, then exactly that many; whatever
    // arrives beyond stays in the socket for the next frame. A batched read
    // takes every whole frame already here, and leaves a bad length or the
    // end of the connection to the next read once it holds one.
    void serveRead()
    {
        if (!reading_ || !socket_)
            return;
        QList<QByteArray> frames;
        qint64 taken = 0;
        for (;;) {
            std::optional<TransportOutcome> ended;
            std::optional<QByteArray> frame = nextFrame(ended);
            if (ended && frames.isEmpty()) {
                finish(std::exchange(reading_, nullptr), std::move(*ended));
                return;
            }
            if (!frame)
                break;
            taken += frame->size();
            frames.append(std::move(*frame));
            if (!batch_ || taken >= kReadBatchBytes)
                break;
        }
        if (frames.isEmpty())
            return;
        TransportOutcome outcome;
        if (batch_)
            outcome.frames = std::move(frames);
        else
            outcome.bytes = std::move(frames.first());
        finish(std::exchange(reading_, nullptr), std::move(outcome));
    }

    // The next whole frame in the socket; none while it is still coming, or
    // when the read must end as `ended` says. A bad length is left unread,
    // so every read from then on refuses it.
    std::optional<QByteArray> nextFrame(std::optional<TransportOutcome>& ended)
    {
        if (!length_) {
            if (socket_->bytesAvailable() < 4) {
                if (lost_)
                    ended = TransportOutcome{{}, Failure::closed()};
                return std::nullopt;
            }
            char header[4];
            socket_->peek(header, 4);
            const quint32 length = qFromBigEndian<quint32>(header);
            // Checked before anything is allocated for the frame.
            if (length == 0 || length > kLongestFrame) {
                ended = TransportOutcome{{}, Failure::protocolError(QStringLiteral("frame of %1 bytes").arg(length))};
                return std::nullopt;
            }
            socket_->read(header, 4);
            length_ = length;
        }
        if (socket_->bytesAvailable() >= *length_) {
            const qint64 wanted = *std::exchange(length_, std::nullopt);
            QByteArray bytes = socket_->read(wanted);
            if (bytes.size() != wanted) {
                ended = TransportOutcome{{}, Failure::closed()};
                return std::nullopt;
            }
            return bytes;
        }
        if (lost_)
            ended = TransportOutcome{{}, Failure::closed()};
        return std::nullopt;
    }

    void serveSends()
    {
        while (!sends_.empty() && (lost_ || socket_->bytesToWrite() <= kQueuedBytes)) {
            finish(sends_.front(), lost_ ? TransportOutcome{{}, Failure::closed()} : TransportOutcome{});
            sends_.pop_front();
        }
    }

    // The connection is gone: what is buffered may still be read, nothing
    // more will come, and nothing more goes out.
    void lose()
    {
        if (!ready_ && start_)
            start_->complete(Failure::closed());
        lost_ = true;
        serveRead();
        serveSends();
    }

    QHostAddress host_;
    quint16 port_ = 0;
    std::optional<qintptr> descriptor_;
    QTcpSocket* socket_ = nullptr;
    std::shared_ptr<TransportStart> start_;
    bool ready_ = false;
    bool lost_ = false;
    TransportPromise reading_;
    bool batch_ = false; // the read takes every whole frame already here
    std::optional<quint32> length_; // of the frame being read, once its header is in
    std::deque<TransportPromise> sends_;
};

namespace {

// From this size on a frame goes to the socket as it is.
constexpr qsizetype kLargeFrame = 16 * 1024;

QCoro::Task<> timeOut(std::shared_ptr<TransportStart> state, std::shared_ptr<Clock> clock,
                      std::weak_ptr<TcpTransport::Worker> worker)
{
    co_await clock->sleep(TcpTransport::kStartTimeout);
    // The timer stays set after a start that finished; then it does nothing.
    if (!state->once.claim())
        co_return;
    transferLog(QStringLiteral("tcp timeout after %1 s").arg(TcpTransport::kStartTimeout.count()));
    if (std::shared_ptr<TcpTransport::Worker> alive = worker.lock())
        QMetaObject::invokeMethod(alive.get(), [alive] { alive->cancel(); });
    finish(state->promise, {{}, Failure::unreachable()});
}

template <typename Call>
void onThread(const std::shared_ptr<TcpTransport::Worker>& worker, Call call)
{
    QMetaObject::invokeMethod(worker.get(), std::move(call), Qt::QueuedConnection);
}

} // namespace

TcpTransport::TcpTransport(const QHostAddress& host, quint16 port, std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), worker_(std::make_shared<Worker>(host, port))
{
    thread_.setObjectName(QStringLiteral("direct.transfer.tcp"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

TcpTransport::TcpTransport(qintptr descriptor, std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), worker_(std::make_shared<Worker>(descriptor))
{
    thread_.setObjectName(QStringLiteral("direct.transfer.tcp"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

TcpTransport::~TcpTransport()
{
    close();
    thread_.quit();
    thread_.wait();
}

QCoro::Task<> TcpTransport::start()
{
    auto state = std::make_shared<TransportStart>();
    QFuture<TransportOutcome> finished = state->promise->future();
    transferLog(QStringLiteral("tcp connecting"));
    onThread(worker_, [worker = worker_.get(), state] { worker->begin(state); });
    timeOut(state, clock_, worker_);
    TransportOutcome outcome = co_await outcomeOf(finished);
    takeOutcome(std::move(outcome));
}

QCoro::Task<> TcpTransport::sendFrame(QByteArray frame)
{
    QList<QByteArray> frames{std::move(frame)};
    co_await sendFrames(std::move(frames));
}

QCoro::Task<QByteArray> TcpTransport::readFrame()
{
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> arrived = promise->future();
    onThread(worker_, [worker = worker_.get(), promise] { worker->readFrame(promise, false); });
    TransportOutcome outcome = co_await outcomeOf(arrived);
    co_return takeOutcome(std::move(outcome));
}

QCoro::Task<> TcpTransport::sendFrames(QList<QByteArray> frames)
{
    // One hand-over and one write for the batch. Headers and small frames
    // are gathered into one buffer; a large frame goes as it is, never
    // copied on the way to the socket, its header written into the room
    // before it when it has some (one write, no packet of four bytes), else
    // gathered with what went before.
    QList<QByteArray> pieces;
    QByteArray gathered;
    for (QByteArray& frame : frames) {
        char header[4];
        qToBigEndian(quint32(frame.size()), header);
        if (frame.size() < kLargeFrame) {
            gathered.append(header, 4);
            gathered.append(frame);
            continue;
        }
        const bool roomy = frame.isDetached() && frame.data_ptr().freeSpaceAtBegin() >= 4;
        if (!roomy)
            gathered.append(header, 4);
        if (!gathered.isEmpty())
            pieces.append(std::exchange(gathered, QByteArray()));
        if (roomy)
            frame.prepend(header, 4);
        pieces.append(std::move(frame));
    }
    if (!gathered.isEmpty())
        pieces.append(std::move(gathered));
    frames.clear();
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> sent = promise->future();
    onThread(worker_, [worker = worker_.get(), pieces = std::move(pieces), promise] { worker->send(pieces, promise); });
    TransportOutcome outcome = co_await outcomeOf(sent);
    takeOutcome(std::move(outcome));
}

QCoro::Task<QList<QByteArray>> TcpTransport::readFrames()
{
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> arrived = promise->future();
    onThread(worker_, [worker = worker_.get(), promise] { worker->readFrame(promise, true); });
    TransportOutcome outcome = co_await outcomeOf(arrived);
    co_return takeFrames(std::move(outcome));
}

void TcpTransport::close()
{
    onThread(worker_, [worker = worker_.get()] { worker->cancel(); });
}

} // namespace tarnwick::DirectTransfer
