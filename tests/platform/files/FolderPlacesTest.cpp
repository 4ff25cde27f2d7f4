/*
 * Checks that FolderPlaces tells the same about a name in a folder as looking at its path one by
 * one does. The test fills a folder with different kinds of entry, then compares path, native
 * path, taken state and key for every name with lookAt, FolderKeys and pathKey. It repeats this
 * for odd folders and with case folding in force.
 */
#include "platform/files/FolderPlaces.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// Volumes that fold case below the folder given.
class FoldingBelow : public FileSystemFaults {
public:
    explicit FoldingBelow(QString folder) : folder_(std::move(folder)) {}
    std::optional<bool> foldsCase(const QString& path) override
    {
        // The added slash leaves out the folder itself and siblings whose names merely start the
        // same. For those paths it gives no answer of its own.
        return path.startsWith(folder_ + u'/') ? std::optional(true) : std::nullopt;
    }

private:
    QString folder_;
};

// Every place is what looking at its name and keying it tells, whether the
// folder's listing answers or each name is looked at.
TEST(FolderPlacesTest, APlaceIsTakenByAnyEntryAndKeyedAsItsPath)
{
    test::TempFolder temp;
    temp.file(QStringLiteral("Into/a.jpg"));
    temp.folder(QStringLiteral("Into/Sub"));
    const test::ByteFiles files(temp / "Into");
    // Drops the last byte, since the names added below bring their own slash.
    const QByteArray into = files.native({}).chopped(1);
    ASSERT_EQ(::symlink("a.jpg", into + "/Link.jpg"), 0);
    ASSERT_EQ(::symlink("Nowhere", into + "/Dangling"), 0);
    // A pipe is an entry like the others, though opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(into + "/Pipe", 0644), 0);
    files.write(test::kLatin1Name, "latin");
    QStringList names{QStringLiteral("a.jpg"), QStringLiteral("A.JPG"), QStringLiteral("Sub"),
                      QStringLiteral("Link.jpg"), QStringLiteral("Dangling"), QStringLiteral("Pipe"),
                      QStringLiteral("missing.jpg"), pathText(test::kLatin1Name), pathText("caf\xc3\xa9.txt")};
    // On Linux this is usually a separate file system in memory, so the link leads to another
    // volume. Where the folder cannot be made, the case is left out.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tarnwick-XXXXXX"));
    if (elsewhere.isValid()) {
        ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), into + "/Elsewhere"), 0);
        names.append(QStringLiteral("Elsewhere"));
    }

    const auto expectLooks = [&](const QString& folder, const char* what) {
        // Built anew in each round, so it is made under the folding in force at that time.
        const FolderPlaces places(folder);
        const FolderKeys keys(folder);
        for (const QString& name : names) {
            // Into/Sub/../a.jpg becomes Into/a.jpg, so places must come out without the dots.
            const QString path = QDir::cleanPath(folder + u'/' + name);
            const EntryLook look = lookAt(nativePath(path));
            const FolderPlaces::Place place = places.place(name);
            EXPECT_EQ(place.path, path) << what << ": " << name.toStdString();
            EXPECT_EQ(place.native, nativePath(path)) << what << ": " << name.toStdString();
            EXPECT_EQ(place.taken, look.entry.has_value()) << what << ": " << name.toStdString();
            // The key is checked in two ways, from the folder's keys with the link target and from
            // the whole path alone, and both must agree.
            EXPECT_EQ(place.key, keys.key(keys.entryPath(name), look.target)) << what << ": " << name.toStdString();
            EXPECT_EQ(place.key, pathKey(fileURL(path))) << what << ": " << name.toStdString();
        }
    };
    expectLooks(temp / "Into", "as the disk has it");
    expectLooks(temp / "Into/Sub/..", "spelled with dots");
    expectLooks(temp / "Nowhere", "a folder not made yet");
    expectLooks(temp / "Into/a.jpg", "a file, not a folder");
    {
        // In force only within this block; A.JPG and a.jpg are both among the names, so folding
        // has a pair to act on.
        FoldingBelow folding(temp / "Into");
        expectLooks(temp / "Into", "a folding volume");
    }
}

} // namespace
} // namespace tarnwick
