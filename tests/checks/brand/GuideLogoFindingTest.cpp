/*
 * Checks how a brand guide's logo is found in its PDF and then kept. The first tests take the
 * search apart: the order in which pages are tried, the box of the mark on a small raster, and the
 * margin and resolution of the crop. The next group writes small PDFs and runs the whole search on
 * them, from page text to cropped image. The last group saves a found logo into the guide's
 * folder, where the file has to be written before the guide names it, and asks which picture
 * stands for the guide.
 */
#include "checks/brand/BrandStore.h"
#include "checks/brand/GuideLogo.h"
#include "support/MarkedBooks.h"
#include "support/ReadOnlyFolder.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandCheck::Raster;
using test::MarkedPage;

// Both colours are strongly saturated, so they count as colourful ink, and they lie 440 apart in
// summed channel difference, far beyond the 60 that shareOf allows.
const QColor kRed(230, 20, 30);
const QColor kBlue(20, 60, 220);

// A raster of the picture at its own size: `fills` on a `page` ground.
Raster rasterOf(QSize size, const QList<std::pair<QRect, QColor>>& fills, QColor page = Qt::white)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(page);
    QPainter painter(&picture);
    for (const auto& [area, colour] : fills)
        painter.fillRect(area, colour);
    painter.end();
    // The limit is the picture's own longer side, so nothing is scaled and a painted rectangle
    // keeps its exact pixels in the raster.
    return BrandCheck::rgbaPixels(picture, std::max(size.width(), size.height()));
}

// The share of the picture's pixels close to `colour`.
double shareOf(const QImage& picture, QColor colour)
{
    qint64 close = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The sum is compared with 60 before it is added, so each pixel adds 0 or 1. A pixel
            // of (240, 30, 40) is 10 + 10 + 10 = 30 from kRed and counts.
            close += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                         + std::abs(pixel.blue() - colour.blue())
                     < 60;
        }
    }
    // The product is taken in 64 bits. A picture without pixels would give 0/0, so callers first
    // assert that a logo was found.
    return double(close) / (qint64(picture.width()) * picture.height());
}

TEST(GuideLogoPageOrderTest, PagesThatSpeakOfTheLogoComeFirstThenTheRestInPageOrder)
{
    const QStringList plain{u"Colours"_s, u"Type"_s, u"Grid"_s, u"Voice"_s};
    const struct {
        QStringList pages;
        // Zero-based page indices: in the first row "Our Logo" is page 4 and leads, and the others
        // follow as 0, 1, 2, 3, 5, 6.
        QList<int> order;
    } table[] = {
        {{u"Intro"_s, u"Colours"_s, u"Type"_s, u"Grid"_s, u"Our Logo"_s, u"Voice"_s, u"Imagery"_s},
         {4, 0, 1, 2, 3, 5, 6}},
        {plain, {0, 1, 2, 3}},
        // Plain substrings in any case and script: logotypes, Czech and
        // Russian forms, the other names of a mark.
        {{u"Typography"_s, u"LOGOTYPE usage"_s, u"Použití loga"_s, u"Логотип"_s, u"The WORDMARK"_s, u"Эмблема"_s,
          u"Brandmark"_s, u"An identifier"_s, u"logem"_s, u"emblems"_s, u"Photography"_s},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10}},
        {{}, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.pages.join(u" | "_s).toStdString());
        EXPECT_EQ(BrandCheck::logoPageOrder(row.pages), row.order);
    }
}

