#pragma once

#include <QAbstractButton>
#include <QString>

namespace tarnwick {

// One small capsule of the visual search: a recent search to run again or
// an element of the "Looking for" line. Its text is shown as given in the
// content font at 11 points with the theme's tracking, after the symbol
// when there is one, padded 9 at the sides and 5 above and below, on the
// theme's elevated colour (its glass fill, white at 10 % dark and 60 %
// light, when the theme has glass on); `outlined` strokes the capsule
// inside with the theme's stroke. Main thread.
class SearchChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kTextSize = 11;

    SearchChip(const QString& text, const QString& symbol, bool outlined, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    QString symbol_;
    bool outlined_;
};

} // namespace tarnwick
