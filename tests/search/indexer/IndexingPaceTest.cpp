/*
 * Checks the pause chosen for a file: 0.3 s for a cloud placeholder, 1.0 s for a file on a
 * filespace and 0.05 s otherwise. The files are real ones in a temporary folder, while the
 * placeholders and the mounts are made up and handed in, so the test needs neither a cloud service
 * nor a mounted filespace.
 */
#include "search/indexer/IndexingPace.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Answers from a fixed set of URLs, so being a placeholder depends on the set and not on the
// file's contents.
class ListedPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    explicit ListedPlaceholders(QSet<QUrl> files) : files_(std::move(files)) {}
    bool isDataless(const QUrl& file) const override { return files_.contains(file); }
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }

private:
    QSet<QUrl> files_;
};

TEST(IndexingPaceTest, PlaceholdersBeforeFilespacesBeforeEverythingElse)
{
    test::TempFolder temp;
    const QString filespace = temp.folder("Filespace");
    const QString local = temp.folder("Local");
    const auto file = [](const QString& path) {
        QFile made(path);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        return fileURL(path);
    };
    const QUrl cloudInFilespace = file(filespace + u"/cloud.png"_s);
    const QUrl inFilespace = file(filespace + u"/here.png"_s);
    const QUrl onDisk = file(local + u"/here.png"_s);
    // Not created on disk. Its path lies under the filespace's mount point, yet it gets the local
    // pause, so the path's text alone doesn't decide.
    const QUrl missing = fileURL(filespace + u"/gone.png"_s);

    // The filespace's folder mounted as "lucidfs" on the device it is on.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(filespace).constData(), &status), 0);
    MountEntry lucid;
    lucid.id = 40;
    lucid.parentId = 1;
    // The files' real device number, so that the made-up mount can be matched to them.
    lucid.device = status.st_dev;
    lucid.root = "/";
    lucid.mountPoint = QFile::encodeName(filespace);
    lucid.fileSystemType = "lucidfs";
    lucid.source = "lucid";
    MountEntry fuse = lucid;
    fuse.fileSystemType = "fuse.lucidfs";
    const ListedPlaceholders placeholders({cloudInFilespace});

    struct Case {
        const char* what;
        QUrl file;
        double seconds;
    };
    const Case cases[] = {
        {"a placeholder, even on a filespace", cloudInFilespace, 0.3},
        {"a file on a filespace", inFilespace, 1.0},
        {"a file on a local disk", onDisk, 0.05},
        {"a path that does not exist", missing, 0.05},
    };
    // Both spellings of the file system type have to give the same pauses.
    for (const QList<MountEntry>& mounts : {QList<MountEntry>{lucid}, QList<MountEntry>{fuse}}) {
        for (const Case& c : cases)
            EXPECT_EQ(IndexingPace::pacingDelay(c.file, placeholders, mounts), c.seconds)
                << c.what << " on " << mounts.first().fileSystemType.constData();
    }
    EXPECT_EQ(IndexingPace::pacingDelay(inFilespace, placeholders, {}), 0.05) << "without the filespace's mount";
}

} // namespace
} // namespace tarnwick
