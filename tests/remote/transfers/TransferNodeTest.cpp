/*
 * Checks how a node lists, announces, accepts and locates computers, with a fake network in place
 * of real discovery and real sockets on the loopback address. Most tests start a node through
 * Reports, whose callbacks collect what the node says while the test polls with waitUntil. A port
 * of 0 stands for a node that is not listening, so the tests wait for another value before they
 * connect.
 */
#include "support/FakeLan.h"
#include "TransferLoopback.h"

#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferNode.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick::DirectTransfer {
namespace {

using test::FakeLan;
using test::lanService;
using test::waitUntil;

QStringList namesOf(const QList<TransferNode::Nearby>& nearby)
{
    QStringList names;
    for (const TransferNode::Nearby& entry : nearby)
        names.append(entry.name);
    return names;
}

// What a node reported, and on which thread, as its owner would see it.
struct Reports {
    // Guards the collections below: the callbacks append on the node's thread while the test
    // thread reads. It is mutable so that the const getters can lock it too.
    mutable std::mutex lock;
    QList<QStringList> lists;
    QStringList problems;
    QList<std::shared_ptr<Link>> links;
    QStringList threads;

    void start(TransferNode& node)
    {
        node.start(
            [this](std::shared_ptr<Link> link) {
                std::lock_guard guard(lock);
                links.append(link);
                threads.append(QThread::currentThread()->objectName());
            },
            [this](QList<TransferNode::Nearby> nearby) {
                std::lock_guard guard(lock);
                lists.append(namesOf(nearby));
                threads.append(QThread::currentThread()->objectName());
            },
            [this](QString message) {
                std::lock_guard guard(lock);
                problems.append(message);
                threads.append(QThread::currentThread()->objectName());
            });
    }
    // Nothing at all means that no list was reported yet; an empty list is a report that no other
    // computer is near. The tests depend on that difference.
    std::optional<QStringList> last() const
    {
        std::lock_guard guard(lock);
        return lists.isEmpty() ? std::nullopt : std::optional(lists.last());
    }
    qsizetype problemCount() const
    {
        std::lock_guard guard(lock);
        return problems.size();
    }
    qsizetype linkCount() const
    {
        std::lock_guard guard(lock);
        return links.size();
    }
};

std::unique_ptr<TransferNode> nodeOn(FakeLan& lan, const QString& name)
{
    // The manual clock is handed straight to the node and kept by no test, so these tests wait in
    // real time and do not step it.
    return std::make_unique<TransferNode>(name, lan.backends(), std::make_shared<tarnwick::test::ManualClock>(),
                                          QHostAddress::LocalHost);
}

TEST(TransferNode, ListsOtherComputersWithoutItsOwnInTheLocalizedOrder)
{
    // Plain text order would give "Desk 10", "Desk 3", "desk 2", since 1 sorts before 3 and
    // capitals before small letters. The first row therefore fails unless digits count as numbers
    // and case is ignored. Hiding our own name, in contrast, is exact: "studio" stays listed for
    // "Studio".
    const struct {
        const char* what;
        QList<AnnouncedService> services;
        QString own;
        QStringList listed;
    } cases[] = {
        {"digits by their value, case ignored",
         {lanService("Desk 10"), lanService("desk 2"), lanService("Desk 3")},
         "Studio",
         {"desk 2", "Desk 3", "Desk 10"}},
        {"only our own service", {lanService("Studio")}, "Studio", {}},
        {"our own hidden, the same name in another case kept",
         {lanService("Studio"), lanService("studio")},
         "Studio",
         {"studio"}},
        {"one entry for a computer seen on two protocols",
         {lanService("Loft"), {"Loft", TransferNode::kServiceType, "local", 2, 1}, lanService("Attic")},
         "Studio",
         {"Attic", "Loft"}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(namesOf(TransferNode::nearbyList(entry.services, entry.own)), entry.listed) << entry.what;
}

TEST(TransferNode, EqualNamesKeepTheOrderTheyWereFoundIn)
{
    // The two differ in their third and fourth values, so they stay separate entries, unlike the
    // two "Loft" ones above. With equal names only the endpoints can show which came first.
    const AnnouncedService first{"Desk", TransferNode::kServiceType, "local", 2, 0};
    const AnnouncedService second{"Desk", TransferNode::kServiceType, "other", 3, 0};
    const QList<TransferNode::Nearby> listed = TransferNode::nearbyList({first, second}, "Studio");
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].endpoint, first);
    EXPECT_EQ(listed[1].endpoint, second);
}

TEST(TransferNode, TwoComputersOfOneNameEachListOnlyTheOther)
{
    FakeLan lan;
    auto first = nodeOn(lan, "Studio");
    auto second = nodeOn(lan, "Studio");
    Reports firstReports, secondReports;
    firstReports.start(*first);
    // The first node must hold the plain name before the second starts; otherwise either of them
    // could end up as "Studio #2".
    ASSERT_TRUE(waitUntil([&] { return first->ownName() == "Studio" && firstReports.last(); }));
    secondReports.start(*second);
    ASSERT_TRUE(waitUntil([&] {
        // An optional without a value equals no list, so this stays false until both nodes have
        // reported.
        return firstReports.last() == QStringList{"Studio #2"} && secondReports.last() == QStringList{"Studio"};
    })) << firstReports.last().value_or(QStringList{"none"}).join(',').toStdString() << " / "
        << secondReports.last().value_or(QStringList{"none"}).join(',').toStdString();
    EXPECT_EQ(second->ownName(), "Studio #2");
    EXPECT_EQ(first->ownName(), "Studio");
    // Both nodes are still running, so the lock is held for the whole loop over the threads.
    std::lock_guard guard(firstReports.lock);
    for (const QString& thread : std::as_const(firstReports.threads))
        EXPECT_EQ(thread, "direct.transfer.node");
}

TEST(TransferNode, ReportsAnEmptyListAndTheChangesAfterIt)
{
    FakeLan lan;
    auto node = nodeOn(lan, "Studio");
    Reports reports;
    reports.start(*node);
    // Passes on a reported empty list only, not on silence: a missing value does not equal an
    // empty list.
    ASSERT_TRUE(waitUntil([&] { return reports.last() == QStringList{}; }));
    lan.add("Loft");
    ASSERT_TRUE(waitUntil([&] { return reports.last() == QStringList{"Loft"}; }));
    lan.remove("Loft");
    EXPECT_TRUE(waitUntil([&] { return reports.last() == QStringList{}; }));
}

TEST(TransferNode, StartingTwiceKeepsOneListenerAndOneBrowser)
{
    FakeLan lan;
    auto node = nodeOn(lan, "Studio");
    Reports reports;
    reports.start(*node);
    // The second start must meet a node that already listens and browses, or the counts below
    // would prove little.
    ASSERT_TRUE(waitUntil([&] { return node->port() != 0 && lan.browses() == 1; }));
    const quint16 port = node->port();
    Reports again;
    again.start(*node);
    lan.add("Loft");
    // This change comes after the second start, so seeing it in the first reports shows that the
    // first callbacks are still the ones in use.
    ASSERT_TRUE(waitUntil([&] { return reports.last() == QStringList{"Loft"}; }));
    EXPECT_EQ(node->port(), port);
    EXPECT_EQ(lan.announcements(), 1);
    EXPECT_EQ(lan.browses(), 1);
    EXPECT_FALSE(again.last()) << "the second start's callbacks were installed";
}

TEST(TransferNode, AListenerThatCannotStartSaysSoAndAnnouncesNothing)
{
    FakeLan lan;
    // An address of the documentation range is on no interface here.
    TransferNode node("Studio", lan.backends(), std::make_shared<tarnwick::test::ManualClock>(),
                      QHostAddress(QStringLiteral("192.0.2.1")));
    Reports reports;
    reports.start(node);
    ASSERT_TRUE(waitUntil([&] { return reports.problemCount() == 1; }));
    EXPECT_EQ(reports.problems, QStringList{"This computer could not start listening for transfers."});
    lan.add("Loft");
    // There is no event to wait for when something must not happen, so a short real pause gives a
    // wrong announcement or list the time to appear.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(lan.announcements(), 0);
    EXPECT_EQ(lan.browses(), 0);
    EXPECT_EQ(node.port(), 0);
    EXPECT_FALSE(reports.last());
}

TEST(TransferNode, WithoutADiscoveryDaemonTheProblemSaysHowToInstallOne)
{
    FakeLan lan(false);
    auto node = nodeOn(lan, "Studio");
    Reports reports;
    reports.start(*node);
    // Missing discovery is reported as a problem, yet the listener stays up, as the port check
    // below shows.
    ASSERT_TRUE(waitUntil([&] { return reports.problemCount() == 1; }));
    EXPECT_TRUE(reports.problems[0].contains("sudo apt install avahi-daemon")) << reports.problems[0].toStdString();
    EXPECT_NE(node->port(), 0) << "connections are still taken from computers that know the address";
}

TEST(TransferNode, AnIncomingConnectionIsALinkFromItsAddressNotYetStarted)
{
    FakeLan lan;
    auto node = nodeOn(lan, "Studio");
    Reports reports;
    reports.start(*node);
    ASSERT_TRUE(waitUntil([&] { return node->port() != 0; }));
    TcpTransport client(QHostAddress::LocalHost, node->port());
    // The client's start completes although nobody has started the node's end of the connection
    // yet.
    tarnwick::test::runTask(client.start());
    ASSERT_TRUE(waitUntil([&] { return reports.linkCount() == 1; }));
    std::shared_ptr<Link> link = reports.links[0];
    EXPECT_EQ(link->peer, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(reports.threads.last(), "direct.transfer.node");
    // The link arrives with its transport unstarted, so whoever receives it has to start it before
    // reading a frame.
    tarnwick::test::runTask(link->transport->start());
    tarnwick::test::runTask(client.sendFrame("hello"));
    EXPECT_EQ(tarnwick::test::runTask(link->transport->readFrame()), "hello");
}

TEST(TransferNode, LocatingAListedComputerGivesItsAddressAndAGoneOneIsUnreachable)
{
    FakeLan lan;
    lan.add("Loft", 4711);
    auto node = nodeOn(lan, "Studio");
    Reports reports;
    reports.start(*node);
    ASSERT_TRUE(waitUntil([&] { return reports.last() == QStringList{"Loft"}; }));
    // The port 4711 given to the fake network must come back here, which shows that the address
    // was looked up for this service.
    const TransferNode::Address address = tarnwick::test::runTask(node->locate({"Loft", lanService("Loft")}));
    EXPECT_EQ(address.host, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(address.port, 4711);
    lan.remove("Loft");
    try {
        tarnwick::test::runTask(node->locate({"Loft", lanService("Loft")}));
        // Reached only if locate returns instead of throwing; without it a wrong success would
        // pass unnoticed.
        ADD_FAILURE() << "located a computer that is gone";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Case::unreachable);
    }
}

} // namespace
} // namespace tarnwick::DirectTransfer
