#pragma once

#include <QWidget>

namespace tarnwick {

class ThemeText;
class TurningArc;

// The card's line while a guide is read: a small turning spinner and,
// 6 points on, the reading text (content font 12, tracked, the text
// colour), padded 8, across the whole width on a plate of the card's
// corner radius (the text colour at 7 % under glass, else the pane).
// Passive: the card sets the text. Main thread.
class BrandReadingLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kSpacing = 6;

    explicit BrandReadingLine(QWidget* parent = nullptr);

    void setText(const QString& line);
    ThemeText& text() const { return *text_; }
    TurningArc& spinner() const { return *spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TurningArc* spinner_;
    ThemeText* text_;
};

} // namespace tarnwick
