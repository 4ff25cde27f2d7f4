/*
 * Checks how a tool tab's content is chosen and built: which arguments a tool gets from its
 * sources, which page the table of builders makes for its kind, and where a tool reads its files.
 * Most tests open a tab through open() and wrap it in a ToolTabView, or hand a bare ToolTab to the
 * static rules. ScopedBuilder swaps the table's row for one kind until the end of its scope, which
 * lets a test see what arguments a builder was given. The five files in "w" serve as sources and
 * the left pane's folder tab as the listing they come from.
 */
#include "ui/tools/ToolTabContent.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/checksum/ChecksumPage.h"
#include "ui/rename/BatchRenamePage.h"
#include "ui/selection/AdvancedSelectPage.h"
#include "ui/tools/AllToolsView.h"
#include "ui/tools/ToolLauncher.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabView.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = ToolTab::Kind;

class ToolTabContentTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
            temp.file(u"w/"_s + QString::fromLatin1(name), "x");
        temp.folder(u"r"_s);
        folder = &list(PaneSide::left, u"w"_s);
        list(PaneSide::right, u"r"_s);
    }
    // Keeps the order of the names and does not look at the disk, so a name without a file still
    // gives a URL.
    QList<QUrl> files(const QStringList& names) const
    {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(url(u"w/"_s + name));
        return urls;
    }
    // Returns the tab in front of the given pane after settling, which is the one just opened. It
    // uses EXPECT because a fatal assertion is allowed only in a function that returns void.
    TabModel* open(Kind kind, const QList<QUrl>& sources, PaneSide side = PaneSide::left)
    {
        state().setActiveSide(side);
        EXPECT_TRUE(state().toolTabs().openToolTab(kind, sources, side));
        settle();
        return state().pane(side).activeTab();
    }

    // The left pane's tab listing "w". A test that closes this tab must not use the pointer
    // afterwards.
    TabModel* folder = nullptr;
};

TEST_F(ToolTabContentTest, TheArgumentRulesOfTheFourKindsThatTakeThem)
{
    ToolTab none(Kind::editImage);
    EXPECT_EQ(ToolTabContent::editImageURL(none), std::nullopt);
    ToolTab three(Kind::editImage, files({u"c.png"_s, u"a.png"_s, u"b.png"_s}));
    // The first source in the given order is taken, not the first by name: c, a, b gives c.
    EXPECT_EQ(ToolTabContent::editImageURL(three), url(u"w/c.png"_s));

    ToolTab pairless(Kind::compareFiles, files({u"a.png"_s}));
    // One file is not enough for a pair, so there is no answer rather than a half-filled one.
    EXPECT_EQ(ToolTabContent::comparePair(pairless), std::nullopt);
    ToolTab sources(Kind::compareFiles, files({u"a.png"_s, u"b.png"_s, u"c.png"_s}));
    // Of three sources the first two make the pair and the third is left out.
    EXPECT_EQ(ToolTabContent::comparePair(sources), (std::pair{url(u"w/a.png"_s), url(u"w/b.png"_s)}));
    sources.setPair(std::pair{url(u"w/d.png"_s), url(u"w/e.png"_s)});
    EXPECT_EQ(ToolTabContent::comparePair(sources), (std::pair{url(u"w/d.png"_s), url(u"w/e.png"_s)}))
        << "the pair wins over the sources";
    // A drop gives a tool with one file its pair.
    EXPECT_TRUE(pairless.addSources({url(u"w/e.png"_s)}));
    EXPECT_EQ(ToolTabContent::comparePair(pairless), (std::pair{url(u"w/a.png"_s), url(u"w/e.png"_s)}));

    // No sources, no source tab, only a side. The folder then comes from the tab passed in, while
    // the pane comes from the tool's own side, here the right one.
    ToolTab map(Kind::sizeMap, {}, nullptr, PaneSide::right);
    EXPECT_EQ(ToolTabContent::sizeMapFolder(map, *folder), url(u"w"_s));
    EXPECT_EQ(&ToolTabContent::sourcePane(state(), map), &state().pane(PaneSide::right));
    ToolTab mapped(Kind::sizeMap, files({u"b.png"_s, u"a.png"_s}));
    // With sources, the first one is taken and the folder tab is not asked.
    EXPECT_EQ(ToolTabContent::sizeMapFolder(mapped, *folder), url(u"w/b.png"_s));

    ToolTab unrooted(Kind::duplicates);
    EXPECT_EQ(ToolTabContent::duplicateRoots(unrooted, *folder), QList<QUrl>{url(u"w"_s)});
    const QList<QUrl> five = files({u"a.png"_s, u"b.png"_s, u"c.png"_s, u"d.png"_s, u"e.png"_s});
    ToolTab rooted(Kind::duplicates, five);
    // All five roots come back in their order; the folder stands in only when there are no
    // sources.
    EXPECT_EQ(ToolTabContent::duplicateRoots(rooted, *folder), five);
}

