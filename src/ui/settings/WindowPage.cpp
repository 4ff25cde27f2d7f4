/*
 * Builds a page of switches and keeps no copy of their values: each switch gets one function that
 * reads the current state and one that writes it. Change signals from the window bars, the
 * application state and the settings model all lead to refresh(), so a change made elsewhere shows
 * here too. The lid group depends on a sensor reading taken during construction and is not added
 * later.
 */
#include "ui/settings/WindowPage.h"

#include "platform/system/LidSensor.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SettingsControls.h"

#include <QVBoxLayout>

namespace tarnwick {

using SettingsControls::smallSwitch;

// The switch functions go on using the AppState after the constructor returns, so it must outlive
// the page. `services` is needed only during construction; lidGroup() captures the sensor and the
// clock from it separately.
WindowPage::WindowPage(SettingsWindow& model, const SettingsPages::Services& services, QWidget* parent)
    : QWidget(parent), model_(model)
{
    AppState& app = model.app();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* motion = new SettingsGroup(QStringLiteral("Motion"));
    motion->addRow(new SettingsRow(
        QStringLiteral("Animate tab switching"),
        QStringLiteral("The open tab slides to the one you pick. Off while the desktop asks for less motion."),
        smallSwitch([this] { return model_.animateTabs(); }, [this](bool on) { model_.setAnimateTabs(on); })));
    column->addWidget(motion);

    // The switch writes the setting where it lives, then saves.
    const auto saved = [&app](auto& owner, auto set) {
        // `set` is captured by value because it is a parameter of the outer lambda and would be
        // gone by the time the switch is pressed. For the function key bar the result calls
        // setShowFunctionBar(on) on app.bars() and then app.save().
        return [&app, &owner, set](bool on) {
            (owner.*set)(on);
            // Saving comes after the setter so that the new value is the one saved.
            app.save();
        };
    };
    auto* panels = new SettingsGroup(QStringLiteral("Panels"));
    panels->addRow(new SettingsRow(QStringLiteral("Function key bar"),
                                   QStringLiteral("F3 View · F4 Edit · F5 Copy · F6 Move · F7 New Folder · F8 Delete"),
                                   smallSwitch([&app] { return app.bars().showFunctionBar(); },
                                               saved(app.bars(), &WindowBars::setShowFunctionBar))));
    panels->addRow(SettingsControls::builtRow(
        "Command line",
        SettingsControls::withKey("Runs in the current folder; cd moves the pane (%1)", Shortcut::commandLine),
        smallSwitch([&app] { return app.bars().showCommandLine(); },
                    saved(app.bars(), &WindowBars::setShowCommandLine))));
    // This setter belongs to AppState itself, so the application is passed as the owner. The row
    // has no note.
    panels->addRow(new SettingsRow(QStringLiteral("Inspector"), std::nullopt,
                                   smallSwitch([&app] { return app.showInfoPanel(); },
                                               saved(app, &AppState::setShowInfoPanel))));
    column->addWidget(panels);

    // This choice is read and written directly under its key in app.d(), without the `saved`
    // helper. A key that was never set reads as off.
    auto* frame = new SettingsGroup(QStringLiteral("Title Bar"));
    frame->addRow(new SettingsRow(
        QStringLiteral("Use the desktop's title bar"),
        QStringLiteral("The main window keeps the desktop's own title bar and window buttons instead of drawing its "
                       "own; its buttons otherwise follow the desktop's layout."),
        smallSwitch([&app] { return app.d().boolean(WindowChrome::kDesktopFrameKey).value_or(false); },
                    [&app](bool on) { app.d().set(WindowChrome::kDesktopFrameKey, on); })));
    column->addWidget(frame);
    // A computer without a lid-angle sensor (nearly every Linux machine) has
    // nothing to set here, so the group is left out.
    if (services.lid.readAngle())
        column->addWidget(lidGroup(services));

    // The pointers in one braced list must have the same type for the loop to compile, so signals
    // of WindowBars and AppState need separate loops.
    for (auto changed : {&WindowBars::showFunctionBarChanged, &WindowBars::showCommandLineChanged})
        connect(&app.bars(), changed, this, &WindowPage::refresh);
    for (auto changed : {&AppState::showInfoPanelChanged, &AppState::lidBlurChanged})
        connect(&app, changed, this, &WindowPage::refresh);
    connect(&model_, &SettingsWindow::settingChanged, this, &WindowPage::refresh);
    // Gives Try It its first enabled state, which lidGroup() does not set.
    refresh();
}

// Called only when the sensor gave a reading. It is the one place that creates `try_`, which
// otherwise stays null.
QWidget* WindowPage::lidGroup(const SettingsPages::Services& services)
{
    AppState& app = model_.app();
    auto* group = new SettingsGroup(QStringLiteral("Lid"));
    group->addRow(new SettingsRow(
        QStringLiteral("Blur when closing the lid"),
        QStringLiteral("As the laptop lid closes, the window blurs and dims, and clears again as it opens. Only on "
                       "the built-in display."),
        smallSwitch([&app] { return app.lidBlur(); },
                    [&app](bool on) {
                        // Turning the blur on or off also changes whether Try It can be pressed,
                        // through lidBlurChanged and refresh().
                        app.setLidBlur(on);
                        app.save();
                    })));
    // The sensor and the clock are the program's and outlive the page.
    try_ = SettingsControls::button("Try It", SheetButtonStyle::Weight::normal,
                                    [&lid = services.lid, clock = services.clock] { lid.simulateLidCycle(*clock); });
    group->addRow(new SettingsRow(QStringLiteral("Preview"),
                                  QStringLiteral("Plays a lid close and open on the main window without touching the "
                                                 "lid."),
                                  try_));
    return group;
}

// The switches are handed no values here, as they have their own read functions. Only Try It needs
// its state set, and it is missing when the lid group was left out.
void WindowPage::refresh()
{
    if (try_)
        try_->setEnabled(model_.app().lidBlur());
    update();
}

} // namespace tarnwick
