/*
 * Checks the mark that remembers which files were cut, and the readers that take pictures and text
 * from the clipboard. A mark pairs a set of URLs with the clipboard's change count, and it is
 * current while that count still matches. When the clipboard changes, the mark is dropped later by
 * its own watch, or moved to the new count if the same files are there.
 */
#include "core/fileops/FileOpsPasteboard.h"
#include "files/clipboard/ClipboardReaders.h"
#include "files/clipboard/CutMark.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

class CutMarkTest : public TempFolderTest {
protected:
    // The clipboard belongs to the whole process, so contents left here would still be there for
    // the next test.
    ~CutMarkTest() override { QGuiApplication::clipboard()->clear(); }

    // What a cut does: the files go on the clipboard, then the mark.
    void cut(CutMark& mark, const QList<QUrl>& urls)
    {
        // The copy has to come first: it changes the count and its callback clears the mark, so a
        // mark set before it would be lost.
        FileOps::copyToPasteboard(urls, [&] { mark.clear(); });
        mark.mark(urls, Clipboard::changeCount());
    }

    QList<QUrl> files = {fileURL(temp.file("a.txt")), fileURL(temp.file("b.txt"))};
};

TEST_F(CutMarkTest, TheMarkIsDroppedWithinASecondOfTheClipboardChanging)
{
    CutMark mark;
    cut(mark, files);
    ASSERT_TRUE(mark.isCut(files[0]));
    ASSERT_TRUE(mark.isCurrent(Clipboard::changeCount()));

    QGuiApplication::clipboard()->setText(QStringLiteral("a word"));

    // The two answers differ for a while: the count no longer matches at once, but the URLs stay
    // marked until the watch notices.
    EXPECT_FALSE(mark.isCurrent(Clipboard::changeCount()));
    EXPECT_TRUE(mark.isCut(files[0])) << "only the watch or a paste clears the mark";
    ASSERT_TRUE(waitForSignal(&mark, &CutMark::urlsChanged));
    EXPECT_TRUE(mark.urls().isEmpty());
    EXPECT_EQ(mark.changeCount(), std::nullopt);
    EXPECT_FALSE(mark.isCut(files[0]));
}

TEST_F(CutMarkTest, TheSameFilesWrittenAgainKeepTheMarkAtTheNewCount)
{
    CutMark mark;
    cut(mark, files);
    const qint64 first = Clipboard::changeCount();

    // Another program puts the same two files back, in another order.
    auto* data = new QMimeData;
    data->setUrls({files[1], files[0]});
    QGuiApplication::clipboard()->setMimeData(data);
    const qint64 now = Clipboard::changeCount();
    ASSERT_NE(now, first);

    // The wait is longer than the second named in the first test, so the watch has time to see the
    // change.
    runEventLoop(1500ms);
    EXPECT_EQ(mark.changeCount(), std::optional<qint64>(now));
    // The URLs are compared as a set, which is why the reversed order on the clipboard does not
    // matter.
    EXPECT_EQ(mark.urls(), QSet<QUrl>(files.cbegin(), files.cend()));
    EXPECT_TRUE(mark.isCurrent(now));
}

TEST_F(CutMarkTest, APlainCopyEndsTheCut)
{
    CutMark mark;
    cut(mark, files);
    // Even a copy of one of the cut files ends the cut for both of them.
    FileOps::copyToPasteboard({files[0]}, [&] { mark.clear(); });
    EXPECT_TRUE(mark.urls().isEmpty());
    EXPECT_FALSE(mark.isCurrent(Clipboard::changeCount()));
    EXPECT_EQ(Clipboard::pasteboardFileURLs(), QList<QUrl>{files[0]});
}

TEST_F(CutMarkTest, ItemsAreComparedStandardisedAndEqualWritesTellNothing)
{
    CutMark mark;
    int urlsTold = 0;
    int countsTold = 0;
    QObject::connect(&mark, &CutMark::urlsChanged, [&] { ++urlsTold; });
    QObject::connect(&mark, &CutMark::changeCountChanged, [&] { ++countsTold; });

    // Both spellings reduce to a.txt in the temporary folder. The second call thus has the same
    // URL and the same count 7, and neither signal is sent again.
    mark.mark({fileURL(temp / "x/../a.txt")}, 7);
    mark.mark({fileURL(temp / "./a.txt")}, 7);
    EXPECT_EQ(urlsTold, 1);
    EXPECT_EQ(countsTold, 1);
    EXPECT_TRUE(mark.isCut(files[0]));
    EXPECT_FALSE(mark.isCut(files[1]));

    mark.clear();
    mark.clear();
    // Marking told once and the first clear once, which makes two; clearing an empty mark adds
    // nothing.
    EXPECT_EQ(urlsTold, 2);
    EXPECT_EQ(countsTold, 2);
    EXPECT_FALSE(mark.isCurrent(7)) << "an empty mark describes nothing";
}

TEST(ClipboardReadersTest, ThePictureIsReadAsPngFromPngOrTiffAndEmptyTextIsNone)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Qt reads and writes TIFF through an image format plugin, so the save fails where that plugin
    // is not installed.
    for (const char* format : {"png", "tiff"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&buffer, format)) << format;
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/") + QLatin1String(format), bytes);
        QGuiApplication::clipboard()->setMimeData(data);

        const std::optional<QByteArray> png = Clipboard::pasteboardImagePNG();
        ASSERT_TRUE(png.has_value()) << format;
        EXPECT_TRUE(png->startsWith("\x89PNG")) << format;
        // Pixel (2, 1) is the last one of the 3 by 2 picture, so the decoded picture must have at
        // least its full size.
        EXPECT_EQ(QImage::fromData(*png, "PNG").pixel(2, 1), image.pixel(2, 1)) << format;
    }

    auto* broken = new QMimeData;
    // The data begins like a PNG but cannot be decoded, so the first bytes alone do not make it a
    // picture.
    broken->setData(QStringLiteral("image/png"), "\x89PNG broken");
    QGuiApplication::clipboard()->setMimeData(broken);
    EXPECT_EQ(Clipboard::pasteboardImagePNG(), std::nullopt);

    QGuiApplication::clipboard()->setText(QString());
    EXPECT_EQ(Clipboard::pasteboardString(), std::nullopt);
    QGuiApplication::clipboard()->setText(QStringLiteral("word"));
    EXPECT_EQ(Clipboard::pasteboardString(), std::optional<QString>(QStringLiteral("word")));
    EXPECT_EQ(Clipboard::pasteboardImagePNG(), std::nullopt);
    QGuiApplication::clipboard()->clear();
}

} // namespace
