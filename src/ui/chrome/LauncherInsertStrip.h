#pragma once

#include "ui/chrome/LauncherDropZone.h"

namespace tarnwick {

// A drop zone 6 × 28 points before a shortcut of the launcher or after the
// last: dropped files are inserted into the launcher at its index, so a
// shortcut dragged onto it moves there. While files are over it a capsule
// 2 points wide in the accent runs down its middle. Main thread.
class LauncherInsertStrip : public LauncherDropZone {
    Q_OBJECT
public:
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 28;

    LauncherInsertStrip(AppState& app, qsizetype index, QWidget* parent = nullptr);

    qsizetype index() const { return index_; }
    void setIndex(qsizetype index) { index_ = index; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The launcher lays its row out again after a drop, this strip included.
    qsizetype dropIndex() const override { return index_; }

private:
    qsizetype index_;
};

} // namespace tarnwick
