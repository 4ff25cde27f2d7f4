#include "platform/store/JsonFile.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using JsonFileTest = TempFolderTest;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(JsonFileTest, WritesWholeDocumentsInEitherFormat)
{
    const JsonFile file(temp / "folder/doc.json", ".bad-");
    EXPECT_TRUE(file.load().document.isNull());

    const QJsonDocument document(QJsonObject{{"a", 1}, {"b", QJsonArray{"x"}}});
    file.save(document, QJsonDocument::Compact);
    EXPECT_EQ(contents(file.path()), R"({"a":1,"b":["x"]})");
    file.save(document);
    EXPECT_TRUE(contents(file.path()).contains('\n'));

    const JsonFile::Loaded loaded = file.load();
    EXPECT_EQ(loaded.document, document);
    EXPECT_TRUE(loaded.setAsidePath.isEmpty());
    EXPECT_FALSE(loaded.leftInPlace);
}

TEST_F(JsonFileTest, DamagedFilesAreKeptAsideBesideTheOriginal)
{
    // A "~" in the folder name must not confuse the numbering of kept copies.
    const QString folder = temp.folder("my~stuff");
    const JsonFile file(folder + "/doc.json", ".bad-");
    QStringList kept;
    for (const QByteArray& damaged : {QByteArray("{oops"), QByteArray("[1,"), QByteArray("nul")}) {
        temp.file("my~stuff/doc.json", damaged);
        const JsonFile::Loaded loaded = file.load();
        EXPECT_TRUE(loaded.document.isNull());
        ASSERT_FALSE(loaded.setAsidePath.isEmpty());
        EXPECT_EQ(contents(loaded.setAsidePath), damaged);
        kept << QFileInfo(loaded.setAsidePath).fileName();
    }
    EXPECT_FALSE(QFile::exists(file.path()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    for (const QString& name : kept)
        EXPECT_TRUE(name.startsWith("doc.json.bad-")) << name.toStdString();
}

TEST_F(JsonFileTest, AFileThatCanNeitherBeReadNorMovedIsLeftInPlace)
{
    // The longest name the file system takes leaves no room for the aside
    // suffix, so the damaged file cannot be renamed.
    const QString name = QString(255 - 5, u'j') + ".json";
    temp.file(name, "{broken");
    const JsonFile file(temp / name, ".bad-");

    const JsonFile::Loaded loaded = file.load();
    EXPECT_TRUE(loaded.leftInPlace);
    EXPECT_TRUE(loaded.setAsidePath.isEmpty());
    EXPECT_EQ(contents(file.path()), "{broken");
}
