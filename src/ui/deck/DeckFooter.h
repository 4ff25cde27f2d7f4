#pragma once

#include <QPointer>
#include <QWidget>

namespace tarnwick {

class FrostedGlass;

// The standard footer of a tool page: a 1-point hairline in the stroke
// colour over a bar with `leading` content at its start and `main` (the
// main button) at its end, all on the deck bar background.
//
// Contract:
// - Regular: one row, centred vertically, spacing 16, a flexible gap of at
//   least 12 before `main`; padded 24 at the sides, 16 above and below.
// - Compact, and wherever the row cannot hold both parts at their natural
//   widths (so no text in it is squeezed, wrapped or cut): `leading` above
//   `main` (spacing 12), aligned to the start; padded 12 at the sides, 12
//   above and below.
// - Either widget may be null. Main thread.
class DeckFooter : public QWidget {
    Q_OBJECT
public:
    DeckFooter(QWidget* leading, QWidget* main, QWidget* parent = nullptr);

    QWidget* leading() const { return leading_; }
    QWidget* main() const { return main_; }
    FrostedGlass& background() const { return *background_; }
    bool stacked() const { return stacked_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool rowFits(int width) const;
    void relayout();

    QPointer<QWidget> leading_;
    QPointer<QWidget> main_;
    FrostedGlass* background_;
    bool stacked_ = false;
};

} // namespace tarnwick
