// A 256 MiB file over loopback TCP, beside copyItem copying the same file
// into the same folder, in the same run: received from a scripted sender in
// the same process (the real handshake, the offer, 1,024 chunks, the ack)
// into a part file moved into place, and sent whole from a file on disk by
// the real sender to the real receiver; and beside the same frames through
// a bare socket pair, sealed and opened on as many threads as the
// channel's lanes (the least any sealed channel can do, see
// SealedSocketsFloor.h). The goal is at most 3× the copy for each, and for
// receiving at most 3× the sealed pair; the ratios of the medians are
// printed after the table.
#include "LoopbackTransports.h"
#include "SealedSocketsFloor.h"
#include "TimesReporter.h"

#include "platform/files/CopyFile.h"
#include "platform/files/NativePath.h"
#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/IdentityKey.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/SendFiles.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferHandshake.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tarnwick;
using namespace tarnwick::DirectTransfer;
using tarnwick::bench::runUntil;
using Kind = TransferChannel::Kind;

// One chunk's share of the file. 1,024 pieces of 262,144 bytes make 268,435,456 bytes, the size
// that the offer announces, that writeSource writes and that both transfers check on arrival.
constexpr qint64 kPiece = 262'144;
constexpr int kPieces = 1024; // 256 MiB

// Every peer counts as paired, whatever its name or key, on the sending and the receiving side
// alike.
bool known(const QString&, const QByteArray&)
{
    return true;
}

// Passed wherever a code would need confirming. It agrees at once, so no run can wait for a
// person.
QCoro::Task<bool> unasked(QString, QString, QByteArray)
{
    co_return true;
}

