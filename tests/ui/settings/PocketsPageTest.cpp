#include "ui/settings/SettingsFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "remote/shelf/ShelfStore.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/PocketsPage.h"

#include <QDir>
#include <QFile>

namespace tarnwick::test {
namespace {

class PocketsPageTest : public SettingsWindowTest {
protected:
    PocketsPage& page() { return pageOf<PocketsPage>(QStringLiteral("pockets")); }

    // Files of `sizes` bytes in the pocket's folder, listed.
    void fill(int pocket, const QList<int>& sizes)
    {
        const QString folder = localPath(state().shelf().pocketFolder(pocket));
        for (int i = 0; i < sizes.size(); ++i) {
            QFile file(folder + QStringLiteral("/file %1-%2.txt").arg(pocket).arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(sizes[i], 'x'));
        }
        state().shelf().reload();
        settle();
    }

    QStringList pocketTitles() { return rowTitles(page()).mid(1, rowTitles(page()).size() - 2); }

    static QString trashFiles() { return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files"); }
};

TEST_F(PocketsPageTest, ThreeVisiblePocketsShowThreeRowsWithTheirCountsAndSizes)
{
    EXPECT_EQ(rowTitles(page()), (QStringList{QStringLiteral("Pockets in the sidebar"), QStringLiteral("Pocket 1"),
                                              QStringLiteral("Pocket 2"), QStringLiteral("Pocket 3"),
                                              QStringLiteral("Storage")}));
    for (const char* title : {"Pocket 1", "Pocket 2", "Pocket 3"}) {
        SettingsRow* pocket = row(page(), QString::fromLatin1(title));
        EXPECT_EQ(pocket->note().text(), QStringLiteral("0 items · 0 B")) << title;
        EXPECT_FALSE(pocket->control()->isEnabled()) << title;
    }
    EXPECT_EQ(control<SegmentedChoice>(page(), QStringLiteral("Pockets in the sidebar"))->chosen(), 2);

    fill(1, {7});
    SettingsRow* second = row(page(), QStringLiteral("Pocket 2"));
    EXPECT_EQ(second->note().text(), QStringLiteral("1 item · 7 B")) << "the singular";
    EXPECT_TRUE(second->control()->isEnabled());
}

TEST_F(PocketsPageTest, AHiddenPocketShowsOnlyWhileItHoldsSomething)
{
    fill(2, {10, 20});
    click(*control<SegmentedChoice>(page(), QStringLiteral("Pockets in the sidebar")), 0);
    EXPECT_EQ(defaults.storedInteger(QStringLiteral("visiblePockets")), 1);
    EXPECT_EQ(pocketTitles(), (QStringList{QStringLiteral("Pocket 1"), QStringLiteral("Pocket 3 (hidden)")}));
    EXPECT_EQ(row(page(), QStringLiteral("Pocket 3 (hidden)"))->note().text(), QStringLiteral("2 items · 30 B"));
}

TEST_F(PocketsPageTest, AStoredCountOutsideOneToThreeIsTheNearestForTheRowsAndChoosesNoSegment)
{
    fill(2, {1});
    const struct {
        qint64 stored;
        QStringList pockets;
    } cases[] = {
        {7, {QStringLiteral("Pocket 1"), QStringLiteral("Pocket 2"), QStringLiteral("Pocket 3")}},
        {0, {QStringLiteral("Pocket 1"), QStringLiteral("Pocket 3 (hidden)")}},
        {-3, {QStringLiteral("Pocket 1"), QStringLiteral("Pocket 3 (hidden)")}},
    };
    for (const auto& each : cases) {
        defaults.set(QStringLiteral("visiblePockets"), each.stored);
        settle();
        EXPECT_EQ(pocketTitles(), each.pockets) << each.stored;
        EXPECT_EQ(control<SegmentedChoice>(page(), QStringLiteral("Pockets in the sidebar"))->chosen(), -1)
            << each.stored;
    }
}

TEST_F(PocketsPageTest, EmptyingAHiddenPocketPutsItsFilesInTheTrashAndRemovesItsRow)
{
    fill(2, {5, 6});
    defaults.set(QStringLiteral("visiblePockets"), qint64(2));
    settle();
    click(*row(page(), QStringLiteral("Pocket 3 (hidden)"))->control());
    EXPECT_EQ(pocketTitles(), (QStringList{QStringLiteral("Pocket 1"), QStringLiteral("Pocket 2")}));
    EXPECT_TRUE(state().shelf().slots()[2].isEmpty());
    EXPECT_TRUE(QDir(localPath(state().shelf().pocketFolder(2))).isEmpty());
    const QStringList trashed = QDir(trashFiles()).entryList(QDir::Files);
    EXPECT_TRUE(trashed.contains(QStringLiteral("file 2-0.txt")) && trashed.contains(QStringLiteral("file 2-1.txt")))
        << qPrintable(trashed.join(u','));
}

TEST_F(PocketsPageTest, OpenFolderShowsTheStorageFolderInTheActivePaneEvenWithEmptyPockets)
{
    state().setActiveSide(PaneSide::right);
    SettingsRow* storage = row(page(), QStringLiteral("Storage"));
    EXPECT_EQ(storage->note().text(), localPath(state().shelf().root()));
    click(*storage->control());
    EXPECT_EQ(state().right().activeTab()->url(), state().shelf().root());
}

} // namespace
} // namespace tarnwick::test
