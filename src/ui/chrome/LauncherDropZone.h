#pragma once

#include <QWidget>

namespace tarnwick {

class AppState;

// A part of the launcher that takes dropped files (the bar's free area, an
// insert strip): files dragged over it make it targeted, and dropped they
// join WindowBars::launcherItems at the zone's index, so a shortcut dragged
// onto it moves there. Other drags are refused. Main thread; the state
// outlives the zone.
class LauncherDropZone : public QWidget {
    Q_OBJECT
public:
    bool isTargeted() const { return targeted_; }

protected:
    LauncherDropZone(AppState& app, QWidget* parent);

    AppState& app() const { return app_; }
    // Where dropped files are inserted into launcherItems.
    virtual qsizetype dropIndex() const = 0;
    // After the zone was targeted or let go of and repainted.
    virtual void targetedChanged() {}

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    AppState& app_;
    bool targeted_ = false;
};

} // namespace tarnwick
