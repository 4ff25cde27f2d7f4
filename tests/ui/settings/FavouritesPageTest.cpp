/*
 * Clicks the buttons of the favourites settings page and checks three things against each other:
 * the sidebar's list, the page's rows and what is stored. The tests set the list through the
 * sidebar, act on the page and read the sidebar again. A second AppState made over the same
 * defaults plays the part of a restart and shows what was saved. The folder dialog is answered by
 * chosenFolder, where an empty value means that the user cancelled.
 */
#include "ui/settings/SettingsFixture.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/FavouritesPage.h"

namespace tarnwick::test {
namespace {

class FavouritesPageTest : public SettingsWindowTest {
protected:
    FavouritesPage& page() { return pageOf<FavouritesPage>(QStringLiteral("favorites")); }

    // Rows repeat the same button title, so n picks among the equal ones, counted from zero in the
    // order of the page's children.
    SheetButton& pageButton(const QString& title, int n = 0)
    {
        QList<SheetButton*> found;
        for (SheetButton* each : page().group().findChildren<SheetButton*>()) {
            if (each->text() == title)
                found.append(each);
        }
        EXPECT_GT(found.size(), n) << qPrintable(title);
        return *found.value(n);
    }

    QUrl folder(const QString& name) { return fileURL(temp.folder(name)); }
};

TEST_F(FavouritesPageTest, AnEmptiedListShowsOnlyTheButtonsAndStaysEmptyAfterARestart)
{
    state().sidebar().setFavorites({folder(QStringLiteral("a"))});
    click(pageButton(QStringLiteral("Remove")));
    EXPECT_TRUE(state().sidebar().favorites().isEmpty());
    EXPECT_TRUE(page().group().rows().isEmpty()) << "only the row of buttons";
    // An empty list has to be stored as a list of its own; treated like a missing value, it would
    // bring the default favourites back here.
    AppState restarted(clock, defaults);
    EXPECT_TRUE(restarted.sidebar().favorites().isEmpty());

    click(pageButton(QStringLiteral("Reset to Defaults")));
    EXPECT_EQ(state().sidebar().favorites(), SidebarLayout::defaultFavorites());
    EXPECT_EQ(page().group().rows().size(), SidebarLayout::defaultFavorites().size());
    EXPECT_EQ(AppState(clock, defaults).sidebar().favorites(), SidebarLayout::defaultFavorites()) << "saved";
}

TEST_F(FavouritesPageTest, AddingAFolderAppendsItMovesItToTheEndOrChangesNothing)
{
    const QUrl a = folder(QStringLiteral("a")), b = folder(QStringLiteral("b")), c = folder(QStringLiteral("c"));
    state().sidebar().setFavorites({a, b});
    state().save();

    chosenFolder = c;
    click(pageButton(QStringLiteral("Add Folder…")));
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{a, b, c}));
    // The dialog was opened once for the one click.
    EXPECT_EQ(folderAsks, 1);

    // Choosing a folder already listed first moves it: a, b, c becomes b, c, a.
    chosenFolder = a;
    click(pageButton(QStringLiteral("Add Folder…")));
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{b, c, a})) << "moved, not added twice";

    int writes = 0;
    // Connected after the earlier changes, so it counts only writes from here on; the comparison
    // adds 1 for the favourites key and 0 for others.
    QObject::connect(&defaults, &Defaults::changed, [&writes](const QString& key) { writes += key == u"favorites"; });
    click(pageButton(QStringLiteral("Add Folder…")));
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{b, c, a}));
    EXPECT_EQ(writes, 0) << "the last folder again saves nothing";

    chosenFolder.reset();
    click(pageButton(QStringLiteral("Add Folder…")));
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{b, c, a})) << "cancelled";
}

TEST_F(FavouritesPageTest, RemoveTakesOutEveryEntryOfThePathAndRowsFollowTheSidebar)
{
    const QUrl a = folder(QStringLiteral("a")), b = folder(QStringLiteral("b"));
    // The same path stands in the list twice, and both entries get a row.
    state().sidebar().setFavorites({a, b, a});
    ASSERT_EQ(page().group().rows().size(), 3);
    // Index 2 is the last row, the second entry of a. Its button removes by path, so the first
    // entry goes too and b remains.
    click(pageButton(QStringLiteral("Remove"), 2));
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{b}));
    EXPECT_EQ(AppState(clock, defaults).sidebar().favorites(), (QList<QUrl>{b})) << "saved";

    // Changed behind the page's back: the rows must follow the sidebar, not just the page's own
    // buttons.
    state().sidebar().insertFavorites({a}, 0);
    EXPECT_EQ(rowTitles(page()), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "a change from the sidebar";
}

TEST_F(FavouritesPageTest, EachRowShowsTheNameAndThePathAndTheRootShowsASlash)
{
    const QUrl a = folder(QStringLiteral("Photos 2024"));
    // The root has no last path component to use as a name, so its title falls back to the slash.
    state().sidebar().setFavorites({a, fileURL(QStringLiteral("/"))});
    const QList<SettingsRow*> rows = page().group().rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title().text(), QStringLiteral("Photos 2024"));
    EXPECT_EQ(rows[0]->note().text(), temp / QStringLiteral("Photos 2024"));
    EXPECT_EQ(rows[1]->title().text(), QStringLiteral("/"));
    EXPECT_EQ(rows[1]->note().text(), QStringLiteral("/"));
}

} // namespace
} // namespace tarnwick::test
