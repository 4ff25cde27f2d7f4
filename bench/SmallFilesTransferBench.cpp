// 1,000 small files (100 B to 4 KB) in 20 folders sent whole over loopback
// TCP by the real sender to the real receiver, beside rsync -a over ssh and
// scp -r from the same folder to an sshd on 127.0.0.1 (started here with
// its own keys, see tests/support/SshServer.h), each into a fresh folder,
// in the same run. The goal is at most 1.5x rsync; the ratios of the
// medians of five runs are printed after the table.
#include "LoopbackTransports.h"
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/IdentityKey.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/SendFiles.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferFailure.h"
#include "support/SshServer.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

using namespace tarnwick;
using namespace tarnwick::DirectTransfer;
using tarnwick::bench::runUntil;

constexpr int kFiles = 1000;
constexpr int kFolders = 20;

// Counts every peer as paired. Both sides use it, so neither run depends on stored pairings.
bool known(const QString&, const QByteArray&)
{
    return true;
}

// Says yes at once where a person would confirm a code, so no prompt can hold up a timed run. The
// parameters are taken by value because a coroutine's references can dangle once it suspends.
QCoro::Task<bool> unasked(QString, QString, QByteArray)
{
    co_return true;
}

// The source tree and the sshd shared by all three benchmarks. The server is built from temp, so
// temp must stay declared before it.
struct Fixture {
    tarnwick::test::TempFolder temp;
    tarnwick::test::SshServer server{temp};
    QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QString tree;

    Fixture()
    {
        tree = temp.folder(QStringLiteral("from/Tree"));
        for (int index = 0; index < kFiles; ++index) {
            // Sizes run from 100 to at most 4,096 bytes and mix without a random source, so every
            // run sends the same tree: index 0 gives 100, index 1 gives 497, index 10 gives 4,070
            // and index 11 wraps round to 470.
            const qsizetype size = 100 + (index * 397) % 3997;
            QByteArray bytes(size, Qt::Uninitialized);
            // Fills every byte of the uninitialised buffer. The values stay within 0 to 250 and
            // start at a place that depends on the index.
            for (qsizetype at = 0; at < size; ++at)
                bytes[at] = char((at * 31 + index) % 251);
            // The remainder spreads the files evenly, 50 to a folder: file 23 lands in folder 3.
            temp.file(QStringLiteral("from/Tree/folder %1/file %2.bin").arg(index % kFolders).arg(index), bytes);
        }
    }

