/*
 * Checks the sheets that put several pictures into one image, and the previews made for pictures,
 * videos, PDF pages and files held in the cloud. The sheet tests use frames of flat colour, so one
 * pixel probed at a known offset from a cell's corner tells frame, background and number square
 * apart. Their expected sizes rest on cells 400 wide with gaps of 6 around and between them. The
 * fixture's tests write real files to a temporary home, and its placeholder list says which of
 * them count as cloud-only.
 */
#include "search/vlm/VisionPreviews.h"

#include "VisionFixtures.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VisionLM {
namespace {

using test::solid;

// The background expected in gaps, empty cells and the bars beside a fitted frame.
constexpr QRgb kGrey = 0xFF1A1A1A;

// The hue moves on by 50 a frame: 0, 50, 100 and so on up to 250 for six. Hues end at 359, so a
// ninth frame would leave the range QColor accepts.
QList<QImage> frames(int count, QSize size)
{
    QList<QImage> list;
    for (int index = 0; index < count; ++index)
        list.append(solid(size, QColor::fromHsv(index * 50, 255, 255)));
    return list;
}

// Compares channel by channel without alpha; the tolerance leaves room for rounding in scaling and
// blending.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The top-left corner of cell `index` of a sheet of `columns` columns.
QPoint cellCorner(int index, int columns, int cell, int cellHeight)
{
    // Each cell is followed by one gap, and the outer edge adds one more. With 3 columns and cells
    // of 400 × 225, index 5 is column 2 in row 1, so x is 2 × 406 + 6 = 818 and y is 231 + 6 =
    // 237.
    return {(index % columns) * (cell + kSheetGap) + kSheetGap, (index / columns) * (cellHeight + kSheetGap) + kSheetGap};
}

TEST(ContactSheet, GridSizesFollowTheCountAndTheFirstPicturesShape)
{
    struct Case {
        const char* name;
        QList<QImage> pictures;
        QSize sheet;
    };
    // Three columns of 400 and four gaps of 6 make 1224. Wide frames give cells 400 × 1080 / 1920
    // = 225 high, so two rows take 450 + 18 = 468, while two rows of square cells take 800 + 18 =
    // 818.
    const std::vector<Case> cases{
        {"six wide frames", frames(6, {1920, 1080}), {1224, 468}},
        {"six tall frames get square cells", frames(6, {1080, 1920}), {1224, 818}},
        {"four frames in two rows", frames(4, {1920, 1080}), {1224, 468}},
        {"two frames in one row", frames(2, {1920, 1080}), {2 * 400 + 18, 225 + 12}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        EXPECT_EQ(contactSheet(one.pictures, 400, true).size(), one.sheet);
    }
    EXPECT_TRUE(contactSheet({}, 400, true).isNull());
    const QImage lone = solid({50, 30}, Qt::red);
    EXPECT_EQ(contactSheet({lone}, 400, true), lone) << "one picture comes back as it is, unnumbered";
}

TEST(ContactSheet, TallFramesAreFittedAndCentredOnDarkGreyInSquareCells)
{
    const QList<QImage> tall = frames(6, {1080, 1920});
    const QImage sheet = contactSheet(tall, 400, false);
    ASSERT_EQ(sheet.size(), QSize(1224, 818));
    for (int index = 0; index < 6; ++index) {
        const QPoint corner = cellCorner(index, 3, 400, 400);
        SCOPED_TRACE(index);
        // 225 × 400 in the middle of the 400 × 400 cell.
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(200, 200)), tall[index].pixel(0, 0)));
        // The fitted frame covers about 87.5 to 312.5 across the cell, so 89 is just inside it,
        // and 86 and 314 are just outside.
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(89, 200)), tall[index].pixel(0, 0)));
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(86, 200)), kGrey));
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(314, 200)), kGrey));
    }
    EXPECT_TRUE(near(sheet.pixel(2, 2), kGrey)) << "the edge gap";
    EXPECT_TRUE(near(sheet.pixel(403, 100), kGrey)) << "the gap between cells";
}

