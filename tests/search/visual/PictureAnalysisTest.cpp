/*
 * Checks how pictures, PDFs, SVGs and cached thumbnails become VisualAsset records with text
 * boxes, labels, colours and sizes. Most tests write a real file into the temporary home and
 * analyse it with a classifier of fixed answer, so the labels are known beforehand while decoding
 * and text recognition really run. The tests at the end call the rules for lines, labels, file
 * names and EXIF dates directly, without files. Text boxes are fractions measured from the lower
 * left, whereas the drawing helpers place text from the top left, so expected heights are turned
 * over with 1 - y / height.
 */
#include "search/visual/PictureAnalysis.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/thumbnails/CachedThumbnail.h"
#include "search/index/VisualIndex.h"
#include "search/visual/AnalysisFixtures.h"
#include "search/visual/VisualAnalysis.h"
#include "search/visual/VisualAnalysisFailure.h"
#include "platform/PosixError.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QPdfWriter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick::VisualAnalysis {
namespace {

using namespace Qt::StringLiterals;
using TextBox = VisualAsset::TextBox;
using Label = VisualAsset::Label;
using testing::Contains;
using testing::HasSubstr;

class PictureAnalysisTest : public test::TempHomeTest {
protected:
    // Without a format Qt picks one from the name's suffix. A failed save is recorded, but the URL
    // is returned all the same and the test goes on.
    QUrl saved(const QString& name, const QImage& picture, const char* format = nullptr)
    {
        const QString path = temp / name;
        EXPECT_TRUE(picture.save(path, format));
        return fileURL(path);
    }

    // A PDF of one A4 page whose text layer holds `lines`, each at its
    // place in points from the top left, in DejaVu Sans Bold of `pixels`.
    QUrl pdf(const QString& name, const QList<std::pair<QString, QPointF>>& lines, int points = 28,
             bool upwards = false)
    {
        const QString path = temp / name;
        {
            // The inner block ends the painter and then the writer, which completes the PDF on
            // disk before its URL is handed out.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            // At 72 dots per inch one unit is one point, so positions and the font's pixel size
            // are points. With the margins at zero, positions count from the page's corner.
            writer.setResolution(72);
            QPainter painter(&writer);
            QFont font(u"DejaVu Sans"_s);
            font.setBold(true);
            font.setPixelSize(points);
            painter.setFont(font);
            for (const auto& [text, at] : lines) {
                // Saved and restored around each line, as otherwise the shift and turn of one line
                // would add to those of the next.
                painter.save();
                painter.translate(at);
                // Written bottom to top, the line reads across a page
                // shown a quarter turn clockwise.
                if (upwards)
                    painter.rotate(-90);
                painter.drawText(QRectF(QPointF(), QSizeF(560, points * 1.5)), Qt::AlignLeft | Qt::AlignTop, text);
                painter.restore();
            }
        }
        return fileURL(path);
    }

    // The PDF changed by the qpdf program (`arguments` between the input and
    // the output).
    QUrl qpdf(const QUrl& source, const QString& name, const QStringList& before, const QStringList& after = {})
    {
        const QString path = temp / name;
        // `before` goes ahead of the input and `after` between input and output, because qpdf's
        // encryption options and its rotation are passed in different places here.
        const ProcessRunner::Result result = ProcessRunner::run(
            u"/usr/bin/qpdf"_s, before + QStringList{localPath(source)} + after + QStringList{path});
        EXPECT_EQ(result.status, 0) << result.errorText().toStdString();
        return fileURL(path);
    }

    // The cached thumbnail of the file, as the desktop writes it.
    void cacheThumbnail(const QUrl& file, const QImage& thumbnail)
    {
        // The assertion leaves only this helper; the calling test continues after a failure. The
        // test:: prefix is needed because this method hides the function of the same name.
        ASSERT_TRUE(test::cacheThumbnail(file, thumbnail));
    }

