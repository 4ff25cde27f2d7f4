/*
 * Checks both ways FileManagerReveal::showItems can go. When a service owns
 * org.freedesktop.FileManager1 on the given bus, it is called with the URLs of the items; when
 * none does, the first item's folder is opened instead, which WorkspaceRecorder notes. The bus is
 * private to the test, so a file manager running on the real desktop does not take part.
 */
#include "core/panes/ListingFixture.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/files/NativePath.h"
#include "support/FileManagerStandIn.h"
#include "support/PortalSettings.h"
#include "support/TempHome.h"
#include "support/WorkspaceRecorder.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::FileManagerStandIn;

class FileManagerRevealTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    }

    test::PrivateSessionBus bus;
};

TEST_F(FileManagerRevealTest, TheFileManagerIsAskedToShowTheItems)
{
    test::WorkspaceRecorder recorder;
    FileManagerStandIn manager;
    QDBusConnection service = bus.connect(QStringLiteral("manager"));
    // The object is registered before the name, so a caller that finds the name owned also finds
    // the object behind it.
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    const QString first = temp.file("Work/a b.txt", "a");
    const QString second = temp.file("Work/c.txt", "c");
    FileManagerReveal::showItems({fileURL(first), fileURL(second)}, bus.connect(QStringLiteral("client")));
    ASSERT_TRUE(test::spinUntil([&] { return !manager.calls.isEmpty(); }));
    // The URLs are compared in their encoded form, so the space in "a b.txt" has to arrive as %20.
    EXPECT_EQ(manager.calls.first(),
              (QStringList{QString::fromLatin1(fileURL(first).toEncoded()), QString::fromLatin1(fileURL(second).toEncoded())}));
    EXPECT_TRUE(recorder.openedWith({}).isEmpty()) << "no fallback";
    // The manager is a local object, so it is taken off the connection before it goes out of
    // scope.
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

TEST_F(FileManagerRevealTest, WithoutAFileManagerTheFirstItemsFolderOpens)
{
    test::WorkspaceRecorder recorder;
    const QString file = temp.file("Work/a.txt", "a");
    FileManagerReveal::showItems({fileURL(file)}, bus.connect(QStringLiteral("client")));
    // The folder is what opens, not the file itself.
    EXPECT_EQ(recorder.opened(1), QStringList{temp / "Work"});
}

// A file manager the desktop has installed offers itself to the session
// bus through a service file; the tests' bus starts none of them, so the
// fallback is what runs, whatever the machine has.
TEST_F(FileManagerRevealTest, AnInstalledFileManagerIsNeverStartedByTheTestsBus)
{
    const QString started = temp / "started";
    const QString services = qEnvironmentVariable("XDG_DATA_HOME") + "/dbus-1/services";
    // Makes sure that the service file about to be written lands in the test's home and not in the
    // data folder of whoever runs the test.
    ASSERT_TRUE(services.startsWith(home.path()));
    ASSERT_TRUE(QDir().mkpath(services));
    QFile entry(services + "/org.freedesktop.FileManager1.service");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=/bin/sh -c 'touch " + started.toUtf8()
                + "'\n");
    entry.close();
    // A second bus is started once the service file is in place; the fixture's own bus was already
    // running before the file existed and would prove less.
    test::PrivateSessionBus own;
    ASSERT_TRUE(own.start());

    test::WorkspaceRecorder recorder;
    const QString file = temp.file("Work/a.txt", "a");
    FileManagerReveal::showItems({fileURL(file)}, own.connect(QStringLiteral("client")));
    EXPECT_EQ(recorder.opened(1), QStringList{temp / "Work"});
    // The Exec line of the service file would create this marker, so its absence shows that the
    // service was not activated.
    EXPECT_FALSE(QFile::exists(started)) << "the bus started the installed file manager";
}

} // namespace
} // namespace tarnwick
