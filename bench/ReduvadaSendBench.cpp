// An Úschovna send of one 200 MB file to a service played on 127.0.0.1
// beside Http::send posting the same bytes to the same server in 10 MiB
// requests, in turn, pair after pair. The server runs on a thread of its
// own and acknowledges every chunk up to its end, so the send's chunks
// grow to their largest at once.
//
// The time shown is the send's; the counters give the plain posts' time
// and the ratio of the two sums (above 1: the send is slower).
#include "platform/files/NativePath.h"
#include "platform/network/HttpExchange.h"
#include "platform/time/Clock.h"
#include "remote/uschovna/ReduvadaSend.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

using namespace tarnwick;

constexpr qint64 kSize = 200'000'000;
// The 200,000,000 bytes take 20 requests: 19 full ones of 10,485,760 bytes and a last one of
// 770,560.
constexpr qint64 kPost = 10 * 1024 * 1024;

// Reads whole requests off one connection and answers each as the service
// would: the page, the package, every chunk acknowledged to its end.
class Connection : public QObject {
public:
    explicit Connection(QTcpSocket* socket) : socket_(socket)
    {
        // No parent owns this object: a disconnect schedules the socket's deletion, and the
        // socket's destruction then schedules this one's.
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        connect(socket_, &QObject::destroyed, this, &QObject::deleteLater);
    }

private:
    void read()
    {
        // One readyRead may bring part of a request or several at once, so the bytes gather here;
        // the loop answers each complete request and leaves the rest for the next signal.
        buffer_ += socket_->readAll();
        for (;;) {
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QByteArray length;
            QByteArray offset;
            QByteArray chunk;
            QByteArray path;
            const QList<QByteArray> lines = buffer_.first(end).split('\n');
            path = lines.value(0).split(' ').value(1);
            for (const QByteArray& line : lines) {
                // A line without a colon gives -1: the name is then empty and sliced(0) takes the
                // whole line, so nothing matches and neither call leaves its range. Trimming also
                // drops the carriage return that the split at newlines leaves.
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.first(std::max<qsizetype>(colon, 0)).trimmed().toLower();
                const QByteArray value = line.sliced(colon + 1).trimmed();
                if (name == "content-length")
                    length = value;
                else if (name == "x_usize")
                    offset = value;
                else if (name == "x_csize")
                    chunk = value;
            }
            const qint64 bodyLength = length.toLongLong();
            // The 4 counts the bytes that end the headers. Without a content-length the body
            // counts as 0 bytes; a request whose body is still arriving stays in the buffer and is
            // parsed again from its start.
            if (buffer_.size() < end + 4 + bodyLength)
                return;
            buffer_.remove(0, end + 4 + bodyLength);
            // The plain posts match neither path and get this empty object. For a chunk, usize is
            // its offset plus its length: x_usize 1000 and x_csize 500 give 1500.
            QByteArray body = "{}";
            if (path.startsWith("/ajax/ajax_upload/"))
                body = R"({"res":1,"usize":)" + QByteArray::number(offset.toLongLong() + chunk.toLongLong())
                       + R"(,"tmp":"t"})";
            else if (path.startsWith("/ajax/zalozeni_zasilky"))
                body = R"({"status":1,"code":"PKG"})";
            socket_->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                           + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    QTcpSocket* socket_;
    QByteArray buffer_;
};

class Service : public QTcpServer {
protected:
    // Runs in the thread the server lives in, so the socket and its Connection belong to that
    // thread too. The socket is the server's child and is destroyed with it.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        new Connection(socket);
    }
};

template <typename T>
T wait(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr failure;
    bool done = false;
    // The coroutine reaches the locals above through this lambda, so both body and running have to
    // live until done is set. Catching here sets done on failure too, without which the loop below
    // would not end; the exception is rethrown to wait's caller.
    const auto body = [&]() -> QCoro::Task<> {
        try {
            value = co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto running = body();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*value);
}

double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReduvadaSendBesidePlainPosts(benchmark::State& state)
{
    QThread thread;
    Service* service = new Service;
    service->moveToThread(&thread);
    thread.start();
    quint16 port = 0;
    // The server has to listen from its own thread, which must already be running or this blocking
    // call would never return. Blocking also means port is set before it is read below. No port
    // number is asked for, so the system picks a free one.
    QMetaObject::invokeMethod(
        service, [&] { service->listen(QHostAddress::LocalHost); port = service->serverPort(); },
        Qt::BlockingQueuedConnection);
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/").arg(port));

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/reduvada-send-bench-XXXXXX"));
    const QString source = root.filePath(QStringLiteral("movie.bin"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the source file");
        QByteArray block(1 << 20, Qt::Uninitialized);
        // The fixed seed repeats the same bytes in every run. fillRange counts 32-bit words,
        // 262,144 to a block, and the 191st write is cut to 770,560 bytes to end at exactly kSize.
        // Leaving this scope closes the file and flushes it before it is read.
        QRandomGenerator random(20261228);
        for (qint64 written = 0; written < kSize; written += block.size()) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), std::min<qint64>(block.size(), kSize - written));
        }
    }
    QFile whole(source);
    whole.open(QIODevice::ReadOnly);

    double sending = 0;
    double reference = 0;
    for (auto _ : state) {
        const double took = timed([&] {
            wait(Reduvada::sendItems({fileURL(source)}, {{}, {}, {}, QStringLiteral("Files"), QStringLiteral("cs")},
                                     {base, {}, {}, [] { return false; }, Clock::system(),
                                      fileURL(root.path())}));
        });
        // Only the send counts as the iteration's time; the posts below run in the same iteration
        // but reach only the counters.
        state.SetIterationTime(took);
        sending += took;
        reference += timed([&] {
            for (qint64 at = 0; at < kSize; at += kPost) {
                whole.seek(at);
                const Http::Request post{.url = Http::appendingPath(base, QStringLiteral("ajax/plain")),
                                         .method = "POST",
                                         .headers = {{"Content-Type", "application/octet-stream"}},
                                         .body = whole.read(kPost),
                                         .timeout = std::chrono::seconds(300)};
                if (!wait(Http::send(post)).isSuccess())
                    throw std::runtime_error("a plain post failed");
            }
        });
    }
    state.counters["posts_s"] = reference / double(state.iterations());
    state.counters["ratio"] = sending / reference;
    state.SetBytesProcessed(state.iterations() * kSize);
    // The server and its sockets must be destroyed in their own thread while its event loop still
    // runs. Only then is the thread stopped, and waited for, since a QThread must not be destroyed
    // while running.
    QMetaObject::invokeMethod(service, [service] { delete service; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

BENCHMARK(BM_ReduvadaSendBesidePlainPosts)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
