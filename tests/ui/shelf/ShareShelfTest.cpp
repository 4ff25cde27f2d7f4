/*
 * Exercises the share shelf and the switch that picks a share's destination, both built over the
 * fixture's application state. Many tests set the sharing fields through the state's setters and
 * read what the widgets then show; drops, clicks and menu actions go the other way and are checked
 * in the state. One test lets a whole upload run against a loopback server. The fades are stepped
 * through with a manual clock, while the look for destinations that are set up finishes in its own
 * time and has to be waited for.
 */
#include "ui/shelf/ShareShelf.h"

#include "platform/store/AppFolders.h"
#include "remote/uschovna/Reduvada.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualAnimationClock.h"
#include "support/ReducedMotionDesktop.h"
#include "ui/PaneFixture.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/shelf/ShareBadge.h"
#include "ui/shelf/ShareCard.h"
#include "ui/shelf/ShareCloseButton.h"
#include "ui/shelf/ShareDestinationSwitch.h"
#include "ui/shelf/ShareHistoryRow.h"
#include "ui/shelf/ShareQueueRow.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using D = ShareDestination;

// The shelf over a real state; its share fields set through the state's
// setters unless a test runs a real share.
class ShareShelfTest : public test::PaneWidgetTest {
protected:
    // Builds the shelf in the fixture's window and shows it, since isVisible() is false for a
    // child of a hidden window. State set before this call tests what the shelf picks up when it
    // is built; state set afterwards tests how it follows changes. The window becomes the parent
    // and owner, so `shelf` is only a borrowed pointer.
    ShareShelf& open()
    {
        new QVBoxLayout(&window);
        shelf = new ShareShelf(state());
        window.layout()->addWidget(shelf);
        showWindow(260, 500);
        return *shelf;
    }

    // Sends a real drag of `urls` to the drop zone: enter, then drop when
    // the enter was taken. Answers whether the drop was accepted.
    bool drop(const QList<QUrl>& urls, bool release = true)
    {
        // Both events hold only a pointer to this data, so it must outlive them. It can stay on
        // the stack because sendEvent delivers the event before it returns.
        QMimeData data;
        data.setUrls(urls);
        const QPoint middle = shelf->dropZone().rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&shelf->dropZone(), &enter);
        // With `release` false the answer is false even if the enter was taken: the drag then
        // still hovers over the zone, and the caller reads targeted() to learn how the enter went.
        if (!enter.isAccepted() || !release)
            return false;
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&shelf->dropZone(), &dropped);
        return dropped.isAccepted();
    }
    // Joins title and file name in row order, so that `Next a.txt` tells both which list the file
    // is in and which file it is.
    QStringList queueTitles() const
    {
        QStringList titles;
        for (const ShareQueueRow* row : shelf->queueRows())
            titles.append(row->card().title().text() + u' ' + row->card().valueText());
        return titles;
    }

    // Null until open() has run; drop() and queueTitles() use it without a check, so open() comes
    // first.
    ShareShelf* shelf = nullptr;
};

TEST_F(ShareShelfTest, AnEmptyShelfShowsOnlyTheIdleCard)
{
    open();
    EXPECT_TRUE(shelf->idleCard().isVisible());
    EXPECT_FALSE(shelf->runningCard().isVisible());
    EXPECT_FALSE(shelf->failureLine().isVisible());
    EXPECT_FALSE(shelf->queueBlock().isVisible());
    EXPECT_FALSE(shelf->historyBlock().isVisible());
    EXPECT_EQ(shelf->idleCard().title().text(), D(D::googleDrive).title());
    EXPECT_EQ(shelf->idleCard().valueText(), u"Drop files for a link"_s);
    EXPECT_EQ(shelf->idleCard().look().symbol, u"icloud.fill"_s);
    // No progress at all, which differs from the -1.0 a running card gives for an unknown amount.
    EXPECT_FALSE(shelf->idleCard().look().progress.has_value());
    EXPECT_EQ(shelf->dropZone().toolTip(), u"Drop files here to copy a shareable link (Google Drive · Transfers)"_s);
}

