/*
 * Exercises the sidebar's favourites: the rows, the thin insert strips on their edges and the drop
 * row beneath them. SetUp() puts A, B and C into the sidebar's layout, section() builds the widget
 * on first use, and drops then go to a strip or the drop row. Outcomes are read back from the
 * layout, the settings and the rebuilt rows. Because strips change with the favourites, strip()
 * looks them up afresh on each call.
 */
#include "ui/sidebar/SidebarFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/FavoriteDropRow.h"
#include "ui/sidebar/FavoriteInsertStrip.h"
#include "ui/sidebar/FavoriteRows.h"
#include "ui/sidebar/FavoritesSection.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Three favourite folders A, B and C, shown in the section.
class FavoritesSectionTest : public SidebarTest {
protected:
    // X and Y exist on disk but are no favourites, which leaves them free to be dropped as new
    // ones.
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C", "X", "Y"})
            temp.folder(name);
        state().sidebar().setFavorites({url("A"), url("B"), url("C")});
    }

    // Built on the first call, so a test can change the favourites beforehand, as the one without
    // any does. The window owns the section.
    FavoritesSection& section()
    {
        if (!section_) {
            section_ = new FavoritesSection(state(), &window);
            section_->setGeometry(0, 0, 260, 300);
            showWindow(260, 300);
        }
        return *section_;
    }

    // Searches by the strip's own index, the place where a drop inserts, and not by its position
    // in the list. An unknown index records a failure and falls back to the first strip, so at
    // least one must exist.
    FavoriteInsertStrip& strip(qsizetype index)
    {
        const QList<FavoriteInsertStrip*> strips = section().strips();
        for (FavoriteInsertStrip* each : strips)
            if (each->index() == index)
                return *each;
        ADD_FAILURE() << "no strip " << index;
        return *strips.first();
    }

    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> list;
        for (const QString& name : names)
            list.append(url(name));
        return list;
    }

private:
    FavoritesSection* section_ = nullptr;
};

TEST_F(FavoritesSectionTest, EveryRowHasAStripBelowItTheFirstOneAboveItAndTheDropRowComesLast)
{
    ASSERT_EQ(section().rows().size(), 3);
    QList<qsizetype> indexes;
    for (FavoriteInsertStrip* each : section().strips())
        indexes.append(each->index());
    EXPECT_EQ(indexes, (QList<qsizetype>{0, 1, 2, 3}));
    // Strip 0 sits on the top edge of the first row; strip n above 0 sits at the bottom of row n -
    // 1, so strip 2 belongs to the second row, B.
    EXPECT_EQ(strip(0).parentWidget(), section().rows()[0]);
    EXPECT_EQ(strip(0).edge(), Qt::TopEdge);
    EXPECT_EQ(strip(2).parentWidget(), section().rows()[1]);
    EXPECT_EQ(strip(2).geometry().bottom(), section().rows()[1]->rect().bottom());
    EXPECT_EQ(strip(2).height(), FavoriteInsertStrip::kHeight);
    EXPECT_GT(section().dropRow()->y(), section().rows()[2]->geometry().bottom());
}

TEST_F(FavoritesSectionTest, WithNoFavouritesOnlyTheDropRowShows)
{
    state().sidebar().setFavorites({});
    EXPECT_TRUE(section().rows().isEmpty());
    EXPECT_TRUE(section().strips().isEmpty());
    EXPECT_TRUE(section().dropRow()->isVisible());
    EXPECT_TRUE(drop(*section().dropRow(), *files({url("X")})));
    EXPECT_EQ(state().sidebar().favorites(), urls({"X"}));
    // One favourite gives two strips, one above and one below its row.
    EXPECT_EQ(section().strips().size(), 2);
}

