/*
 * Checks the rules of the sharing state with no real run: isSharing is switched by hand, and
 * settings are compared with what was written to the stored defaults. The fixture gives each case
 * a temporary home, a ManualClock and an AppState built on that clock. Time moves only through
 * advance(), which also handles pending events, so the effect of a timer can be checked on the
 * next line.
 */
#include "core/panes/ListingFixture.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

using D = ShareDestination;

class ShareStateTest : public TempHomeTest {
protected:
    // Lets timers and listings that are still pending finish while the state exists; 10 s is well
    // past the copied mark's two and a half.
    ~ShareStateTest() override
    {
        advance(10s);
        deliverListings();
    }

    void advance(Clock::Duration duration)
    {
        clock->advance(duration);
        // Moving the clock may only post the work that has come due, so it is delivered here
        // before the caller looks at the state.
        QCoreApplication::processEvents();
    }

    QUrl file(const QString& name) const { return QUrl::fromLocalFile(temp.file(name)); }
    static QVariant stored(const char* key) { return Defaults::standard().value(QString::fromLatin1(key)); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppState state{clock};
};

} // namespace

TEST_F(ShareStateTest, WhenAShareEndsTheWaitingFilesThatStillExistJoinTheReadyOnesOnce)
{
    const QUrl a = file("a.txt"), b = file("b.txt"), gone = file("gone.txt");
    // The link itself is there, but its target is not, so it has to count as a file that no longer
    // exists.
    const QUrl dangling = QUrl::fromLocalFile(temp / "dangling");
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / "dangling").constData()), 0);
    const QUrl aAgain = QUrl::fromLocalFile(temp / "./a.txt");
    // When the share ends, a moves over, b is already ready, gone.txt has been deleted, ./a.txt is
    // a.txt spelled differently and the dangling link leads nowhere. That leaves {b, a}, with the
    // ready file first.
    state.sharing().setShareQueue({{a, b, gone, aAgain, dangling}, {b}});
    QFile::remove(temp / "gone.txt");

    state.sharing().setIsSharing(true);
    EXPECT_EQ(state.sharing().shareQueue().waiting.size(), 5) << "starting a share releases nothing";
    int told = 0;
    QObject::connect(&state.sharing(), &Sharing::shareQueueChanged, [&] { ++told; });
    // Setting the value it already has is no change, so it neither releases files nor sends a
    // signal.
    state.sharing().setIsSharing(true);
    EXPECT_EQ(told, 0);

    state.sharing().setIsSharing(false);
    EXPECT_EQ(state.sharing().shareQueue(), (ShareQueue{{}, {b, a}}));
    // Both lists changed, yet the signal comes once.
    EXPECT_EQ(told, 1);
    state.sharing().setIsSharing(false);
    EXPECT_EQ(told, 1);
}

TEST_F(ShareStateTest, FoldersAndRemotesFallBackUntilStoredAndAreWrittenAtOnce)
{
    EXPECT_EQ(state.sharing().shareFolder(D::s3), QString());
    EXPECT_EQ(state.sharing().shareFolder(D::dropbox), QStringLiteral("Tarnwick Transfers"));
    EXPECT_EQ(state.sharing().shareRemote(D::dropbox), std::nullopt);

    state.sharing().setShareFolder(QString(), D::dropbox);
    state.sharing().setShareRemote(QStringLiteral("work-box"), D::box);
    EXPECT_EQ(state.sharing().shareFolder(D::dropbox), QString()) << "an empty folder is an entry of its own";
    EXPECT_EQ(state.sharing().shareRemote(D::box), QStringLiteral("work-box"));
    // Only what was set is stored: the fallback folders are not written along with it.
    EXPECT_EQ(stored("shareFolders"), (QVariantMap{{QStringLiteral("dropbox"), QString()}}));
    EXPECT_EQ(stored("shareRemotes"), (QVariantMap{{QStringLiteral("box"), QStringLiteral("work-box")}}));
}

