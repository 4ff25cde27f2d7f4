/*
 * Checks what a preview of one file on disk turns into: a picture fitted to an edge length, text
 * up to a limit, or a card for what is neither shown nor read. The cases write a file, pipe,
 * folder or link into a temporary folder, and the fixture's read() passes its URL with the system
 * thumbnail generator to QuickLookContent::read; the kind decides which other fields are worth
 * checking. The clips need ffmpeg, and the office documents need LibreOffice at a fixed path. The
 * final test stands outside the fixture and pins the extension set that VideoPreviewTranscode
 * offers.
 */
#include "media/previews/QuickLookContent.h"

#include "media/previews/VideoPreviewTranscode.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

class QuickLookContentTest : public TempFolderTest {
protected:
    // The default edge of 200 is what the sizes further down are worked out from, such as 200 by
    // 133 for the linked picture and a clip width of 200.
    QuickLookContent read(const QString& name, int edge = 200)
    {
        return QuickLookContent::read(fileURL(temp / name), edge, *ThumbnailGenerator::system());
    }
};

TEST_F(QuickLookContentTest, APictureFitsTheEdgeTurnedByItsOrientation)
{
    temp.file("wide.png", solidPicture(300, 200, Qt::red, "png"));
    // The longer side meets the edge and the other follows: 300 by 200 at edge 150 is halved to
    // 150 by 100.
    const QuickLookContent wide = read("wide.png", 150);
    ASSERT_EQ(wide.kind, QuickLookContent::Kind::picture);
    EXPECT_EQ(wide.picture.size(), QSize(150, 100));
    EXPECT_EQ(wide.item.name, QStringLiteral("wide.png"));

    // Orientation 6: stored wide, shown tall.
    temp.file("turned.jpg", jpegWithExif(120, 60, Qt::blue, 6, std::nullopt));
    // Stored as 120 by 60, so the picture is taller than wide only if the quarter turn has been
    // applied to the pixels.
    const QuickLookContent turned = read("turned.jpg");
    ASSERT_EQ(turned.kind, QuickLookContent::Kind::picture);
    EXPECT_GT(turned.picture.height(), turned.picture.width());
}

TEST_F(QuickLookContentTest, APdfShowsItsFirstPage)
{
    {
        // The inner block matters: the PDF is complete once painting ends, and the painter,
        // declared last, is destroyed before the writer it draws on. Reading inside the block
        // could meet a half-written file.
        QPdfWriter writer(temp / "brief.pdf");
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::green);
        writer.newPage();
    }
    const QuickLookContent pdf = read("brief.pdf", 300);
    ASSERT_EQ(pdf.kind, QuickLookContent::Kind::picture);
    // An A4 page is 210 by 297 mm, so its height is the side bound by the edge of 300.
    EXPECT_GT(pdf.picture.height(), pdf.picture.width());
    EXPECT_LE(pdf.picture.height(), 300);
}

