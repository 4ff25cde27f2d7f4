#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace tarnwick {

class AppState;
class LauncherIcon;
class LauncherInsertStrip;

// The launcher of the header: the user's shortcuts to applications, folders
// and files (AppState::launcherItems) in a row 1 point apart, an insert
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
class LauncherBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    explicit LauncherBar(AppState& app, QWidget* parent = nullptr);

    bool isTargeted() const { return targeted_; }
    // In row order; the strips one more than the icons while any show.
    const QList<LauncherIcon*>& icons() const { return icons_; }
    const QList<LauncherInsertStrip*>& strips() const { return strips_; }
    QWidget& placeholder() const { return *placeholder_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void follow();
    void setTargeted(bool targeted);

    AppState& app_;
    QHBoxLayout* row_;
    QWidget* placeholder_;
    QList<LauncherIcon*> icons_;
    QList<LauncherInsertStrip*> strips_;
    bool targeted_ = false;
};

} // namespace tarnwick
