/*
 * Checks that recognised lines of text become rectangles in fractions of the picture, through
 * keptBoxes with hand-made lines and through recognizedTextBoxes with a picture painted here.
 */
#include "checks/safezone/TextBoxes.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::TextBoxes;
using namespace Qt::StringLiterals;

TEST(TextBoxesTest, LinesWithTwoLettersOrMoreAreKeptAsTopLeftFractions)
{
    // The two letters need not stand together, so "é5ü" stays while "A1 7" goes, and a confidence
    // of 0.1 does not drop "Да".
    const QList<TextRecognition::Line> lines = {
        {u"Welcome home"_s, 0.9, QRect(100, 50, 400, 40)},
        {u"2024"_s, 0.9, QRect(10, 10, 80, 20)},
        {u"A1 7"_s, 0.9, QRect(10, 300, 80, 20)},
        {u"Да"_s, 0.1, QRect(0, 100, 200, 25)},
        {u"é5ü"_s, 0.9, QRect(500, 350, 100, 30)},
    };
    const QList<QRectF> boxes = keptBoxes(lines, QSize(1000, 400));
    ASSERT_EQ(boxes.size(), 3);
    // Left and width are divided by 1000, top and height by 400: 50 / 400 gives 0.125.
    EXPECT_EQ(boxes[0], QRectF(0.1, 0.125, 0.4, 0.1));
    EXPECT_EQ(boxes[1], QRectF(0, 0.25, 0.2, 0.0625));
    EXPECT_EQ(boxes[2], QRectF(0.5, 0.875, 0.1, 0.075));
    EXPECT_TRUE(keptBoxes(lines, QSize()).isEmpty());
}

TEST(TextBoxesTest, TheRecognisersLinesOfAPictureAreFoundWhereTheyAreDrawn)
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    picture.fill(QColor(30, 30, 40));
    QPainter painter(&picture);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect title(200, 560, 880, 80);
    painter.drawText(title, Qt::AlignCenter, u"Breaking news tonight"_s);
    // These digits hold no letters, so the single box expected below has to be the title's.
    painter.drawText(QRect(40, 40, 300, 80), Qt::AlignCenter, u"1234"_s);
    painter.end();

    const QList<QRectF> boxes = recognizedTextBoxes(picture);
    ASSERT_EQ(boxes.size(), 1);
    // The line's box lies around the drawn words, in fractions from the top.
    EXPECT_GT(boxes[0].top(), 560.0 / 720);
    EXPECT_LT(boxes[0].bottom(), 640.0 / 720);
    // The title is centred between 200 and 1080, which puts its middle at 640 of 1280.
    EXPECT_NEAR(boxes[0].center().x(), 0.5, 0.02);
    EXPECT_GT(boxes[0].width(), 0.4);
    EXPECT_TRUE(recognizedTextBoxes(QImage()).isEmpty());
}
