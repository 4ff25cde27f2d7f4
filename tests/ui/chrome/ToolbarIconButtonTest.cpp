#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/ToolbarIconButton.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace tarnwick {
namespace {

// A button in a shown window, clicked and hovered through the window.
class ToolbarIconButtonTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        button = new ToolbarIconButton(QStringLiteral("plus"), QStringLiteral("New tab"), [this] { ++runs; }, &window);
        button->move(40, 30);
        window.show();
        settle();
        QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
        settle();
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    QPoint centre() const { return button->geometry().center(); }

    QWidget window;
    ToolbarIconButton* button = nullptr;
    int runs = 0;
};

TEST_F(ToolbarIconButtonTest, ItIsAThirtyTwoByTwentyEightSquareThatRunsItsAction)
{
    EXPECT_EQ(button->size(), QSize(32, 28));
    EXPECT_EQ(button->toolTip(), "New tab");
    EXPECT_EQ(button->accessibleName(), "New tab");
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolbarIconButtonTest, ADisabledButtonTakesNoClickAndNeverHighlights)
{
    button->setEnabled(false);
    QTest::mouseMove(window.windowHandle(), centre());
    settle();
    EXPECT_FALSE(button->isHovered());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_EQ(runs, 0);
}

TEST_F(ToolbarIconButtonTest, ADimmedButtonStillRunsAndHighlights)
{
    button->setDimmed(true);
    QTest::mouseMove(window.windowHandle(), centre());
    settle();
    EXPECT_TRUE(button->isHovered());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_EQ(runs, 1);
    QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
    settle();
    EXPECT_FALSE(button->isHovered());
}

TEST_F(ToolbarIconButtonTest, OnIsAnAccentTileExceptInTheHardwareStyleWhichShowsADot)
{
    ThemeSpec theme = plainTheme();
    use(theme);
    const auto pixel = [&](int x, int y) {
        const QImage image = button->grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(x * ratio), int(y * ratio));
    };
    button->setOn(true);
    EXPECT_EQ(pixel(3, 14).rgb(), Theme::accent().rgb());

    theme.style = ThemeStyle::teenage;
    use(theme);
    EXPECT_NE(pixel(3, 14).rgb(), Theme::accent().rgb());
    // The 4-point dot stands 1 point above the bottom, in the middle.
    EXPECT_EQ(pixel(16, 25).rgb(), Theme::accent().rgb());
    button->setOn(false);
    EXPECT_NE(pixel(16, 25).rgb(), Theme::accent().rgb());
}

TEST_F(ToolbarIconButtonTest, AnEmptyHelpStaysEmpty)
{
    button->setHelp(QString());
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_TRUE(button->accessibleName().isEmpty());
}

} // namespace
} // namespace tarnwick