TEST_F(QuickLookContentTest, AVideoShowsAPosterFrame)
{
    ASSERT_TRUE(makeWithFfmpeg(temp / "clip.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x90:duration=1:rate=25",
                                                   "-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    const QuickLookContent clip = read("clip.mkv");
    ASSERT_EQ(clip.kind, QuickLookContent::Kind::picture);
    EXPECT_EQ(clip.picture.width(), 200);
    // 160 by 90 enlarged to a width of 200 gives 90 * 200 / 160 = 112.5, so rounding to either 112
    // or 113 has to pass.
    EXPECT_NEAR(clip.picture.height(), 112.5, 1);
}

TEST_F(QuickLookContentTest, ATextIsReadToItsLimitWithoutACutCharacter)
{
    temp.file("notes.md", "# Shots\nday one");
    const QuickLookContent small = read("notes.md");
    ASSERT_EQ(small.kind, QuickLookContent::Kind::text);
    EXPECT_EQ(small.text, QStringLiteral("# Shots\nday one"));
    EXPECT_FALSE(small.textCut);

    // "é" is two bytes; the limit falls between them.
    QByteArray big(QuickLookContent::kTextLimit - 1, 'a');
    // The first byte of the character is the last one inside the limit and the second falls
    // outside. The space after A9 also ends the hex escape in the literal.
    big += "\xC3\xA9 and more";
    temp.file("long.txt", big);
    const QuickLookContent cut = read("long.txt");
    ASSERT_EQ(cut.kind, QuickLookContent::Kind::text);
    EXPECT_TRUE(cut.textCut);
    // Each "a" is one byte and one QChar, so this length means the half character was dropped and
    // not decoded into a replacement character.
    EXPECT_EQ(cut.text.size(), QuickLookContent::kTextLimit - 1);
    EXPECT_FALSE(cut.text.contains(QChar::ReplacementCharacter));
}

TEST_F(QuickLookContentTest, APipeIsNeverReadAndGetsACard)
{
    // Opening a pipe for reading blocks while nobody writes to it, so a reader that trusted the
    // text or picture extension would hang here.
    for (const char* name : {"pipe.txt", "pipe.png"}) {
        ASSERT_EQ(mkfifo(nativePath(temp / QString::fromUtf8(name)).constData(), 0600), 0);
        const QuickLookContent pipe = read(QString::fromUtf8(name));
        EXPECT_EQ(pipe.kind, QuickLookContent::Kind::card) << name;
    }
}

TEST_F(QuickLookContentTest, ALinkIsPreviewedAsTheFileItLeadsTo)
{
    temp.file("shots/frame.png", solidPicture(300, 200, Qt::red, "png"));
    ASSERT_TRUE(makeWithFfmpeg(temp / "shots/clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x90:duration=1:rate=25",
                                                         "-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    {
        QPdfWriter writer(temp / "shots/brief.pdf");
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::green);
    }
    ASSERT_EQ(mkfifo(nativePath(temp / "shots/pipe.png").constData(), 0600), 0);
    // Relative targets resolve from the folder that holds the link, here the temporary folder
    // itself. Every link has an extension of a previewable type, so the three cards must come from
    // what the target is: absent, a pipe, or a device that yields bytes without end.
    const struct {
        const char* link;
        const char* target;
        QuickLookContent::Kind kind;
    } cases[] = {
        {"frame link.png", "shots/frame.png", QuickLookContent::Kind::picture},
        {"clip link.mp4", "shots/clip.mp4", QuickLookContent::Kind::picture},
        {"brief link.pdf", "shots/brief.pdf", QuickLookContent::Kind::picture},
        {"gone link.png", "shots/gone.png", QuickLookContent::Kind::card},
        {"pipe link.png", "shots/pipe.png", QuickLookContent::Kind::card},
        {"zero link.png", "/dev/zero", QuickLookContent::Kind::card},
    };
    for (const auto& [link, target, kind] : cases) {
        // symlink() stores the target as plain text without looking it up, so the link to the
        // absent gone.png is created as well.
        ASSERT_EQ(::symlink(target, nativePath(temp / QString::fromUtf8(link)).constData()), 0) << link;
        const QuickLookContent content = read(QString::fromUtf8(link));
        EXPECT_EQ(content.kind, kind) << link;
        // The item keeps the link's own name, although the content comes from the target.
        EXPECT_EQ(content.item.name, QString::fromUtf8(link));
    }
    // 300 by 200 at edge 200 gives a height of 133.3, which comes out as 133.
    EXPECT_EQ(read("frame link.png").picture.size(), QSize(200, 133));
}

TEST_F(QuickLookContentTest, OtherFilesFoldersAndDamagedPicturesGetACard)
{
    temp.file("model.bin", QByteArray(1500, 'x'));
    const QuickLookContent other = read("model.bin");
    EXPECT_EQ(other.kind, QuickLookContent::Kind::card);
    EXPECT_EQ(other.item.name, QStringLiteral("model.bin"));
    EXPECT_EQ(other.item.size, 1500);

    // A folder whose name ends like a text file must not be opened as text.
    temp.folder("Shots.txt");
    EXPECT_EQ(read("Shots.txt").kind, QuickLookContent::Kind::card);

    temp.file("broken.jpg", "not a picture at all");
    EXPECT_EQ(read("broken.jpg").kind, QuickLookContent::Kind::card);
    EXPECT_EQ(read("gone.png").kind, QuickLookContent::Kind::card);
}

TEST_F(QuickLookContentTest, OfficeDocumentsMadeByLibreOfficeGetACardNeverTheirBytes)
{
    // Real packages (ZIP bytes beginning "PK") and an old binary document.
    const QString source = temp.file("make/report.txt", "Quarterly report ready\n");
    // A separate profile folder keeps the conversion independent of a LibreOffice that is already
    // running on the user's own profile.
    const QString profile = QUrl::fromLocalFile(temp / "profile").toString();
    for (const char* format : {"docx", "odt", "doc"}) {
        ProcessRunner::run(QStringLiteral("/usr/bin/soffice"),
                           {"--headless", "-env:UserInstallation=" + profile, "--convert-to",
                            QString::fromLatin1(format), "--outdir", temp.path(), source});
        const QString name = QStringLiteral("report.") + QString::fromLatin1(format);
        // The outcome of the run is not looked at, so the presence of the converted file is the
        // sign that LibreOffice did its work.
        ASSERT_TRUE(QFile::exists(temp / name)) << format;
        const QuickLookContent document = read(name);
        EXPECT_EQ(document.kind, QuickLookContent::Kind::card) << format;
        EXPECT_TRUE(document.text.isEmpty()) << format;
    }
    // Plain text of the same document kind is still read as text.
    EXPECT_EQ(read("make/report.txt").kind, QuickLookContent::Kind::text);
}

TEST(VideoPreviewTranscode, TheUnplayableExtensionsAreTheTwentyInLowerCase)
{
    const QSet<QString>& extensions = VideoPreviewTranscode::unplayableExtensions();
    // The count and the twenty distinct names below together prove that the set holds exactly
    // these and nothing more.
    EXPECT_EQ(extensions.size(), 20);
    for (const char* ext : {"webm", "mkv", "avi", "flv", "f4v", "wmv", "asf", "ogv", "ogm", "mpg", "mpeg", "m2v", "vob",
                            "ts", "mts", "m2ts", "rm", "rmvb", "divx", "mxf"})
        EXPECT_TRUE(extensions.contains(QString::fromUtf8(ext))) << ext;
    EXPECT_FALSE(extensions.contains(QStringLiteral("mp4")));
    // Lookup is by exact case, so a caller has to lower the suffix first.
    EXPECT_FALSE(extensions.contains(QStringLiteral("MKV")));
}

} // namespace
} // namespace tarnwick::test
