/*
 * Checks the Avahi backend against a fake daemon on a private session bus. FakeAvahi hands out
 * browser and entry group objects and answers resolutions, while the tests watch the backend's
 * signals and the counters the fakes keep. The daemon and the backend use separate connections, so
 * calls, replies and signals cross the bus and arrive only while an event loop runs; tests
 * therefore wait with spinUntil. The tests at the end do without a daemon, or without a bus.
 */
#include "remote/mounts/AvahiServiceBrowser.h"

#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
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
    // Tests read this to see that the backend gives back each browser it had the daemon make.
    int freed = 0;
public Q_SLOTS:
    void Free() { ++freed; }
};

// One entry group of the fake daemon: a service it holds already, under a
// name another computer took, collides; the others are established.
class FakeGroup : public QObject {
    Q_OBJECT
public:
    FakeGroup(QDBusConnection bus, QString path) : bus_(std::move(bus)), path_(std::move(path)) {}

    // The daemon's connection, on which the object is registered; state sends its signals through
    // it.
    QDBusConnection bus_;
    QString path_;
    QStringList taken{QStringLiteral("Studio")};
    QStringList added; // "name type domain port"
    QString last;      // the name last added
    bool toldTwice = false; // each collision is signalled twice
    int resets = 0;
    int freed = 0;

    // Sends the signal by hand from this object's path. Avahi's numbers used here are 2 for
    // established, 3 for a collision and 4 for a failure, the last with an error text.
    void state(int state, const QString& error = QString())
    {
        QDBusMessage changed =
            QDBusMessage::createSignal(path_, QStringLiteral("org.freedesktop.Avahi.EntryGroup"), QStringLiteral("StateChanged"));
        changed << state << error;
        bus_.send(changed);
    }

public Q_SLOTS:
    // The slot is called over D-Bus, so its parameter types make up the method's signature and
    // have to match what the backend sends, the unused ones too.
    void AddService(int, int, uint, const QString& name, const QString& type, const QString& domain, const QString&,
                    quint16 port, const QByteArrayList& text)
    {
        // An empty domain leaves two spaces before the port, as the expected texts below show.
        added.append(QStringLiteral("%1 %2 %3 %4").arg(name, type, domain).arg(port));
        last = name;
        EXPECT_TRUE(text.isEmpty());
    }
    void Commit()
    {
        // The result is queued, so it is sent after Commit has returned, not from within it. The
        // name is copied now, because a later AddService would change last.
        QMetaObject::invokeMethod(
            this,
            [this, name = last] {
                const bool collides = taken.contains(name);
                // A name in taken gives state 3, any other state 2. With toldTwice the same
                // collision follows once more, before the backend can have answered the first.
                state(collides ? 3 : 2);
                if (collides && toldTwice)
                    state(3);
            },
            Qt::QueuedConnection);
    }
    // Just counts: added keeps the earlier entries, so a test sees each name that was tried.
    void Reset() { ++resets; }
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
    // Kept in the order of creation, so browsers[0] belongs to the first type browsed. The bus
    // registration does not own the objects; this list does.
    std::vector<std::unique_ptr<FakeBrowserObject>> browsers;
    // Empty until the backend asks for a group, so a test that reads it has to wait for that
    // first.
    std::unique_ptr<FakeGroup> group;
    QStringList takenNames{QStringLiteral("Studio")}; // for the groups made from now on
    bool toldTwice = false;

public Q_SLOTS:
    QDBusObjectPath EntryGroupNew()
    {
        const QString path = QStringLiteral("/Client1/EntryGroup1");
        group = std::make_unique<FakeGroup>(bus_, path);
        // The settings are copied when the group is made; a test has to change them before it
        // calls announce.
        group->taken = takenNames;
        group->toldTwice = toldTwice;
        // Exporting the slots makes their names the D-Bus method names, which is why they are
        // written as Avahi writes them.
        bus_.registerObject(path, QStringLiteral("org.freedesktop.Avahi.EntryGroup"), group.get(),
                            QDBusConnection::ExportAllSlots);
        return QDBusObjectPath(path);
    }
    // Avahi's own rule for a first alternative: " #2" after the name.
    QString GetAlternativeServiceName(const QString& name) { return name + QStringLiteral(" #2"); }