TEST_F(ShareShelfTest, ADragWithoutAFileIsRefusedAtEnterAndADragWithOneTurnsTheCardToRelease)
{
    temp.file(u"a.txt"_s, "a");
    open();
    // A web address is no local file, so the drag leaves no trace: no highlight, no share and no
    // history entry.
    EXPECT_FALSE(drop({QUrl(u"https://example.com/page"_s)}));
    EXPECT_FALSE(shelf->targeted());
    EXPECT_FALSE(state().sharing().isSharing());
    EXPECT_TRUE(state().sharing().shareHistory().isEmpty());

    // One local file among the addresses is enough. The drag is held without release, so the false
    // answer says nothing about acceptance here; targeted() does.
    EXPECT_FALSE(drop({QUrl(u"https://example.com/page"_s), url(u"a.txt"_s)}, false));
    EXPECT_TRUE(shelf->targeted());
    EXPECT_EQ(shelf->idleCard().valueText(), u"Release for a link"_s);
    EXPECT_EQ(shelf->idleCard().look().symbol, u"arrow.down"_s);
    // No drop followed the enter, so it is the leave alone that brings the idle text back.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&shelf->dropZone(), &leave);
    EXPECT_FALSE(shelf->targeted());
    EXPECT_EQ(shelf->idleCard().valueText(), u"Drop files for a link"_s);
}

TEST_F(ShareShelfTest, ADropWhileSharingWaitsAsNextRowsAndStartsNoSecondShare)
{
    temp.file(u"a.txt"_s, "a");
    temp.file(u"b.txt"_s, "b");
    open();
    // Only the flag says that a share runs. No upload stands behind it, so nothing can finish and
    // move the dropped files on while the test looks at them.
    state().sharing().setIsSharing(true);
    state().sharing().setShareStatus(u"Copying a.pdf…"_s);
    // The web address is sorted out, and the two files keep the order in which they were dropped.
    EXPECT_TRUE(drop({QUrl(u"https://example.com/x"_s), url(u"a.txt"_s), url(u"b.txt"_s)}));
    EXPECT_EQ(state().sharing().shareQueue().waiting, (QList<QUrl>{url(u"a.txt"_s), url(u"b.txt"_s)}));
    EXPECT_EQ(queueTitles(), (QStringList{u"Next a.txt"_s, u"Next b.txt"_s}));
    EXPECT_TRUE(shelf->waitingNote().isVisible());
    EXPECT_EQ(shelf->waitingNote().text(), u"Will be added when the current send finishes"_s);
    // Waiting files need no button of their own, as the note says they are added when the current
    // send finishes.
    EXPECT_FALSE(shelf->sendButton().isVisible());
    EXPECT_EQ(state().sharing().shareStatus(), u"Copying a.pdf…"_s) << "the running share goes on alone";

    // Stopped with files waiting: those still there are ready to send.
    QFile::remove(temp / u"b.txt"_s);
    // Stopping turns the waiting files into ready ones, but only those found on disk: b.txt was
    // deleted just before, so one of the two is left and the button reads `Send 1`.
    shelf->stopButton().click();
    EXPECT_FALSE(state().sharing().isSharing());
    EXPECT_EQ(queueTitles(), QStringList{u"Ready a.txt"_s});
    EXPECT_FALSE(shelf->waitingNote().isVisible());
    EXPECT_TRUE(shelf->sendButton().isVisible());
    EXPECT_EQ(shelf->sendButton().text(), u"Send 1"_s);

    // Its last ready row gone, the send button goes with it.
    shelf->queueRows().first()->removeButton().click();
    EXPECT_FALSE(shelf->queueBlock().isVisible());
}

TEST_F(ShareShelfTest, TheSendButtonCountsTheReadyFiles)
{
    temp.file(u"a.txt"_s, "a");
    temp.file(u"b.txt"_s, "b");
    // Filled before the shelf exists, so the count of 2 has to come from the state as the shelf
    // finds it, not from a later change.
    state().sharing().setShareQueue({{}, {url(u"a.txt"_s), url(u"b.txt"_s)}});
    open();
    EXPECT_EQ(shelf->sendButton().text(), u"Send 2"_s);
    state().sharing().setIsSharing(true);
    EXPECT_FALSE(shelf->sendButton().isVisible()) << "not while a share runs";
}

