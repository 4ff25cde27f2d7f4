#pragma once

#include <QString>

class QToolButton;
class QWidget;

// The flat buttons of the player's bands, named (objectName) after their
// symbol or title so tests and the bands find them again; they take no
// focus, so keys stay with the canvas. Main thread.
namespace tarnwick::PlayerButtons {

// A button showing a symbol in the theme's text colour, drawn again on
// every theme change, its help text localised.
QToolButton* symbol(const QString& symbol, const QString& tip, QWidget* parent);
// Shows another symbol on such a button (its "symbol" property names it).
void setSymbol(QToolButton& button, const QString& symbol);
// A button showing a localised title, with a help text when one is given.
QToolButton* titled(const QString& title, const QString& tip, QWidget* parent);

} // namespace tarnwick::PlayerButtons
