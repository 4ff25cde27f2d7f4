#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// What the shelf's popover, rows and item pages share in their look.
namespace tarnwick::ShelfLook {

// The corner radius of the rounded rows and boxes: 10 under the instrument
// style, 4 under teenage, else 6.
double cornerRadius();
// A measure that depends on the theme's style: the first under the
// instrument style, the second under teenage, the third otherwise.
double byStyle(double instrument, double teenage, double other);
// The share shelf's cards and rows: 12, 6 or 8 by style.
double shareRadius();

// A borderless button showing only `symbol` in the theme's dim text colour;
// `label` is its help text and accessible name.
QAbstractButton* symbolButton(const QString& symbol, const QString& label, QWidget* parent);

// A small text button of the kind the shelf's action rows hold.
QAbstractButton* textButton(const QString& title, QWidget* parent);

} // namespace tarnwick::ShelfLook
