// One full direct-transfer handshake between two remembered peers over
// loopback TCP, beside the same primitives alone (two X25519 keys and
// agreements, two Ed25519 signatures and checks, four key derivations), in
// the same run. The goal is at most 3× the primitives; the ratio of the
// medians is printed after the table.
#include "LoopbackTransports.h"
#include "TimesReporter.h"

#include "remote/transfers/EphemeralKey.h"
#include "remote/transfers/TcpTransport.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferCrypto.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferHandshake.h"
#include "remote/transfers/TransferLabels.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace tarnwick;
using namespace tarnwick::DirectTransfer;
using tarnwick::bench::runUntil;

// Turns one side's handshake into two flags the caller can poll. `done` is set after a Failure
// too, so that a failed side ends the wait instead of hanging it; other exceptions pass through
// and leave it unset. The flags are references and must outlive the coroutine.
QCoro::Task<> greeted(QCoro::Task<Peer> task, bool& done, bool& failed)
{
    try {
        co_await task;
    } catch (const Failure&) {
        failed = true;
    }
    done = true;
}

// Answers no at once, so a handshake that did ask about a peer would not wait for anybody.
QCoro::Task<bool> neverAsked(QString, QString, QByteArray)
{
    co_return false;
}

void fullHandshake(benchmark::State& state)
{
    // The identities are made once and kept for all iterations, so generating them is not part of
    // the handshake's time.
    const Me ann{QStringLiteral("Ann"), IdentityKey::generate()};
    const Me ben{QStringLiteral("Ben"), IdentityKey::generate()};
    const IsKnown remembered = [](const QString&, const QByteArray&) { return true; };
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Every iteration connects a new pair off the clock. The inner braces make the pair,
            // its channels and the tasks end before timing resumes below.
            const std::unique_ptr<bench::LoopbackPair> pair = bench::connectedPair();
            TcpTransport& client = *pair->client;
            TcpTransport& server = *pair->server;
            TransferChannel sending(client), receiving(server);
            bool sent = false, received = false, failed = false;
            state.ResumeTiming();
            // Both sides run on this thread and wait for each other's messages, so both must be
            // started before the event loop turns. Waiting for the sender first would wait for a
            // peer that has not begun.
            auto sender = greeted(greetAsSender(sending, ann, remembered, neverAsked, {}), sent, failed);
            auto receiver = greeted(greetAsReceiver(receiving, ben, remembered, neverAsked, {}), received, failed);
            runUntil([&] { return sent && received; });
            // Closing the pair and joining its two threads is the
            // fixture's teardown, as making it is, not the handshake's.
            state.PauseTiming();
            // Both sides share this flag, so a failure of either one marks the run.
            if (failed)
                state.SkipWithError("the handshake failed");
        }
        state.ResumeTiming();
    }
}

void primitivesAlone(benchmark::State& state)
{
    const IdentityKey ann = IdentityKey::generate(), ben = IdentityKey::generate();
    const QByteArray message(64, 'm');
    for (auto _ : state) {
        // New keys each time, because making the two of them is part of the cost being counted.
        const EphemeralKey one, other;
        const QByteArray shared = *one.agree(other.publicKey());
        // Gives the same secret as the line above, as both ends of an X25519 agreement do. It is
        // computed for its cost alone, since a handshake has one agreement on each side.
        benchmark::DoNotOptimize(other.agree(one.publicKey()));
        // Each key checks its own signature here, where a peer would check the other's; the count
        // is the same, two signatures and two checks.
        for (const IdentityKey* key : {&ann, &ben}) {
            const QByteArray signature = key->sign(message);
            if (!IdentityKey::verify(key->publicKey(), message, signature))
                state.SkipWithError("a signature failed");
        }
        // Each side derives a key for both directions, which makes 2 × 2 = 4 derivations.
        for (int side = 0; side < 2; ++side) {
            benchmark::DoNotOptimize(TransferCrypto::hkdfSha256(shared, message, Labels::kForward));
            benchmark::DoNotOptimize(TransferCrypto::hkdfSha256(shared, message, Labels::kBackward));
        }
    }
}

// The fixed count bounds the untimed work as well: 5 × 50 = 250 connected pairs. It also enters
// the run's name, which main() looks up.
BENCHMARK(fullHandshake)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->Iterations(50);
BENCHMARK(primitivesAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows, so whatever is left is a mistyped one, and the
    // program ends before any run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both counts are in the name, iterations before repeats, and must match the registrations;
    // otherwise the time is 0 and no ratio is printed.
    const double baseline = reporter.time("primitivesAlone/iterations:50/repeats:5");
    const double measured = reporter.time("fullHandshake/iterations:50/repeats:5");
    if (baseline > 0)
        std::printf("a handshake beside its primitives alone: %.1f us / %.1f us = %.2fx (median)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
