#pragma once

// The least a sealed channel of the direct transfer's wire format can do
// over loopback, for the benchmarks of what runs through one: the frames'
// bytes through a bare QTcpSocket pair, as the bare reference writes them,
// each frame sealed with ChaCha20-Poly1305 through OpenSSL before it is
// written and opened (its tag checked) after it is read, on as many
// threads a side as the channel has cipher lanes. The threads take their
// frames by watching counters (nothing is woken, nothing queued), the
// sealing side runs as far ahead as it likes into buffers made before the
// clock starts (and already touched, so no page is mapped while it runs),
// and the reading side hands each frame over as it is whole and drops it
// once opened, so its memory is used again.
// What is left is what no sealed channel can leave out: the cipher's work,
// spread over the lanes, beside the socket's.
#include "LoopbackTransports.h"

#include "remote/transfers/CipherLanes.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferCrypto.h"

#include <benchmark/benchmark.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarnwick::bench {

class SealedSocketsFloor {
public:
    static constexpr int kThreads = DirectTransfer::CipherLanes::kLanes;

    // `frames` messages of `payload` bytes each; buffers and connection are
    // made here, outside the time measured.
    SealedSocketsFloor(int frames, qsizetype payload) : payload_(payload, 'x'), count_(frames)
    {
        using DirectTransfer::TransferCrypto;
        const QByteArray key(32, 'k');
        sealing_ = std::make_unique<TransferCrypto>(key);
        opening_ = std::make_unique<TransferCrypto>(key);
        for (int index = 0; index < kThreads; ++index) {
            sealers_.push_back(sealing_->twin());
            openers_.push_back(opening_->twin());
        }
        // Length, kind, number, sealed payload, tag: the channel's frame
        // behind TcpTransport's length.
        const qsizetype frameBytes = 1 + TransferCrypto::kNonceBytes + payload + TransferCrypto::kTagBytes;
        for (int index = 0; index < frames; ++index) {
            QByteArray wire(4 + frameBytes, '\0');
            qToBigEndian(quint32(frameBytes), wire.data());
            wire[4] = char(DirectTransfer::TransferChannel::Kind::chunk);
            const TransferCrypto::Nonce number = DirectTransfer::TransferChannel::nonce(quint64(index));
            std::memcpy(wire.data() + 5, number.data(), number.size());
            out_.push_back(std::move(wire));
        }
        in_.resize(size_t(frames));
        sealed_ = std::make_unique<std::atomic<bool>[]>(size_t(frames));

        listener_.listen(QHostAddress::LocalHost, 0);
        client_.connectToHost(QHostAddress::LocalHost, listener_.serverPort());
        runUntil([&] {
            return client_.state() == QAbstractSocket::ConnectedState && listener_.hasPendingConnections();
        });
        server_.reset(listener_.nextPendingConnection());
        QObject::connect(&client_, &QTcpSocket::bytesWritten, [this] { writeMore(); });
        QObject::connect(server_.get(), &QTcpSocket::readyRead, [this] { readMore(); });
    }

    ~SealedSocketsFloor()
    {
        for (std::thread& thread : threads_)
            thread.join();
    }

    // The whole run; whether every frame opened intact.
    bool run()
    {
        for (int lane = 0; lane < kThreads; ++lane) {
            threads_.emplace_back([this, lane] { seal(lane); });
            threads_.emplace_back([this, lane] { open(lane); });
        }
        writeMore();
        runUntil([&] { return opened_.load() == count_; });
        return intact_.load() == count_;
    }

private:
    static void relax(int& looks)
    {
#if defined(__x86_64__)
        _mm_pause();
#endif
        // A loaded machine gets its processor back now and then.
        if (++looks % 64 == 0)
            std::this_thread::yield();
    }

    void seal(int lane)
    {
        using DirectTransfer::TransferCrypto;
        for (int index = lane; index < count_; index += kThreads) {
            QByteArray& wire = out_[size_t(index)];
            TransferCrypto::Nonce number;
            std::memcpy(number.data(), wire.constData() + 5, number.size());
            sealers_[size_t(lane)]->seal(number, QByteArrayView(wire).sliced(4, 1), payload_,
                                         wire.data() + 5 + TransferCrypto::kNonceBytes);
            sealed_[size_t(index)].store(true);
            // The writer waits for this very frame: it is told once.
            if (waitingFor_.load() == index)
                QMetaObject::invokeMethod(&client_, [this] { writeMore(); }, Qt::QueuedConnection);
        }
    }

    void open(int lane)
    {
        using DirectTransfer::TransferCrypto;
        for (int index = lane; index < count_; index += kThreads) {
            for (int looks = 0; arrived_.load(std::memory_order_acquire) <= index;)
                relax(looks);
            QByteArray& frame = in_[size_t(index)];
            TransferCrypto::Nonce number;
            std::memcpy(number.data(), frame.constData() + 1, number.size());
            const qsizetype header = 1 + TransferCrypto::kNonceBytes;
            if (openers_[size_t(lane)]->openInPlace(number, QByteArrayView(frame).first(1), frame.data() + header,
                                                    frame.size() - header))
                ++intact_;
            frame = QByteArray();
            if (++opened_ == count_)
                QMetaObject::invokeMethod(server_.get(), [] {}, Qt::QueuedConnection);
        }
    }

    // As the bare reference: up to 1 MiB waiting in the socket.
    void writeMore()
    {
        while (written_ < count_ && client_.bytesToWrite() <= (1 << 20)) {
            if (!sealed_[size_t(written_)].load()) {
                waitingFor_.store(written_);
                if (!sealed_[size_t(written_)].load())
                    return;
            }
            waitingFor_.store(-1);
            client_.write(out_[size_t(written_)]);
            ++written_;
        }
    }

    void readMore()
    {
        for (;;) {
            if (length_ == 0) {
                if (server_->bytesAvailable() < 4)
                    return;
                char header[4];
                server_->read(header, 4);
                length_ = qFromBigEndian<quint32>(header);
            }
            if (server_->bytesAvailable() < length_)
                return;
            in_[size_t(read_)] = server_->read(length_);
            length_ = 0;
            arrived_.store(++read_, std::memory_order_release);
        }
    }

    const QByteArray payload_;
    const int count_;
    std::unique_ptr<DirectTransfer::TransferCrypto> sealing_, opening_;
    std::vector<std::unique_ptr<DirectTransfer::TransferCrypto>> sealers_, openers_;
    std::vector<QByteArray> out_, in_;
    std::unique_ptr<std::atomic<bool>[]> sealed_;
    std::atomic<int> waitingFor_ = -1;
    std::atomic<int> arrived_ = 0;
    std::atomic<int> opened_ = 0;
    std::atomic<int> intact_ = 0;
    int written_ = 0;
    int read_ = 0;
    qint64 length_ = 0;
    QTcpServer listener_;
    QTcpSocket client_;
    std::unique_ptr<QTcpSocket> server_;
    std::vector<std::thread> threads_;
};

// One benchmark run of the floor: `frames` messages of `payload` bytes, the
// connection made and ended outside the time measured.
inline void measureSealedSockets(benchmark::State& state, int frames, qsizetype payload)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto floor = std::make_unique<SealedSocketsFloor>(frames, payload);
        state.ResumeTiming();
        const bool intact = floor->run();
        state.PauseTiming();
        if (!intact)
            state.SkipWithError("a frame failed its check");
        floor.reset();
        state.ResumeTiming();
    }
}

} // namespace tarnwick::bench
