/*
 * Tests the recognition of approved logos in pictures, with pictures drawn in code so that no
 * image files are needed. The drawing helpers make a logo, a different mark and seeded
 * photograph-like images, and others paste or recompress them as happens in real layouts. The
 * fixture saves pictures in a temporary folder and runs logoFindings on them, while one table test
 * calls logoDistance directly. The findings are then checked for code, status, text and order.
 */
#include "checks/brand/LogoStep.h"

#include "support/TempFolder.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// A mark of a rounded square, a triangle and a bar in three colours.
QImage mark(const QColor& ground, const QColor& peak, const QColor& bar)
{
    // The size tests rely on this width: a saved mark is reported as 400 px wide.
    QImage logo(400, 240, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no outline the shapes are pure fills, so two marks made with different colours differ
    // in colour alone.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(10, 10, 220, 220), 30, 30);
    painter.setBrush(peak);
    QPainterPath triangle;
    triangle.moveTo(120, 40);
    triangle.lineTo(200, 190);
    triangle.lineTo(40, 190);
    triangle.closeSubpath();
    painter.drawPath(triangle);
    painter.setBrush(bar);
    painter.drawRect(QRectF(250, 90, 140, 60));
    // The painter works on the image until it is ended, so this comes before the image is handed
    // out.
    painter.end();
    return logo;
}

QImage acme()
{
    return mark(QColor(u"#D0021B"_s), Qt::white, QColor(u"#0050A0"_s));
}

// Another brand's mark: rings and a dot.
QImage otherMark()
{
    QImage logo(300, 300, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(u"#2E7D32"_s), 24));
    // The rings are strokes without a fill, which leaves the space between them transparent.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(30, 30, 240, 240));
    painter.drawEllipse(QRectF(90, 90, 120, 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(u"#FBC02D"_s));
    painter.drawEllipse(QRectF(135, 135, 30, 30));
    painter.end();
    return logo;
}

// A photograph stand-in: soft overlapping blobs of many colours, seeded.
QImage photograph(quint32 seed)
{
    // The fixed seed makes the picture the same from run to run, so a test cannot pass or fail by
    // chance.
    QRandomGenerator random(seed);
    QImage photo(1200, 800, QImage::Format_RGB32);
    photo.fill(QColor::fromHsv(random.bounded(360), 60, 200));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int blob = 0; blob < 60; ++blob) {
        // bounded() leaves out its upper limit, so saturation runs from 40 to 189 and value from
        // 60 to 249, both within the 255 allowed. The alpha of 160 lets blobs below show through.
        painter.setBrush(QColor::fromHsv(random.bounded(360), 40 + random.bounded(150), 60 + random.bounded(190), 160));
        painter.drawEllipse(QPointF(random.bounded(1200), random.bounded(800)), 40 + random.bounded(200),
                            30 + random.bounded(150));
    }
    painter.end();
    // Softened as a lens and a sensor would.
    return photo.scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(1200, 800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage pasted(const QImage& photo, const QImage& logo)
{
    // The copy shares its pixels with photo until the painter first writes to it, so the caller's
    // picture stays as it was.
    QImage layout = photo;
    QPainter painter(&layout);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target keeps the shape of a 400 by 240 logo: 260 / 400 and 156 / 240 are both 0.65. The
    // logo is thus shrunk but not distorted.
    painter.drawImage(QRect(900, 40, 260, 156), logo);
    painter.end();
    return layout;
}

QImage recompressed(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the picture is first laid on white. Otherwise the clear parts
    // of a logo would get a colour nobody chose.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    painter.end();
    opaque.save(&buffer, "JPEG", quality);
    return QImage::fromData(bytes, "JPEG");
}

class BrandLogoStepTest : public testing::Test {
protected:
    test::TempFolder temp;

    QUrl saved(const QString& name, const QImage& picture)
    {
        const QString path = temp / name;
        // The null format lets Qt pick it from the suffix, so the name decides between PNG and
        // JPEG. ASSERT_TRUE cannot be used here, as it returns without a value.
        EXPECT_TRUE(picture.save(path, nullptr, 95));
        return QUrl::fromLocalFile(path);
    }

    // Checks the pictures against one approved logo, saved as acme-logo.png. A test must not save
    // its own picture under that name, or it would be overwritten. Without a minimum no width is
    // checked.
    QList<Preflight::Item> findings(const QList<QUrl>& pictures, std::optional<qint64> minimum = std::nullopt)
    {
        Sample sample;
        sample.kind = u"image"_s;
        for (const QUrl& file : pictures)
            sample.images.append(Picture{file, {}, {}});
        // The bare name acme-logo, without the suffix, is what the findings show.
        return logoFindings({saved(u"acme-logo.png"_s, acme())}, sample, minimum);
    }
};

TEST_F(BrandLogoStepTest, TheLogoIsRecognisedAsItReachesLayoutsAndOthersAreNot)
{
    const QImage logo = acme();
    const struct {
        const char* what;
        QImage picture;
        bool match;
    } table[] = {
        {"the logo itself", logo, true},
        {"half its size", logo.scaled(logo.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation), true},
        {"a JPEG of quality 60", recompressed(logo, 60), true},
        {"pasted in a photograph's corner", pasted(photograph(7), logo), true},
        {"recoloured", mark(QColor(u"#2E7D32"_s), Qt::white, QColor(u"#FF8F00"_s)), false},
        {"another brand's mark", otherMark(), false},
        {"a photograph", photograph(7), false},
        {"another photograph", photograph(11), false},
    };
    for (const auto& row : table) {
        const std::optional<double> distance = logoDistance(logo, row.picture);
        // No distance at all counts as no match, and a distance must lie strictly below the limit.
        // The recoloured row has the logo's exact shapes, so it shows that shape alone is not
        // enough.
        EXPECT_EQ(distance && *distance < kLogoReach, row.match)
            << row.what << ": " << (distance ? std::to_string(*distance) : "no place");
    }
}

TEST_F(BrandLogoStepTest, FindingsNameTheMatchAndItsPictureWhenThereAreSeveral)
{
    const QUrl logoCopy = saved(u"logo.jpg"_s, recompressed(acme(), 60));
    const QUrl photo = saved(u"photo.png"_s, photograph(3));
    // With a single picture there is no doubt which one matched, so its name is left out.
    EXPECT_EQ(findings({logoCopy}).first().value, u"matches acme-logo"_s);

    const QList<Preflight::Item> two = findings({photo, logoCopy});
    // One match is enough: the photograph beside it does not add a warning of its own.
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].code, u"BRAND_LOGO"_s);
    EXPECT_EQ(two[0].status, Status::pass);
    EXPECT_EQ(two[0].value, u"matches acme-logo ← logo.jpg"_s);

    const QList<Preflight::Item> none = findings({photo});
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].code, u"BRAND_LOGO_UNKNOWN"_s);
    EXPECT_EQ(none[0].status, Status::warn);
    EXPECT_EQ(none[0].value, u"no approved logo variant recognised"_s);
}

