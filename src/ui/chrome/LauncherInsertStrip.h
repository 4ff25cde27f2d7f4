#pragma once

#include <QWidget>

namespace tarnwick {

class AppState;

// A drop zone 6 × 28 points before a shortcut of the launcher or after the
// last: dropped files are inserted into the launcher at its index, so a
// shortcut dragged onto it moves there. While files are over it a capsule
// 2 points wide in the accent runs down its middle. Main thread.
class LauncherInsertStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 28;

    LauncherInsertStrip(AppState& app, qsizetype index, QWidget* parent = nullptr);

    qsizetype index() const { return index_; }
    void setIndex(qsizetype index) { index_ = index; }
    bool isTargeted() const { return targeted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    AppState& app_;
    qsizetype index_;
    bool targeted_ = false;
};

} // namespace tarnwick
