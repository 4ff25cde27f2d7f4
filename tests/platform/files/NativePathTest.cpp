/*
 * Checks that a path's raw bytes survive the way into a file URL or path text and back, also where
 * they are not valid UTF-8. One table of awkward paths serves both the round-trip test and the
 * test that compares the two forms of fileURL. Other cases hold the results against Qt's own URLs
 * for UTF-8 paths, and read URLs that were spelled by hand. The tests only convert values, so none
 * of the paths has to exist.
 */
#include "platform/files/NativePath.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// Paths as the file system holds them: Latin-1 and cut-short UTF-8 bytes
// beside names that are UTF-8 and characters URLs treat specially.
const QByteArray kPaths[] = {
    "/tmp/caf\xe9.txt",
    "/tmp/\xe9t\xe9/na\xefve 100%.txt",
    "/tmp/cut \xc3",
    "/tmp/\xed\xa0\x80 surrogate",
    "/tmp/caf\xc3\xa9 #1?[a]+b&c.txt",
    "/",
};

TEST(NativePathTest, QtsOwnConversionLosesBytesThatAreNotUtf8)
{
    // E9 announces a three-byte UTF-8 sequence, but a dot follows it, so the decoded name cannot
    // hold the byte and encoding it again gives another name.
    EXPECT_NE(QFile::encodeName(QFile::decodeName("/tmp/caf\xe9.txt")), QByteArray("/tmp/caf\xe9.txt"));
}

TEST(NativePathTest, UrlsAndPathTextKeepEveryByte)
{
    for (const QByteArray& path : kPaths) {
        const QUrl url = fileURL(path);
        EXPECT_TRUE(url.isLocalFile()) << path.toStdString();
        EXPECT_EQ(nativePath(url), path) << path.toStdString();
        EXPECT_EQ(nativePath(pathText(path)), path) << path.toStdString();
        EXPECT_EQ(localPath(url), pathText(path)) << path.toStdString();
        EXPECT_EQ(fileURL(pathText(path)), url) << path.toStdString();
        // What a URL's text holds comes back the same, as a drag carries it.
        EXPECT_EQ(nativePath(QUrl(url.toString(QUrl::FullyEncoded))), path) << path.toStdString();
    }
    // Two names that differ in one invalid byte must not meet in one URL, as they would if both
    // bytes became the same replacement character.
    EXPECT_NE(fileURL(QByteArray("/tmp/caf\xe9")), fileURL(QByteArray("/tmp/caf\xe8")));
    EXPECT_TRUE(nativePath(QUrl(QStringLiteral("https://example.com/a"))).isEmpty());
}

TEST(NativePathTest, Utf8PathsMakeTheUrlsQtMakes)
{
    const QString paths[] = {
        QStringLiteral("/tmp/café/100% [x] a+b&c=d;e,f@g$h!i'j(k)l*m~n #?.txt"),
        QStringLiteral("/tmp/日本語/ファイル.txt"),
        QStringLiteral("/"),
    };
    for (const QString& path : paths) {
        EXPECT_EQ(fileURL(path.toUtf8()), QUrl::fromLocalFile(path)) << path.toStdString();
        EXPECT_EQ(localPath(QUrl::fromLocalFile(path)), path) << path.toStdString();
        EXPECT_EQ(pathText(path.toUtf8()), path) << path.toStdString();
    }
}

TEST(NativePathTest, AUrlFromBytesAndTextIsTheUrlOfTheBytes)
{
    const QByteArray paths[] = {
        QStringLiteral("/tmp/café/100% [x] a+b&c=d;e,f@g$h!i'j(k)l*m~n #?.txt").toUtf8(),
        QStringLiteral("/tmp/日本語/ファイル.txt").toUtf8(),
        "/tmp/a%2Fb %41.txt",
        "/tmp/C:/x",
        "//server/share/file.txt",
        "relative/file.txt",
    };
    // Giving the text along with the bytes must not change the URL. In "a%2Fb" the percent sign
    // belongs to the name and is no escape.
    for (const QByteArray& path : paths)
        EXPECT_EQ(fileURL(path, pathText(path)), fileURL(path)) << path.toStdString();
    for (const QByteArray& path : kPaths)
        EXPECT_EQ(fileURL(path, pathText(path)), fileURL(path)) << path.toStdString();
}

TEST(NativePathTest, AUrlSpelledElsewhereGivesTheBytesItsEscapesStandFor)
{
    // Each escape stands for one byte: %C3%A9 gives the two bytes of é, while a lone %E9 stays the
    // single byte E9. A host comes back as a leading "//server", and a URL without a path gives
    // empty bytes.
    const struct {
        QUrl url;
        QByteArray path;
    } cases[] = {
        {QUrl(QStringLiteral("file:///tmp/caf%C3%A9%20x.txt")), "/tmp/caf\xc3\xa9 x.txt"},
        {QUrl(QStringLiteral("file:///tmp/caf%E9.txt")), "/tmp/caf\xe9.txt"},
        {QUrl(QStringLiteral("file:///tmp/100%25%20a%2Fb")), "/tmp/100% a/b"},
        {QUrl(QStringLiteral("file:///tmp/%23%3F%5Bx%5D")), "/tmp/#?[x]"},
        {QUrl(QStringLiteral("file://server/share/a b.txt")), "//server/share/a b.txt"},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/日本語/ファイル #1.txt")),
         QStringLiteral("/tmp/日本語/ファイル #1.txt").toUtf8()},
        {QUrl(QStringLiteral("file:")), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nativePath(c.url), c.path) << c.url.toString().toStdString();
        EXPECT_EQ(localPath(c.url), pathText(c.path)) << c.url.toString().toStdString();
    }
}

TEST(NativePathTest, DisplayTextShowsReplacementCharacters)
{
    EXPECT_EQ(displayText("caf\xe9.txt"), QStringLiteral("caf\uFFFD.txt"));
    EXPECT_EQ(displayText("caf\xc3\xa9.txt"), QStringLiteral("café.txt"));
}

} // namespace
