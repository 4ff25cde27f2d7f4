#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

class DeckSymbol;
class SymbolButton;
class ThemeText;

// One row of the studio's list of cuts or speed changes: its symbol (12,
// the signal orange), its text (content 12, the theme's tracking, the
// text colour; cut at its end when narrow), a flexible space and a borderless
// "xmark.circle.fill" in the dim text with the help "Undo this", which
// runs `undo`; 8 apart, centred. Texts are given localised. Main thread.
class StudioEditRow : public QWidget {
    Q_OBJECT
public:
    StudioEditRow(const QString& symbol, const QString& text, std::function<void()> undo, QWidget* parent = nullptr);

    DeckSymbol& symbol() const { return *symbol_; }
    ThemeText& text() const { return *text_; }
    SymbolButton& undoButton() const { return *undo_; }

private:
    DeckSymbol* symbol_;
    ThemeText* text_;
    SymbolButton* undo_;
};

} // namespace tarnwick
