// A 200 MB download from an sshd on 127.0.0.1 (started here with its own
// keys, see tests/support/SshServer.h) through SFTPClient::download, beside
// OpenSSH's sftp program run by hand with a "get" batch for the same file
// from the same server into the same folder. The ratio of the two mean
// times is the figure to watch.
#include "platform/files/NativePath.h"
#include "remote/servers/SFTPClient.h"
#include "support/SshServer.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <pwd.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The first call to fixture() starts the server and writes big.bin into its home, before either
// timed loop begins. Both benchmarks then fetch that file repeatedly, each to its own target name
// in temp, and report kFileBytes per iteration. SFTPClient is set up once ahead of its loop, while
// the sftp program starts anew in every iteration, with its launch and login inside the timing.
constexpr qint64 kFileBytes = qint64(200) << 20;

struct Fixture {
    TempFolder temp;
    SshServer server{temp};
    QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);

    Fixture()
    {
        QFile file(server.home() + QStringLiteral("/big.bin"));
        if (server.problem().isEmpty() && file.open(QIODevice::WriteOnly)) {
            QByteArray block(1 << 20, Qt::Uninitialized);
            // The index / 977 term keeps the pattern from simply repeating every 256 bytes: index
            // 977 gives 127987 + 1, low byte 244, where the product alone gives 243.
            for (qsizetype index = 0; index < block.size(); ++index)
                block[index] = char((index * 131 + index / 977) & 0xff);
            // kFileBytes is a whole number of 1 MiB blocks, so 200 writes give exactly that size;
            // any other size would overshoot the figure reported.
            for (qint64 written = 0; written < kFileBytes; written += block.size())
                file.write(block);
        }
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void sftpClientDownload(benchmark::State& state)
{
    Fixture& setup = fixture();
    if (!setup.server.problem().isEmpty()) {
        state.SkipWithError(setup.server.problem().toStdString().c_str());
        return;
    }
    SFTPClient client;
    client.host = QStringLiteral("127.0.0.1");
    client.port = setup.server.port();
    client.user = setup.user;
    const QUrl local = fileURL(setup.temp / QStringLiteral("ours.bin"));
    const QString remote = setup.server.home() + QStringLiteral("/big.bin");
    for (auto _ : state)
        client.download(remote, local, {}, [] { return false; });
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    client.closeSharedConnection();
}
BENCHMARK(sftpClientDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void sftpProgramByHand(benchmark::State& state)
{
    Fixture& setup = fixture();
    if (!setup.server.problem().isEmpty()) {
        state.SkipWithError(setup.server.problem().toStdString().c_str());
        return;
    }
    const QByteArray batch = "get \"" + setup.server.home().toUtf8() + "/big.bin\" \""
        + (setup.temp / QStringLiteral("theirs.bin")).toUtf8() + "\"\n";
    for (auto _ : state) {
        QProcess sftp;
        sftp.setStandardOutputFile(QProcess::nullDevice());
        sftp.start(QStringLiteral("/usr/bin/sftp"),
                   {QStringLiteral("-b"), QStringLiteral("-"), QStringLiteral("-P"),
                    QString::number(setup.server.port()), setup.user + QStringLiteral("@127.0.0.1")});
        sftp.write(batch);
        // The batch comes from standard input (-b -), so sftp needs this end of input to finish;
        // without it the unlimited wait below would hang.
        sftp.closeWriteChannel();
        sftp.waitForFinished(-1);
        // In batch mode sftp stops at a failed get and exits with a nonzero code.
        if (sftp.exitCode() != 0) {
            state.SkipWithError(sftp.readAllStandardError().constData());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(sftpProgramByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

BENCHMARK_MAIN();
