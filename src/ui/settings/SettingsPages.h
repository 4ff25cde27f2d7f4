#pragma once

#include "state/settings/SettingsWindow.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tarnwick {

class Clock;
class ColorChooser;
class LidSensor;
class ThemeStore;

// Which page body the settings window shows for a section: one table from
// section to builder. A section without a builder shows its page header
// alone. Main thread.
namespace SettingsPages {

// What pages need beyond the model (and the application state in it).
struct Services {
    ThemeStore& store;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<ColorChooser> colours;
    // The folder the user picks over the window; none when cancelled.
    std::function<QCoro::Task<std::optional<QUrl>>(QWidget* over)> chooseFolder;
    LidSensor& lid;
    // Starts the program again in the chosen language.
    std::function<void()> relaunch;

    // The program's: the shared theme store, the system clock, the
    // desktop's colour dialog, the desktop's folder chooser, the lid
    // sensor and the relaunch that waits for this process to end.
    static Services standard();
};

using Builder = std::function<QWidget*(SettingsWindow& model, const Services& services)>;

// A fresh body for the section from its builder (a page lays its parts out
// in a column, aligned to the leading edge, 18 points apart); none for a
// section without one.
QWidget* body(SettingsWindow::Section section, SettingsWindow& model, const Services& services);
bool hasPage(SettingsWindow::Section section);

} // namespace SettingsPages

} // namespace tarnwick
