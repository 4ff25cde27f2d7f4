#pragma once

#include "ui/settings/SettingsPages.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace tarnwick {

class AppState;
class FrameWindow;
class SettingsView;

// The owner of the settings window: the one way it opens. The window is
// built on the first `show`, over the state's settings model, and kept:
// closing it (its close light, Ctrl+W or Escape, another floating window
// opening) only hides it, so the next `show` brings back the same window on the
// page and query it had.
//
// The window is built over one state's model: shown for another state, it
// is built anew, and it goes when its state goes.
//
// Contract of `show`: the other floating windows close first; a given
// section (a section's raw value, or any text) goes to the state's
// settingsSection, which the view turns to; the window comes to the front
// (out of being minimised too) at the theme's corner radius. Each time it
// is shown the model's snapshots are read again, without waiting for them.
// Hiding the window forgets a key draft. The corners follow every theme
// change, shown or not. Main thread.
class SettingsFrame : public QObject {
    Q_OBJECT
public:
    // The program's frame, made on first use and kept for the process.
    static SettingsFrame& shared();

    explicit SettingsFrame(SettingsPages::Services services, QObject* parent = nullptr);
    ~SettingsFrame() override;

    void show(AppState& app, const std::optional<QString>& section = std::nullopt);

    // None until the first `show`.
    FrameWindow* window() const;
    SettingsView* view() const;

    void themeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(AppState& app);

    SettingsPages::Services services_;
    const AppState* builtFor_ = nullptr;
    QMetaObject::Connection stateGone_;
    QPointer<FrameWindow> window_;
    QPointer<SettingsView> view_;
};

} // namespace tarnwick
