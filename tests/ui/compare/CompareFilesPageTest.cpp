/*
 * Tests the compare-files page as it stands in a tool tab, from the page's construction to its
 * close and stop buttons. open() writes both files, opens the tab through the application state,
 * has ToolTabContent build the page and puts it in the window. The page's model then decides the
 * head, status card, sizes and sample rows, and a rerun also marks the tab busy. Tests read these
 * after idle(), except where a HeldCall keeps a run open on purpose.
 */
#include "ui/compare/CompareFilesPage.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "ui/PaneFixture.h"
#include "ui/compare/CompareFilesModel.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolTabContent.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The compare-files page of a real tool tab over "w/a.bin" and "w/b.bin".
class CompareFilesPageTest : public test::PaneWidgetTest {
protected:
    // Dismissing only adds to a counter, so the page outlives a click on its close button. The
    // layout has no margins, which gives the page the full window width that the stacking test
    // depends on.
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    }

    // The first run starts on its own once the page is open. Pass wait as false when a read is
    // held, since waiting for a run that cannot end would fail after the time limit.
    CompareFilesPage& open(const QByteArray& left, const QByteArray& right, bool wait = true, int width = 900)
    {
        temp.file(u"w/a.bin"_s, left);
        temp.file(u"w/b.bin"_s, right);
        TabModel& tab = list(PaneSide::left, u"w"_s);
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::compareFiles,
                                                   QList<QUrl>{url(u"w/a.bin"_s), url(u"w/b.bin"_s)}, PaneSide::left));
        settle();
        tool = state().pane(PaneSide::left).activeTab()->toolTab().get();
        // Set before the page is built and added, so the tool is in the window's environment by
        // the time the page can ask for it.
        ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(tool));
        QWidget* body = ToolTabContent::toolBody({state(), *tool, tab});
        page = dynamic_cast<CompareFilesPage*>(body);
        EXPECT_TRUE(page) << "the tool tab's table builds the page from the sources";
        window.layout()->addWidget(body);
        showWindow(width, 1000);
        if (wait)
            idle();
        return *page;
    }
    // The model can end its run before the widgets have caught up, so the pending updates are
    // delivered after the wait; checks made earlier could read old texts.
    void idle()
    {
        EXPECT_TRUE(test::spinUntil([this] { return !page->model().running(); }));
        settle();
    }

    // Borrowed from the active tab, which owns the tool.
    ToolTab* tool = nullptr;
    CompareFilesPage* page = nullptr;
    int dismissed = 0;
};

