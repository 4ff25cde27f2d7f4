#pragma once

#include "state/AppState.h"

#include <QObject>

#include <chrono>

namespace tarnwick {

class MainWindow;

// What the program does once launching has finished and its main window
// shows, in this order: the typography from the current theme, the
// direct-transfer log file in the logs folder, the appearance stored in
// the settings, the window's prompter as the one the state's operations
// ask through, the Quick Look panel as the state's Quick Look command and
// selection follower, the window to the front, a look at the local model
// server's models in the background (which fills the list the planner
// offers; no answer or a failure changes nothing), direct transfer's
// listening when "directTransfer.enabled" is on, and the background
// indexer's start, whose loop and schedule begin kIndexingDelay later, and
// the font library's start (its activated fonts registered again, its
// scan and its watchers), and the Google session (its browser sign-in
// installed, the stored session loaded from the keyring into the meeting
// settings). From then on, each time another window takes the focus, the
// appearance stored in the settings at that moment is applied again, from
// the event loop.
//
// The steps of services that are not built yet (window corners, the
// meeting watcher) join at their places with them. The display boost is installed before any window
// opens, so that it follows the first one too.
//
// Contract: run() does its work once; later calls do nothing. The window
// and the state outlive the sequence. Main thread.
class LaunchSequence : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIndexingDelay{300};

    LaunchSequence(MainWindow& window, AppState::AppearanceApplier applyAppearance, QObject* parent = nullptr);

    void run();

private:
    void applyStoredAppearance();

    MainWindow& window_;
    AppState::AppearanceApplier applyAppearance_;
    bool ran_ = false;
};

} // namespace tarnwick
