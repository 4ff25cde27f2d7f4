/*
 * Checks the header above a tool: its eyebrow with the file count, its state, title and subtitle,
 * and the button that hands the source tab's selection to the tool. header() makes a tool whose
 * source is the left pane's folder tab and shows a header over it; select() changes that tab's
 * selection and settles, after which the tests read the labels and the button. The button depends
 * on three things together: the selection, the tool's present sources and whether the tool is
 * busy. The last test covers the large title block alone, with its sizes and folding.
 */
#include "ui/tools/ToolTabHeader.h"

#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolHero.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = ToolTab::Kind;

// A header over the left pane's tab listing "w", the source of the tool.
class ToolTabHeaderTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.png", "b.txt", "c.pdf", "d.mov"})
            temp.file(u"w/"_s + QString::fromLatin1(name), "x");
        source = &list(PaneSide::left, u"w"_s);
        state().setActiveSide(PaneSide::left);
    }

    // Each call replaces the tool, which destroys the one before, while the header made earlier
    // still refers to it. A test that calls this more than once therefore deletes the old header
    // first.
    ToolTabHeader& header(Kind kind, const QStringList& names, double width = 800, bool fullWidth = false)
    {
        QList<QUrl> sources;
        for (const QString& name : names)
            sources.append(url(u"w/"_s + name));
        tool = std::make_unique<ToolTab>(kind, sources, source, PaneSide::left);
        made = new ToolTabHeader(state(), *tool, fullWidth, &window);
        made->setGeometry(0, 0, int(width), 200);
        // An empty head leaves every field to the tool's own values; a test may call showHead()
        // again with fields of its own.
        made->showHead(width, {});
        made->show();
        showWindow(int(width), 400);
        return *made;
    }
    void select(const QStringList& names)
    {
        QSet<QUrl> selection;
        for (const QString& name : names)
            selection.insert(url(u"w/"_s + name));
        // The selection is a set, so the order of the names given here carries no meaning.
        source->setSelection(selection);
        settle();
    }

    TabModel* source = nullptr;
    std::unique_ptr<ToolTab> tool;
    // The latest header, kept so that a test looping over cases can delete it before the next call
    // of header().
    ToolTabHeader* made = nullptr;
};

