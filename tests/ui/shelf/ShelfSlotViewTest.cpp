/*
 * Tests a single pocket tile: its face and badge, files dropped on it, hovering, the clipboard
 * hint, the popover a click opens and the entries of its menu. The fixture puts one tile per
 * pocket in a window, all on the same shared state, so the tests can also check that a tile leaves
 * the other pockets alone. Events are sent straight to a tile, and menu entries are run by calling
 * their action. Dropped or copied files arrive later, so waitForPocket spins until the store holds
 * the expected number.
 */
#include "ui/shelf/ShelfSlotView.h"

#include "ShelfFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeStore.h"
#include "platform/process/ProcessRunner.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/MenuModel.h"
#include "ui/shelf/ShelfPopover.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class ShelfSlotViewTest : public test::ShelfViewTest {
protected:
    // The theme store is shared by the whole process, so the current theme is kept here and
    // selected again in TearDown. The window owns the tiles.
    void SetUp() override
    {
        ShelfViewTest::SetUp();
        savedTheme = ThemeStore::shared().current();
        auto* row = new QHBoxLayout(&window);
        for (int index = 0; index < ShelfStore::pocketCount; ++index) {
            tiles.append(new ShelfSlotView(state(), index, &window));
            row->addWidget(tiles.last());
        }
        showWindow(330, 80);
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ThemeStore::shared().select(savedTheme);
        ShelfViewTest::TearDown();
    }

    // Sends the enter alone, with no leave to the tile the pointer was on before, so a test
    // decides in which order the two arrive.
    static void enter(QWidget& tile)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), tile.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&tile, &event);
    }
    static void leave(QWidget& tile)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&tile, &event);
    }
    // Drops `urls` on the tile as a drag from elsewhere would.
    static void drop(QWidget& tile, const QList<QUrl>& urls)
    {
        // The data lives on the stack and is gone when this function returns, so the tile must
        // read the urls while it handles the drop; copying that goes on later cannot use it.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = tile.rect().center();
        // The enter comes first, as in a real drag, where Qt delivers a drop to a widget that has
        // accepted the enter.
        QDragEnterEvent entering(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&tile, &entering);
        EXPECT_TRUE(entering.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&tile, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    }
    // The entries of the tile's menu by title, as a right click builds them.
    std::shared_ptr<MenuEntry> entry(ShelfSlotView& tile, const QString& title)
    {
        menu = std::make_unique<MenuModel>();
        tile.buildMenu(*menu);
        for (const auto& one : menu->entries())
            if (one->title == title)
                return one;
        ADD_FAILURE() << "no entry " << title.toStdString();
        // Callers use the result without a check, so they get a real entry even after the failure
        // has been recorded.
        return MenuModel::Entry::makeSeparator();
    }
    bool waitForPocket(int pocket, qsizetype count)
    {
        // Waits for exactly this count, not for at least this many.
        return test::spinUntil([&] { return state().shelf().slots()[size_t(pocket)].size() == count; });
    }
    // Dates the entry `seconds` in the past.
    static void age(const QString& path, int seconds)
    {
        // The first time is the last access and the second the last change; both are set to the
        // same moment.
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, nativePath(path).constData(), times, 0), 0);
    }
    static void useBuiltIn(const QString& id)
    {
        // An id that is not built in selects nothing and leaves the current theme as it is.
        for (const ThemeSpec& theme : ThemeStore::shared().builtIns())
            if (theme.id == id)
                ThemeStore::shared().select(theme);
    }

    QList<ShelfSlotView*> tiles;
    std::unique_ptr<MenuModel> menu;
    ThemeSpec savedTheme;
};

