#include "media/tools/TemplateMatch.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace TemplateMatch;

// A logo with edges in every direction: a ring, a bar and a triangle.
QImage logo(int side, QColor ink = QColor(200, 40, 30))
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, side / 10.0));
    painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.5, side * 0.5));
    painter.fillRect(QRectF(side * 0.65, side * 0.15, side * 0.2, side * 0.7), ink.darker());
    QPainterPath triangle;
    triangle.moveTo(side * 0.1, side * 0.9);
    triangle.lineTo(side * 0.5, side * 0.65);
    triangle.lineTo(side * 0.55, side * 0.95);
    painter.fillPath(triangle, QColor(30, 90, 200));
    return image;
}

// A scene of soft random blobs with the logo pasted at `at`.
QImage scene(QSize size, const QImage& pasted, QPoint at)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(120, 130, 110));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(7);
    for (int blob = 0; blob < 40; ++blob) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())), 6 + random.bounded(20),
                            6 + random.bounded(20));
    }
    painter.drawImage(at, pasted);
    return image;
}

// The normalised cross-correlation at one place, summed directly.
double spatialScore(const Plane& plane, const std::vector<float>& core, int width, int height, int x, int y)
{
    double sum = 0, squares = 0, product = 0, energy = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const double value = plane.values[std::size_t(y + row) * std::size_t(plane.width) + std::size_t(x + column)];
            const double t = core[std::size_t(row) * std::size_t(width) + std::size_t(column)];
            sum += value;
            squares += value * value;
            product += value * t;
            energy += t * t;
        }
    const double variance = squares - sum * sum / (double(width) * height);
    return product / std::sqrt(variance * energy);
}

TEST(TemplateMatchTest, PlanesAreFittedNeverEnlargedOrDrawnAtTheSizeAsked)
{
    QImage wide(1024, 512, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    const std::optional<Plane> fitted = grayPlane(wide, 256, 0, 0, true);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(QSize(fitted->width, fitted->height), QSize(256, 128));
    EXPECT_EQ(fitted->values.size(), std::size_t(256 * 128));
    const std::optional<Plane> small = grayPlane(wide.scaled(100, 50), 256, 0, 0, true);
    ASSERT_TRUE(small);
    EXPECT_EQ(QSize(small->width, small->height), QSize(100, 50));
    const std::optional<Plane> exact = grayPlane(wide, 256, 40, 30, false);
    ASSERT_TRUE(exact);
    EXPECT_EQ(QSize(exact->width, exact->height), QSize(40, 30));
    // A flat picture is all zero once its local mean is out.
    for (float value : exact->values)
        EXPECT_NEAR(value, 0.0f, 1e-5f);
    EXPECT_FALSE(grayPlane(QImage(), 256, 0, 0, true));
}

TEST(TemplateMatchTest, ThePastedLogoIsFoundAtItsPlaceAndScoresAsTheDirectSumDoes)
{
    const QImage sample = logo(64);
    const std::optional<Plane> plane = grayPlane(scene({256, 200}, sample, {150, 70}), 256, 0, 0, true);
    ASSERT_TRUE(plane);
    const std::optional<Peak> peak = find(sample, *plane);
    ASSERT_TRUE(peak);
    EXPECT_GT(peak->score, 0.9f);
    EXPECT_NEAR(peak->rect.x() * 256, 150, 1.0);
    EXPECT_NEAR(peak->rect.y() * 200, 70, 1.0);
    EXPECT_NEAR(peak->rect.width() * 256, 64, 1.0);

    const int fullWidth = int(std::round(peak->rect.width() * plane->width));
    const int fullHeight = int(std::round(peak->rect.height() * plane->height));
    const std::optional<Plane> rendered = grayPlane(sample, 0, fullWidth, fullHeight, false);
    ASSERT_TRUE(rendered);
    const int width = fullWidth - 12, height = fullHeight - 12;
    std::vector<float> core;
    double mean = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            core.push_back(rendered->values[std::size_t(y + 6) * std::size_t(fullWidth) + std::size_t(x + 6)]);
            mean += core.back();
        }
    mean /= double(core.size());
    for (float& value : core)
        value -= float(mean);
    const int x = int(std::round(peak->rect.x() * plane->width)) + 6;
    const int y = int(std::round(peak->rect.y() * plane->height)) + 6;
    EXPECT_NEAR(peak->score, spatialScore(*plane, core, width, height, x, y), 1e-4);
}

TEST(TemplateMatchTest, NothingIsFoundInPlanesOutOfBoundsOrForFlatOrThinTemplates)
{
    const QImage sample = logo(64);
    const std::optional<Plane> tooWide = grayPlane(scene({300, 200}, sample, {10, 10}), 300, 0, 0, true);
    ASSERT_TRUE(tooWide);
    ASSERT_EQ(tooWide->width, 300);
    EXPECT_FALSE(find(sample, *tooWide));

    const std::optional<Plane> plane = grayPlane(scene({256, 256}, sample, {20, 20}), 256, 0, 0, true);
    ASSERT_TRUE(plane);
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(Qt::gray);
    EXPECT_FALSE(find(flat, *plane)) << "no energy at any size";
    EXPECT_FALSE(find(logo(64).scaled(1200, 40), *plane)) << "under 28 high at every size";

    Plane flatPlane{64, 64, std::vector<float>(64 * 64, 0.0f)};
    EXPECT_FALSE(find(sample, flatPlane)) << "no place has contrast under it";
}

TEST(TemplateMatchTest, ColourDistancesCompareTheLayoutsOfSampleAndRegion)
{
    const QImage sample = logo(64);
    const QImage picture = scene({256, 200}, sample, {150, 70});
    const QRectF there(150.0 / 256, 70.0 / 200, 64.0 / 256, 64.0 / 200);
    EXPECT_NEAR(colorDistance(sample, picture, there), 0.0f, 0.5f);

    QImage shifted = sample;
    for (int y = 0; y < shifted.height(); ++y)
        for (int x = 0; x < shifted.width(); ++x) {
            const QColor colour = shifted.pixelColor(x, y);
            shifted.setPixelColor(x, y, QColor(std::max(0, colour.red() - 30), colour.green(), colour.blue()));
        }
    EXPECT_NEAR(colorDistance(shifted, picture, there), 10.0f, 0.5f) << "30 off in one channel of three";

    EXPECT_EQ(colorDistance(sample, picture, QRectF(0, 0, 3.0 / 256, 0.5)), 255.0f) << "three pixels wide";
    EXPECT_EQ(colorDistance(sample, picture, QRectF(1.2, 0, 0.5, 0.5)), 255.0f) << "outside the picture";
    EXPECT_EQ(colorDistance(QImage(), picture, there), 255.0f);

    const std::optional<std::vector<float>> signature = colorSignature(sample, 4);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->size(), std::size_t(48));
}

} // namespace
} // namespace tarnwick
