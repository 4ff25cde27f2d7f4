#include "core/fileops/FileCopierFixture.h"
#include "core/fileops/SmallFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

constexpr int kFolders = 20;
constexpr int kPerFolder = 100;

// A tree of 2,000 small files in 20 folders, one of them read-only, with two
// files too large for the workers, a link and an empty folder among them.
class SmallFileWorkersTest : public FileCopierTest {
protected:
    void SetUp() override
    {
        for (int folder = 0; folder < kFolders; ++folder)
            SmallFiles::write(temp / shoot(folder), kPerFolder, folder * kPerFolder);
        temp.file("Tree/Shoot 05/master.tif", QByteArray(1'500'000, 'm'));
        temp.file("Tree/Shoot 05/Inner/layers.psd", QByteArray(1'200'000, 'l'));
        temp.folder("Tree/Empty");
        ASSERT_EQ(::symlink("Shoot 05/master.tif", native("Tree/latest").constData()), 0);
        ::setxattr(native("Tree/Shoot 03").constData(), "user.xdg.comment", "day two", 7, 0);
        SmallFiles::seal(temp / "Tree/Shoot 05/master.tif", 0644, 1'450'000'000);
        SmallFiles::seal(temp / "Tree/Shoot 05/Inner/layers.psd", 0600, 1'450'000'001);
        SmallFiles::seal(temp / "Tree/latest", 0, 1'450'000'002);
        SmallFiles::seal(temp / "Tree/Empty", 0700, 1'450'000'003);
        for (int folder = 0; folder < kFolders; ++folder)
            SmallFiles::seal(temp / shoot(folder), folder == 7 ? 0555 : 0750, 1'500'000'000 + folder);
        SmallFiles::seal(temp / "Tree/Shoot 05/Inner", 0700, 1'400'000'000);
        SmallFiles::seal(temp / "Tree", 0755, 1'300'000'000);
    }

    void TearDown() override
    {
        for (const QString& tree : QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::chmod(native(tree + "/Shoot 07").constData(), 0755);
    }

    static QString shoot(int folder) { return QString("Tree/Shoot %1").arg(folder, 2, 10, QChar('0')); }

    qint64 dataBytes() const
    {
        qint64 total = 1'500'000 + 1'200'000;
        for (int i = 0; i < kFolders * kPerFolder; ++i)
            total += SmallFiles::content(i).size();
        return total;
    }
};

TEST_F(SmallFileWorkersTest, CopyByWorkersIsTheSameAsACopyByOneWorker)
{
    std::vector<qint64> alone;
    FileCopier::copy(url("Tree"), url("One"), true, [&](qint64 bytes) { alone.push_back(bytes); }, {},
                     {.count = 1});
    FileCopier::copy(url("Tree"), url("One plain"), false, {}, {}, {.count = 1});

    struct Case {
        const char* name;
        CopyWorkers workers;
        bool clone;
    };
    for (const Case& test : {Case{"as many workers as usual", {}, true},
                             Case{"eight workers, every file small", {.count = 8, .smallFile = 2 << 20}, true},
                             Case{"two workers, no cloning", {.count = 2}, false}}) {
        SCOPED_TRACE(test.name);
        std::vector<qint64> reports;
        FileCopier::copy(url("Tree"), url(test.name), test.clone, [&](qint64 bytes) { reports.push_back(bytes); },
                         {}, test.workers);
        for (const char* other : {"One", "One plain", "Tree"})
            EXPECT_EQ(SmallFiles::differences(temp / other, temp / test.name), "") << other;
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_EQ(reports.back(), dataBytes());
    }
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(alone.back(), dataBytes());
}

// The user stops the copy half-way: what it made is removed, and nothing is
// written once the copy has returned.
TEST_F(SmallFileWorkersTest, StopHalfWayLeavesNothingBehind)
{
    const qint64 total = dataBytes();
    qint64 reported = 0;
    EXPECT_THROW(copy("Tree", "Copy", true, [&](qint64 bytes) { reported = bytes; },
                      [&] { return reported > total / 2; }),
                 FileCopier::Cancelled);
    EXPECT_GT(reported, total / 2);
    EXPECT_LT(reported, total);
    EXPECT_FALSE(exists("Copy"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(exists("Copy"));
    EXPECT_EQ(SmallFiles::walkOrder(temp / "Tree").size(), kFolders * kPerFolder + 2);
}

// A file the copy cannot read stops it at the next file boundary: the files
// after it in the walk are not begun, the message names that file, and the
// unfinished copy is gone.
TEST_F(SmallFileWorkersTest, AFileThatFailsStopsTheOthersAndIsNamed)
{
    const QStringList order = SmallFiles::walkOrder(temp / "Tree");
    const QString refused = temp / "Tree/" + order[100];
    std::atomic<int> filesMade = 0;
    FaultHook faults([&](Call call, const QString& path) {
        if (call == Call::create && path.endsWith(".jpg"))
            ++filesMade;
        return call == Call::read && path == refused ? EACCES : 0;
    });
    try {
        // Not cloning: a cloning copy refused this way is made once more.
        copy("Tree", "Copy", false);
        ADD_FAILURE() << "the refusal went unnoticed";
    } catch (const FileCopier::Incomplete& error) {
        EXPECT_EQ(error.path(), refused);
        EXPECT_EQ(error.name(), "Tree");
        EXPECT_TRUE(error.message().contains(QString("“%1” failed (Permission denied)").arg(QFileInfo(refused).fileName())))
            << error.message().toStdString();
    }
    EXPECT_FALSE(exists("Copy"));
    // The files begun before the failure was heard of, and no more: the
    // hundred told before it and at most what the copy holds in hand untold
    // (160 files a worker, and the one that tips it over), however long the
    // calling thread took to hear of it.
    EXPECT_LE(filesMade.load(), 100 + CopyWorkers{}.count * 160 + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(exists("Copy"));
}

// Folders inside folders, 40 deep and a few files in each, keep more
// folders open than the workers may hold: each still gets its files first
// and its own permissions and times after them.
class SmallFoldersTest : public FileCopierTest {};

TEST_F(SmallFoldersTest, ADeepTreeOfSmallFoldersIsCopiedWhole)
{
    QString folder = "Deep";
    for (int depth = 0; depth < 40; ++depth) {
        SmallFiles::write(temp / folder, 3, depth * 3);
        folder += QString("/level %1").arg(depth);
    }
    temp.folder(folder);
    for (; folder.contains(u'/'); folder = folder.section(u'/', 0, -2))
        SmallFiles::seal(temp / folder, 0750, 1'500'000'000);
    SmallFiles::seal(temp / "Deep", 0750, 1'500'000'000);

    FileCopier::copy(url("Deep"), url("One"), true, {}, {}, {.count = 1});
    FileCopier::copy(url("Deep"), url("Many"), true, {}, {}, {.count = 8});
    EXPECT_EQ(SmallFiles::differences(temp / "One", temp / "Many"), "");
    EXPECT_EQ(SmallFiles::differences(temp / "Deep", temp / "Many"), "");
}

} // namespace
