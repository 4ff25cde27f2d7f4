/*
 * Checks that different spellings of one file share a key and that different files do not, whether
 * or not the files exist. pathKey starts from a URL, while FolderKeys is made for one folder and
 * then keys its entries; the tests hold both to the same answers. Volumes that fold case are
 * imitated by an object that only has to be alive while the keys are made, so its scope decides
 * which checks it affects.
 */
#include "platform/files/PathKey.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick {
namespace {

TEST(PathKeyTest, OnACaseSensitiveVolumeLetterCaseMakesTwoFiles)
{
    test::TempFolder temp;
    temp.file(QStringLiteral("A.jpg"), "upper");
    temp.file(QStringLiteral("a.jpg"), "lower");
    EXPECT_NE(pathKey(fileURL(temp / "A.jpg")), pathKey(fileURL(temp / "a.jpg")));
    EXPECT_EQ(pathKey(fileURL(temp / "A.jpg")), temp / "A.jpg");
    // Files not made yet are keyed the same way.
    EXPECT_NE(pathKey(fileURL(temp / "New/B.jpg")), pathKey(fileURL(temp / "New/b.jpg")));
}

TEST(PathKeyTest, DotComponentsAndRepeatedSlashesNameTheSameFile)
{
    test::TempFolder temp;
    temp.file(QStringLiteral("Shoot/a.jpg"));
    const QString key = pathKey(fileURL(temp / "Shoot/a.jpg"));
    // "Shoot/x" is never made, so "x/.." has to be taken out of the text; the file system could
    // not resolve it.
    for (const QString& same : {temp / "Shoot/./a.jpg", temp / "Shoot/x/../a.jpg", temp / "Shoot//a.jpg"})
        EXPECT_EQ(pathKey(fileURL(same)), key) << same.toStdString();
    EXPECT_EQ(pathKey(QUrl(QStringLiteral("https://example.org/a.jpg"))), QString());
}

TEST(PathKeyTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    test::TempFolder temp;
    const QByteArray folder = QFile::encodeName(temp.path());
    const QString latin = pathKey(fileURL(folder + "/caf\xe9"));
    const QString other = pathKey(fileURL(folder + "/caf\xc9"));
    // E9 and C9 are the small and capital form of one Latin-1 letter, and both would turn into
    // U+FFFD in lossy text. The keys must still differ.
    EXPECT_NE(latin, other);
    EXPECT_EQ(nativePath(latin), folder + "/caf\xe9");
}

// Volumes that fold case below the folder given.
class FoldingBelow : public FileSystemFaults {
public:
    explicit FoldingBelow(QString folder) : folder_(std::move(folder)) {}
    std::optional<bool> foldsCase(const QString& path) override
    {
        // The slash keeps a sibling such as "Shots2" from counting as below "Shots". For other
        // paths nullopt gives no answer, rather than saying that case matters there.
        return path == folder_ || path.startsWith(folder_ + u'/') ? std::optional(true) : std::nullopt;
    }

private:
    QString folder_;
};

TEST(PathKeyTest, AFoldersKeysAreThoseOfEachPath)
{
    test::TempFolder temp;
    temp.file(QStringLiteral("Shots/A.jpg"));
    temp.folder(QStringLiteral("Shots/Sub"));
    const QByteArray shots = QFile::encodeName(temp / "Shots");
    ASSERT_EQ(::symlink("A.jpg", shots + "/Link.jpg"), 0);
    ASSERT_EQ(::symlink("Nowhere", shots + "/Dangling"), 0);
    // "Dangling" leads nowhere and "Missing.jpg" has no entry, so there is no target whose status
    // could be had for either.
    QStringList names{QStringLiteral("A.jpg"), QStringLiteral("Sub"), QStringLiteral("Link.jpg"),
                      QStringLiteral("Dangling"), QStringLiteral("Missing.jpg")};
    // A link to a folder on another device, where the volume is asked anew.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tarnwick-XXXXXX"));
    if (elsewhere.isValid()) {
        ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), shots + "/Elsewhere"), 0);
        names.append(QStringLiteral("Elsewhere"));
    }

    const auto expectSameKeys = [&](const QString& folder, const char* what) {
        const FolderKeys keys(folder);
        for (const QString& name : names) {
            const QString path = folder + u'/' + name;
            // The left side is handed the status of what the entry leads to, the right side only a
            // URL; the key must not depend on which way was taken.
            EXPECT_EQ(keys.key(keys.entryPath(name), targetStatus(nativePath(path))), pathKey(fileURL(path)))
                << what << ": " << name.toStdString();
        }
        EXPECT_EQ(keys.folderKey(), pathKey(fileURL(folder))) << what;
    };
    expectSameKeys(temp / "Shots", "as the disk has it");
    expectSameKeys(temp / "Shots/Not/There", "a folder not made yet");
    {
        FoldingBelow folding(temp / "Shots");
        expectSameKeys(temp / "Shots", "a folding folder");
        // The folded key is the whole path in lower case, including the folders above "Shots", for
        // which no folding was declared.
        EXPECT_EQ(FolderKeys(temp / "Shots").key(temp / "Shots/A.jpg"), (temp / "Shots/A.jpg").toLower());
    }
    {
        // Here the folder itself gets no answer and one of its entries does, which tries whether
        // an answer for the folder is wrongly used for "Sub".
        FoldingBelow folding(temp / "Shots/Sub");
        expectSameKeys(temp / "Shots", "one folding entry");
    }
    EXPECT_EQ(FolderKeys(temp / "Shots/./Sub/..").entryPath(QStringLiteral("A.jpg")), temp / "Shots/A.jpg");
}

} // namespace
} // namespace tarnwick