TEST_F(ToolTabHeaderTest, AToolWithoutFilesCountsZeroAndItsHiddenButtonCarriesOne)
{
    ToolTabHeader& shown = header(Kind::hexViewer, {});
    // The count is padded to three digits, so no files read as 000.
    EXPECT_EQ(shown.hero().eyebrowLabel().text(), u"HEX VIEWER / 000"_s);
    EXPECT_EQ(shown.hero().stateLabel().text(), u"READY"_s);
    EXPECT_EQ(shown.hero().stateColor(), Theme::textDim().resolve());
    EXPECT_EQ(shown.hero().titleLabel().text(), u"Read the raw bytes."_s);
    ASSERT_NE(shown.subtitle(), nullptr);
    EXPECT_EQ(shown.subtitle()->text(), u"0 files from w"_s);
    ASSERT_NE(shown.useButton(), nullptr);
    // Nothing is selected, yet the label says 1: the number on the button does not go below one.
    EXPECT_EQ(shown.useButton()->text(), u"Use Current Selection (1)"_s);
    EXPECT_FALSE(shown.buttonOffered());
    EXPECT_EQ(shown.buttonOpacity(), 0);
    EXPECT_TRUE(shown.useButton()->isVisible()) << "it keeps its place";
    // The invisible button still takes up its place in the layout, so it has to let clicks through
    // and be disabled as well.
    EXPECT_TRUE(shown.useButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(shown.useButton()->isEnabled());
}

TEST_F(ToolTabHeaderTest, TheSelectionCountsAsASetAndTheButtonTakesIt)
{
    ToolTabHeader& shown = header(Kind::checksum, {u"a.png"_s, u"b.txt"_s});
    select({u"b.txt"_s, u"a.png"_s});
    EXPECT_FALSE(shown.buttonOffered()) << "the same files in another order";
    EXPECT_EQ(shown.useButton()->text(), u"Use Current Selection (2)"_s);

    select({u"c.pdf"_s, u"d.mov"_s, u"a.png"_s});
    EXPECT_TRUE(shown.buttonOffered());
    EXPECT_TRUE(shown.useButton()->isEnabled());
    EXPECT_FALSE(shown.useButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(shown.useButton()->text(), u"Use Current Selection (3)"_s);
    // Read before the click, as the check below is on the step: taking a selection raises the
    // revision by exactly one.
    const qint64 revision = tool->revision();
    QTest::mouseClick(shown.useButton(), Qt::LeftButton);
    // Compared as sets, because the sources come from a selection and their order is not what is
    // tested here.
    EXPECT_EQ(QSet<QUrl>(tool->sources().cbegin(), tool->sources().cend()),
              (QSet<QUrl>{url(u"w/a.png"_s), url(u"w/c.pdf"_s), url(u"w/d.mov"_s)}));
    EXPECT_EQ(tool->revision(), revision + 1);
    EXPECT_EQ(tool->sourceTab(), source);
    settle();
    // The sources now equal the selection, so there is nothing left to take and the button
    // withdraws.
    EXPECT_FALSE(shown.buttonOffered());
    EXPECT_EQ(shown.hero().eyebrowLabel().text(), u"CHECKSUM / 003"_s);
    EXPECT_EQ(shown.subtitle()->text(), u"3 files from w"_s);
}

TEST_F(ToolTabHeaderTest, ABusyToolOffersTheButtonDisabledAndSaysWorkingInOrange)
{
    ToolTabHeader& shown = header(Kind::convert, {u"a.png"_s});
    select({u"c.pdf"_s});
    tool->setBusy(true);
    settle();
    // Being offered depends on the selection differing from the sources (c.pdf against a.png);
    // being enabled also needs the tool to be idle. A busy tool thus shows the button but does not
    // let it act.
    EXPECT_TRUE(shown.buttonOffered());
    EXPECT_FALSE(shown.useButton()->isEnabled());
    EXPECT_EQ(shown.hero().stateLabel().text(), u"WORKING"_s);
    EXPECT_EQ(shown.hero().stateColor(), signalOrange());
    EXPECT_EQ(signalOrange(), QColor::fromRgbF(1.0f, 79 / 255.0f, 24 / 255.0f));
    // The click on the disabled button must leave the sources as they were, so that work under way
    // keeps its files.
    QTest::mouseClick(shown.useButton(), Qt::LeftButton);
    EXPECT_EQ(tool->sources(), QList<QUrl>{url(u"w/a.png"_s)});
    tool->setBusy(false);
    // No settle is needed here: the header follows the end of the work at once.
    EXPECT_TRUE(shown.useButton()->isEnabled());
    EXPECT_EQ(shown.hero().stateLabel().text(), u"READY"_s);
}

TEST_F(ToolTabHeaderTest, NoButtonWhileTheSourcePaneShowsAToolOrNothingIsSelected)
{
    ToolTabHeader& shown = header(Kind::convert, {u"a.png"_s});
    // An empty selection does differ from the one source, but it is no offer, since taking it
    // would leave the tool without files.
    select({});
    EXPECT_FALSE(shown.buttonOffered());
    select({u"c.pdf"_s});
    EXPECT_TRUE(shown.buttonOffered());
    // The all-tools tab in front of the source pane: its selection is none.
    ASSERT_TRUE(state().toolTabs().openToolTab(Kind::allTools, QList<QUrl>{}, PaneSide::left));
    settle();
    EXPECT_TRUE(state().pane(PaneSide::left).activeTab()->toolTab());
    EXPECT_FALSE(shown.buttonOffered());
    // A tool tab has no file selection, so the source pane yields none while one is in front,
    // although the folder tab behind it still has c.pdf selected.
    EXPECT_TRUE(ToolTabHeader::sourceSelection(state(), *tool).isEmpty());
}

TEST_F(ToolTabHeaderTest, PairToolsHaveNoButtonAndAClosedSourceTabReadsAsADash)
{
    ToolTabHeader& pair = header(Kind::compareFiles, {u"a.png"_s, u"b.txt"_s});
    EXPECT_EQ(pair.useButton(), nullptr);
    select({u"c.pdf"_s});
    // The selection c.pdf is not among the two sources, yet a pair tool never counts as differing,
    // which agrees with its missing button.
    EXPECT_FALSE(ToolTabHeader::differs(*tool, ToolTabHeader::sourceSelection(state(), *tool)));

    // A second folder tab, so the source tab can close.
    state().pane(PaneSide::left).openTab(url(u"w"_s));
    settle();
    state().pane(PaneSide::left).closeTab(source->id());
    deleteDroppedTabs();
    settle();
    // The tool must not keep a pointer to a deleted tab. It loses the source tab but keeps its two
    // files, so only the folder name in the subtitle turns into a dash.
    EXPECT_EQ(tool->sourceTab(), nullptr);
    EXPECT_EQ(pair.subtitle()->text(), u"2 files from —"_s);
}

TEST_F(ToolTabHeaderTest, TheContentIsLimitedBy680Or1280UnlessFullWidth)
{
    // The values sit on both sides of each step: up to 900 the limit is 680 and from 901 it is
    // 1280; the side margin is 12 below 470 and 24 from there on.
    const struct {
        double width;
        bool fullWidth;
        std::optional<double> limit;
        int side;
    } cases[] = {
        {900, false, 680, 24}, {901, false, 1280, 24}, {1500, false, 1280, 24}, {1500, true, std::nullopt, 24},
        {469, false, 680, 12}, {470, false, 680, 24},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        EXPECT_EQ(ToolTabHeader::widthLimit(each.width, each.fullWidth), each.limit);
        ToolTabHeader& shown = header(Kind::hexViewer, {}, each.width, each.fullWidth);
        settle();
        const QRect column = shown.column().geometry();
        EXPECT_EQ(column.x(), each.side);
        EXPECT_EQ(column.y(), 16);
        // The narrower of the limit and the room between the margins wins. Width 900 gives
        // min(680, 852) = 680, 901 gives min(1280, 853) = 853, and 469 gives min(680, 445) = 445.
        // For full width 1e9 stands in for no limit, so 1500 gives 1452.
        EXPECT_EQ(column.width(), int(std::min(each.limit.value_or(1e9), each.width - 2 * each.side)));
        // Deleted before the next round, when header() replaces the tool this header refers to.
        delete made;
    }
}

TEST_F(ToolTabHeaderTest, CompressCountsOnlyTheFilesItCanReduce)
{
    const QStringList files{u"a.png"_s, u"b.txt"_s, u"c.pdf"_s};
    // Both kinds get the same three files. The text file drops out of the count for compress,
    // giving 002, while convert counts all three.
    const struct {
        Kind kind;
        const char* eyebrow;
    } cases[] = {{Kind::compress, "REDUCE SIZE / 002"}, {Kind::convert, "CONVERT / 003"}};
    for (const auto& each : cases) {
        ToolTabHeader& shown = header(each.kind, files);
        EXPECT_EQ(shown.hero().eyebrowLabel().text(), QString::fromUtf8(each.eyebrow));
        delete made;
    }
}

TEST_F(ToolTabHeaderTest, TheHeadsFieldsWinOverTheToolsOwn)
{
    ToolTabHeader& shown = header(Kind::preflight, {u"a.png"_s});
    // Replaces the empty head given in header(). The count of 7 stands against one real source, so
    // the eyebrow shows which of the two was used.
    shown.showHead(800, {.state = u"3 ISSUES"_s, .stateColor = QColor(Qt::red), .count = 7,
                         .subtitle = u"Checked against Print"_s, .headline = u"Almost there."_s});
    EXPECT_EQ(shown.hero().eyebrowLabel().text(), u"PREFLIGHT / 007"_s);
    EXPECT_EQ(shown.hero().stateLabel().text(), u"3 ISSUES"_s);
    EXPECT_EQ(shown.hero().stateColor(), QColor(Qt::red));
    EXPECT_EQ(shown.hero().titleLabel().text(), u"Almost there."_s);
    EXPECT_EQ(shown.subtitle()->text(), u"Checked against Print"_s);
}

class ToolHeroTest : public test::PaneWidgetTest {};

TEST_F(ToolHeroTest, TheTitleAndSpacingFollowTheFormFlagsAndTheStateFoldsUnderTheEyebrow)
{
    // Compact lowers both title size and spacing; narrow on top of it lowers only the title, from
    // 26 to 22, and leaves the spacing at 13.
    const struct {
        bool compact;
        bool narrow;
        double size;
        double spacing;
    } cases[] = {{false, false, 36, 18}, {true, false, 26, 13}, {true, true, 22, 13}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.size);
        QWidget host;
        // The flags are set on the host before the title block is made, since the block is its
        // child and takes its form from there.
        ViewEnvironment::set<FormCompactKey>(host, each.compact);
        ViewEnvironment::set<FormNarrowKey>(host, each.narrow);
        auto* hero = new ToolHero(u"HEX VIEWER / 007"_s, u"READY"_s, Qt::gray, u"Read the raw bytes."_s, &host);
        EXPECT_EQ(hero->titleSize(), each.size);
        EXPECT_EQ(hero->titleLabel().style().size, each.size);
        EXPECT_EQ(hero->spacing(), each.spacing);
    }
    QWidget host;
    auto* hero = new ToolHero(u"HEX VIEWER / 007"_s, u"READY"_s, Qt::gray, u"Read the raw bytes."_s, &host);
    // The width at which eyebrow and state just fit on one row: both labels, the dot and the
    // spaces of 24 and 6 between them.
    const int ideal = hero->eyebrowLabel().sizeHint().width() + 24 + 6 + int(ToolHero::kDot)
        + hero->stateLabel().sizeHint().width();
    // Two pixels to spare keep the state on the eyebrow's row, at the top of the block.
    hero->setGeometry(0, 0, ideal + 2, hero->heightForWidth(ideal + 2));
    host.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hero->stateBesideEyebrow());
    EXPECT_EQ(hero->stateLabel().parentWidget()->y(), 0);
    // Ten pixels short folds the state under the eyebrow. Its holder then starts at the eyebrow's
    // height plus a gap of 6.
    hero->setGeometry(0, 0, ideal - 10, hero->heightForWidth(ideal - 10));
    QCoreApplication::processEvents();
    EXPECT_FALSE(hero->stateBesideEyebrow());
    EXPECT_EQ(hero->stateLabel().parentWidget()->y(), hero->eyebrowLabel().sizeHint().height() + 6);
}

} // namespace
} // namespace tarnwick