    QDBusObjectPath ServiceBrowserNew(int, int, const QString& type, const QString& domain, uint)
    {
        browsed.append(type + u' ' + domain);
        const QString path = QStringLiteral("/Client1/ServiceBrowser%1").arg(browsers.size() + 1);
        browsers.push_back(std::make_unique<FakeBrowserObject>());
        bus_.registerObject(path, QStringLiteral("org.freedesktop.Avahi.ServiceBrowser"), browsers.back().get(),
                            QDBusConnection::ExportAllSlots);
        // Only this type has a service to announce. The signal is sent before the return below, so
        // it reaches the backend ahead of the reply that tells it the browser's path.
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
        // From here Qt sends no reply of its own; each branch sends one or, for "Silent", leaves
        // the caller waiting until its own limit.
        call.setDelayedReply(true);
        if (name == u"Silent")
            return; // never answers
        if (name == u"Gone") {
            bus_.send(call.createErrorReply(QStringLiteral("org.freedesktop.Avahi.TimeoutError"), QStringLiteral("Timeout reached")));
            return;
        }
        // An empty array has no element to show its type, so the element type is named here to
        // give the reply the signature "aay".
        QDBusArgument noText;
        noText.beginArray(QMetaType::fromType<QByteArray>());
        noText.endArray();
        QDBusMessage reply = call.createReply();
        // The order and types follow Avahi's reply: host name, address protocol, address, port,
        // texts and flags come after the service's own five values. QVariant has no constructor
        // for a quint16, so fromValue is what keeps the port a 16-bit number on the bus.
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
        // The TXT records of an added service ("aay").
        qDBusRegisterMetaType<QByteArrayList>();
        // The name and the server object are registered before the browser is made, so the backend
        // finds a running daemon from the start.
        daemonSide = bus.connect(QStringLiteral("fake-avahi"));
        avahi = std::make_unique<FakeAvahi>(daemonSide);
        ASSERT_TRUE(daemonSide.registerService(AvahiServiceBrowser::kService));
        ASSERT_TRUE(daemonSide.registerObject(QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"),
                                              avahi.get(), QDBusConnection::ExportAllSlots));
        browser = std::make_unique<AvahiServiceBrowser>(bus.connect(QStringLiteral("browser")));
    }

    // Members are destroyed from the last to the first: the browser goes while the fake daemon is
    // still there, and the bus goes last.
    test::PrivateSessionBus bus;
    // QDBusConnection has no default constructor; this one is unconnected until SetUp replaces it.
    QDBusConnection daemonSide{QString()};
    std::unique_ptr<FakeAvahi> avahi;
    std::unique_ptr<AvahiServiceBrowser> browser;
};

TEST_F(AvahiServiceBrowserTest, WhatTheDaemonAnnouncesBeforeAnsweringIsFoundAndBrowsersAreFreed)
{
    QSignalSpy found(browser.get(), &ServiceBrowserBackend::found);
    browser->browse(QStringLiteral("_smb._tcp."), QStringLiteral("local."));
    browser->browse(QStringLiteral("_nfs._tcp."), QStringLiteral("local."));
    // Both browsers must exist before the check of the types, while one found service is enough,
    // as the NFS type announces nothing.
    ASSERT_TRUE(test::spinUntil([&] { return !found.isEmpty() && avahi->browsers.size() == 2; }));
    EXPECT_EQ(avahi->browsed, QStringList({QStringLiteral("_smb._tcp local"), QStringLiteral("_nfs._tcp local")}))
        << "Avahi takes types and domains without their final dot";
    EXPECT_EQ(found.first().first().value<AnnouncedService>(),
              (AnnouncedService{QStringLiteral("Studio"), QStringLiteral("_smb._tcp"), QStringLiteral("local"), 2, 0}));

    // The found signal can arrive before the replies that carry the browsers' paths. This gives
    // them time, so that stopBrowsing is tested with both paths known.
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
    // The first argument is the caller's request number, which comes back in the signal and tells
    // the answers apart. "Studio" is answered, "Gone" gets an error, and "Silent" gets nothing and
    // runs into its 300 ms.
    browser->resolve(1, service("Studio"), 4000);
    browser->resolve(2, service("Gone"), 4000);
    browser->resolve(3, service("Silent"), 300);
    ASSERT_TRUE(test::spinUntil([&] { return resolved.size() == 1 && failed.size() == 2; }));
    EXPECT_EQ(resolved.first().at(0).toULongLong(), 1u);
    EXPECT_EQ(resolved.first().at(2).toString(), QStringLiteral("studio.local"));
    EXPECT_EQ(resolved.first().at(3).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(resolved.first().at(4).value<quint16>(), 445);
    // The daemon's error for 2 comes at once and the limit for 3 later, so the order is fixed.
    EXPECT_EQ(QList<quint64>({failed.at(0).first().toULongLong(), failed.at(1).first().toULongLong()}),
              QList<quint64>({2, 3}));
}

TEST_F(AvahiServiceBrowserTest, AnAnnouncementUnderATakenNameTakesTheDaemonsAlternative)
{
    QSignalSpy announced(browser.get(), &ServiceBrowserBackend::announced);
    browser->announce(QStringLiteral("Studio"), QStringLiteral("_velloran-send._tcp"), QString(), 40123);
    ASSERT_TRUE(test::spinUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced.first().first().toString(), QStringLiteral("Studio #2"));
    // "Studio" is added and collides, the daemon offers "Studio #2", and the group is reset once
    // and takes the new name. The signal above carries the name that was established, not the one
    // asked for.
    EXPECT_EQ(avahi->group->added, QStringList({QStringLiteral("Studio _velloran-send._tcp  40123"),
                                                QStringLiteral("Studio #2 _velloran-send._tcp  40123")}));
    EXPECT_EQ(avahi->group->resets, 1);

    // A second call announces nothing more; the group goes with the backend.
    browser->announce(QStringLiteral("Other"), QStringLiteral("_velloran-send._tcp"), QString(), 1);
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(avahi->group->added.size(), 2);
    // Destroying the backend has to free the group. The fake group belongs to avahi, so its
    // counter can still be read.
    browser.reset();
    EXPECT_TRUE(test::spinUntil([&] { return avahi->group->freed == 1; }));
}

TEST_F(AvahiServiceBrowserTest, ACollisionToldTwiceRenamesOnce)
{
    QSignalSpy announced(browser.get(), &ServiceBrowserBackend::announced);
    // Set before announce, as the group takes its copy when it is made. "Loft #2" is not in the
    // list, so the second try succeeds.
    avahi->takenNames = QStringList{QStringLiteral("Loft")};
    avahi->toldTwice = true;
    browser->announce(QStringLiteral("Loft"), QStringLiteral("_velloran-send._tcp"), QString(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return !announced.isEmpty(); }));
    // Leaves time for a second rename or announcement to show up; without the wait the counts
    // below could be read too early.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(avahi->group->added, QStringList({QStringLiteral("Loft _velloran-send._tcp  1"),
                                                QStringLiteral("Loft #2 _velloran-send._tcp  1")}));
    EXPECT_EQ(avahi->group->resets, 1);
    EXPECT_EQ(announced.size(), 1);
}

