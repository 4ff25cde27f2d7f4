// 64 MiB sent whole by the real sender to the real receiver through the
// relay program on 127.0.0.1, beside the same transfer over direct loopback
// TCP, in the same run. Both use the code secret of one pairing code, as a
// relay run does. The goal is at most 3× the direct transfer; the ratio of
// the medians is printed after the table.
#include "LoopbackTransports.h"
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/IdentityKey.h"
#include "remote/transfers/PairingCode.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/RelaySocketUrl.h"
#include "remote/transfers/RelayTransport.h"
#include "remote/transfers/SendFiles.h"
#include "remote/transfers/TransferChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tarnwick;
using namespace tarnwick::DirectTransfer;
using tarnwick::bench::runUntil;

constexpr qint64 kBytes = 64LL << 20;

// This yes to every peer, and the yes of unasked below, let both ends go on without waiting for a
// person.
bool known(const QString&, const QByteArray&)
{
    return true;
}

QCoro::Task<bool> unasked(QString, QString, QByteArray)
{
    co_return true;
}

// The relay program, listening on a port of its own.
class Relay {
public:
    // The program is given port 0 and prints the port it took: "listening 45123" gives 45123 once
    // the ten leading characters are cut. If 5 seconds pass without output, or the program ends
    // first, the port stays 0, which throughRelay reports as an error.
    Relay()
    {
        process_.start(QStringLiteral(TARNWICK_RELAY_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0")});
        while (port_ == 0 && process_.waitForReadyRead(5000)) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(QLatin1String("listening ")))
                port_ = quint16(line.mid(10).toUInt());
        }
    }
    ~Relay()
    {
        // Waiting after the kill keeps process_ from being destroyed while the program still runs.
        process_.kill();
        process_.waitForFinished();
    }
    quint16 port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

QCoro::Task<> started(FrameTransport& transport, bool& done)
{
    co_await transport.start();
    done = true;
}

// The path and secret are held by value, so they last as long as the coroutine. The channel,
// identity and flag are references, which the caller must keep alive until done is set.
QCoro::Task<> sendFile(TransferChannel& channel, const Me& me, QString path, QByteArray secret, bool& done)
{
    Control control;
    const QList<QByteArray> files{nativePath(path)};
    co_await sendFiles(files, channel, me, known, unasked, ProgressHook(), control, secret);
    done = true;
}

QCoro::Task<> receiveAll(TransferChannel& channel, const Me& me, QString folder, QByteArray secret, bool& done)
{
    Control control;
    Prompts prompts;
    prompts.isPaired = known;
    prompts.confirmCode = unasked;
    // This lambda is itself a coroutine that reads its captured folder, so prompts has to outlive
    // each call of it; the co_await below keeps it in this frame until receiveFiles ends.
    prompts.accept = [folder](Offer, Peer) -> QCoro::Task<std::optional<QUrl>> { co_return fileURL(folder); };
    prompts.progress = [](const Progress&) {};
    co_await receiveFiles(channel, me, prompts, control, secret);
    done = true;
}

// Shared by both benchmarks: two identities, one pairing code and a source file of 64 pieces of 1
// MiB.
struct Setting {
    Me sender{QStringLiteral("Sender"), IdentityKey::generate()};
    Me receiver{QStringLiteral("Receiver"), IdentityKey::generate()};
    QString code = *normalizedPairingCode(makePairingCode());
    QTemporaryDir from;

    Setting()
    {
        QFile source(from.filePath("take.mov"));
        source.open(QIODevice::WriteOnly);
        const QByteArray piece(1 << 20, 'x');
        for (qint64 written = 0; written < kBytes; written += piece.size())
            source.write(piece);
    }
};

Setting& setting()
{
    static Setting shared;
    return shared;
}

// One whole transfer between two started transports.
void transfer(benchmark::State& state, FrameTransport& one, FrameTransport& two)
{
    Setting& s = setting();
    QTemporaryDir folder;
    TransferChannel sending(one), receiving(two);
    bool sent = false, received = false;
    const QByteArray secret = codeSecret(s.code);
    state.ResumeTiming();
    auto receiving_ = receiveAll(receiving, s.receiver, folder.path(), secret, received);
    auto sending_ = sendFile(sending, s.sender, s.from.filePath("take.mov"), secret, sent);
    runUntil([&] { return sent && received; });
    state.PauseTiming();
    if (QFile(folder.filePath("take.mov")).size() != kBytes)
        state.SkipWithError("the file did not arrive");
}

void throughRelay(benchmark::State& state)
{
    Relay relay;
    if (relay.port() == 0) {
        state.SkipWithError("the relay did not start");
        return;
    }
    // The room's ID comes from the pairing code, and both transports open this same URL, so they
    // meet in one room.
    const QUrl room = relayRoomURL(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(relay.port())),
                                   relayRoomID(setting().code));
    for (auto _ : state) {
        state.PauseTiming();
        RelayTransport one(room);
        RelayTransport two(room);
        bool first = false, second = false;
        // Both starts are under way before either is waited for, and the tasks stay in scope with
        // the flags they write until both are set.
        auto starting = started(one, first);
        auto joining = started(two, second);
        runUntil([&] { return first && second; });
        transfer(state, one, two);
        // Ends the pause that transfer leaves behind, so the timer runs again when the loop takes
        // its next step.
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void directTcp(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench::LoopbackPair> pair = bench::connectedPair();
        transfer(state, *pair->client, *pair->server);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

// The one iteration and three repetitions are also part of the names main asks the reporter for,
// so the two places must change together.
BENCHMARK(throughRelay)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->Iterations(1);
BENCHMARK(directTcp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double relayed = reporter.time("throughRelay/iterations:1/repeats:3");
    const double direct = reporter.time("directTcp/iterations:1/repeats:3");
    // Guards the division: 300 ms against 150 ms prints 2.00x, while a direct time of zero prints
    // nothing.
    if (direct > 0)
        std::printf("64 MiB through the local relay beside direct loopback TCP: %.1f ms / %.1f ms = %.2fx (median)\n",
                    relayed, direct, relayed / direct);
    benchmark::Shutdown();
    return 0;
}
