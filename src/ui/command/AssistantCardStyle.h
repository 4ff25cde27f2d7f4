#pragma once

#include "ui/kit/ThemeText.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

// What the plan card and the run report card share: their texts, their
// notes and the soft fill under chips and the explanation box. Colours are
// asked at every restyle, so an appearance change reaches them. Main thread.
namespace tarnwick::AssistantCardStyle {

using Ink = std::function<QColor()>;

// The theme roles the cards paint their texts in.
Ink text();
Ink textDim();
Ink accent();
Ink warning();
Ink danger();

// A text in the content font at `size` and `weight` with the theme's
// tracking, shown exactly as given.
ThemeText* label(const QString& text, double size, QFont::Weight weight, Ink ink, bool wraps, QWidget* parent = nullptr);
// A note: content font 10, regular, tracking, wrapping onto as many lines
// as it needs and never cut.
ThemeText* note(const QString& text, Ink ink, QWidget* parent = nullptr);

// The soft fill's corner radius (10 instrument, 4 teenage, 6 otherwise) and
// colour (the text colour at 8% on glass themes, else the pane colour).
double softFillRadius();
QColor softFillColor();
void paintSoftFill(QPainter& painter, const QRectF& rect);

// A name chip: the text on one line in content font 10 with tracking, in the
// text colour, 6 points in from the sides and 2 from top and bottom, on the
// soft fill; cut at its end when laid out narrower than its text. It draws
// itself: a card holds dozens. Redraws on theme changes.
class Chip : public QWidget {
    Q_OBJECT
public:
    explicit Chip(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    static QFont font();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A box whose background is the soft fill; its content goes in its layout.
class SoftFill : public QWidget {
    Q_OBJECT
public:
    explicit SoftFill(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnwick::AssistantCardStyle