TEST_F(CompareFilesPageTest, TwoEmptyFilesAreIdenticalInGreen)
{
    CompareFilesPage& view = open({}, {});
    EXPECT_EQ(view.deck().head().state, u"IDENTICAL"_s);
    EXPECT_EQ(view.deck().head().stateColor, matchGreen());
    EXPECT_EQ(view.statusTitle().text(), u"Identical"_s);
    EXPECT_EQ(view.statusLines(), QStringList{u"Every byte matches · 0 B"_s});
    EXPECT_EQ(view.statusTint(), matchGreen());
    EXPECT_EQ(view.leftSize().text(), u"0 B"_s);
    EXPECT_FALSE(view.differencesCard().isVisibleTo(&view)) << "no samples, no card";
    EXPECT_EQ(view.hint().text(), u"Read-only — files are not changed"_s);
    EXPECT_TRUE(view.closeButton().isVisibleTo(&view));
    EXPECT_FALSE(view.stopButton().isVisibleTo(&view));
    EXPECT_TRUE(view.againButton().actionEnabled());
    EXPECT_FALSE(tool->busy()) << "the first run does not make the tab busy";
    // The click reaches the dismiss action that SetUp put into the window.
    QTest::mouseClick(&view.closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(CompareFilesPageTest, APrefixIsDifferentWithTheSharedPartLine)
{
    CompareFilesPage& view = open("0123456789", "0123456789AB");
    EXPECT_EQ(view.deck().head().state, u"DIFFERENT"_s);
    EXPECT_EQ(view.deck().head().stateColor, signalOrange());
    EXPECT_EQ(view.statusTitle().text(), u"Different"_s);
    EXPECT_EQ(view.statusLines(), (QStringList{u"Sizes differ: 10 B vs 12 B"_s,
                                               u"The shared part is identical; the longer file simply continues."_s}));
    EXPECT_EQ(view.statusTint(), signalOrange());
    EXPECT_EQ(view.rightSize().text(), u"12 B"_s);
}

TEST_F(CompareFilesPageTest, SampleRowsStandSideBySideOrStackedByTheWidth)
{
    QByteArray left(200, 'a');
    QByteArray right = left;
    right[100] = 'b';
    CompareFilesPage& wide = open(left, right, true, 1200);
    EXPECT_TRUE(wide.differencesCard().isVisibleTo(&wide));
    EXPECT_EQ(wide.badge().text(), u"1 shown"_s);
    EXPECT_FALSE(wide.footnote().isVisibleTo(&wide));
    ASSERT_EQ(wide.sampleRows().size(), 1);
    EXPECT_FALSE(wide.sampleRows().first()->stacked());
    // The same page is narrowed, so its existing layout must switch from side by side to stacked
    // without a new run.
    window.resize(380, 1000);
    settle();
    EXPECT_TRUE(wide.sampleRows().first()->stacked()) << "offset, A and B one above the other";
}

TEST_F(CompareFilesPageTest, DifferingBytesTakeTheAppearancesHighlight)
{
    EXPECT_EQ(CompareFilesPage::byteHighlight(true), signalOrange());
    EXPECT_EQ(CompareFilesPage::byteHighlight(false), QColor::fromRgbF(0.6f, 0.18f, 0.03f));
    QByteArray left(20, 'a');
    QByteArray right = left;
    right[3] = 'c';
    CompareFilesPage& view = open(left, right);
    ASSERT_EQ(view.sampleRows().size(), 1);
    // True selects the right file's bytes: 63 is the code of 'c', which only the right file holds;
    // the left has 61 at that place.
    const QString markup = view.sampleRows().first()->hexMarkup(true);
    // The expected colour comes from the appearance in force, so the check holds in light and in
    // dark.
    EXPECT_TRUE(markup.contains(u"<b style=\"color:%1\">63</b>"_s.arg(CompareFilesPage::byteHighlight(Theme::isDark()).name())))
        << markup.toStdString();
}

// Untinted cards carry a border in light appearance only: drawn on nothing,
// a file card's left edge is covered more in light than in dark, where
// only the half pixel of its fill lies there.
TEST_F(CompareFilesPageTest, FileCardsAreOutlinedOnlyInTheLightAppearance)
{
    // The appearance is shared by the whole process, so it is put back at the end, together with a
    // signal, to keep later tests independent of this one.
    const bool wasDark = Theme::isDark();
    QByteArray right(20, 'a');
    right[3] = 'c';
    CompareFilesPage& view = open(QByteArray(20, 'a'), right);
    QWidget* card = view.leftSize().parentWidget();
    // Sets the appearance, announces it and lets the page restyle, then draws the card alone and
    // returns how opaque its leftmost pixel is at half height, away from the corners.
    const auto edgeCover = [&](bool dark) {
        Theme::setDark(dark);
        Q_EMIT ThemeNotifier::shared().didChange();
        settle();
        // The image starts transparent and the card is rendered without the window's background,
        // so the alpha value counts only what the card itself paints.
        QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        card->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(0, card->height() / 2).alpha();
    };
    const int light = edgeCover(false);
    const int dark = edgeCover(true);
    // The margin of 4 out of 255 keeps a rounding difference from passing as a border.
    EXPECT_GT(light, dark + 4) << "light " << light << ", dark " << dark;
    Theme::setDark(wasDark);
    Q_EMIT ThemeNotifier::shared().didChange();
}

TEST_F(CompareFilesPageTest, AStoppedRerunKeepsTheEarlierResultOnTheCards)
{
    // 3 MiB are 3145728 bytes, shown as 3.1 MB in decimal units. The size also leaves more blocks
    // to read after the one held below.
    QByteArray left(3 * kMiB, 'a');
    QByteArray right = left;
    right[10] = 'b';
    CompareFilesPage& view = open(left, right);
    EXPECT_EQ(view.sampleRows().size(), 1);
    EXPECT_EQ(view.leftSize().text(), u"3.1 MB"_s);

    // Placed after the first run has ended, so the count begins with the rerun: its open is the
    // first call and its first block the second.
    test::HeldCall held(FileSystemFaults::Call::windowRead, temp / u"w/a.bin"_s, 2);
    QTest::mouseClick(&view.againButton(), Qt::LeftButton);
    // Brings the widgets up to date while the read is still held, so the checks below see the page
    // in the middle of a run.
    settle();
    EXPECT_TRUE(view.model().running());
    EXPECT_TRUE(tool->busy()) << "a rerun makes the tab busy";
    EXPECT_EQ(view.deck().head().state, u"COMPARING"_s);
    EXPECT_EQ(view.statusTitle().text(), u"Comparing…"_s);
    EXPECT_EQ(view.hint().text(), u"Comparing…"_s);
    EXPECT_FALSE(view.againButton().actionEnabled());
    ASSERT_TRUE(held.waitEntered());
    ASSERT_TRUE(view.stopButton().isVisibleTo(&view));
    // Clicked before the release, so the reader finds the stop already asked for when its held
    // block returns.
    QTest::mouseClick(&view.stopButton(), Qt::LeftButton);
    held.release();
    idle();
    EXPECT_FALSE(tool->busy());
    EXPECT_EQ(view.deck().head().state, u"FAILED"_s);
    EXPECT_EQ(view.statusTitle().text(), u"Couldn't compare"_s);
    EXPECT_EQ(view.statusLines(), QStringList{u"Stopped before the end."_s});
    EXPECT_EQ(view.statusTint(), Theme::danger());
    EXPECT_EQ(view.hint().text(), u"Check that both files are readable"_s);
    EXPECT_EQ(view.leftSize().text(), u"3.1 MB"_s) << "the earlier sizes stay";
    EXPECT_TRUE(view.differencesCard().isVisibleTo(&view)) << "and so do its samples";
}

TEST_F(CompareFilesPageTest, TheTabsStopEndsTheFirstRunWithoutSizes)
{
    QByteArray bytes(3 * kMiB, 'a');
    temp.file(u"w/a.bin"_s, bytes);
    // The hold comes before open(), because opening the page starts the run that has to be caught.
    test::HeldCall held(FileSystemFaults::Call::windowRead, temp / u"w/a.bin"_s, 2);
    CompareFilesPage& view = open(bytes, bytes, false);
    EXPECT_EQ(view.leftSize().text(), QString()) << "no sizes before a report";
    ASSERT_TRUE(held.waitEntered());
    // The tab's stop action must have been set by the time a run is under way; calling an empty
    // one would throw.
    ASSERT_TRUE(tool->onStop());
    // The first pair of brackets fetches the action, the second runs it.
    tool->onStop()();
    held.release();
    idle();
    EXPECT_EQ(view.statusTitle().text(), u"Couldn't compare"_s);
    // No run has produced a report, so the sizes stay empty; after a stopped rerun the earlier
    // ones would remain.
    EXPECT_EQ(view.leftSize().text(), QString());
}

TEST_F(CompareFilesPageTest, ATabWithoutTwoFilesHasNoPage)
{
    temp.file(u"w/a.bin"_s, "a");
    TabModel& tab = list(PaneSide::left, u"w"_s);
    // The tab itself opens with a single file. Only building its page fails, so a caller of
    // toolBody has to expect null.
    ASSERT_TRUE(
        state().toolTabs().openToolTab(ToolTab::Kind::compareFiles, QList<QUrl>{url(u"w/a.bin"_s)}, PaneSide::left));
    settle();
    ToolTab* single = state().pane(PaneSide::left).activeTab()->toolTab().get();
    EXPECT_EQ(ToolTabContent::toolBody({state(), *single, tab}), nullptr);
}

} // namespace
} // namespace tarnwick