TEST_F(ShareShelfTest, AFailureShowsUntilDismissedAndHidesWhileAShareRuns)
{
    open();
    state().sharing().setShareError(u"The Drive folder is not there."_s);
    EXPECT_TRUE(shelf->failureLine().isVisible());
    EXPECT_EQ(shelf->failureText().text(), u"The Drive folder is not there."_s);
    state().sharing().setIsSharing(true);
    EXPECT_FALSE(shelf->failureLine().isVisible());
    state().sharing().setIsSharing(false);
    // A fresh error is set once sharing is off, so this step does not say whether the first one
    // would have come back by itself.
    state().sharing().setShareError(u"Again."_s);
    EXPECT_TRUE(shelf->failureLine().isVisible());
    shelf->dismissButton().click();
    // Dismissing clears the error in the state and not just the line, otherwise the next refresh
    // could show it again.
    EXPECT_EQ(state().sharing().shareError(), std::nullopt);
    EXPECT_FALSE(shelf->failureLine().isVisible());
}

TEST_F(ShareShelfTest, TheRunningCardShowsTheAmountOnlyWithAKnownFractionAndTotal)
{
    // Both have to be treated like a missing fraction, since an amount worked out from them would
    // be no usable number.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    // Each case gives what the state holds and what the card must make of it. A fraction of 0.25
    // with a total of 2'000'000 means 500'000 bytes done, written in decimal units as `0.5 / 2.0
    // MB`. Without a finite fraction, or with a total of 0, the status text stands there instead,
    // and an empty status becomes `Preparing…`. The badge needs only the fraction: it shows 0.5
    // even with a total of 0, and -1.0 when the fraction is missing or not finite.
    const struct {
        QString status;
        std::optional<double> fraction;
        std::optional<qint64> total;
        QString value;
        std::optional<double> badge;
    } cases[] = {
        {u"Uploading a.pdf"_s, 0.25, 2'000'000, u"0.5 / 2.0 MB"_s, 0.25},
        {u"Uploading a.pdf"_s, std::nullopt, 2'000'000, u"Uploading a.pdf"_s, -1.0},
        {QString(), std::nullopt, std::nullopt, u"Preparing…"_s, -1.0},
        {u"Packing Photos…"_s, 0.5, 0, u"Packing Photos…"_s, 0.5},
        {u"Uploading a.pdf"_s, notANumber, 2'000'000, u"Uploading a.pdf"_s, -1.0},
        {u"Uploading a.pdf"_s, infinite, 2'000'000, u"Uploading a.pdf"_s, -1.0},
    };
    open();
    // The destination of the run is kept apart from the chosen one: the title below names Úschovna
    // although Drive is still chosen.
    state().sharing().setShareRunDestination(D::reduvada);
    state().sharing().setIsSharing(true);
    EXPECT_FALSE(shelf->idleCard().isVisible());
    EXPECT_TRUE(shelf->runningCard().isVisible());
    // One card takes the cases in turn, so each also checks that nothing lingers from the one
    // before, such as the 0.25 when the next has no fraction.
    for (const auto& row : cases) {
        state().sharing().setShareStatus(row.status);
        state().sharing().setShareTotal(row.total);
        state().sharing().setShareFraction(row.fraction);
        EXPECT_EQ(shelf->runningCard().valueText(), row.value) << row.status.toStdString();
        EXPECT_EQ(shelf->runningCard().look().progress, row.badge) << row.status.toStdString();
    }
    // Set once more so that the title checks do not depend on which case came last in the table.
    state().sharing().setShareStatus(u"Uploading a.pdf"_s);
    EXPECT_EQ(shelf->runningCard().title().text(), u"Uploading · Úschovna"_s);
    EXPECT_EQ(shelf->runningCard().look().tint, D(D::reduvada).tint());
    state().sharing().setShareRunDestination(std::nullopt);
    EXPECT_EQ(shelf->runningCard().title().text(), u"Uploading · Drive"_s) << "the chosen one stands in";
}

