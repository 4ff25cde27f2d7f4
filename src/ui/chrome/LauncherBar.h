#pragma once

#include "ui/chrome/LauncherDropZone.h"

#include <QList>

class QHBoxLayout;

namespace tarnwick {

class AppState;
class LauncherIcon;
class LauncherInsertStrip;

// The launcher of the header: the user's shortcuts to applications, folders
// and files (WindowBars::launcherItems) in a row 1 point apart, an insert
// strip before each and after the last. Without shortcuts it shows one
// placeholder, "plus.app" in the toolbar ink (else a tertiary ink), the
// accent while files are dragged over the bar. Files dropped on the bar's
// free area join at the end; the bar's rounded plate is the accent at 20 %
// while they are over it.
//
// Contract:
// - It follows launcherItems: icons and strips are kept for the paths that
//   stay and only those that go are let go of (later, as a drop or drag may
//   still be running in them), so a reorder never takes the dragged icon
//   away under the drag.
// - Main thread; the state outlives the bar.
class LauncherBar : public LauncherDropZone {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    explicit LauncherBar(AppState& app, QWidget* parent = nullptr);

    // In row order; the strips one more than the icons while any show.
    const QList<LauncherIcon*>& icons() const { return icons_; }
    const QList<LauncherInsertStrip*>& strips() const { return strips_; }
    QWidget& placeholder() const { return *placeholder_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The free area's files join at the end.
    qsizetype dropIndex() const override;
    void targetedChanged() override;

private:
    void follow();

    QHBoxLayout* row_;
    QWidget* placeholder_;
    QList<LauncherIcon*> icons_;
    QList<LauncherInsertStrip*> strips_;
};

} // namespace tarnwick
