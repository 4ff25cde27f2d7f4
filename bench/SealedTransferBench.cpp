// 64 MiB in 262,144-byte chunk messages through two sealed TransferChannels
// over loopback TCP, beside the same bytes written unsealed through a bare
// QTcpSocket pair and beside the same frames through that pair sealed and
// opened on as many threads as the channels' lanes (the least any sealed
// channel can do, see SealedSocketsFloor.h), in the same run. The goal is
// at most 2× the bare pair and 2× the sealed pair; the ratios of the
// medians are printed after the table.
#include "LoopbackTransports.h"
#include "SealedSocketsFloor.h"
#include "TimesReporter.h"

#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/TcpTransport.h"
#include "remote/transfers/TransferChannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tarnwick;
using namespace tarnwick::DirectTransfer;
using tarnwick::bench::runUntil;

// Sends the same amount of data over loopback in three ways and compares the times. In
// sealedChannels two coroutines pass chunk messages through a pair of channels, bareSockets pushes
// ready-made frames through plain sockets, and sealedSockets hands its run to the shared floor
// measurement. Connections and keys are set up while the clock is paused. The senders and
// receivers depend on the Qt event loop, which runUntil keeps turning until everything has
// arrived. main then sets the channels' time against each of the other two.
constexpr qint64 kPiece = 262'144;
constexpr int kPieces = 256; // 64 MiB

// The piece is taken by value, so the coroutine keeps its own handle across suspensions. The
// channel and the flag are references and must outlive the task.
QCoro::Task<> sendAll(TransferChannel& channel, QByteArray piece, bool& done)
{
    for (int index = 0; index < kPieces; ++index) {
        // Each pair is a value and its width in bytes: 1 + 4 + 8 = 13 bytes before the piece. The
        // last field is the offset, which reaches 255 × 262,144 = 66,846,720 for the final piece.
        const QList<std::pair<quint64, int>> header = {{0, 1}, {0, 4}, {quint64(index * kPiece), 8}};
        QByteArray payload = packFields(header, piece);
        co_await channel.send(TransferChannel::Kind::chunk, std::move(payload));
    }
    done = true;
}

QCoro::Task<> receiveAll(TransferChannel& channel, qint64& bytes, bool& done)
{
    // The 13 bytes of fields are taken off each message, so the sum counts file bytes only and can
    // be compared with what was sent.
    for (int index = 0; index < kPieces; ++index)
        bytes += (co_await channel.expect(TransferChannel::Kind::chunk)).size() - 13;
    done = true;
}

void sealedChannels(benchmark::State& state)
{
    const QByteArray piece(kPiece, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench::LoopbackPair> pair = bench::connectedPair();
        TcpTransport& client = *pair->client;
        TcpTransport& server = *pair->server;

        TransferChannel sending(client), receiving(server);
        // Both ends get the same key, since what one seals the other must open. Data flows one way
        // only, so one send key and one receive key are enough.
        const QByteArray key(32, 'k');
        sending.setSendKey(key);
        receiving.setReceiveKey(key);
        bool sent = false, received = false;
        qint64 bytes = 0;
        state.ResumeTiming();
        // The tasks are held in variables until both flags are set; they refer to the locals
        // above, which are declared earlier and so destroyed later.
        auto receiver = receiveAll(receiving, bytes, received);
        auto sender = sendAll(sending, piece, sent);
        runUntil([&] { return sent && received; });
        // The expected sum is 262,144 × 256 = 67,108,864 bytes.
        if (bytes != kPiece * kPieces)
            state.SkipWithError("bytes lost");
    }
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

void bareSockets(benchmark::State& state)
{
    // The zeros take the room of a 4-byte length and the 13 bytes of chunk fields, which makes
    // each frame 262,161 bytes.
    const QByteArray frame = QByteArray(4 + 13, '\0') + QByteArray(kPiece, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        QTcpServer listener;
        listener.listen(QHostAddress::LocalHost, 0);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        runUntil([&] { return client.state() == QAbstractSocket::ConnectedState && listener.hasPendingConnections(); });
        std::unique_ptr<QTcpSocket> server(listener.nextPendingConnection());

        // Counts whole frames, headers included, because the reading side adds up raw bytes:
        // 262,161 × 256 = 67,113,216.
        const qint64 total = frame.size() * kPieces;
        qint64 received = 0;
        int written = 0;
        const auto writeMore = [&] {
            // Keeps the socket's buffer small instead of queueing all 64 MiB. If nothing drains,
            // the fourth frame brings it to 1,048,644 bytes, just over 1 MiB, and the loop stops
            // until bytesWritten calls it again.
            while (written < kPieces && client.bytesToWrite() <= (1 << 20)) {
                client.write(frame);
                ++written;
            }
        };
        QObject::connect(&client, &QTcpSocket::bytesWritten, writeMore);
        QObject::connect(server.get(), &QTcpSocket::readyRead, [&] { received += server->readAll().size(); });
        state.ResumeTiming();
        // The first call has to be made by hand: bytesWritten comes only after something has been
        // written.
        writeMore();
        runUntil([&] { return received >= total; });
    }
    // Counts the file bytes without headers, as the other two benchmarks do, so the printed rates
    // can be compared.
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

void sealedSockets(benchmark::State& state)
{
    // The 13 bytes of fields belong to the sealed payload, so the floor encrypts as much per frame
    // as the channels do.
    bench::measureSealedSockets(state, kPieces, kPiece + 13);
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

// Real time is used because work done on other threads would be missing from the main thread's
// processor time.
BENCHMARK(sealedChannels)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(bareSockets)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(sealedSockets)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, since the sockets need its event handling.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry the iterations and repetitions set in the registrations and must change with
    // them.
    const double baseline = reporter.time("bareSockets/iterations:1/repeats:5");
    const double measured = reporter.time("sealedChannels/iterations:1/repeats:5");
    const double floor = reporter.time("sealedSockets/iterations:1/repeats:5");
    if (baseline > 0)
        std::printf("sealed channels beside a bare socket pair, 64 MiB: %.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    if (floor > 0)
        std::printf("sealed channels beside the bare pair sealed on as many threads, 64 MiB: %.1f ms / %.1f ms = "
                    "%.2fx (median)\n",
                    measured, floor, measured / floor);
    benchmark::Shutdown();
    return 0;
}