TEST(GuideLogoBoxTest, TheMarkIsTheLargestCompactColourfulGroupOfInk)
{
    const QSize page(200, 150);
    // Each refused shape is meant to break the limit its text names. The panel has 140 × 95 of
    // 30000 pixels, 44.3 %, so it is over the 40 % for a box but still under the 45 % for a page's
    // ink. The dot is 6 % wide and 7.3 % high.
    const struct {
        const char* what;
        Raster raster;
        // In fractions of the page, not pixels: QRect(20, 30, 40, 30) on 200 × 150 is 0.1, 0.2,
        // 0.2, 0.2. No value means that no mark may be found.
        std::optional<QRectF> box;
    } table[] = {
        {"a red mark on white", rasterOf(page, {{QRect(20, 30, 40, 30), kRed}}), QRectF(0.1, 0.2, 0.2, 0.2)},
        {"the same mark in black: neutral ink on a neutral page", rasterOf(page, {{QRect(20, 30, 40, 30), Qt::black}}),
         std::nullopt},
        {"a grey mark", rasterOf(page, {{QRect(20, 30, 40, 30), QColor(90, 90, 90)}}), std::nullopt},
        {"a thin rule across the page (aspect above 6)", rasterOf(page, {{QRect(10, 70, 180, 12), kRed}}),
         std::nullopt},
        {"a dot: each side under 8 %", rasterOf(page, {{QRect(50, 50, 12, 11), kRed}}), std::nullopt},
        {"a panel whose box covers more than 40 %", rasterOf(page, {{QRect(30, 27, 140, 95), kRed}}), std::nullopt},
        {"a page more than 45 % ink", rasterOf(page, {{QRect(10, 8, 180, 134), kRed}}), std::nullopt},
        {"two equal marks: the first reached in row-major order",
         rasterOf(page, {{QRect(20, 90, 30, 30), kBlue}, {QRect(140, 20, 30, 30), kRed}}), QRectF(0.7, 20.0 / 150, 0.15, 0.2)},
        {"of two marks the one with more ink, reached later",
         rasterOf(page, {{QRect(20, 10, 20, 20), kBlue}, {QRect(100, 80, 40, 40), kRed}}),
         QRectF(0.5, 80.0 / 150, 0.2, 40.0 / 150)},
        {"parts a few pixels apart are one mark; the box is of the ink only",
         rasterOf(page, {{QRect(20, 30, 20, 30), kRed}, {QRect(43, 30, 20, 30), kRed}}),
         QRectF(0.1, 0.2, 0.215, 0.2)},
        {"a white mark on a coloured page", rasterOf(page, {{QRect(20, 30, 40, 30), Qt::white}}, kBlue),
         QRectF(0.1, 0.2, 0.2, 0.2)},
        {"a raster of 15 pixels a side", rasterOf(QSize(15, 15), {{QRect(5, 5, 5, 5), kRed}}), std::nullopt},
        {"16 pixels a side is enough", rasterOf(QSize(16, 16), {{QRect(6, 6, 4, 4), kRed}}),
         QRectF(0.375, 0.375, 0.25, 0.25)},
        {"nothing but white", rasterOf(page, {}), std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const std::optional<QRectF> box = BrandCheck::logoBox(row.raster);
        // This has to stop the test on a mismatch, since the lines below read both boxes.
        ASSERT_EQ(box.has_value(), row.box.has_value());
        if (box) {
            // Fractions such as 20/150 are not exact in binary, hence a tolerance; a box wrong by
            // one pixel would be off by at least 0.005 and still fail.
            EXPECT_NEAR(box->x(), row.box->x(), 1e-9);
            EXPECT_NEAR(box->y(), row.box->y(), 1e-9);
            EXPECT_NEAR(box->width(), row.box->width(), 1e-9);
            EXPECT_NEAR(box->height(), row.box->height(), 1e-9);
        }
    }
}

TEST(GuideLogoBoxTest, ErasedImageAreasAreNeverInk)
{
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(QRect(20, 30, 40, 30), kRed);
    // Shows that the mark is found before the erasure, so that the missing box at the end can only
    // come from it.
    ASSERT_TRUE(BrandCheck::logoBox(BrandCheck::rgbaPixels(picture, 200)));
    // The area runs from 10 to 90 pixels across and from 15 to 75 down, which covers the whole
    // mark.
    const QImage erased = BrandCheck::eraseImageAreas(picture, {QRectF(0.05, 0.1, 0.4, 0.4)});
    // The source format has no alpha channel, so the erased copy must come back in one that has.
    EXPECT_EQ(erased.pixelColor(40, 45).alpha(), 0);
    EXPECT_EQ(erased.pixelColor(150, 100), QColor(Qt::white)) << "outside the areas the picture stays";
    EXPECT_FALSE(BrandCheck::logoBox(BrandCheck::rgbaPixels(erased, 200)));
}

TEST(GuideLogoBoxTest, TheRasterKeepsTheAspectAndTruncatesItsSides)
{
    QImage picture(1000, 333, QImage::Format_RGB32);
    picture.fill(kRed);
    // 333 × 200 / 1000 is 66.6, which becomes 66 rows. The bytes are four to a pixel without
    // padding between rows.
    const Raster raster = BrandCheck::rgbaPixels(picture, 200);
    EXPECT_EQ(raster.width, 200);
    EXPECT_EQ(raster.height, 66);
    EXPECT_EQ(raster.bytes.size(), 200 * 66 * 4);
    EXPECT_EQ(raster.pixel(10, 10)[0], kRed.red());
    EXPECT_EQ(raster.pixel(10, 10)[3], 255);
    // all_of also holds for an empty buffer, so this only asks that a null picture yields no
    // non-zero byte.
    const Raster none = BrandCheck::rgbaPixels(QImage(), 200);
    EXPECT_TRUE(std::all_of(none.bytes.cbegin(), none.bytes.cend(), [](char byte) { return byte == 0; }));
}

TEST(GuideLogoBoxTest, TheBoxGrowsBySixPercentOfItsLongerSideWithinThePageAndSetsTheCropsResolution)
{
    // The longer side is taken in page fractions: 0.2 × 0.06 = 0.012 goes on every side, and the
    // right edge at 1.012 is cut to 1.
    const QRectF edge = BrandCheck::grownLogoBox(QRectF(0.85, 0.1, 0.15, 0.2));
    EXPECT_NEAR(edge.left(), 0.838, 1e-9);
    EXPECT_NEAR(edge.top(), 0.088, 1e-9);
    EXPECT_NEAR(edge.right(), 1.0, 1e-9) << "cut at the page's edge";
    EXPECT_NEAR(edge.bottom(), 0.312, 1e-9);
    // 0.03 is added on each side, but left and top are already at 0, so the width grows only on
    // the right.
    const QRectF corner = BrandCheck::grownLogoBox(QRectF(0, 0, 0.5, 0.2));
    EXPECT_EQ(corner.topLeft(), QPointF(0, 0));
    EXPECT_NEAR(corner.width(), 0.53, 1e-9);

    const struct {
        QRectF box;
        QSizeF points;
        // Aims at 480 pixels for the box's longer side, 480 × 72 / points, held between 72 and 300
        // dpi. For 240 points that is 144.
        double dpi;
    } table[] = {
        {QRectF(0, 0, 0.15, 0.1), {400, 300}, 300},   // 60 points long: 576 dpi, clamped
        {QRectF(0, 0, 0.8, 0.1), {1200, 900}, 72},    // 960 points long: 36 dpi, clamped
        {QRectF(0, 0, 0.3, 0.4), {400, 300}, 288},    // 120 points: 480 pixels at 288 dpi
        {QRectF(0, 0, 0.1, 0.8), {400, 300}, 144},    // the taller side counts: 240 points
    };
    for (const auto& row : table)
        EXPECT_NEAR(BrandCheck::logoDpi(row.box, row.points), row.dpi, 1e-9) << row.box.width() << " × " << row.points.width();
}

class GuideLogoFindingTest : public test::TempFolderTest {
protected:
    QUrl book(const QList<MarkedPage>& pages, QSizeF size = {400, 300})
    {
        // The counter gives each book its own file, so a test can write several without replacing
        // an earlier one.
        const QString path = temp / u"book %1.pdf"_s.arg(++books_);
        test::writeMarkedBook(path, pages, size);
        return fileURL(path);
    }

    std::optional<QImage> logo(const QUrl& pdf, int pages = 40) { return BrandCheck::logoImage(pdf, pages, going_); }

    // Stays uncancelled; the test of a stopped search uses a flag of its own.
    CancelFlag going_;
    int books_ = 0;
};

TEST_F(GuideLogoFindingTest, ThePageThatNamesTheLogoIsSearchedFirst)
{
    QList<MarkedPage> pages;
    for (int page = 1; page <= 7; ++page)
        pages.append({u"Chapter %1"_s.arg(page)});
    // Both marks have the same place and size, so only the order of the pages can decide between
    // them.
    pages[0].marks = {{QRectF(60, 60, 200, 150), kBlue}};
    pages[4].text = u"Our Logo and its clear space"_s;
    pages[4].marks = {{QRectF(60, 60, 200, 150), kRed}};
    const std::optional<QImage> found = logo(book(pages));
    ASSERT_TRUE(found);
    // The 200 × 150 mark is half the page each way and its grown box 0.56, so red fills about 0.25
    // / 0.3136 = 80 % of the crop and white the rest.
    EXPECT_GT(shareOf(*found, kRed), 0.6) << "page 5's red mark, not page 1's blue one";
    EXPECT_EQ(shareOf(*found, kBlue), 0);

    pages[4].text = u"Chapter 5"_s;
    const std::optional<QImage> inOrder = logo(book(pages));
    ASSERT_TRUE(inOrder);
    EXPECT_GT(shareOf(*inOrder, kBlue), 0.6) << "without a logo word the first page with a mark gives it";
}

TEST_F(GuideLogoFindingTest, ABlackMarkIsPassedOverForALaterColouredOne)
{
    const std::optional<QImage> found = logo(book({{u"Mark"_s, {{QRectF(60, 60, 200, 150), Qt::black}}},
                                                   {u"Colours"_s},
                                                   {u"Mark in colour"_s, {{QRectF(100, 80, 120, 90), kRed}}}}));
    ASSERT_TRUE(found);
    EXPECT_GT(shareOf(*found, kRed), 0.6);
    // Naming the logo only moves a page forward; it does not make black ink acceptable.
    EXPECT_FALSE(logo(book({{u"Logo"_s, {{QRectF(60, 60, 200, 150), Qt::black}}}})));
}

TEST_F(GuideLogoFindingTest, APhotographIsNoMark)
{
    const MarkedPage photo{u"Imagery and our logo"_s, {}, test::colourfulPhoto(), QRectF(5, 20, 390, 275)};
    EXPECT_FALSE(logo(book({photo})));
    // The photo's page names the logo and is tried first, so the search has to go on after a page
    // that yields nothing.
    const std::optional<QImage> found = logo(book({photo, {u"Mark"_s, {{QRectF(100, 80, 120, 90), kRed}}}}));
    ASSERT_TRUE(found);
    EXPECT_GT(shareOf(*found, kRed), 0.6);
}

TEST_F(GuideLogoFindingTest, TheCropIsAbout480PixelsLongAndHoldsTheWholeMark)
{
    // 250 × 150 points, 280 × 172.5 once grown: drawn at about 123 dpi.
    const std::optional<QImage> found = logo(book({{u"Logo"_s, {{QRectF(75, 75, 250, 150), kRed}}}}));
    ASSERT_TRUE(found);
    EXPECT_NEAR(std::max(found->width(), found->height()), 480, 3);
    EXPECT_NEAR(double(found->width()) / found->height(), 280.0 / 172.5, 0.05);
    // The margin of white around the mark on every side.
    for (const QPoint corner : {QPoint(2, 2), QPoint(found->width() - 3, found->height() - 3)})
        EXPECT_EQ(found->pixelColor(corner), QColor(Qt::white));
    EXPECT_NEAR(shareOf(*found, kRed), (250.0 * 150) / (280.0 * 172.5), 0.05);
}

TEST_F(GuideLogoFindingTest, SmallAndLargeMarksAreDrawnAtTheClampedResolutions)
{
    // The search raster sees a page of 400 points as 200 pixels, so the box
    // is known to a pixel: 2 points here, 6 on the larger page.
    // 60 points long: 300 dpi (not 576), its grown box 67.2 points long.
    const std::optional<QImage> small = logo(book({{u"Logo"_s, {{QRectF(170, 130, 60, 40), kRed}}}}));
    ASSERT_TRUE(small);
    // 67.2 points at 300 dpi are 280 pixels. One raster pixel of 2 points is about 8 pixels here,
    // which the tolerance of 12 takes in.
    EXPECT_NEAR(small->width(), 67.2 * 300 / 72, 12);
    // 960 points long on a larger page: 72 dpi (not 32).
    const std::optional<QImage> large =
        logo(book({{u"Logo"_s, {{QRectF(120, 350, 960, 200), kRed}}}}, QSizeF(1200, 900)));
    ASSERT_TRUE(large);
    EXPECT_NEAR(large->width(), 960 * 1.12, 20);
}

TEST_F(GuideLogoFindingTest, AMarkAtThePageEdgeIsCroppedToTheEdge)
{
    const std::optional<QImage> found = logo(book({{u"Logo"_s, {{QRectF(340, 100, 60, 60), kRed}}}}));
    ASSERT_TRUE(found);
    // Halfway down, the row crosses the mark itself and not the white margin above or below it.
    const int middle = found->height() / 2;
    EXPECT_EQ(found->pixelColor(found->width() - 1, middle), kRed) << "the mark reaches the crop's right edge";
    EXPECT_EQ(found->pixelColor(1, middle), QColor(Qt::white)) << "grown on the left";
    // 0.162 of the page's width and 0.224 of its height at 300 dpi.
    EXPECT_NEAR(found->width(), 0.162 * 400 * 300 / 72, 10);
    // The height has room to grow on both sides, 0.2 + 2 × 0.012, while the width gains only
    // 0.012.
    EXPECT_NEAR(found->height(), 0.224 * 300 * 300 / 72, 10);
}

TEST_F(GuideLogoFindingTest, APageOf200InchesIsDrawnWithinTheCap)
{
    const std::optional<QImage> found =
        logo(book({{u"Logo"_s, {{QRectF(1000, 1000, 3000, 2000), kRed}}}}, QSizeF(14400, 14400)));
    ASSERT_TRUE(found);
    EXPECT_GT(shareOf(*found, kRed), 0.6);
    // The grown box is about 3360 points wide. At 72 dpi the whole page
    // would be 207 megapixels: it is drawn with 40, about 6325 pixels a
    // side, and the crop is cut from that (the raster knows the box to 72
    // points here).
    EXPECT_NEAR(found->width(), 3360 * std::sqrt(40e6) / 14400, 70);
}

TEST_F(GuideLogoFindingTest, NoPdfNoPagesOrAStopGiveNone)
{
    // A mark like this is found in other tests, so a missing result below comes from the limit or
    // the stop and not from the page.
    const QUrl marked = book({{u"Logo"_s, {{QRectF(100, 80, 120, 90), kRed}}}});
    EXPECT_FALSE(logo(fileURL(temp.file(u"notes.pdf"_s, "no PDF at all"))));
    EXPECT_FALSE(logo(marked, 0)) << "a limit of no pages";
    CancelFlag stopped;
    stopped.cancel();
    EXPECT_FALSE(BrandCheck::logoImage(marked, 40, stopped));
    // Opening a pipe for reading normally blocks until someone writes to it, so a search that
    // opened it that way would hang the test here.
    ASSERT_EQ(::mkfifo(nativePath(temp / u"pipe.pdf"_s).constData(), 0600), 0);
    EXPECT_FALSE(logo(fileURL(temp / u"pipe.pdf"_s))) << "a named pipe is never waited on";
}

class GuideLogoSavingTest : public test::TempFolderTest {
protected:
    QString root() const { return temp / u"brands"_s; }
    QString saved() const { return root() + u"/G/guide-logo.png"_s; }

    static QImage picture(QColor colour)
    {
        QImage image(48, 24, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Must stay above the store, whose initialiser takes it: members are built in the order of
    // their declaration.
    Defaults defaults{temp / u"defaults.json"_s};
    BrandStore store{root(), defaults};
    BrandGuide guide{u"G"_s, u"Acme"_s};
};

TEST_F(GuideLogoSavingTest, TheLogoIsWrittenAsPngAndOnlyThenNamedByTheGuide)
{
    BrandCheck::saveGuideLogo(picture(kRed), guide, store);
    EXPECT_EQ(guide.cardLogo, u"guide-logo.png"_s);
    QImage read = QImageReader(saved(), "png").read();
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(48, 24));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(read.pixelColor(3, 3), kRed);

    BrandCheck::saveGuideLogo(picture(kBlue), guide, store);
    EXPECT_EQ(QImageReader(saved(), "png").read().pixelColor(3, 3), kBlue) << "an earlier logo is replaced";
}

TEST_F(GuideLogoSavingTest, AFolderThatCannotBeWrittenKeepsTheOldCardLogo)
{
    // The case without a logo has to come first, because the second one leaves a file behind that
    // would break its check for a missing file.
    for (const std::optional<QString>& before : {std::optional<QString>(), std::optional<QString>(u"guide-logo.png"_s)}) {
        BrandGuide changed = guide;
        changed.cardLogo = before;
        if (before)
            BrandCheck::saveGuideLogo(picture(kRed), changed, store);
        // Made only after the red logo is saved, which needs a writable folder, and destroyed at
        // the end of each pass.
        const test::ReadOnlyFolder readOnly(root() + u"/G"_s);
        EXPECT_THROW(BrandCheck::saveGuideLogo(picture(kBlue), changed, store), BrandStore::Failure);
        EXPECT_EQ(changed.cardLogo, before);
        if (before) {
            EXPECT_EQ(QImageReader(saved(), "png").read().pixelColor(3, 3), kRed) << "the old file stays whole";
        } else {
            EXPECT_FALSE(QFileInfo::exists(saved()));
        }
    }
}

TEST_F(GuideLogoSavingTest, TheLogoNeverLeavesTheGuidesFolder)
{
    // From the store's root this id leads to a sibling folder, which is where the last check of
    // this part looks.
    BrandGuide escaping{u"../outside"_s, u"Escape"_s};
    EXPECT_THROW(BrandCheck::saveGuideLogo(picture(kRed), escaping, store), BrandStore::Failure);
    EXPECT_FALSE(escaping.cardLogo);
    EXPECT_FALSE(QFileInfo::exists(temp / u"outside/guide-logo.png"_s));

    // A link in the logo's place is replaced, never written through.
    const QString elsewhere = temp.file(u"elsewhere.txt"_s, "the user's own file");
    // The folder must exist before a link can be placed in it.
    temp.folder(u"brands/G"_s);
    ASSERT_EQ(::symlink(nativePath(elsewhere).constData(), nativePath(saved()).constData()), 0);
    BrandCheck::saveGuideLogo(picture(kRed), guide, store);
    EXPECT_FALSE(QFileInfo(saved()).isSymLink());
    QFile untouched(elsewhere);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), "the user's own file");

    EXPECT_THROW(BrandCheck::saveGuideLogo(QImage(), guide, store), BrandStore::Failure) << "nothing to encode";
}

TEST_F(GuideLogoSavingTest, TheGuidesPictureIsItsFirstLogoFileElseTheFoundLogo)
{
    EXPECT_FALSE(BrandCheck::guideLogoURL(guide, store));
    guide.cardLogo = u"guide-logo.png"_s;
    EXPECT_EQ(BrandCheck::guideLogoURL(guide, store), fileURL(saved())) << "whether there or not";
    guide.logoFiles = {u"mark.svg"_s, u"mark 2.png"_s};
    EXPECT_EQ(BrandCheck::guideLogoURL(guide, store), fileURL(root() + u"/G/mark.svg"_s));
    BrandGuide escaping{u".."_s, u"Escape"_s};
    escaping.cardLogo = u"guide-logo.png"_s;
    EXPECT_FALSE(BrandCheck::guideLogoURL(escaping, store));
    // With logo files present the card logo would not be looked at, so they are removed before it
    // is tested.
    guide.logoFiles.clear();
    guide.cardLogo = u"../../x.png"_s;
    EXPECT_FALSE(BrandCheck::guideLogoURL(guide, store)) << "a card logo that is no single entry";
}

} // namespace
} // namespace tarnwick
