/*
 * Exercises single rows of the share history: the card they show, copying on a click, the close
 * button, the hover wash and the menu. Rows are built over the fixture's real state and placed in
 * the window's layout, and tests that copy, remove or clear first put the same items into the
 * history. Ages and the copied mark run on the fixture's clock, while the wash has its own manual
 * animation clock. Menus are built into a model and their actions called directly, so no popup is
 * opened.
 */
#include "ui/shelf/ShareHistoryRow.h"

#include "remote/sharing/ShareDestination.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "support/ManualAnimationClock.h"
#include "ui/PaneFixture.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/shelf/ShareBadge.h"
#include "ui/shelf/ShareCard.h"
#include "ui/shelf/ShareCloseButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// History rows over a real state's history, on the test's clock.
class ShareHistoryRowTest : public test::PaneWidgetTest {
protected:
    // row() adds to this layout, which the window owns and which stacks the rows when a test makes
    // several.
    void SetUp() override { new QVBoxLayout(&window); }

    // Each call creates a new id, so a test that needs the row and the history to mean the same
    // entry must keep one item and pass it to both.
    SharedItem item(const QString& name, const QString& link, const QDateTime& date, const QString& place = u"Drive"_s)
    {
        return {QUuid::createUuid(), name, link, date, place, std::nullopt};
    }
    ShareHistoryRow& row(const SharedItem& shared)
    {
        // Adding the row to the layout hands it to the window, which deletes it; callers only
        // borrow the reference.
        auto* made = new ShareHistoryRow(state(), shared);
        window.layout()->addWidget(made);
        return *made;
    }
    // Separators become dashes, so one list comparison checks the titles, their order and the
    // grouping.
    QStringList titles(const MenuModel& menu)
    {
        QStringList found;
        for (const auto& entry : menu.entries())
            found.append(entry->kind() == MenuEntry::Kind::separator ? u"—"_s : entry->title);
        return found;
    }
    // Returns the first entry with this title, or null. The entry belongs to the menu, so the
    // pointer must not outlive it.
    MenuEntry* entry(const MenuModel& menu, const QString& title)
    {
        for (const auto& made : menu.entries())
            if (made->title == title)
                return made.get();
        return nullptr;
    }

    // Dates are made relative to the fixture's clock, so the ages in the titles do not depend on
    // when the tests run.
    QDateTime now() { return clock->date(); }
};

TEST_F(ShareHistoryRowTest, TheTitleSaysHowLongAgoAndWhere)
{
    const QDateTime today = now();
    // Recent dates are given in words and old ones as a date. The expected date is formatted with
    // the C locale, so the month name does not change with the machine's language. A date ten
    // minutes ahead must not produce a negative age.
    const struct {
        QDateTime date;
        QString start;
    } cases[] = {
        {today.addSecs(-30), u"just now"_s},
        {today.addSecs(-5 * 60), u"5 min ago"_s},
        {today.addDays(-1), u"yesterday"_s},
        {today.addYears(-2), QLocale::c().toString(today.addYears(-2).toLocalTime().date(), u"d MMM yyyy"_s)},
        // The clock was set back since.
        {today.addSecs(600), u"just now"_s},
    };
    for (const auto& shared : cases) {
        ShareHistoryRow& made = row(item(u"a.pdf"_s, u"https://x.example/1"_s, shared.date));
        EXPECT_EQ(made.card().title().text(), shared.start + u" · Drive"_s);
        // An entry in the history is a finished share, so its badge is full and done whatever its
        // age.
        EXPECT_EQ(made.card().badge().percentText(), u"100%"_s);
        EXPECT_TRUE(made.card().badge().done());
        EXPECT_EQ(made.card().look().tint, ShareDestination(ShareDestination::googleDrive).tint());
        EXPECT_EQ(made.card().look().symbol, u"icloud.fill"_s);
    }
}