TEST_F(AvahiServiceBrowserTest, AGroupThatFailsIsReportedWithTheDaemonsReason)
{
    QSignalSpy failed(browser.get(), &ServiceBrowserBackend::announceFailed);
    browser->announce(QStringLiteral("Loft"), QStringLiteral("_velloran-send._tcp"), QString(), 40123);
    ASSERT_TRUE(test::spinUntil([&] { return avahi->group && !avahi->group->added.isEmpty(); }));
    // "Loft" is not taken here, so the group is first established. The wait lets that pass, and
    // the failure then comes to a group already announced.
    test::runEventLoop(std::chrono::milliseconds(50));
    avahi->group->state(4, QStringLiteral("Not permitted"));
    ASSERT_TRUE(test::spinUntil([&] { return !failed.isEmpty(); }));
    // The first value tells whether the daemon was missing: false here, where it answered and gave
    // a reason, and true in the tests without one.
    EXPECT_FALSE(failed.first().at(0).toBool());
    EXPECT_EQ(failed.first().at(1).toString(), QStringLiteral("Not permitted"));
}

TEST(AvahiServiceBrowserAloneTest, WithoutADaemonAnAnnouncementFailsAsSuch)
{
    test::PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no private bus (scripts/install-deps installs dbus)";
    // The bus runs, but nobody on it owns Avahi's name, so the call comes back as an error.
    AvahiServiceBrowser browser(bus.connect(QStringLiteral("lonely")));
    QSignalSpy failed(&browser, &ServiceBrowserBackend::announceFailed);
    browser.announce(QStringLiteral("Studio"), QStringLiteral("_velloran-send._tcp"), QString(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return !failed.isEmpty(); }));
    EXPECT_TRUE(failed.first().at(0).toBool());
}

// A computer without a system bus at all: the calls are never sent, and
// still each is answered.
TEST(AvahiServiceBrowserAloneTest, WithoutABusAnAnnouncementAndAResolutionFail)
{
    AvahiServiceBrowser browser(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus")));
    QSignalSpy announceFailed(&browser, &ServiceBrowserBackend::announceFailed);
    QSignalSpy resolveFailed(&browser, &ServiceBrowserBackend::resolveFailed);
    browser.announce(QStringLiteral("Studio"), QStringLiteral("_velloran-send._tcp"), QString(), 1);
    browser.resolve(9, {QStringLiteral("Loft"), QStringLiteral("_velloran-send._tcp"), QStringLiteral("local"), 2, 0}, 4000);
    // The limit of 3 seconds is below the resolution's own 4000 ms, so the failure has to come
    // from the missing connection and not from the timeout.
    ASSERT_TRUE(test::spinUntil([&] { return !announceFailed.isEmpty() && !resolveFailed.isEmpty(); }, std::chrono::seconds(3)));
    EXPECT_TRUE(announceFailed.first().at(0).toBool());
    EXPECT_EQ(resolveFailed.first().at(0).toULongLong(), 9u);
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
    // Sent after browse, this resolution gives the test something to wait for: once it has failed,
    // there was time for a service to be found, and none was.
    browser.resolve(7, {QStringLiteral("Studio"), QStringLiteral("_smb._tcp"), QStringLiteral("local"), 2, 0}, 4000);
    ASSERT_TRUE(test::spinUntil([&] { return !failed.isEmpty(); }));
    EXPECT_TRUE(found.isEmpty());
}

} // namespace
} // namespace tarnwick

#include "AvahiServiceBrowserTest.moc"
