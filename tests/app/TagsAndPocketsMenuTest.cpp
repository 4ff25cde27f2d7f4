/*
 * Drives the tag and pocket commands by key presses and menu actions on real files in temporary
 * folders. Tags are set with an outside tool or by a command and read back from the files; pockets
 * are checked through the shelf's slots, their folders on disk and the operation journal. Results
 * can arrive after the key press has returned, so the tests spin the event loop until they appear,
 * and let a fixed short time pass where nothing should happen.
 */
#include "MenuBarFixture.h"
#include "core/files/FinderTags.h"
#include "core/journal/OperationJournal.h"
#include "remote/shelf/ShelfStore.h"
#include "support/EventLoop.h"
#include "ui/commands/TagSwatch.h"

#include <QDir>
#include <QProcess>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

class TagsAndPocketsMenuTest : public test::MenuBarTest {
protected:
    // Tags the file as the desktop's own tools do.
    static void setfattr(const QString& path, const QString& tags)
    {
        QProcess tool;
        // The double dash ends the options, so a path that starts with a dash is still taken as a
        // file name.
        tool.start(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.xdg.tags"),
                                                QStringLiteral("-v"), tags, QStringLiteral("--"), path});
        // A failed assertion here leaves only this helper; the calling test goes on and fails
        // again at its own checks.
        ASSERT_TRUE(tool.waitForFinished()) << "setfattr (package attr) is needed";
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    QStringList tagsOf(const QString& relative) const { return finderTags(temp / relative); }
    // Waits for the tag commands, whose writes run on a pool thread.
    bool tagsBecome(const QString& relative, const QStringList& tags)
    {
        // Each round settles the window and reads the tags afresh from the file, comparing order
        // as well as content.
        return test::spinUntil([&] {
            settle();
            return tagsOf(relative) == tags;
        });
    }
    // Pockets count from zero here, so the pocket under Alt+1 is 0 and the third is 2. The names
    // come back sorted.
    QStringList pocketNames(int pocket)
    {
        return QDir(localPath(state().shelf().pocketFolder(pocket))).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(TagsAndPocketsMenuTest, CtrlShiftOneTagsBothOfAMixedPairAndAgainRemovesFromBoth)
{
    // Only apple starts with Red, which makes the selection mixed. The first press adds Red to
    // banana and must not add a second one to apple; by the second press both have it, so both
    // lose it.
    setfattr(temp / "Left/apple.txt", "Red");
    list(PaneSide::left, "Left", {"apple.txt", "banana.txt"});
    table(PaneSide::left)->setFocus();
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_1);
    EXPECT_TRUE(tagsBecome("Left/banana.txt", {"Red"}));
    EXPECT_EQ(tagsOf("Left/apple.txt"), QStringList{"Red"});
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_1);
    EXPECT_TRUE(tagsBecome("Left/banana.txt", {}));
    EXPECT_TRUE(tagsBecome("Left/apple.txt", {}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(TagsAndPocketsMenuTest, LowerCaseRedIsAnotherTagAndClearTagsTakesEveryTag)
{
    setfattr(temp / "Left/apple.txt", "red");
    setfattr(temp / "Left/banana.txt", "Blue,Project");
    list(PaneSide::left, "Left", {"apple.txt"});
    table(PaneSide::left)->setFocus();
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_1);
    // The command for Red does not take "red" for its own tag: it adds a second one after it
    // instead of removing the first.
    EXPECT_TRUE(tagsBecome("Left/apple.txt", {"red", "Red"}));

    list(PaneSide::left, "Left", {"apple.txt", "banana.txt"});
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_0);
    EXPECT_TRUE(tagsBecome("Left/apple.txt", {}));
    EXPECT_TRUE(tagsBecome("Left/banana.txt", {}));
}

TEST_F(TagsAndPocketsMenuTest, TheTagItemsShowTheirSwatchesMadeOnce)
{
    for (const Command command : {Command::tagRed, Command::tagBlue, Command::tagOrange, Command::tagGray}) {
        const QIcon icon = action(command).icon();
        ASSERT_FALSE(icon.isNull());
        const QImage swatch = icon.pixmap(13, 13).toImage();
        // The middle pixel lies inside the circle and must have the colour that belongs to the
        // menu item's text; a corner pixel must be fully transparent.
        const QColor middle = swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
        EXPECT_EQ(middle.rgb(), tagColor(action(command).text()).rgb()) << action(command).text().toStdString();
        EXPECT_EQ(swatch.pixelColor(0, 0).alpha(), 0) << "the corner lies outside the circle";
    }
    // Copies of one icon share a cache key, while an icon built anew gets another, so equal keys
    // show that the swatch and the menu item use the same one.
    EXPECT_EQ(tagSwatch(FinderTag::red).cacheKey(), tagSwatch(FinderTag::red).cacheKey())
        << "the swatch was made again";
    EXPECT_EQ(action(Command::tagRed).icon().cacheKey(), tagSwatch(FinderTag::red).cacheKey());
}

TEST_F(TagsAndPocketsMenuTest, ABrowseFillsTheTabItStartedInEvenWhenAnotherSideBecameActive)
{
    const QString tagged = home.folder().file("Shoot/pick.jpg", "jpg");
    setfattr(tagged, "Orange");
    // The tab is held by reference before the active side changes, so the later checks look at the
    // tab where the browse began and not at whichever is active by then.
    TabModel& started = tab(PaneSide::left);
    action(Command::browseOrange).trigger();
    key(Qt::ALT | Qt::CTRL | Qt::Key_Right);
    ASSERT_EQ(state().activeSide(), PaneSide::right);
    // The browse finishes later, so the key press that moves to the right pane comes before the
    // wait for the title.
    ASSERT_TRUE(test::spinUntil([&] { return started.virtualTitle().has_value(); }));
    EXPECT_EQ(started.virtualTitle(), QStringLiteral("Tag: Orange"));
    ASSERT_EQ(started.items().size(), 1);
    EXPECT_EQ(started.items().first().url, fileURL(tagged));
    EXPECT_FALSE(tab(PaneSide::right).virtualTitle());
}

TEST_F(TagsAndPocketsMenuTest, ThePocketsMenuListsTheVisiblePocketsOneToThree)
{
    // A missing setting lists three pockets, and a stored number is held between one and three: 0
    // and -4 list one, 2 lists two, 5 lists three.
    const struct {
        std::optional<qint64> stored;
        int listed;
    } cases[] = {{std::nullopt, 3}, {0, 1}, {-4, 1}, {2, 2}, {5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored)
            defaults.set(QString::fromLatin1(ShelfStore::kVisiblePocketsKey), *c.stored);
        else
            defaults.remove(QString::fromLatin1(ShelfStore::kVisiblePocketsKey));
        int puts = 0;
        int unloads = 0;
        // Items past the limit may stay in the menu but hidden, so only visible ones are counted,
        // put and unload items apart.
        for (const QAction* item : menus().pocketsMenu().actions()) {
            puts += item->isVisible() && item->text().startsWith("Put in Pocket");
            unloads += item->isVisible() && item->text().startsWith("Unload Pocket");
        }
        EXPECT_EQ(puts, c.listed);
        EXPECT_EQ(unloads, c.listed);
    }
    // With two, Alt+3 and Alt+Shift+3 do nothing at all.
    defaults.set(QString::fromLatin1(ShelfStore::kVisiblePocketsKey), 2);
    list(PaneSide::left, "Left", {"apple.txt"});
    table(PaneSide::left)->setFocus();
    key(Qt::ALT | Qt::Key_3);
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_TRUE(pocketNames(2).isEmpty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(TagsAndPocketsMenuTest, PutsMakeCopiesUnderFreeNamesAndAnUnloadIsOneJournalEntry)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    table(PaneSide::left)->setFocus();
    // Sorted by name: a space comes before a closing bracket and before a dot, so "(copy 2)"
    // leads, then "(copy)", then the plain name that the first put received.
    const QStringList three{"apple (copy 2).txt", "apple (copy).txt", "apple.txt"};
    for (int put = 0; put < 3; ++put) {
        const qsizetype before = pocketNames(0).size();
        key(Qt::ALT | Qt::Key_1);
        // Waiting for the slot to grow before the next press makes each put find the earlier
        // copies in place, which fixes the names it gets.
        ASSERT_TRUE(test::spinUntil([&] { return state().shelf().slots()[0].size() == before + 1; }));
    }
    EXPECT_EQ(pocketNames(0), three);

    list(PaneSide::right, "Right");
    state().setActiveSide(PaneSide::right);
    table(PaneSide::right)->setFocus();
    // The journal is shared and may already have entries, so the test counts from here. Three
    // files must raise the count by one, and the newest entry stands first.
    const qsizetype entries = OperationJournal::shared().entries().size();
    key(Qt::ALT | Qt::SHIFT | Qt::Key_1);
    EXPECT_TRUE(test::spinUntil([&] { return OperationJournal::shared().entries().size() == entries + 1; }));
    EXPECT_EQ(OperationJournal::shared().entries().first().kind, JournalEntry::Kind::copy);
    EXPECT_EQ(OperationJournal::shared().entries().first().items.size(), 3);
    for (const QString& name : three)
        EXPECT_TRUE(QFile::exists(temp / ("Right/" + name))) << name.toStdString();
    EXPECT_EQ(pocketNames(0), three) << "the pocket keeps its items";

    // An empty pocket copies nothing and records nothing.
    key(Qt::ALT | Qt::SHIFT | Qt::Key_2);
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(OperationJournal::shared().entries().size(), entries + 1);
}

TEST_F(TagsAndPocketsMenuTest, APutWithNothingSelectedOnlyBeeps)
{
    list(PaneSide::left, "Left");
    table(PaneSide::left)->setFocus();
    key(Qt::ALT | Qt::Key_1);
    EXPECT_EQ(beeps, 1);
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_TRUE(pocketNames(0).isEmpty());
}

} // namespace
} // namespace tarnwick