TEST_F(ShareHistoryRowTest, AnUnknownPlaceShowsTheGreenLinkAndNamesDimTheirExtension)
{
    // Place names are matched with their case: "drive" is not "Drive", so the row falls back to
    // the green link.
    ShareHistoryRow& elsewhere = row(item(u"notes"_s, u"https://x.example/2"_s, now(), u"drive"_s));
    EXPECT_EQ(elsewhere.card().look().tint, ShareHistoryRow::copiedGreen());
    EXPECT_EQ(elsewhere.card().look().symbol, u"link"_s);
    ASSERT_EQ(elsewhere.card().look().value.size(), 1) << "a name without an extension shows whole";
    EXPECT_EQ(elsewhere.card().look().value[0].text, u"notes"_s);

    // The name is split at its last dot, so "archive.tar.gz" gives "archive.tar" and a dimmed
    // ".gz".
    ShareHistoryRow& twoDots = row(item(u"archive.tar.gz"_s, u"https://x.example/3"_s, now()));
    ASSERT_EQ(twoDots.card().look().value.size(), 2);
    EXPECT_EQ(twoDots.card().look().value[0].text, u"archive.tar"_s);
    EXPECT_EQ(twoDots.card().look().value[1].text, u".gz"_s);
    // Inks are callables, so both are called and the resulting colours are compared.
    EXPECT_EQ(twoDots.card().look().value[1].ink(), ShareCard::sidebarDimInk()());
}

TEST_F(ShareHistoryRowTest, AClickCopiesExactlyTheLinkAndTheMarkMovesToTheLastRowClicked)
{
    // The space in this link must reach the clipboard as it is, not percent-encoded.
    const SharedItem first = item(u"a.pdf"_s, u"https://x.example/a b"_s, now());
    const SharedItem second = item(u"b.pdf"_s, u"https://x.example/b"_s, now());
    state().sharing().setShareHistory({first, second});
    ShareHistoryRow& one = row(first);
    ShareHistoryRow& two = row(second);
    showWindow(240, 200);
    QGuiApplication::clipboard()->setText(u"before"_s);

    QTest::mouseClick(&one, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://x.example/a b"_s);
    EXPECT_EQ(one.card().title().text(), u"Link copied"_s);
    EXPECT_EQ(one.card().look().symbol, u"checkmark"_s);
    // Without progress the badge shows the checkmark on its plain tint instead of a percentage.
    EXPECT_FALSE(one.card().look().progress.has_value());

    // The second between the clicks matters. The first click's 2.5 s run out 1.5 s after the
    // second click, so a timer left over from it would clear the new mark before the check at 2.4
    // s.
    advance(1s);
    QTest::mouseClick(&two, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://x.example/b"_s);
    EXPECT_EQ(two.card().title().text(), u"Link copied"_s);
    EXPECT_EQ(one.card().title().text(), u"just now · Drive"_s) << "the mark moved";

    // 2.5 s after the second click, and not before, the mark goes.
    advance(2400ms);
    EXPECT_EQ(two.card().title().text(), u"Link copied"_s);
    // This makes 2.6 s since the second click, just past the limit.
    advance(200ms);
    EXPECT_EQ(two.card().title().text(), u"just now · Drive"_s);
}

TEST_F(ShareHistoryRowTest, TheCloseButtonShowsOnHoverAndRemovesOnlyTheEntry)
{
    const SharedItem first = item(u"a.pdf"_s, u"https://x.example/a"_s, now());
    const SharedItem second = item(u"b.pdf"_s, u"https://x.example/b"_s, now());
    state().sharing().setShareHistory({first, second});
    ShareHistoryRow& one = row(first);
    showWindow(240, 200);
    EXPECT_FALSE(one.closeButton().isVisible());
    // The event is sent straight to the row, so the test does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&one, &enter);
    EXPECT_TRUE(one.closeButton().isVisible());
    // A known text makes it visible if the click on the button also reached the row and copied its
    // link.
    QGuiApplication::clipboard()->setText(u"before"_s);
    one.closeButton().click();
    EXPECT_EQ(state().sharing().shareHistory(), QList<SharedItem>{second});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s) << "removing copies nothing";
}

TEST_F(ShareHistoryRowTest, TheHoverWashEasesInAndOut)
{
    // This hides the fixture's clock inside the test; now() still reads the fixture's.
    test::ManualAnimationClock clock;
    const SharedItem shared = item(u"a.pdf"_s, u"https://x.example/a"_s, now());
    state().sharing().setShareHistory({shared});
    ShareHistoryRow& one = row(shared);
    showWindow(240, 200);
    EXPECT_EQ(one.hoverWash(), 0.0);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&one, &enter);
    settle();
    // At 60 ms the wash must be part way, which a jump would fail, and at 60 + 80 = 140 ms it must
    // have landed on exactly 1.
    clock.advance(std::chrono::milliseconds(60));
    EXPECT_GT(one.hoverWash(), 0.0);
    EXPECT_LT(one.hoverWash(), 1.0);
    clock.advance(std::chrono::milliseconds(80));
    EXPECT_EQ(one.hoverWash(), 1.0);

    // Leaving is held to the same times in the other direction, down to exactly 0.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&one, &leave);
    settle();
    clock.advance(std::chrono::milliseconds(60));
    EXPECT_GT(one.hoverWash(), 0.0);
    EXPECT_LT(one.hoverWash(), 1.0);
    clock.advance(std::chrono::milliseconds(80));
    EXPECT_EQ(one.hoverWash(), 0.0);
}

