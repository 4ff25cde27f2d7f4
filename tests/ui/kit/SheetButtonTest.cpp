/*
 * Checks the colours of sheet buttons by drawing them into an image and reading single pixels.
 * Each test puts a theme in place first, sizes a button to its hint, draws it over black and
 * compares a pixel with the expected colour blended over the same black. Blending both sides alike
 * lets translucent fills be compared with plain RGB values.
 */
#include "ui/kit/SheetButton.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Weight = SheetButtonStyle::Weight;

class SheetButtonTest : public test::CurrentThemeTest {
protected:
    // The button drawn over opaque black.
    static QImage drawn(SheetButton& button)
    {
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // DrawChildren without DrawWindowBackground keeps the widget's background out, so the
        // black shows through wherever the button is translucent.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // `colour` at `opacity` over black.
    static QColor overBlack(const QColor& colour, double opacity)
    {
        // Over black only the colour's own share is left: a channel of 200 at 0.75 gives 150. The
        // colour's own alpha counts as well as the opacity.
        const double alpha = colour.alphaF() * opacity;
        return QColor::fromRgbF(float(colour.redF() * alpha), float(colour.greenF() * alpha),
                                float(colour.blueF() * alpha));
    }

    static void expectNear(const QColor& actual, const QColor& expected)
    {
        // Three levels out of 255 leave room for rounding in the blending.
        EXPECT_NEAR(actual.red(), expected.red(), 3);
        EXPECT_NEAR(actual.green(), expected.green(), 3);
        EXPECT_NEAR(actual.blue(), expected.blue(), 3);
    }
};

TEST_F(SheetButtonTest, EachWeightFillsWithItsColourAndOnlyNormalIsOutlined)
{
    ThemeSpec theme = plainTheme();
    use(theme);
    const struct {
        Weight weight;
        QColor fill;
        bool outlined;
    } cases[] = {
        {Weight::primary, Theme::accent(), false},
        {Weight::normal, Theme::elevated().resolve(), true},
        {Weight::danger, Theme::dangerFill(), false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.weight));
        SheetButton button(QStringLiteral("Keep Both"), each.weight);
        // No layout sizes the button here, so it is given its hint; the pixel positions below rely
        // on the height of 26.
        button.resize(button.sizeHint());
        EXPECT_EQ(button.height(), 26);
        EXPECT_EQ(button.sizeHint().width(),
                  int(std::ceil(QFontMetricsF(SheetButtonStyle(each.weight).font()).horizontalAdvance("Keep Both") +
                                28)));
        const QImage image = drawn(button);
        // In the padding, clear of the label and the corners.
        expectNear(image.pixelColor(5, 13), overBlack(each.fill, 1));
        // The leftmost column at half height, away from the corners, is where an outline would
        // lie.
        const QColor edge = image.pixelColor(0, 13);
        if (each.outlined)
            expectNear(edge, overBlack(Theme::controlOutline().resolve(), 1));
        else
            expectNear(edge, overBlack(each.fill, 1));
    }
}

TEST_F(SheetButtonTest, APressedButtonFillsAtThreeQuartersAndADisabledOneIsDrawnAtFortyFivePercent)
{
    use(plainTheme());
    SheetButton button(QStringLiteral("Resume"), Weight::primary);
    button.resize(button.sizeHint());
    button.setDown(true);
    expectNear(drawn(button).pixelColor(5, 13), overBlack(Theme::accent(), 0.75));
    // Released before it is disabled, so that the two effects are not mixed: together they could
    // give 0.75 × 0.45, about 0.34.
    button.setDown(false);
    button.setEnabled(false);
    expectNear(drawn(button).pixelColor(5, 13), overBlack(Theme::accent(), 0.45));
}

TEST_F(SheetButtonTest, OnGlassTheNormalWeightTakesTheGlassCard)
{
    ThemeSpec theme = plainTheme();
    theme.glass = true;
    use(theme);
    SheetButton button(QStringLiteral("Skip"), Weight::normal);
    button.resize(button.sizeHint());
    // The 1 is only the extra opacity; the card's own alpha still goes into the blend.
    expectNear(drawn(button).pixelColor(5, 13), overBlack(Theme::glassCard().resolve(), 1));
}

} // namespace
} // namespace tarnwick
