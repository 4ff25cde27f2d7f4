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

    void readFrame(TransportPromise promise)
    {
        reading_ = std::move(promise);
        serveRead();
    }

    void send(const QByteArray& header, const QByteArray& frame, TransportPromise promise)
    {
        if (lost_ || !socket_ || socket_->write(header) != header.size() || socket_->write(frame) != frame.size()) {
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
        ready_ = true;
        transferLog(QStringLiteral("tcp ready"));
        start_->complete(std::nullopt);
    }

    // Exactly the 4 bytes of the length, then exactly that many; whatever
    // arrives beyond stays in the socket for the next frame.
    void serveRead()
    {
        if (!reading_ || !socket_)
            return;
        if (!length_) {
            if (socket_->bytesAvailable() < 4) {
                if (lost_)
                    finish(std::exchange(reading_, nullptr), {{}, Failure::closed()});
                return;
            }
            char header[4];
            socket_->read(header, 4);
            const quint32 length = qFromBigEndian<quint32>(header);
            // Checked before anything is allocated for the frame.
            if (length == 0 || length > kLongestFrame) {
                finish(std::exchange(reading_, nullptr),
                       {{}, Failure::protocolError(QStringLiteral("frame of %1 bytes").arg(length))});
                return;
            }
            length_ = length;
        }
        if (socket_->bytesAvailable() >= *length_) {
            const qint64 wanted = *std::exchange(length_, std::nullopt);
            const QByteArray bytes = socket_->read(wanted);
            finish(std::exchange(reading_, nullptr),
                   bytes.size() == wanted ? TransportOutcome{bytes, std::nullopt} : TransportOutcome{{}, Failure::closed()});
        } else if (lost_) {
            finish(std::exchange(reading_, nullptr), {{}, Failure::closed()});
        }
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
    std::optional<quint32> length_; // of the frame being read, once its header is in
    std::deque<TransportPromise> sends_;
};

namespace {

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
    TransportOutcome outcome = co_await finished;
    takeOutcome(std::move(outcome));
}

QCoro::Task<> TcpTransport::sendFrame(QByteArray frame)
{
    // The socket copies both into its one write buffer, so the frame is not
    // copied again behind a header of its own.
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian(quint32(frame.size()), header.data());
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> sent = promise->future();
    onThread(worker_, [worker = worker_.get(), header, frame = std::move(frame), promise] {
        worker->send(header, frame, promise);
    });
    TransportOutcome outcome = co_await sent;
    takeOutcome(std::move(outcome));
}

QCoro::Task<QByteArray> TcpTransport::readFrame()
{
    TransportPromise promise = newTransportPromise();
    QFuture<TransportOutcome> arrived = promise->future();
    onThread(worker_, [worker = worker_.get(), promise] { worker->readFrame(promise); });
    TransportOutcome outcome = co_await arrived;
    co_return takeOutcome(std::move(outcome));
}

void TcpTransport::close()
{
    onThread(worker_, [worker = worker_.get()] { worker->cancel(); });
}

} // namespace tarnwick::DirectTransfer