TEST_F(ToolTabContentTest, IsOpenLooksInAllFourPanesAndTheCloseActionRemovesTheTab)
{
    for (const PaneSide side : {PaneSide::third, PaneSide::fourth}) {
        SCOPED_TRACE(int(side));
        // Opened in a pane that is not on screen, so a search of the visible panes alone would
        // miss it.
        TabModel* tab = open(Kind::duplicates, files({u"a.png"_s}), side);
        ASSERT_TRUE(tab->toolTab());
        // isOpen() and closeAction() both return callables, which a page can keep and run later.
        const std::function<bool()> isOpen = ToolTabContent::isOpen(state(), *tab);
        EXPECT_TRUE(isOpen()) << "found although only two panes are shown";
        ToolTabContent::closeAction(state(), *tab)();
        EXPECT_FALSE(state().pane(side).tabs().contains(tab));
        EXPECT_FALSE(isOpen());
        deleteDroppedTabs();
        // Asked again once the dropped tab is deleted: the callable outlives the tab, so it may
        // not read through the tab to find its answer.
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(ToolTabContentTest, TheTableBuildsTheAllToolsPageAndAnEmptyPageForABuilderThatAnswersNone)
{
    TabModel* tab = open(Kind::allTools, {});
    EXPECT_NE(dynamic_cast<AllToolsView*>(ToolTabContent::toolBody({state(), *tab->toolTab(), *tab})), nullptr);
    // Replaces the builder for this kind until the end of the test, with one that makes no widget.
    ToolTabContent::ScopedBuilder none(Kind::studio, [](const ToolTabContent::Context&) -> QWidget* { return nullptr; });
    TabModel* unbuilt = open(Kind::studio, files({u"a.png"_s}));
    EXPECT_EQ(ToolTabContent::toolBody({state(), *unbuilt->toolTab(), *unbuilt}), nullptr);
    ToolTabView page(state(), *unbuilt);
    // The view has to bear a missing body, since a builder may answer null.
    EXPECT_EQ(page.body(), nullptr);
}

TEST_F(ToolTabContentTest, TheRenameSelectionAndChecksumTabsShowTheirDeckPagesNotTheirSheets)
{
    const struct {
        Kind kind;
        // A check by type, as the concrete page class is what tells a deck page from another
        // widget.
        std::function<bool(QWidget*)> isPage;
    } table[] = {
        {Kind::batchRename, [](QWidget* body) { return dynamic_cast<BatchRenamePage*>(body) != nullptr; }},
        {Kind::advancedSelect, [](QWidget* body) { return dynamic_cast<AdvancedSelectPage*>(body) != nullptr; }},
        {Kind::checksum, [](QWidget* body) { return dynamic_cast<ChecksumPage*>(body) != nullptr; }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.kind.rawValue().toStdString());
        TabModel* tab = open(row.kind, files({u"a.png"_s, u"b.png"_s}));
        // The view builds its body in the constructor, so body() can be read at once, without a
        // settle.
        ToolTabView page(state(), *tab);
        EXPECT_TRUE(row.isPage(page.body()));
        EXPECT_TRUE(ToolLauncher::builtKind(row.kind));
    }
}

TEST_F(ToolTabContentTest, BuiltKindFollowsTheTable)
{
    EXPECT_TRUE(ToolLauncher::builtKind(Kind::allTools));
    EXPECT_TRUE(ToolLauncher::builtKind(Kind::sizeMap));
    // Every kind has its view now; a row put in for a while gives the one
    // before back.
    for (const Kind::Value kind : Kind::allCases)
        EXPECT_TRUE(ToolLauncher::builtKind(kind)) << Kind(kind).rawValue().toStdString();
    {
        // The row lives only in this block. The check after it shows that the earlier builder is
        // back once the row is destroyed.
        ToolTabContent::ScopedBuilder row(Kind::studio,
                                          [](const ToolTabContent::Context&) { return new QWidget; });
        EXPECT_TRUE(ToolLauncher::builtKind(Kind::studio));
    }
    EXPECT_TRUE(ToolLauncher::builtKind(Kind::studio));
}

// The editor's row as its issue will write it, on the rule built here.
QWidget* editorOf(const ToolTabContent::Context& context)
{
    const std::optional<QUrl> picture = ToolTabContent::editImageURL(context.tool);
    // The label shows the file name, so a test can read off which argument the builder received.
    // No picture gives null, which the view shows as an empty page.
    return picture ? new QLabel(picture->fileName()) : nullptr;
}

// The comparison's row, likewise.
QWidget* comparisonOf(const ToolTabContent::Context& context)
{
    const auto pair = ToolTabContent::comparePair(context.tool);
    // Both names in order, so a swapped pair would show as well as a wrong one.
    return pair ? new QLabel(pair->first.fileName() + u" ↔ "_s + pair->second.fileName()) : nullptr;
}

TEST_F(ToolTabContentTest, ANewFirstSourceOrADroppedPairRebuildsTheToolWithItsNewArguments)
{
    // Both rows are put in before the views are made and, being declared first, outlive them, so
    // each rebuild below still finds these builders.
    ToolTabContent::ScopedBuilder editor(Kind::editImage, editorOf);
    ToolTabContent::ScopedBuilder comparison(Kind::compareFiles, comparisonOf);

    TabModel* editing = open(Kind::editImage, files({u"a.png"_s, u"b.png"_s, u"c.png"_s}));
    ToolTabView editorPage(state(), *editing);
    ASSERT_NE(editorPage.body(), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(editorPage.body())->text(), u"a.png"_s);
    editing->toolTab()->setSources(files({u"d.png"_s}), folder);
    // body() is asked for anew, because a rebuild replaces the widget and an earlier pointer would
    // be stale. There is no settle in between: the rebuild happens within setSources().
    EXPECT_EQ(static_cast<QLabel*>(editorPage.body())->text(), u"d.png"_s);

    TabModel* comparing = open(Kind::compareFiles, files({u"a.png"_s}));
    ToolTabView comparePage(state(), *comparing);
    EXPECT_EQ(comparePage.body(), nullptr) << "one file: an empty page";
    EXPECT_TRUE(comparing->toolTab()->addSources({url(u"w/e.png"_s)}));
    // The same view goes from no body to one, as the second file completes the pair (a, e).
    ASSERT_NE(comparePage.body(), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(comparePage.body())->text(), u"a.png ↔ e.png"_s);
}

TEST_F(ToolTabContentTest, ToolSourcesInASheetAndInATab)
{
    state().setActiveSide(PaneSide::left);
    folder->setSelection({});
    // Null stands for a sheet, which has no tool tab of its own. The sources are then the
    // selection in the active pane, here empty.
    EXPECT_TRUE(toolSources(state(), nullptr).isEmpty());
    EXPECT_TRUE(toolSourceItems(state(), nullptr).isEmpty());
    // Selected as c, a and read back as a, c: a selection is a set, so the order has to come from
    // the listing.
    folder->setSelection({url(u"w/c.png"_s), url(u"w/a.png"_s)});
    EXPECT_EQ(toolSources(state(), nullptr), files({u"a.png"_s, u"c.png"_s})) << "in listing order";
    EXPECT_EQ(toolSourceItems(state(), nullptr).size(), 2);

    // "gone.png" was never created. It tells the stored URLs, which are returned as given, from
    // the items, which have to be found in the listing.
    ToolTab tool(Kind::checksum, files({u"e.png"_s, u"b.png"_s, u"gone.png"_s}), folder);
    EXPECT_EQ(toolSources(state(), &tool), files({u"e.png"_s, u"b.png"_s, u"gone.png"_s}));
    QList<QUrl> listed;
    for (const FileItem& item : toolSourceItems(state(), &tool))
        listed.append(item.url);
    // From e, b, gone the items are b, e: the missing file drops out and the rest take the
    // listing's order.
    EXPECT_EQ(listed, files({u"b.png"_s, u"e.png"_s})) << "listed ones only, in listing order";

    // The source tab closes: no items, although the tool keeps its sources.
    state().pane(PaneSide::left).openTab(url(u"w"_s));
    settle();
    state().pane(PaneSide::left).closeTab(folder->id());
    deleteDroppedTabs();
    EXPECT_TRUE(toolSourceItems(state(), &tool).isEmpty());
    EXPECT_EQ(toolSources(state(), &tool).size(), 3);
}

} // namespace
} // namespace tarnwick
