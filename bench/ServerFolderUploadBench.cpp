// A local folder of 1,000 small files sent to an sshd on 127.0.0.1 (the
// tests' own, see tests/support/SshServer.h) through the saved-server
// upload, which lists the destination, plans and asks before it sends,
// beside SFTPClient::upload called for the same files one by one in a loop,
// each round into a fresh server folder. The ratio of the two times is
// what the listing, the planning and the questions cost.
#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "remote/servers/SFTPClient.h"
#include "state/AppState.h"
#include "state/SavedServerActions.h"
#include "support/RunTask.h"
#include "support/SshServer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <pwd.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

constexpr int kFiles = 1000;

struct Fixture {
    TempHome home;
    TempFolder temp;
    SshServer server{temp};
    QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QString served = server.home() + QStringLiteral("/served");
    QString local = temp.folder(QStringLiteral("many"));
    QUrl serverFile;
    int round = 0;

    Fixture()
    {
        if (!server.problem().isEmpty())
            return;
        for (int index = 0; index < kFiles; ++index) {
            QFile file(local + QStringLiteral("/f%1.txt").arg(index));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(512, char('a' + index % 26)));
        }
        QDir().mkpath(served);
        serverFile = ServerDisk{"sftp", "127.0.0.1", server.port(), user, served, std::nullopt}.save();
    }

    // A new empty folder on the server, made on its disk.
    QString freshFolder()
    {
        const QString name = QStringLiteral("up%1").arg(++round);
        QDir().mkpath(served + u'/' + name);
        return name;
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void uploadToServer(benchmark::State& state)
{
    Fixture& setup = fixture();
    if (!setup.server.problem().isEmpty()) {
        state.SkipWithError(setup.server.problem().toStdString().c_str());
        return;
    }
    Defaults defaults(setup.temp / QStringLiteral("defaults.json"));
    AppState app(Clock::system(), defaults);
    SavedServerActions actions;
    for (auto _ : state) {
        state.PauseTiming();
        const QUrl into = QUrl::fromLocalFile(setup.serverFile.toLocalFile() + u'/' + setup.freshFolder());
        state.ResumeTiming();
        runTask(actions.uploadToServer(app, {QUrl::fromLocalFile(setup.local)}, into));
    }
    if (!app.notice() || app.notice()->failed)
        state.SkipWithError("the upload failed");
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(uploadToServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
    for (auto _ : state) {
        state.PauseTiming();
        const QString into = setup.served + u'/' + setup.freshFolder() + QStringLiteral("/many/");
        state.ResumeTiming();
        client.makeFolder(into.chopped(1));
        for (int index = 0; index < kFiles; ++index) {
            const QString name = QStringLiteral("f%1.txt").arg(index);
            client.upload(fileURL(setup.local + u'/' + name), into + name, std::nullopt, {}, [] { return false; });
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    client.closeSharedConnection();
}
BENCHMARK(sftpClientInALoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The upload's steps wait on the event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
