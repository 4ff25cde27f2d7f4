#pragma once

#include <QWidget>

namespace tarnwick {

class BackgroundIndexer;
class IndexScheduleEditor;

// What the schedule popovers of the index bar and the index menu hold: the
// daily schedule editor with its explanations, padded 12 points on every
// side, 300 points wide. Main thread.
class ScheduleEditorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kPadding = 12;

    explicit ScheduleEditorPanel(BackgroundIndexer& indexer, QWidget* parent = nullptr);
    IndexScheduleEditor& editor() const { return *editor_; }

private:
    IndexScheduleEditor* editor_;
};

} // namespace tarnwick
