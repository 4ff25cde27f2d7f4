/*
 * Checks how Theme::applyAppearance resolves the dark, light and system modes, which windows it
 * repaints and when the title bar separator shows. The tests use real widgets and a private
 * session bus, on which a test may publish a fake portal holding the desktop's color-scheme
 * setting. The fixture changes the shared ThemeStore and the dark flag, so it saves both and puts
 * them back. In system mode the answer comes over the bus, so those tests wait for the scheme's
 * changed signal before they look at the result.
 */
#include "core/theme/Appearance.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "support/PortalSettings.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

class ApplyAppearanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown still runs after a skip, with the three window pointers null.
        if (!bus.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";

        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = QStringLiteral("window-test");
        theme.glass = false;
        // The two bases differ, so a window's background tells which palette was applied.
        theme.dark.base = 0x111111;
        theme.light.base = 0xEEEEEE;
        ThemeStore::shared().select(theme);

        window = std::make_unique<QWidget>();
        tool = std::make_unique<QWidget>(nullptr, Qt::Tool);
        frameless = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // Each window starts with a background of its own; only titled
        // windows are to lose it.
        for (QWidget* w : {window.get(), tool.get(), frameless.get()}) {
            // Magenta is neither base, so a kept background cannot be mistaken for a repainted
            // one.
            QPalette own = w->palette();
            own.setColor(QPalette::Window, QColor(0xFF00FF));
            w->setPalette(own);
            w->resize(80, 60);
            w->show();
        }
    }

    void TearDown() override
    {
        // A fixed mode ends the following of the desktop while the scheme object still exists;
        // only then may it be destroyed below.
        Theme::applyAppearance(AppearanceMode::dark, *scheme());
        window.reset();
        tool.reset();
        frameless.reset();
        schemeObject.reset();
        ThemeStore::shared().select(saved);
        // Comes after applyAppearance, which has just set the flag to dark.
        Theme::setDark(savedDark);
    }

    void publish(test::PortalSettings& portal) { ASSERT_TRUE(portal.publish(bus)); }

    DesktopColorScheme* scheme()
    {
        // Built on first use, so that a test can publish its portal before the client connects.
        if (!schemeObject)
            schemeObject = std::make_unique<DesktopColorScheme>(bus.connect(QStringLiteral("client")));
        return schemeObject.get();
    }

    // Runs the action and waits for the desktop's next answer.
    template <typename Action>
    bool answerAfter(Action action)
    {
        QEventLoop loop;
        bool answered = false;
        // The loop is the connection's context, so a signal after this method returns cannot reach
        // the dead locals.
        QObject::connect(scheme(), &DesktopColorScheme::changed, &loop, [&] {
            answered = true;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        action();
        // An answer given during the action has already called quit, which does nothing before
        // exec; entering the loop then would wait out the five seconds.
        if (!answered)
            loop.exec();
        return answered;
    }

    void applySystem()
    {
        ASSERT_TRUE(answerAfter([this] { Theme::applyAppearance(AppearanceMode::system, *scheme()); }));
    }

    // rgb() carries an opaque alpha, so 0xFF111111 is cut to 0x111111 for comparison.
    QRgb background(const QWidget& w) const { return w.palette().color(QPalette::Window).rgb() & 0xFFFFFF; }

    test::PrivateSessionBus bus;
    std::unique_ptr<DesktopColorScheme> schemeObject;
    std::unique_ptr<QWidget> window, tool, frameless;
    // Read while the fixture is constructed, before SetUp selects the test theme.
    ThemeSpec saved = ThemeStore::shared().current();
    bool savedDark = Theme::isDark();
};

TEST_F(ApplyAppearanceTest, FixedModesRepaintTitledWindowsAndDecideTheSeparator)
{
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);
    EXPECT_FALSE(Theme::showsTitleBarSeparator(*window));

    Theme::applyAppearance(AppearanceMode::light, *scheme());
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(background(*window), 0xEEEEEEu);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xEEEEEEu);
    EXPECT_TRUE(Theme::showsTitleBarSeparator(*window));
    EXPECT_EQ(background(*tool), 0xFF00FFu) << "tool windows keep their own";
    EXPECT_EQ(background(*frameless), 0xFF00FFu) << "frameless windows keep their own";
    QWidget later;
    EXPECT_EQ(background(later), 0xEEEEEEu) << "a window opened later takes the application's";

    ThemeSpec glass = ThemeStore::shared().current();
    glass.glass = true;
    ThemeStore::shared().select(glass);
    Theme::applyAppearance(AppearanceMode::light, *scheme());
    EXPECT_FALSE(Theme::showsTitleBarSeparator(*window)) << "glass hides it on light too";
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    EXPECT_FALSE(Theme::showsTitleBarSeparator(*window));
}

TEST_F(ApplyAppearanceTest, SystemFollowsThePortalAndItsChangeSignal)
{
    test::PortalSettings portal;
    portal.set(kGroup, kKey, 1u);
    publish(portal);
    // Starts from light, so that dark can only come from the portal's value 1.
    Theme::applyAppearance(AppearanceMode::light, *scheme());
    applySystem();
    EXPECT_EQ(portal.calls, QStringList({"ReadOne"}));
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);

    ASSERT_TRUE(answerAfter([&] { portal.change(kGroup, kKey, 0u); }));
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(background(*window), 0xEEEEEEu);
    EXPECT_TRUE(Theme::showsTitleBarSeparator(*window));

    // A fixed mode stops following the desktop.
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    // The value is already 0, but the signal is still awaited, so the scheme has heard it before
    // the mode is checked.
    ASSERT_TRUE(answerAfter([&] { portal.change(kGroup, kKey, 0u); }));
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);
}

TEST_F(ApplyAppearanceTest, SystemReadsAnOldPortalThroughRead)
{
    test::PortalSettings portal;
    portal.set(kGroup, kKey, 1u);
    portal.hasReadOne = false;
    publish(portal);
    Theme::applyAppearance(AppearanceMode::light, *scheme());
    applySystem();
    // ReadOne is tried first, and Read only once that has failed.
    EXPECT_EQ(portal.calls, QStringList({"ReadOne", "Read"}));
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);
}

TEST_F(ApplyAppearanceTest, SystemWithoutAPortalIsLight)
{
    // Starts from dark, so that light must come from the answer, which arrives even with no portal
    // on the bus.
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    applySystem();
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(background(*window), 0xEEEEEEu);
}

} // namespace
} // namespace tarnwick