TEST_F(ShareStateTest, ShownDestinationsKeepDeclarationOrderAndNeverRunOut)
{
    state.sharing().setShareShown({D::googleDrive, D::webdav});
    state.sharing().setShareDestinationShown(D::box, true);
    EXPECT_EQ(state.sharing().shareShown(), (QList<ShareDestination>{D::googleDrive, D::webdav, D::box}));
    // Added last but placed between googleDrive and webdav, so the order is not that of adding.
    state.sharing().setShareDestinationShown(D::oneDrive, true);
    EXPECT_EQ(state.sharing().shareShown(), (QList<ShareDestination>{D::googleDrive, D::oneDrive, D::webdav, D::box}));
    EXPECT_EQ(stored("shareShown"), (QVariantList{"googleDrive", "oneDrive", "webdav", "box"}));

    state.sharing().setShareDestination(D::webdav);
    // Hiding the destination in use must also move the choice to one still shown, here
    // googleDrive, and store it.
    state.sharing().setShareDestinationShown(D::webdav, false);
    EXPECT_EQ(state.sharing().shareDestination(), D::googleDrive);
    EXPECT_EQ(stored("shareDestination"), QStringLiteral("googleDrive"));
    EXPECT_EQ(stored("shareShown"), (QVariantList{"googleDrive", "oneDrive", "box"}));

    state.sharing().setShareShown({D::mega});
    // With the key gone, any write by the next two calls would show. The first tries to hide the
    // last destination shown, which is refused; the second hides one that was not shown anyway.
    Defaults::standard().remove(QStringLiteral("shareShown"));
    state.sharing().setShareDestinationShown(D::mega, false);
    state.sharing().setShareDestinationShown(D::pcloud, false);
    EXPECT_EQ(state.sharing().shareShown(), QList<ShareDestination>{D::mega});
    EXPECT_FALSE(stored("shareShown").isValid()) << "nothing changed, so nothing is written";
}

TEST_F(ShareStateTest, TheHistoryLimitIsClampedAndAlwaysWritten)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {10, 10}, {25, 10}, {3, 3}};
    for (const auto& [wanted, kept] : cases) {
        // Removed each time, so that a limit that stays the same must still be written: going from
        // 10 to 25 leaves 10 in force, and the key has to come back.
        Defaults::standard().remove(QStringLiteral("shareHistoryLimit"));
        state.sharing().limitShareHistory(wanted);
        EXPECT_EQ(state.sharing().shareHistoryLimit(), kept) << wanted;
        EXPECT_EQ(stored("shareHistoryLimit"), QVariant(qint64(kept))) << wanted;
    }
}

// Counted from the start, the first mark would end at 2.5 s and the second, set at 1 s, at 3.5 s.
// The checks fall at 2.5 s, 3.4 s and 3.5 s, so a first timer that cleared any mark it found would
// fail the first of them.
TEST_F(ShareStateTest, TheCopiedMarkLastsTwoAndAHalfSecondsFromTheLatestCopy)
{
    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
    state.sharing().markShareCopied(first);
    advance(1s);
    state.sharing().markShareCopied(second);
    advance(1500ms);
    EXPECT_EQ(state.sharing().copiedShareID(), second) << "the first copy's timer leaves the second mark";
    advance(900ms);
    EXPECT_EQ(state.sharing().copiedShareID(), second);
    advance(100ms);
    EXPECT_EQ(state.sharing().copiedShareID(), std::nullopt);
}

TEST_F(ShareStateTest, ALowerLimitDropsTheOldestEntriesAndRemovalsAreSaved)
{
    QList<SharedItem> five;
    // Each entry is a second older than the one before, so the newest comes first and a lower
    // limit cuts from the end: 3 keeps f0 to f2.
    for (int index = 0; index < 5; ++index)
        five.append({QUuid::createUuid(), QStringLiteral("f%1").arg(index), QStringLiteral("https://l/%1").arg(index),
                     QDateTime::currentDateTimeUtc().addSecs(-index), QStringLiteral("Drive"), std::nullopt});
    state.sharing().setShareHistory(five);

    state.sharing().limitShareHistory(3);
    EXPECT_EQ(state.sharing().shareHistory(), five.first(3));
    EXPECT_EQ(SharedItem::loadHistory(Defaults::standard()), five.first(3));

    state.sharing().removeShareHistory(five[1].id);
    EXPECT_EQ(state.sharing().shareHistory(), (QList<SharedItem>{five[0], five[2]}));
    EXPECT_EQ(SharedItem::loadHistory(Defaults::standard()), state.sharing().shareHistory());

    // No id means the whole history, in memory and in the stored defaults.
    state.sharing().removeShareHistory(std::nullopt);
    EXPECT_TRUE(state.sharing().shareHistory().isEmpty());
    EXPECT_TRUE(SharedItem::loadHistory(Defaults::standard()).isEmpty());
}