TEST_F(ShareShelfTest, ARealShareThroughUschovnaEndsAsACopiedHistoryRow)
{
    using Answer = test::LoopbackHttpServer::Answer;
    // Plays the service on this machine. The last path below ends in a star, so it answers for
    // whatever follows the slash.
    test::LoopbackHttpServer service;
    Answer page;
    page.body = "<html></html>";
    service.answer("/poslat-zasilku", page);
    service.answer("/ajax/package_target/", Answer::json(R"({"status":1})"));
    // The code given here returns at the end of the expected link: the base address, then
    // `/zasilka/`, then `FIN`.
    service.answer("/ajax/zalozeni_zasilky", Answer::json(R"({"status":1,"code":"FIN"})"));
    service.answer("/ajax/ajax_upload/*", Answer::json(R"({"res":2})"));
    // Has to be in the defaults before the drop, so that the share talks to the loopback server
    // and not to the public service.
    defaults.set(QString(Reduvada::kServiceAddressKey), service.base().toString());
    temp.file(u"report.pdf"_s, "report");
    state().sharing().setShareDestination(D::reduvada);
    open();

    EXPECT_TRUE(drop({url(u"report.pdf"_s)}));
    // The drop only starts the share. The card and its first title are read before the event loop
    // spins, while the upload still has its way to go.
    EXPECT_TRUE(shelf->runningCard().isVisible());
    EXPECT_EQ(shelf->runningCard().title().text(), u"Connecting · Úschovna"_s);
    // A fatal check, because the clipboard and history are worth reading only once the share has
    // ended.
    ASSERT_TRUE(test::spinUntil([&] { return !state().sharing().isSharing(); }));
    settle();
    const QString link = service.base().toString() + u"/zasilka/FIN"_s;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    ASSERT_EQ(shelf->historyRows().size(), 1);
    EXPECT_TRUE(shelf->historyBlock().isVisible());
    EXPECT_EQ(shelf->historyRows().first()->card().title().text(), u"Link copied"_s);
    EXPECT_EQ(shelf->historyRows().first()->item().link, link);
}

TEST_F(ShareShelfTest, HistoryAgesMoveOnEveryMinuteOfTheClock)
{
    // The present is taken from the fixture's clock, so the ages are exact and advance() can move
    // them: 30 s reads as `just now`, 600 s as `10 min ago`.
    const QDateTime now = clock->date();
    state().sharing().setShareHistory(
        {{QUuid::createUuid(), u"a.pdf"_s, u"https://x.example/a"_s, now.addSecs(-30), u"Drive"_s, {}},
         {QUuid::createUuid(), u"b.pdf"_s, u"https://x.example/b"_s, now.addSecs(-600), u"Box"_s, {}}});
    open();
    ASSERT_EQ(shelf->historyRows().size(), 2);
    EXPECT_EQ(shelf->historyRows()[0]->card().title().text(), u"just now · Drive"_s);
    EXPECT_EQ(shelf->historyRows()[1]->card().title().text(), u"10 min ago · Box"_s);
    // The entries are now 90 s and 660 s old. Ages are cut down to whole minutes, so 90 s gives 1
    // min and not 2, and 660 s gives 11.
    advance(60s);
    EXPECT_EQ(shelf->historyRows()[0]->card().title().text(), u"1 min ago · Drive"_s);
    EXPECT_EQ(shelf->historyRows()[1]->card().title().text(), u"11 min ago · Box"_s);

    // No single entry is named, so the whole history goes and its block with it.
    state().sharing().removeShareHistory(std::nullopt);
    EXPECT_FALSE(shelf->historyBlock().isVisible());
}

TEST_F(ShareShelfTest, UnderReducedMotionTheOutlineComesAndGoesAtOnce)
{
    test::ReducedMotionDesktop desktop;
    // A non-empty answer is the reason why the desktop could not be set up; the test is then
    // skipped and does not count as failed.
    if (const std::string why = desktop.start(); !why.empty())
        GTEST_SKIP() << why;
    temp.file(u"a.txt"_s, "a");
    open();
    drop({url(u"a.txt"_s)}, false);
    // Read straight after the event. An animation would have begun near 0, so exactly 1.0 means
    // that there was none.
    EXPECT_EQ(shelf->outlineOpacity(), 1.0);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&shelf->dropZone(), &leave);
    EXPECT_EQ(shelf->outlineOpacity(), 0.0);
    state().sharing().setIsSharing(true);
    EXPECT_EQ(shelf->contentOpacity(), 1.0) << "the running card faded in";
}