TEST(ContactSheet, AShortLastRowStaysDarkAndNumbersSitAtEachCellsCorner)
{
    const QList<QImage> wide = frames(4, {1920, 1080});
    const QImage sheet = contactSheet(wide, 400, true);
    ASSERT_EQ(sheet.size(), QSize(1224, 468));
    const QPoint empty = cellCorner(5, 3, 400, 225);
    EXPECT_TRUE(near(sheet.pixel(empty + QPoint(200, 112)), kGrey));
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const QPoint corner = cellCorner(index, 3, 400, 225);
        const QRgb frame = wide[index].pixel(0, 0);
        // The 28-pixel square, 6 in from the corner, darkens the frame to 30 %.
        const QRgb shaded = qRgb(qRed(frame) * 3 / 10, qGreen(frame) * 3 / 10, qBlue(frame) * 3 / 10);
        // The square covers 6 to 33 both ways, so 7 and 33 probe just inside two opposite corners
        // and 36 lies beyond it.
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(7, 7)), shaded, 10));
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(33, 33)), shaded, 10));
        EXPECT_TRUE(near(sheet.pixel(corner + QPoint(36, 36)), frame)) << "outside the square";
        // The white number lies inside the square.
        bool white = false;
        // A darkened frame has no channel above 255 × 3 / 10 = 76, so a grey value over 200 can
        // only come from the number.
        for (int y = 8; y < 33 && !white; ++y)
            for (int x = 8; x < 33 && !white; ++x)
                white = qGray(sheet.pixel(corner + QPoint(x, y))) > 200;
        EXPECT_TRUE(white);
    }
    const QImage plain = contactSheet(wide, 400, false);
    EXPECT_TRUE(near(plain.pixel(cellCorner(0, 3, 400, 225) + QPoint(7, 7)), wide[0].pixel(0, 0)));
}

TEST(ContactSheet, AWideFirstFrameSetsTheCellsAndATallOneIsFittedInsideThem)
{
    const QImage wide = solid({1920, 1080}, Qt::red);
    const QImage tall = solid({1080, 1920}, Qt::blue);
    const QImage sheet = contactSheet({wide, tall}, 400, false);
    ASSERT_EQ(sheet.size(), QSize(818, 237));
    const QPoint second = cellCorner(1, 2, 400, 225);
    // 126.5 wide in the middle of the 400 × 225 cell.
    EXPECT_TRUE(near(sheet.pixel(second + QPoint(200, 112)), qRgb(0, 0, 255)));
    // The tall frame lies between about 137 and 263 across the cell, so 130 and 270 fall in the
    // bars beside it.
    EXPECT_TRUE(near(sheet.pixel(second + QPoint(130, 112)), kGrey));
    EXPECT_TRUE(near(sheet.pixel(second + QPoint(270, 112)), kGrey));
}

// A clip whose shots are not found: its times spread evenly.
class NoShots final : public ShotSource {
public:
    std::optional<QList<Shot>> analysis(const QByteArray&) const override { return std::nullopt; }
};

class VisionPreviewsTest : public test::TempHomeTest {
protected:
    test::NamedPlaceholders placeholders;
};

TEST_F(VisionPreviewsTest, APortraitVideosSheetHasSixNumberedSquareCells)
{
    const QString clip = temp / u"portrait.mp4"_s;
    // Twelve seconds without shots give six evenly spread times, two seconds apart.
    ASSERT_TRUE(test::makeClip(clip, {.size = {1080, 1920}, .seconds = 12, .rate = 5}));
    const QImage sheet = videoContactSheet(fileURL(clip), 6, 400, NoShots());
    EXPECT_EQ(sheet.size(), QSize(1224, 818));
    EXPECT_FALSE(near(sheet.pixel(cellCorner(5, 3, 400, 400) + QPoint(200, 200)), kGrey)) << "the sixth frame is there";
}