TEST_F(ShelfSlotViewTest, TheFaceShowsAnEmptyPocketANoteOrAPictureAndTheBadgeCountsItems)
{
    // The tile at index 1 is the second pocket, which is why its symbol in the bauhaus theme
    // carries a 2.
    ShelfSlotView& tile = *tiles[1];
    EXPECT_EQ(tile.faceSymbol(), u"tray"_s);
    EXPECT_EQ(tile.badgeCount(), std::nullopt);
    useBuiltIn(u"bauhaus"_s);
    EXPECT_EQ(tile.faceSymbol(), u"2.square.fill"_s);
    ThemeStore::shared().select(savedTheme);

    park(u"idea.txt"_s, "Call the printer\nsecond line", 1);
    EXPECT_EQ(tile.faceSymbol(), u"doc.text"_s);
    EXPECT_EQ(tile.faceSnippet(), u"Call the printer"_s);
    EXPECT_EQ(tile.badgeCount(), 1);

    // A newer picture becomes the face; the note still counts.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(pocketPath(1) + u"/shot.png"_s));
    // The note is dated one minute back and the folder two. Otherwise all three would be about
    // equally new, and which one becomes the face would be left to chance.
    age(pocketPath(1) + u"/idea.txt"_s, 60);
    QDir(pocketPath(1)).mkdir(u"Folder"_s);
    age(pocketPath(1) + u"/Folder"_s, 120);
    // The picture, the folder and the dates were changed directly on disk, so the store has to
    // read the pocket again.
    state().shelf().reload();
    EXPECT_EQ(tile.faceSnippet(), std::nullopt);
    EXPECT_EQ(tile.faceSymbol(), QString());
    // The picture fills a square whose side is four fifths of the tile's height, and the symbol
    // gives way to it.
    EXPECT_DOUBLE_EQ(tile.thumbnailSide(), 0.8 * ShelfSlotView::kHeight);
    EXPECT_EQ(tile.badgeCount(), 3) << "a folder counts as one item";

    // Nine more files on top of the note, the picture and the folder make 12, so the badge does
    // not stop at 9.
    for (int index = 0; index < 9; ++index)
        park(u"n%1.bin"_s.arg(index), "x", 1);
    EXPECT_EQ(tile.badgeCount(), 12);
    EXPECT_EQ(tiles[0]->badgeCount(), std::nullopt) << "each tile counts its own pocket";
}

TEST_F(ShelfSlotViewTest, DropsCopyIntoThePocketUnderFreeNamesAndLeaveTheSourcesWhereTheyWere)
{
    const QString source = temp.file(u"Projects/brief.txt"_s, "brief");
    // The same file is dropped three times. Each copy must be in the pocket before the next drop,
    // so that the free names come in order: brief.txt, brief (copy).txt, brief (copy 2).txt.
    drop(*tiles[0], {url(u"Projects/brief.txt"_s)});
    ASSERT_TRUE(waitForPocket(0, 1));
    drop(*tiles[0], {url(u"Projects/brief.txt"_s)});
    ASSERT_TRUE(waitForPocket(0, 2));
    drop(*tiles[0], {url(u"Projects/brief.txt"_s)});
    ASSERT_TRUE(waitForPocket(0, 3));
    EXPECT_TRUE(inPocket(u"brief.txt"_s));
    EXPECT_TRUE(inPocket(u"brief (copy).txt"_s));
    EXPECT_TRUE(inPocket(u"brief (copy 2).txt"_s));
    EXPECT_EQ(contentOf(source), "brief");
    // The highlight for a drag over the tile must end with the drop, since no separate leave event
    // is sent here.
    EXPECT_FALSE(tiles[0]->isTargeted());
}

TEST_F(ShelfSlotViewTest, TheHoveredPocketIsTheLastEnteredWhateverOrderTheLeaveComesIn)
{
    enter(*tiles[0]);
    EXPECT_EQ(state().hoveredPocket(), 0);
    enter(*tiles[1]);
    // The pointer is already on the second tile when the first one hears of the leave. A tile may
    // give up the claim only if it still holds it, or this late leave would clear the second
    // tile's hover.
    leave(*tiles[0]);
    EXPECT_EQ(state().hoveredPocket(), 1) << "a late leave of the first keeps the second";
    EXPECT_TRUE(tiles[1]->isHovering());
    EXPECT_FALSE(tiles[0]->isHovering());
    tiles[2]->hide();
    EXPECT_EQ(state().hoveredPocket(), 1) << "hiding another tile leaves the claim alone";
    // A hidden tile cannot count on a leave event, so hiding has to release the claim as well.
    tiles[1]->hide();
    EXPECT_EQ(state().hoveredPocket(), std::nullopt);
}

TEST_F(ShelfSlotViewTest, TheClipboardHintShowsOnlyWhileHoveredWithSomethingToPaste)
{
    // Emptied first, because other tests or programs may have left something there to paste.
    QGuiApplication::clipboard()->clear();
    enter(*tiles[0]);
    EXPECT_FALSE(tiles[0]->showsClipboardHint());
    auto* data = new QMimeData;
    data->setUrls({url(u"Projects"_s)});
    // Set while the pointer is already over the tile, so the hint has to follow the clipboard
    // without a new enter.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(tiles[0]->showsClipboardHint());
    EXPECT_FALSE(tiles[1]->showsClipboardHint()) << "not hovered";
    leave(*tiles[0]);
    EXPECT_FALSE(tiles[0]->showsClipboardHint());
}