// A share starting or ending fades the card that comes in over 0.2 s.
TEST_F(ShareShelfTest, TheCardThatComesInWithAShareOrAfterItFadesIn)
{
    // Hides the fixture's member of the same name. Animation time stands still here until it is
    // advanced, which lets the test stop a fade halfway.
    test::ManualAnimationClock clock;
    open();
    EXPECT_EQ(shelf->contentOpacity(), 1.0);
    // Both directions run on one shelf: the second round begins where the first ended, with the
    // running card leaving and the idle card coming in.
    for (const bool sharing : {true, false}) {
        SCOPED_TRACE(sharing ? "share starts" : "share ends");
        state().sharing().setIsSharing(sharing);
        settle();
        ShareCard& coming = sharing ? shelf->runningCard() : shelf->idleCard();
        EXPECT_TRUE(coming.isVisible());
        EXPECT_FALSE((sharing ? shelf->idleCard() : shelf->runningCard()).isVisible());
        EXPECT_EQ(shelf->contentOpacity(), 0.0);
        // 100 ms is half of the 200 ms fade. The bounds are left open, so the test holds for other
        // easing curves too; the further 120 ms make 220 ms, safely past the end.
        clock.advance(std::chrono::milliseconds(100));
        EXPECT_GT(shelf->contentOpacity(), 0.0);
        EXPECT_LT(shelf->contentOpacity(), 1.0);
        // Seeing the effect here gives the later check for null its meaning: it was there during
        // the fade and was taken off afterwards.
        ASSERT_TRUE(coming.graphicsEffect());
        clock.advance(std::chrono::milliseconds(120));
        EXPECT_EQ(shelf->contentOpacity(), 1.0);
        EXPECT_EQ(coming.graphicsEffect(), nullptr) << "the card is still drawn through its fade";
    }
}

