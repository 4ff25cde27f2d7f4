#include "remote/mounts/NetworkBrowser.h"

#include "support/FakeServiceBrowser.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Server = NetworkBrowser::Server;

using FakeBackend = test::FakeServiceBrowser;

AnnouncedService service(const char* name, const char* type, int interface = 2)
{
    return {QString::fromUtf8(name), QString::fromLatin1(type), QStringLiteral("local"), interface, 0};
}

class NetworkBrowserTest : public testing::Test {
protected:
    NetworkBrowserTest()
    {
        auto owned = std::make_unique<FakeBackend>();
        backend = owned.get();
        browser = std::make_unique<NetworkBrowser>(std::move(owned));
    }

    // Each answer is handled in a task of its own: none is applied before
    // the events are processed.
    void deliver() { QCoreApplication::processEvents(); }

    void find(const AnnouncedService& each)
    {
        Q_EMIT backend->found(each);
        deliver();
    }

    QStringList identities() const
    {
        QStringList list;
        for (const Server& server : browser->servers())
            list.append(server.identity());
        return list;
    }

    FakeBackend* backend = nullptr;
    std::unique_ptr<NetworkBrowser> browser;
};

TEST_F(NetworkBrowserTest, StartingTwiceMakesOneSetOfBrowsersAndKeepsTheList)
{
    browser->start();
    EXPECT_TRUE(browser->isSearching());
    EXPECT_EQ(backend->browsed, QStringList({QStringLiteral("_smb._tcp. local."), QStringLiteral("_afpovertcp._tcp. local."),
                                             QStringLiteral("_nfs._tcp. local."), QStringLiteral("_webdav._tcp. local.")}));
    find(service("Studio", "_smb._tcp"));
    browser->start();
    EXPECT_EQ(backend->browsed.size(), 4);
    EXPECT_EQ(identities(), QStringList(QStringLiteral("smb|Studio")));
}

TEST_F(NetworkBrowserTest, OneMachineOnTwoSchemesIsTwoRowsThatGoTogether)
{
    browser->start();
    find(service("Studio", "_smb._tcp"));
    find(service("Studio", "_afpovertcp._tcp"));
    find(service("Archive", "_nfs._tcp"));
    find(service("Dav Box", "_webdav._tcp"));
    find(service("Odd", "_unknown._tcp"));
    EXPECT_EQ(identities(), QStringList({QStringLiteral("nfs|Archive"), QStringLiteral("http|Dav Box"),
                                         QStringLiteral("smb|Odd"), QStringLiteral("smb|Studio"),
                                         QStringLiteral("afp|Studio")}))
        << "a type outside the table is taken for SMB";

    Q_EMIT backend->removed(service("Studio", "_smb._tcp"));
    deliver();
    EXPECT_EQ(identities(), QStringList({QStringLiteral("nfs|Archive"), QStringLiteral("http|Dav Box"),
                                         QStringLiteral("smb|Odd")}));
}

TEST_F(NetworkBrowserTest, AServiceSeenTwiceIsOneRowAndOneResolution)
{
    browser->start();
    find(service("Studio", "_smb._tcp", 2));
    find(service("Studio", "_smb._tcp", 3));
    EXPECT_EQ(browser->servers().size(), 1);
    ASSERT_EQ(backend->resolutions.size(), 1);
    EXPECT_EQ(backend->timeouts, QList<int>({4000}));
    EXPECT_EQ(browser->pendingCount(), 1);
}

TEST_F(NetworkBrowserTest, NamesSortAsPeopleReadThemAndEqualNamesKeepTheirOrder)
{
    browser->start();
    for (const char* name : {"Mac 10", "mac 2", "Mac 1"})
        find(service(name, "_smb._tcp"));
    find(service("mac 2", "_afpovertcp._tcp"));
    EXPECT_EQ(identities(), QStringList({QStringLiteral("smb|Mac 1"), QStringLiteral("smb|mac 2"),
                                         QStringLiteral("afp|mac 2"), QStringLiteral("smb|Mac 10")}));
}

TEST_F(NetworkBrowserTest, AResolvedHostLosesItsDotsAndDotsAloneAreNoHost)
{
    browser->start();
    find(service("Studio", "_smb._tcp"));
    find(service("Dots", "_smb._tcp"));
    find(service("Lost", "_smb._tcp"));
    ASSERT_EQ(backend->resolutions.size(), 3);
    const auto answer = [&](int index, const char* host) {
        Q_EMIT backend->resolved(backend->resolutions[index].first, backend->resolutions[index].second,
                                 QString::fromLatin1(host));
    };
    answer(0, "studio.local.");
    answer(1, "...");
    Q_EMIT backend->resolveFailed(backend->resolutions[2].first);
    EXPECT_EQ(browser->servers()[2].host, std::nullopt) << "nothing is applied before its task runs";
    deliver();
    EXPECT_EQ(browser->servers(), QList<Server>({{QStringLiteral("Dots"), QStringLiteral("smb"), std::nullopt},
                                                 {QStringLiteral("Lost"), QStringLiteral("smb"), std::nullopt},
                                                 {QStringLiteral("Studio"), QStringLiteral("smb"), QStringLiteral("studio.local")}}));
    EXPECT_EQ(browser->pendingCount(), 0);
}

TEST_F(NetworkBrowserTest, StoppingKeepsTheListAndStartingAgainClearsIt)
{
    browser->start();
    find(service("Studio", "_smb._tcp"));
    QSignalSpy searching(browser.get(), &NetworkBrowser::isSearchingChanged);
    browser->stop();
    EXPECT_FALSE(browser->isSearching());
    EXPECT_EQ(backend->stops, 1);
    EXPECT_EQ(browser->pendingCount(), 0) << "the awaited resolution is dropped";
    EXPECT_EQ(identities(), QStringList(QStringLiteral("smb|Studio")));

    // An answer that was on its way when the search stopped still counts.
    Q_EMIT backend->resolved(backend->resolutions[0].first, backend->resolutions[0].second, QStringLiteral("studio.local"));
    deliver();
    EXPECT_EQ(browser->servers()[0].host, QStringLiteral("studio.local"));

    QSignalSpy servers(browser.get(), &NetworkBrowser::serversChanged);
    browser->start();
    EXPECT_TRUE(browser->servers().isEmpty());
    EXPECT_EQ(servers.count(), 1);
    EXPECT_EQ(searching.count(), 2);
    Q_EMIT backend->resolved(backend->resolutions[0].first, backend->resolutions[0].second, QStringLiteral("late.local"));
    deliver();
    EXPECT_TRUE(browser->servers().isEmpty()) << "a late answer for a cleared row adds nothing";
    EXPECT_EQ(servers.count(), 1) << "an unchanged list says nothing";
}

} // namespace
} // namespace tarnwick