    // A fresh folder for one run's copy.
    QString fresh() const
    {
        return temp.folder(QStringLiteral("to/") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
};

// Built on the first call, which each benchmark makes before its loop, so writing the tree and
// starting the sshd are not timed.
Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Counts through all subfolders. A folder that was never made counts as 0, so a copy that failed
// outright is caught by the same comparison as an incomplete one.
int filesBelow(const QString& folder)
{
    int count = 0;
    for (QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories); walk.hasNext(); walk.next())
        ++count;
    return count;
}

// The channel, identity, control and flag are references, so the caller must keep them alive until
// done is set; the path is copied into the coroutine.
QCoro::Task<> sendTree(TransferChannel& channel, const Me& me, QString path, Control& control, bool& done)
{
    const QList<QByteArray> files{nativePath(path)};
    try {
        co_await sendFiles(files, channel, me, known, unasked, ProgressHook(), control, std::nullopt);
    } catch (const Failure&) {
    }
    // Set after a Failure as well, or runUntil would wait forever. The failure then shows as a
    // wrong file count.
    done = true;
}

QCoro::Task<> receiveTree(TransferChannel& channel, const Me& me, QString folder, Control& control, bool& done)
{
    Prompts prompts;
    prompts.isPaired = known;
    prompts.confirmCode = unasked;
    // This lambda is a coroutine that reads its captured folder, and captures live in the lambda
    // object, not in the coroutine's frame. prompts keeps it alive until receiveFiles is done.
    prompts.accept = [folder](Offer, Peer) -> QCoro::Task<std::optional<QUrl>> { co_return fileURL(folder); };
    prompts.progress = [](const Progress&) {};
    try {
        co_await receiveFiles(channel, me, prompts, control, std::nullopt);
    } catch (const Failure&) {
    }
    done = true;
}

void directTransfer(benchmark::State& state)
{
    Fixture& setup = fixture();
    const Me sender{QStringLiteral("Sender"), IdentityKey::generate()};
    const Me receiver{QStringLiteral("Receiver"), IdentityKey::generate()};
    for (auto _ : state) {
        // The fresh folder, the connected sockets and the channels are made off the clock.
        state.PauseTiming();
        const QString into = setup.fresh();
        const std::unique_ptr<bench::LoopbackPair> pair = bench::connectedPair();
        TransferChannel sending(*pair->client), receiving(*pair->server);
        Control senderControl, receiverControl;
        bool sent = false, received = false;
        state.ResumeTiming();
        // A QCoro task starts running when called, so the receiver is under way before the sender
        // begins. Both tasks are declared after all they refer to and so are destroyed first.
        auto receiving_ = receiveTree(receiving, receiver, into, receiverControl, received);
        auto sending_ = sendTree(sending, sender, setup.tree, senderControl, sent);
        // Waits for both ends, since the sender's finish alone does not show that the receiver has
        // written everything.
        runUntil([&] { return sent && received; });
        state.PauseTiming();
        if (filesBelow(into + QStringLiteral("/Tree")) != kFiles)
            state.SkipWithError("the files did not arrive");
        state.ResumeTiming();
    }
}

// Runs an OpenSSH-based copy of the tree into a fresh folder through the
// tests' sshd.
void overSsh(benchmark::State& state, const QString& program, const QStringList& options, bool rsync)
{
    Fixture& setup = fixture();
    if (!setup.server.problem().isEmpty()) {
        state.SkipWithError(setup.server.problem().toStdString().c_str());
        return;
    }
    // BatchMode makes ssh fail instead of asking for a password, which would hang the unlimited
    // wait below.
    const QString ssh = QStringLiteral("ssh -p %1 -o BatchMode=yes").arg(setup.server.port());
    for (auto _ : state) {
        state.PauseTiming();
        const QString into = setup.fresh();
        const QString destination = setup.user + QStringLiteral("@127.0.0.1:") + into + u'/';
        QStringList arguments = options;
        // rsync takes the port inside its ssh command, scp as its own -P option. The tree has no
        // trailing slash, so both create Tree inside the destination, where the count looks for
        // it.
        if (rsync)
            arguments << QStringLiteral("-e") << ssh << setup.tree << destination;
        else
            arguments << QStringLiteral("-P") << QString::number(setup.server.port()) << setup.tree << destination;
        state.ResumeTiming();
        // The clock covers starting the program and its ssh login as well as the copying;
        // directTransfer connects its sockets before its clock starts.
        QProcess copy;
        copy.setStandardOutputFile(QProcess::nullDevice());
        copy.start(program, arguments);
        copy.waitForFinished(-1);
        state.PauseTiming();
        if (copy.exitCode() != 0 || filesBelow(into + QStringLiteral("/Tree")) != kFiles)
            state.SkipWithError(copy.readAllStandardError().constData());
        state.ResumeTiming();
    }
}

void rsyncOverSsh(benchmark::State& state)
{
    overSsh(state, QStringLiteral("/usr/bin/rsync"), {QStringLiteral("-a")}, true);
}

void scpRecursive(benchmark::State& state)
{
    overSsh(state, QStringLiteral("/usr/bin/scp"), {QStringLiteral("-q"), QStringLiteral("-r"),
                                                    QStringLiteral("-o"), QStringLiteral("BatchMode=yes")},
            false);
}

// One iteration per repetition makes each of the five times a single whole copy. Both numbers
// become part of the names main() looks up.
BENCHMARK(directTransfer)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(rsyncOverSsh)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);
BENCHMARK(scpRecursive)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows, so whatever is left is a mistake and stops the run
    // before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.time("directTransfer/iterations:1/repeats:5");
    const double rsync = reporter.time("rsyncOverSsh/iterations:1/repeats:5");
    const double scp = reporter.time("scpRecursive/iterations:1/repeats:5");
    // When the sshd has a problem the ssh benchmarks are skipped and have no time to divide by, so
    // their lines are left out. A ratio below 1 means the direct transfer was faster.
    if (rsync > 0)
        std::printf("1,000 small files, direct transfer beside rsync -a over ssh: %.1f ms / %.1f ms = %.2fx (median)\n",
                    direct, rsync, direct / rsync);
    if (scp > 0)
        std::printf("1,000 small files, direct transfer beside scp -r: %.1f ms / %.1f ms = %.2fx (median)\n", direct,
                    scp, direct / scp);
    benchmark::Shutdown();
    return 0;
}
