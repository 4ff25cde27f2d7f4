#include "platform/files/TreeRemoval.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "support/ChildRun.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// The entries below a folder (FolderTree.h), one a line, readable when a
// test fails.
std::string listing(const QString& folder)
{
    return tree(folder).join(u'\n').toStdString();
}

bool exists(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Runs a hook at the deletion of one entry, and records the deletions
// asked for before and after it.
class DeletionHook : public FileSystemFaults {
public:
    DeletionHook(QString at, std::function<void()> hook) : at_(std::move(at)), hook_(std::move(hook)) {}

    int error(Call call, const QString& path) override
    {
        if (call != Call::remove)
            return 0;
        if (ran_) {
            after_ << path;
        } else {
            before_ << path;
            if (path == at_) {
                ran_ = true;
                hook_();
            }
        }
        return 0;
    }

    bool ran() const { return ran_; }
    const QStringList& before() const { return before_; }
    const QStringList& after() const { return after_; }

private:
    QString at_;
    std::function<void()> hook_;
    bool ran_ = false;
    QStringList before_;
    QStringList after_;
};

using TreeRemovalTest = TempFolderTest;

// Deeper than the process may hold folders open, it goes whole.
TEST_F(TreeRemovalTest, ATreeDeeperThanTheOpenFileLimitIsDeletedWhole)
{
    ASSERT_LT(openDescriptors(), 64);
    ASSERT_EQ(deepTree(temp.folder("Deep"), 300, 10).files, 300);
    const std::optional<QByteArray> removed =
        runInChild([&] { return QByteArray::number(removeTree(QFile::encodeName(temp / "Deep"))); },
                   {.time = 60s, .openFiles = 128});
    ASSERT_TRUE(removed) << "the removal crashed or did not end";
    EXPECT_EQ(removed->toStdString(), "0");
    EXPECT_FALSE(exists(temp / "Deep"));
}

// While the removal is deep below a folder it has let go, the folder below
// moves out of it and a link or another folder takes its name. The removal
// empties the folder that moved where it went, but never comes back into
// the name: what is there now, and what the link leads to, stay whole; the
// folder is told of as failed and nothing more is deleted in it.
TEST_F(TreeRemovalTest, AFolderSwappedWhileTheRemovalIsAwayIsNeitherFollowedNorEmptied)
{
    const int levels = 12;
    QString deepest = temp / "Box/Sub/Inner";
    for (int level = 0; level < levels; ++level)
        deepest += "/level";
    deepest += "/file";
    const struct {
        const char* name;
        bool link;
        int error;
    } cases[] = {{"link", true, ENOTDIR}, {"folder", false, ESTALE}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const QString name : {"a.txt", "b.txt", "c.txt", "Inner/level/file"})
            temp.file("Outside/" + name, "outside");
        const std::string outside = listing(temp / "Outside");
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            temp.file("Box/Sub/" + name, "inside");
        ASSERT_EQ(deepTree(temp.folder("Box/Sub/Inner"), levels, 1).files, levels);
        temp.file("Other/a.txt", "another");
        const QByteArray box = QFile::encodeName(temp / "Box");
        DeletionHook hook(deepest, [&] {
            ASSERT_EQ(::rename(box + "/Sub/Inner", box + "/Inner moved"), 0);
            ASSERT_EQ(::rename(box + "/Sub", box + "/Sub moved"), 0);
            if (each.link) {
                ASSERT_EQ(::symlink(QFile::encodeName(temp / "Outside"), box + "/Sub"), 0);
            } else {
                ASSERT_EQ(::rename(QFile::encodeName(temp / "Other"), box + "/Sub"), 0);
            }
        });

        // A few descriptors more than the test holds: the removal must let
        // the folders above it go and open them again.
        const std::optional<QByteArray> said = runInChild(
            [&] {
                QByteArray lines;
                TreeRemoval removal;
                removal.failed = [&](const QByteArray& path, int error) {
                    lines += "failed " + path.mid(box.size()) + ' ' + QByteArray::number(error) + '\n';
                    return true;
                };
                const int result = removeTree(box, removal);
                lines += "result " + QByteArray::number(result) + '\n';
                lines += "hook " + QByteArray(hook.ran() ? "ran" : "did not run") + '\n';
                for (const QString& path : hook.before())
                    lines += "before " + QFile::encodeName(path).mid(box.size()) + '\n';
                for (const QString& path : hook.after())
                    lines += "after " + QFile::encodeName(path).mid(box.size()) + '\n';
                return lines;
            },
            {.time = 60s, .spareOpenFiles = 4});
        ASSERT_TRUE(said) << "the removal crashed or did not end";

        QByteArrayList told;
        QByteArrayList before;
        QByteArrayList after;
        for (const QByteArray& line : said->split('\n')) {
            if (line.startsWith("before "))
                before << line.mid(7);
            else if (line.startsWith("after "))
                after << line.mid(6);
            else if (!line.isEmpty())
                told << line;
        }
        const QByteArray error = QByteArray::number(each.error);
        EXPECT_EQ(told.join('\n').toStdString(), ("failed /Sub " + error + "\nresult " + error + "\nhook ran").toStdString());
        // After the swap, only the moved folder's own tree was deleted, up
        // to the folder itself, which stays where it went.
        EXPECT_FALSE(after.isEmpty());
        for (const QByteArray& path : std::as_const(after))
            EXPECT_TRUE(path.startsWith("/Sub/Inner/level")) << path.toStdString();
        EXPECT_TRUE(exists(temp / "Box/Inner moved"));
        EXPECT_EQ(listing(temp / "Box/Inner moved"), "");
        EXPECT_EQ(listing(temp / "Outside"), outside);
        if (each.link)
            EXPECT_EQ(QFile::symLinkTarget(temp / "Box/Sub").toStdString(), (temp / "Outside").toStdString());
        else
            EXPECT_EQ(listing(temp / "Box/Sub"), "a.txt=another");
        // The folder's other files went only if the removal got to them
        // before the swap.
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            EXPECT_EQ(exists(temp / "Box/Sub moved/" + name), !before.contains("/Sub/" + name.toUtf8()))
                << name.toStdString();
        ASSERT_TRUE(QDir(temp / "Box").removeRecursively());
        ASSERT_TRUE(QDir(temp / "Outside").removeRecursively());
    }
}

} // namespace
