#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace tarnwick {

class FitFirst;
class OperationProgress;
class ProgressTrack;
class StripText;

// The running operation inside the status bar: a progress track, "Cancel",
// the title, the counter, the item in work and the detail, in the first of
// three variants that fits the width:
//   A  the title always, never compressed; the item whole; the detail;
//   B  the title only when there is no item, cut at its tail; the item
//      whole; the detail;
//   C  as B, but the item may shrink to 60 points, and no detail.
// So a narrow window drops the title first, then the detail, and shrinks
// the item last.
//
// Contract:
// - Empty counter, item and detail texts are absent, not empty gaps.
// - "Cancel" sets the progress's `cancelled`, which stores it in the
//   job's cancel flag; pressing it again changes nothing more.
// - Follows every change of the progress; keeps no state. Main thread; the
//   progress outlives it.
class StatusProgress : public QWidget {
    Q_OBJECT
public:
    explicit StatusProgress(OperationProgress& progress, QWidget* parent = nullptr);

    // The variant shown (0 A, 1 B, 2 C).
    int shownVariant() const;
    // The parts of a variant, for tests: whether each shows, and its text.
    struct Parts {
        bool title, counter, item, detail;
    };
    Parts parts(int variant) const;
    ProgressTrack& track(int variant) const;
    void cancel();

private:
    struct Variant {
        QWidget* row;
        ProgressTrack* track;
        StripText* title;
        StripText* counter;
        StripText* item;
        StripText* detail;
        QPushButton* cancel;
    };
    Variant makeVariant(int index);
    void refresh();
    void restyle();

    OperationProgress& progress_;
    FitFirst* fit_;
    QList<Variant> variants_;
};

} // namespace tarnwick