// The header's destination switch over the same state, with Google Drive
// and Úschovna set up unless a test says otherwise: a Drive client's
// account folder in the home folder, and Úschovna turned on.
class ShareDestinationSwitchTest : public test::PaneWidgetTest {
protected:
    void setUpDriveAndUschovna()
    {
        // The folder's name is what marks a Drive account. It is made in the fixture's home, so
        // the result does not hang on the clients installed on the machine.
        QDir().mkpath(home.path() + u"/GoogleDrive-ann@example.com"_s);
        state().sharing().setShareDestinationShown(D::reduvada, true);
    }
    // Returns after the switch has its first answer, so that a test can read the buttons at once.
    // With `setUp` false the destinations stay as the test left them. The wait is checked with
    // EXPECT because a fatal check needs a function that returns nothing; after a timeout the test
    // therefore goes on.
    ShareDestinationSwitch& open(bool setUp = true)
    {
        if (setUp)
            setUpDriveAndUschovna();
        new QVBoxLayout(&window);
        switcher = new ShareDestinationSwitch(state());
        window.layout()->addWidget(switcher);
        showWindow(200, 40);
        // The switch offers what the look at this computer found.
        EXPECT_TRUE(test::spinUntil([&] { return switcher->setUp().has_value(); }));
        settle();
        return *switcher;
    }
    // Reads buttons only, so the list is also empty when the switch has become a menu.
    QStringList offered() const
    {
        QStringList names;
        for (const QAbstractButton* button : switcher->buttons())
            names.append(button->text());
        return names;
    }
    // A stand-in rclone in the program's tool folder, found before any
    // installed one, that lists `remotes` (one "name: type" a line). The
    // program is written once, before a look runs it; each later list goes
    // to the file beside it that it prints. Writing the program again while
    // a look runs would race that look: a child forked meanwhile holds the
    // new file open for writing until it starts its own program, and the
    // system refuses to start a program that is open for writing, so the
    // next look would find no rclone at all.
    void rclone(const QByteArray& remotes)
    {
        const QString folder = AppFolders::toolsPath();
        QDir().mkpath(folder);
        // commit() renames the finished file over the old one, so a look that runs meanwhile
        // prints the whole old list or the whole new one, never a part.
        QSaveFile list(folder + u"/remotes"_s);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(remotes);
        ASSERT_TRUE(list.commit());
        const QString tool = folder + u"/rclone"_s;
        if (QFile::exists(tool))
            return;
        QFile file(tool);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Answers to `listremotes` by printing the list that lies beside the script, found through
        // its own path. With another first argument it prints nothing and ends with a non-zero
        // status.
        file.write("#!/bin/sh\n[ \"$1\" = listremotes ] && cat \"$(dirname \"$0\")/remotes\"\n");
        file.close();
        // A file created by QFile is not executable, so the owner's right to run it is added to
        // those it has.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    }
    // Null until open() has run; offered() relies on it.
    ShareDestinationSwitch* switcher = nullptr;
};

TEST_F(ShareDestinationSwitchTest, OnlyTheDestinationsSetUpHereAreOffered)
{
    // A first start: no Drive client's folder, no rclone remote, and
    // Úschovna, which needs no account, not turned on.
    rclone("");
    open(false);
    // Turned on and offered are two separate lists. Drive is turned on from the start, yet gets no
    // button while nothing on the machine can reach it.
    EXPECT_EQ(state().sharing().shareShown(), QList<D>{D::googleDrive});
    EXPECT_EQ(offered(), QStringList());
    EXPECT_EQ(switcher->menuButton(), nullptr);

    state().sharing().setShareDestinationShown(D::reduvada, true);
    ASSERT_TRUE(test::spinUntil([&] { return offered() == QStringList{u"Úschovna"_s}; })) << qPrintable(offered().join(u", "_s));

    // Drive through an rclone remote of type drive; Dropbox turned on but
    // without a remote of its own stays out.
    rclone("work: drive\nphotos: onedrive\n");
    // The remotes are written before the state changes, here and below, so that a look which
    // follows the change finds the new list. The remote of type onedrive adds nothing to the
    // offer.
    state().sharing().setShareDestinationShown(D::dropbox, true);
    ASSERT_TRUE(test::spinUntil([&] { return offered() == (QStringList{u"Drive"_s, u"Úschovna"_s}); }))
        << qPrintable(offered().join(u", "_s));
    // Dropbox stays turned on while it is not offered, which is why it can join later without
    // being turned on again.
    EXPECT_EQ(state().sharing().shareShown(), (QList<D>{D::googleDrive, D::reduvada, D::dropbox}));

    // Its remote made, Dropbox joins the offer: three make a menu.
    rclone("work: drive\nbox: dropbox\n");
    state().sharing().setShareRemote(u"box"_s, D::dropbox);
    ASSERT_TRUE(test::spinUntil([&] { return switcher->menuButton() != nullptr; }));
    MenuModel menu;
    // buildMenu() fills a plain model, so the entries can be read without opening a popup.
    switcher->buildMenu(menu);
    QStringList titles;
    for (const auto& entry : menu.entries())
        titles.append(entry->title);
    EXPECT_EQ(titles, (QStringList{D(D::googleDrive).title(), D(D::reduvada).title(), u"Dropbox"_s}));
}

TEST_F(ShareDestinationSwitchTest, TwoDestinationsAreButtonsAndChoosingOneSavesEvenWhenCurrent)
{
    open();
    // Fatal because the lines below index the second button.
    ASSERT_EQ(switcher->buttons().size(), 2);
    EXPECT_EQ(switcher->menuButton(), nullptr);
    EXPECT_EQ(switcher->buttons()[0]->text(), u"Drive"_s);
    EXPECT_EQ(switcher->buttons()[1]->text(), u"Úschovna"_s);
    EXPECT_EQ(switcher->buttons()[1]->toolTip(), D(D::reduvada).title());

    QTest::mouseClick(switcher->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(state().sharing().shareDestination(), D(D::reduvada));
    defaults.flush();
    EXPECT_EQ(defaults.text(u"shareDestination"_s), u"reduvada"_s);

    // Removing the key leaves Úschovna current in the state but no longer saved. The click on the
    // button already chosen must write it again, so choosing may not return early when nothing
    // seems to change.
    defaults.remove(u"shareDestination"_s);
    QTest::mouseClick(switcher->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(defaults.text(u"shareDestination"_s), u"reduvada"_s) << "saved again";
}

TEST_F(ShareDestinationSwitchTest, AThirdDestinationMakesAMenuInCanonicalOrderWithTheCurrentChecked)
{
    rclone("vault: mega\nbox: dropbox\n");
    // Turned on in the reverse of the order expected below, so a menu that merely repeated this
    // order would fail.
    state().sharing().setShareDestinationShown(D::mega, true);
    state().sharing().setShareDestinationShown(D::dropbox, true);
    state().sharing().setShareDestination(D::dropbox);
    open();
    ASSERT_TRUE(test::spinUntil([&] { return switcher->menuButton() != nullptr; }));
    EXPECT_TRUE(switcher->buttons().isEmpty());
    ASSERT_NE(switcher->menuButton(), nullptr);
    EXPECT_EQ(switcher->menuButton()->toolTip(), u"Share to Dropbox"_s);
    MenuModel menu;
    switcher->buildMenu(menu);
    QStringList titles;
    QStringList checked;
    for (const auto& entry : menu.entries()) {
        titles.append(entry->title);
        // Gathers every checked entry and not just the first, so a second check mark would be
        // noticed.
        if (entry->state == Qt::Checked)
            checked.append(entry->title);
    }
    EXPECT_EQ(titles, (QStringList{D(D::googleDrive).title(), D(D::reduvada).title(), u"Dropbox"_s, u"MEGA"_s}));
    EXPECT_EQ(checked, QStringList{u"Dropbox"_s});
    // The fourth entry is MEGA, as the comparison of titles showed. action() gives the entry's
    // function, and the second pair of parentheses runs it.
    menu.entries()[3]->action()();
    EXPECT_EQ(state().sharing().shareDestination(), D(D::mega));
}

TEST_F(ShareDestinationSwitchTest, WhileSharingItIsHalfSeenAndTakesNoClicks)
{
    open();
    state().sharing().setIsSharing(true);
    EXPECT_EQ(switcher->opacity(), 0.5);
    // Drive was current from the start, so the state still naming it shows that the click on
    // Úschovna had no effect.
    QTest::mouseClick(switcher->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(state().sharing().shareDestination(), D(D::googleDrive));
    state().sharing().setIsSharing(false);
    EXPECT_EQ(switcher->opacity(), 1.0);
    // The same click works once the share is over, which shows that the first was refused and did
    // not merely miss the button.
    QTest::mouseClick(switcher->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(state().sharing().shareDestination(), D(D::reduvada));
}

// The pill's fill, read beside the name where no letter lies.
QColor pillFill(QAbstractButton* chip)
{
    // grab() paints the button afresh, so the colour is that of the present moment in the
    // animation.
    return chip->grab().toImage().pixelColor(4, chip->height() / 2);
}

TEST_F(ShareDestinationSwitchTest, TheAccentEasesOverToTheChosenDestination)
{
    test::ManualAnimationClock clock;
    open();
    ASSERT_EQ(switcher->buttons().size(), 2);
    QAbstractButton* drive = switcher->buttons()[0];
    QAbstractButton* reduvada = switcher->buttons()[1];
    // The two end colours are taken before the click, while Drive is chosen. They have to differ,
    // or being unlike both at the midpoint would prove nothing.
    const QColor on = pillFill(drive);
    const QColor off = pillFill(reduvada);
    ASSERT_NE(on, off);

    QTest::mouseClick(reduvada, Qt::LeftButton);
    ASSERT_EQ(state().sharing().shareDestination(), D(D::reduvada));
    settle();
    // After 60 ms the change is still under way; the 80 ms added below make 140 ms, by which time
    // it is over.
    clock.advance(std::chrono::milliseconds(60));
    // The accent leaves one pill while it enters the other, so both must be caught between the end
    // colours.
    for (QAbstractButton* chip : {drive, reduvada}) {
        const QColor midway = pillFill(chip);
        EXPECT_NE(midway, on) << chip->text().toStdString() << " did not ease";
        EXPECT_NE(midway, off) << chip->text().toStdString() << " did not ease";
    }
    clock.advance(std::chrono::milliseconds(80));
    settle();
    EXPECT_EQ(pillFill(reduvada), on);
    EXPECT_EQ(pillFill(drive), off);
}

TEST_F(ShareDestinationSwitchTest, UnderReducedMotionTheAccentMovesAtOnce)
{
    test::ReducedMotionDesktop desktop;
    if (const std::string why = desktop.start(); !why.empty())
        GTEST_SKIP() << why;
    // This clock is not advanced anywhere in the test. If the accent still eased, both pills would
    // keep their old colours and the checks below would fail.
    test::ManualAnimationClock clock;
    open();
    const QColor on = pillFill(switcher->buttons()[0]);
    const QColor off = pillFill(switcher->buttons()[1]);
    QTest::mouseClick(switcher->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(pillFill(switcher->buttons()[1]), on);
    EXPECT_EQ(pillFill(switcher->buttons()[0]), off);
}

} // namespace
} // namespace tarnwick
