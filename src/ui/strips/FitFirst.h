#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

// Shows the first of its variants that fits its width: a variant fits when
// its ideal width (sizeHint) is at most the width given; when none does,
// the last one shows. The others are hidden. It asks for the ideal size of
// the first variant, and at least the least width of the last.
// Main thread.
class FitFirst : public QWidget {
    Q_OBJECT
public:
    explicit FitFirst(QWidget* parent = nullptr);

    // Takes the variant (the container becomes its parent), after those
    // already added.
    void addVariant(QWidget* variant);
    // The variant shown at the present width.
    int shownIndex() const { return shown_; }
    // Chooses again, after a variant's content changed.
    void refit();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();

    QList<QWidget*> variants_;
    int shown_ = -1;
};

} // namespace tarnwick
