/*
 * Drives the main window in a glass theme with GlassLayers laid over it: Tab has to carry the
 * focus light and the lit frame to the other pane, and the layers have to stop painting once at
 * rest. The theme and LitPaneFrame outlive a single test, so SetUp() selects the theme before the
 * base sets up and TearDown() puts both back.
 */
#include "GlassLayers.h"
#include "MainWindowFixture.h"

#include "core/theme/ThemeStore.h"
#include "support/EventLoop.h"
#include "support/ManualAnimationClock.h"
#include "ui/chrome/LidBlurOverlay.h"
#include "ui/chrome/TitlebarBackdrop.h"
#include "ui/notifications/AppNotifier.h"

#include <QSignalSpy>

namespace tarnwick {
namespace {

// The program's window in a glass theme with the look's layers laid over
// it, two panes side by side.
class GlassLookTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        LitPaneFrame::set(std::nullopt);
        ThemeSpec glass = ThemeSpec::graphite();
        glass.id = QStringLiteral("glass-look-test");
        glass.glass = true;
        ThemeStore::shared().select(glass);
        test::MainWindowTest::SetUp();
        // The window is the layers' QObject parent and deletes them, so the fixture holds a plain
        // pointer.
        layers = new test::GlassLayers(*main);
        settle();
    }

    void TearDown() override
    {
        test::MainWindowTest::TearDown();
        ThemeStore::shared().select(savedTheme_);
        // Cleared last, since living layers would write the frame again on a resize or a change of
        // side.
        LitPaneFrame::set(std::nullopt);
    }

    QRectF cardFrame(PaneSide side)
    {
        QWidget& card = paneView(side).card();
        return QRectF(QRect(card.mapTo(&main->chrome(), QPoint(0, 0)), card.size()));
    }

    test::GlassLayers* layers = nullptr;

private:
    // Read when the fixture is constructed, before SetUp() selects the glass theme.
    ThemeSpec savedTheme_ = ThemeStore::shared().current();
};

TEST_F(GlassLookTest, TabMovesTheLightToTheOtherPane)
{
    ASSERT_EQ(state().activeSide(), PaneSide::left);
    ASSERT_EQ(LitPaneFrame::current(), cardFrame(PaneSide::left));
    TitlebarBackdrop& strip = *main->chrome().titleBackdrop();
    const QImage leftLight = strip.lightStrip();
    ASSERT_FALSE(leftLight.isNull());
    EXPECT_FALSE(strip.backdropStrip().isNull());

    // One move of the light is one signal: 1 after the first Tab, 2 after the second.
    QSignalSpy changes(&AppNotifier::shared(), &AppNotifier::glassFocusLightChanged);
    const test::ManualAnimationClock clock;
    press(Qt::Key_Tab);
    settle();
    ASSERT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(LitPaneFrame::current(), cardFrame(PaneSide::right));
    EXPECT_EQ(layers->light().frame(), cardFrame(PaneSide::right));
    // The panes lie far apart: the strip's light fades over to the right.
    EXPECT_TRUE(strip.lightFading());
    EXPECT_NE(strip.lightStrip(), leftLight);

    press(Qt::Key_Tab);
    settle();
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(LitPaneFrame::current(), cardFrame(PaneSide::left));
}

TEST_F(GlassLookTest, AtRestTheLayersPaintNoMore)
{
    // A fade still running would paint, so the counts are read once it has had time to end.
    test::runEventLoop(std::chrono::milliseconds(TitlebarBackdrop::kFadeMs + 150));
    settle();
    TitlebarBackdrop& strip = *main->chrome().titleBackdrop();
    const int backdrop = layers->backdrop().paints();
    const int light = layers->light().paints();
    const int title = strip.paints();
    test::runEventLoop(std::chrono::milliseconds(500));
    EXPECT_EQ(layers->backdrop().paints(), backdrop);
    EXPECT_EQ(layers->light().paints(), light);
    EXPECT_EQ(strip.paints(), title);
}

TEST_F(GlassLookTest, OnLinuxTheWindowHasNoLidBlur)
{
    // The cast yields null for a widget of another class; the next line uses the same pointer, so
    // lidBlur() must still give a widget.
    EXPECT_EQ(qobject_cast<LidBlurOverlay*>(main->chrome().lidBlur()), nullptr);
    EXPECT_TRUE(main->chrome().lidBlur()->isHidden());
}

} // namespace
} // namespace tarnwick