// Plays the sender's side by hand, without reading a file: greeting, offer, answer, chunks, ack.
// The channel, the identity and the flag are held by reference across every suspension, so the
// caller must keep them alive until done is set.
QCoro::Task<> sendAll(TransferChannel& channel, const Me& me, QByteArray piece, bool& done)
{
    co_await greetAsSender(channel, me, known, unasked, std::nullopt);
    const QByteArray offer = offerJson({{{"big.mov", kPiece * kPieces, 1'700'000'000.5}}});
    co_await channel.send(Kind::offer, offer);
    // No chunk goes out before the receiver has answered the offer.
    co_await channel.expect(Kind::answer);
    for (int index = 0; index < kPieces; ++index) {
        // Each pair is a value and its width in bytes: 1 + 4 + 8 = 13 bytes ahead of the piece.
        // The last value is the piece's offset in the file, so index 3 gives 3 × 262,144 =
        // 786,432.
        const QList<std::pair<quint64, int>> header = {{0, 1}, {0, 4}, {quint64(index * kPiece), 8}};
        QByteArray payload = packFields(header, piece);
        co_await channel.send(Kind::chunk, std::move(payload));
    }
    co_await channel.expect(Kind::ack);
    // Closed only after the ack, when the receiver no longer needs the connection for the
    // remaining chunks.
    channel.transport().close();
    done = true;
}

// Runs the real receiver with prompts that answer themselves, and serves both transfer benchmarks.
// The flag is set only once receiveFiles has finished.
QCoro::Task<> receiveAll(TransferChannel& channel, const Me& me, QString folder, Control& control, bool& done)
{
    Prompts prompts;
    prompts.isPaired = known;
    prompts.confirmCode = unasked;
    // This lambda is itself a coroutine, and its captured folder lives in the lambda object, not
    // in the coroutine's frame. Keeping it in prompts, a local of receiveAll, holds it alive while
    // receiveFiles is awaited.
    prompts.accept = [folder](Offer, Peer) -> QCoro::Task<std::optional<QUrl>> { co_return fileURL(folder); };
    prompts.progress = [](const Progress&) {};
    co_await receiveFiles(channel, me, prompts, control, std::nullopt);
    done = true;
}

void receiveFile(benchmark::State& state)
{
    const QByteArray piece(kPiece, 'x');
    // Both keys are generated before the loop, so their cost stays out of the time.
    const Me sender{QStringLiteral("Sender"), IdentityKey::generate()};
    const Me receiver{QStringLiteral("Receiver"), IdentityKey::generate()};
    // As for the copy, the file received is removed outside the time.
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration needs a new connection, because the sender closes it at the end.
        // Connecting is not timed, but the handshake is, as it starts after the timer resumes.
        const std::unique_ptr<bench::LoopbackPair> pair = bench::connectedPair();
        // The channels refer to the pair's two ends, so they are declared after it and destroyed
        // before it.
        TransferChannel sending(*pair->client), receiving(*pair->server);
        Control control;
        bool sent = false, received = false;
        state.ResumeTiming();
        // A QCoro task starts running when it is called, up to its first suspension. The receiver
        // therefore goes first, and both then advance in turns on this thread until the two flags
        // are set.
        auto receiving_ = receiveAll(receiving, receiver, folder.path(), control, received);
        auto sending_ = sendAll(sending, sender, piece, sent);
        runUntil([&] { return sent && received; });
        state.PauseTiming();
        if (QFile(folder.filePath("big.mov")).size() != kPiece * kPieces)
            state.SkipWithError("the file did not arrive");
        // Removed so that the next run again finds no file of that name in the folder.
        QFile::remove(folder.filePath("big.mov"));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

// Writes the same bytes the scripted sender sends, so the file on disk has the size the checks
// expect.
void writeSource(const QString& path)
{
    QFile source(path);
    source.open(QIODevice::WriteOnly);
    const QByteArray piece(kPiece, 'x');
    for (int index = 0; index < kPieces; ++index)
        source.write(piece);
}

// Sends through the real sendFiles, which has to read the file from disk, unlike sendAll. The
// progress hook is left empty.
QCoro::Task<> sendFile(TransferChannel& channel, const Me& me, QString path, Control& control, bool& done)
{
    const QList<QByteArray> files{nativePath(path)};
    co_await sendFiles(files, channel, me, known, unasked, ProgressHook(), control, std::nullopt);
    done = true;
}

// Differs from receiveFile only in its sender, so the gap between the two times shows what the
// real sender adds. The source is written once before the loop, and each side has its own Control.
void wholeTransfer(benchmark::State& state)
{
    const Me sender{QStringLiteral("Sender"), IdentityKey::generate()};
    const Me receiver{QStringLiteral("Receiver"), IdentityKey::generate()};
    QTemporaryDir from;
    writeSource(from.filePath("big.mov"));
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench::LoopbackPair> pair = bench::connectedPair();
        TransferChannel sending(*pair->client), receiving(*pair->server);
        Control senderControl, receiverControl;
        bool sent = false, received = false;
        state.ResumeTiming();
        auto receiving_ = receiveAll(receiving, receiver, folder.path(), receiverControl, received);
        auto sending_ = sendFile(sending, sender, from.filePath("big.mov"), senderControl, sent);
        runUntil([&] { return sent && received; });
        state.PauseTiming();
        if (QFile(folder.filePath("big.mov")).size() != kPiece * kPieces)
            state.SkipWithError("the file did not arrive");
        QFile::remove(folder.filePath("big.mov"));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

// The baseline for both transfers. Source and copy share one temporary folder, and the callback
// lets the copy proceed at every report.
void copyFile(benchmark::State& state)
{
    QTemporaryDir folder;
    writeSource(folder.filePath("source.mov"));
    for (auto _ : state) {
        const CopyResult result = copyItem(nativePath(folder.filePath("source.mov")),
                                           nativePath(folder.filePath("copy.mov")), false,
                                           [](const CopyStatus&) { return CopyAnswer::proceed; });
        // Checking and deleting the copy stay outside the time, as they do for the transfers.
        state.PauseTiming();
        if (result.error)
            state.SkipWithError("the copy failed");
        QFile::remove(folder.filePath("copy.mov"));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

void sealedSockets(benchmark::State& state)
{
    // Frames of 262,144 + 13 = 262,157 bytes match the chunk payloads sendAll packs, header
    // included. The throughput below still counts file bytes only, as in the other benchmarks.
    bench::measureSealedSockets(state, kPieces, kPiece + 13);
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}

// Each of the five repetitions is a single full transfer or copy. These settings become part of
// the reported name, so changing them means changing the strings looked up in main.
BENCHMARK(receiveFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(wholeTransfer)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(copyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(sealedSockets)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program here, before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("copyFile/iterations:1/repeats:5");
    const double received = reporter.time("receiveFile/iterations:1/repeats:5");
    const double whole = reporter.time("wholeTransfer/iterations:1/repeats:5");
    // Each ratio is printed only when both of its times are above zero, which also guards the
    // division. A receive of 300 ms beside a copy of 150 ms prints 2.00x.
    if (baseline > 0 && received > 0)
        std::printf("receiving beside copying, 256 MiB: %.1f ms / %.1f ms = %.2fx (median)\n", received, baseline,
                    received / baseline);
    if (baseline > 0 && whole > 0)
        std::printf("a whole transfer beside copying, 256 MiB: %.1f ms / %.1f ms = %.2fx (median)\n", whole,
                    baseline, whole / baseline);
    // Receiving is set beside the sealed sockets as well, which separates the cost of sealing and
    // the socket from the cost of the transfer code and the disk.
    if (const double floor = reporter.time("sealedSockets/iterations:1/repeats:5"); floor > 0 && received > 0)
        std::printf("receiving beside the bare pair sealed on as many threads, 256 MiB: %.1f ms / %.1f ms = %.2fx "
                    "(median)\n",
                    received, floor, received / floor);
    benchmark::Shutdown();
    return 0;
}
