/*
 * Mounts a WebDAV share served from a temporary folder through GIO, then checks that the state
 * lists it as one network share titled by its host and that ejecting the row takes the mount away.
 * SetUp skips the test when the session or the server can't run. The path of the mount is held in
 * a field, so TearDown can still unmount a share that a failed test left behind.
 */
#include "remote/mounts/GioMounter.h"
#include "remote/mounts/NetworkMount.h"
#include "state/FolderStateFixture.h"
#include "state/disks/Disks.h"
#include "support/EventLoop.h"
#include "support/GvfsSession.h"
#include "support/RunTask.h"
#include "support/WebDavServer.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::GvfsSession;

// A WebDAV share of rclone's mounted through the GVfs daemons of the test's
// own bus, as the connect sheet or another program of the session would.
class NetworkShareRowsTest : public test::FolderStateTest {
protected:
    void SetUp() override
    {
        if (!GvfsSession::shared().isRunning())
            GTEST_SKIP() << GvfsSession::shared().problem().toStdString();
        // Written before the server starts; its disappearance from under the mount is what later
        // proves the eject.
        temp.file(u"share/hello.txt"_s, "hello");
        if (!server.start())
            GTEST_SKIP() << "rclone serve webdav did not start (scripts/install-deps installs rclone)";
        mounter.timeout = 20;
    }
    void TearDown() override
    {
        if (mounted)
            mounter.unmount(*mounted);
    }

    bool sharesRead()
    {
        // The spy listens before the refresh begins, so a change signalled during the call itself
        // is counted too.
        QSignalSpy changed(&state().disks(), &Disks::networkSharesChanged);
        state().disks().refreshVolumes();
        return test::spinUntil([&] { return !changed.isEmpty(); });
    }

    test::WebDavServer server{temp / u"share"_s, u"u"_s, u"right pass"_s};
    GioMounter mounter;
    // Holds a value while the test's own mount stands; the test resets it after the eject, so
    // TearDown doesn't unmount a second time.
    std::optional<QString> mounted;
};

TEST_F(NetworkShareRowsTest, AMountedShareIsShownTitledByItsHostAndEjectsThroughGio)
{
    const QUrl share(u"http://127.0.0.1:%1/"_s.arg(server.port()));
    mounted = test::runTask(NetworkMount::mount(share, u"u"_s, u"right pass"_s, mounter));
    ASSERT_TRUE(sharesRead());
    ASSERT_EQ(state().disks().networkShares().size(), 1);
    const NetworkShares::Share row = state().disks().networkShares().first();
    EXPECT_EQ(row.title, u"127.0.0.1"_s);
    EXPECT_EQ(localPath(row.url), *mounted);

    test::runTask(state().disks().eject(row.url));
    EXPECT_EQ(state().alertText(), std::nullopt);
    EXPECT_FALSE(QFile::exists(*mounted + u"/hello.txt"_s)) << "the share is gone";
    mounted.reset();
    EXPECT_TRUE(test::spinUntil([&] { return state().disks().networkShares().isEmpty(); }));
}

} // namespace
} // namespace tarnwick