TEST_F(ShareHistoryRowTest, TheMenuOffersTheBrowserOnlyForWebLinks)
{
    // Only http and https links count as web links. The last row begins with the letters of a
    // scheme but has no "://", so matching those letters alone would wrongly offer the browser.
    const struct {
        QString link;
        bool browser;
    } cases[] = {
        {u"https://x.example/a"_s, true},
        {u"http://x.example/a"_s, true},
        {u"ftp://x.example/a"_s, false},
        {u"/home/ann/a.pdf"_s, false},
        {u"HTTPS is not a link"_s, false},
    };
    for (const auto& shared : cases) {
        ShareHistoryRow& made = row(item(u"a.pdf"_s, shared.link, now()));
        MenuModel menu;
        made.buildMenu(menu);
        QStringList expected{u"Copy Link"_s};
        // The browser entry belongs between copying and the first separator; the rest of the menu
        // is the same for every link.
        if (shared.browser)
            expected.append(u"Open in Browser"_s);
        expected += QStringList{u"—"_s, u"Remove from History"_s, u"Clear History"_s, u"—"_s, u"Keep Recent Links"_s};
        EXPECT_EQ(titles(menu), expected) << shared.link.toStdString();
    }
}

TEST_F(ShareHistoryRowTest, ClearHistoryEmptiesItAndKeepRecentLinksShortensAndChecksTheLimit)
{
    QList<SharedItem> five;
    for (int index = 0; index < 5; ++index)
        five.append(item(u"f%1.txt"_s.arg(index), u"https://x.example/%1"_s.arg(index), now()));
    // The limit is raised before the history is set, so all five items fit and the tenth choice
    // starts out checked.
    state().sharing().limitShareHistory(10);
    state().sharing().setShareHistory(five);
    ShareHistoryRow& made = row(five.first());

    MenuModel menu;
    made.buildMenu(menu);
    MenuEntry* keep = entry(menu, u"Keep Recent Links"_s);
    ASSERT_NE(keep, nullptr);
    MenuModel limits;
    // The submenu's content is a function that fills a model, so the test calls it with its own
    // model instead of opening the submenu.
    keep->content()(limits);
    ASSERT_EQ(limits.entries().size(), 10);
    EXPECT_EQ(limits.entries()[9]->state, Qt::Checked);
    // Choices count from 1 and indexes from 0, so index 2 is a limit of three. Picking it shortens
    // the history at once, keeping the front of the list.
    limits.entries()[2]->action()();
    EXPECT_EQ(state().sharing().shareHistory(), five.mid(0, 3)) << "the three newest stay";
    // The menu and its submenu are built again to read the check marks after the change.
    MenuModel again;
    made.buildMenu(again);
    MenuModel limitsAgain;
    entry(again, u"Keep Recent Links"_s)->content()(limitsAgain);
    EXPECT_EQ(limitsAgain.entries()[2]->state, Qt::Checked);
    EXPECT_EQ(limitsAgain.entries()[9]->state, Qt::Unchecked);

    // Clearing is offered on one row but empties the whole history, including the entries of other
    // rows.
    entry(again, u"Clear History"_s)->action()();
    EXPECT_TRUE(state().sharing().shareHistory().isEmpty());
}

} // namespace
} // namespace tarnwick
