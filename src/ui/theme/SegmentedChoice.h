#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace tarnwick {

// A segmented picker: one segment per label (or symbol), side by side on the raised
// surface, the chosen one filled with the accent. A click on a segment
// chooses it; its index goes to the binding. It keeps no copy of the
// choice. A choice outside the labels fills no segment; disabled, the
// picker is drawn at 40 % opacity and takes no clicks. Main thread.
class SegmentedChoice : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<int()> get;
        std::function<void(int)> set;
    };

    SegmentedChoice(QStringList labels, Binding chosen, QWidget* parent = nullptr);

    const QStringList& labels() const { return labels_; }
    // Labels that change with what they count ("Compare 3").
    void setLabels(const QStringList& labels);
    // A segment whose symbol is not empty shows the symbol instead of its
    // label (which stays its accessible name).
    const QStringList& symbols() const { return symbols_; }
    void setSymbols(const QStringList& symbols);
    // The segment the binding chooses now; −1 or any other index outside
    // the labels fills none.
    int chosen() const { return chosen_.get(); }
    // The segment's rectangle in the control.
    QRectF segment(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString symbolAt(int index) const;

    QStringList labels_;
    QStringList symbols_;
    Binding chosen_;
};

} // namespace tarnwick