TEST_F(VisionPreviewsTest, AVideoWithoutADurationGivesNoFrameNorSheetAndOneFrameComesBare)
{
    const QUrl broken = fileURL(temp.file(u"broken.mov"_s, QByteArray(4096, 'x')));
    EXPECT_TRUE(videoContactSheet(broken, 6, 400).isNull());
    EXPECT_TRUE(videoFrame(broken, 640, 0.5).isNull());

    const QString single = temp / u"one frame.mp4"_s;
    ASSERT_TRUE(test::makeClip(single, {.size = {320, 180}, .seconds = 0.04}));
    const QImage sheet = videoContactSheet(fileURL(single), 6, 400);
    ASSERT_FALSE(sheet.isNull());
    // Even two cells in one row would make a sheet 818 wide, so a longer side of at most 400 rules
    // a sheet out.
    EXPECT_LE(std::max(sheet.width(), sheet.height()), 400) << "a bare frame, not a sheet";
    EXPECT_NE(sheet.width(), 818);
}

TEST_F(VisionPreviewsTest, PreviewsTakeTheRouteOfTheFileAndStayWithinTheSideAskedFor)
{
    const QString picture = temp / u"wide.png"_s;
    ASSERT_TRUE(solid({2000, 1000}, Qt::green).save(picture));
    EXPECT_EQ(previewImage(fileURL(picture), 640, placeholders).size(), QSize(640, 320));

    const QString clip = temp / u"CLIP.MOV"_s;
    ASSERT_TRUE(test::makeClip(clip, {.size = {1280, 720}, .seconds = 3}));
    EXPECT_EQ(previewImage(fileURL(clip), 640, placeholders).size(), QSize(640, 360));

    const QString pdf = temp / u"page.pdf"_s;
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::shiftedCropBoxPdf());
    file.close();
    // The copy holds the same PDF bytes, so both names must give the same page. The file is closed
    // first so that everything written has reached it before the copy.
    ASSERT_TRUE(QFile::copy(pdf, temp / u"Logo.AI"_s));
    for (const QString& name : {u"page.pdf"_s, u"Logo.AI"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QImage page = previewImage(fileURL(temp / name), 600, placeholders);
        ASSERT_EQ(page.size(), QSize(600, 400)) << "the crop box's 300 × 200 points";
        // The box's lower-left corner lands on the picture's lower-left.
        EXPECT_TRUE(near(page.pixel(10, 390), qRgb(255, 0, 0)));
        // At two pixels a point the red square takes up x 0 to 99 and y 300 to 399, so 110 is to
        // the right of it and 290 is above it.
        EXPECT_TRUE(near(page.pixel(110, 390), qRgb(255, 255, 255)));
        EXPECT_TRUE(near(page.pixel(10, 290), qRgb(255, 255, 255)));
    }
}

TEST_F(VisionPreviewsTest, ACloudOnlyFileIsSeenOnlyThroughItsCachedThumbnail)
{
    // A named pipe: reading it would wait for a writer for ever.
    const QByteArray path = nativePath(temp / u"cloud.mov"_s);
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    placeholders.add(fileURL(path));
    EXPECT_TRUE(previewImage(fileURL(path), 640, placeholders).isNull()) << "no thumbnail yet";
    // The thumbnail has to carry the file's own modification time, since the desktop's thumbnail
    // standard takes one with another time as outdated. stat reads that time without opening the
    // pipe.
    struct stat status {};
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    test::cacheThumbnail(path, {256, 144}, Qt::blue, status.st_mtim.tv_sec);
    const QImage thumbnail = previewImage(fileURL(path), 640, placeholders);
    // The thumbnail comes back at its own size and is not enlarged to the 640 asked for.
    EXPECT_EQ(thumbnail.size(), QSize(256, 144));
}

} // namespace
} // namespace tarnwick::VisionLM
