#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QTimer;

namespace tarnwick {

class EasedValue;

// The 34-point square at the start of a share card.
//
// Contract:
// - No progress: the square in `tint` with `symbol` on it in black at
//   78 %. Progress of 0 or more: the sidebar fill (on glass white at 6 %
//   dark, 45 % light) with the percentage, and a ring whose arc runs from
//   0 to the progress (at least 0.02, at most 1) over its track at 22 %.
//   Progress below 0: the symbol in `tint` and a quarter arc going round
//   once per 1.4 s, repainted every 16 ms only while the badge is shown.
// - Done dims the ring and the percentage to the dim sidebar text and the
//   arc to 55 %; the ring is `tint` otherwise.
// - Changes of the progress ease over 0.12 s and of done over 0.2 s; with
//   reduced motion (Motion::reduced) they land at once.
// Main thread.
class ShareBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 34;
    static constexpr double kSpinnerSeconds = 1.4;

    ShareBadge(const QColor& tint, const QString& symbol, std::optional<double> progress, bool done,
               QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    void setSymbol(const QString& symbol);
    void setProgress(std::optional<double> progress);
    void setDone(bool done);

    const QColor& tint() const { return tint_; }
    const QString& symbol() const { return symbol_; }
    const std::optional<double>& progress() const { return progress_; }
    bool done() const { return done_; }

    // The percentage shown ("0%", "100%"); empty without one.
    QString percentText() const;
    // Where the arc ends, as a fraction of the ring, once the ease is over.
    std::optional<double> arcEnd() const;
    // The pieces of the spinner's arc at `seconds`: from e to e + 0.25,
    // wrapped past the start of the ring.
    static QList<std::pair<double, double>> spinnerPieces(double seconds);
    bool spinning() const;
    QColor ringColor() const;
    QColor percentInk() const;
    // What the square is filled with now.
    QColor fill() const;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followSpinner();

    QColor tint_;
    QString symbol_;
    std::optional<double> progress_;
    bool done_;
    EasedValue* shownArc_;
    EasedValue* doneness_;
    QTimer* spinner_;
};

} // namespace tarnwick
