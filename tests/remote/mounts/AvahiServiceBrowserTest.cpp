#include "remote/mounts/AvahiServiceBrowser.h"

#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// One browser object of the fake daemon: it only counts being freed.
class FakeBrowserObject : public QObject {
    Q_OBJECT
public:
    int freed = 0;
public Q_SLOTS:
    void Free() { ++freed; }
};

// The daemon's server object as far as the browser uses it, on a private
// bus. A new browser announces what it knows before its creation is
// answered, as the real daemon may.
class FakeAvahi : public QObject {
    Q_OBJECT
public:
    explicit FakeAvahi(QDBusConnection bus) : bus_(std::move(bus)) {}

    QDBusConnection bus_;
    QStringList browsed;
    std::vector<std::unique_ptr<FakeBrowserObject>> browsers;

public Q_SLOTS:
    QDBusObjectPath ServiceBrowserNew(int, int, const QString& type, const QString& domain, uint)
    {
        browsed.append(type + u' ' + domain);
        const QString path = QStringLiteral("/Client1/ServiceBrowser%1").arg(browsers.size() + 1);
        browsers.push_back(std::make_unique<FakeBrowserObject>());
        bus_.registerObject(path, QStringLiteral("org.freedesktop.Avahi.ServiceBrowser"), browsers.back().get(),
                            QDBusConnection::ExportAllSlots);
        if (type == u"_smb._tcp") {
            QDBusMessage item = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.Avahi.ServiceBrowser"),
                                                           QStringLiteral("ItemNew"));
            item << 2 << 0 << QStringLiteral("Studio") << type << QStringLiteral("local") << 0u;
            bus_.send(item);
        }
        return QDBusObjectPath(path);
    }

    void ResolveService(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                        int, uint, const QDBusMessage& call)
    {
        call.setDelayedReply(true);
        if (name == u"Silent")
            return; // never answers
        if (name == u"Gone") {
            bus_.send(call.createErrorReply(QStringLiteral("org.freedesktop.Avahi.TimeoutError"), QStringLiteral("Timeout reached")));
            return;
        }
        QDBusArgument noText;
        noText.beginArray(QMetaType::fromType<QByteArray>());
        noText.endArray();
        QDBusMessage reply = call.createReply();
        reply << interface << protocol << name << type << domain << QStringLiteral("studio.local") << 0
              << QStringLiteral("127.0.0.1") << QVariant::fromValue(quint16(445)) << QVariant::fromValue(noText)
              << 0u;
        bus_.send(reply);
    }
};

class AvahiServiceBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << "no private bus (scripts/install-deps installs dbus)";
        daemonSide = bus.connect(QStringLiteral("fake-avahi"));
        avahi = std::make_unique<FakeAvahi>(daemonSide);
        ASSERT_TRUE(daemonSide.registerService(AvahiServiceBrowser::kService));
        ASSERT_TRUE(daemonSide.registerObject(QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"),
                                              avahi.get(), QDBusConnection::ExportAllSlots));
        browser = std::make_unique<AvahiServiceBrowser>(bus.connect(QStringLiteral("browser")));
    }

    test::PrivateSessionBus bus;
    QDBusConnection daemonSide{QString()};
    std::unique_ptr<FakeAvahi> avahi;
    std::unique_ptr<AvahiServiceBrowser> browser;
};

TEST_F(AvahiServiceBrowserTest, WhatTheDaemonAnnouncesBeforeAnsweringIsFoundAndBrowsersAreFreed)
{
    QSignalSpy found(browser.get(), &ServiceBrowserBackend::found);
    browser->browse(QStringLiteral("_smb._tcp."), QStringLiteral("local."));
    browser->browse(QStringLiteral("_nfs._tcp."), QStringLiteral("local."));
    ASSERT_TRUE(test::spinUntil([&] { return !found.isEmpty() && avahi->browsers.size() == 2; }));
    EXPECT_EQ(avahi->browsed, QStringList({QStringLiteral("_smb._tcp local"), QStringLiteral("_nfs._tcp local")}))
        << "Avahi takes types and domains without their final dot";
    EXPECT_EQ(found.first().first().value<AnnouncedService>(),
              (AnnouncedService{QStringLiteral("Studio"), QStringLiteral("_smb._tcp"), QStringLiteral("local"), 2, 0}));

    test::runEventLoop(std::chrono::milliseconds(100));
    browser->stopBrowsing();
    ASSERT_TRUE(test::spinUntil([&] { return avahi->browsers[0]->freed == 1 && avahi->browsers[1]->freed == 1; }));
}

TEST_F(AvahiServiceBrowserTest, AResolutionAnswersWithTheHostOrFailsWithinItsLimit)
{
    QSignalSpy resolved(browser.get(), &ServiceBrowserBackend::resolved);
    QSignalSpy failed(browser.get(), &ServiceBrowserBackend::resolveFailed);
    const auto service = [](const char* name) {
        return AnnouncedService{QString::fromLatin1(name), QStringLiteral("_smb._tcp"), QStringLiteral("local"), 2, 0};
    };
    browser->resolve(1, service("Studio"), 4000);
    browser->resolve(2, service("Gone"), 4000);
    browser->resolve(3, service("Silent"), 300);
    ASSERT_TRUE(test::spinUntil([&] { return resolved.size() == 1 && failed.size() == 2; }));
    EXPECT_EQ(resolved.first().at(0).toULongLong(), 1u);
    EXPECT_EQ(resolved.first().at(2).toString(), QStringLiteral("studio.local"));
    EXPECT_EQ(QList<quint64>({failed.at(0).first().toULongLong(), failed.at(1).first().toULongLong()}),
              QList<quint64>({2, 3}));
}

TEST(AvahiServiceBrowserAloneTest, WithoutADaemonNothingIsFound)
{
    test::PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no private bus (scripts/install-deps installs dbus)";
    AvahiServiceBrowser browser(bus.connect(QStringLiteral("lonely")));
    QSignalSpy found(&browser, &ServiceBrowserBackend::found);
    QSignalSpy failed(&browser, &ServiceBrowserBackend::resolveFailed);
    browser.browse(QStringLiteral("_smb._tcp."), QStringLiteral("local."));
    browser.resolve(7, {QStringLiteral("Studio"), QStringLiteral("_smb._tcp"), QStringLiteral("local"), 2, 0}, 4000);
    ASSERT_TRUE(test::spinUntil([&] { return !failed.isEmpty(); }));
    EXPECT_TRUE(found.isEmpty());
}

} // namespace
} // namespace tarnwick

#include "AvahiServiceBrowserTest.moc"