TEST_F(BrandLogoStepTest, PicturesInsideAPackageAreComparedFromMemory)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    acme().save(&buffer, "PNG");
    Sample sample;
    sample.kind = u"PPTX"_s;
    // The deck is never written to disk, so the match can only come from the bytes held in the
    // sample. The second picture does not decode and is passed over without a finding.
    sample.images = {Picture{QUrl::fromLocalFile(temp / u"deck.pptx"_s), u"ppt/media/image1.png"_s, png},
                     Picture{QUrl::fromLocalFile(temp / u"deck.pptx"_s), u"ppt/media/image2.png"_s, "not a picture"}};
    const QList<Preflight::Item> items = logoFindings({saved(u"acme-logo.png"_s, acme())}, sample, 500);
    ASSERT_EQ(items.size(), 2);
    // The picture is named by the last part of its path within the package, not by the package.
    EXPECT_EQ(items[0].value, u"matches acme-logo ← image1.png"_s);
    EXPECT_EQ(items[1].value, u"image1.png 400 px < 500 px"_s);
}

TEST_F(BrandLogoStepTest, APipeInAPicturesPlaceIsNotWaitedFor)
{
    const QString pipe = temp / u"logo.png"_s;
    // Nobody writes to this pipe, so opening it for reading in the usual way would block and the
    // test would hang. It must be treated as a picture that cannot be read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QList<Preflight::Item> items = findings({QUrl::fromLocalFile(pipe)});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].code, u"BRAND_LOGO_UNKNOWN"_s);
}

TEST_F(BrandLogoStepTest, AMatchNarrowerThanTheGuideAllowsIsSmall)
{
    const QList<Preflight::Item> items = findings({saved(u"logo.png"_s, acme())}, 500);
    // The match is still reported first, and the size finding follows it.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].code, u"BRAND_LOGO_SMALL"_s);
    EXPECT_EQ(items[1].name, u"Logo size"_s);
    EXPECT_EQ(items[1].value, u"logo.png 400 px < 500 px"_s);
    // The minimum itself is allowed: 400 px is not less than 400 px, so only the match remains.
    EXPECT_EQ(findings({saved(u"logo.png"_s, acme())}, 400).size(), 1);
}

TEST_F(BrandLogoStepTest, OfTwoLogosThePictureTakesTheCloser)
{
    Sample sample;
    sample.kind = u"image"_s;
    sample.images = {Picture{saved(u"layout.png"_s, acme()), {}, {}}};
    // The recoloured variant is a less close match of the same outline.
    const QList<Preflight::Item> items =
        logoFindings({saved(u"variant.png"_s, mark(QColor(u"#C0001A"_s), Qt::white, QColor(u"#104C90"_s))),
                      saved(u"acme.png"_s, acme())},
                     sample, std::nullopt);
    ASSERT_EQ(items.size(), 1);
    // The exact logo is second in the list, so taking the first one within reach would name the
    // variant instead.
    EXPECT_EQ(items[0].value, u"matches acme"_s);
}

} // namespace
} // namespace tarnwick::BrandCheck