TEST_F(FavoritesSectionTest, AFavouriteDroppedOnItsOwnNeighbouringStripsChangesAndSavesNothing)
{
    // Created after SetUp() has set the favourites, so the count covers just the drops.
    QSignalSpy changes(&state().sidebar(), &SidebarLayout::favoritesChanged);
    // B stands at place 1, so strip 1 above it and strip 2 below it both mean the place it already
    // has. The drop is accepted all the same.
    for (const qsizetype index : {1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(drop(strip(index), *files({url("B")})));
    }
    EXPECT_EQ(state().sidebar().favorites(), urls({"A", "B", "C"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(defaults.contains("favorites")) << "the settings were saved";
}

TEST_F(FavoritesSectionTest, DroppedFavouritesMoveToTheStripsPlace)
{
    // The strip's index counts places before the dragged favourite is taken out. A dropped on
    // strip 3 leaves B and C, so place 3 becomes 2 and the result is B, C, A.
    const struct {
        const char* what;
        QString dropped;
        qsizetype strip;
        QStringList after;
    } cases[] = {
        {"the third below the first", "C", 1, {"A", "C", "B"}},
        {"the first below the third", "A", 3, {"B", "C", "A"}},
        {"the last on the top strip", "C", 0, {"C", "A", "B"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        state().sidebar().setFavorites({url("A"), url("B"), url("C")});
        // Lets the rows and strips follow the restored order before strip() picks one.
        settle();
        EXPECT_TRUE(drop(strip(each.strip), *files({url(each.dropped)})));
        EXPECT_EQ(state().sidebar().favorites(), urls(each.after));
        EXPECT_TRUE(defaults.contains("favorites"));
        for (qsizetype i = 0; i < section().rows().size(); ++i)
            EXPECT_EQ(section().rows()[i]->spec().url, url(each.after[i]));
    }
}

TEST_F(FavoritesSectionTest, SeveralFilesOnTheTopStripGoToTheTopInTheirOrder)
{
    // Both go in front of A and keep their own order; inserting each at 0 in turn would give Y, X.
    EXPECT_TRUE(drop(strip(0), *files({url("X"), url("Y")})));
    EXPECT_EQ(state().sidebar().favorites(), urls({"X", "Y", "A", "B", "C"}));
    EXPECT_EQ(section().strips().size(), 6);
}

TEST_F(FavoritesSectionTest, TheDropRowAppendsAndMovesAFavouriteToTheEnd)
{
    const auto dragged = files({url("X")});
    EXPECT_TRUE(dragEnter(*section().dropRow(), *dragged));
    EXPECT_TRUE(section().dropRow()->isTargeted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(section().dropRow(), &leave);
    EXPECT_FALSE(section().dropRow()->isTargeted());
    // A is a favourite already and moves to the end instead of appearing twice; X is new and
    // follows it, as in the drop.
    EXPECT_TRUE(drop(*section().dropRow(), *files({url("A"), url("X")})));
    EXPECT_EQ(state().sidebar().favorites(), urls({"B", "C", "A", "X"}));
}

TEST_F(FavoritesSectionTest, TextAndWebLinksAreRefusedByStripsAndTheDropRow)
{
    auto link = std::make_unique<QMimeData>();
    link->setUrls({QUrl("https://example.com/reel.mov")});
    // The text is the path of a folder that exists, so it must be refused for being text and not
    // for pointing nowhere.
    const auto words = text(temp / "X");
    for (const QMimeData* data : {words.get(), link.get()}) {
        for (QWidget* target : {static_cast<QWidget*>(&strip(1)), static_cast<QWidget*>(section().dropRow())}) {
            EXPECT_FALSE(dragEnter(*target, *data));
            EXPECT_FALSE(drop(*target, *data));
        }
    }
    EXPECT_EQ(state().sidebar().favorites(), urls({"A", "B", "C"}));
}

TEST_F(FavoritesSectionTest, AStripLightsWhileFilesAreOverItAndPassesClicksToItsRow)
{
    const auto dragged = files({url("X")});
    EXPECT_TRUE(dragEnter(strip(2), *dragged));
    EXPECT_TRUE(strip(2).isTargeted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&strip(2), &leave);
    EXPECT_FALSE(strip(2).isTargeted());

    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    // The strip lies over the bottom edge of its row and takes drops there, yet mouse clicks must
    // get through to the row. Strip 2 lies on B, so the active tab goes to B.
    QTest::mouseClick(&strip(2), Qt::LeftButton, Qt::NoModifier, strip(2).rect().center());
    settle();
    EXPECT_EQ(tab.url(), url("B")) << "a click on the strip did not open its row";
}

TEST_F(FavoritesSectionTest, FolderSymbolsByNameAnywhereThenHomeAndRoot)
{
    // The last part of the path decides, wherever the folder lies, and it has to match in full:
    // “Downloads 2” gets the plain folder. Home is recognised with and without a closing slash.
    const struct {
        QString path;
        const char* symbol;
    } cases[] = {
        {"/srv/projects/Downloads", "arrow.down.circle"},
        {QDir::homePath() + "/Desktop", "menubar.dock.rectangle"},
        {"/media/disk/Documents", "doc.text"},
        {"/usr/share/Applications", "app.badge"},
        {QDir::homePath(), "house"},
        {QDir::homePath() + "/", "house"},
        {"/", "internaldrive"},
        {"/srv/projects/Downloads 2", "folder"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path.toStdString());
        EXPECT_EQ(FavoriteRows::symbol(fileURL(each.path)), each.symbol);
    }
}

TEST_F(FavoritesSectionTest, ADroppedFileBecomesARowWithoutASymbol)
{
    temp.file("X/Still.png", "png");
    EXPECT_TRUE(drop(strip(3), *files({url("X/Still.png")})));
    ASSERT_EQ(section().rows().size(), 4);
    // The row may be there before it is known to be a file, so its kind is waited for and not read
    // at once.
    ASSERT_TRUE(spinUntil([&] { return !section().rows()[3]->spec().isFolderRow(); }));
    EXPECT_TRUE(section().rows()[0]->spec().isFolderRow());
}

} // namespace
} // namespace tarnwick::test
