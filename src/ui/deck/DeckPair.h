#pragma once

#include <QWidget>

namespace tarnwick {

// Two views side by side (top-aligned, 14 apart), or, while the narrow
// flag is on, the first above the second (12 apart, aligned to the start).
// It gives neither view a width of its own. Main thread.
class DeckPair : public QWidget {
    Q_OBJECT
public:
    DeckPair(QWidget* first, QWidget* second, QWidget* parent = nullptr);

    bool stacked() const { return stacked_; }

private:
    void relayout();

    QWidget* first_;
    QWidget* second_;
    bool stacked_ = false;
};

} // namespace tarnwick
