// A 200 MB download from an FTP server on 127.0.0.1 (pyftpdlib, anonymous,
// started here) through FTPClient::download, beside Debian's curl program
// fetching the same file from the same server into the same folder. The
// ratio of the two mean times is the figure to watch.
#include "remote/servers/FTPClient.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

// Times two ways of fetching one generated file from a local FTP server. The first benchmark to
// call fixture() builds the folder, file and server, before its timed loop begins, and the second
// reuses them. Each side writes its own target name beside the served root folder, and both report
// throughput from the same byte count.
constexpr qint64 kFileBytes = qint64(200) << 20;

// The destructor body stops the server first; members then go in reverse order, so the folder is
// deleted last.
struct Fixture {
    QTemporaryDir dir;
    QProcess server;
    int port = 0;

    Fixture()
    {
        QFile file(dir.filePath(QStringLiteral("root/big.bin")));
        QDir(dir.path()).mkpath(QStringLiteral("root"));
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray block(1 << 20, 'x');
            // 200 writes of 1 MiB give 209,715,200 bytes without holding the whole file in memory.
            for (qint64 written = 0; written < kFileBytes; written += block.size())
                file.write(block);
        }
        {
            // Listening on port 0 lets the system pick a free port; the inner scope closes the
            // probe so the server can bind that number.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(QStringLiteral("/usr/bin/python3"),
                     {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-d",
                      dir.filePath(QStringLiteral("root"))});
        // The process starts before it listens, so connections are retried for about 10 seconds,
        // 50 ms apart.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QTcpSocket socket;
            socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
            if (socket.waitForConnected(200))
                return;
            QThread::msleep(50);
        }
        // Reached only when no connection succeeded in time.
        port = 0;
    }
    ~Fixture()
    {
        server.kill();
        server.waitForFinished(5000);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void ftpClientDownload(benchmark::State& state)
{
    FTPClient client;
    client.host = QStringLiteral("127.0.0.1");
    client.port = fixture().port;
    const QUrl local = QUrl::fromLocalFile(fixture().dir.filePath(QStringLiteral("ours.bin")));
    for (auto _ : state)
        client.download(QStringLiteral("big.bin"), local, {}, [] { return false; });
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(ftpClientDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The reference: the curl program over the same server.
void curlProgramDownload(benchmark::State& state)
{
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/big.bin").arg(fixture().port);
    const QString local = fixture().dir.filePath(QStringLiteral("theirs.bin"));
    for (auto _ : state)
        QProcess::execute(QStringLiteral("/usr/bin/curl"), {"-sS", "-o", local, url});
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(curlProgramDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

BENCHMARK_MAIN();