    // Catches Failure only; another exception passes through and fails the test. When nothing is
    // thrown, the failure is recorded before a reason is returned, so a test that expects
    // noSuchFile cannot pass by accident.
    static Failure::Reason failureOf(const std::function<void()>& analysis)
    {
        try {
            analysis();
        } catch (const Failure& failure) {
            return failure.reason();
        }
        ADD_FAILURE() << "no failure";
        return Failure::Reason::noSuchFile;
    }

    // "car" lies below the 0.1 from which labels are kept, so each test that expects only
    // "document" also checks that limit. Must stay declared before `services`, which is
    // initialised from it.
    const std::shared_ptr<test::ExactClassifier> classifier =
        std::make_shared<test::ExactClassifier>(QList<Label>{{u"document"_s, 0.8}, {u"car"_s, 0.05}});
    const Services services{classifier, ShotSource::system()};
};

// The line whose text holds `words`; a test failure without one.
TextBox lineWith(const QList<TextBox>& lines, const QString& words)
{
    // The first match counts, whatever its case. Without one the message lists every line that was
    // read, and the empty box returned lets the test go on. Some tests ignore the result and call
    // this only for that check.
    for (const TextBox& line : lines) {
        if (line.text.contains(words, Qt::CaseInsensitive))
            return line;
    }
    QStringList read;
    for (const TextBox& line : lines)
        read.append(line.text);
    ADD_FAILURE() << "no line with " << words.toStdString() << " in: " << read.join(u" | "_s).toStdString();
    return {};
}

TEST_F(PictureAnalysisTest, APictureGivesItsTextWithBoxesFromTheLowerLeftLabelsAndColours)
{
    // Dark text in the upper left quarter of a white picture.
    const QUrl file = saved(u"poster.png"_s, test::textPicture({1200, 800}, u"SUMMER SALE"_s, {60, 80}, 72,
                                                               Qt::white, QColor(0, 0, 90)));
    const VisualAsset asset = analyzeImage(file, services);
    EXPECT_EQ(asset.path, VisualIndex::indexPath(file));
    EXPECT_EQ(asset.size, QFileInfo(localPath(file)).size());
    // Seconds with a fraction, hence the division of the milliseconds.
    EXPECT_NEAR(asset.mtime, double(QFileInfo(localPath(file)).lastModified().toMSecsSinceEpoch()) / 1000, 0.01);
    EXPECT_EQ(asset.width, 1200);
    EXPECT_EQ(asset.height, 800);
    const TextBox line = lineWith(asset.text, u"SUMMER SALE"_s);
    // Drawn from x 60 and y 80 to about 140 from the top: normalised from
    // the bottom, the box's lower edge is near 1 - 140 / 800.
    EXPECT_NEAR(line.x, 60.0 / 1200, 0.02);
    // Lower edge 1 - 140 / 800 = 0.825, and below it the upper edge 1 - 80 / 800 = 0.9.
    EXPECT_NEAR(line.y, 1 - 140.0 / 800, 0.03);
    EXPECT_NEAR(line.y + line.height, 1 - 80.0 / 800, 0.03);
    EXPECT_FALSE(line.time);
    // The classifier's answer kept from 0.1 up; the colours of the picture.
    EXPECT_EQ(asset.labels, (QList<Label>{{u"document"_s, 0.8}}));
    ASSERT_FALSE(asset.colors.isEmpty());
    EXPECT_EQ(asset.colors.first().name, u"white"_s);
    EXPECT_FALSE(asset.duration);
    EXPECT_TRUE(asset.labelTimes.isEmpty());
    EXPECT_FALSE(asset.lowRes);
}

TEST_F(PictureAnalysisTest, ExifGivesTheTakenDateAndTheTurnedSize)
{
    const QByteArray taken = test::jpegWithExif(4000, 3000, Qt::darkGreen, 6, QByteArray("2021:07:04 18:30:00"));
    const VisualAsset turned = analyzeImage(fileURL(temp.file(u"turned.jpg"_s, taken)), services);
    // The record holds the size as shown: the stored 4000 x 3000 pixels are turned by the EXIF
    // orientation.
    EXPECT_EQ(turned.width, 3000);
    EXPECT_EQ(turned.height, 4000);
    ASSERT_TRUE(turned.created);
    // The EXIF text names no time zone and is taken as local time, as this QDateTime constructor
    // does.
    EXPECT_EQ(*turned.created, double(QDateTime(QDate(2021, 7, 4), QTime(18, 30)).toSecsSinceEpoch()));

    // A date that does not read leaves the file's own creation time.
    const QUrl malformed =
        fileURL(temp.file(u"malformed.jpg"_s, test::jpegWithExif(64, 48, Qt::red, 1, QByteArray("2021-07-04 18.30.00"))));
    const VisualAsset plain = analyzeImage(malformed, services);
    EXPECT_EQ(plain.width, 64);
    EXPECT_EQ(plain.created, fileRecord(malformed).created);
    // Two empty optionals would be equal too, so the comparison above needs this check that a time
    // is there.
    EXPECT_TRUE(plain.created);
}

TEST_F(PictureAnalysisTest, AHugePictureIsRecognisedAtTheRecognitionSide)
{
    // 20,000 pixels wide: recognised whole it would take minutes and
    // gigabytes. The words stand where the normalised box says.
    QImage wide(20000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::white);
    test::drawText(wide, u"WIDE SCREENSHOT"_s, {10000, 300}, 400);
    const QUrl file = saved(u"wide.png"_s, wide);
    const std::optional<DecodedPicture> decoded = decodePicture(file, kRecognitionSide);
    ASSERT_TRUE(decoded);
    // The long side is brought to kRecognitionSide and the height shrinks with it, so 205 depends
    // on that constant and must be changed together with it.
    EXPECT_EQ(decoded->picture.size(), QSize(kRecognitionSide, 205));
    // The full size travels along with the reduced picture; the record's width below is this one.
    EXPECT_EQ(decoded->shown, QSize(20000, 1000));
    const VisualAsset asset = analyzeImage(file, services);
    EXPECT_EQ(asset.width, 20000);
    const TextBox line = lineWith(asset.text, u"SCREENSHOT"_s);
    // The line starts at 10000 of 20000 pixels. Being a fraction, its position is the same in the
    // reduced picture and in the full one.
    EXPECT_NEAR(line.x, 0.5, 0.01);
}

TEST_F(PictureAnalysisTest, TextOnATransparentGroundIsReadOnTheFlattenedPicture)
{
    // Black letters on nothing: taken as they are, the clear ground would be
    // black too.
    QImage logo(900, 300, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    test::drawText(logo, u"NORTHWIND"_s, {40, 80}, 110);
    const VisualAsset asset = analyzeImage(saved(u"logo.png"_s, logo), services);
    lineWith(asset.text, u"NORTHWIND"_s);
    // The colours are those of what shows, not of a ground.
    ASSERT_FALSE(asset.colors.isEmpty());
    EXPECT_EQ(asset.colors.first().name, u"black"_s);
    // Clear pixels are left out of the shares; were the ground counted, black could not reach the
    // whole.
    EXPECT_EQ(asset.colors.first().share, 1.0);
}

TEST_F(PictureAnalysisTest, WhatIsNoPictureFails)
{
    EXPECT_EQ(failureOf([&] { analyzeImage(fileURL(temp.file(u"broken.jpg"_s, "not a jpeg")), services); }),
              Failure::Reason::corruptFile);
    // Pipes are never opened for reading, which would wait for a writer.
    for (const QString& name : {u"pipe.png"_s, u"pipe.heic"_s, u"pipe.pdf"_s, u"pipe.svg"_s}) {
        const QByteArray pipe = nativePath(temp / name);
        // Stops here if the pipe could not be made, since a missing path would lead to the
        // PosixError case below instead.
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        EXPECT_EQ(failureOf([&] { analyzeImage(fileURL(pipe), services); }), Failure::Reason::corruptFile)
            << name.toStdString();
    }
    // A file whose status cannot be read passes that error on.
    EXPECT_THROW(analyzeImage(fileURL(temp / u"missing.png"_s), services), PosixError);
}

TEST_F(PictureAnalysisTest, APdfGivesItsPageSizeInPointsAndTheTextOfItsFirstPage)
{
    // The upper-case suffix also checks that a PDF is known whatever the case of its name.
    const QUrl file = pdf(u"Scan.PDF"_s, {{u"Quarterly report"_s, {40, 40}}, {u"Revenue grew"_s, {40, 400}}});
    const VisualAsset asset = analyzeImage(file, services);
    // A4 is 595 x 842 points, rounded to whole ones.
    EXPECT_EQ(asset.width, 595);
    EXPECT_EQ(asset.height, 842);
    ASSERT_EQ(asset.text.size(), 2);
    EXPECT_EQ(asset.text[0].text, u"Quarterly report"_s);
    EXPECT_EQ(asset.text[1].text, u"Revenue grew"_s);
    // The first line's box lies near the top of the page, from the left margin.
    EXPECT_NEAR(asset.text[0].x, 40.0 / 595, 0.01);
    EXPECT_GT(asset.text[0].y, 0.9);
    EXPECT_LT(asset.text[0].y + asset.text[0].height, 1 - 30.0 / 842);
    // Drawn from 400 with letters 28 high, the line ends about 430 points from the top: 1 - 430 /
    // 842 is about 0.49.
    EXPECT_NEAR(asset.text[1].y, 1 - 430.0 / 842, 0.02);
    EXPECT_EQ(asset.labels, (QList<Label>{{u"document"_s, 0.8}}));
    // The second argument limits the number of lines; the page has two.
    EXPECT_EQ(pdfTextBoxes(file, 1).size(), 1);
}

TEST_F(PictureAnalysisTest, ATurnedPageSwapsItsSidesAndIsRecognised)
{
    // Starts near the lower left and runs upwards, so that the quarter turn made by qpdf brings it
    // level.
    const QUrl upright = pdf(u"upright.pdf"_s, {{u"TURNED PAGE"_s, {200, 700}}}, 60, true);
    const QUrl turned = qpdf(upright, u"turned.pdf"_s, {}, {u"--rotate=+90"_s, u"--"_s});
    // The text layer gives no boxes for a turned page, so the words found below must come from
    // recognition.
    EXPECT_TRUE(pdfTextBoxes(turned, kPdfLines).isEmpty());
    const VisualAsset asset = analyzeDocument(turned, services);
    EXPECT_EQ(asset.width, 842);
    EXPECT_EQ(asset.height, 595);
    lineWith(asset.text, u"TURNED PAGE"_s);
}

TEST_F(PictureAnalysisTest, LockedAndDamagedPdfsFail)
{
    const QUrl plain = pdf(u"plain.pdf"_s, {{u"Secret"_s, {40, 40}}});
    // With a user password set, the PDF does not open without it.
    const QUrl locked =
        qpdf(plain, u"locked.pdf"_s, {u"--encrypt"_s, u"user"_s, u"owner"_s, u"256"_s, u"--"_s});
    QFile whole(localPath(plain));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A PDF's cross-reference table and trailer stand at its end, so the first third of the file
    // lacks them.
    const QUrl truncated = fileURL(temp.file(u"truncated.pdf"_s, whole.read(whole.size() / 3)));
    for (const QUrl& file : {locked, truncated}) {
        EXPECT_EQ(failureOf([&] { analyzeImage(file, services); }), Failure::Reason::corruptFile)
            << file.toString().toStdString();
        // The two functions below report the same files by an empty result, where analyzeImage
        // throws.
        EXPECT_TRUE(pdfTextBoxes(file, kPdfLines).isEmpty());
        EXPECT_FALSE(renderDocument(file, 768));
    }
}

TEST_F(PictureAnalysisTest, AnSvgsTextIsRecognisedAndItsSizeIsInPoints)
{
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='300' viewBox='0 0 800 300'>"
        "<rect width='800' height='300' fill='white'/>"
        "<text x='40' y='180' font-family='DejaVu Sans' font-weight='bold' font-size='110'>VECTOR</text></svg>";
    const VisualAsset asset = analyzeImage(fileURL(temp.file(u"page.svg"_s, svg)), services);
    // The SVG's width and height attributes are taken over one for one as points.
    EXPECT_EQ(asset.width, 800);
    EXPECT_EQ(asset.height, 300);
    lineWith(asset.text, u"VECTOR"_s);
    EXPECT_EQ(asset.labels, (QList<Label>{{u"document"_s, 0.8}}));
}

TEST_F(PictureAnalysisTest, AnSvgOfAHugeSizeIsDrawnSmall)
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='50000' "
                           "viewBox='0 0 100000 50000'><rect width='50000' height='50000' fill='blue'/></svg>";
    const QUrl file = fileURL(temp.file(u"huge.svg"_s, svg));
    const std::optional<Rendering> rendering = renderDocument(file, 768);
    ASSERT_TRUE(rendering);
    // The longer side becomes 768 and the other follows: 768 * 50000 / 100000 = 384. The size in
    // points stays that of the file.
    EXPECT_EQ(rendering->picture.size(), QSize(768, 384));
    EXPECT_EQ(rendering->points, QSizeF(100000, 50000));
    const VisualAsset asset = analyzeDocument(file, services);
    EXPECT_EQ(asset.width, 100000);
    ASSERT_FALSE(asset.colors.isEmpty());
    // Blue fills only the left half; the right half is never drawn and does not outrank it.
    EXPECT_EQ(asset.colors.first().name, u"blue"_s);
    // An SVG with neither a size nor content gives no rendering.
    EXPECT_FALSE(renderDocument(fileURL(temp.file(u"empty.svg"_s, "<svg xmlns='http://www.w3.org/2000/svg'/>")), 768));
}

TEST_F(PictureAnalysisTest, AThumbnailRecordHasNoSizeAndReadsTextOnlyWhenWideEnough)
{
    // The files are pipes: their content is never read.
    const auto placeholder = [&](const QString& name) {
        const QByteArray path = nativePath(temp / name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda must
        // return the URL.
        EXPECT_EQ(::mkfifo(path.constData(), 0600), 0);
        return fileURL(path);
    };
    const QUrl wide = placeholder(u"wide.jpg"_s);
    cacheThumbnail(wide, test::textPicture({512, 384}, u"HARBOUR"_s, {30, 100}, 80));
    const VisualAsset read = analyzeThumbnail(wide, services);
    EXPECT_TRUE(read.lowRes);
    // A thumbnail does not tell how large the original is, so the size stays 0 and lowRes marks
    // the record.
    EXPECT_EQ(read.width, 0);
    EXPECT_EQ(read.height, 0);
    lineWith(read.text, u"HARBOUR"_s);
    EXPECT_EQ(read.labels, (QList<Label>{{u"document"_s, 0.8}}));
    EXPECT_FALSE(read.colors.isEmpty());

    const QUrl narrow = placeholder(u"narrow.jpg"_s);
    // 255 pixels wide but 384 high: the width decides whether text is read, not the longer side.
    cacheThumbnail(narrow, test::textPicture({255, 384}, u"HARBOUR"_s, {5, 100}, 40));
    const VisualAsset unread = analyzeThumbnail(narrow, services);
    EXPECT_TRUE(unread.text.isEmpty());
    EXPECT_TRUE(unread.lowRes);

    // The file itself exists here; it is the missing thumbnail that counts as noSuchFile.
    EXPECT_EQ(failureOf([&] { analyzeThumbnail(placeholder(u"uncached.jpg"_s), services); }),
              Failure::Reason::noSuchFile);
}

TEST(PictureAnalysisRulesTest, LinesFromThreeTenthsOnAreKeptWithBoxesFromTheLowerLeft)
{
    const QList<TextRecognition::Line> lines{
        {u"kept"_s, 0.3, QRect(100, 50, 200, 25)},
        {u"dropped"_s, 0.29, QRect(0, 0, 10, 10)},
        {u"sure"_s, 0.97, QRect(0, 180, 400, 20)},
    };
    const QList<TextBox> kept = keptLines(lines, QSize(400, 200));
    ASSERT_EQ(kept.size(), 2);
    // In a 400 x 200 picture: x = 100 / 400 = 0.25, width = 200 / 400 = 0.5, height = 25 / 200 =
    // 0.125. The box ends 50 + 25 = 75 from the top, so y = 1 - 75 / 200 = 0.625.
    EXPECT_EQ(kept[0], (TextBox{u"kept"_s, 0.25, 0.625, 0.5, 0.125, std::nullopt}));
    EXPECT_EQ(kept[1], (TextBox{u"sure"_s, 0, 0, 1, 0.1, std::nullopt}));
    // A default QSize is -1 by -1, by which no box can be normalised, so every line is dropped.
    EXPECT_TRUE(keptLines(lines, QSize()).isEmpty());
}

TEST(PictureAnalysisRulesTest, LabelsFromOneTenthOnAreKeptMostConfidentFirstAtMostForty)
{
    // "c" and "d" are equally confident and keep their given order, so the sort has to be stable.
    // "b" at exactly 0.1 stays.
    EXPECT_EQ(keptLabels({{u"a"_s, 0.09}, {u"b"_s, 0.1}, {u"c"_s, 0.5}, {u"d"_s, 0.5}, {u"e"_s, 0.7}}),
              (QList<Label>{{u"e"_s, 0.7}, {u"c"_s, 0.5}, {u"d"_s, 0.5}, {u"b"_s, 0.1}}));
    QList<Label> many;
    // Confidences run from 0.1 to 0.64, so all 55 pass the limit and only the cap of forty drops
    // any: 54 down to 15 remain.
    for (int index = 0; index < 55; ++index)
        many.append({u"label%1"_s.arg(index), 0.1 + index / 100.0});
    const QList<Label> kept = keptLabels(many);
    ASSERT_EQ(kept.size(), 40);
    EXPECT_EQ(kept.first().name, u"label54"_s);
    EXPECT_EQ(kept.last().name, u"label15"_s);
}

TEST(PictureAnalysisRulesTest, SupportedFilesAndExifDates)
{
    // The suffix is taken from the file name alone, so the dot in the folder "/v.jpg" does not
    // count, while ".png" counts as a suffix even with nothing before it.
    const struct {
        const char* path;
        bool supported;
    } table[] = {
        {"/v/clip.MOV", true}, {"/v/page.svg", true},  {"/v/photo.jp2", true}, {"/v/Scan.PDF", true},
        {"/v/notes.txt", false}, {"/v/README", false}, {"/v.jpg/README", false}, {"/v/.png", true},
    };
    for (const auto& row : table)
        EXPECT_EQ(isSupported(QUrl::fromLocalFile(QString::fromUtf8(row.path))), row.supported) << row.path;
    EXPECT_EQ(exifDate(u"2021:07:04 18:30:00"_s),
              double(QDateTime(QDate(2021, 7, 4), QTime(18, 30)).toSecsSinceEpoch()));
    // The last text has the right form but month 13 and day 40, so matching the pattern is not
    // enough; a date without a time is refused too.
    for (const QString& malformed : {u"2021-07-04 18:30:00"_s, u"2021:07:04"_s, u""_s, u"2021:13:40 18:30:00"_s})
        EXPECT_FALSE(exifDate(malformed)) << malformed.toStdString();
}

} // namespace
} // namespace tarnwick::VisualAnalysis