TEST_F(ShelfSlotViewTest, AClickOpensANewPopoverOfThisPocketOnTheList)
{
    park(u"a.txt"_s, "a", 2);
    QTest::mouseClick(tiles[2], Qt::LeftButton, {}, tiles[2]->rect().center());
    settle();
    ASSERT_TRUE(tiles[2]->popover().isPresented());
    // The popover's content sits somewhere inside its panel, so it is searched for there; without
    // a panel the result is null and the check below fails.
    auto* shown = qobject_cast<ShelfPopover*>(tiles[2]->popover().panel()
                                                  ? tiles[2]->popover().panel()->findChild<ShelfPopover*>()
                                                  : nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pocket(), 2);
    EXPECT_EQ(shown->openItem(), std::nullopt);
    EXPECT_EQ(shown->rows().size(), 1);
}

TEST_F(ShelfSlotViewTest, TheMenuFollowsThePocketsContents)
{
    auto copy = entry(*tiles[0], u"Copy Contents"_s);
    auto empty = entry(*tiles[0], u"Empty Pocket (E or D)"_s);
    EXPECT_FALSE(copy->isEnabled);
    EXPECT_FALSE(empty->isEnabled);
    // These entries stay enabled even though the pocket is empty.
    for (const QString& always : {u"Paste from Clipboard"_s, u"Put Selection Here"_s, u"Unload All to Current Folder"_s,
                                  u"Take All to Current Folder"_s, u"Open Pocket Folder"_s})
        EXPECT_TRUE(entry(*tiles[0], always)->isEnabled) << always.toStdString();

    park(u"a.txt"_s, "a");
    park(u"b.txt"_s, "b");
    EXPECT_TRUE(entry(*tiles[0], u"Copy Contents"_s)->isEnabled);
    // The first call returns the entry's action and the second pair of parentheses runs it.
    entry(*tiles[0], u"Empty Pocket (E or D)"_s)->action()();
    EXPECT_TRUE(state().shelf().slots()[0].isEmpty());
    EXPECT_EQ(trashed().size(), 2);
}

TEST_F(ShelfSlotViewTest, PutSelectionHereCopiesTheActiveTabsSelectionAndBeepsWithout)
{
    temp.file(u"Projects/one.txt"_s, "1");
    temp.file(u"Projects/two.txt"_s, "2");
    // The folder is listed with nothing selected, so the entry has nothing to copy and answers
    // with a beep.
    list(PaneSide::left, u"Projects"_s);
    entry(*tiles[1], u"Put Selection Here"_s)->action()();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(state().shelf().slots()[1].isEmpty());

    list(PaneSide::left, u"Projects"_s, {u"one.txt"_s, u"two.txt"_s});
    entry(*tiles[1], u"Put Selection Here"_s)->action()();
    ASSERT_TRUE(waitForPocket(1, 2));
    EXPECT_TRUE(inPocket(u"one.txt"_s, 1));
    EXPECT_TRUE(inPocket(u"two.txt"_s, 1));
    // Still one beep, the one from the first try: a copy that works makes no sound.
    EXPECT_EQ(beeps, 1);
}

TEST_F(ShelfSlotViewTest, OpenPocketFolderShowsThatPocketsFolderInTheActivePane)
{
    // Taken before the folder is opened, so the check at the end shows that exactly one step was
    // added and Back leads to where the pane was.
    const qsizetype back = state().pane(PaneSide::left).activeTab()->backStack().size();
    entry(*tiles[2], u"Open Pocket Folder"_s)->action()();
    settle();
    const QUrl shown = state().pane(PaneSide::left).activeTab()->url();
    // Folder names count from one while pockets count from zero, so pocket 2 lies in "slot-3".
    EXPECT_EQ(QFileInfo(localPath(shown)).fileName(), u"slot-3"_s);
    EXPECT_EQ(shown, state().shelf().pocketFolder(2));
    EXPECT_EQ(state().pane(PaneSide::left).activeTab()->backStack().size(), back + 1) << "with a history entry";
}

TEST_F(ShelfSlotViewTest, TakeAllInsideAZipOnlyBeepsAndThePocketKeepsItsItems)
{
    temp.file(u"content/inner.txt"_s, "inner");
    ProcessRunner::Options options;
    // Zipping from inside the content folder puts inner.txt at the top level of the archive, with
    // no folder in front of it.
    options.directory = temp / u"content"_s;
    ASSERT_EQ(ProcessRunner::run(u"/usr/bin/zip"_s, {u"-qr"_s, temp / u"Bundle.zip"_s, u"inner.txt"_s}, options).status, 0);
    park(u"brief.txt"_s, "brief");
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    tab.navigate(url(u"Bundle.zip/"_s));
    settle();
    // Makes sure that the tab really is inside the archive, where it has no plain folder that
    // files could be copied to; the rest of the test depends on that.
    ASSERT_FALSE(tab.plainFolderURL().has_value());
    entry(*tiles[0], u"Take All to Current Folder"_s)->action()();
    // Gives any work the action might have started the time to show itself before the pocket is
    // checked.
    settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(inPocket(u"brief.txt"_s));
}

} // namespace
} // namespace tarnwick
