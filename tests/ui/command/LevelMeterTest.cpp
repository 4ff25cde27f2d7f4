#include "ui/command/LevelMeter.h"

#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/kit/ColorSteps.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(LevelMeterTest, TheLevelLightsTheBarsAboveTheirThresholds)
{
    const std::pair<double, int> cases[] = {
        {0, 0}, {0.04, 0}, {0.05, 1}, {0.24, 1}, {0.25, 2}, {0.44, 2}, {0.64, 3},
        {0.84, 4}, {0.85, 5}, {1, 5}, {1.7, 5}, {-0.3, 0},
    };
    for (const auto& [level, bars] : cases)
        EXPECT_EQ(LevelMeter::litBars(level), bars) << level;
    // Lit from the left: the bars a level lights are the first ones.
    for (int bar = 0; bar < LevelMeter::kBars; ++bar)
        EXPECT_EQ(LevelMeter::isLit(bar, 0.5), bar < 3) << bar;
}

TEST(LevelMeterTest, TheBarsGrowFromLeftToRightAndStandCentred)
{
    const QSizeF size(23, 15);
    for (int bar = 0; bar < LevelMeter::kBars; ++bar) {
        const QRectF rect = LevelMeter::barRect(bar, size);
        EXPECT_DOUBLE_EQ(rect.width(), 3);
        EXPECT_DOUBLE_EQ(rect.height(), 5 + 2.5 * bar);
        EXPECT_DOUBLE_EQ(rect.left(), bar * 5.0);
        EXPECT_DOUBLE_EQ(rect.center().y(), 7.5);
    }
    EXPECT_EQ(LevelMeter().sizeHint(), QSize(23, 15));
}

TEST(LevelMeterTest, LitBarsArePaintedInTheDangerColourAndTheOthersDim)
{
    LevelMeter meter;
    meter.resize(meter.sizeHint());
    meter.setLevel(0.5);
    // Without the window's background, so the dim bars keep their opacity.
    QImage picture(meter.size(), QImage::Format_ARGB32);
    const auto render = [&] {
        picture.fill(Qt::transparent);
        meter.render(&picture, {}, {}, QWidget::DrawChildren);
    };
    const auto middleOf = [&](int bar) {
        const QPointF centre = LevelMeter::barRect(bar, QSizeF(meter.size())).center();
        return picture.pixelColor(int(centre.x()), int(centre.y()));
    };
    const QColor danger = Theme::danger();
    // The fade is 0.08 s long: it has ended once the last lit bar is drawn
    // wholly in the danger colour.
    EXPECT_TRUE(test::spinUntil([&] {
        render();
        return middleOf(2).rgba() == danger.rgba();
    }));
    for (int bar = 0; bar < 3; ++bar)
        EXPECT_EQ(middleOf(bar).rgb(), danger.rgb()) << bar;
    for (int bar = 3; bar < LevelMeter::kBars; ++bar) {
        EXPECT_NE(middleOf(bar).rgb(), danger.rgb()) << bar;
        EXPECT_NEAR(middleOf(bar).alphaF(), withOpacity(Theme::textDim().resolve(), 0.3).alphaF(), 0.02) << bar;
    }
}

} // namespace
} // namespace tarnwick
