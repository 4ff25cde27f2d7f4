/*
 * Checks how the computer's name is found: the pretty name from the D-Bus host-name service,
 * trimmed, or else the machine's own host name when that is blank or the service is absent. A fake
 * service answers on a private session bus, from the test's own thread, while the lookup waits on
 * another. The test is skipped where no such bus can be started.
 */
#include "platform/system/ComputerName.h"

#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"

#include <QSysInfo>

#include <gtest/gtest.h>

#include <future>

namespace tarnwick {
namespace {

// The host-name service as far as the name is read from it.
class FakeHostnames : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.hostname1")
    Q_PROPERTY(QString PrettyHostname READ prettyHostname)
public:
    explicit FakeHostnames(QString pretty) : pretty_(std::move(pretty)) {}
    QString prettyHostname() const { return pretty_; }

private:
    QString pretty_;
};

// The lookup blocks, so it runs on a thread of its own while this one
// serves the fake service.
QString lookedUp(QDBusConnection bus)
{
    std::future<QString> name = std::async(std::launch::async, [bus] { return ComputerName::current(bus, 3000); });
    // The zero wait only polls, so the event loop keeps turning. Calling get straight away would
    // block this thread, and the fake service could not reply.
    test::spinUntil([&] { return name.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return name.get();
}

TEST(ComputerName, ThePrettyNameTrimmedElseTheHostName)
{
    test::PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no private bus (scripts/install-deps installs dbus)";
    const QString host = QSysInfo::machineHostName().trimmed();
    ASSERT_FALSE(host.isEmpty()) << "this machine has no host name to fall back on";
    const struct {
        const char* pretty;
        QString name;
    } cases[] = {
        {"  Studio Desk ", "Studio Desk"},
        {"   ", host},
        {"", host},
    };
    for (const auto& entry : cases) {
        QDBusConnection service = bus.connect(QStringLiteral("hostnames"));
        FakeHostnames hostnames{QString::fromUtf8(entry.pretty)};
        // The object goes on the bus before the service name, so whoever finds the name also finds
        // the object.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/hostname1"), &hostnames,
                                           QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.hostname1")));
        EXPECT_EQ(lookedUp(bus.connect(QStringLiteral("asking"))), entry.name) << entry.pretty;
        // Undone in each round so that the next one can claim the name again, and so that the last
        // lookup finds no service.
        service.unregisterService(QStringLiteral("org.freedesktop.hostname1"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/hostname1"));
    }
    // Without the service at all.
    EXPECT_EQ(lookedUp(bus.connect(QStringLiteral("alone"))), host);
}

} // namespace
} // namespace tarnwick

#include "ComputerNameTest.moc"
