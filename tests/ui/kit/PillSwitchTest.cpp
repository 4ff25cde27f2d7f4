/*
 * Checks a row of titled cells with a pill under the chosen one: picking by mouse and keys, the
 * colours drawn, the slide between cells and the geometry. Looks are tested by rendering the
 * switch to an image and comparing pixels with the fill the style reports. The theme, the dark
 * setting and the animation default are shared beyond a single switch, so the fixture and the
 * tests set them before use and put back what would otherwise leak.
 */
#include "ui/kit/PillSwitch.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "ui/kit/SignalColors.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Style = PillSwitch::Style;

class PillSwitchTest : public test::CurrentThemeTest {
protected:
    PillSwitchTest() { use(plainTheme()); }
    // The key lives in the standard defaults, which outlast the fixture; removing it after each
    // test keeps one test's choice from reaching the next.
    ~PillSwitchTest() override { Defaults::standard().remove(PillSwitch::kAnimateKey); }

    static QImage drawn(PillSwitch& view)
    {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // DrawChildren alone leaves out the window background, so translucent parts blend with the
        // white filled in above.
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Compares red, green and blue only. Alpha is left out because the rendered pixels lie on
    // opaque white.
    static bool near(const QColor& a, const QColor& b, int tolerance = 4)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

    // A point inside cell `index` that no title covers: near its top edge.
    static QPoint clearSpot(const PillSwitch& view, int index)
    {
        const QRectF cell = view.cellRect(index);
        return QPoint(int(cell.left() + 4), int(cell.top() + 2));
    }

    // Valid indexes are 0 to 2, which makes -1 and 3 the nearest ones outside.
    const QStringList three{"All", "Files only", "Folders only"};
};

TEST_F(PillSwitchTest, ClicksAndArrowKeysPickCellsAndStopAtTheEnds)
{
    PillSwitch view(three, Style::light);
    view.resize(300, 32);
    QSignalSpy picked(&view, &PillSwitch::picked);

    QTest::mouseClick(&view, Qt::LeftButton, {}, view.cellRect(2).center().toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.cellRect(2).center().toPoint());
    ASSERT_EQ(picked.size(), 2);  // a click on the chosen cell still reports
    EXPECT_EQ(picked[1][0].toInt(), 2);
    EXPECT_EQ(view.selection(), 2);

    QTest::keyClick(&view, Qt::Key_Right);  // already last
    EXPECT_EQ(picked.size(), 2);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);  // already first
    // Two clicks gave two reports and Right at the last cell none. Of the three Lefts, the first
    // two go from 2 to 1 and from 1 to 0, and the third reports nothing, so the total is 4.
    ASSERT_EQ(picked.size(), 4);
    EXPECT_EQ(picked[3][0].toInt(), 0);
    EXPECT_EQ(view.selection(), 0);
}

TEST_F(PillSwitchTest, ThePillLiesUnderTheChosenCellInTheStylesFill)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        for (const Style style : {Style::sidebar, Style::light, Style::accent}) {
            PillSwitch view(three, style);
            view.resize(300, 32);
            view.setSelection(1);
            EXPECT_EQ(view.pillRect(), view.cellRect(1));
            const QImage image = drawn(view);
            // The pill over what the track shows elsewhere.
            const QColor under = image.pixelColor(clearSpot(view, 0));
            const QColor fill = PillSwitch::pillFill(style);
            // Blends the pill over the track by hand, as painting does: a channel of 1.0 at alpha
            // 0.6 over 0.5 gives 0.6 + 0.2 = 0.8.
            const double a = fill.alphaF();
            const QColor expected = QColor::fromRgbF(float(fill.redF() * a + under.redF() * (1 - a)),
                                                     float(fill.greenF() * a + under.greenF() * (1 - a)),
                                                     float(fill.blueF() * a + under.blueF() * (1 - a)));
            // The shadow shows faintly through a translucent pill.
            EXPECT_TRUE(near(image.pixelColor(clearSpot(view, 1)), expected, 8)) << int(style) << dark;
            // Guards the check above: if the pill hardly differed from the track, that check would
            // pass with no pill drawn.
            EXPECT_FALSE(near(under, expected)) << int(style) << dark;
            EXPECT_EQ(view.inkOf(1), PillSwitch::titleInk(style));
            EXPECT_EQ(view.inkOf(0), Theme::textDim().resolve());
            EXPECT_EQ(view.fontOf(1).weight(), QFont::Medium);
            EXPECT_EQ(view.fontOf(0).weight(), QFont::Normal);
        }
    }
    // The dark setting is static, not part of a switch, so it is put back after the loop; the two
    // checks below then read the light colours.
    Theme::setDark(false);
    EXPECT_EQ(PillSwitch::pillFill(Style::accent), signalOrange());
    EXPECT_EQ(PillSwitch::titleInk(Style::accent), signalInk());
}

TEST_F(PillSwitchTest, NoPillForASelectionOutsideTheTitles)
{
    for (const int index : {-1, 3}) {
        PillSwitch view(three, Style::light);
        view.resize(300, 32);
        view.setSelection(index);
        // The empty rectangle is the reported state; the pixels of each cell are checked as well,
        // so a pill drawn in spite of it would be caught.
        EXPECT_TRUE(view.pillRect().isEmpty()) << index;
        const QImage image = drawn(view);
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_FALSE(near(image.pixelColor(clearSpot(view, cell)), PillSwitch::pillFill(Style::light)));
    }
}

TEST_F(PillSwitchTest, SlidesOnlyWhenTheSettingAllowsIt)
{
    for (const bool animate : {true, false}) {
        // Written before the switch is made, so the setting is in place whether it is read at
        // construction or at the moment of the change.
        Defaults::standard().set(PillSwitch::kAnimateKey, animate);
        PillSwitch view(three, Style::light);
        view.resize(300, 32);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, int(test::kEventWait.count())));
        view.setSelection(2);
        EXPECT_EQ(view.isAnimating(), animate);
        if (animate) {
            // Right after the change the pill must still be short of its target; a jump would put
            // both left edges at the same place.
            EXPECT_LT(view.pillRect().left(), view.cellRect(2).left());
            ASSERT_TRUE(test::spinUntil([&] { return !view.isAnimating(); }));
        }
        EXPECT_EQ(view.pillRect(), view.cellRect(2));
    }
}

TEST_F(PillSwitchTest, IsThirtyTwoTallWithEqualCells)
{
    PillSwitch view(three, Style::sidebar);
    view.resize(306, 32);
    EXPECT_EQ(view.sizeHint().height(), 32);
    // Three cells of 100 ending at 303 start at 3, so the track keeps 3 free on each side: (306 -
    // 6) / 3 = 100 across and 32 - 6 = 26 down.
    EXPECT_EQ(view.cellRect(0).width(), 100);
    EXPECT_EQ(view.cellRect(2).right(), 303);
    EXPECT_EQ(view.cellRect(1).height(), 26);
    // No selection has been set here, and the name read out is the first title.
    EXPECT_EQ(view.accessibleName(), "All");
}

} // namespace
} // namespace tarnwick
