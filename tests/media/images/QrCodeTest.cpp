/*
 * Draws QR codes, checks their pixel size, and reads them back from the drawn image. The shared
 * pairing text has a known count of modules, which makes the expected sizes computable.
 */
#include "media/images/QrCode.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// 20 bytes: version 2 at level M, 25 modules and the quiet zone, 33 pixels.
const QString kPairing = QStringLiteral("tarnwick:pair:ABCDEF");

TEST(QrCodeTest, TheCodeGrowsByWholeFactorsWithinTheSideAndNeverShrinks)
{
    struct Case {
        double side;
        int width;
    };
    // The factor is the side divided by 33, rounded down and at least 1: 360 gives 10 and so 330
    // pixels, 65.9 still gives 1, and 66 gives 2. A side of 10 is too small for the code, which
    // keeps its 33 pixels.
    for (const Case c : {Case{360, 330}, Case{10, 33}, Case{33, 33}, Case{65.9, 33}, Case{66, 66}}) {
        const std::optional<QImage> image = qrCodeImage(kPairing, c.side);
        ASSERT_TRUE(image) << c.side;
        EXPECT_EQ(image->width(), c.width) << c.side;
        EXPECT_EQ(image->height(), c.width) << c.side;
    }
}

TEST(QrCodeTest, WhatIsDrawnReadsBack)
{
    for (const QString& text : {kPairing, QStringLiteral("Grüße aus Köln ✓"), QString(300, u'x')}) {
        const std::optional<QImage> image = qrCodeImage(text, 360);
        ASSERT_TRUE(image);
        // Modules are whole blocks of the factor.
        const int factor = image->width() / 33;
        // The factor holds only for the pairing text, whose code is 33 modules wide with its
        // margin. Opposite corners of each block must match.
        if (text == kPairing) {
            for (int y = 0; y < image->height(); y += factor)
                for (int x = 0; x < image->width(); x += factor)
                    EXPECT_EQ(image->pixel(x, y), image->pixel(x + factor - 1, y + factor - 1)) << x << "," << y;
        }
        EXPECT_EQ(qrCodeMessage(*image), text);
    }
}

TEST(QrCodeTest, OfTwoCodesOneIsReadAndAPictureWithoutOneGivesNothing)
{
    const QImage first = *qrCodeImage(QStringLiteral("first code"), 200);
    const QImage second = *qrCodeImage(QStringLiteral("second code"), 200);
    QImage both(first.width() + second.width() + 40, std::max(first.height(), second.height()) + 40,
                QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        // The scope ends the painter before the image is read.
        QPainter painter(&both);
        painter.drawImage(20, 20, first);
        painter.drawImage(first.width() + 20, 20, second);
    }
    const std::optional<QString> read = qrCodeMessage(both);
    ASSERT_TRUE(read);
    // Which of the two codes is found first is left open.
    EXPECT_TRUE(*read == QStringLiteral("first code") || *read == QStringLiteral("second code")) << read->toStdString();

    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(qrCodeMessage(blank), std::nullopt);
    EXPECT_EQ(qrCodeMessage(QImage()), std::nullopt);
}

} // namespace
