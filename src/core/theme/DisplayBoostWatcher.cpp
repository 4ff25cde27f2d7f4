/*
 * Keeps two numbers for the theme code, a boost strength and a glass lift floor, in step with the
 * current screen and two settings. Once installed, signals from the settings, the application and
 * its windows all lead to one refresh, which recomputes both values from scratch and announces
 * them only when they have moved. The screen comes from a function handed to the constructor, so
 * the decision itself does not depend on Qt's screens.
 */
#include "core/theme/DisplayBoostWatcher.h"

#include "core/theme/ThemeNotifier.h"
#include "platform/store/Defaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

const QString kModeKey = QStringLiteral("displayBoostMode");
const QString kAmountKey = QStringLiteral("displayBoostAmount");

bool isBuiltInPanel(const QString& name)
{
    // Matches the start only, because connector names carry a number, as in "eDP-1".
    return name.startsWith(u"eDP") || name.startsWith(u"LVDS") || name.startsWith(u"DSI");
}

} // namespace

DisplayBoostWatcher& DisplayBoostWatcher::shared()
{
    static DisplayBoostWatcher watcher(Defaults::standard(), &DisplayBoostWatcher::applicationScreen);
    return watcher;
}

DisplayBoostWatcher::DisplayBoostWatcher(Defaults& defaults, ScreenSource screens, QObject* parent)
    : QObject(parent), defaults_(defaults), screens_(std::move(screens))
{
}

std::optional<DisplayBoostWatcher::Screen> DisplayBoostWatcher::applicationScreen()
{
    if (!qGuiApp)
        return std::nullopt;
    QScreen* screen = nullptr;
    if (QWindow* const main = QGuiApplication::focusWindow())
        screen = main->screen();
    // Reached with no focused window, for example while another application is in front.
    if (!screen) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        const auto visible = std::find_if(windows.cbegin(), windows.cend(), [](QWindow* window) { return window->isVisible(); });
        if (visible != windows.cend())
            screen = (*visible)->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return Screen{isBuiltIn(screen), 1.0, false};
}

bool DisplayBoostWatcher::isBuiltIn(const QScreen* screen) { return screen && isBuiltInPanel(screen->name()); }

void DisplayBoostWatcher::install()
{
    // Connecting the lambdas twice would run a refresh twice for each signal.
    if (installed_)
        return;
    installed_ = true;
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        if (key == kModeKey || key == kAmountKey)
            refresh();
    });
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::screenAdded, this, &DisplayBoostWatcher::refresh);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DisplayBoostWatcher::refresh);
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DisplayBoostWatcher::refresh);
        // The window that becomes main brings its screen; follow it from
        // screen to screen from then on.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            // A window gains focus many times; the unique connection keeps one link per window. Qt
            // can only detect duplicates for member functions, so a lambda would not do here.
            if (window)
                connect(window, &QWindow::screenChanged, this, &DisplayBoostWatcher::refresh, Qt::UniqueConnection);
            refresh();
        });
    }
    refresh();
}

void DisplayBoostWatcher::refresh()
{
    const std::optional<Screen> screen = screens_();
    const std::optional<QString> mode = defaults_.text(kModeKey);
    const QVariant storedAmount = defaults_.value(kAmountKey);
    // Text does not count as a number: a stored "1.2" gives the default 1.0, as do NaN and
    // infinity.
    const bool isNumber = storedAmount.typeId() == QMetaType::Double || storedAmount.typeId() == QMetaType::LongLong;
    const double amount = isNumber && std::isfinite(storedAmount.toDouble()) ? storedAmount.toDouble() : 1.0;

    double strength = 1.0;
    // An unknown screen gets no lift; only one known to be external does.
    double lift = screen && !screen->builtIn ? 0.15 : 0.0;
    if (mode == u"off") {
        strength = 0;
        lift = 0;
    } else if (mode == u"manual") {
        // Manual mode sets the strength alone, so the lift still follows the screen.
        strength = std::clamp(amount, 0.0, 1.5);
    } else if (screen) {
        // Extended range needs no boost and a wide gamut gets half. With no screen at all the
        // strength stays at 1.0.
        strength = screen->headroom > 1.05 ? 0.0 : screen->displayP3 ? 0.5 : 1.0;
    }

    // Compares with the last published values, not the last computed ones, so small drifts add up
    // until they pass the threshold.
    if (std::abs(strength - strength_) <= 0.001 && std::abs(lift - glassLiftFloor_) <= 0.001)
        return;
    // Stored before the signal, so that listeners reading the values get the new ones.
    strength_ = strength;
    glassLiftFloor_ = lift;
    Q_EMIT ThemeNotifier::shared().didChange();
}

// Reading does not install the watcher; until its first refresh this returns 0.
double displayBoostStrength() { return DisplayBoostWatcher::shared().strength(); }
double glassLiftFloor() { return DisplayBoostWatcher::shared().glassLiftFloor(); }

} // namespace tarnwick
