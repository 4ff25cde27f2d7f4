#include "core/panes/ListingFixture.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/files/NativePath.h"
#include "support/PortalSettings.h"
#include "support/TempHome.h"
#include "support/WorkspaceRecorder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The desktop's file manager as the bus shows it: records every ShowItems
// call and answers it.
class FileManagerStandIn : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        calls.append(message.arguments().value(0).toStringList());
        connection.send(message.createReply());
        return true;
    }
    QList<QStringList> calls;
};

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
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    const QString first = temp.file("Work/a b.txt", "a");
    const QString second = temp.file("Work/c.txt", "c");
    FileManagerReveal::showItems({fileURL(first), fileURL(second)}, bus.connect(QStringLiteral("client")));
    ASSERT_TRUE(test::spinUntil([&] { return !manager.calls.isEmpty(); }));
    EXPECT_EQ(manager.calls.first(),
              (QStringList{QString::fromLatin1(fileURL(first).toEncoded()), QString::fromLatin1(fileURL(second).toEncoded())}));
    EXPECT_TRUE(recorder.openedWith({}).isEmpty()) << "no fallback";
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

TEST_F(FileManagerRevealTest, WithoutAFileManagerTheFirstItemsFolderOpens)
{
    test::WorkspaceRecorder recorder;
    const QString file = temp.file("Work/a.txt", "a");
    FileManagerReveal::showItems({fileURL(file)}, bus.connect(QStringLiteral("client")));
    EXPECT_EQ(recorder.opened(1), QStringList{temp / "Work"});
}

} // namespace
} // namespace tarnwick
