/*
 * Checks the sheet that pages through files: those selected, or the whole listing when nothing is
 * selected. Each test fills a folder, lists it in the left pane, opens the sheet and then drives
 * it by keys and buttons, comparing index, title, counter and the URL of the inner preview.
 * Dismissing is replaced by a counter on the window, so the sheet stays open and can be asked to
 * close several times.
 */
#include "ui/preview/QuickLookSheet.h"

#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preview/QuickLookPreview.h"

#include <QAbstractButton>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <utime.h>

namespace tarnwick::test {
namespace {

// The files are HTML: shown as text by the quick look, but never by the text preview.
class QuickLookSheetTest : public PaneWidgetTest {
protected:
    QuickLookSheet& open()
    {
        // The sheet finds its dismiss action through the window it is a child of, so the
        // replacement is set there before the sheet is made.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        auto* sheet = new QuickLookSheet(state(), &window);
        showWindow(900, 700);
        sheet->setFocus();
        return *sheet;
    }

    int dismissed = 0;
};

TEST_F(QuickLookSheetTest, OneSelectedFileHasNoCounterAndTheArrowsKeepIt)
{
    temp.file("shots/a.html", "a");
    temp.file("shots/b.html", "b");
    list(PaneSide::left, "shots", {"b.html"});
    QuickLookSheet& sheet = open();
    EXPECT_EQ(sheet.title(), QStringLiteral("b.html"));
    EXPECT_EQ(sheet.counter(), QString());
    // With a single item there is nowhere to page to, so the buttons are hidden and not merely
    // disabled.
    EXPECT_FALSE(sheet.previousButton().isVisible());
    EXPECT_FALSE(sheet.nextButton().isVisible());
    QTest::keyClick(&sheet, Qt::Key_Right);
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.index(), 0);
    EXPECT_EQ(sheet.preview().url(), std::optional(url("shots/b.html")));
}

TEST_F(QuickLookSheetTest, WithNothingSelectedItPagesThroughEveryFileAndStopsAtTheEnds)
{
    for (const char* name : {"a.html", "b.html", "c.html"})
        temp.file(QStringLiteral("shots/") + QString::fromUtf8(name), "x");
    list(PaneSide::left, "shots");
    QuickLookSheet& sheet = open();
    EXPECT_EQ(sheet.counter(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(sheet.previousButton().isEnabled());
    EXPECT_TRUE(sheet.nextButton().isEnabled());
    EXPECT_EQ(sheet.previousButton().accessibleName(), QStringLiteral("Previous item"));
    EXPECT_EQ(sheet.nextButton().accessibleName(), QStringLiteral("Next item"));

    // At the first file Left does nothing; the list does not wrap round to the last.
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.index(), 0);
    sheet.nextButton().click();
    // One click and one key take the index from 0 to 2, so both ways of paging share the same
    // position.
    QTest::keyClick(&sheet, Qt::Key_Right);
    EXPECT_EQ(sheet.index(), 2);
    EXPECT_EQ(sheet.title(), QStringLiteral("c.html"));
    EXPECT_EQ(sheet.counter(), QStringLiteral("3 / 3"));
    EXPECT_FALSE(sheet.nextButton().isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Right);
    EXPECT_EQ(sheet.index(), 2);
    sheet.previousButton().click();
    EXPECT_EQ(sheet.title(), QStringLiteral("b.html"));
    EXPECT_EQ(sheet.preview().url(), std::optional(url("shots/b.html")));
}

TEST_F(QuickLookSheetTest, AnEmptyFolderShowsADashAndNoFile)
{
    list(PaneSide::left, "empty");
    QuickLookSheet& sheet = open();
    EXPECT_EQ(sheet.title(), QStringLiteral("—"));
    EXPECT_EQ(sheet.counter(), QString());
    QTest::keyClick(&sheet, Qt::Key_Right);
    // An empty list has index -1, and Right must not raise it to 0, where there is no item.
    EXPECT_EQ(sheet.index(), -1);
    EXPECT_FALSE(sheet.current());
    EXPECT_FALSE(sheet.preview().url());
}

TEST_F(QuickLookSheetTest, SpaceCloseAndControlEscapeCloseTheSheet)
{
    temp.file("shots/a.html", "a");
    list(PaneSide::left, "shots");
    QuickLookSheet& sheet = open();
    QTest::keyClick(&sheet, Qt::Key_Space);
    // The count goes up by one for each way of closing, which shows that none of them dismisses
    // twice.
    EXPECT_EQ(dismissed, 1);
    sheet.closeButton().click();
    EXPECT_EQ(dismissed, 2);
    QTest::keyClick(&sheet, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 3);
    EXPECT_EQ(sheet.closeButton().text(), QStringLiteral("Close"));
}

TEST_F(QuickLookSheetTest, TheListFollowsTheSelection)
{
    for (const char* name : {"a.html", "b.html", "c.html"})
        temp.file(QStringLiteral("shots/") + QString::fromUtf8(name), "x");
    TabModel& tab = list(PaneSide::left, "shots");
    QuickLookSheet& sheet = open();
    // The selection names c before a, but the sheet lists a first, so the order of the listing
    // holds.
    tab.setSelection({url("shots/c.html"), url("shots/a.html")});
    settle();
    EXPECT_EQ(sheet.urls(), (QList<QUrl>{url("shots/a.html"), url("shots/c.html")}));
    EXPECT_EQ(sheet.counter(), QStringLiteral("1 / 2"));
}

TEST_F(QuickLookSheetTest, AFileRewrittenWhileShownIsReadAgainOnceTheListingHasTheNewVersion)
{
    const QString path = temp.file("shots/notes.html", "first draft");
    TabModel& tab = list(PaneSide::left, "shots", {"notes.html"});
    QuickLookSheet& sheet = open();
    // Waits for the text, since the preview reads the file after the sheet is already open.
    const auto shows = [&](const char* text) {
        return test::spinUntil([&] { return sheet.preview().text() == QString::fromUtf8(text); });
    };
    // The first draft has to be seen before the file is rewritten; otherwise the very first read
    // might already find the second draft and nothing would be proved.
    ASSERT_TRUE(shows("first draft"));

    temp.file("shots/notes.html", "second draft");
    // A fixed access and modification time, because a rewrite soon after the first could otherwise
    // carry the same time and look unchanged.
    const utimbuf later{1'900'000'000, 1'900'000'000};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &later), 0);
    // The sheet learns of the new version from the listing, so the listing has to be refreshed
    // after the time is set.
    tab.refresh();
    settle();
    EXPECT_TRUE(shows("second draft"));
}

} // namespace
} // namespace tarnwick::test
