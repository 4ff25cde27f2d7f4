#include "platform/files/PathKey.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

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
    EXPECT_NE(latin, other);
    EXPECT_EQ(nativePath(latin), folder + "/caf\xe9");
}

} // namespace
} // namespace tarnwick
