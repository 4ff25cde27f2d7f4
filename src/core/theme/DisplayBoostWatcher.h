#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QScreen;

namespace tarnwick {

class Defaults;

// Decides the display-boost strength every theme read passes to
// ThemeSpec::boosted, and the glass lift floor that brightens dark glass on
// external displays, from the screen the main window is on and the settings
// `displayBoostMode` ("auto", "off", "manual"; anything else is "auto") and
// `displayBoostAmount` (used in "manual", clamped to 0...1.5; 1.0 when
// missing or not a number).
//
// A change of either value by more than 0.001 is published and announced
// through ThemeNotifier::didChange; a refresh that finds the same values does
// nothing. Main thread only.
class DisplayBoostWatcher : public QObject {
    Q_OBJECT
public:
    // What the boost needs to know of a screen.
    struct Screen {
        bool builtIn = false;  // the computer's own panel
        double headroom = 1.0; // the extended-dynamic-range headroom; 1 for none
        bool displayP3 = false;
    };
    // The screen to decide for, or none.
    using ScreenSource = std::function<std::optional<Screen>()>;

    // The program's watcher: the standard settings and the application's screens.
    static DisplayBoostWatcher& shared();

    DisplayBoostWatcher(Defaults& defaults, ScreenSource screens, QObject* parent = nullptr);

    // Starts following screens, windows and the two settings, and refreshes
    // once. A second call does nothing.
    void install();
    void refresh();

    // 0 until the first refresh.
    double strength() const { return strength_; }
    double glassLiftFloor() const { return glassLiftFloor_; }

    // The main window's screen, else the first visible window's, else the
    // primary screen. Qt reports no dynamic-range headroom and no gamut, so
    // every screen counts as plain sRGB; a panel named "eDP", "LVDS" or
    // "DSI" is built in.
    static std::optional<Screen> applicationScreen();
    // Whether a screen is the computer's own panel; none is not.
    static bool isBuiltIn(const QScreen* screen);

private:
    Defaults& defaults_;
    ScreenSource screens_;
    bool installed_ = false;
    double strength_ = 0;
    double glassLiftFloor_ = 0;
};

// The shared watcher's values, for every theme read.
double displayBoostStrength();
double glassLiftFloor();

} // namespace tarnwick
