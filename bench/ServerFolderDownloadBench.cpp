// A server folder of 2,000 small files from an sshd on 127.0.0.1 (the
// tests' own, see tests/support/SshServer.h) downloaded through
// ServerBrowser::download, beside SFTPClient::download called for the same
// files one by one in a loop, from the same server into fresh folders. The
// ratio of the two times is what the planning, walking, part files and
// ticks cost.
#include "core/files/ServerDisk.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerTransferJob.h"
#include "support/SshServer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <pwd.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Both benchmarks draw on one Fixture, built on the first call to fixture(): it fills a folder on
// the server and saves the server's location as serverFile. One benchmark passes the whole folder
// as a single URL, the other asks for each file by name, so the names built in the constructor and
// in the loop must match. Each takes its target from freshFolder() while the clock is paused. When
// the server reports a problem, both skip with its text.
constexpr int kFiles = 2000;

// Member order matters: server is constructed from temp, so temp has to come first and is
// destroyed after it.
struct Fixture {
    TempHome home;
    TempFolder temp;
    SshServer server{temp};
    QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QUrl serverFile;
    int round = 0;

    Fixture()
    {
        // With a problem no files are made and serverFile stays an empty QUrl, so problem() has to
        // be checked before using it.
        if (!server.problem().isEmpty())
            return;
        const QString folder = server.home() + QStringLiteral("/served/many");
        QDir().mkpath(folder);
        for (int index = 0; index < kFiles; ++index) {
            QFile file(folder + QStringLiteral("/f%1.txt").arg(index));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(512, char('a' + index % 26)));
        }
        serverFile = ServerDisk{"sftp", "127.0.0.1", server.port(), user, server.home() + QStringLiteral("/served"),
                                std::nullopt}
                         .save();
        ServerBrowser::list(serverFile);
    }

    // The counter is raised before use and shared by both benchmarks, giving down1, down2 and so
    // on, so no run writes over another's files.
    QString freshFolder() { return temp.folder(QStringLiteral("down%1").arg(++round)); }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void serverBrowserDownload(benchmark::State& state)
{
    Fixture& setup = fixture();
    if (!setup.server.problem().isEmpty()) {
        state.SkipWithError(setup.server.problem().toStdString().c_str());
        return;
    }
    // The path continues below the saved server file, whose root is the served folder, so /many
    // here means served/many on the server.
    const QUrl many = QUrl::fromLocalFile(setup.serverFile.toLocalFile() + QStringLiteral("/many"));
    CancelFlag cancel;
    for (auto _ : state) {
        state.PauseTiming();
        const QUrl into = QUrl::fromLocalFile(setup.freshFolder());
        state.ResumeTiming();
        ServerBrowser::download({many}, into, [](const ServerBrowser::Tick&) {}, cancel);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(serverBrowserDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void sftpClientInALoop(benchmark::State& state)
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
    const QString remote = setup.server.home() + QStringLiteral("/served/many/");
    for (auto _ : state) {
        state.PauseTiming();
        const QString into = setup.freshFolder();
        state.ResumeTiming();
        for (int index = 0; index < kFiles; ++index) {
            const QString name = QStringLiteral("f%1.txt").arg(index);
            client.download(remote + name, fileURL(into + u'/' + name), {}, [] { return false; });
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    client.closeSharedConnection();
}
BENCHMARK(sftpClientInALoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
