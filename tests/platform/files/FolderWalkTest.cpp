#include "platform/files/FolderWalk.h"

#include "support/ChildRun.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// What one walk met: the entries' paths below the root in order, the
// folders left with their errors, and the most descriptors open at a visit.
struct Walked {
    QStringList entries;
    QStringList left;
    int mostOpen = 0;
    int result = 0;
};

Walked walk(const QString& root, int mostOpen, const std::function<void(const WalkEntry&)>& during = {})
{
    Walked walked;
    const int before = openDescriptors();
    walked.result = walkFolders(
        QFile::encodeName(root),
        [&](const WalkEntry& entry) {
            walked.entries << QString::fromUtf8(entry.path()).mid(root.size() + 1);
            walked.mostOpen = std::max(walked.mostOpen, openDescriptors() - before);
            if (during)
                during(entry);
            return TreeStep::goOn;
        },
        [&](const WalkEntry& folder, int error) {
            walked.left << QStringLiteral("%1 %2 %3")
                               .arg(QString::fromUtf8(folder.path()).mid(root.size() + 1))
                               .arg(folder.depth())
                               .arg(error);
        },
        mostOpen);
    return walked;
}

using FolderWalkTest = TempFolderTest;

// However deep the tree, every entry is met once and every folder left once,
// with no more folders open than the walk may hold.
TEST_F(FolderWalkTest, ATreeDeeperThanTheFoldersHeldOpenIsWalkedWhole)
{
    deepTree(temp.folder("Deep"), 40, 1);
    const Walked walked = walk(temp / "Deep", 4);
    EXPECT_EQ(walked.result, 0);
    ASSERT_EQ(walked.entries.size(), 80);
    ASSERT_EQ(walked.left.size(), 40);
    QString folder;
    for (int level = 1; level <= 40; ++level) {
        folder += level == 1 ? QString("level") : QString("/level");
        EXPECT_TRUE(walked.entries.contains(folder)) << level;
        EXPECT_TRUE(walked.entries.contains(folder + "/file")) << level;
        // The deepest folder is left first.
        EXPECT_EQ(walked.left[40 - level], QStringLiteral("%1 %2 0").arg(folder).arg(level));
    }
    EXPECT_LE(walked.mostOpen, 4);
}

// A folder let go is opened again from the folder below it, or by name when
// that folder was moved away meanwhile, but only when it is still the same
// folder: one replaced by another under its name is left with an error, and
// what is left of it is not visited.
TEST_F(FolderWalkTest, AFolderLetGoIsOpenedAgainOnlyWhenItIsTheSameFolder)
{
    for (const QString name : {"Moved", "Replaced"}) {
        const bool replaced = name == "Replaced";
        const QString root = temp.folder(name);
        temp.file(name + "/a/b/c/d/e/deep.txt", "x");
        for (int index = 0; index < 5; ++index)
            temp.file(name + QStringLiteral("/a/b/z%1.txt").arg(index), "z");
        const auto besideC = [](const QStringList& entries) {
            return entries.filter(QRegularExpression("^a/b/z\\d\\.txt$")).size();
        };
        qsizetype seen = 0;
        qsizetype before = -1;
        const Walked walked = walk(root, 2, [&](const WalkEntry& entry) {
            seen += besideC({QString::fromUtf8(entry.path()).mid(root.size() + 1)});
            if (before >= 0 || !entry.path().endsWith("/deep.txt"))
                return;
            before = seen;
            // Below "b", which the walk has let go: "c" moves out of it.
            const QByteArray b = QFile::encodeName(root + "/a/b");
            ASSERT_EQ(::rename(b + "/c", QFile::encodeName(root + "/c")), 0);
            if (replaced) {
                ASSERT_EQ(::rename(b, QFile::encodeName(root + "/old-b")), 0);
                ASSERT_EQ(::mkdir(b, 0755), 0);
            }
        });
        ASSERT_GE(before, 0) << name.toStdString();
        EXPECT_EQ(besideC(walked.entries), replaced ? before : 5) << name.toStdString();
        EXPECT_TRUE(walked.left.contains(QStringLiteral("a/b 2 %1").arg(replaced ? ESTALE : 0)))
            << walked.left.join(", ").toStdString();
        EXPECT_TRUE(walked.left.contains("a 1 0")) << walked.left.join(", ").toStdString();
    }
}

// When the process runs out of descriptors, the walk lets go of what it
// holds and goes on; no folder counts as unreadable for that.
TEST_F(FolderWalkTest, RunningOutOfDescriptorsNeverLeavesAFolderOut)
{
    deepTree(temp.folder("Deep"), 60, 1);
    const std::optional<QByteArray> walked = runInChild(
        [&] {
            const Walked result = walk(temp / "Deep", kMostOpenFolders);
            return QByteArray::number(result.entries.size()) + ' ' + result.left.join(',').toUtf8();
        },
        {.time = 60s, .spareOpenFiles = 4});
    ASSERT_TRUE(walked);
    const qsizetype space = walked->indexOf(' ');
    EXPECT_EQ(walked->left(space), "120");
    const QList<QByteArray> left = walked->mid(space + 1).split(',');
    ASSERT_EQ(left.size(), 60);
    for (const QByteArray& folder : left)
        EXPECT_TRUE(folder.endsWith(" 0")) << folder.toStdString();
}

} // namespace
