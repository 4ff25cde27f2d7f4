/*
 * Sends simulated clicks to widgets in two windows and counts how often the detector watching one
 * area calls back. The fixture puts a button in that area and a sibling beside it, and the tests
 * compare the count with where the click went. A press counts by the widget that receives it, not
 * by its place on screen.
 */
#include "ui/panes/PaneClickDetector.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class PaneClickDetectorTest : public testing::Test {
protected:
    // The area covers x 0 to 199 and its sibling starts at 200. The button fills x 20 to 119 and y
    // 20 to 49, so a click at (150, 200) lands on the bare area.
    PaneClickDetectorTest()
    {
        window.resize(400, 300);
        area = new QWidget(&window);
        area->setGeometry(0, 0, 200, 300);
        button = new QPushButton("Press", area);
        button->setGeometry(20, 20, 100, 30);
        other = new QWidget(&window);
        other->setGeometry(200, 0, 200, 300);
        detector = new PaneClickDetector(*area, [this] { ++reports; });
        window.show();
        elsewhere.resize(400, 300);
        elsewhere.show();
    }

    QWidget window;
    QWidget elsewhere;
    QWidget* area = nullptr;
    QPushButton* button = nullptr;
    QWidget* other = nullptr;
    PaneClickDetector* detector = nullptr;
    int reports = 0;
};

TEST_F(PaneClickDetectorTest, PressesInsideAreReportedAndStillReachTheirTarget)
{
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    QTest::mouseClick(button, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(pressed, 1) << "the button still gets its click";

    QTest::mouseClick(area, Qt::RightButton, {}, {150, 200});
    EXPECT_EQ(reports, 2) << "a right click on the padding, which takes no clicks itself";
}

TEST_F(PaneClickDetectorTest, PressesOutsideOrInAnotherWindowAreNot)
{
    QTest::mouseClick(other, Qt::LeftButton, {}, {50, 50});
    QTest::mouseClick(&elsewhere, Qt::LeftButton, {}, {50, 50});
    // This press is inside the area: the middle button alone is why it goes unreported.
    QTest::mouseClick(area, Qt::MiddleButton, {}, {50, 50});
    EXPECT_EQ(reports, 0);
}

// A card of the window that floats over the area is not the area's.
TEST_F(PaneClickDetectorTest, PressesOnAFloatingCardOverTheAreaAreNot)
{
    auto* card = new QPushButton("Run", &window);
    card->setGeometry(100, 100, 150, 40);
    card->raise();
    card->show();
    int pressed = 0;
    QObject::connect(card, &QPushButton::clicked, [&] { ++pressed; });
    QTest::mouseClick(card, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(reports, 0);
}

TEST_F(PaneClickDetectorTest, NothingIsReportedOnceTheDetectorIsGone)
{
    // The area and its window live on, so the click below still has a target.
    delete detector;
    QTest::mouseClick(area, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace tarnwick
