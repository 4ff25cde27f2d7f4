#include "core/panes/PaneSnapshot.h"
#include "platform/store/Defaults.h"
#include "support/PollUntil.h"
#include "support/PrivateSessionBus.h"
#include "support/TempFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Two real programs on a private session bus, in a home of their own, with
// the offscreen platform.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing; scripts/install-deps installs dbus";
        ASSERT_TRUE(bus.start()) << "the private session bus did not start";
        address = bus.address();

        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.folder(".config"));
        environment.insert("XDG_DATA_HOME", home.folder(".local/share"));
        environment.insert("XDG_CACHE_HOME", home.folder(".cache"));
        environment.insert("XDG_STATE_HOME", home.folder(".local/state"));
        const QString runtime = home.folder("run");
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }

    void TearDown() override
    {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("single-instance-probe"));
    }

    void startProgram(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(TARNWICK_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    }

    bool nameOwned()
    {
        QDBusConnection probe = QDBusConnection::connectToBus(address, QStringLiteral("single-instance-probe"));
        return probe.isConnected()
            && probe.interface()->isServiceRegistered(QStringLiteral("org.tarnwick.Tarnwick")).value();
    }

    // The folders of the left pane's tabs as the first program last saved them.
    QStringList savedLeftTabs() const
    {
        const Defaults saved(home / ".config/Tarnwick/defaults.json");
        QStringList paths;
        if (const std::optional<PaneSnapshot> snapshot = PaneSnapshot::load(saved, PaneSide::left))
            for (const TabSnapshot& tab : snapshot->tabs)
                paths.append(tab.path);
        return paths;
    }

    // Generous: the machine may be loaded and the program built with the
    // sanitizers.
    static bool waitUntil(const std::function<bool()>& done)
    {
        return test::pollUntil(done, std::chrono::milliseconds(90000));
    }

    TempFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    PrivateSessionBus bus;
    QString address;
    QProcess first;
    QProcess second;
};

} // namespace

TEST_F(SingleInstanceTest, ASecondStartHandsItsFolderToTheRunningProgramAndEnds)
{
    const QString launched = home.folder("Launched");
    const QString handed = home.folder("Handed Over");
    ASSERT_NO_FATAL_FAILURE(startProgram(first, {launched}));
    ASSERT_TRUE(waitUntil([&] { return nameOwned() || first.state() == QProcess::NotRunning; }));
    ASSERT_EQ(first.state(), QProcess::Running) << "the first program ended early";
    // The first program opens the folder it was started with.
    ASSERT_TRUE(waitUntil([&] { return savedLeftTabs().contains(launched); })) << savedLeftTabs().join(", ").toStdString();

    // A second start from another working folder, with a relative path.
    second.setWorkingDirectory(home.path());
    ASSERT_NO_FATAL_FAILURE(startProgram(second, {"Handed Over"}));
    ASSERT_TRUE(second.waitForFinished(90000)) << "the second program kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The running one opened the folder in a tab of its own and saved it.
    EXPECT_TRUE(waitUntil([&] { return savedLeftTabs().contains(handed); })) << savedLeftTabs().join(", ").toStdString();
    EXPECT_TRUE(savedLeftTabs().contains(launched));
    EXPECT_EQ(first.state(), QProcess::Running);
}

namespace {

// The libraries mapped into a running program.
QByteArray mappedLibraries(const QProcess& process)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

} // namespace

// Qt WebEngine's libraries, the largest the program uses, are only mapped
// once a document shows in a pane; a start shows none.
TEST_F(SingleInstanceTest, AStartedProgramHasNoWebEngineMappedUntilADocumentShows)
{
    startProgram(first, {home.folder("Start")});
    ASSERT_TRUE(waitUntil([&] { return nameOwned() || first.state() == QProcess::NotRunning; }));
    ASSERT_EQ(first.state(), QProcess::Running) << "the program ended early";
    const QByteArray mapped = mappedLibraries(first);
    ASSERT_TRUE(mapped.contains("libQt6Widgets")) << "the maps of the running program are read";
    EXPECT_FALSE(mapped.contains("libQt6WebEngine"));
    EXPECT_FALSE(mapped.contains("libQt6Quick"));
}
